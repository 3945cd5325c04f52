#pragma once

#include <optional>

// The numbers the modules share: the dashboard's panel index, the user's tab
// rights (ZAVTabID) and the parent module of an action (ModuleNo). They are
// stored, so they never change.
namespace zav {

enum class ZavModule : int {
    ISOCompliance = 0,
    RolesAndResponsibilities = 1,
    LeadershipAndCommitment = 2,
    RiskAndOpportunity = 3,
    NonConformanceAndImprovement = 4,
    AuditDrillAndInspection = 5,
    AccidentIncidentAndHazard = 6,
    CustomerFocus = 7,
    CorrectiveAction = 8,
    Equipment = 9,
    TrainingAndAwareness = 10,
    ExternalProviders = 11,
    DocumentedInformation = 12,
    Dashboard = 13,
};

inline constexpr int kModuleCount = 14;

constexpr int ModuleNo(ZavModule module)
{
    return static_cast<int>(module);
}

// A stored or indexed number as a module; no value outside 0-13.
constexpr std::optional<ZavModule> ModuleFromNo(int moduleNo)
{
    if (moduleNo < 0 || moduleNo >= kModuleCount)
        return std::nullopt;
    return static_cast<ZavModule>(moduleNo);
}

}  // namespace zav
