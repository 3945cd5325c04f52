/*
 * Runs the main window, an MDI frame that hosts the dashboard beneath a background picture. The
 * constructor only builds the widgets; MDIForm_Load() then applies the user's rights and starts
 * the timers, one of which opens the dashboard while the other shows or hides the picture. Menu
 * entries are kept by name in entries_, and applyRights() decides by those names what is offered.
 * A module's command first brings its dashboard panel forward and then calls the function found
 * through FindModuleCommands(). Closing goes through CloseDown(), which does its work once.
 */
#include "shell/frmZAVMain.h"

#include "core/ErrorBox.h"
#include "core/ConfigStores.h"
#include "core/Connections.h"
#include "core/Names.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "lists/ConfigState.h"
#include "lists/frmZAVConfig.h"
#include "platform/db/Connection.h"
#include "platform/db/Slots.h"
#include "platform/excel/Report.h"
#include "platform/mail/MailSettingsPage.h"
#include "platform/mail/MailWindow.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Shell.h"
#include "platform/ui/Prompt.h"
#include "shell/ContactMail.h"
#include "shell/Help.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellUi.h"
#include "shell/frmHOJEmailEnquiry.h"
#include "shell/frmHOJFreewareSurvey.h"
#include "shell/frmZAV.h"
#include "shell/frmZAVAbout.h"
#include "shell/frmZAVMonitor.h"
#include "users/TabRights.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace zav {

namespace {

// Set at the start of the constructor and cleared by the destructor, so instance() is null outside
// the window's life.
frmZAVMain* g_instance = nullptr;

// Twips. MDIForm_Load() subtracts these from the screen's size to tell how much room the dashboard
// gains.
constexpr int kDesignWidth = 15990;
constexpr int kLoadHeight = 11520;

// One entry of the ZAV Modules menu. Without an array name the entry is a placeholder, and both
// captions are null and must not be read.
struct ModuleMenuDef
{
    int module;
    const char* menu;
    const char* caption;
    const char* array;  // nullptr: a placeholder with no items
    const char* newCaption;
    const char* editCaption;
};

// The order of the rows is the order in the menu, while lookups go by module number. In a caption
// "&&" shows one ampersand and a single "&" marks the shortcut letter.
constexpr ModuleMenuDef kModuleMenus[] = {
    {2, "mnuLeadership", "&Leadership && Commitment", "mnuReviewActions", "New Review Action", "Edit Review Action"},
    {3, "mnuRisk", "&Risk && Opportunity", "mnuRisks", "New Risk/Opportunity", "Edit Risk/Opportunity"},
    {4, "mnuImprovement", "&Non-Conformance && Improvement", "mnuImprovements", "New Improvement Request",
     "Edit Improvement Request"},
    {5, "mnuADI", "&Audit, Drill && Inspection", "mnuADIs", "New Surveillance Activity", "Edit Surveillance Activity"},
    {6, "mnuIncidentsHazards", "Accident, Incident && &Hazard", "mnuIncidents", "New Accident/Incident/Hazard",
     "Edit Accident/Incident/Hazard"},
    {7, "mnuCustomers", "Customer &Focus", nullptr, nullptr, nullptr},
    {8, "mnuCorrectiveAction", "&Corrective Action", "mnuCorrectiveActions", "New Action", "Edit Action"},
    {9, "mnuIMTE", "I&MTE", "mnuIMTEItem", "New Item", "Edit Item"},
    {10, "mnuTraining", "&Competency && Awareness", nullptr, nullptr, nullptr},
    {11, "mnuExternalProviders", "External &Providers", nullptr, nullptr, nullptr},
    {12, "mnuDocumentedInformation", "&Documented Information", "mnuDocuments", "New Document", "Edit Profile"},
};

// Null for a number without a row, such as 0, 1 or 13, which the loop in applyRights() does ask
// for.
const ModuleMenuDef* moduleMenu(int module)
{
    for (const ModuleMenuDef& def : kModuleMenus)
        if (def.module == module)
            return &def;
    return nullptr;
}

// The number serves as module number, as panel number and as index in the entry's name. Module 2
// has no entry under File, New.
constexpr std::pair<int, const char*> kNewItems[] = {
    {3, "&Risk/Opportunity"},     {4, "NCR/&Improvement"},  {5, "&Audit/Drill/Inspection"},
    {6, "Accident/&Incident/Hazard"}, {8, "&Corrective Action"}, {9, "&IMTE Item"},
    {12, "ZAV &Document"},
};

struct ToolButtonDef
{
    const char* key;
    const char* tip;  // nullptr: separator
    QStyle::StandardPixmap icon;
};

// The order matters: applyRights() hides the first seven actions by position, from ReviewAction to
// EditItem. A button put in among them changes which ones stay.
constexpr ToolButtonDef kToolButtons[] = {
    {"ReviewAction", "New Review Action", QStyle::SP_FileIcon},
    {"Sep1", nullptr, QStyle::SP_CustomBase},
    {"Improvement", "New Improvement Request", QStyle::SP_FileDialogNewFolder},
    {"CorrectiveAction", "New Corrective Action", QStyle::SP_DialogApplyButton},
    {"Sep3", nullptr, QStyle::SP_CustomBase},
    {"IMTEItem", "New IMTE Item", QStyle::SP_ComputerIcon},
    {"EditItem", "Edit Selected Item", QStyle::SP_FileDialogDetailedView},
    {"SendAll", "Notify All Recipients", QStyle::SP_ArrowForward},
    {"Sep4", nullptr, QStyle::SP_CustomBase},
    {"Refresh", "Refresh Register", QStyle::SP_BrowserReload},
};

QString entry(const QString& array, int index)
{
    return shellui::arrayName(array, index);
}

// Stays on screen unless loadBackgroundPicture() finds a readable file.
QPixmap defaultBackground()
{
    QPixmap picture(shellui::px(kDesignWidth), shellui::px(10350));
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, picture.width(), picture.height());
    gradient.setColorAt(0.0, QColor(24, 56, 104));
    gradient.setColorAt(1.0, QColor(120, 160, 200));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 220));
    QFont font = painter.font();
    font.setPixelSize(picture.height() / 8);
    font.setBold(true);
    painter.setFont(font);
    // Only the top edge moves, so centred text shifts by half of it. In a picture 600 pixels high
    // the name is 75 pixels tall and sits 30 above the middle; the line below is 21 pixels tall
    // and sits 50 under it.
    painter.drawText(picture.rect().adjusted(0, -picture.height() / 10, 0, 0), Qt::AlignCenter,
                     QStringLiteral("Zavora"));
    font.setPixelSize(picture.height() / 28);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(0, picture.height() / 6, 0, 0), Qt::AlignCenter,
                     QStringLiteral("Quality, Safety, Environment & Risk"));
    return picture;
}

// The first file "ZAV_Background.*" of a folder (hidden files too), "" when
// it has none.
QString backgroundFile(QString folder)
{
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // QDir takes an empty path as the working directory, which would then be searched by mistake.
    if (folder.isEmpty())
        return QString();
    const QDir dir(folder);
    // Sorted by name, so the same file wins each time when a folder holds several.
    const QStringList names = dir.entryList({QStringLiteral("ZAV_Background.*")},
                                            QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    return names.isEmpty() ? QString() : dir.filePath(names.first());
}

}  // namespace

frmZAVMain* frmZAVMain::instance()
{
    return g_instance;
}

frmZAVMain::frmZAVMain(QWidget* parent) : QMainWindow(parent)
{
    g_instance = this;
    gMainWindow = this;
    setObjectName(QStringLiteral("frmZAVMain"));
    setWindowTitle(QStringLiteral("Zavora"));
    setWindowIcon(shellui::productIcon());
    resize(shellui::px(kDesignWidth), shellui::px(10650));

    auto* central = new QWidget(this);
    auto* stack = new QGridLayout(central);
    stack->setContentsMargins(0, 0, 0, 0);
    // The MDI area and the picture share one grid cell, and the raised picture covers the area
    // until tmrFormLoad_Timer() hides it.
    mdiArea_ = new QMdiArea(central);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    stack->addWidget(mdiArea_, 0, 0);
    setCentralWidget(central);
    // Qt also sends this signal with a null window when no subwindow is active, and the dashboard
    // may already be gone while its window closes; hence both tests.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (window && window == dashboardWindow_)
            if (frmZAV* d = dashboard())
                d->Form_Activate();
    });
    // Must follow setCentralWidget(), since buildBackground() takes centralWidget() as the
    // picture's parent.
    buildBackground();
    stack->addWidget(picZAVBackground_, 0, 0);
    picZAVBackground_->raise();

    buildMenus();
    buildToolBar();
    buildStatusBar();

    tmrFormLoad_ = new QTimer(this);
    tmrFormLoad_->setObjectName(QStringLiteral("tmrFormLoad"));
    tmrFormLoad_->setInterval(500);
    connect(tmrFormLoad_, &QTimer::timeout, this, [this] { tmrFormLoad_Timer(); });

    label100_ = new QTimer(this);
    label100_->setObjectName(QStringLiteral("label100"));
    label100_->setInterval(2000);
    connect(label100_, &QTimer::timeout, this, [this] { label100_Timer(); });

    // When the session ends, the window closes as if the user had closed it, so CloseDown() still
    // runs.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { close(); });
}

frmZAVMain::~frmZAVMain()
{
    // Deleted here, while this window's members still exist; as an ordinary child it would go only
    // after they are destroyed.
    if (dashboardWindow_)
        delete dashboardWindow_.data();
    // Cleared only if it still points here, so a window created later keeps its entry.
    if (g_instance == this)
        g_instance = nullptr;
    if (gMainWindow == this)
        gMainWindow = nullptr;
}

// --- design ------------------------------------------------------------------

QAction* frmZAVMain::addAction(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    // The name is the key for showing, hiding and finding the entry, so it must be unique: a
    // second entry with the same name would take the place of the first.
    entries_.insert(name, action);
    return action;
}

QAction* frmZAVMain::addSeparator(QMenu* menu, const QString& name)
{
    QAction* action = menu->addSeparator();
    action->setObjectName(name);
    entries_.insert(name, action);
    return action;
}

QMenu* frmZAVMain::addMenu(QMenu* parentMenu, const QString& name, const QString& caption)
{
    QMenu* menu = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    // A submenu is entered through its menu action, so hiding that entry hides the submenu with
    // all its items.
    entries_.insert(name, menu->menuAction());
    return menu;
}

QAction* frmZAVMain::menuAction(const QString& name) const
{
    return entries_.value(name);
}

// A name without an entry is ignored, so callers may name items that were not built, such as a
// report no module supplied.
void frmZAVMain::setEntryVisible(const QString& name, bool visible)
{
    if (QAction* action = entries_.value(name))
        action->setVisible(visible);
}

// Tells the entry's own flag: an item counts as visible even when the menu around it is hidden.
// False for an unknown name.
bool frmZAVMain::entryVisible(const QString& name) const
{
    const QAction* action = entries_.value(name);
    return action && action->isVisible();
}

void frmZAVMain::buildMenus()
{
    QMenu* file = addMenu(nullptr, QStringLiteral("mnuFile"), QStringLiteral("&File"));
    connect(addAction(file, QStringLiteral("mnuStartZAV"), QStringLiteral("&Start Zavora")), &QAction::triggered,
            this, [this] { mnuStartZAV_Click(); });
    addSeparator(file, QStringLiteral("mnuFileBar0"));
    QMenu* newMenu = addMenu(file, QStringLiteral("mnuNew"), QStringLiteral("&New"));
    for (const auto& [index, caption] : kNewItems) {
        QAction* item = addAction(newMenu, entry(QStringLiteral("mnuNewItem"), index), QString::fromUtf8(caption));
        // Disabled until applyRights() finds the module granted and able to create an item.
        item->setEnabled(false);
        connect(item, &QAction::triggered, this, [this, i = index] { mnuNewItem_Click(i); });
    }
    addSeparator(file, QStringLiteral("mnuFileBar1"));
    QMenu* configure = addMenu(file, QStringLiteral("mnuConfigureZAV"), QStringLiteral("&Configure ZAV"));
    connect(addAction(configure, QStringLiteral("mnuUserAccess"), QStringLiteral("&User Access")),
            &QAction::triggered, this, [this] { mnuUserAccess_Click(); });
    connect(addAction(configure, QStringLiteral("mnuLists"), QStringLiteral("ZAV &Settings")), &QAction::triggered,
            this, [this] { mnuLists_Click(); });
    addSeparator(configure, QStringLiteral("mnuSepTools1"));
    connect(addAction(configure, QStringLiteral("mnuZAVOptions"), QStringLiteral("Setup &Options")),
            &QAction::triggered, this, [this] { mnuZAVOptions_Click(); });
    addAction(configure, QStringLiteral("mnuGraphics"), QStringLiteral("&Graphics"))->setVisible(false);
    addSeparator(configure, QStringLiteral("mnuSepTools2"));
    connect(addAction(configure, QStringLiteral("mnuMigrateSQL"), QStringLiteral("&Migrate to PostgreSQL")),
            &QAction::triggered, this, [this] { mnuMigrateSQL_Click(); });
    // Each user's own mail server, sender and signature: open to every level.
    connect(addAction(file, QStringLiteral("mnuMailSettings"), QStringLiteral("E-&mail Settings")),
            &QAction::triggered, this, [this] { mnuMailSettings_Click(); });
    addSeparator(file, QStringLiteral("mnuFileBar2"));
    connect(addAction(file, QStringLiteral("mnuFileExit"), QStringLiteral("E&xit")), &QAction::triggered, this,
            [this] { mnuFileExit_Click(); });

    QMenu* modules = addMenu(nullptr, QStringLiteral("mnuZAVModules"), QStringLiteral("&ZAV Modules"));
    buildModuleMenus(modules);

    mnuWindow_ = addMenu(nullptr, QStringLiteral("mnuWindow"), QStringLiteral("&Window"));
    QAction* newWindow = addAction(mnuWindow_, QStringLiteral("mnuWindowNewWindow"), QStringLiteral("&New Window"));
    newWindow->setVisible(false);
    newWindow->setEnabled(false);
    connect(addAction(mnuWindow_, QStringLiteral("mnuWindowCascade"), QStringLiteral("&Cascade")),
            &QAction::triggered, this, [this] { mnuWindowCascade_Click(); });
    connect(addAction(mnuWindow_, QStringLiteral("mnuWindowTileHorizontal"), QStringLiteral("Tile &Horizontal")),
            &QAction::triggered, this, [this] { mnuWindowTileHorizontal_Click(); });
    connect(addAction(mnuWindow_, QStringLiteral("mnuWindowTileVertical"), QStringLiteral("Tile &Vertical")),
            &QAction::triggered, this, [this] { mnuWindowTileVertical_Click(); });
    QAction* arrange = addAction(mnuWindow_, QStringLiteral("mnuWindowArrangeIcons"), QStringLiteral("&Arrange Icons"));
    arrange->setVisible(false);
    connect(arrange, &QAction::triggered, this, [this] { mnuWindowArrangeIcons_Click(); });
    // The list is rebuilt at each opening, so it follows the windows' current titles and number.
    connect(mnuWindow_, &QMenu::aboutToShow, this, [this] { fillWindowList(); });

    buildHelpMenu();
}

// Builds one submenu per module, or a single entry for a placeholder. The commands are looked up
// here once, so a module must be registered before the window is constructed for its reports to
// appear.
void frmZAVMain::buildModuleMenus(QMenu* modules)
{
    for (const ModuleMenuDef& def : kModuleMenus) {
        const int module = def.module;
        const QString menuName = QString::fromLatin1(def.menu);
        if (!def.array) {
            QAction* placeholder = addAction(modules, menuName, QString::fromUtf8(def.caption));
            // Hidden until applyRights() finds the module granted.
            placeholder->setVisible(false);
            connect(placeholder, &QAction::triggered, this, [this, module] { placeholderMenu_Click(module); });
            continue;
        }
        QMenu* menu = addMenu(modules, menuName, QString::fromUtf8(def.caption));
        const QString array = QString::fromLatin1(def.array);
        // The helper uses the loop's variables by reference and only within this round; the click
        // handler outlives it and therefore copies the module and index.
        auto item = [&](int index, const QString& caption) {
            QAction* action = addAction(menu, entry(array, index), caption);
            connect(action, &QAction::triggered, this, [this, module, index] { moduleMenu_Click(module, index); });
        };
        auto reports = [&](int index) {
            QMenu* sub = addMenu(menu, entry(array, index), QStringLiteral("Reports"));
            // Opening the submenu brings the module's panel forward. The index of Reports has no
            // case of its own in moduleMenu_Click(), so nothing else happens.
            connect(sub, &QMenu::aboutToShow, this, [this, module, index] { moduleMenu_Click(module, index); });
            if (const ModuleCommands* commands = FindModuleCommands(module))
                for (const ReportCommand& report : commands->reports) {
                    QAction* action = addAction(sub, report.objectName, report.caption);
                    // The report is copied into the handler, which keeps it valid apart from the
                    // module's list.
                    connect(action, &QAction::triggered, this, [this, module, report] { runReport(module, report); });
                }
        };
        // These indexes are a contract with applyRights() and moduleMenu_Click(). Documented
        // Information uses 0 to 8 with separators at 3, 5 and 7; the other modules use 0 to 5 with
        // separators at 2 and 4. A shifted item would run another item's command or be hidden in
        // its place.
        if (module == ModuleNo(ZavModule::DocumentedInformation)) {
            item(0, QStringLiteral("New Document"));
            item(1, QStringLiteral("New Variant"));
            item(2, QStringLiteral("New Version"));
            addSeparator(menu, entry(array, 3));
            item(4, QStringLiteral("Edit Profile"));
            addSeparator(menu, entry(array, 5));
            reports(6);
            addSeparator(menu, entry(array, 7));
            item(8, QStringLiteral("Configure Module"));
        } else {
            item(0, QString::fromUtf8(def.newCaption));
            item(1, QString::fromUtf8(def.editCaption));
            addSeparator(menu, entry(array, 2));
            reports(3);
            addSeparator(menu, entry(array, 4));
            item(5, QStringLiteral("Configure Module"));
        }
    }
}

void frmZAVMain::buildHelpMenu()
{
    QMenu* help = addMenu(nullptr, QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    QAction* contents = addAction(help, QStringLiteral("mnuHelpContents"), QStringLiteral("&Contents"));
    contents->setCheckable(true);
    contents->setChecked(true);
    connect(contents, &QAction::triggered, this, [this, contents] {
        // A click toggles the tick, so it is set again to keep the entry ticked. setChecked() does
        // not emit triggered, so the handler does not call itself.
        contents->setChecked(true);
        mnuHelpContents_Click();
    });
    connect(addAction(help, QStringLiteral("mnuHelpSearchForHelpOn"), QStringLiteral("Search for &Help")),
            &QAction::triggered, this, [this] { mnuHelpSearchForHelpOn_Click(); });
    addSeparator(help, QStringLiteral("mnuHelpSep1"));
    QMenu* support = addMenu(help, QStringLiteral("mnuOnLineSupport"), QStringLiteral("On Line Support"));
    connect(addAction(support, QStringLiteral("mnuAdminEnquiry"), QStringLiteral("Enquiry to Administrator")),
            &QAction::triggered, this, [this] { mnuAdminEnquiry_Click(); });
    connect(addAction(support, QStringLiteral("mnuSalesEnquiry"), QStringLiteral("Sales Enquiry")),
            &QAction::triggered, this, [this] { mnuSalesEnquiry_Click(); });
    QAction* ticket = addAction(support, QStringLiteral("mnuSupportTicket"), QStringLiteral("Support Ticket"));
    ticket->setVisible(false);
    connect(ticket, &QAction::triggered, this, [this] { mnuSupportTicket_Click(); });
    addSeparator(support, QStringLiteral("mnuSupportSep1"));
    connect(addAction(support, QStringLiteral("mnuVisitORX"), QStringLiteral("Visit Us On-Line")),
            &QAction::triggered, this, [this] { mnuVisitORX_Click(); });
    QMenu* videos = addMenu(support, QStringLiteral("mnuYouTube"), QStringLiteral("YouTube Channel"));
    // An entry without a caption is a separator. The other indexes, 0, 2 and 100, must match the
    // cases in mnuVideo_Click().
    for (const auto& [index, caption] : {std::pair<int, const char*>{0, "Zavora Overview"},
                                         {1, nullptr},
                                         {2, "Build an Integrated ZAV System"},
                                         {99, nullptr},
                                         {100, "ORX Video Library"}}) {
        const QString name = entry(QStringLiteral("mnuVideo"), index);
        QAction* video = caption ? addAction(videos, name, QString::fromUtf8(caption)) : addSeparator(videos, name);
        connect(video, &QAction::triggered, this, [this, i = index] { mnuVideo_Click(i); });
    }
    connect(addAction(support, QStringLiteral("mnuVisitForum"), QStringLiteral("Knolwledge Base")),
            &QAction::triggered, this, [this] { mnuVisitForum_Click(); });
    addSeparator(help, QStringLiteral("mnuHelpSep2"));
    connect(addAction(help, QStringLiteral("mnuTellFriend"), QStringLiteral("Tell a Friend")), &QAction::triggered,
            this, [this] { mnuTellFriend_Click(); });
    connect(addAction(help, QStringLiteral("mnuSurvey"), QStringLiteral("Send &Freeware Survey")),
            &QAction::triggered, this, [this] { mnuSurvey_Click(); });
    addSeparator(help, QStringLiteral("mnuHelpSep3"));
    QAction* prices = addAction(help, QStringLiteral("mnuPriceList"), QStringLiteral("&Price List"));
    prices->setVisible(false);
    connect(prices, &QAction::triggered, this, [this] { mnuPriceList_Click(); });
    addSeparator(help, QStringLiteral("mnuHelpSep4"));
    connect(addAction(help, QStringLiteral("mnuAboutZAV"), QStringLiteral("&About Zavora")), &QAction::triggered,
            this, [this] { mnuAboutZAV_Click(); });
}

void frmZAVMain::buildToolBar()
{
    tbToolBar_ = new QToolBar(this);
    tbToolBar_->setObjectName(QStringLiteral("tbToolBar"));
    addToolBar(Qt::TopToolBarArea, tbToolBar_);
    // The key is both the object name and the argument of tbToolBar_ButtonClick(), so a new button
    // also needs a branch there.
    for (const ToolButtonDef& def : kToolButtons) {
        const QString key = QString::fromLatin1(def.key);
        QAction* button = def.tip ? tbToolBar_->addAction(style()->standardIcon(def.icon), QString::fromUtf8(def.tip))
                                  : tbToolBar_->addSeparator();
        button->setObjectName(key);
        if (def.tip)
            connect(button, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
    }
    tbToolBar_->hide();
}

void frmZAVMain::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel(bar);
        // Names count from 1 and the array from 0, so the clock's panels, 3 and 4 here, are 4 and
        // 5 to statusPanelText().
        panel->setObjectName(entry(QStringLiteral("sbStatusBar"), i + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i >= 3)
            panel->setAlignment(Qt::AlignCenter);
        statusPanels_[i] = panel;
    }
    statusPanels_[0]->setMinimumWidth(shellui::px(2540));
    statusPanels_[1]->setMinimumWidth(shellui::px(2540));
    statusPanels_[2]->setMinimumWidth(shellui::px(7937));
    bar->addWidget(statusPanels_[0]);
    bar->addWidget(statusPanels_[1], 1);
    bar->addWidget(statusPanels_[2]);
    bar->addPermanentWidget(statusPanels_[3]);
    bar->addPermanentWidget(statusPanels_[4]);
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, [this] { updateClock(); });
    clock_->start();
    // Fills in the date and time at once instead of leaving them blank for the first second.
    updateClock();
}

void frmZAVMain::updateClock()
{
    // One reading serves both panels, so the date and the time cannot fall on different sides of
    // midnight.
    const QDateTime now = sys::now();
    statusPanels_[3]->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
    statusPanels_[4]->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
}

void frmZAVMain::buildBackground()
{
    picZAVBackground_ = new QWidget(centralWidget());
    picZAVBackground_->setObjectName(QStringLiteral("picZAVBackground"));
    auto* layout = new QVBoxLayout(picZAVBackground_);
    layout->setContentsMargins(0, 0, 0, 0);
    imgZAVBackground_ = new QLabel(picZAVBackground_);
    imgZAVBackground_->setObjectName(QStringLiteral("imgZAVBackground"));
    imgZAVBackground_->setScaledContents(true);
    // Without this the label would ask for at least the pixmap's size and keep the window from
    // shrinking.
    imgZAVBackground_->setMinimumSize(1, 1);
    imgZAVBackground_->setPixmap(defaultBackground());
    layout->addWidget(imgZAVBackground_);
}

// --- load --------------------------------------------------------------------

void frmZAVMain::MDIForm_Load()
{
    // Runs once: a second pass would add the user's name to the title again and restart the
    // timers.
    if (loaded_)
        return;
    const int screenHeight = shellui::screenHeightTwips();
    const int screenWidth = shellui::screenWidthTwips();
    // The constants leave room around the dashboard. A screen of 28800 by 16200 twips gives a
    // width delta of 28800 - 15990 - 200 = 12610 and a height delta of 16200 - 11520 + 800 + 960 =
    // 6440.
    gDashboardHeightDelta = long(screenHeight) - kLoadHeight + 800 + 960;
    gDashboardWidthDelta = long(screenWidth) - kDesignWidth - 200;
    resize(shellui::screenPixels().size());
    // The wait cursor stays until StartDashboard(), called by the two-second timer, takes it away.
    setCursor(Qt::WaitCursor);
    gDashboardOpen = false;

    // Needs gCurrentUser and the enabled tabs to be filled in already.
    applyRights();

    // A picture that fails to load must not stop the start-up; the drawn background then stays.
    ignoringErrors([this] { loadBackgroundPicture(); });
    setWindowTitle(windowTitle() + QStringLiteral("   [") +
                   MapAccessLevel(std::nullopt, gCurrentUser.ZAVAccessLevel) + QStringLiteral(": ") +
                   gCurrentUser.UserName + QLatin1Char(']'));
    statusPanels_[0]->setText(QStringLiteral("Build ") + GetVersionText() + QStringLiteral(".30"));
    statusPanels_[1]->setText(QStringLiteral("Copyright \u00a9 2009-%1 Orlix. All rights reserved.")
                                  .arg(sys::today().year(), 4, 10, QLatin1Char('0')));
    statusPanels_[2]->setText(gIsSqlServer == 1 ? QStringLiteral("PostgreSQL: ") + gServerName
                                                : QStringLiteral("Server: SQLite"));
    // The designed widths are for another font: the fixed texts get the room
    // they need here.
    for (QLabel* panel : {statusPanels_[0], statusPanels_[1]})
        panel->setMinimumWidth(std::max(panel->minimumWidth(), panel->sizeHint().width()));
    loaded_ = true;
    tmrFormLoad_->start();
    // Fires two seconds later and opens the dashboard, by which time the window can have painted
    // itself.
    label100_->start();
}

// Works in three passes whose order matters. First entries are hidden by access level, then the
// menus of granted modules are shown again, and last comes the removal of what a module does not
// provide. The last pass only hides or disables, so it cannot give back what a level lost.
void frmZAVMain::applyRights()
{
    const int level = gCurrentUser.ZAVAccessLevel;
    const bool vault = gUseNRVDocInfo;
    const QString docs = QStringLiteral("mnuDocuments");

    // Documented Information is not in this list: its menu stays for the other levels too, and its
    // items are hidden one by one below.
    if (level != kLevelAdministrator) {
        for (const char* name : {"mnuLeadership", "mnuRisk", "mnuImprovement", "mnuADI", "mnuIncidentsHazards",
                                 "mnuCorrectiveAction", "mnuCustomers", "mnuTraining", "mnuExternalProviders",
                                 "mnuIMTE", "mnuHelpSep4"})
            setEntryVisible(QString::fromLatin1(name), false);
    }
    if (level == kLevelUser) {
        setEntryVisible(QStringLiteral("mnuConfigureZAV"), false);
        setEntryVisible(QStringLiteral("mnuFileBar1"), false);
        // Index 4 is the separator and 5 is Configure Module. The audit array mnuADIs is left out,
        // because moduleMenu_Click() lets every level configure that module.
        for (const char* array : {"mnuReviewActions", "mnuRisks", "mnuImprovements", "mnuIncidents",
                                  "mnuCorrectiveActions", "mnuIMTEItem"}) {
            setEntryVisible(entry(QString::fromLatin1(array), 4), false);
            setEntryVisible(entry(QString::fromLatin1(array), 5), false);
        }
        // Takes away the new and edit items with their separators; Reports, at index 6, stays.
        for (int i = 0; i <= 5; ++i)
            setEntryVisible(entry(docs, i), false);
    }
    // Index 8 is Configure Module, which moduleMenu_Click() likewise allows to administrators
    // only.
    if (level != kLevelAdministrator) {
        setEntryVisible(entry(docs, 7), false);
        setEntryVisible(entry(docs, 8), false);
    }
    // With the vault in use, the module's own new and edit commands go for every level,
    // administrators included.
    if (vault)
        for (int i = 0; i <= 5; ++i)
            setEntryVisible(entry(docs, i), false);
    // Migration is offered only while the file database is in use, only to an administrator, and
    // only if a wizard is registered.
    if (gIsSqlServer == 1 || level != kLevelAdministrator || !MigrationWizard()) {
        setEntryVisible(QStringLiteral("mnuSepTools2"), false);
        setEntryVisible(QStringLiteral("mnuMigrateSQL"), false);
    }

    const QString tabs = GetUserZAVTabs(gCurrentUser.UserID);
    for (int m = 0; m <= 13; ++m) {
        // The semicolons on both sides keep numbers apart: ";1;" is not found in ";12;", where a
        // bare 1 would be.
        const QString search = QStringLiteral(";%1;").arg(m);
        // An administrator needs no entry in the user's own list, but the module must be enabled
        // for the installation all the same.
        const bool granted = (tabs.contains(search, Qt::CaseInsensitive) || level == kLevelAdministrator) &&
                             EnabledZAVTabs.contains(search, Qt::CaseInsensitive);
        const ModuleMenuDef* def = moduleMenu(m);
        if (!granted || !def)
            continue;
        setEntryVisible(QString::fromLatin1(def->menu), true);
        if (m == ModuleNo(ZavModule::DocumentedInformation)) {
            if (vault)
                setEntryVisible(QStringLiteral("mnuReportDocuments(1)"), false);
            else if (level != kLevelUser)
                if (QAction* item = menuAction(entry(QStringLiteral("mnuNewItem"), ModuleNo(ZavModule::DocumentedInformation))))
                    item->setEnabled(true);
        } else if (QAction* item = menuAction(entry(QStringLiteral("mnuNewItem"), m))) {
            item->setEnabled(true);
        }
    }

    // A module whose subsystem is not built is not offered, nor are the
    // commands it does not provide.
    for (const ModuleMenuDef& def : kModuleMenus) {
        const ModuleCommands* commands = FindModuleCommands(def.module);
        // Either function will do, as mnuNewItem_Click() tries fileNewItem first and then newItem.
        if (QAction* item = menuAction(entry(QStringLiteral("mnuNewItem"), def.module)))
            if (!commands || !(commands->fileNewItem || commands->newItem))
                item->setEnabled(false);
        if (!commands) {
            setEntryVisible(QString::fromLatin1(def.menu), false);
            continue;
        }
        if (!def.array)
            continue;
        const QString array = QString::fromLatin1(def.array);
        const bool isDocs = def.module == ModuleNo(ZavModule::DocumentedInformation);
        // Only ever hides. Showing an available command here would undo the restrictions set by
        // access level above.
        auto offer = [&](int index, bool available) {
            if (!available)
                setEntryVisible(entry(array, index), false);
        };
        offer(0, bool(commands->newItem));
        if (isDocs) {
            // Items 1 and 2, New Variant and New Version, have no field of their own; their
            // functions are found by index in menuEntries.
            offer(1, commands->menuEntries.contains(1));
            offer(2, commands->menuEntries.contains(2));
            offer(4, bool(commands->editItem));
            offer(6, !commands->reports.isEmpty());
            offer(8, bool(commands->configure));
        } else {
            offer(1, bool(commands->editItem));
            offer(3, !commands->reports.isEmpty());
            offer(5, bool(commands->configure));
        }
        for (const ReportCommand& report : commands->reports)
            if (report.hiddenWithVaultDocuments && vault)
                setEntryVisible(report.objectName, false);
        // No separator without a visible entry on both sides.
        const int last = isDocs ? 8 : 5;
        const QList<int> separators = isDocs ? QList<int>{3, 5, 7} : QList<int>{2, 4};
        for (int separator : separators) {
            // Other separators do not count as neighbours. If only New and Edit are left,
            // separators 2 and 4 both have nothing after them and go. If only Reports is missing,
            // both stay side by side, and QMenu by default draws them as one.
            bool before = false;
            bool after = false;
            for (int i = 0; i < separator; ++i)
                before = before || (!separators.contains(i) && entryVisible(entry(array, i)));
            for (int i = separator + 1; i <= last; ++i)
                after = after || (!separators.contains(i) && entryVisible(entry(array, i)));
            if (!before || !after)
                setEntryVisible(entry(array, separator), false);
        }
    }

    // Goes by position in kToolButtons: the first seven disappear, which leaves SendAll, a
    // separator and Refresh.
    for (int i = 0; i < 7; ++i)
        tbToolBar_->actions().at(i)->setVisible(false);
}

void frmZAVMain::loadBackgroundPicture()
{
    // The records folder comes first; the graphics folder is searched only when that has no such
    // file.
    QString file = backgroundFile(gGraphicsRecordsPath);
    if (file.isEmpty())
        file = backgroundFile(gGraphicFilesPath);
    if (file.isEmpty())
        return;
    const QPixmap picture(file);
    // A file that is not a readable picture gives a null pixmap, and the background already set is
    // kept.
    if (!picture.isNull())
        imgZAVBackground_->setPixmap(picture);
}

// --- dashboard -----------------------------------------------------------------

frmZAV* frmZAVMain::dashboard() const
{
    // Worked out from the subwindow at each call, so there is no second pointer to keep in step.
    // Null when the dashboard is closed, so callers must test it.
    return dashboardWindow_ ? qobject_cast<frmZAV*>(dashboardWindow_->widget()) : nullptr;
}

bool frmZAVMain::isDashboardCurrentChild() const
{
    // currentSubWindow() still answers while the main window is inactive, as behind a dialog,
    // where activeSubWindow() would give null.
    return dashboardWindow_ && mdiArea_->currentSubWindow() == dashboardWindow_;
}

bool frmZAVMain::hasCurrentChild() const
{
    return mdiArea_->currentSubWindow() != nullptr;
}

bool frmZAVMain::isBackgroundVisible() const
{
    return !picZAVBackground_->isHidden();
}

void frmZAVMain::StartDashboard()
{
    try {
        // The flag alone is not enough, since the window may have been closed since; without a
        // dashboard the start runs again in full.
        if (gDashboardOpen && dashboard()) {
            mdiArea_->setActiveSubWindow(dashboardWindow_);
            dashboard()->setFocus();
            unsetCursor();
            return;
        }
        setCursor(Qt::WaitCursor);
        // The timer stops itself once it has brought the picture back, so each start of the
        // dashboard must set it going again.
        tmrFormLoad_->start();
        gDashboardOpen = true;
        // Cleared before the dashboard is created, so that a request to hide the picture made
        // while it opens is not lost.
        gHideMainBackground = false;
        focusDashboard();
        unsetCursor();
    } catch (const std::exception&) {
        // After a failed start the flag is reset, so the user can try again from the menu; the
        // error itself is not shown.
        tmrFormLoad_->stop();
        gDashboardOpen = false;
        unsetCursor();
    }
}

void frmZAVMain::focusDashboard()
{
    if (!dashboard()) {
        auto* board = new frmZAV;
        QMdiSubWindow* window = mdiArea_->addSubWindow(board);
        window->setObjectName(QStringLiteral("frmZAVWindow"));
        // Closing the window destroys the dashboard with it, and the next call here then builds a
        // fresh one.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(board->windowTitle());
        window->setWindowIcon(board->windowIcon());
        // Stored before the window is shown: showing it activates it, and the handler in the
        // constructor compares the activated window with this member before calling
        // Form_Activate().
        dashboardWindow_ = window;
        window->showMaximized();
    }
    mdiArea_->setActiveSubWindow(dashboardWindow_);
    dashboard()->setFocus();
}

void frmZAVMain::ShowModulePanel(int panel)
{
    // A module command also works after the dashboard was closed, as it is opened again here
    // first.
    if (!dashboard())
        focusDashboard();
    if (frmZAV* board = dashboard())
        board->ShowPanel(panel);
}

void frmZAVMain::tmrFormLoad_Timer()
{
    // The picture is hidden on request through the global flag, up to half a second later.
    if (gHideMainBackground) {
        picZAVBackground_->hide();
        gHideMainBackground = false;
    }
    // Once the last child window is gone the picture returns, and the timer rests until
    // StartDashboard() starts it again. While the picture is still showing at start-up, neither
    // branch applies and the timer keeps running.
    if (picZAVBackground_->isHidden() && !hasCurrentChild()) {
        picZAVBackground_->show();
        picZAVBackground_->raise();
        tmrFormLoad_->stop();
    }
}

void frmZAVMain::label100_Timer()
{
    ignoringErrors([this] {
        // Stopped before anything else, so the dashboard is opened once even if opening it fails
        // or takes longer than the interval.
        label100_->stop();
        StartDashboard();
        activateWindow();
    });
}

// --- File menu -----------------------------------------------------------------

void frmZAVMain::mnuStartZAV_Click()
{
    StartDashboard();
}

void frmZAVMain::mnuFileExit_Click()
{
    close();
}

void frmZAVMain::runConfiguration(int mode)
{
    // Tested here as well as in applyRights(), since the methods can be called without the menu.
    if (gCurrentUser.ZAVAccessLevel == kLevelUser)
        return;
    // Set before the dialog is constructed, so that it is in place from the dialog's first line
    // on.
    gConfigMode = mode;
    {
        frmZAVConfig dialog(this);
        dialog.exec();
    }
    shellui::screenHourglass();
    // Reloads the registers, which the configuration may have changed, but only when the dashboard
    // is the current window.
    if (isDashboardCurrentChild())
        dashboard()->cmdRefreshZAV_Click();
    shellui::screenDefaultPointer();
}

void frmZAVMain::mnuUserAccess_Click()
{
    runConfiguration(kConfigUserAccess);
}

void frmZAVMain::mnuLists_Click()
{
    runConfiguration(kConfigLists);
}

void frmZAVMain::mnuZAVOptions_Click()
{
    runConfiguration(kConfigOptions);
}

void frmZAVMain::mnuMailSettings_Click()
{
    mail::editMailSettings(this);
}

void frmZAVMain::mnuMigrateSQL_Click()
{
    if (gCurrentUser.ZAVAccessLevel != kLevelAdministrator || !MigrationWizard())
        return;
    // The first call returns the registered wizard and the second pair of brackets runs it.
    MigrationWizard()();
    // The wizard leaves the global at 1 when the program now works on PostgreSQL. Then the entry
    // goes and the status bar names the server; otherwise both stay as they were.
    if (gIsSqlServer == 1) {
        setEntryVisible(QStringLiteral("mnuSepTools2"), false);
        setEntryVisible(QStringLiteral("mnuMigrateSQL"), false);
        statusPanels_[2]->setText(QStringLiteral("PostgreSQL: ") + gServerName);
    }
    if (isDashboardCurrentChild())
        dashboard()->cmdRefreshZAV_Click();
}

void frmZAVMain::mnuNewItem_Click(int index)
{
    // The panel comes forward first, even if the module then turns out to have nothing to run.
    ShowModulePanel(index);
    const ModuleCommands* commands = FindModuleCommands(index);
    if (!commands || (index == ModuleNo(ZavModule::DocumentedInformation) && gUseNRVDocInfo))
        return;
    // A module may supply a separate function for the File menu; without one, its ordinary newItem
    // serves.
    if (commands->fileNewItem)
        commands->fileNewItem();
    else if (commands->newItem)
        commands->newItem();
}

// --- module menus ------------------------------------------------------------------

void frmZAVMain::moduleMenu_Click(int moduleNo, int index)
{
    // Happens for every index, which is what the Reports submenus rely on.
    ShowModulePanel(moduleNo);
    const ModuleCommands* commands = FindModuleCommands(moduleNo);
    if (!commands)
        return;
    const int level = gCurrentUser.ZAVAccessLevel;
    if (moduleNo == ModuleNo(ZavModule::DocumentedInformation)) {
        // With the vault in use, the module's own commands do nothing, even if called without
        // their menu items.
        const bool own = !gUseNRVDocInfo;
        switch (index) {
        case 0:
            if (own && commands->newItem)
                commands->newItem();
            break;
        case 1:
        case 2:
            if (own && commands->menuEntries.contains(index))
                commands->menuEntries.value(index)();
            break;
        case 4:
            if (own && commands->editItem)
                commands->editItem();
            break;
        case 8:
            // Same rule as in applyRights(). The whole dashboard is refreshed afterwards, whereas
            // the modules below refresh at most the active tab.
            if (level == kLevelAdministrator && commands->configure) {
                commands->configure();
                if (isDashboardCurrentChild())
                    dashboard()->cmdRefreshZAV_Click();
            }
            break;
        default:
            break;
        }
        return;
    }
    switch (index) {
    case 0:
        if (commands->newItem)
            commands->newItem();
        break;
    case 1:
        // Some modules edit the row selected on the dashboard and set editNeedsDashboard; for them
        // nothing happens while another window is current.
        if (commands->editItem && (!commands->editNeedsDashboard || isDashboardCurrentChild()))
            commands->editItem();
        break;
    case 5:
        // Plain users may configure the audit module only, which matches the array left out in
        // applyRights().
        if (commands->configure && (level != kLevelUser || moduleNo == ModuleNo(ZavModule::AuditDrillAndInspection))) {
            commands->configure();
            if ((moduleNo == ModuleNo(ZavModule::RiskAndOpportunity) || moduleNo == ModuleNo(ZavModule::Equipment))
                && isDashboardCurrentChild())
                dashboard()->cmdRefreshActiveTab_Click();
        }
        break;
    default:
        break;
    }
}

void frmZAVMain::placeholderMenu_Click(int moduleNo)
{
    ShowModulePanel(moduleNo);
}

void frmZAVMain::runReport(int moduleNo, const ReportCommand& report)
{
    // A report may name a panel, ask for its module's own through kModulePanel, or give another
    // negative number to leave the panel as it is.
    const int panel = report.panel == ReportCommand::kModulePanel ? moduleNo : report.panel;
    // An unframed report runs directly: no open child window is needed, the pointer does not
    // change, and its errors reach the caller.
    if (!report.framed) {
        if (panel >= 0)
            ShowModulePanel(panel);
        if (report.run)
            report.run();
        return;
    }
    if (!hasCurrentChild())
        return;
    shellui::screenHourglass();
    // Errors are swallowed here, so the line that restores the pointer is always reached.
    ignoringErrors([&] {
        if (panel >= 0)
            ShowModulePanel(panel);
        // Only a workbook that a program opened is worth stepping back for:
        // otherwise the user would be left with an empty screen.
        const int opened = excel::openedReportCount();
        // The count was taken before the run. Going from 2 to 3 opened workbooks minimizes the
        // window; staying at 2 leaves it up, even if the report succeeded.
        const bool made = report.run && report.run();
        if (made && excel::openedReportCount() > opened)
            showMinimized();
    });
    shellui::screenDefaultPointer();
}

// --- toolbar -------------------------------------------------------------------

void frmZAVMain::tbToolBar_ButtonClick(const QString& key)
{
    if (!hasCurrentChild())
        return;
    // Brings the panel forward, then prefers the module's toolbar function to its general newItem.
    auto newButton = [this](ZavModule module) {
        ShowModulePanel(ModuleNo(module));
        const ModuleCommands* commands = FindModuleCommands(module);
        if (!commands)
            return;
        if (commands->toolbarNewItem)
            commands->toolbarNewItem();
        else if (commands->newItem)
            commands->newItem();
    };
    ignoringErrors([&] {
        if (key == QLatin1String("Improvement")) {
            newButton(ZavModule::NonConformanceAndImprovement);
        } else if (key == QLatin1String("CorrectiveAction")) {
            newButton(ZavModule::CorrectiveAction);
        } else if (key == QLatin1String("ReviewAction")) {
            newButton(ZavModule::LeadershipAndCommitment);
        } else if (key == QLatin1String("IMTEItem")) {
            newButton(ZavModule::Equipment);
        } else if (key == QLatin1String("EditItem") || key == QLatin1String("SendAll")) {
            // Both buttons act on the panel in view, so the dashboard must be the current window.
            // The return leaves only the lambda.
            if (!isDashboardCurrentChild())
                return;
            frmZAV* board = dashboard();
            const int visible = board->visiblePanel();
            // No panel is used when none is visible (a negative number) or when the visible one is
            // not offered to this user.
            const DashboardPanel* panel = visible >= 0 && board->isOffered(visible) ? FindDashboardPanel(visible)
                                                                                    : nullptr;
            // Edit does nothing on a panel without an edit function, while Notify tells the user
            // that it is not available.
            if (key == QLatin1String("EditItem")) {
                if (panel && panel->editItem)
                    panel->editItem(*board);
            } else if (panel && panel->sendAll) {
                panel->sendAll(*board);
            } else {
                ui::msgBox(QStringLiteral("Function not available for this ZAV Module."), ui::Buttons::OKOnly,
                           ui::Icon::Information, QStringLiteral("ZAV"));
            }
        } else if (key == QLatin1String("Refresh")) {
            if (isDashboardCurrentChild())
                dashboard()->cmdRefreshZAV_Click();
        }
    });
}

// --- Window menu -----------------------------------------------------------------

void frmZAVMain::mnuWindowCascade_Click()
{
    mdiArea_->cascadeSubWindows();
}

void frmZAVMain::mnuWindowTileHorizontal_Click()
{
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    if (windows.isEmpty())
        return;
    const QRect area = mdiArea_->viewport()->rect();
    // Whole-number division: three windows in an area 700 high get 233 each, at 0, 233 and 466,
    // and one pixel stays free at the bottom. The division needs the test for an empty list above.
    const int height = area.height() / int(windows.size());
    for (int i = 0; i < windows.size(); ++i) {
        // A maximized window is restored first, so that the new geometry applies to it as shown.
        windows[i]->showNormal();
        windows[i]->setGeometry(0, i * height, area.width(), height);
    }
}

void frmZAVMain::mnuWindowTileVertical_Click()
{
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    if (windows.isEmpty())
        return;
    const QRect area = mdiArea_->viewport()->rect();
    // The same sharing across the width: three windows in an area 1000 wide get 333 each, at 0,
    // 333 and 666.
    const int width = area.width() / int(windows.size());
    for (int i = 0; i < windows.size(); ++i) {
        windows[i]->showNormal();
        windows[i]->setGeometry(i * width, 0, width, area.height());
    }
}

void frmZAVMain::mnuWindowArrangeIcons_Click()
{
    mdiArea_->tileSubWindows();
}

void frmZAVMain::fillWindowList()
{
    // Removes the previous opening's entries. The list is cleared before the early return below,
    // so it never keeps pointers to deleted actions.
    for (QAction* action : windowListActions_) {
        mnuWindow_->removeAction(action);
        delete action;
    }
    windowListActions_.clear();
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    if (windows.isEmpty())
        return;
    windowListActions_.append(mnuWindow_->addSeparator());
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        // The number becomes the shortcut, as in "&1 Title". The title is put in last, so a
        // percent sign in it is not taken for a placeholder.
        QAction* action = mnuWindow_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle()));
        action->setCheckable(true);
        action->setChecked(window == mdiArea_->currentSubWindow());
        // The window may be closed before the entry is clicked; the guarded pointer is then null
        // and the click does nothing.
        connect(action, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(window)] {
            if (w)
                mdiArea_->setActiveSubWindow(w);
        });
        windowListActions_.append(action);
    }
}

// --- Help menu -------------------------------------------------------------------

void frmZAVMain::mnuHelpContents_Click()
{
    ShowHelpContents();
}

void frmZAVMain::mnuHelpSearchForHelpOn_Click()
{
    ShowHelpSearch();
}

void frmZAVMain::mnuAdminEnquiry_Click()
{
    // The same dialog serves both enquiries, and this global, set before it is constructed, tells
    // them apart.
    gEnquiryKind = kEnquiryAdministrator;
    frmHOJEmailEnquiry dialog(this);
    dialog.exec();
}

void frmZAVMain::mnuSalesEnquiry_Click()
{
    gEnquiryKind = kEnquirySales;
    frmHOJEmailEnquiry dialog(this);
    dialog.exec();
}

void frmZAVMain::mnuSupportTicket_Click()
{
    sys::shellOpen(kMakerSupportPage);
}

void frmZAVMain::mnuVisitORX_Click()
{
    // Without an address in the settings the entry does nothing.
    if (!gSettings.ORXWebSite.trimmed().isEmpty())
        sys::shellOpen(gSettings.ORXWebSite);
}

void frmZAVMain::mnuVideo_Click(int index)
{
    switch (index) {
    case 0:
        sys::shellOpen(kMakerOverviewVideo);
        break;
    case 2:
        sys::shellOpen(kMakerSystemVideo);
        break;
    case 100:
        sys::shellOpen(kMakerVideoChannel);
        break;
    // Covers 1 and 99, the separators, which are connected like the other entries.
    default:
        break;
    }
}

void frmZAVMain::mnuVisitForum_Click()
{
    sys::shellOpen(kMakerSupportPage);
}

void frmZAVMain::mnuTellFriend_Click()
{
    const QString name = QStringLiteral("OlSendDisabled");
    // The old value is read before it is overwritten, because it decides whether the setting is
    // put back below.
    const QString before = GetConfigValue(QStringLiteral("HKLU"), name);
    SaveConfigValue(QStringLiteral("HKLU"), QStringLiteral("TRUE"), name);
    mail::display(TellAFriendMessage(), this);
    // TRUE is left alone if it was there before. Any other earlier value, an empty one included,
    // ends up as FALSE and not as it was.
    if (before != QLatin1String("TRUE"))
        SaveConfigValue(QStringLiteral("HKLU"), QStringLiteral("FALSE"), name);
}

void frmZAVMain::mnuSurvey_Click()
{
    frmHOJFreewareSurvey dialog(this);
    dialog.exec();
}

void frmZAVMain::mnuPriceList_Click()
{
    sys::shellOpen(kMakerWebAddress);
}

void frmZAVMain::mnuAboutZAV_Click()
{
    frmZAVAbout dialog(this);
    dialog.exec();
}

QString frmZAVMain::statusPanelText(int panel) const
{
    // Panels count from 1 to 5 here; any other number gives an empty text.
    return panel >= 1 && panel <= 5 ? statusPanels_[panel - 1]->text() : QString();
}

// --- close-down ------------------------------------------------------------------

void frmZAVMain::closeEvent(QCloseEvent* event)
{
    // The event is accepted whatever happens in CloseDown(), so closing cannot be cancelled from
    // here.
    CloseDown();
    event->accept();
}

void frmZAVMain::CloseDown()
{
    // Set before the survey dialog runs its own event loop, so a second request to close during
    // that time returns at once.
    if (closing_)
        return;
    closing_ = true;
    // The survey is offered on the file database until it was sent; it needs
    // the database, so it comes before the connection closes.
    if (gIsSqlServer == 0 && gMainConnection().isOpen() &&
        GetZAVSetting(QStringLiteral("SurveySent")) != QLatin1String("True")) {
        frmHOJFreewareSurvey survey(this);
        survey.setModalMail(true);
        survey.exec();
    }
    shellui::screenHourglass();
    CloseConnection(2);
    // A window that fails to unload must not keep the vault from being closed or the program from
    // ending.
    ignoringErrors([this] {
        if (dashboardWindow_) {
            // Called by hand, since the window below is deleted directly and not closed.
            if (frmZAV* board = dashboard())
                board->Form_Unload();
            delete dashboardWindow_.data();
        }
        // Deleting a null pointer has no effect, so an absent monitor needs no test.
        delete frmZAVMonitor::instance();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != this && window->isVisible())
                window->close();
    });
    // Last, once no window is left to read the vault.
    CloseConnection(db::kVaultSlot);
    shellui::screenDefaultPointer();
    // A tick still to come would otherwise open the dashboard again after the connections are
    // closed.
    label100_->stop();
    tmrFormLoad_->stop();
    QCoreApplication::quit();
}

}  // namespace zav
