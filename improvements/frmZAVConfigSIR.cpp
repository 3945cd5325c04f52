/*
 * Runs the dialog in which the types, scopes and classifications of improvement requests are
 * edited in grids, one to a tab. The constructor builds grids and editors, then LoadConfigSIRGrids
 * fills them and resets the change state. An edit reaches state_ through cellChanged; Save has
 * each changed tab written and refilled by saveTab, while Cancel drops open edits and loads the
 * lists again. The Tab values tie this together: they number the pages, the change flags and the
 * cases of saveTab and HelpContextOf.
 */
#include "improvements/frmZAVConfigSIR.h"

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

const QString kTypeID = QStringLiteral("SIRTypeID");
const QString kTypeName = QStringLiteral("SIRType");
const QString kScopeID = QStringLiteral("ScopeID");
const QString kClassificationID = QStringLiteral("SIRClassificationID");

ui::GridColumn text(const char* name, const char* caption, int width)
{
    return ConfigTextColumn(QString::fromLatin1(name), QString::fromLatin1(caption), width);
}

}  // namespace

void ShowConfigSIR(QWidget* parent)
{
    frmZAVConfigSIR dialog(parent);
    dialog.exec();
}

// The result 0 means no topic, and cmdHelp_Click then opens nothing.
int frmZAVConfigSIR::HelpContextOf(int tab)
{
    switch (tab) {
    case kTypesTab: return 740;
    case kScopesTab: return 750;
    case kClassificationsTab: return 760;
    default: return 0;
    }
}

frmZAVConfigSIR::frmZAVConfigSIR(QWidget* parent)
    : ConfigDialogBase("frmZAVConfigSIR", QStringLiteral("ZAV - Configure NCRs & Improvements"), 7935, 6180, parent)
{
    sstabConfigSIR_ = named<QTabWidget>("sstabConfigSIR");
    typesEditor_ = makeGrid(ssgrdSIRTypeList_, "ssgrdSIRTypeList",
                            {ConfigKeyColumn(kTypeID), text("SIRType", "Type Title", 5800), ConfigActiveColumn()}, true);
    scopesEditor_ = makeGrid(ssgrdSIRScopeList_, "ssgrdSIRScopeList",
                             {ConfigKeyColumn(kScopeID), text("ScopeName", "Scope Title", 5800), ConfigActiveColumn()}, true);
    classificationsEditor_ =
        makeGrid(ssgrdSIRClassificationList_, "ssgrdSIRClassificationList",
                 {ConfigKeyColumn(kClassificationID), text("SIRClassification", "Classification Title", 3400),
                  text("SIRType", "Improvement Type", 2400), ConfigActiveColumn()},
                 true);
    // Made with edited false, so this grid gets no new-row line and no connection to cellChanged.
    statusEditor_ = makeGrid(ssgrdSIRStatusList_, "ssgrdSIRStatusList",
                             {ConfigKeyColumn(QStringLiteral("SIRStatusID")), text("SIRStatus", "Status Title", 5800), ConfigActiveColumn()},
                             false);

    // The classification grid shows its type by name and takes it from this list, so the key
    // column name and the name column here must match what GetSIRTypes fills in; fillTypes keeps
    // the rows current.
    ssddSIRType_ = MakeConfigDropDown(QStringLiteral("ssddSIRType"), kTypeID, kTypeName, 2400, this);
    ssgrdSIRClassificationList_->setColumnDropDown(kTypeName, ssddSIRType_);

    // QTabWidget numbers its pages in the order they are added, so this order must follow the Tab
    // values. With two pages swapped, Save and Help would act on the wrong list.
    sstabConfigSIR_->addTab(ConfigListPage(QStringLiteral("Improvement Types List"), ssgrdSIRTypeList_), QStringLiteral("Types"));
    sstabConfigSIR_->addTab(ConfigListPage(QStringLiteral("Improvement Scopes List"), ssgrdSIRScopeList_), QStringLiteral("Scopes"));
    sstabConfigSIR_->addTab(ConfigListPage(QStringLiteral(" Improvement Classifications List"), ssgrdSIRClassificationList_),
                            QStringLiteral("Classifications"));
    // Hidden below, but the page still holds index 3, which is why kTabCount is 4.
    sstabConfigSIR_->addTab(ConfigListPage(QStringLiteral("Improvement Status List"), ssgrdSIRStatusList_),
                            QStringLiteral("Status"));
    // The statuses drive the workflow; they are not for editing.
    sstabConfigSIR_->setTabVisible(kStatusTab, false);
    sstabConfigSIR_->setCurrentIndex(kTypesTab);

    finishLayout(sstabConfigSIR_);
    {
        WaitCursor wait;
        for (ui::DataGrid* grid : {ssgrdSIRScopeList_, ssgrdSIRTypeList_, ssgrdSIRClassificationList_})
            grid->moveColumn(grid->columnIndex(kConfigActive), 0);
    }
    LoadConfigSIRGrids();
}

frmZAVConfigSIR::~frmZAVConfigSIR() = default;

ConfigGridEditor* frmZAVConfigSIR::makeGrid(ui::DataGrid*& grid, const char* name,
                                            const QList<ui::GridColumn>& columns, bool edited)
{
    // The parameter refers to the dialog's own member, so this assignment sets it for the rest of
    // the class. The cellChanged handler below copies the pointer and therefore stays valid after
    // this function returns.
    grid = named<ui::DataGrid>(name, QString::fromLatin1(name));
    grid->setColumns(columns);
    auto* editor = new ConfigGridEditor(grid, this);
    // A refused key beeps and still counts as a change of the tab.
    editor->setKeyFilter([this] { state_->markChanged(); });
    if (edited) {
        editor->setAllowAddNew(true);
        connect(editor, &ConfigGridEditor::cellChanged, this, [this, grid](int row, int) { cellChanged(grid, row); });
    }
    return editor;
}

void frmZAVConfigSIR::fillTypes()
{
    // The types are loaded twice: into the grid for editing, and into the drop-down of the
    // classification grid. The classification rows are not reloaded, so edits still waiting there
    // survive a save of the types.
    GetSIRTypes(*ssgrdSIRTypeList_, QString(), false, false);
    typesEditor_->refreshNewRow();
    // The classifications choose among the types as now stored.
    GetSIRTypes(*ssddSIRType_, QString(), true, true);
}

void frmZAVConfigSIR::fillScopes()
{
    GetSIRScopes(*ssgrdSIRScopeList_, QString(), false, false);
    scopesEditor_->refreshNewRow();
}

void frmZAVConfigSIR::fillClassifications()
{
    GetSIRClassifications(*ssgrdSIRClassificationList_, 0, QString(), false, false, true);
    classificationsEditor_->refreshNewRow();
}

void frmZAVConfigSIR::LoadConfigSIRGrids()
{
    // The fills run between the two setInitialising calls, and loaded() resets the change state of
    // the tabs before the flag drops, so the dialog ends up unchanged whatever the fills did to
    // the grids.
    state_->setInitialising(true);
    WaitCursor wait;
    fillScopes();
    fillTypes();
    fillClassifications();
    state_->loaded(kTabCount);
    state_->setInitialising(false);
}

void frmZAVConfigSIR::cellChanged(ui::DataGrid* grid, int row)
{
    // A row just typed in: a new entry, active.
    StampNewConfigRow(*grid, row, grid->columnName(0));
    state_->markChanged();
}

// Chooses the editor, the save function and the refill for a tab, then runs the same steps for
// each list. A new editable tab needs a case that sets all three pointers, since they are used
// below without a test.
bool frmZAVConfigSIR::saveTab(int tab)
{
    ConfigGridEditor* editor = nullptr;
    bool (*save)(const ui::GridModel&) = nullptr;
    void (frmZAVConfigSIR::*refill)() = nullptr;
    switch (tab) {
    case kTypesTab:
        editor = typesEditor_;
        save = SaveSIRTypes;
        refill = &frmZAVConfigSIR::fillTypes;
        break;
    case kScopesTab:
        editor = scopesEditor_;
        save = SaveSIRScopes;
        refill = &frmZAVConfigSIR::fillScopes;
        break;
    case kClassificationsTab:
        editor = classificationsEditor_;
        save = SaveSIRClassifications;
        refill = &frmZAVConfigSIR::fillClassifications;
        break;
    default: return true;  // the statuses are never written
    }
    // The line for new entries is not a record, so it goes before the model is written; the refill
    // puts it back through refreshNewRow().
    editor->removeNewRow();
    ui::GridModel& model = *editor->grid()->gridModel();
    // Built before the save, from the rows as they are about to be written, and used if the save
    // refuses them.
    const GridSaveRefusal refusal(model, editor->grid()->columnName(0));
    // A refusal does not refill at once, as that would replace what the user typed; the refill is
    // passed on for ShowRefusedConfigGrid to use.
    if (!save(model)) {
        ShowRefusedConfigGrid(*editor, refusal, [this, refill] { (this->*refill)(); });
        return false;
    }
    (this->*refill)();
    return true;
}

void frmZAVConfigSIR::cmdSave_Click()
{
    // What is still being typed in a cell belongs to the save.
    for (ConfigGridEditor* editor : {typesEditor_, scopesEditor_, classificationsEditor_})
        editor->endEdit();
    state_->saveChangedTabs(kTabCount, [this](int tab) { return saveTab(tab); });
}

void frmZAVConfigSIR::cmdCancel_Click()
{
    // Open cell editors are cancelled first, so that no half-typed text is left standing over the
    // freshly loaded rows.
    for (ConfigGridEditor* editor : {typesEditor_, scopesEditor_, classificationsEditor_, statusEditor_})
        editor->cancelEdit();
    LoadConfigSIRGrids();
}

void frmZAVConfigSIR::cmdHelp_Click()
{
    if (const int context = HelpContextOf(sstabConfigSIR_->currentIndex()))
        ShowHelpContext(context);
}

}  // namespace zav
