/*
 * Builds and runs the user access mode of the configuration form: a users grid, a page that grants
 * modules and a page that grants risk types. buildUserAccessPage creates the widgets that the
 * other methods use, loadUserAccessMode applies the current user's rights, and reloadUserLists
 * fills the grid and both user combos. A level chosen for a stored user is saved at once, as are
 * grants made with the arrow buttons; other grid edits and new rows wait for saveUsersTab.
 * userCellsShown_ remembers the level cells stored since the last load, and the initialising flag
 * in state_ keeps userCellChanged quiet while lists are refilled.
 */
#include "core/Globals.h"
#include "core/Names.h"
#include "lists/TypedSinceLoaded.h"
#include "lists/ConfigGridEditor.h"
#include "lists/ConfigState.h"
#include "lists/UserAccessRules.h"
#include "lists/frmZAVConfig.h"
#include "lists/frmZAVConfigCommon.h"
#include "platform/ui/FormSize.h"
#include "lists/RiskTypeAccess.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"
#include "users/SynchNRVUsers.h"
#include "users/TabRights.h"
#include "users/UserAdmin.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zav {

using config_detail::kAdministratorRequired;
using config_detail::named;
using config_detail::twips;
using config_detail::WaitCursor;

namespace {

const QString kUserID = QStringLiteral("UserID");
const QString kLevel = QStringLiteral("ZAVAccessLevel");
const QString kRiskAlert = QStringLiteral("RiskAlertLevel");
const QString kPriorityAlert = QStringLiteral("PriorityAlertLevel");
const QString kActive = QStringLiteral("Active");
// The level's name as the grid cell holds it. It must stay equal to the name in the
// ssddAccessLevels rows, because isAdministratorRow compares the cell text.
const QString kAdministrator = QStringLiteral("Administrator");

// The text columns a user copied from the sibling product keeps as copied.
const char* const kCopiedColumns[] = {"UserName", "NTUserName", "UserRole", "EmailContact", "UserLocation",
                                      "UserDiscipline"};

// Display positions of the users grid, leftmost first.
const char* const kUserColumnOrder[] = {"Active",      "UserName",     "NTUserName",   "ZAVAccessLevel",
                                        "RiskAlertLevel", "PriorityAlertLevel", "AutoSendIMTE", "EmailContact",
                                        "UserRole",    "UserDiscipline", "UserLocation"};

// Each row is "id, tab, name". Both the data and the display column are LevelName, so choosing
// "2\tAdministrator" puts "Administrator" in the cell and not 2; code that saves a level has to
// map the name back to its number.
ui::DataDropDown* levelDropDown(const char* name, QObject* parent, const QStringList& rows)
{
    auto* dropDown = new ui::DataDropDown(QString::fromLatin1(name), parent);
    dropDown->setColumns({ui::GridColumn{QStringLiteral("LevelID"), QString(), 0, true},
                          ui::GridColumn{QStringLiteral("LevelName"), QStringLiteral("Level"), 1500}});
    dropDown->setDataColumn(QStringLiteral("LevelName"));
    dropDown->setDisplayColumn(QStringLiteral("LevelName"));
    dropDown->setRows(rows);
    return dropDown;
}

// Has to run after each fill, since Qt draws a check box only for an item whose check state has
// been set. It also clears ticks left on items already in the list.
void makeCheckable(QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

QListWidget* checkList(const char* name)
{
    auto* list = named<QListWidget>(name);
    // With sorting on, an item's position follows its text and not the order of filling, so the
    // click handlers identify an entry by its Qt::UserRole number and never by its row.
    list->setSortingEnabled(true);
    return list;
}

QPushButton* arrowButton(const QString& name, const QString& text, const QString& tip)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setToolTip(tip);
    // Push buttons in a dialog are auto-default in Qt; without this, Enter could press an arrow
    // and change a user's rights.
    b->setAutoDefault(false);
    return b;
}

// One rights tab: the list of all entries, the user combo, ">>" and "<<", the
// user's entries.
QWidget* rightsPage(const QString& caption, QListWidget* all, ui::DataCombo* users, QPushButton* add,
                    QPushButton* remove, QListWidget* granted, QLabel* note = nullptr)
{
    auto* widget = new QWidget;
    auto* grid = new QGridLayout(widget);
    grid->addWidget(new QLabel(caption), 0, 0);
    grid->addWidget(users, 0, 2);
    // Both lists span grid rows 1 to 3, which leaves the middle column of rows 1 and 2 for the two
    // arrows. Row 4 is used only when there is a note.
    grid->addWidget(all, 1, 0, 3, 1);
    grid->addWidget(add, 1, 1);
    grid->addWidget(remove, 2, 1);
    grid->addWidget(granted, 1, 2, 3, 1);
    if (note)
        grid->addWidget(note, 4, 0, 1, 3);
    return widget;
}

}  // namespace

// Needs sstabConfigUserAccess_ to exist, as the pages are added to it. The users grid must be
// added first: loadUserAccessMode opens page 0 and saveUsersTab takes tab 0 to be the grid.
void frmZAVConfig::buildUserAccessPage()
{
    using ui::GridColumn;
    const auto text = [](const char* name, const char* caption, int width) {
        return GridColumn{QString::fromLatin1(name), QString::fromLatin1(caption), width, false, false, true};
    };
    ssgrdUserSettings_ = named<ui::DataGrid>("ssgrdUserSettings", QStringLiteral("ssgrdUserSettings"));
    ssgrdUserSettings_->setColumns({
        GridColumn{kUserID, kUserID, 0, true, false, true},
        text("UserName", "User Name", 1800),
        text("NTUserName", "Login Name", 1400),
        text("UserRole", "User Role", 1500),
        text("EmailContact", "Email Contact", 2200),
        text("ZAVAccessLevel", "Access Level", 1300),
        text("RiskAlertLevel", "Risk Alert", 1200),
        text("PriorityAlertLevel", "Priority Alert", 1200),
        GridColumn{kActive, kActive, 700, false, true, true},
        GridColumn{QStringLiteral("AutoSendIMTE"), QStringLiteral("Auto Notify IMTE"), 1400, false, true, true},
        text("UserLocation", "User Location", 1500),
        text("UserDiscipline", "User Discipline", 1500),
        GridColumn{QStringLiteral("NRVUserID"), QStringLiteral("NRVUserID"), 0, true, false, true},
    });
    usersEditor_ = new ConfigGridEditor(ssgrdUserSettings_, this);
    connect(usersEditor_, &ConfigGridEditor::cellChanged, this, [this](int row, int column) { userCellChanged(row, column); });

    ssddAccessLevels_ = levelDropDown("ssddAccessLevels", this,
                                      {QStringLiteral("0\tUser"), QStringLiteral("1\tZAV Officer"),
                                       QStringLiteral("2\tAdministrator")});
    // The row with id -1 has a blank name, so an alert level can be cleared. alertLevelChosen also
    // uses -1 for a name it can't find in the list.
    ssddRiskLevels_ = levelDropDown("ssddRiskLevels", this,
                                    {QStringLiteral("-1\t "), QStringLiteral("0\tInsignificant"), QStringLiteral("1\tMinor"),
                                     QStringLiteral("2\tModerate"), QStringLiteral("3\tMajor"),
                                     QStringLiteral("4\tCatastrophic")});
    ssddPriorityLevels_ = levelDropDown("ssddPriorityLevels", this,
                                        {QStringLiteral("-1\t "), QStringLiteral("0\tLow"), QStringLiteral("1\tMedium"),
                                         QStringLiteral("2\tHigh"), QStringLiteral("3\tCritical")});

    auto* usersFrame = new QGroupBox(QStringLiteral("User Access Levels"));
    (new QVBoxLayout(usersFrame))->addWidget(ssgrdUserSettings_);
    auto* accessPage = new QWidget;
    (new QVBoxLayout(accessPage))->addWidget(usersFrame);
    sstabConfigUserAccess_->addTab(accessPage, QStringLiteral("ZAV Access"));

    lstZAVTabs_ = checkList("lstZAVTabs");
    lstUsersTabs_ = checkList("lstUsersTabs");
    sscboUsers_ = named<ui::DataCombo>("sscboUsers", QStringLiteral("sscboUsers"));
    sscboUsers_->setColumns(QStringList{kUserID, QStringLiteral("UserName")}, QStringLiteral("UserName"));
    // The array index carries the meaning through to the click handlers: 0 adds, 1 removes.
    cmdUsersTabs_[0] = arrowButton(QStringLiteral("cmdUsersTabs(0)"), QStringLiteral(">>"), QStringLiteral("Add "));
    cmdUsersTabs_[1] = arrowButton(QStringLiteral("cmdUsersTabs(1)"), QStringLiteral("<<"), QStringLiteral("Remove "));
    sstabConfigUserAccess_->addTab(rightsPage(QStringLiteral("ZAV Modules:"), lstZAVTabs_, sscboUsers_,
                                              cmdUsersTabs_[0], cmdUsersTabs_[1], lstUsersTabs_),
                                   QStringLiteral("ZAV Modules"));
    // Qt emits activated only for a choice made by the user, not when code changes the combo, so
    // reloadUserLists has to call showUserModules itself after refilling it.
    connect(sscboUsers_, &QComboBox::activated, this, [this] { usersComboChosen(); });
    for (int i = 0; i < 2; ++i)
        connect(cmdUsersTabs_[i], &QPushButton::clicked, this, [this, i] { cmdUsersTabs_Click(i); });

    // Rights to risk and opportunity types come with the risk area; the tab
    // keeps their place until it is installed.
    lstROTypes_ = checkList("lstROTypes");
    lstRiskAccess_ = checkList("lstRiskAccess");
    sscboUsers1_ = named<ui::DataCombo>("sscboUsers1", QStringLiteral("sscboUsers1"));
    sscboUsers1_->setColumns(QStringList{kUserID, QStringLiteral("UserName")}, QStringLiteral("UserName"));
    cmdRiskAccess_[0] = arrowButton(QStringLiteral("cmdRiskAccess(0)"), QStringLiteral(">>"), QStringLiteral("Add "));
    cmdRiskAccess_[1] = arrowButton(QStringLiteral("cmdRiskAccess(1)"), QStringLiteral("<<"), QStringLiteral("Remove "));
    // Stays null when risk type access is available, and rightsPage then leaves out the note row.
    QLabel* pending = nullptr;
    if (!FindRiskTypeAccess()) {
        pending = named<QLabel>("lblRiskAccessPending",
                                QStringLiteral("Access to risk and opportunity types is granted here once the "
                                               "Risk & Opportunity register is installed."));
        pending->setWordWrap(true);
        for (QWidget* w : std::initializer_list<QWidget*>{lstROTypes_, lstRiskAccess_, sscboUsers1_,
                                                          cmdRiskAccess_[0], cmdRiskAccess_[1]})
            w->setEnabled(false);
    }
    sstabConfigUserAccess_->addTab(rightsPage(QStringLiteral("Risk/Opportunity Types:"), lstROTypes_, sscboUsers1_,
                                              cmdRiskAccess_[0], cmdRiskAccess_[1], lstRiskAccess_, pending),
                                   QStringLiteral("Risk Access"));
    connect(sscboUsers1_, &QComboBox::activated, this, [this] { showUserRiskTypes(); });
    for (int i = 0; i < 2; ++i)
        connect(cmdRiskAccess_[i], &QPushButton::clicked, this, [this, i] { cmdRiskAccess_Click(i); });

    tmrUserList_ = new QTimer(this);
    tmrUserList_->setObjectName(QStringLiteral("tmrUserList"));
    // Once started, it fires a single time after 250 ms and runs the list load in
    // tmrUserList_Timer. Nothing here starts it.
    tmrUserList_->setInterval(250);
    tmrUserList_->setSingleShot(true);
    connect(tmrUserList_, &QTimer::timeout, this, [this] { tmrUserList_Timer(); });
}

// Fills only the lists that don't depend on a chosen user, namely all risk types and all modules,
// and sets what may be edited. The users themselves arrive through reloadUserLists.
void frmZAVConfig::loadUserAccessMode()
{
    setWindowTitle(QStringLiteral("ZAV - Configure User Access"));
    sstabConfigUserAccess_->show();
    sstabConfigUserAccess_->setCurrentIndex(0);
    state_->setTabs(sstabConfigUserAccess_);

    if (const RiskTypeAccess* access = FindRiskTypeAccess()) {
        access->fillTypes(*lstROTypes_);
        makeCheckable(lstROTypes_);
    }
    FillModuleTabList(*lstZAVTabs_);
    makeCheckable(lstZAVTabs_);
    if (isAdministrator()) {
        ssgrdUserSettings_->setAllowUpdate(true);
        SetUserGridForNRVUsers();
        // These three columns are not among the copied ones, so an administrator may edit them
        // even when SetUserGridForNRVUsers has locked the copied columns.
        for (const QString& column : {kRiskAlert, kPriorityAlert, QStringLiteral("AutoSendIMTE")})
            ssgrdUserSettings_->setColumnLocked(column, false);
        ssgrdUserSettings_->setColumnDropDown(kLevel, ssddAccessLevels_);
        ssgrdUserSettings_->setColumnDropDown(kRiskAlert, ssddRiskLevels_);
        ssgrdUserSettings_->setColumnDropDown(kPriorityAlert, ssddPriorityLevels_);
    } else {
        ssgrdUserSettings_->setAllowUpdate(false);
        setModuleButtonsEnabled(false);
    }
    // Works from left to right so that a placed column stays put: moving a later column to
    // position 3 shifts only those from 3 onwards. UserID and NRVUserID are not in the order list
    // and end up behind the others.
    for (int position = 0; position < int(std::size(kUserColumnOrder)); ++position)
        ssgrdUserSettings_->moveColumn(ssgrdUserSettings_->columnIndex(QString::fromLatin1(kUserColumnOrder[position])),
                                       position);
    ui::setDesignedFixedSize(this, QSize(twips(this, 10110), twips(this, 5460)));
}

// Grows the form by the width the visible columns lack and never shrinks it. It measures the
// grid's present width, so the grid must already have its laid-out size and its final column
// widths.
void frmZAVConfig::widenForUserColumns()
{
    // Every column of the users grid in view, as far as the screen allows:
    // the designed width cuts the last ones off on a wide screen.
    ui::DataGrid& grid = *ssgrdUserSettings_;
    int columns = 0;
    for (int column = 0; column < grid.gridModel()->columnCount(); ++column)
        if (!grid.isColumnHidden(column))
            columns += grid.columnWidth(column);
    // The room left for columns after both frame edges, the row header and the vertical scroll
    // bar. The scroll bar is deducted even while hidden, so its appearance later doesn't cover the
    // last column.
    const int shown = grid.width() - 2 * grid.frameWidth() - grid.verticalHeader()->sizeHint().width() -
                      grid.verticalScrollBar()->sizeHint().width();
    if (columns <= shown)
        return;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // At most 95 percent of the usable screen width. Without a screen the limit is the present
    // width, which leaves the form as it is.
    const int widest = screen ? screen->availableGeometry().width() * 95 / 100 : width();
    // With a form 700 wide, 640 shown and columns of 900, the wish is 700 + 900 - 640 = 960. On a
    // screen 1000 wide the limit is 950, so the form becomes 950. The inner max keeps a form
    // already wider than the limit from being narrowed.
    setFixedSize(std::min(width() + columns - shown, std::max(widest, width())), height());
}

// Both conditions count: an inactive Administrator can't serve as the one the list must keep. The
// cells are read as they stand in the grid, edits not yet saved included.
bool frmZAVConfig::isAdministratorRow(int row) const
{
    return ssgrdUserSettings_->cell(row, kLevel) == kAdministrator &&
           ui::GridModel::isCheckedText(ssgrdUserSettings_->cell(row, kActive));
}

void frmZAVConfig::setModuleButtonsEnabled(bool on)
{
    cmdUsersTabs_[0]->setEnabled(on);
    cmdUsersTabs_[1]->setEnabled(on);
    // The risk arrows need the register as well as the right, so enabling the module buttons for
    // an administrator doesn't wake a risk page that has nothing behind it.
    const bool riskTypes = on && FindRiskTypeAccess();
    cmdRiskAccess_[0]->setEnabled(riskTypes);
    cmdRiskAccess_[1]->setEnabled(riskTypes);
}

void frmZAVConfig::setResynchVisible(bool on)
{
    cmdResynchNRVUsers_->setVisible(on);
}

// Sets the grid up for one of two cases. With copied users, their text columns are locked and rows
// can be neither added nor deleted, but Active and the access level stay editable; otherwise the
// whole list is maintained here. For anyone but an administrator it changes nothing.
void frmZAVConfig::SetUserGridForNRVUsers()
{
    if (!isAdministrator())
        return;
    const bool copied = gIsSqlServer == 1 && gUseNRVUsers;
    // The flag is passed either way, so a call after the setting has changed also releases locks
    // set earlier.
    for (const char* column : kCopiedColumns)
        ssgrdUserSettings_->setColumnLocked(QString::fromLatin1(column), copied);
    ssgrdUserSettings_->setColumnLocked(kActive, false);
    ssgrdUserSettings_->setColumnLocked(kLevel, false);
    usersEditor_->setAllowAddNew(!copied);
    usersEditor_->setAllowDelete(!copied);
    setResynchVisible(copied);
}

void frmZAVConfig::tmrUserList_Timer()
{
    tmrUserList_->stop();
    WaitCursor wait;
    // The earlier value is put back at the end instead of false, so a load running inside another
    // one doesn't end the outer one's initialising state.
    const bool was = state_->initialising();
    state_->setInitialising(true);
    // The copy has to come before the reload, or the lists would show the users as they were
    // before it.
    if (gIsSqlServer == 1 && gUseNRVUsers)
        SynchNRVUsers();
    reloadUserLists();
    state_->setInitialising(was);
}

// Synchronises without testing the setting; SetUserGridForNRVUsers shows the button for it only
// when users are copied. Cell changes during the refill are ignored, as in tmrUserList_Timer.
void frmZAVConfig::ResynchConfigUsers()
{
    WaitCursor wait;
    const bool was = state_->initialising();
    state_->setInitialising(true);
    SynchNRVUsers();
    reloadUserLists();
    setModuleButtonsEnabled(isAdministrator());
    state_->setInitialising(was);
}

void frmZAVConfig::reloadUserLists()
{
    // Entries here take precedence over loaded cells in userCellShown, so ones kept past a reload
    // would pass off old levels as those on screen.
    userCellsShown_.clear();
    GetUsersList(*ssgrdUserSettings_, true);
    usersEditor_->refreshNewRow();
    GetUsersList(*sscboUsers_, false);
    // Each combo is filled before its list of entries, because the list is read for whichever user
    // the combo then holds.
    showUserModules();
    GetUsersList(*sscboUsers1_, false);
    showUserRiskTypes();
}

void frmZAVConfig::showUserRiskTypes()
{
    const RiskTypeAccess* access = FindRiskTypeAccess();
    if (!access)
        return;
    const qint64 id = sscboUsers1_->currentId();
    // With no user chosen the list is read for user number 0.
    access->fillGranted(id == ui::DataCombo::kNoId ? 0 : int(id), *lstRiskAccess_);
    makeCheckable(lstRiskAccess_);
}

void frmZAVConfig::cmdRiskAccess_Click(int index)
{
    const RiskTypeAccess* access = FindRiskTypeAccess();
    if (!access)
        return;
    const qint64 id = sscboUsers1_->currentId();
    const int userID = id == ui::DataCombo::kNoId ? 0 : int(id);
    // Adding reads ticks from the list of all types, removing from the user's own list.
    QListWidget* list = index == 0 ? lstROTypes_ : lstRiskAccess_;
    const QString action = index == 0 ? QStringLiteral("ADD") : QStringLiteral("REMOVE");
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        if (item->checkState() == Qt::Checked)
            access->save(userID, item->data(Qt::UserRole).toInt(), action);
    }
    // Reads the grants again only after the loop, since this refills the list that a removal walks
    // through. It shows what was stored and clears the ticks there; ticks in the list of all types
    // remain.
    showUserRiskTypes();
}

// Called after a combo choice, a reload, an arrow click and a stored level change, so that the
// list matches the user shown in the combo.
void frmZAVConfig::showUserModules()
{
    const qint64 id = sscboUsers_->currentId();
    GetUserZAVTabs(id == ui::DataCombo::kNoId ? 0 : int(id), lstUsersTabs_);
    makeCheckable(lstUsersTabs_);
}

void frmZAVConfig::usersComboChosen()
{
    showUserModules();
    setModuleButtonsEnabled(isAdministrator());
}

void frmZAVConfig::cmdUsersTabs_Click(int index)
{
    const qint64 id = sscboUsers_->currentId();
    const int userID = id == ui::DataCombo::kNoId ? 0 : int(id);
    if (index == 0) {
        for (int i = 0; i < lstZAVTabs_->count(); ++i) {
            const QListWidgetItem* item = lstZAVTabs_->item(i);
            if (item->checkState() == Qt::Checked)
                SaveUserZAVTabs(userID, item->data(Qt::UserRole).toInt(), QStringLiteral("ADD"));
        }
    } else {
        for (int i = 0; i < lstUsersTabs_->count(); ++i) {
            const QListWidgetItem* item = lstUsersTabs_->item(i);
            const int moduleNo = item->data(Qt::UserRole).toInt();
            // The documented information module can't be taken away here: a tick on it is passed
            // over without a message, and the refresh below clears it.
            if (item->checkState() == Qt::Checked && moduleNo != kDocumentedInformationTab)
                SaveUserZAVTabs(userID, moduleNo, QStringLiteral("REMOVE"));
        }
    }
    showUserModules();
}

// Sends each edit down one of two ways. Access and alert levels go to their own handlers, which
// save at once for a stored user; other columns only mark the tab as changed and wait for Save.
void frmZAVConfig::userCellChanged(int row, int column)
{
    if (state_->initialising())
        return;
    const QString name = ssgrdUserSettings_->columnName(column);
    if (name == kLevel) {
        accessLevelChosen(row);
        return;
    }
    if (name == kRiskAlert || name == kPriorityAlert) {
        alertLevelChosen(row, name, name == kRiskAlert ? ssddRiskLevels_ : ssddPriorityLevels_);
        return;
    }
    // An empty id means the first entry on a new line. Typing just a user name there gives UserID
    // 0, Active ticked, level User and NRVUserID 0, so the row is complete enough to be saved.
    if (ssgrdUserSettings_->cell(row, kUserID).trimmed().isEmpty()) {
        ssgrdUserSettings_->setCell(row, kUserID, QStringLiteral("0"));
        ssgrdUserSettings_->setCell(row, kActive, ui::GridModel::checkText(true));
        ssgrdUserSettings_->setCell(row, kLevel, QStringLiteral("User"));
        ssgrdUserSettings_->setCell(row, QStringLiteral("NRVUserID"), QStringLiteral("0"));
    }
    state_->markChanged();
}

// A level chosen on a row not stored yet goes with the grid at Save.
static bool pendingNewUser(ui::DataGrid* grid, int row, ConfigTabState* state)
{
    const QString id = grid->cell(row, kUserID).trimmed();
    // Ids from 1 up belong to stored users. An empty id, 0 or text that isn't a number counts as
    // new, because toInt gives 0 for it.
    if (!id.isEmpty() && id.toInt() >= 1)
        return false;
    // The level is left alone here, unlike in userCellChanged, because the caller may be handling
    // a level just chosen on this row.
    if (id.isEmpty()) {
        grid->setCell(row, kUserID, QStringLiteral("0"));
        grid->setCell(row, kActive, ui::GridModel::checkText(true));
        grid->setCell(row, QStringLiteral("NRVUserID"), QStringLiteral("0"));
    }
    state->markChanged();
    return true;
}

// Returns the text a level cell had before the present edit: the last one recorded by
// userCellStored, or else the loaded one. The key joins user id and column, such as
// "7/RiskAlertLevel", so it doesn't depend on the row's position.
QString frmZAVConfig::userCellShown(int row, const QString& column) const
{
    const QString key = ssgrdUserSettings_->cell(row, kUserID).trimmed() + QLatin1Char('/') + column;
    return userCellsShown_.value(key, ssgrdUserSettings_->gridModel()->loadedCell(row, column));
}

// Records the cell's current text, so call it only once the cell holds the stored level; a refused
// choice must be put back first.
void frmZAVConfig::userCellStored(int row, const QString& column)
{
    userCellsShown_.insert(ssgrdUserSettings_->cell(row, kUserID).trimmed() + QLatin1Char('/') + column,
                           ssgrdUserSettings_->cell(row, column));
}

// Checks the choice against the grid, then saves it, and puts the stored level back in the cell
// when either step refuses. A row without a stored user leaves early and is saved with the grid.
void frmZAVConfig::accessLevelChosen(int row)
{
    ui::DataGrid* grid = ssgrdUserSettings_;
    if (pendingNewUser(grid, row, state_))
        return;
    const int userID = grid->cell(row, kUserID).trimmed().toInt();
    const int level = MapAccessLevel(grid->cell(row, kLevel)).toInt();
    // Read afresh, so it can differ from the level on screen if that was changed elsewhere. It
    // decides the Administrator check and is what putBack restores.
    const int stored = StoredAccessLevel(userID);
    const QString title = QStringLiteral("Zavora - Update User Access Level");
    auto putBack = [&] {
        // A negative result gives no level to restore, so the cell is then left as it is.
        if (stored >= 0) {
            grid->setCell(row, kLevel, MapAccessLevel(std::nullopt, stored));
            userCellStored(row, kLevel);
        }
    };
    const QString ownLevel = QStringLiteral("Your own user account must keep its Administrator permissions.");
    if (userID == gCurrentUser.UserID && level != kLevelAdministrator) {
        ui::msgBox(ownLevel, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        putBack();
        return;
    }
    // Taking an Administrator's level away needs another active
    // Administrator in the list.
    if (stored == kLevelAdministrator && level != kLevelAdministrator) {
        bool another = false;
        // The new row line is skipped, and so is the row being changed. If the only other
        // Administrator is inactive, none is found and the change is refused.
        for (int r = 0; r < grid->rowCount() && !another; ++r)
            another = r != row && !usersEditor_->isNewRowLine(r) && isAdministratorRow(r);
        if (!another) {
            ui::msgBox(kAdministratorRequired, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
            putBack();
            return;
        }
    }
    // Passes the level the user saw before the edit along with the new one. The save can itself
    // answer LastAdministrator or OwnLevel, so both refusals are handled again after the checks
    // above.
    switch (SaveUserAccessLevel(userID, level, MapAccessLevel(userCellShown(row, kLevel)).toInt())) {
    case LevelChange::Stored:
        userCellStored(row, kLevel);
        // The module page is read again only when its combo shows this same user; otherwise its
        // list belongs to someone else.
        if (sscboUsers_->currentId() == userID)
            showUserModules();
        break;
    case LevelChange::LastAdministrator:
        ui::msgBox(kAdministratorRequired, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        putBack();
        break;
    case LevelChange::OwnLevel:
        ui::msgBox(ownLevel, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        putBack();
        break;
    case LevelChange::Failed:
        putBack();
        break;
    case LevelChange::NewUser: break;
    }
}

// Saves one alert level at once, giving the save both the level shown before and the new one.
// Changing Minor to Major for user 7 under Risk Alert passes 1 and then 3, with RiskAlertLevel as
// the column.
void frmZAVConfig::alertLevelChosen(int row, const QString& column, ui::DataDropDown* dropDown)
{
    if (pendingNewUser(ssgrdUserSettings_, row, state_))
        return;
    const int userID = ssgrdUserSettings_->cell(row, kUserID).trimmed().toInt();
    // Maps a name to its number through the drop-down's own rows: Moderate among the risk levels
    // gives 2. The blank choice gives -1, whether it is found as a row or not.
    const auto levelOf = [dropDown](const QString& name) {
        const int found = dropDown->findValue(name);
        return found >= 0 ? dropDown->cellText(found, QStringLiteral("LevelID")).toInt() : -1;
    };
    const int level = levelOf(ssgrdUserSettings_->cell(row, column));
    if (SaveUserAccess(userID, column, levelOf(userCellShown(row, column)), level)) {
        userCellStored(row, column);
        return;
    }
    // Refused: the cell shows the level as stored now.
    ssgrdUserSettings_->setCell(row, column, GetUserAccess(userID, column));
    // Recorded after a refusal too, so the next attempt names the level just read as the one
    // shown, not the outdated one.
    userCellStored(row, column);
}

// Returns false when the save was stopped or refused and true when there is nothing left to do.
// Other tabs return true at once, since their arrow buttons have already saved each grant.
bool frmZAVConfig::saveUsersTab(int tab)
{
    if (tab != 0)
        return true;
    ui::DataGrid* grid = ssgrdUserSettings_;
    const QString title = QStringLiteral("ZAV - Save Users");
    bool administrator = false;
    int withoutAccount = -1;
    for (int row = 0; row < grid->rowCount(); ++row) {
        // The line for entering a new user isn't a user yet, so it counts neither as an
        // Administrator nor as one lacking a login name.
        if (usersEditor_->isNewRowLine(row))
            continue;
        administrator = administrator || isAdministratorRow(row);
        // Only active users are tested, as the message speaks of them alone. The first such row is
        // kept, but merely as a sign that one exists.
        if (withoutAccount < 0 && ui::GridModel::isCheckedText(grid->cell(row, kActive)) &&
            grid->cell(row, QStringLiteral("NTUserName")).trimmed().isEmpty())
            withoutAccount = row;
    }
    if (!administrator) {
        ui::msgBox(kAdministratorRequired, ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("Zavora - Save Users"));
        return false;
    }
    // A warning rather than a bar: OK goes on with the save, any other answer stops it before the
    // grid is touched.
    if (withoutAccount >= 0 &&
        ui::msgBox(QStringLiteral("Some active Users do not have a valid Login Name. Users can only login to "
                                  "Zavora using a valid Login Name."),
                   ui::Buttons::OKCancel, ui::Icon::Question, title) != ui::Answer::OK)
        return false;
    // The entry line has to leave the grid before the model is handed over, or it would go to the
    // save as one more user.
    usersEditor_->removeNewRow();
    const GridSaveRefusal refusal(*grid->gridModel(), QStringLiteral("UserID"));
    // A refused save keeps the tab changed.
    if (!SaveUsersSettings(*grid->gridModel())) {
        ShowRefusedConfigGrid(*usersEditor_, refusal, [this] { reloadUserLists(); });
        return false;
    }
    // Loads the list as now stored and drops the remembered level cells, so later edits start from
    // the saved state.
    reloadUserLists();
    return true;
}

}  // namespace zav
