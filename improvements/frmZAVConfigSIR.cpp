#include "improvements/frmZAVConfigSIR.h"

#include "lists/ConfigButtonBar.h"
#include "lists/ConfigGridEditor.h"
#include "lists/ConfigState.h"
#include "lists/ReferenceLists.h"
#include "lists/ReferenceSavers.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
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

const QString kActive = QStringLiteral("Active");
const QString kTypeID = QStringLiteral("SIRTypeID");
const QString kTypeName = QStringLiteral("SIRType");
const QString kScopeID = QStringLiteral("ScopeID");
const QString kClassificationID = QStringLiteral("SIRClassificationID");

ui::GridColumn key(const QString& name)
{
    return ui::GridColumn{name, QString(), 0, true};
}

ui::GridColumn text(const char* name, const char* caption, int width)
{
    return ui::GridColumn{QString::fromLatin1(name), QString::fromLatin1(caption), width};
}

ui::GridColumn active()
{
    return ui::GridColumn{kActive, kActive, 705, false, true};
}

QWidget* page(const QString& caption, QWidget* grid)
{
    auto* frame = new QGroupBox(caption);
    (new QVBoxLayout(frame))->addWidget(grid);
    auto* widget = new QWidget;
    (new QVBoxLayout(widget))->addWidget(frame);
    return widget;
}

}  // namespace

void ShowConfigSIR(QWidget* parent)
{
    frmZAVConfigSIR dialog(parent);
    dialog.exec();
}

int frmZAVConfigSIR::HelpContextOf(int tab)
{
    switch (tab) {
    case kTypesTab: return 740;
    case kScopesTab: return 750;
    case kClassificationsTab: return 760;
    default: return 0;
    }
}

frmZAVConfigSIR::frmZAVConfigSIR(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZAVConfigSIR"));
    setWindowTitle(QStringLiteral("ZAV - Configure NCRs & Improvements"));
    SetUpConfigDialogFrame(*this);
    setFixedSize(twips(this, 7935), twips(this, 6180));

    sstabConfigSIR_ = named<QTabWidget>("sstabConfigSIR");
    typesEditor_ = makeGrid(ssgrdSIRTypeList_, "ssgrdSIRTypeList",
                            {key(kTypeID), text("SIRType", "Type Title", 5800), active()}, true);
    scopesEditor_ = makeGrid(ssgrdSIRScopeList_, "ssgrdSIRScopeList",
                             {key(kScopeID), text("ScopeName", "Scope Title", 5800), active()}, true);
    classificationsEditor_ =
        makeGrid(ssgrdSIRClassificationList_, "ssgrdSIRClassificationList",
                 {key(kClassificationID), text("SIRClassification", "Classification Title", 3400),
                  text("SIRType", "Improvement Type", 2400), active()},
                 true);
    statusEditor_ = makeGrid(ssgrdSIRStatusList_, "ssgrdSIRStatusList",
                             {key(QStringLiteral("SIRStatusID")), text("SIRStatus", "Status Title", 5800), active()},
                             false);

    ssddSIRType_ = new ui::DataDropDown(QStringLiteral("ssddSIRType"), this);
    ssddSIRType_->setColumns({key(kTypeID), ui::GridColumn{kTypeName, QString(), 2400}});
    ssddSIRType_->setDataColumn(kTypeName);
    ssddSIRType_->setDisplayColumn(kTypeName);
    ssgrdSIRClassificationList_->setColumnDropDown(kTypeName, ssddSIRType_);

    sstabConfigSIR_->addTab(page(QStringLiteral("Improvement Types List"), ssgrdSIRTypeList_), QStringLiteral("Types"));
    sstabConfigSIR_->addTab(page(QStringLiteral("Improvement Scopes List"), ssgrdSIRScopeList_), QStringLiteral("Scopes"));
    sstabConfigSIR_->addTab(page(QStringLiteral(" Improvement Classifications List"), ssgrdSIRClassificationList_),
                            QStringLiteral("Classifications"));
    sstabConfigSIR_->addTab(page(QStringLiteral("Improvement Status List"), ssgrdSIRStatusList_),
                            QStringLiteral("Status"));
    // The statuses drive the workflow; they are not for editing.
    sstabConfigSIR_->setTabVisible(kStatusTab, false);
    sstabConfigSIR_->setCurrentIndex(kTypesTab);

    const ConfigButtonBar bar = MakeConfigButtonBar(
        this, {[this] { cmdSave_Click(); }, [this] { cmdCancel_Click(); }, [this] { cmdClose_Click(); },
               [this] { cmdHelp_Click(); }});
    cmdHelp_ = bar.help;
    cmdCancel_ = bar.cancel;
    cmdSave_ = bar.save;
    cmdClose_ = bar.close;
    auto* root = new QVBoxLayout(this);
    root->addWidget(sstabConfigSIR_, 1);
    root->addLayout(bar.layout);

    state_ = new ConfigTabState(cmdSave_, cmdCancel_, this);
    state_->setActions([this] { cmdSave_Click(); }, [this] { cmdCancel_Click(); });
    state_->setTabs(sstabConfigSIR_);

    state_->setInitialising(true);
    {
        WaitCursor wait;
        for (ui::DataGrid* grid : {ssgrdSIRScopeList_, ssgrdSIRTypeList_, ssgrdSIRClassificationList_})
            grid->moveColumn(grid->columnIndex(kActive), 0);
    }
    LoadConfigSIRGrids();
}

frmZAVConfigSIR::~frmZAVConfigSIR() = default;

ConfigGridEditor* frmZAVConfigSIR::makeGrid(ui::DataGrid*& grid, const char* name,
                                            const QList<ui::GridColumn>& columns, bool edited)
{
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

bool frmZAVConfigSIR::gbInitForm() const
{
    return state_->initialising();
}

void frmZAVConfigSIR::fillTypes()
{
    GetSIRTypes(*ssgrdSIRTypeList_, QString(), false, false);
    typesEditor_->refreshNewRow();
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
    state_->setInitialising(true);
    WaitCursor wait;
    fillScopes();
    fillTypes();
    GetSIRTypes(*ssddSIRType_, QString(), true, true);
    fillClassifications();
    state_->loaded(kTabCount);
    state_->setInitialising(false);
}

void frmZAVConfigSIR::cellChanged(ui::DataGrid* grid, int row)
{
    // A row just typed in: a new entry, active.
    const QString keyColumn = grid->columnName(0);
    if (grid->cell(row, keyColumn).trimmed().isEmpty()) {
        grid->setCell(row, keyColumn, QStringLiteral("0"));
        grid->setCell(row, kActive, ui::GridModel::checkText(true));
    }
    state_->markChanged();
}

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
    editor->removeNewRow();
    const bool saved = save(*editor->grid()->gridModel());
    // A refused save leaves the edits on screen for the user to correct.
    if (saved)
        (this->*refill)();
    else
        editor->refreshNewRow();
    return saved;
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
    for (ConfigGridEditor* editor : {typesEditor_, scopesEditor_, classificationsEditor_, statusEditor_})
        editor->cancelEdit();
    LoadConfigSIRGrids();
}

void frmZAVConfigSIR::cmdClose_Click()
{
    if (state_->confirmClose())
        accept();
}

void frmZAVConfigSIR::cmdHelp_Click()
{
    if (const int context = HelpContextOf(sstabConfigSIR_->currentIndex()))
        ShowHelpContext(context);
}

}  // namespace zav
