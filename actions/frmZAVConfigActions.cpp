/*
 * Runs a modal dialog in which the list of action types is edited in a grid. The constructor
 * builds the grid, its drop-down and its tab, then loads the rows. Edits arrive in cellChanged,
 * which keeps the group's id in step with the picked name and marks the shared state changed. Save
 * ends the open cell edit and gives the state saveTab as the callback that writes a tab; Cancel
 * drops the edit and loads the rows again.
 */
#include "actions/frmZAVConfigActions.h"

#include "lists/ConfigGridEditor.h"
#include "lists/ConfigState.h"
#include "lists/ReferenceLists.h"
#include "lists/ReferenceSavers.h"
#include "lists/TypedSinceLoaded.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/WidgetHelpers.h"

#include <QTabWidget>

namespace zav {

using ui::named;
using ui::WaitCursor;

namespace {

constexpr int kHelpContext = 920;

const QString kTypeID = QStringLiteral("ActionTypeID");
const QString kGroupID = QStringLiteral("ArisingFromID");
const QString kGroup = QStringLiteral("ArisingFrom");

}  // namespace

void ShowConfigActions(QWidget* parent)
{
    frmZAVConfigActions dialog(parent);
    dialog.exec();
}

frmZAVConfigActions::frmZAVConfigActions(QWidget* parent)
    : ConfigDialogBase("frmZAVConfigActions", QStringLiteral("ZAV - Configure Corrective Actions"), 8640, 5940, parent)
{
    sstabConfigActions_ = named<QTabWidget>("sstabConfigActions");
    ssgrdActionsTypeList_ = named<ui::DataGrid>("ssgrdActionsTypeList", QStringLiteral("ssgrdActionsTypeList"));
    ssgrdActionsTypeList_->setColumns({ConfigKeyColumn(kTypeID),
                                       ConfigTextColumn(QStringLiteral("ActionType"), QStringLiteral("Action Type"), 3300),
                                       ConfigKeyColumn(kGroupID),
                                       // Wide enough for "Accident, Incident or Hazard".
                                       ConfigTextColumn(kGroup, QStringLiteral("Arising From"), 3100),
                                       ConfigActiveColumn()});
    editor_ = new ConfigGridEditor(ssgrdActionsTypeList_, this);
    connect(editor_, &ConfigGridEditor::cellChanged, this, [this](int row, int column) { cellChanged(row, column); });

    ssddActionArisingFrom_ =
        MakeConfigDropDown(QStringLiteral("ssddActionArisingFrom"), QStringLiteral("ID"), QStringLiteral("Name"), 3100, this);
    ssgrdActionsTypeList_->setColumnDropDown(kGroup, ssddActionArisingFrom_);

    sstabConfigActions_->addTab(ConfigListPage(QStringLiteral("Action Type List"), ssgrdActionsTypeList_),
                                QStringLiteral("Action Types"));
    finishLayout(sstabConfigActions_);
    {
        // Each drop-down row is an id, a tab and a name. The first has id 0 and no name, so a type
        // can be left without a group; the loop adds groups 2, 3 and 4.
        WaitCursor wait;
        // The management-review group belongs to the leadership set-up.
        QStringList groups{QStringLiteral("0\t")};
        for (int group : {2, 3, 4})
            groups << QStringLiteral("%1\t%2").arg(group).arg(ActionGroupName(group));
        ssddActionArisingFrom_->setRows(groups);
        // The Active column is declared last and moved to the front here. It is looked up by name,
        // so adding a column above does not break the move.
        ssgrdActionsTypeList_->moveColumn(ssgrdActionsTypeList_->columnIndex(kConfigActive), 0);
        editor_->setAllowAddNew(true);
    }
    LoadConfigActionsGrids();
}

frmZAVConfigActions::~frmZAVConfigActions() = default;

void frmZAVConfigActions::LoadConfigActionsGrids()
{
    state_->setInitialising(true);
    WaitCursor wait;
    GetActionTypes(*ssgrdActionsTypeList_, -1, QString(), false, false, false);
    editor_->refreshNewRow();
    // Follows the fill and the new-row refresh because cellChanged calls markChanged even while
    // gbInitForm() is true; a change reported by those steps must not outlast the load.
    state_->loaded(sstabConfigActions_->count());
    state_->setInitialising(false);
}

void frmZAVConfigActions::cellChanged(int row, int column)
{
    if (!gbInitForm())
        CopyDropDownKey(*ssgrdActionsTypeList_, *ssddActionArisingFrom_, row, column, kGroup, kGroupID);
    // A row just typed in: a new type, offered at once.
    StampNewConfigRow(*ssgrdActionsTypeList_, row, kTypeID);
    state_->markChanged();
}

bool frmZAVConfigActions::saveTab(int tab)
{
    // Only tab 0 has a grid to write; other indexes count as saved.
    if (tab != 0)
        return true;
    // The row kept for adding is taken out so that it does not reach SaveActionTypes as a type;
    // refreshNewRow brings it back after a successful save.
    editor_->removeNewRow();
    ui::GridModel& model = *ssgrdActionsTypeList_->gridModel();
    // Built from the edited model before the save is tried, since ShowRefusedConfigGrid needs it
    // once SaveActionTypes has failed.
    const GridSaveRefusal refusal(model, kTypeID);
    // Serves both outcomes: run directly after a save, or handed to ShowRefusedConfigGrid after a
    // refusal.
    const auto reload = [this] { GetActionTypes(*ssgrdActionsTypeList_, -1, QString(), false, false, false); };
    if (!SaveActionTypes(model)) {
        ShowRefusedConfigGrid(*editor_, refusal, reload);
        return false;
    }
    reload();
    editor_->refreshNewRow();
    return true;
}

void frmZAVConfigActions::cmdSave_Click()
{
    // What is still being typed in a cell belongs to the save.
    editor_->endEdit();
    state_->saveChangedTabs(sstabConfigActions_->count(), [this](int tab) { return saveTab(tab); });
}

void frmZAVConfigActions::cmdCancel_Click()
{
    // Comes before the reload, so the cell being typed in is given up while its old row is still
    // there.
    editor_->cancelEdit();
    LoadConfigActionsGrids();
}

void frmZAVConfigActions::cmdHelp_Click()
{
    ShowHelpContext(kHelpContext);
}

}  // namespace zav
