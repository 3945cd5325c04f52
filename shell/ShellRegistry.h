#pragma once

#include "core/Globals.h"
#include "core/ModuleNumbers.h"
#include "platform/ui/GridModel.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>

class QWidget;

// Where the register modules plug into the main window, the dashboard, the
// monitor and the alert panel. A module that registers nothing is not
// offered: no panel, no menu, no check, no alert page.
namespace zav {

class frmZAV;

namespace ui {
class DataGrid;
}

// --- Dashboard panels (fraZAV(module)) ---------------------------------------

// Every member may stay empty; the dashboard then skips that step.
struct DashboardPanel
{
    // Runs at every dashboard load, before any panel is initialised, whether
    // the panel is offered to the user or not (the certificate pictures of
    // the ISO panel).
    std::function<void(frmZAV&)> setUpShell;
    // Init<Module>Panel: builds the panel's controls inside `content` (which
    // has no layout of its own) and fills them. Runs once per dashboard load,
    // only when the module is offered to the user.
    std::function<void(frmZAV&, QWidget& content)> init;
    // The panel's part of cmdRefreshZAV_Click (every visible panel) and of
    // cmdRefreshActiveTab_Click (the visible panel).
    std::function<void(frmZAV&)> refreshAll;
    std::function<void(frmZAV&)> refreshVisible;
    // A navigation click to this panel while another is visible: the panel
    // shown until then (-1 for none) decides whether this one reloads.
    std::function<void(frmZAV&, int fromPanel)> arrive;
    // The dashboard's activation while this panel is visible (grid focus).
    std::function<void(frmZAV&)> activate;
    // The dashboard's unload, after the grid layouts were saved: the
    // panel's own per-user values.
    std::function<void(frmZAV&)> unload;
    // The toolbar's "EditItem" and "SendAll" while this panel is visible.
    std::function<void(frmZAV&)> editItem;
    std::function<void(frmZAV&)> sendAll;
    // A silent run the dashboard's daily timer (tmrAutoNotifyIMTE) makes two
    // seconds after the load and then once a day, while the panel is offered
    // and wantsDailyRun holds for the logged-in user.
    std::function<bool(const UserRecord&)> wantsDailyRun;
    std::function<void()> dailyRun;
    // The panel's grids whose column layouts the dashboard restores after
    // init and keeps at its unload: the grid's name and the name its layout
    // is stored under (the layoutName of its description).
    struct StoredLayout
    {
        QString gridName;
        QString layoutName;
    };
    QList<StoredLayout> storedLayouts;
    // The navigation label wraps its text to two lines (a long name).
    bool twoLineLabel = false;
};

void RegisterDashboardPanel(ZavModule module, DashboardPanel panel);
const DashboardPanel* FindDashboardPanel(ZavModule module);
// By the dashboard's panel index; nullptr outside the module numbers.
inline const DashboardPanel* FindDashboardPanel(int panelIndex)
{
    const std::optional<ZavModule> module = ModuleFromNo(panelIndex);
    return module ? FindDashboardPanel(*module) : nullptr;
}

// --- Module menus of the main window -----------------------------------------

// One report of a module's "Reports" sub-menu.
struct ReportCommand
{
    // The menu entry's name: "mnuReportRiskRegister", or an array entry such
    // as "mnuReportLeadership(0)".
    QString objectName;
    QString caption;
    // The panel brought to the front first: kModulePanel for the module's
    // own, kPanelUnchanged to leave the visible one.
    int panel = kModulePanel;
    // The report frame of the module commands (the dashboard must be open,
    // hourglass, minimise the main window when a workbook was made and a
    // program opened it). False:
    // only the panel and the report (the monthly progress).
    bool framed = true;
    // Hidden while documents come from the sibling vault.
    bool hiddenWithVaultDocuments = false;
    // Makes the workbook; false when it made none (nothing to report,
    // input refused or cancelled).
    std::function<bool()> run;

    static constexpr int kModulePanel = -2;
    static constexpr int kPanelUnchanged = -1;
};

// A module's commands. The main window brings the module's panel to the
// front before it runs any of them; an empty member is an entry not offered.
struct ModuleCommands
{
    std::function<void()> newItem;   // item 0, "New ..."
    std::function<void()> editItem;  // item 1, "Edit ..."
    // Edit does nothing unless the dashboard is the main window's current
    // child (review actions, corrective actions, equipment).
    bool editNeedsDashboard = false;
    // The module's configuration dialog, modal; the main window adds the
    // refresh that follows it, and the first-run walk-through opens it too.
    std::function<void()> configure;
    QList<ReportCommand> reports;
    std::function<void()> fileNewItem;     // File > New; newItem when empty
    std::function<void()> toolbarNewItem;  // the toolbar's New button; newItem when empty
    // The monitor's Raise buttons (improvement requests, incidents): a new
    // item's details dialog, modal; the monitor then reloads the module's
    // panel of an open dashboard.
    std::function<void()> raiseNewItem;
    // Further entries of the module's menu by their index in its array,
    // beyond those above; the main window offers only the entries given.
    QMap<int, std::function<void()>> menuEntries;
};

void RegisterModuleCommands(ZavModule module, ModuleCommands commands);
// Adds a report at the end of a module's "Reports" sub-menu. A module that
// registered no commands (not built) gets none: false.
bool AppendModuleReport(ZavModule module, ReportCommand report);
const ModuleCommands* FindModuleCommands(ZavModule module);
inline const ModuleCommands* FindModuleCommands(int moduleNo)
{
    const std::optional<ZavModule> module = ModuleFromNo(moduleNo);
    return module ? FindModuleCommands(*module) : nullptr;
}

// Opens the module's configuration dialog, when it registered one.
inline void ConfigureModule(ZavModule module)
{
    if (const ModuleCommands* commands = FindModuleCommands(module); commands && commands->configure)
        commands->configure();
}

// True when the module registered a panel or commands.
bool IsModuleBuilt(ZavModule module);

// --- The monitor's alert checks ------------------------------------------------

// The checks other than the user's own alerts (which the shell makes itself
// with CheckUserAlerts). A check matches the user by the whole user name,
// without regard to case; dueSoon limits it to items due before today + 3
// days. It reports its own failures and then returns false.
using AlertCheckFn = std::function<bool(const UserRecord& user, bool dueSoon)>;

// A register's check and where the monitor's groups run it. The urgent and
// outstanding groups run the checks by ascending order, the user's own
// alerts at kUserAlertsOrder; the respond group runs the outstanding group,
// then the other checks by order; the quiet group only the checks with a
// quiet order, by it.
struct AlertCheck
{
    // Also the key: a second check with the same order replaces the first.
    int order = 0;
    // False: only in the urgent and respond groups.
    bool outstanding = true;
    int quietOrder = kNotQuiet;
    // False: the urgent group asks it without dueSoon too.
    bool dueSoonApplies = true;
    AlertCheckFn run;

    static constexpr int kUserAlertsOrder = 20;
    static constexpr int kNotQuiet = -1;
};

void RegisterAlertCheck(AlertCheck check);
const AlertCheckFn* FindAlertCheck(int order);
// The registered checks by ascending order.
QList<const AlertCheck*> AlertChecks();

// --- Pages of the alert panel --------------------------------------------------------

// 0-2 the user's own alerts of improvement requests, corrective and review
// actions (acknowledged, not responded to); 3 improvement requests issued to
// the user, 4 corrective actions, 5 review actions, 6 risks and
// opportunities, 7 risk actions assigned to the user, 8 equipment the user
// holds that needs service.
struct AlertPageSource
{
    // The page's frame caption ("&&" shows "&"), its grid's name, the window
    // title before the user's name while the page shows (closeTitlePrefix
    // when Close reached it, "" for the same) and its help topic.
    QString frameCaption;
    QString gridName;
    QString titlePrefix;
    QString closeTitlePrefix;
    int helpTopic = 0;
    // The full column layout the fill writes; the user's alert pages take
    // only its column names.
    QList<ui::GridColumn> columns;
    // The columns the page shows, with their captions and widths, the rest
    // hidden; none: every column as `columns` has it.
    struct ShownColumn
    {
        QString name;
        QString caption;
        int widthTwips = 1440;
    };
    QList<ShownColumn> shown;
    // Columns the fill moves, in this order, to the display positions from
    // 4 on.
    QStringList movedColumns;
    int rowHeightTwips = 675;
    // The page's background; invalid: the button face.
    QColor background;
    // Resets the page's own filter record and sort order and fills the grid.
    std::function<void(ui::DataGrid&)> fill;
    // The user's alert pages: Acknowledge clears the selected row's alert
    // and fills the grid again.
    std::function<void(ui::DataGrid&)> acknowledge;
    // Respond: the selected row's details dialog, modal, then the reload.
    std::function<void(ui::DataGrid&)> respond;
    // A click on a column header: the new sort order and the reload.
    std::function<void(ui::DataGrid&, int column)> headClick;
};

void RegisterAlertPage(int page, AlertPageSource source);
const AlertPageSource* FindAlertPage(int page);

// --- Server migration --------------------------------------------------------

// frmZAVMigrateSQL, modal. Without one, File > Configure ZAV offers no
// migration.
void RegisterMigrationWizard(std::function<void()> wizard);
const std::function<void()>& MigrationWizard();

// Forgets every registration (tests).
void ClearShellRegistry();

}  // namespace zav
