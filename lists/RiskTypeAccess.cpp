/*
 * Holds the one registration of the risk area's callbacks; registering again replaces it, and a
 * pointer from FindRiskTypeAccess must not be used after ClearRiskTypeAccess.
 */
#include "lists/RiskTypeAccess.h"

#include <optional>

namespace zav {

namespace {

std::optional<RiskTypeAccess>& registeredRiskTypeAccess()
{
    static std::optional<RiskTypeAccess> access;
    return access;
}

}  // namespace

void RegisterRiskTypeAccess(RiskTypeAccess access)
{
    registeredRiskTypeAccess() = std::move(access);
}

const RiskTypeAccess* FindRiskTypeAccess()
{
    return registeredRiskTypeAccess() ? &*registeredRiskTypeAccess() : nullptr;
}

void ClearRiskTypeAccess()
{
    registeredRiskTypeAccess().reset();
}

}  // namespace zav
