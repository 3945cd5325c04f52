/*
 * Connects the equipment register to the shell by filling in sets of callbacks and handing them
 * over. InstallEquipmentModule gives the panel its details and filter windows, then registers the
 * dashboard panel, the menu commands, the check for due items and the alert page. The menu
 * commands look the dashboard panel up when they run and keep no pointer to it, so they also work
 * while it is absent.
 */
#include "equipment/EquipmentModule.h"

#include "core/AccessRights.h"
#include "core/Globals.h"
#include "equipment/EquipmentGrid.h"
#include "equipment/EquipmentPanel.h"
#include "equipment/EquipmentRegisterQuery.h"
#include "equipment/IMTEVocabulary.h"
#include "equipment/frmZAVConfigIMTE.h"
#include "equipment/frmZAVDetailsIMTE.h"
#include "equipment/frmZAVFilterIMTE.h"
#include "platform/ui/DataGrid.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"
#include "shell/frmZAVAlertPanel.h"

namespace zav {

namespace {

constexpr ZavModule kModule = ZavModule::Equipment;

// Gives nullptr both without a dashboard and when the dashboard holds no equipment panel, so
// callers test the result.
EquipmentPanelView* panel()
{
    frmZAV* board = frmZAV::instance();
    return board ? EquipmentPanelView::find(*board) : nullptr;
}

// The alert page's columns: the register's, with the page's own captions
// and widths shown.
QList<ui::GridColumn> alertColumns()
{
    QList<ui::GridColumn> columns = EquipmentGrid().gridColumns();
    // Two of these differ from the register: NextService is headed "Service Due" instead of "Next
    // Service", and the Indicator gets a caption and grows from 1773 to 1984 twips.
    const struct
    {
        const char* name;
        const char* caption;
        int width;
    } shown[] = {{"TypeName", "Item Type", 3466},      {"Identifier", "Identifier", 2143}, {"SerialNo", "Serial No", 2117},
                 {"ModelNo", "Model No", 2117},        {"Description", "Description", 3200},
                 {"Manufacturer", "Manufacturer", 2858}, {"Owner", "Owner", 2434},
                 {"Status", "Current Status", 3200},   {"ServiceType", "Service Required", 3200},
                 {"NextService", "Service Due", 2117}, {"Location", "Item Location", 2381},
                 {"ProjectNo", "Project No", 2355},    {"Indicator", "Notification", 1984}};
    for (ui::GridColumn& c : columns) {
        // Hidden first and shown again on a match, so a column added to the register stays off
        // this page until it is listed above. Hidden columns remain in the list, and the page's
        // respond callback reads ItemID from one of them.
        c.hidden = true;
        for (const auto& s : shown)
            if (c.name == QLatin1String(s.name)) {
                c.hidden = false;
                c.caption = QLatin1String(s.caption);
                c.widthTwips = s.width;
            }
    }
    return columns;
}

// Serves both the first fill and the refill after an item was opened. The old selection is dropped
// and the first row chosen, so the user's earlier row is not kept.
void fillAlerts(ui::DataGrid& grid)
{
    GetOutstandingIMTEItems(*grid.gridModel(), gCurrentUser.UserID);
    grid.clearSelection();
    if (grid.rowCount() > 0) {
        grid.setCurrentRow(0);
        grid.addSelectedRow(0);
    }
}

}  // namespace


void InstallEquipmentModule()
{
    // The hooks notifyHolder and issueNotifications are not set here; the panel tests for them
    // before use.
    equipmentPanelHooks().showDetails = [](QWidget* parent, int itemID) { return ShowIMTEDetails(parent, itemID); };
    equipmentPanelHooks().showFilter = [](QWidget* parent) { ShowIMTEFilter(parent); };
    RegisterDashboardPanel(kModule, EquipmentPanel());

    ModuleCommands commands;
    commands.newItem = [] {
        // With the panel present the view runs the command and reloads its grid afterwards.
        // Without it the details window opens over the main window and there is no grid to reload.
        if (EquipmentPanelView* view = panel()) {
            view->NewItem();
            return;
        }
        ShowIMTEDetails(gMainWindow, 0);
    };
    commands.editItem = [] {
        if (EquipmentPanelView* view = panel())
            view->EditItem();
    };
    commands.editNeedsDashboard = true;
    commands.configure = [] { ShowConfigIMTE(gMainWindow); };
    RegisterModuleCommands(kModule, std::move(commands));

    AlertCheck due;
    due.order = kOutstandingIMTECheckOrder;
    due.dueSoonApplies = false;
    // The second argument is ignored: the check depends on the user's ID alone.
    due.run = [](const UserRecord& user, bool) { return CheckOutstandingIMTEItems(user.UserID); };
    RegisterAlertCheck(std::move(due));

    AlertPageSource page;
    page.frameCaption = QStringLiteral("You are NOTIFIED the following IMTE Items require servicing: ");
    page.gridName = QStringLiteral("ssgrdIMTE");
    page.titlePrefix = QStringLiteral("IMTE - Item Service Notifications for ");
    page.helpTopic = 1410;
    page.rowHeightTwips = 280;
    page.background = frmZAVAlertPanel::kEquipmentColour;
    page.columns = alertColumns();
    page.movedColumns = {QStringLiteral("Status"), QStringLiteral("NextService"), QStringLiteral("Indicator"),
                         QStringLiteral("ServiceType")};
    page.fill = fillAlerts;
    page.respond = [](ui::DataGrid& grid) {
        const int row = grid.currentRow();
        // An empty page has no row to open. Otherwise the page is refilled once the modal details
        // window closes, since the item's service data may have changed there.
        if (row < 0 || row >= grid.rowCount())
            return;
        ShowIMTEDetails(grid.window(), grid.cell(row, QStringLiteral("ItemID")).trimmed().toInt());
        fillAlerts(grid);
    };
    RegisterAlertPage(8, page);
}

}  // namespace zav
