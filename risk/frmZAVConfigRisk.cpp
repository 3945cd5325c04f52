/*
 * Builds the tabbed risk configuration dialog and moves its data between grids and storage. The
 * constructor creates the grids, wraps four of them in a ConfigGridEditor and ends by loading
 * everything. Edits reach levelChosen() or listCellChanged(), which mark a change in state_, and
 * saving calls saveTab() for the tabs state_ holds as changed. The matrix grid serves risks and
 * rewards in turn, so the option buttons decide which matrix is loaded, captioned and saved.
 * Program fills run under the initialising flag, because the edit handlers must not take them for
 * the user's changes.
 */
#include "risk/frmZAVConfigRisk.h"

#include "lists/ConfigButtonBar.h"
#include "lists/ConfigGridEditor.h"
#include "lists/ConfigState.h"
#include "lists/TypedSinceLoaded.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/WidgetHelpers.h"
#include "risk/RiskConfigSavers.h"
#include "risk/RiskLists.h"
#include "riskmodel/RiskLevels.h"
#include "riskmodel/RiskMatrix.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zav {

using ui::named;
using ui::twips;
using ui::WaitCursor;

namespace {

// These numbers are the positions in which the constructor adds the pages. They also index
// editors_ and kHelpContexts and are what saveTab() receives, so a reordered page needs all of
// them changed together.
constexpr int kTabCriteria = 0;
constexpr int kTabMatrix = 1;
constexpr int kTabClassifications = 2;
constexpr int kTabControlLevels = 3;
constexpr int kTabTreatments = 4;
constexpr int kTabCount = 5;
constexpr int kHelpContexts[kTabCount] = {620, 630, 640, 650, 660};

const QString kActive = QStringLiteral("Active");
const QString kRiskReward = QStringLiteral("RiskReward");

// Puts the content in a titled frame and the frame in a plain page, for use as a tab. The layouts
// give the widgets their parents, so nothing here is deleted by hand. A caller that must change
// the title later receives the frame through frameOut.
QWidget* framedPage(const char* frameName, const QString& caption, QWidget* content, QGroupBox** frameOut = nullptr)
{
    auto* frame = named<QGroupBox>(frameName, caption);
    (new QVBoxLayout(frame))->addWidget(content);
    auto* page = new QWidget;
    (new QVBoxLayout(page))->addWidget(frame);
    if (frameOut)
        *frameOut = frame;
    return page;
}

struct GridColumnSpec
{
    const char* name;
    int width;  // 0: the hidden id
    bool checkBox = false;
};

// Makes a grid whose columns use one text as both name and caption. A width of 0 also sets the
// hidden flag, so {"CriteriaID", 0} becomes a hidden column that still carries the id for saving.
ui::DataGrid* listGrid(const char* name, std::initializer_list<GridColumnSpec> columns)
{
    auto* grid = named<ui::DataGrid>(name, QString::fromLatin1(name));
    QList<ui::GridColumn> design;
    for (const GridColumnSpec& c : columns)
        design << ui::GridColumn{QString::fromLatin1(c.name), QString::fromLatin1(c.name), c.width, c.width == 0,
                                 c.checkBox};
    grid->setColumns(design);
    return grid;
}

}  // namespace

void ShowConfigRisk(QWidget* parent)
{
    frmZAVConfigRisk dialog(parent);
    dialog.exec();
}

frmZAVConfigRisk::frmZAVConfigRisk(QWidget* parent)
    : ConfigDialogBase("frmZAVConfigRisk", QStringLiteral("ZAV - Configure Risk & Opportunity"), 9135, 6660, parent)
{

    sstabConfigRisk_ = named<QTabWidget>("sstabConfigRisk");
    ssgrdCriteria_ = listGrid("ssgrdCriteria", {{"CriteriaID", 0}, {"Criteria", 2880}, {"Description", 4020},
                                                {"Active", 705, true}});
    ssgrdClassifications_ = listGrid("ssgrdClassifications", {{"ClassificationID", 0}, {"Classification", 2865},
                                                              {"Description", 3975}, {"Active", 765, true}});
    ssgrdControlLevels_ = listGrid("ssgrdControlLevels", {{"ControlID", 0}, {"Control", 6825}, {"Active", 780, true}});
    ssgrdTreatments_ = listGrid("ssgrdTreatments", {{"TreatmentID", 0}, {"Treatment", 6825}, {"Active", 780, true}});

    ssgrdROMatrix_ = named<ui::DataGrid>("ssgrdROMatrix", QStringLiteral("ssgrdROMatrix"));
    ssgrdROMatrix_->setColumns(ROMatrixGridColumns(false));
    // The drop-down shows level names and keeps the level's id in a hidden column. levelChosen()
    // copies that id into the matrix row, since the RiskReward cell holds just the name.
    ssddRiskRewardLevels_ = new ui::DataDropDown(QStringLiteral("ssddRiskRewardLevels"), this);
    ssddRiskRewardLevels_->setColumns({ui::GridColumn{QStringLiteral("RiskID"), QStringLiteral("LevelID"), 0, true},
                                       ui::GridColumn{QStringLiteral("RiskLevel"), QStringLiteral("LevelName"), 1515}});
    ssddRiskRewardLevels_->setDataColumn(QStringLiteral("RiskLevel"));
    ssddRiskRewardLevels_->setDisplayColumn(QStringLiteral("RiskLevel"));
    ssgrdROMatrix_->setColumnDropDown(kRiskReward, ssddRiskRewardLevels_);
    connect(ssgrdROMatrix_, &ui::DataGrid::cellEdited, this, [this](int row, int column) { levelChosen(row, column); });

    optRO_[0] = named<QRadioButton>("optRO(0)", QStringLiteral("Risk"));
    optRO_[1] = named<QRadioButton>("optRO(1)", QStringLiteral("Reward"));
    optRO_[0]->setChecked(true);
    auto* matrixContent = new QWidget;
    auto* matrixLayout = new QVBoxLayout(matrixContent);
    auto* options = new QHBoxLayout;
    options->addWidget(optRO_[0]);
    options->addWidget(optRO_[1]);
    options->addStretch(1);
    matrixLayout->addLayout(options);
    matrixLayout->addWidget(ssgrdROMatrix_, 1);
    // clicked is emitted for the user's clicks and not for setChecked(), so the setChecked()
    // inside optRO_Click() does not start the handler again.
    for (int i = 0; i < 2; ++i)
        connect(optRO_[i], &QRadioButton::clicked, this, [this, i] { optRO_Click(i); });

    sstabConfigRisk_->addTab(framedPage("fraList(0)", QStringLiteral("Criteria List"), ssgrdCriteria_),
                             QStringLiteral("Criteria"));
    sstabConfigRisk_->addTab(framedPage("fraList(1)", QStringLiteral("Risk Matrix"), matrixContent, &fraMatrix_),
                             QStringLiteral("Risk Matrix"));
    sstabConfigRisk_->addTab(framedPage("fraList(2)", QStringLiteral("Classifications List"), ssgrdClassifications_),
                             QStringLiteral("Classifications"));
    sstabConfigRisk_->addTab(framedPage("fraList(3)", QStringLiteral("Control Levels List"), ssgrdControlLevels_),
                             QStringLiteral("Control Levels"));
    sstabConfigRisk_->addTab(framedPage("fraList(4)", QStringLiteral("Treatments List"), ssgrdTreatments_),
                             QStringLiteral("Treatments"));

    finishLayout(sstabConfigRisk_);
    {
        WaitCursor wait;
        FillRiskRewardLevelList(optRO_[0]->isChecked() ? -1 : 0);
        ui::GridModel& matrix = *ssgrdROMatrix_->gridModel();
        DefineLevelStyleSets(matrix, LevelPalette::Configuration);
        // Styling compares the column name without regard to case and returns an empty style name
        // for the other columns, so the level cells alone are coloured, by the text they hold.
        matrix.setCellStyler([](const ui::GridModel& m, int row, int column) {
            return m.columnName(column).compare(kRiskReward, Qt::CaseInsensitive) == 0
                       ? LevelStyleSetOf(LevelPalette::Configuration, m.cell(row, column))
                       : QString();
        });
        // The matrix is left out: its rows are fixed combinations to which a level is assigned, so
        // it gets no row editor and its editors_ entry stays null. Loops over editors_ must
        // therefore test the pointer.
        const std::pair<int, ui::DataGrid*> lists[] = {{kTabCriteria, ssgrdCriteria_},
                                                       {kTabClassifications, ssgrdClassifications_},
                                                       {kTabControlLevels, ssgrdControlLevels_},
                                                       {kTabTreatments, ssgrdTreatments_}};
        for (const auto& [tab, grid] : lists) {
            grid->moveColumn(grid->columnIndex(kActive), 0);
            auto* editor = new ConfigGridEditor(grid, this);
            editor->setAllowAddNew(true);
            // Typing marks the change at once, before the cell is committed and cellChanged
            // arrives. Keys during a program fill do not count.
            editor->setKeyFilter([this] {
                if (!gbInitForm())
                    state_->markChanged();
            });
            ui::DataGrid* g = grid;
            connect(editor, &ConfigGridEditor::cellChanged, this, [this, g](int row, int) { listCellChanged(g, row); });
            editors_[tab] = editor;
        }
        ssgrdCriteria_->verticalHeader()->setDefaultSectionSize(twips(this, 700));
        ssgrdClassifications_->verticalHeader()->setDefaultSectionSize(twips(this, 500));
    }
    LoadRiskConfigGrids();
}

frmZAVConfigRisk::~frmZAVConfigRisk() = default;

bool frmZAVConfigRisk::showsRewards() const
{
    return optRO_[1]->isChecked();
}

// Fills the drop-down with tab-separated id and name pairs for levels 0 to 4. The flag works
// inversely to what one may expect: -1 makes riskNames == 0 false and gives risk names, while 0
// makes it true and gives opportunity names.
void frmZAVConfigRisk::FillRiskRewardLevelList(int riskNames)
{
    QStringList rows;
    for (int level = 0; level <= 4; ++level)
        rows << QStringLiteral("%1\t%2").arg(level).arg(
                    LevelStyleSetName(LevelPalette::Configuration, riskNames == 0, level));
    ssddRiskRewardLevels_->setRows(rows);
}

void frmZAVConfigRisk::setMatrixCaptions()
{
    const bool rewards = showsRewards();
    fraMatrix_->setTitle(rewards ? QStringLiteral("Reward Matrix") : QStringLiteral("Risk Matrix"));
    ssgrdROMatrix_->setColumnCaption(kRiskReward, rewards ? QStringLiteral("Reward Level") : QStringLiteral("Risk Level"));
}

// Reads every grid afresh, which also discards unsaved edits; Cancel relies on that. The matrix
// follows the option button that is chosen at the moment.
void frmZAVConfigRisk::LoadRiskConfigGrids()
{
    state_->setInitialising(true);
    WaitCursor wait;
    GetROMatrix(*ssgrdROMatrix_, showsRewards());
    GetROCriteria(*ssgrdCriteria_, false, false);
    GetROControlLevels(*ssgrdControlLevels_, false, false);
    GetROTreatments(*ssgrdTreatments_, false, false);
    GetROClassifications(*ssgrdClassifications_, false, false);
    // The blank entry row is renewed after the fills, since it has to follow the rows just loaded.
    for (ConfigGridEditor* editor : editors_)
        if (editor)
            editor->refreshNewRow();
    // The tabs are reported as loaded while the initialising flag is still set, and edits are
    // accepted from the next line on.
    state_->loaded(kTabCount);
    state_->setInitialising(false);
}

// Switches the matrix grid between risks and rewards. Captions, level names and rows change
// together, so a level picked afterwards comes from the list that belongs to the matrix shown.
void frmZAVConfigRisk::optRO_Click(int index)
{
    optRO_[index]->setChecked(true);
    // The earlier flag is put back at the end instead of plain false, so a call made during an
    // outer initialisation does not end it early.
    const bool was = state_->initialising();
    state_->setInitialising(true);
    setMatrixCaptions();
    FillRiskRewardLevelList(optRO_[0]->isChecked() ? -1 : 0);
    // Unsaved levels of the other matrix are dropped; the tab's flag stays.
    GetROMatrix(*ssgrdROMatrix_, showsRewards());
    state_->setInitialising(was);
}

// Completes a level picked in the matrix by finding its name in the drop-down rows and writing the
// matching id to RiskRewardID. A text that is not in the list leaves the id and the changed mark
// as they were.
void frmZAVConfigRisk::levelChosen(int row, int column)
{
    if (gbInitForm() || ssgrdROMatrix_->columnName(column).compare(kRiskReward, Qt::CaseInsensitive) != 0)
        return;
    const int chosen = ssddRiskRewardLevels_->findValue(ssgrdROMatrix_->cell(row, kRiskReward));
    if (chosen < 0)
        return;
    ssgrdROMatrix_->setCell(row, QStringLiteral("RiskRewardID"),
                            ssddRiskRewardLevels_->cellText(chosen, QStringLiteral("RiskID")));
    state_->markChanged(kTabMatrix);
}

// Marks an edit in a list grid. A row whose id is still blank gets id 0 and is ticked active; on
// its next edit the id is no longer blank, so an Active tick the user has removed stays removed.
void frmZAVConfigRisk::listCellChanged(ui::DataGrid* grid, int row)
{
    if (gbInitForm())
        return;
    // A row just typed in: a new entry, in use.
    const QString idColumn = grid->columnName(0);
    if (grid->cell(row, idColumn).trimmed().isEmpty()) {
        grid->setCell(row, idColumn, QStringLiteral("0"));
        grid->setCell(row, kActive, ui::GridModel::checkText(true));
    }
    state_->markChanged();
}

// Saves one tab and reloads its grid, so that new rows show their stored ids. False means the save
// was refused; a tab without an editor other than the matrix counts as saved.
bool frmZAVConfigRisk::saveTab(int tab)
{
    if (tab == kTabMatrix) {
        // The choice is read once, so the matrix that was saved is also the one read back.
        const bool rewards = showsRewards();
        if (!SaveROMatrix(*ssgrdROMatrix_->gridModel(), rewards))
            return false;
        GetROMatrix(*ssgrdROMatrix_, rewards);
        return true;
    }
    ConfigGridEditor* editor = editors_[tab];
    if (!editor)
        return true;
    // The blank entry row goes before the model is handed to a saver, which would otherwise
    // receive it as an entry. It comes back through refreshNewRow() after a successful reload.
    editor->removeNewRow();
    ui::DataGrid* grid = editor->grid();
    ui::GridModel& model = *grid->gridModel();
    // Built from the grid as it stands before the save, with the id column as its key, and used
    // only when the save fails.
    const GridSaveRefusal refusal(model, grid->columnName(0));
    bool saved = false;
    switch (tab) {
    case kTabCriteria: saved = SaveROCriteria(model); break;
    case kTabClassifications: saved = SaveROClassifications(model); break;
    case kTabControlLevels: saved = SaveROControlLevels(model); break;
    case kTabTreatments: saved = SaveROTreatments(model); break;
    default: break;
    }
    // Shared by both outcomes: run directly after a success, and passed to ShowRefusedConfigGrid()
    // after a refusal.
    const auto reload = [tab, grid] {
        switch (tab) {
        case kTabCriteria: GetROCriteria(*grid, false, false); break;
        case kTabClassifications: GetROClassifications(*grid, false, false); break;
        case kTabControlLevels: GetROControlLevels(*grid, false, false); break;
        case kTabTreatments: GetROTreatments(*grid, false, false); break;
        default: break;
        }
    };
    if (!saved) {
        ShowRefusedConfigGrid(*editor, refusal, reload);
        return false;
    }
    reload();
    editor->refreshNewRow();
    return true;
}

void frmZAVConfigRisk::cmdSave_Click()
{
    // Open cell edits are committed before the initialising flag is set, because listCellChanged()
    // ignores changes while a form initialises and the last typed cell would not be marked for
    // saving.
    for (ConfigGridEditor* editor : editors_)
        if (editor)
            editor->endEdit();
    const bool was = state_->initialising();
    state_->setInitialising(true);
    state_->saveChangedTabs(kTabCount, [this](int tab) { return saveTab(tab); });
    state_->setInitialising(was);
}

void frmZAVConfigRisk::cmdCancel_Click()
{
    // Open edits are abandoned first, so that no editor writes its text into the freshly loaded
    // rows.
    for (ConfigGridEditor* editor : editors_)
        if (editor)
            editor->cancelEdit();
    LoadRiskConfigGrids();
}

void frmZAVConfigRisk::cmdHelp_Click()
{
    const int tab = sstabConfigRisk_->currentIndex();
    // QTabWidget gives -1 when it has no current page, which must not index the table.
    if (tab >= 0 && tab < kTabCount)
        ShowHelpContext(kHelpContexts[tab]);
}

}  // namespace zav
