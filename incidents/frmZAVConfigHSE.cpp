/*
 * Lets the user edit the lists behind an incident: types and severities for one chosen system at a
 * time, and first-level classifications for all systems together. The constructor builds the three
 * tabs, fills the system lists and then loads the grids. Loads run with the state's initialising
 * flag set, so that filling a grid does not count as editing; later edits pass through
 * cellChanged, the event filter or the arrows, which mark the state as changed. Save ends open
 * edits and runs saveTab for the changed tabs, while Cancel loads everything again.
 */
#include "incidents/frmZAVConfigHSE.h"

#include "core/GridHelpers.h"
#include "incidents/IncidentReferenceLists.h"
#include "lists/ConfigButtonBar.h"
#include "lists/ConfigGridEditor.h"
#include "lists/ConfigGridSaver.h"
#include "lists/ConfigState.h"
#include "lists/ReferenceLists.h"
#include "lists/TypedSinceLoaded.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/WidgetHelpers.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zav {

using ui::named;
using ui::twips;
using ui::WaitCursor;

namespace {

// The numbers are the tabs' positions, so they must follow the order of the addTab calls in the
// constructor. They also index the help contexts and choose the branch in saveTab.
enum Tab { kTypesTab = 0, kSeveritiesTab = 1, kClassificationsTab = 2, kTabCount = 3 };
constexpr int kHelpContexts[kTabCount] = {830, 840, 850};

const QString kActive = QStringLiteral("Active");
const QString kTypeID = QStringLiteral("IHTypeID");
const QString kSeverityID = QStringLiteral("IHSeverityID");
const QString kID = QStringLiteral("ID");
const QString kSystemID = QStringLiteral("SystemID");
const QString kSystemName = QStringLiteral("SystemName");
const QString kIHType = QStringLiteral("IHType");

using ui::GridColumn;

// Shared by the three grids, so that the code setting, moving or testing the Active column can
// find it in each under one name.
GridColumn checkColumn()
{
    return GridColumn{kActive, QStringLiteral("Active"), 705, false, true};
}

// SystemID has no width: it carries the key that cellChanged copies into a classification's row
// when a system is picked by name.
QList<GridColumn> systemColumns()
{
    return {GridColumn{kSystemID, QString(), 0, true}, GridColumn{QStringLiteral("SystemNumber"), QString(), 1100},
            GridColumn{kSystemName, QString(), 2600}};
}

// Push buttons in a dialog are auto-default in Qt, so Enter pressed while editing could trigger
// one. Both settings are turned off to prevent that.
QPushButton* button(const char* name, const QString& text)
{
    auto* b = named<QPushButton>(name, text);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// A grid in its captioned frame.
QGroupBox* framed(const QString& caption, QWidget* grid)
{
    // The frame starts without a parent and gets one when it is placed in a page. The grid becomes
    // the frame's child through the layout.
    auto* frame = new QGroupBox(caption);
    (new QVBoxLayout(frame))->addWidget(grid);
    return frame;
}

// The system combo of a tab, under its label.
ui::DataCombo* systemCombo(const char* name)
{
    auto* combo = named<ui::DataCombo>(name, QString::fromLatin1(name));
    combo->setColumns(systemColumns(), kSystemName);
    return combo;
}

// The returned layout belongs to nobody until the caller adds it to a page's layout. The owner
// serves only to scale the width.
QHBoxLayout* systemRow(QWidget* owner, ui::DataCombo* combo)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("ZAV System:")));
    combo->setMinimumWidth(twips(owner, 3600));
    row->addWidget(combo);
    row->addStretch(1);
    return row;
}

// The blank entry is asked for only in the classifications' drop-down; the two combos that choose
// a tab's system go without it.
void fillSystems(ListControl list, bool addBlank)
{
    GetCertifiedSystems(list, 0, QString(), addBlank, true, true, false, false);
}

}  // namespace

// Returns only when the dialog is closed, since exec runs it modally.
void ShowConfigHSE(QWidget* parent)
{
    frmZAVConfigHSE dialog(parent);
    dialog.exec();
}

// The order matters towards the end: columns exist before they are moved, and the system lists are
// filled before the first load, which reads the chosen systems from them.
frmZAVConfigHSE::frmZAVConfigHSE(QWidget* parent)
    : ConfigDialogBase("frmZAVConfigHSE", QStringLiteral("ZAV - Configure Accidents, Incidents & Hazards"), 10800,
                       6450, parent)
{

    sstabConfigAIH_ = named<QTabWidget>("sstabConfigAIH");

    // Types.
    sscboSystem_ = systemCombo("sscboSystem");
    ssgrdHSETypes_ = named<ui::DataGrid>("ssgrdHSETypes", QStringLiteral("ssgrdHSETypes"));
    ssgrdHSETypes_->setColumns({GridColumn{kTypeID, QString(), 0, true},
                                GridColumn{kIHType, QStringLiteral("Item Type"), 6000}, checkColumn()});
    typesEditor_ = new ConfigGridEditor(ssgrdHSETypes_, this);
    auto* typesPage = new QWidget;
    auto* typesLayout = new QVBoxLayout(typesPage);
    typesLayout->addLayout(systemRow(this, sscboSystem_));
    // The doubled ampersand shows as one; a single one would turn the next character into a
    // shortcut key.
    typesLayout->addWidget(framed(QStringLiteral("Accident, Incident && Hazard Types List"), ssgrdHSETypes_), 1);
    sstabConfigAIH_->addTab(typesPage, QStringLiteral("Types"));

    // Severities, with the arrows that rank them.
    sscboSystem1_ = systemCombo("sscboSystem1");
    ssgrdHSESeverities_ = named<ui::DataGrid>("ssgrdHSESeverities", QStringLiteral("ssgrdHSESeverities"));
    ssgrdHSESeverities_->setColumns({GridColumn{kSeverityID, QString(), 0, true},
                                     GridColumn{QStringLiteral("IHSeverity"), QStringLiteral("Severity"), 2200},
                                     GridColumn{QStringLiteral("IHSeverityDefinition"),
                                                QStringLiteral("Severity Definition"), 5800},
                                     checkColumn()});
    ssgrdHSESeverities_->verticalHeader()->setDefaultSectionSize(twips(this, 500));
    severitiesEditor_ = new ConfigGridEditor(ssgrdHSESeverities_, this);
    const QStyle::StandardPixmap arrows[2] = {QStyle::SP_ArrowUp, QStyle::SP_ArrowDown};
    const char* const tips[2] = {"Increase Severity", "Decrease Severity"};
    auto* arrowColumn = new QVBoxLayout;
    arrowColumn->addStretch(1);
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the upper arrow and 1 the lower one. Icons, tips and cmdSeverity_Click all
        // rely on that order, and the object names become "cmdSeverity(0)" and "cmdSeverity(1)".
        const QByteArray name = QByteArray("cmdSeverity(") + QByteArray::number(i) + ')';
        cmdSeverity_[i] = button(name.constData(), QString());
        cmdSeverity_[i]->setIcon(style()->standardIcon(arrows[i]));
        cmdSeverity_[i]->setToolTip(QString::fromLatin1(tips[i]));
        cmdSeverity_[i]->setFixedSize(twips(this, 450), twips(this, 450));
        arrowColumn->addWidget(cmdSeverity_[i]);
        connect(cmdSeverity_[i], &QPushButton::clicked, this, [this, i] { cmdSeverity_Click(i); });
    }
    arrowColumn->addStretch(1);
    auto* severitiesPage = new QWidget;
    auto* severitiesLayout = new QVBoxLayout(severitiesPage);
    severitiesLayout->addLayout(systemRow(this, sscboSystem1_));
    auto* severitiesRow = new QHBoxLayout;
    severitiesRow->addWidget(framed(QStringLiteral("Severities List"), ssgrdHSESeverities_), 1);
    severitiesRow->addLayout(arrowColumn);
    severitiesLayout->addLayout(severitiesRow, 1);
    sstabConfigAIH_->addTab(severitiesPage, QStringLiteral("Severities"));

    // Level-1 classifications of every system, with their in-cell lists.
    ssgrdHSEClassifications1_ =
        named<ui::DataGrid>("ssgrdHSEClassifications1", QStringLiteral("ssgrdHSEClassifications1"));
    // Each row holds the system and the type twice: the visible name the user picks and a key
    // column without width. cellChanged keeps each key in step with its name.
    ssgrdHSEClassifications1_->setColumns(
        {GridColumn{kID, QString(), 0, true}, GridColumn{QStringLiteral("Code"), QStringLiteral("Code"), 900},
         GridColumn{QStringLiteral("Classification"), QStringLiteral("Classification"), 2200},
         GridColumn{QStringLiteral("Description"), QStringLiteral("Description"), 2600},
         GridColumn{kSystemID, QString(), 0, true}, GridColumn{kSystemName, QStringLiteral("ZAV System"), 1500},
         GridColumn{kTypeID, QString(), 0, true}, GridColumn{kIHType, QStringLiteral("Item Type"), 1400},
         checkColumn()});
    ssgrdHSEClassifications1_->verticalHeader()->setDefaultSectionSize(twips(this, 450));
    classificationsEditor_ = new ConfigGridEditor(ssgrdHSEClassifications1_, this);
    // The list puts the system's name into the cell, not its key, so cellChanged has to look the
    // key up again by that name.
    ssddZAVSystem_ = new ui::DataDropDown(QStringLiteral("ssddZAVSystem"), this);
    ssddZAVSystem_->setColumns(systemColumns());
    ssddZAVSystem_->setDataColumn(kSystemName);
    ssddZAVSystem_->setDisplayColumn(kSystemName);
    ssddHSEType_ = new ui::DataDropDown(QStringLiteral("ssddHSEType"), this);
    // The columns here are named TypeID and Type, unlike IHTypeID and IHType in the grid, so reads
    // from this list need the shorter names.
    ssddHSEType_->setColumns(
        {GridColumn{QStringLiteral("TypeID"), QString(), 0, true}, GridColumn{QStringLiteral("Type"), QString(), 2000}});
    ssddHSEType_->setDataColumn(QStringLiteral("Type"));
    ssddHSEType_->setDisplayColumn(QStringLiteral("Type"));
    ssgrdHSEClassifications1_->setColumnDropDown(kSystemName, ssddZAVSystem_);
    ssgrdHSEClassifications1_->setColumnDropDown(kIHType, ssddHSEType_);
    auto* classificationsPage = new QWidget;
    (new QVBoxLayout(classificationsPage))
        ->addWidget(framed(QStringLiteral("Accident, Incident && Hazard Classifications"), ssgrdHSEClassifications1_));
    sstabConfigAIH_->addTab(classificationsPage, QStringLiteral("Classifications"));

    finishLayout(sstabConfigAIH_);

    // A system chosen in a tab's combo shows that system's list; edits not
    // yet saved there are dropped, the changed state stays.
    connect(sscboSystem_, &QComboBox::activated, this, [this] { loadTypes(); });
    connect(sscboSystem1_, &QComboBox::activated, this, [this] { loadSeverities(); });
    // Each connection passes its grid's own key column, which lets one handler serve the three
    // grids.
    connect(typesEditor_, &ConfigGridEditor::cellChanged, this,
            [this](int row, int column) { cellChanged(ssgrdHSETypes_, kTypeID, row, column); });
    connect(severitiesEditor_, &ConfigGridEditor::cellChanged, this,
            [this](int row, int column) { cellChanged(ssgrdHSESeverities_, kSeverityID, row, column); });
    connect(classificationsEditor_, &ConfigGridEditor::cellChanged, this,
            [this](int row, int column) { cellChanged(ssgrdHSEClassifications1_, kID, row, column); });
    // Types belong to a system, so the list offered must follow the row that becomes current.
    connect(ssgrdHSEClassifications1_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // Skipped during loads, because LoadConfigHSEGrids fills the list itself once the
                // rows are there. An empty grid has no current row and is skipped too.
                if (!state_->initialising() && current.row() >= 0 && current != previous)
                    loadTypeDropDown(current.row());
            });
    // Qt delivers the mouse events of an item view to its viewport, so a filter on the grid itself
    // would not see the clicks.
    ssgrdHSESeverities_->viewport()->installEventFilter(this);
    ssgrdHSEClassifications1_->viewport()->installEventFilter(this);

    {
        WaitCursor wait;
        ui::DataGrid* classifications = ssgrdHSEClassifications1_;
        // Places the named columns at positions 0 to 5 in the order of the list, which leaves the
        // key columns behind them.
        int position = 0;
        for (const char* column : {"Active", "Classification", "Description", "Code", "SystemName", "IHType"})
            classifications->moveColumn(classifications->columnIndex(QLatin1String(column)), position++);
        // Must precede LoadConfigHSEGrids below: the types and severities are loaded for the
        // systems these combos show.
        fillSystems(*sscboSystem_, false);
        fillSystems(*ssddZAVSystem_, true);
        fillSystems(*sscboSystem1_, false);
        for (ui::DataGrid* grid : {ssgrdHSETypes_, ssgrdHSESeverities_})
            grid->moveColumn(grid->columnIndex(kActive), 0);
        for (ConfigGridEditor* editor : {typesEditor_, severitiesEditor_, classificationsEditor_})
            editor->setAllowAddNew(true);
    }
    LoadConfigHSEGrids();
}

frmZAVConfigHSE::~frmZAVConfigHSE() = default;

// Gives -1 when nothing is chosen. That differs from 0, which the callers' test for 0 or more
// accepts as a system.
int frmZAVConfigHSE::systemOf(const ui::DataCombo* combo) const
{
    const qint64 id = combo->currentId();
    return id == ui::DataCombo::kNoId ? -1 : int(id);
}

void frmZAVConfigHSE::loadTypes()
{
    // The earlier flag is kept and put back at the end rather than cleared, because
    // LoadConfigHSEGrids calls this within its own initialising phase. Clearing it here would make
    // the loads that follow look like edits.
    const bool was = state_->initialising();
    state_->setInitialising(true);
    WaitCursor wait;
    // Without a system to offer there is no list to edit.
    const int system = systemOf(sscboSystem_);
    // The enabled state is more than appearance: saveTab takes a disabled grid as having nothing
    // to store.
    ssgrdHSETypes_->setEnabled(system >= 0);
    GetIncidentTypes(*ssgrdHSETypes_, system, 0, false, false);
    typesEditor_->refreshNewRow();
    state_->setInitialising(was);
}

// Follows the same pattern as loadTypes, with its own combo. The arrows are switched along with
// the grid, since without a system there are no rows to rank.
void frmZAVConfigHSE::loadSeverities()
{
    const bool was = state_->initialising();
    state_->setInitialising(true);
    WaitCursor wait;
    const int system = systemOf(sscboSystem1_);
    ssgrdHSESeverities_->setEnabled(system >= 0);
    for (QPushButton* arrow : cmdSeverity_)
        arrow->setEnabled(system >= 0);
    GetIncidentSeverityList(system, *ssgrdHSESeverities_, 0, true, false);
    severitiesEditor_->refreshNewRow();
    state_->setInitialising(was);
}

// This list covers all systems, so no combo is read and the grid is never disabled. selectID is
// the key of the row to return to after a save; the first load and Cancel pass 0.
void frmZAVConfigHSE::loadClassifications(int selectID)
{
    const bool was = state_->initialising();
    state_->setInitialising(true);
    GetIncidentClassifications1(*ssgrdHSEClassifications1_, 0, 0, selectID, false, false);
    classificationsEditor_->refreshNewRow();
    state_->setInitialising(was);
}

// Reads the system and type keys from the row itself, so they must be up to date before the call.
// A blank key, as in a row not yet filled in, converts to 0.
void frmZAVConfigHSE::loadTypeDropDown(int row)
{
    const ui::DataGrid* grid = ssgrdHSEClassifications1_;
    GetIncidentTypes(*ssddHSEType_, grid->cell(row, kSystemID).toInt(), grid->cell(row, kTypeID).toInt(), true,
                     false);
}

// Serves both the first load and Cancel. The classifications come before the type list, which
// needs their current row. The flag is simply cleared at the end, after the state has been told
// that all tabs are loaded.
void frmZAVConfigHSE::LoadConfigHSEGrids()
{
    state_->setInitialising(true);
    WaitCursor wait;
    loadTypes();
    loadClassifications(0);
    loadTypeDropDown(ssgrdHSEClassifications1_->currentRow());
    loadSeverities();
    state_->loaded(kTabCount);
    state_->setInitialising(false);
}

// Completes a row after an edit: a changed name brings its key along, a new row gets its starting
// values, and the state is marked. Cells written by a load are ignored.
void frmZAVConfigHSE::cellChanged(ui::DataGrid* grid, const QString& idColumn, int row, int column)
{
    if (state_->initialising())
        return;
    if (grid == ssgrdHSEClassifications1_) {
        const QString name = grid->columnName(column);
        if (name.compare(kSystemName, Qt::CaseInsensitive) == 0) {
            // The row's type stays; the list offered is the new system's.
            const int chosen = ssddZAVSystem_->findValue(grid->cell(row, kSystemName));
            // A name that is not in the list stores key 0. The key has to be written before the
            // next call, which reads it to choose the types to offer.
            grid->setCell(row, kSystemID, chosen >= 0 ? ssddZAVSystem_->cellText(chosen, kSystemID) : QStringLiteral("0"));
            loadTypeDropDown(row);
        } else if (name.compare(kIHType, Qt::CaseInsensitive) == 0) {
            // Searches the type list as it was last loaded, so that list must belong to this row's
            // system; the current-row handler and the branch above see to that.
            const int chosen = ssddHSEType_->findValue(grid->cell(row, kIHType));
            grid->setCell(row, kTypeID, chosen >= 0 ? ssddHSEType_->cellText(chosen, QStringLiteral("TypeID"))
                                                    : QStringLiteral("0"));
        }
    }
    // A row just typed in: a new, active one.
    if (grid->cell(row, idColumn).trimmed().isEmpty()) {
        // Key 0 means not stored yet. As it is no longer blank, later edits of the same row skip
        // this step and leave the Active mark as the user sets it.
        grid->setCell(row, idColumn, QStringLiteral("0"));
        grid->setCell(row, kActive, ui::GridModel::checkText(true));
    }
    state_->markChanged();
}

// Catches clicks that may change a mark or a selection without passing through cellChanged. It
// only watches: the event goes on to the grid in every case.
bool frmZAVConfigHSE::eventFilter(QObject* watched, QEvent* event)
{
    // Waits for the release because the press has by then made the clicked cell current, which the
    // column test below depends on.
    if (event->type() == QEvent::MouseButtonRelease && state_ && !state_->initialising()) {
        // Any click in the severities grid counts as a change; in the
        // classifications grid a click on the Active column does.
        if (watched == ssgrdHSESeverities_->viewport() && ssgrdHSESeverities_->isEnabled())
            state_->markChanged(kSeveritiesTab);
        else if (watched == ssgrdHSEClassifications1_->viewport() &&
                 ssgrdHSEClassifications1_->currentIndex().column() ==
                     ssgrdHSEClassifications1_->columnIndex(kActive))
            state_->markChanged(kClassificationsTab);
    }
    return QDialog::eventFilter(watched, event);
}

// Moves the current severity by one row, up for index 0 and down for 1. Without a current row, or
// on the line for new entries, nothing happens.
void frmZAVConfigHSE::cmdSeverity_Click(int index)
{
    ui::DataGrid* grid = ssgrdHSESeverities_;
    const int row = grid->currentRow();
    if (row < 0 || severitiesEditor_->isNewRowLine(row))
        return;
    // Text still being typed must be in its row before the row moves, or it could end up in the
    // row that takes its place.
    severitiesEditor_->endEdit();
    // The new-row line is not a severity to swap with.
    severitiesEditor_->removeNewRow();
    const int moved = MoveGridRow(*grid, index == 0 ? QStringLiteral("UP") : QStringLiteral("DOWN"), row, 1);
    severitiesEditor_->refreshNewRow();
    if (moved > 0)
        state_->markChanged(kSeveritiesTab);
}

// Covers the three grids and not just the visible one.
void frmZAVConfigHSE::endEdits()
{
    for (ConfigGridEditor* editor : {typesEditor_, severitiesEditor_, classificationsEditor_})
        editor->endEdit();
}

// Returns true when the tab is stored or has nothing to store, and false when rows are still
// waiting to be corrected. There are three endings: the save failed as a whole, it stored
// everything, or it stored some rows and refused others.
bool frmZAVConfigHSE::saveTab(int tab)
{
    ConfigGridEditor* editor = tab == kTypesTab ? typesEditor_ : tab == kSeveritiesTab ? severitiesEditor_
                                                                                         : classificationsEditor_;
    ui::DataGrid* grid = editor->grid();
    const QString idColumn = tab == kTypesTab ? kTypeID : tab == kSeveritiesTab ? kSeverityID : kID;
    if (tab != kClassificationsTab && !grid->isEnabled())
        return true;  // no system: nothing shown, nothing to store
    if (tab == kSeveritiesTab && grid->rowCount() > 0)
        grid->setCurrentRow(0);
    // The empty line for new entries is part of the grid's model and would otherwise be handed to
    // the save as a row.
    editor->removeNewRow();
    const ui::GridModel& model = *grid->gridModel();
    const GridSaveRefusal refusal(model, idColumn);
    ConfigGridOutcome outcome;
    bool saved = false;
    // Types and severities are stored for the system in their tab's combo; classifications need
    // none, as each row carries its own system key.
    switch (tab) {
    case kTypesTab: saved = SaveAIHTypes(model, systemOf(sscboSystem_), &outcome); break;
    case kSeveritiesTab: saved = SaveAIHSeverities(model, systemOf(sscboSystem1_), &outcome); break;
    default: saved = SaveAIHClassifications(model, &outcome); break;
    }
    // For classifications the key of the current row is read before the grid is refilled, so that
    // the same row can be selected again.
    const auto reload = [this, tab, grid] {
        switch (tab) {
        case kTypesTab: loadTypes(); break;
        case kSeveritiesTab: loadSeverities(); break;
        default: loadClassifications(grid->cell(grid->currentRow(), kID).toInt()); break;
        }
    };
    if (!saved) {
        ShowRefusedConfigGrid(*editor, refusal, reload);
        return false;
    }
    // Reloading replaces the key 0 of added rows with the stored keys. It is done only when no row
    // was refused, because it would wipe the refused texts.
    if (outcome.refusedRows.isEmpty()) {
        reload();
        return true;
    }
    // The rows stored keep their new keys, so that the next Save, once the
    // refused names are mended, changes them rather than adding them again.
    if (saved)
        for (auto it = outcome.addedKeys.cbegin(); it != outcome.addedKeys.cend(); ++it)
            grid->setCell(it.key(), idColumn, QString::number(it.value()));
    // Puts back the line for new entries that was removed before the save. The reload above does
    // this itself, but this path keeps the grid's contents.
    editor->refreshNewRow();
    return false;
}

void frmZAVConfigHSE::cmdSave_Click()
{
    // What is still being typed in a cell belongs to the save.
    endEdits();
    // Has to follow endEdits: finishing a cell can mark its tab as changed, and a tab marked too
    // late would be left out of this save.
    state_->saveChangedTabs(kTabCount, [this](int tab) { return saveTab(tab); });
}

void frmZAVConfigHSE::cmdCancel_Click()
{
    // Open cell editors are dropped first, so that their text is not written into the freshly
    // loaded rows. The dialog stays open, and the combos keep their chosen systems.
    for (ConfigGridEditor* editor : {typesEditor_, severitiesEditor_, classificationsEditor_})
        editor->cancelEdit();
    LoadConfigHSEGrids();
}

void frmZAVConfigHSE::cmdHelp_Click()
{
    // The tab index is -1 when no tab is current, so it is held within the array: the second tab
    // gives 840, and -1 falls back to 830.
    ShowHelpContext(kHelpContexts[qBound(0, sstabConfigAIH_->currentIndex(), kTabCount - 1)]);
}

}  // namespace zav
