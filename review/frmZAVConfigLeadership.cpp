/*
 * Runs the dialog in which meeting types and action types are edited, one grid per tab. The
 * constructor builds the grids, drop-downs and editors and then loads both lists. Each cell change
 * reaches a handler that completes a newly typed row and marks the state as changed. Save writes
 * the changed tabs and reloads them, while Cancel reloads both lists. The initialising flag in
 * state_ is raised while code, not the user, fills cells.
 */
#include "review/frmZAVConfigLeadership.h"

#include "lists/ConfigGridEditor.h"
#include "lists/ConfigState.h"
#include "lists/ReferenceLists.h"
#include "lists/ReferenceSavers.h"
#include "lists/TypedSinceLoaded.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/WidgetHelpers.h"
#include "review/MeetingsData.h"

#include <QTabWidget>

namespace zav {

using ui::named;
using ui::WaitCursor;

namespace {

ui::GridColumn hidden(const char* name)
{
    return ConfigKeyColumn(QLatin1String(name));
}

ui::GridColumn text(const char* name, const char* caption, int width, bool locked = false)
{
    return ConfigTextColumn(QLatin1String(name), QLatin1String(caption), width, locked);
}

// Each row is an id and a name with a TAB between them; shown names the second column.
ui::DataDropDown* dropDown(const char* name, const char* shown, const QStringList& rows, QWidget* parent)
{
    auto* d = MakeConfigDropDown(QLatin1String(name), QStringLiteral("ID"), QLatin1String(shown), 2200, parent);
    d->setRows(rows);
    return d;
}

}  // namespace

void ShowConfigLeadership(QWidget* parent)
{
    frmZAVConfigLeadership dialog(parent);
    dialog.exec();
}

// Any index but that of the action types gives 460, including the -1 of a tab widget without a
// current page.
int frmZAVConfigLeadership::HelpContextOf(int tab)
{
    return tab == kActionTypesTab ? 470 : 460;
}

frmZAVConfigLeadership::frmZAVConfigLeadership(QWidget* parent)
    : ConfigDialogBase("frmZAVConfigLeadership", QStringLiteral("ZAV - Configure Leadership & Commitment"), 8640, 5940,
                       parent)
{
    sstabConfigLeadership_ = named<QTabWidget>("sstabConfigLeadership");
    ssgrdMeetingTypes_ = named<ui::DataGrid>("ssgrdMeetingTypes", QStringLiteral("ssgrdMeetingTypes"));
    // Days is locked: it only shows the unit of the notice, and meetingTypeChanged fills it in for
    // new rows.
    ssgrdMeetingTypes_->setColumns({hidden("TypeID"), text("MeetingType", "Meeting Type", 3000),
                                    text("Frequency", "Every", 700), text("Period", "Period", 1000),
                                    text("NoticeInDays", "Notice", 700), text("Days", "Unit", 650, true), ConfigActiveColumn()});
    ssgrdActionsTypeList_ = named<ui::DataGrid>("ssgrdActionsTypeList", QStringLiteral("ssgrdActionsTypeList"));
    ssgrdActionsTypeList_->setColumns({hidden("ActionTypeID"), text("ActionType", "Action Type", 3700),
                                       hidden("ArisingFromID"), text("ArisingFrom", "Arising From", 2600), ConfigActiveColumn()});

    // The grid has no id column beside Period, so its cell holds just the name. The "Years" that
    // meetingTypeChanged writes therefore has to match a name in this list.
    ssddMeetingFrequency_ = dropDown("ssddMeetingFrequency", "Period", {"1\tWeeks", "2\tMonths", "4\tYears"}, this);
    ssgrdMeetingTypes_->setColumnDropDown(QStringLiteral("Period"), ssddMeetingFrequency_);
    // The row with id 0 and no name lets the user choose no origin for an action type.
    ssddActionArisingFrom_ =
        dropDown("ssddActionArisingFrom", "Name", {QStringLiteral("0\t"), QStringLiteral("1\t") + ActionGroupName(1)}, this);
    ssgrdActionsTypeList_->setColumnDropDown(QStringLiteral("ArisingFrom"), ssddActionArisingFrom_);

    meetingTypesEditor_ = new ConfigGridEditor(ssgrdMeetingTypes_, this);
    meetingTypesEditor_->setNumberColumns({QStringLiteral("Frequency"), QStringLiteral("NoticeInDays")});
    actionTypesEditor_ = new ConfigGridEditor(ssgrdActionsTypeList_, this);
    connect(meetingTypesEditor_, &ConfigGridEditor::cellChanged, this,
            [this](int row, int column) { meetingTypeChanged(row, column); });
    connect(actionTypesEditor_, &ConfigGridEditor::cellChanged, this,
            [this](int row, int column) { actionTypeChanged(row, column); });

    // The pages must be added in the order of the Tab enum, because saving and help go by the tab
    // index.
    sstabConfigLeadership_->addTab(ConfigListPage(QStringLiteral("Meeting Types List"), ssgrdMeetingTypes_),
                                   QStringLiteral("Meeting Types"));
    sstabConfigLeadership_->addTab(ConfigListPage(QStringLiteral("Action Types List"), ssgrdActionsTypeList_),
                                   QStringLiteral("Action Types"));

    finishLayout(sstabConfigLeadership_);
    // The active column is declared last, at position 6 in one grid and 4 in the other, so it is
    // looked up by name before being moved to the front.
    for (ui::DataGrid* grid : {ssgrdMeetingTypes_, ssgrdActionsTypeList_})
        grid->moveColumn(grid->columnIndex(kConfigActive), 0);
    meetingTypesEditor_->setAllowAddNew(true);
    actionTypesEditor_->setAllowAddNew(true);
    // Comes last because loading uses the grids and both editors.
    LoadConfigLeadershipGrids();
}

frmZAVConfigLeadership::~frmZAVConfigLeadership() = default;

void frmZAVConfigLeadership::fillMeetingTypes()
{
    GetMeetingTypes(*ssgrdMeetingTypes_, 0, false);
    meetingTypesEditor_->refreshNewRow();
}

void frmZAVConfigLeadership::fillActionTypes()
{
    GetActionTypes(*ssgrdActionsTypeList_, -1, QString(), false, false, true);
    actionTypesEditor_->refreshNewRow();
}

void frmZAVConfigLeadership::LoadConfigLeadershipGrids()
{
    // loaded() runs after both fills and before the flag is lowered, so the filling itself does
    // not leave a tab marked as changed.
    state_->setInitialising(true);
    WaitCursor wait;
    fillActionTypes();
    fillMeetingTypes();
    state_->loaded(kTabCount);
    state_->setInitialising(false);
}

void frmZAVConfigLeadership::meetingTypeChanged(int row, int)
{
    ui::DataGrid* grid = ssgrdMeetingTypes_;
    // A row just typed in: yearly, a week's notice, active.
    if (grid->cell(row, QStringLiteral("TypeID")).trimmed().isEmpty()) {
        // The flag covers the cells set here, and its earlier value is put back rather than false,
        // so a load already under way keeps it raised. With TypeID now "0", later changes to the
        // row skip this block and the defaults are not applied again.
        const bool wasInit = state_->initialising();
        state_->setInitialising(true);
        grid->setCell(row, QStringLiteral("TypeID"), QStringLiteral("0"));
        grid->setCell(row, QStringLiteral("Frequency"), QStringLiteral("1"));
        grid->setCell(row, QStringLiteral("Period"), QStringLiteral("Years"));
        grid->setCell(row, QStringLiteral("NoticeInDays"), QStringLiteral("7"));
        grid->setCell(row, QStringLiteral("Days"), QStringLiteral("Days"));
        grid->setCell(row, kConfigActive, ui::GridModel::checkText(true));
        state_->setInitialising(wasInit);
    }
    state_->markChanged();
}

void frmZAVConfigLeadership::actionTypeChanged(int row, int column)
{
    // Keeps the hidden ArisingFromID in step with the name picked: choosing the named group gives
    // 1, the blank entry 0. Skipped while a form is being initialised.
    if (!gbInitForm())
        CopyDropDownKey(*ssgrdActionsTypeList_, *ssddActionArisingFrom_, row, column, QStringLiteral("ArisingFrom"),
                        QStringLiteral("ArisingFromID"));
    StampNewConfigRow(*ssgrdActionsTypeList_, row, QStringLiteral("ActionTypeID"));
    state_->markChanged();
}

// The editor's new row is removed before the model is saved, so an unused entry row is not written
// as a type. After a success the list is read again, which brings in the rows as stored.
bool frmZAVConfigLeadership::saveTab(int tab)
{
    const bool meetings = tab == kMeetingTypesTab;
    ConfigGridEditor* editor = meetings ? meetingTypesEditor_ : actionTypesEditor_;
    editor->removeNewRow();
    const ui::GridModel& model = *editor->grid()->gridModel();
    // Made before the save and used only if that fails, when it is handed on together with the
    // reload function.
    const GridSaveRefusal refusal(model, meetings ? QStringLiteral("TypeID") : QStringLiteral("ActionTypeID"));
    const bool saved = meetings ? SaveMeetingTypes(model) : SaveActionTypes(model);
    const auto reload = [this, meetings] {
        if (meetings)
            fillMeetingTypes();
        else
            fillActionTypes();
    };
    if (!saved) {
        ShowRefusedConfigGrid(*editor, refusal, reload);
        return false;
    }
    reload();
    return true;
}

void frmZAVConfigLeadership::cmdSave_Click()
{
    // Edits still open in a cell are ended in both grids first, so they reach the model and count
    // when the changed tabs are picked.
    meetingTypesEditor_->endEdit();
    actionTypesEditor_->endEdit();
    state_->saveChangedTabs(kTabCount, [this](int tab) { return saveTab(tab); });
}

void frmZAVConfigLeadership::cmdCancel_Click()
{
    // Open edits are dropped before the reload, so none is left over the fresh rows. The dialog
    // itself is not closed here.
    meetingTypesEditor_->cancelEdit();
    actionTypesEditor_->cancelEdit();
    LoadConfigLeadershipGrids();
}

void frmZAVConfigLeadership::cmdHelp_Click()
{
    ShowHelpContext(HelpContextOf(sstabConfigLeadership_->currentIndex()));
}

}  // namespace zav
