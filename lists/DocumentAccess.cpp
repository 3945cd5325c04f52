#include "lists/DocumentAccess.h"

#include <optional>

namespace zav {

namespace {

std::optional<DocumentAccess>& registered()
{
    static std::optional<DocumentAccess> access;
    return access;
}

}  // namespace

void RegisterDocumentAccess(DocumentAccess access)
{
    registered() = std::move(access);
}

const DocumentAccess* FindDocumentAccess()
{
    return registered() ? &*registered() : nullptr;
}

void ClearDocumentAccess()
{
    registered().reset();
}

}  // namespace zav
