/*
 * Edits the list of surveillance types in a grid, with a text box below for the default scope of
 * the current row, which is stored in an undisplayed grid column. Grid changes wait for
 * cmdSave_Click, but the scope of a type that already has an id is written as soon as the box
 * loses the focus or another row becomes current. Scopes of new types are held back until the save
 * has given the types their ids. LoadConfigADIGrids is the common way back to the stored state,
 * after a save as well as on cancel.
 */
#include "surveillance/frmZAVConfigADI.h"

#include "core/CellStyles.h"
#include "core/TextHelpers.h"
#include "lists/ConfigGridEditor.h"
#include "lists/ConfigState.h"
#include "lists/TypedSinceLoaded.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/WidgetHelpers.h"
#include "surveillance/ADITypes.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zav {

using ui::named;
using ui::twips;
using ui::WaitCursor;

namespace {

// TypeID and StandardScope travel in the grid without being displayed. A TypeID of 0 marks a type
// that is not stored yet.
const QString kTypeID = QStringLiteral("TypeID");
const QString kScope = QStringLiteral("StandardScope");
const QString kRiskLevel = QStringLiteral("RiskLevel");

// The level names of both scales, each a background.
const QList<CellStyle> kLevelStyles = {
    {QStringLiteral("Catastrophic"), QColor(255, 102, 102)}, {QStringLiteral("Major"), QColor(255, 153, 51)},
    {QStringLiteral("Moderate"), QColor(255, 178, 102)},     {QStringLiteral("Minor"), QColor(255, 255, 102)},
    {QStringLiteral("Insignificant"), QColor(151, 255, 151)}, {QStringLiteral("Transformative"), QColor(128, 255, 128)},
    {QStringLiteral("Compelling"), QColor(120, 241, 192)},   {QStringLiteral("Significant"), QColor(151, 255, 239)},
    {QStringLiteral("Minimal"), QColor(145, 186, 255)},      {QStringLiteral("Negligible"), QColor(191, 191, 255)}};

}  // namespace

void ShowConfigADI(QWidget* parent)
{
    frmZAVConfigADI dialog(parent);
    dialog.exec();
}

frmZAVConfigADI::frmZAVConfigADI(QWidget* parent)
    : ConfigDialogBase("frmZAVConfigADI", QStringLiteral("ZAV - Configure ZAV System Surveillance"), 8900, 6600, parent)
{
    sstabConfigADI_ = named<QTabWidget>("sstabConfigADI");
    ssgrdADITypes_ = named<ui::DataGrid>("ssgrdADITypes", QStringLiteral("ssgrdADITypes"));
    ssgrdADITypes_->setColumns({ui::GridColumn{kTypeID, kTypeID, 0, true},
                                ui::GridColumn{QStringLiteral("ADIType"), QStringLiteral("Type"), 3255},
                                ui::GridColumn{QStringLiteral("Frequency"), QStringLiteral("Every"), 900},
                                ui::GridColumn{QStringLiteral("Period"), QStringLiteral("Period"), 900},
                                ui::GridColumn{kRiskLevel, QStringLiteral("Risk Level"), 1560},
                                ui::GridColumn{kScope, QStringLiteral("Standard Scope"), 0, true},
                                ConfigActiveColumn(690)});
    editor_ = new ConfigGridEditor(ssgrdADITypes_, this);
    editor_->setNumberColumns({QStringLiteral("Frequency")});
    editor_->setAllowAddNew(true);
    editor_->setNewRowValue(kConfigActive, ui::GridModel::checkText(true));
    editor_->setKeyFilter([this] { state_->markChanged(); });
    connect(editor_, &ConfigGridEditor::cellChanged, this, [this](int row, int column) { cellChanged(row, column); });

    ssddADIFrequency_ =
        MakeConfigDropDown(QStringLiteral("ssddADIFrequency"), QStringLiteral("ID"), QStringLiteral("Period"), 1395, this);
    ssddRiskRewardLevels_ = new ui::DataDropDown(QStringLiteral("ssddRiskRewardLevels"), this);
    ssddRiskRewardLevels_->setColumns({ui::GridColumn{QStringLiteral("RiskID"), QStringLiteral("LevelID"), 0, true},
                                       ui::GridColumn{kRiskLevel, QStringLiteral("LevelName"), 1814}});
    // Data and display column are both the level name, so choosing Major puts the text Major in
    // the cell and not its id 3. New rows and the cell styles use the same names.
    ssddRiskRewardLevels_->setDataColumn(kRiskLevel);
    ssddRiskRewardLevels_->setDisplayColumn(kRiskLevel);
    ssgrdADITypes_->setColumnDropDown(QStringLiteral("Period"), ssddADIFrequency_);
    ssgrdADITypes_->setColumnDropDown(kRiskLevel, ssddRiskRewardLevels_);

    txtStandardScope_ = named<QPlainTextEdit>("txtStandardScope");
    txtStandardScope_->setTabChangesFocus(true);
    txtStandardScope_->setFixedHeight(twips(this, 1100));
    txtStandardScope_->installEventFilter(this);
    connect(txtStandardScope_, &QPlainTextEdit::textChanged, this, [this] {
        // Typed or pasted, by keyboard or mouse: the scope is stored when the
        // box is left or another row becomes current.
        if (!gbInitForm())
            gbScopeChanged_ = true;
    });
    connect(ssgrdADITypes_, &ui::DataGrid::currentRowChanged, this, [this](int row, int previous) {
        // The scope has to be saved before showScope runs, because the box still holds the text of
        // the row being left. In the opposite order that text would be lost and the new row's
        // scope saved in its place.
        if (gbScopeChanged_)
            saveScope(previous);
        showScope(row);
    });

    auto* frame = named<QGroupBox>("fraADITypes", QStringLiteral("Surveillance Type List"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(ssgrdADITypes_, 1);
    frameLayout->addWidget(new QLabel(QStringLiteral("Default Scope:")));
    frameLayout->addWidget(txtStandardScope_);
    auto* page = new QWidget;
    (new QVBoxLayout(page))->addWidget(frame);
    sstabConfigADI_->addTab(page, QStringLiteral("Surveillance Types"));

    finishLayout(sstabConfigADI_);

    {
        WaitCursor wait;
        // The ids are not list positions: Years is the fourth entry but has id 4, where its index
        // would be 3.
        ssddADIFrequency_->setRows({QStringLiteral("0\tDays"), QStringLiteral("1\tWeeks"), QStringLiteral("2\tMonths"),
                                    QStringLiteral("4\tYears")});
        // Columns are addressed by name from here on, so moving the active column to the front
        // does not disturb the other code.
        ssgrdADITypes_->moveColumn(ssgrdADITypes_->columnIndex(kConfigActive), 0);
        FillRiskRewardLevels();
        SetCellStyles(*ssgrdADITypes_, kRiskLevel, kLevelStyles);
    }
    // Comes last because it needs the columns, drop-downs and connections made above.
    LoadConfigADIGrids();
}

frmZAVConfigADI::~frmZAVConfigADI() = default;

void frmZAVConfigADI::FillRiskRewardLevels()
{
    ssddRiskRewardLevels_->setRows({QStringLiteral("0\tInsignificant"), QStringLiteral("1\tMinor"),
                                    QStringLiteral("2\tModerate"), QStringLiteral("3\tMajor"),
                                    QStringLiteral("4\tCatastrophic")});
}

void frmZAVConfigADI::LoadConfigADIGrids()
{
    // The flag stays up for the whole load, so that filling the controls does not count as a
    // change by the user. showScope puts back the value it finds and so does not lower it early.
    state_->setInitialising(true);
    WaitCursor wait;
    readTypes();
    editor_->refreshNewRow();
    showScope(ssgrdADITypes_->currentRow());
    state_->loaded(1);
    gbScopeChanged_ = false;
    state_->setInitialising(false);
}

void frmZAVConfigADI::readTypes()
{
    GetADITypes(*ssgrdADITypes_, 0, false, false);
    // Rebuilt with each read, so that it holds the stored scope of each listed type, for use as
    // the old value in saveScope.
    scopesShown_.clear();
    for (int r = 0; r < ssgrdADITypes_->rowCount(); ++r)
        scopesShown_.insert(ssgrdADITypes_->cell(r, kTypeID).toInt(), ssgrdADITypes_->cell(r, kScope));
}

void frmZAVConfigADI::showScope(int row)
{
    // Setting the text fires textChanged, and the raised flag keeps that from marking the scope as
    // typed. The former value is restored because this also runs inside a load. No row, or the
    // line for new entries, shows an empty box.
    const bool before = state_->initialising();
    state_->setInitialising(true);
    txtStandardScope_->setPlainText(row >= 0 && !editor_->isNewRowLine(row) ? ssgrdADITypes_->cell(row, kScope)
                                                                            : QString());
    state_->setInitialising(before);
}

void frmZAVConfigADI::saveScope(int row)
{
    // Cleared before the row is checked, so that text belonging to an unusable row is not written
    // to another one later.
    gbScopeChanged_ = false;
    if (row < 0 || row >= ssgrdADITypes_->rowCount() || editor_->isNewRowLine(row))
        return;
    // Tabs are taken out because they separate the columns in a grid row's text, as in the rows
    // given to the drop-downs.
    const QString scope = ReplaceTabs(txtStandardScope_->toPlainText().trimmed(), QString());
    ssgrdADITypes_->setCell(row, kScope, scope);
    // A type not saved yet has no row to write into: its scope goes with
    // the grid's save.
    const int typeID = ssgrdADITypes_->cell(row, kTypeID).toInt();
    // The map is updated only after a successful write, so it keeps matching what is stored. For a
    // type with id 0 just the grid cell is set.
    if (typeID > 0 && SaveADITypeParameter(typeID, kScope, scopesShown_.value(typeID), scope))
        scopesShown_.insert(typeID, scope);
}

void frmZAVConfigADI::cellChanged(int row, int /*column*/)
{
    // A blank id means a row just begun, which gets its starting values here. Writing 0 as the id
    // makes later changes to the same row skip this block and keep what has been entered.
    if (ssgrdADITypes_->cell(row, kTypeID).trimmed().isEmpty()) {
        ssgrdADITypes_->setCell(row, kTypeID, QStringLiteral("0"));
        ssgrdADITypes_->setCell(row, QStringLiteral("Frequency"), QStringLiteral("0"));
        ssgrdADITypes_->setCell(row, QStringLiteral("Period"), QString());
        ssgrdADITypes_->setCell(row, kRiskLevel, QStringLiteral("Moderate"));
        ssgrdADITypes_->setCell(row, kScope, QString());
        ssgrdADITypes_->setCell(row, kConfigActive, ui::GridModel::checkText(true));
    }
    state_->markChanged(0);
}

void frmZAVConfigADI::cmdSave_Click()
{
    // The open cell and then the scope box are brought into the grid first, because the save reads
    // the grid alone.
    editor_->endEdit();
    if (gbScopeChanged_)
        saveScope(ssgrdADITypes_->currentRow());
    state_->saveChangedTabs(1, [this](int) {
        // The entry line is taken out so that it is not saved as a type.
        editor_->removeNewRow();
        // The scopes of new types, by name: they are stored once the types
        // have their ids.
        QList<QPair<QString, QString>> newScopes;
        for (int r = 0; r < ssgrdADITypes_->rowCount(); ++r)
            if (ssgrdADITypes_->cell(r, kTypeID).toInt() == 0 && !ssgrdADITypes_->cell(r, kScope).isEmpty())
                newScopes << qMakePair(ssgrdADITypes_->cell(r, QStringLiteral("ADIType")).trimmed(),
                                       ssgrdADITypes_->cell(r, kScope));
        // Built before the save, while the grid still holds the rows as they were handed over.
        const GridSaveRefusal refusal(*ssgrdADITypes_->gridModel(), kTypeID);
        if (!SaveADITypes(*ssgrdADITypes_->gridModel())) {
            ShowRefusedConfigGrid(*editor_, refusal, [this] { readTypes(); });
            showScope(ssgrdADITypes_->currentRow());
            return false;
        }
        // A row refused for its name is reported by the saver; the reload
        // shows the table as stored.
        LoadConfigADIGrids();
        // The ids of the new types are unknown here, so they are found by name, ignoring case. A
        // type Fire Drill entered with id 0 may come back with id 17, and its scope is then
        // written to 17. Only an empty stored scope is filled, so a type that already has one
        // keeps it.
        for (const auto& [name, scope] : newScopes)
            for (int r = 0; r < ssgrdADITypes_->rowCount(); ++r)
                if (!editor_->isNewRowLine(r) && ssgrdADITypes_->cell(r, QStringLiteral("ADIType")).compare(name, Qt::CaseInsensitive) == 0
                    && ssgrdADITypes_->cell(r, kScope).isEmpty()
                    && SaveADITypeParameter(ssgrdADITypes_->cell(r, kTypeID).toInt(), kScope, QString(), scope)) {
                    ssgrdADITypes_->setCell(r, kScope, scope);
                    scopesShown_.insert(ssgrdADITypes_->cell(r, kTypeID).toInt(), scope);
                }
        showScope(ssgrdADITypes_->currentRow());
        return true;
    });
}

void frmZAVConfigADI::cmdCancel_Click()
{
    // The open edit is dropped before the reload replaces the rows. Scopes that saveScope has
    // already written stay stored.
    editor_->cancelEdit();
    LoadConfigADIGrids();
}

void frmZAVConfigADI::cmdHelp_Click()
{
    if (sstabConfigADI_->currentIndex() == 0)
        ShowHelpContext(2020);
}

bool frmZAVConfigADI::eventFilter(QObject* watched, QEvent* event)
{
    // Saving here clears gbScopeChanged_, so a row change that follows does not save again. The
    // event is passed on, so the box still handles its loss of focus.
    if (watched == txtStandardScope_ && event->type() == QEvent::FocusOut && gbScopeChanged_)
        saveScope(ssgrdADITypes_->currentRow());
    return QDialog::eventFilter(watched, event);
}

}  // namespace zav
