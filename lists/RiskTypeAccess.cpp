#include "lists/RiskTypeAccess.h"

#include <optional>

namespace zav {

namespace {

std::optional<RiskTypeAccess>& registered()
{
    static std::optional<RiskTypeAccess> access;
    return access;
}

}  // namespace

void RegisterRiskTypeAccess(RiskTypeAccess access)
{
    registered() = std::move(access);
}

const RiskTypeAccess* FindRiskTypeAccess()
{
    return registered() ? &*registered() : nullptr;
}

void ClearRiskTypeAccess()
{
    registered().reset();
}

}  // namespace zav
