#pragma once

#include <functional>
#include <optional>

namespace zav {

// How the improvements panel follows a details dialog that the module's
// commands opened: the register reloaded reselecting gCurrentSIRID and the
// panel's boxes, count label and actions grid refreshed; the count label in
// the "SIR n of m" form after the File and menu New, the "Item" form after
// Edit and the toolbar's New (which also clears the actions grid's
// selection).
enum class SIRReloadAfter { MenuNew, MenuEdit, ToolbarNew };

// The improvements panel's part in the module's commands. The panel sets it
// when the dashboard builds it; without it the commands open the dialog
// alone (New) or nothing (Edit).
struct ImprovementsPanelLink
{
    // The SIRID of the register grid's current row; nullopt without rows.
    std::function<std::optional<int>()> currentSIRID;
    std::function<void(SIRReloadAfter)> reload;
};
void SetImprovementsPanelLink(ImprovementsPanelLink link);

// Plugs the improvement requests into the main window (menu, File > New and
// toolbar) and the monitor (OutstandingIRs check and Raise button).
void InstallImprovementsModule();

}  // namespace zav
