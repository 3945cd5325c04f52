/*
 * Keeps one program-wide set of document callbacks; registering again replaces the earlier set.
 */
#include "lists/DocumentAccess.h"

#include <optional>

namespace zav {

namespace {

std::optional<DocumentAccess>& registeredDocumentAccess()
{
    static std::optional<DocumentAccess> access;
    return access;
}

}  // namespace

void RegisterDocumentAccess(DocumentAccess access)
{
    registeredDocumentAccess() = std::move(access);
}

const DocumentAccess* FindDocumentAccess()
{
    // Points into the shared slot itself, so look it up again after a clear.
    return registeredDocumentAccess() ? &*registeredDocumentAccess() : nullptr;
}

void ClearDocumentAccess()
{
    registeredDocumentAccess().reset();
}

}  // namespace zav
