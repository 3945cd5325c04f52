/*
 * Builds the settings dialog, loads it in one of three modes and saves the shared lists and
 * pictures. The constructor makes the pages of all three modes, then prepares the one that mode_
 * names; loading, saving, cancelling and help branch on it again. Edits are reported to
 * ConfigTabState through markChanged, and a save hands it a callback that stores one tab and
 * answers true or false. List tabs are known by index, so the order of adding them ties the save
 * table to the help topics. Pictures are installed as soon as they are chosen, outside Save and
 * Cancel.
 */
#include "lists/frmZAVConfig.h"

#include "core/Globals.h"
#include "core/RecordsLocation.h"
#include "lists/AppearanceImages.h"
#include "lists/ConfigButtonBar.h"
#include "lists/ConfigDialogBase.h"
#include "lists/ConfigGridEditor.h"
#include "lists/ConfigState.h"
#include "lists/ReferenceLists.h"
#include "lists/ReferenceSavers.h"
#include "lists/TypedSinceLoaded.h"
#include "lists/frmZAVConfigCommon.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormSize.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zav {

using config_detail::named;
using config_detail::twips;
using config_detail::WaitCursor;

namespace {

// The record types whose sub-folders the Sub-Folders tab edits, in the
// order the combo offers them.
const int kSubFolderTypes[] = {kRecordReview,   kRecordImprovement,  kRecordRisk,      kRecordAction,
                               kRecordIncident, kRecordSurveillance, kRecordEquipment, kRecordProvider};

// Indexed by the position of the tab in sstabConfigLists_, so a tab added, removed or moved there
// needs the same change here.
const int kListsHelp[] = {1450, 1560, 1570, 1580, 1590};

// The picture a preview shows until a file is loaded into it.
QPixmap samplePicture(const QSize& size, const QString& text)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor(0xE8, 0xEE, 0xF4));
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x5A, 0x6E, 0x82));
    // The outline is drawn one pixel beyond the rectangle's width and height, so a 100 by 50
    // picture needs a 99 by 49 rectangle. Without the adjustment the right and bottom edges would
    // fall outside the pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return pixmap;
}

// Puts a list in a captioned frame, with an optional control over it at the left. The layout makes
// both widgets children of the frame; the frame itself has no parent until page() lays it out.
QGroupBox* listFrame(int tab, const QString& caption, QWidget* content, QWidget* above = nullptr)
{
    auto* frame = new QGroupBox(caption);
    frame->setObjectName(QStringLiteral("fraList(%1)").arg(tab));
    auto* layout = new QVBoxLayout(frame);
    if (above)
        layout->addWidget(above, 0, Qt::AlignLeft);
    layout->addWidget(content);
    return frame;
}

// The plain widget between tab and frame gives the frame a layout that resizes it with the tab.
// The tab widget takes ownership when the result is passed to addTab.
QWidget* page(QWidget* content)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(content);
    return widget;
}

// Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in a cell or
// box could then click one of them. Both settings are turned off to prevent that.
QPushButton* button(const char* name, const QString& text)
{
    auto* b = named<QPushButton>(name, text);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace

// The order matters: buildFrame makes the Save and Cancel buttons that ConfigTabState is given,
// and the mode's own set-up hands over its tab widget before LoadConfigGrids fills it and reports
// it as loaded.
frmZAVConfig::frmZAVConfig(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZAVConfig"));
    SetUpConfigDialogFrame(*this);
    // A gConfigMode outside the known range opens the lists, so the default branches of the
    // switches on mode_ stand for lists mode alone.
    mode_ = gConfigMode >= kConfigLists && gConfigMode <= kConfigOptions ? gConfigMode : kConfigLists;

    buildFrame();
    state_ = new ConfigTabState(cmdSave_, cmdCancel_, this);
    state_->setActions([this] { cmdSave_Click(); }, [this] { cmdCancel_Click(); });
    buildListsPage();
    buildUserAccessPage();
    buildOptionsPage();

    // Set while the mode is prepared, so that handlers testing the flag do not take these changes
    // for the user's. LoadConfigGrids sets it again and clears it when it ends.
    state_->setInitialising(true);
    {
        WaitCursor wait;
        switch (mode_) {
        case kConfigUserAccess: loadUserAccessMode(); break;
        case kConfigOptions: loadOptionsMode(); break;
        default: loadListsMode(); break;
        }
    }
    LoadConfigGrids();
}

void frmZAVConfig::showEvent(QShowEvent* event)
{
    // Shown, the users grid has its own width to compare its columns with.
    if (mode_ == kConfigUserAccess && !widened_) {
        // Set before the call, so neither a later show event nor one raised during the widening
        // does the work twice.
        widened_ = true;
        widenForUserColumns();
    }
    QDialog::showEvent(event);
}

frmZAVConfig::~frmZAVConfig() = default;

bool frmZAVConfig::gbInitForm() const
{
    return state_->initialising();
}

// Makes the parts common to the three modes. The tab widgets share one place in the layout: all
// start hidden, a hidden widget takes no room, and the mode's set-up shows its own.
void frmZAVConfig::buildFrame()
{
    sstabConfigLists_ = named<QTabWidget>("sstabConfigLists");
    sstabConfigUserAccess_ = named<QTabWidget>("sstabConfigUserAccess");
    sstabConfigOptions_ = named<QTabWidget>("sstabConfigOptions");

    cmdHelp_ = button("cmdHelp", QString());
    cmdHelp_->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    cmdHelp_->setToolTip(QStringLiteral("Help on NRV setup "));
    cmdHelp_->setFixedSize(twips(this, 450), twips(this, 450));
    cmdResynchNRVUsers_ = button("cmdResynchNRVUsers", QStringLiteral("Re-Synch NRV Users"));
    cmdResynchNRVUsers_->hide();
    cmdCancel_ = button("cmdCancel", QStringLiteral("Ca&ncel"));
    cmdSave_ = button("cmdSave", QStringLiteral("&Save"));
    cmdClose_ = button("cmdClose", QStringLiteral("&Close"));
    // Sizes are given in twips, 1440 to the inch: 855 by 375 comes to 57 by 25 pixels at 96 dots
    // per inch.
    for (QPushButton* b : {cmdCancel_, cmdSave_, cmdClose_}) {
        b->setFixedSize(twips(this, 855), twips(this, 375));
        b->setFont(QFont(QStringLiteral("Tahoma"), 8));
    }
    cmdCancel_->setEnabled(false);
    cmdSave_->setEnabled(false);

    auto* root = new QVBoxLayout(this);
    for (QTabWidget* tabs : {sstabConfigLists_, sstabConfigUserAccess_, sstabConfigOptions_}) {
        tabs->hide();
        root->addWidget(tabs, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp_);
    buttons->addWidget(cmdResynchNRVUsers_);
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel_);
    buttons->addWidget(cmdSave_);
    buttons->addWidget(cmdClose_);
    root->addLayout(buttons);

    connect(cmdSave_, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(cmdResynchNRVUsers_, &QPushButton::clicked, this, [this] { ResynchConfigUsers(); });
}

// Builds the four list tabs and the Graphics tab. It runs in every mode, which is why
// cmdSave_Click can address the list editors without asking for the mode.
void frmZAVConfig::buildListsPage()
{
    using ui::GridColumn;
    // Makes a grid with its editor and returns the two as a pair for std::tie. The key column's
    // name is copied into the connected lambda, because it is needed long after this call has
    // returned.
    auto makeGrid = [this](const char* name, const QList<GridColumn>& columns, const QString& key,
                           bool keyFilter) {
        auto* grid = named<ui::DataGrid>(name, QString::fromLatin1(name));
        grid->setColumns(columns);
        auto* editor = new ConfigGridEditor(grid, this);
        // The filter marks the tab as changed without asking who is typing. The sub-folders grid
        // therefore goes without it and relies on listCellChanged, which ignores users who are not
        // Administrators.
        if (keyFilter)
            editor->setKeyFilter([this] { state_->markChanged(); });
        connect(editor, &ConfigGridEditor::cellChanged, this,
                [this, editor, key](int row, int) { listCellChanged(editor, key, row); });
        return std::make_pair(grid, editor);
    };
    // The record's id travels through the grid in a column of width 0. The same column name is
    // later given to listCellChanged and GridSaveRefusal, so the spellings must agree.
    const auto key = [](const char* name) { return GridColumn{QString::fromLatin1(name), QString::fromLatin1(name), 0, true}; };
    const auto text = [](const char* name, const char* caption, int width) {
        return GridColumn{QString::fromLatin1(name), QString::fromLatin1(caption), width};
    };
    const auto active = [](int width) {
        return GridColumn{QStringLiteral("Active"), QStringLiteral("Active"), width, false, true};
    };

    std::tie(ssgrdLocationList_, locationsEditor_) =
        makeGrid("ssgrdLocationList", {key("LocationID"), text("LocationName", "Location Name", 5865), active(780)},
                 QStringLiteral("LocationID"), true);
    std::tie(ssgrdDepartmentsList_, departmentsEditor_) = makeGrid(
        "ssgrdDepartmentsList", {key("DepartmentID"), text("DepartmentName", "Department Name", 5865), active(780)},
        QStringLiteral("DepartmentID"), true);
    std::tie(ssgrdProjectList_, projectsEditor_) =
        makeGrid("ssgrdProjectList",
                 {key("ProjectID"), text("ProjectNo", "Job No", 1260), text("ProjectName", "Job Name", 2865),
                  text("ClientName", "Client Name", 1830), active(705)},
                 QStringLiteral("ProjectID"), true);
    std::tie(ssgrdSubFolders_, subFoldersEditor_) = makeGrid(
        "ssgrdSubFolders", {key("FolderID"), text("FolderPath", "Records Folder Path", 5835), active(810)},
        QStringLiteral("FolderID"), false);

    // The id comes first and the name second, the order in which loadListsMode joins them into
    // tab-separated rows.
    sscboSubFolders_ = named<ui::DataCombo>("sscboSubFolders", QStringLiteral("sscboSubFolders"));
    sscboSubFolders_->setColumns({GridColumn{QStringLiteral("TypeID"), QString(), 0, true},
                                  GridColumn{QStringLiteral("TypeName"), QString(), 4500}},
                                 QStringLiteral("TypeName"));
    sscboSubFolders_->setFixedWidth(twips(this, 2775));
    // QComboBox emits activated for a choice by the user, not for one made in code. That is why
    // loadLists fetches the folders itself after selecting the first type.
    connect(sscboSubFolders_, &QComboBox::activated, this, [this] { subFolderTypeChosen(); });

    // The tabs must be added in this order: saveListsTab and kListsHelp both go by the index, 0
    // for locations up to 4 for the graphics.
    sstabConfigLists_->addTab(page(listFrame(0, QStringLiteral("Office Locations List"), ssgrdLocationList_)),
                              QStringLiteral("Locations"));
    sstabConfigLists_->addTab(page(listFrame(1, QStringLiteral("Office Departments List"), ssgrdDepartmentsList_)),
                              QStringLiteral("Departments"));
    // A single ampersand in a tab caption marks a shortcut letter; the doubled one shows as a
    // plain "&".
    sstabConfigLists_->addTab(page(listFrame(2, QStringLiteral("Jobs List"), ssgrdProjectList_)),
                              QStringLiteral("Jobs && Projects"));
    sstabConfigLists_->addTab(
        page(listFrame(3, QStringLiteral("ZAV Records Sub-Folders"), ssgrdSubFolders_, sscboSubFolders_)),
        QStringLiteral("Sub-Folders"));

    // Graphics.
    auto* frame = named<QGroupBox>("FramePlus2");
    optAppearence_[0] = named<QRadioButton>("optAppearence(0)", QStringLiteral("Change the Background graphic for all Users"));
    optAppearence_[1] = named<QRadioButton>("optAppearence(1)", QStringLiteral("Change the default logo for Excel reports"));
    // The background option starts selected, which matches the previews below: the background is
    // visible and the logo's frame is hidden.
    optAppearence_[0]->setChecked(true);
    imgSampleBackground_ = named<QLabel>("imgSampleBackground");
    imgSampleBackground_->setFixedSize(twips(this, 4095), twips(this, 2655));
    imgSampleBackground_->setFrameShape(QFrame::Box);
    // Stretches any picture to the label's fixed size. The logo label has no such setting and
    // centres its picture instead.
    imgSampleBackground_->setScaledContents(true);
    imgSampleBackground_->setPixmap(samplePicture(imgSampleBackground_->size(), QStringLiteral("Zavora")));
    fraMyLogo_ = named<QFrame>("fraMyLogo");
    fraMyLogo_->setFixedSize(twips(this, 2085), twips(this, 1400));
    fraMyLogo_->setAutoFillBackground(true);
    QPalette white = fraMyLogo_->palette();
    white.setColor(QPalette::Window, Qt::white);
    fraMyLogo_->setPalette(white);
    // A child of fraMyLogo_, so hiding or showing that frame takes the logo along.
    imgSampleLogo_ = named<QLabel>("imgSampleLogo", fraMyLogo_);
    imgSampleLogo_->setFrameShape(QFrame::Box);
    imgSampleLogo_->setAlignment(Qt::AlignCenter);
    // The logo is outside any layout and is centred by hand. At 15 twips to the pixel the frame is
    // 139 pixels wide and the label 132, so the left margin is (139 - 132) / 2 = 3 pixels.
    imgSampleLogo_->setGeometry((fraMyLogo_->width() - twips(this, 1980)) / 2, (fraMyLogo_->height() - twips(this, 870)) / 2,
                                twips(this, 1980), twips(this, 870));
    imgSampleLogo_->setPixmap(samplePicture(imgSampleLogo_->size(), QStringLiteral("Logo")));
    fraMyLogo_->hide();
    cmdChangeAppearence_ = button("cmdChangeAppearence", QStringLiteral("&Change"));
    for (int i = 0; i < 2; ++i)
        connect(optAppearence_[i], &QRadioButton::clicked, this, [this, i] { appearanceOptionClicked(i); });
    connect(cmdChangeAppearence_, &QPushButton::clicked, this, [this] { cmdChangeAppearence_Click(); });

    auto* graphics = new QHBoxLayout(frame);
    auto* options = new QVBoxLayout;
    // Once laid out in the same frame, the two radio buttons are siblings, and Qt lets just one of
    // them be checked.
    options->addWidget(optAppearence_[0]);
    options->addWidget(optAppearence_[1]);
    options->addStretch(1);
    options->addWidget(cmdChangeAppearence_, 0, Qt::AlignLeft);
    graphics->addLayout(options);
    auto* previews = new QVBoxLayout;
    previews->addWidget(imgSampleBackground_);
    previews->addWidget(fraMyLogo_);
    previews->addStretch(1);
    graphics->addLayout(previews);
    sstabConfigLists_->addTab(page(frame), QStringLiteral("Graphics"));
}

// Prepares what stays the same between reloads: title, size, combo rows, column order, pictures
// and rights. The records are read by loadLists, which Cancel runs again.
void frmZAVConfig::loadListsMode()
{
    setWindowTitle(QStringLiteral("ZAV - Configure Settings"));
    sstabConfigLists_->show();
    sstabConfigLists_->setCurrentIndex(0);
    // cmdSave_Click gets this widget back from state_->tabs() to learn how many tabs a save has to
    // consider.
    state_->setTabs(sstabConfigLists_);

    QStringList types;
    for (int type : kSubFolderTypes)
        types << QStringLiteral("%1\t%2").arg(type).arg(RecordTypeName(type));
    sscboSubFolders_->setRows(types);

    // Brings the tick box to the front. The list code addresses cells by column name, so the move
    // does not affect saving.
    for (ui::DataGrid* grid : {ssgrdLocationList_, ssgrdDepartmentsList_, ssgrdProjectList_, ssgrdSubFolders_})
        grid->moveColumn(grid->columnIndex(QStringLiteral("Active")), 0);
    // The width works out at 7995 twips, or 533 pixels at 15 twips to the pixel.
    ui::setDesignedFixedSize(this, QSize(twips(this, 10110 - 2115), twips(this, 5460)));

    // The shared folder has precedence, with the user's own as the fallback. If neither has a
    // picture, the false passed to showPicture keeps the painted sample.
    QString background = FindAppearanceImage(gGraphicsRecordsPath, kBackgroundImageName);
    if (background.isEmpty())
        background = FindAppearanceImage(gGraphicFilesPath, kBackgroundImageName);
    showPicture(imgSampleBackground_, background, false);
    showPicture(imgSampleLogo_, FindAppearanceImage(gGraphicFilesPath, kLogoImageName), false);

    // A new row is active: its line shows the ticked box before anything is
    // typed, so that a click on it changes what the user sees.
    for (ConfigGridEditor* editor : {locationsEditor_, departmentsEditor_, projectsEditor_, subFoldersEditor_})
        editor->setNewRowValue(QStringLiteral("Active"), ui::GridModel::checkText(true));
    for (ConfigGridEditor* editor : {locationsEditor_, departmentsEditor_, projectsEditor_})
        editor->setAllowAddNew(true);
    // An Administrator may add sub-folders. Others can still choose a type and read its folders,
    // but both visible columns are locked and the picture button is off.
    if (isAdministrator()) {
        subFoldersEditor_->setAllowAddNew(true);
    } else {
        cmdChangeAppearence_->setEnabled(false);
        ssgrdSubFolders_->setColumnLocked(QStringLiteral("Active"), true);
        ssgrdSubFolders_->setColumnLocked(QStringLiteral("FolderPath"), true);
    }
}

// Fills the four grids from the stored records, replacing what they showed. Every list is read
// again even if just one tab was edited.
void frmZAVConfig::loadLists()
{
    GetLocations(*ssgrdLocationList_, 0, QString(), false, false, false);
    GetDepartments(*ssgrdDepartmentsList_, 0, QString(), false, false);
    GetProjects(*ssgrdProjectList_, 0, QString(), false, false);
    // Must come before the folders are read, since subFolderType() takes the type from the combo.
    // After a Cancel the combo is thus back on the first type.
    sscboSubFolders_->setCurrentRow(0);
    GetRecordsFolders(*ssgrdSubFolders_->gridModel(), subFolderType(), false);
    ssgrdSubFolders_->setCurrentRow(0);
    for (ConfigGridEditor* editor : {locationsEditor_, departmentsEditor_, projectsEditor_, subFoldersEditor_})
        editor->refreshNewRow();
}

void frmZAVConfig::LoadConfigGrids()
{
    state_->setInitialising(true);
    WaitCursor wait;
    switch (mode_) {
    case kConfigUserAccess:
        // This mode only starts the timer here. The user lists are filled on its tick, which needs
        // the event loop and so comes after this method has returned.
        tmrUserList_->start();
        state_->loaded(sstabConfigUserAccess_->count());
        break;
    case kConfigOptions:
        loadOptions();
        state_->loaded(sstabConfigOptions_->count());
        break;
    default:
        loadLists();
        state_->loaded(sstabConfigLists_->count());
        break;
    }
    state_->setInitialising(false);
}

// Ends any open cell edit, then lets ConfigTabState call the mode's save method for the tabs that
// changed. The callback's false means that the tab was not stored.
void frmZAVConfig::cmdSave_Click()
{
    // What is still being typed in a cell belongs to the save.
    for (ConfigGridEditor* editor : {locationsEditor_, departmentsEditor_, projectsEditor_, subFoldersEditor_, usersEditor_})
        editor->endEdit();
    QTabWidget* tabs = state_->tabs();
    state_->saveChangedTabs(tabs ? tabs->count() : 0, [this](int tab) {
        switch (mode_) {
        case kConfigUserAccess: return saveUsersTab(tab);
        case kConfigOptions: return saveOptionsTab(tab);
        default: return saveListsTab(tab);
        }
    });
}

// Open edits are abandoned first, so that half-typed text cannot end up in the reloaded rows.
// Options mode has no grid to abandon; reloading resets its boxes.
void frmZAVConfig::cmdCancel_Click()
{
    if (mode_ == kConfigLists) {
        for (ConfigGridEditor* editor : {locationsEditor_, departmentsEditor_, projectsEditor_, subFoldersEditor_})
            editor->cancelEdit();
    } else if (mode_ == kConfigUserAccess) {
        usersEditor_->cancelEdit();
    }
    LoadConfigGrids();
}

// The dialog stays open when confirmClose answers false. Otherwise it ends with accept, whether or
// not anything was saved.
void frmZAVConfig::cmdClose_Click()
{
    if (state_->confirmClose())
        accept();
}

int frmZAVConfig::helpContextId() const
{
    switch (mode_) {
    case kConfigUserAccess: return 1430;
    case kConfigOptions: return 1440;
    default: {
        const int tab = sstabConfigLists_->currentIndex();
        // With the Sub-Folders tab shown, index 3 gives 1580. An index of -1, which Qt returns
        // when no tab is current, falls back to 1450.
        return tab >= 0 && tab < int(std::size(kListsHelp)) ? kListsHelp[tab] : kListsHelp[0];
    }
    }
}

void frmZAVConfig::cmdHelp_Click()
{
    ShowHelpContext(helpContextId());
}

// --- lists mode ---

bool frmZAVConfig::isAdministrator() const
{
    return gCurrentUser.ZAVAccessLevel == kLevelAdministrator;
}

// Runs after a cell edit in one of the four lists. A row without an id is a new one and gets the
// key "0", so the save finds a number in the key cell of every edited row.
void frmZAVConfig::listCellChanged(ConfigGridEditor* editor, const QString& keyColumn, int row)
{
    if (editor == subFoldersEditor_ && !isAdministrator())
        return;
    ui::DataGrid* grid = editor->grid();
    // A row just typed in: a new row, with the Active box as its line showed
    // it or the user set it.
    if (grid->cell(row, keyColumn).trimmed().isEmpty())
        grid->setCell(row, keyColumn, QStringLiteral("0"));
    state_->markChanged();
}

// With nothing selected in the combo this answers kRecordReview, which is also the first type on
// offer, so loading and saving agree on a type.
int frmZAVConfig::subFolderType() const
{
    const qint64 id = sscboSubFolders_->currentId();
    return id == ui::DataCombo::kNoId ? kRecordReview : int(id);
}

void frmZAVConfig::subFolderTypeChosen()
{
    // Unsaved edits of the type shown before are dropped; the tab keeps its
    // changed state, and a save writes the grid now shown.
    GetRecordsFolders(*ssgrdSubFolders_->gridModel(), subFolderType(), false);
    ssgrdSubFolders_->setCurrentRow(0);
    subFoldersEditor_->refreshNewRow();
}

// Stores one tab and answers whether that worked. The blank entry line is taken out, the rows are
// saved, the grid is read again and the line is put back; a refused save goes to
// ShowRefusedConfigGrid instead.
bool frmZAVConfig::saveListsTab(int tab)
{
    struct ListTab
    {
        ui::DataGrid* grid;
        ConfigGridEditor* editor;
    };
    // In tab order, like the key names below, because both arrays are indexed with tab.
    const ListTab tabs[] = {{ssgrdLocationList_, locationsEditor_},
                            {ssgrdDepartmentsList_, departmentsEditor_},
                            {ssgrdProjectList_, projectsEditor_},
                            {ssgrdSubFolders_, subFoldersEditor_}};
    if (tab < 0 || tab > 3)
        return true;  // the pictures are installed when chosen
    ui::DataGrid* grid = tabs[tab].grid;
    ui::GridModel& model = *grid->gridModel();
    ConfigGridEditor* editor = tabs[tab].editor;
    // The line for a new row is part of the grid's model and would otherwise be handed to the save
    // as if it were a record.
    editor->removeNewRow();
    const char* keyCells[] = {"LocationID", "DepartmentID", "ProjectID", "FolderID"};
    // Made before the save and before any tick is added below, while the model still holds what
    // the user left there. It is used only if the save fails.
    const GridSaveRefusal refusal(model, QLatin1String(keyCells[tab]));
    std::function<void()> reload;
    bool saved = false;
    switch (tab) {
    case 0: {
        // At least one location stays active.
        bool anyActive = false;
        for (int row = 0; row < model.count() && !anyActive; ++row)
            anyActive = ui::GridModel::isCheckedText(model.cell(row, QStringLiteral("Active")));
        // With three locations all unticked, the first one is ticked again and saved as active. An
        // empty list is left alone, as there is no row to tick.
        if (model.count() > 0 && !anyActive)
            model.setCell(0, QStringLiteral("Active"), ui::GridModel::checkText(true));
        saved = SaveLocations(model);
        reload = [grid] { GetLocations(*grid, 0, QString(), false, false, false); };
        break;
    }
    case 1:
        saved = SaveDepartments(model);
        reload = [grid] { GetDepartments(*grid, 0, QString(), false, false); };
        break;
    case 2:
        saved = SaveJobsProjects(model);
        reload = [grid] { GetProjects(*grid, 0, QString(), false, false); };
        break;
    case 3:
        // Only an Administrator changes the sub-folders every record gets.
        if (!isAdministrator()) {
            // Reports success without writing, so the tab does not hold up the save. reload stays
            // empty in this case, which is why it is tested before the call below.
            saved = true;
            break;
        }
        saved = SaveRecordsFolders(model, subFolderType());
        // Reads the type when it runs, so it fetches the folders of the type that was just saved.
        reload = [this, grid, &model] {
            GetRecordsFolders(model, subFolderType(), false);
            grid->setCurrentRow(0);
        };
        break;
    }
    if (!saved) {
        ShowRefusedConfigGrid(*editor, refusal, reload);
        return false;
    }
    // Shows the rows as they are now stored, in place of new rows that still carry the key "0".
    if (reload)
        reload();
    editor->refreshNewRow();
    return saved;
}

// Puts a picture file into a preview. When there is no file, emptyWhenNone decides between
// clearing the preview and leaving it unchanged.
void frmZAVConfig::showPicture(QLabel* preview, const QString& file, bool emptyWhenNone)
{
    if (file.isEmpty()) {
        if (emptyWhenNone)
            preview->setPixmap(QPixmap());
        return;
    }
    const QPixmap picture(file);
    // A picture that cannot be read leaves the preview as it was.
    if (!picture.isNull())
        preview->setPixmap(picture);
}

// Hides both previews, then shows the one for the option clicked, with the shared picture in it.
// Passing true clears the preview if no shared picture is installed.
void frmZAVConfig::appearanceOptionClicked(int index)
{
    imgSampleBackground_->hide();
    fraMyLogo_->hide();
    if (index == 0) {
        imgSampleBackground_->show();
        showPicture(imgSampleBackground_, FindAppearanceImage(gGraphicsRecordsPath, kBackgroundImageName), true);
    } else {
        fraMyLogo_->show();
        showPicture(imgSampleLogo_, FindAppearanceImage(gGraphicsRecordsPath, kLogoImageName), true);
    }
}

// Nothing is replaced until the user confirms with OK and then picks a file. The right to do so is
// checked in SelectAppearanceImage.
void frmZAVConfig::cmdChangeAppearence_Click()
{
    if (optAppearence_[0]->isChecked()) {
        if (ui::msgBox(QStringLiteral("Set a standard Corporate background picture for all Zavora Users?"),
                       ui::Buttons::OKCancel, ui::Icon::Question,
                       QStringLiteral("Zavora - Corporate Background Picture")) == ui::Answer::OK)
            SelectAppearanceImage(kBackgroundImageName, imgSampleBackground_);
    } else if (optAppearence_[1]->isChecked()) {
        if (ui::msgBox(QStringLiteral("Use your company's logo whenever you generate an Excel report from Zavora?"),
                       ui::Buttons::OKCancel, ui::Icon::Question,
                       QStringLiteral("Zavora - Excel Report Logo")) == ui::Answer::OK)
            SelectAppearanceImage(kLogoImageName, imgSampleLogo_);
    }
}

void frmZAVConfig::SelectAppearanceImage(const QString& baseName, QLabel* preview)
{
    // The pictures all users share are an Administrator's to change.
    if (!isAdministrator())
        return;
    const QString file =
        ui::openFileBox(QStringLiteral("Select an Image"), QString(),
                        QStringLiteral("Images (.bmp .gif .jpg .jpeg)|*.bmp;*.BMP;*.jpg;*.JPG;*.gif;*.GIF;*.jpeg;*.JPEG"));
    if (file.isEmpty())
        return;
    // The shared copy is made first. If it fails, the method ends with the preview and the user's
    // own folder untouched.
    const QString shared = InstallAppearanceImage(file, gGraphicsRecordsPath, baseName);
    if (shared.isEmpty()) {
        ui::msgBox(QStringLiteral("Image failed to load!"), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("ZAV - Set Image"));
        return;
    }
    showPicture(preview, shared, false);
    // A copy also goes to the user's folder, where loadListsMode looks for the logo and, failing a
    // shared one, for the background.
    InstallAppearanceImage(file, gGraphicFilesPath, baseName);
}

}  // namespace zav
