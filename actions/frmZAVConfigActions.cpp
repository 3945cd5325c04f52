#include "actions/frmZAVConfigActions.h"

#include "lists/ConfigButtonBar.h"
#include "lists/ConfigGridEditor.h"
#include "lists/ConfigState.h"
#include "lists/ReferenceLists.h"
#include "lists/ReferenceSavers.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/WidgetHelpers.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zav {

using ui::named;
using ui::twips;
using ui::WaitCursor;

namespace {

constexpr int kHelpContext = 920;

const QString kTypeID = QStringLiteral("ActionTypeID");
const QString kTypeName = QStringLiteral("ActionType");
const QString kGroupID = QStringLiteral("ArisingFromID");
const QString kGroup = QStringLiteral("ArisingFrom");
const QString kActive = QStringLiteral("Active");

}  // namespace

void ShowConfigActions(QWidget* parent)
{
    frmZAVConfigActions dialog(parent);
    dialog.exec();
}

frmZAVConfigActions::frmZAVConfigActions(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZAVConfigActions"));
    setWindowTitle(QStringLiteral("ZAV - Configure Corrective Actions"));
    SetUpConfigDialogFrame(*this);
    setFixedSize(twips(this, 8640), twips(this, 5940));

    sstabConfigActions_ = named<QTabWidget>("sstabConfigActions");
    ssgrdActionsTypeList_ = named<ui::DataGrid>("ssgrdActionsTypeList", QStringLiteral("ssgrdActionsTypeList"));
    ssgrdActionsTypeList_->setColumns({ui::GridColumn{kTypeID, QString(), 0, true},
                                       ui::GridColumn{kTypeName, QStringLiteral("Action Type"), 4200},
                                       ui::GridColumn{kGroupID, QString(), 0, true},
                                       ui::GridColumn{kGroup, QStringLiteral("Arising From"), 2600},
                                       ui::GridColumn{kActive, QStringLiteral("Active"), 705, false, true}});
    editor_ = new ConfigGridEditor(ssgrdActionsTypeList_, this);
    connect(editor_, &ConfigGridEditor::cellChanged, this, [this](int row, int column) { cellChanged(row, column); });

    ssddActionArisingFrom_ = new ui::DataDropDown(QStringLiteral("ssddActionArisingFrom"), this);
    ssddActionArisingFrom_->setColumns(
        {ui::GridColumn{QStringLiteral("ID"), QString(), 0, true}, ui::GridColumn{QStringLiteral("Name"), QString(), 2600}});
    ssddActionArisingFrom_->setDataColumn(QStringLiteral("Name"));
    ssddActionArisingFrom_->setDisplayColumn(QStringLiteral("Name"));
    ssgrdActionsTypeList_->setColumnDropDown(kGroup, ssddActionArisingFrom_);

    auto* frame = new QGroupBox(QStringLiteral("Action Type List"));
    (new QVBoxLayout(frame))->addWidget(ssgrdActionsTypeList_);
    auto* page = new QWidget;
    (new QVBoxLayout(page))->addWidget(frame);
    sstabConfigActions_->addTab(page, QStringLiteral("Action Types"));

    const ConfigButtonBar bar = MakeConfigButtonBar(
        this, {[this] { cmdSave_Click(); }, [this] { cmdCancel_Click(); }, [this] { cmdClose_Click(); },
               [this] { cmdHelp_Click(); }});
    cmdHelp_ = bar.help;
    cmdCancel_ = bar.cancel;
    cmdSave_ = bar.save;
    cmdClose_ = bar.close;
    auto* root = new QVBoxLayout(this);
    root->addWidget(sstabConfigActions_, 1);
    root->addLayout(bar.layout);

    state_ = new ConfigTabState(cmdSave_, cmdCancel_, this);
    state_->setActions([this] { cmdSave_Click(); }, [this] { cmdCancel_Click(); });
    state_->setTabs(sstabConfigActions_);

    state_->setInitialising(true);
    {
        WaitCursor wait;
        // The management-review group belongs to the leadership set-up.
        QStringList groups{QStringLiteral("0\t")};
        for (int group : {2, 3, 4})
            groups << QStringLiteral("%1\t%2").arg(group).arg(ActionGroupName(group));
        ssddActionArisingFrom_->setRows(groups);
        ssgrdActionsTypeList_->moveColumn(ssgrdActionsTypeList_->columnIndex(kActive), 0);
        editor_->setAllowAddNew(true);
    }
    LoadConfigActionsGrids();
}

frmZAVConfigActions::~frmZAVConfigActions() = default;

bool frmZAVConfigActions::gbInitForm() const
{
    return state_->initialising();
}

void frmZAVConfigActions::LoadConfigActionsGrids()
{
    state_->setInitialising(true);
    WaitCursor wait;
    GetActionTypes(*ssgrdActionsTypeList_, -1, QString(), false, false, false);
    editor_->refreshNewRow();
    state_->loaded(sstabConfigActions_->count());
    state_->setInitialising(false);
}

void frmZAVConfigActions::cellChanged(int row, int column)
{
    ui::DataGrid* grid = ssgrdActionsTypeList_;
    if (grid->columnName(column).compare(kGroup, Qt::CaseInsensitive) == 0 && !gbInitForm()) {
        const int chosen = ssddActionArisingFrom_->findValue(grid->cell(row, kGroup));
        if (chosen >= 0)
            grid->setCell(row, kGroupID, ssddActionArisingFrom_->cellText(chosen, QStringLiteral("ID")));
    }
    // A row just typed in: a new type, offered at once.
    if (grid->cell(row, kTypeID).trimmed().isEmpty()) {
        grid->setCell(row, kTypeID, QStringLiteral("0"));
        grid->setCell(row, kActive, ui::GridModel::checkText(true));
    }
    state_->markChanged();
}

bool frmZAVConfigActions::saveTab(int tab)
{
    if (tab != 0)
        return true;
    editor_->removeNewRow();
    ui::GridModel& model = *ssgrdActionsTypeList_->gridModel();
    const bool saved = SaveActionTypes(model);
    // A refused save leaves the edits on screen for the user to correct.
    if (saved)
        GetActionTypes(*ssgrdActionsTypeList_, -1, QString(), false, false, false);
    editor_->refreshNewRow();
    return saved;
}

void frmZAVConfigActions::cmdSave_Click()
{
    // What is still being typed in a cell belongs to the save.
    editor_->endEdit();
    state_->saveChangedTabs(sstabConfigActions_->count(), [this](int tab) { return saveTab(tab); });
}

void frmZAVConfigActions::cmdCancel_Click()
{
    editor_->cancelEdit();
    LoadConfigActionsGrids();
}

void frmZAVConfigActions::cmdClose_Click()
{
    if (state_->confirmClose())
        accept();
}

void frmZAVConfigActions::cmdHelp_Click()
{
    ShowHelpContext(kHelpContext);
}

}  // namespace zav
