/*
 * Keeps a small always-on-top tab at the right edge of the screen that watches for alerts and
 * flashes when an urgent one turns up. Timers drive it: one opens the main window shortly after
 * loading, one then enables the buttons and starts the checks, one runs the checks and one
 * alternates the icons. The expose button's caption doubles as the tab's state, so collapsing,
 * expanding and the check rate all depend on that text. The button handlers stop the timers they
 * would clash with, and startChecks sets the checks going again for named users.
 */
#include "shell/frmZAVMonitor.h"

#include "core/ConfigStores.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/ui/Prompt.h"
#include "shell/AlertChecks.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/ShellUi.h"
#include "shell/frmZAV.h"
#include "shell/frmZAVAlertPanel.h"
#include "shell/frmZAVMain.h"
#include "shell/frmZAVSplash.h"
#include "users/TabRights.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>

namespace zav {

namespace {

// Set by the constructor and cleared by the destructor, so instance() gives null while no tab
// exists.
frmZAVMonitor* g_monitor = nullptr;

// Sizes and positions are in twips and go through shellui::px before they reach a widget. The
// expanded height takes in the buttons down to cmdRaiseAIH, whose lower edge is at 2160 + 525 =
// 2685. The expose button is 375 wide, so at 1800 it ends exactly at the design width, 2175.
constexpr int kMonitorDesignWidth = 2175;
constexpr int kDesignHeight = 3915;
constexpr int kCollapsedWidth = 465;
constexpr int kCollapsedHeight = 960;
constexpr int kCollapsedGap = frmZAVMonitor::kCollapsedGapTwips;
constexpr int kExpandedWidth = frmZAVMonitor::kExpandedWidthTwips;
constexpr int kExpandedHeight = 2820;
constexpr int kExposeExpandedLeft = 1800;
// Both are counts of tmrCheckAlerts ticks, not times. After a check has set counter_ to 0, a
// collapsed tab lets five ticks pass and checks on the sixth.
constexpr int kQuickTicks = 5;
constexpr int kSlowTicks = 450;

// These captions are compared as well as shown: state() reads them back from the button. Two of
// them must never be equal, and the button must not be given any other text.
const QString kCollapsed = QStringLiteral("<");
const QString kOutstanding = QStringLiteral("!");
const QString kExpanded = QStringLiteral(">");
const QString kRespondCaption = QStringLiteral("Respond to Alerts");
const QString kRespondAlertStyle =
    QStringLiteral("QPushButton { background-color: rgb(200, 30, 30); color: white; }");

// A button whose caption wraps onto a second line when it is too long for
// the tab's width.
class WrappingButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    // The style draws the button with an empty caption, and the text is then painted separately
    // because the style's own drawing would not wrap it. The font shrinks by half a point at a
    // time, say 8, 7.5, 7, until the wrapped text fits the height or the size reaches 6 points; a
    // longer caption is then drawn at that size. A font set in pixels reports a point size of -1
    // and so is never shrunk.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        const QRect area = rect().adjusted(4, 2, -4, -2);
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        QFont font = painter.font();
        while (font.pointSizeF() > 6 && QFontMetrics(font).boundingRect(area, flags, caption).height() > area.height())
            font.setPointSizeF(font.pointSizeF() - 0.5);
        painter.setFont(font);
        painter.drawText(area, flags, caption);
    }
};

// The side is the same 720 twips as the labels that show the picture, so it fills them without
// scaling or clipping.
QPixmap icon(const QColor& colour, const QString& mark)
{
    const int side = shellui::px(720);
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(picture.rect().adjusted(2, 2, -2, -2));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(side / 2);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, mark);
    return picture;
}

// Does nothing for a module without a raise command, apart from the refresh. The refresh comes
// second so that the panel reads its data after the new item was raised, and is skipped while
// there is no dashboard.
void raiseItem(ZavModule module)
{
    if (const ModuleCommands* commands = FindModuleCommands(module); commands && commands->raiseNewItem)
        commands->raiseNewItem();
    // What was raised shows in its register at once, as from the panel.
    if (frmZAV* dashboard = frmZAV::instance())
        dashboard->refreshModulePanel(ModuleNo(module));
}

// Tests the same condition as raiseItem, so a button enabled by it has a command to run.
bool canRaise(ZavModule module)
{
    const ModuleCommands* commands = FindModuleCommands(module);
    return commands && commands->raiseNewItem;
}

}  // namespace

frmZAVMonitor* frmZAVMonitor::instance()
{
    return g_monitor;
}

frmZAVMonitor::frmZAVMonitor(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    g_monitor = this;
    gMonitorWindow = this;
    setObjectName(QStringLiteral("frmZAVMonitor"));
    setWindowTitle(QStringLiteral("Zavora"));
    setWindowIcon(shellui::productIcon());
    shellui::setBackground(this, QColor(250, 250, 250));

    // Centres each button on the design width: a width of 2055 leaves (2175 - 2055) / 2 = 60 twips
    // on either side. Buttons start disabled; Form_Load decides on cmdOpenZAV and
    // tmrEnableMonitor_Timer on the others that come into use.
    auto button = [this](const char* name, const QString& caption, int top, int width, int height) {
        auto* b = new WrappingButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setProperty("wrapsCaption", true);  // it wraps and shrinks its caption to fit
        b->setGeometry(shellui::px((kMonitorDesignWidth - width) / 2.0), shellui::px(top), shellui::px(width),
                       shellui::px(height));
        b->setEnabled(false);
        return b;
    };

    btnExposeMonitor_ = new QPushButton(kCollapsed, this);
    btnExposeMonitor_->setObjectName(QStringLiteral("btnExposeMonitor"));
    btnExposeMonitor_->setGeometry(0, 0, shellui::px(375), shellui::px(855));
    btnExposeMonitor_->setStyleSheet(
        QStringLiteral("QPushButton { background-color: rgb(255, 128, 0); font: bold 12pt; }"));
    connect(btnExposeMonitor_, &QPushButton::clicked, this, [this] { btnExposeMonitor_Click(); });

    const QPixmap pictures[2] = {icon(QColor(31, 78, 121), QStringLiteral("Z")),
                                 icon(QColor(200, 30, 30), QStringLiteral("!"))};
    // Both icons occupy the same place, and just one is shown at a time. The filter is needed
    // because a QLabel has no click signal for imgZAV_MouseUp to connect to.
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(shellui::arrayName(QStringLiteral("imgZAV"), i));
        label->setPixmap(pictures[i]);
        label->setGeometry(shellui::px((kMonitorDesignWidth - 720) / 2.0), shellui::px(120), shellui::px(720),
                           shellui::px(720));
        label->installEventFilter(this);
        label->setVisible(i == 0);
        imgZAV_[size_t(i)] = label;
    }

    cmdRespond_ = button("cmdRespond", kRespondCaption, 960, 2055, 520);
    QFont bold = cmdRespond_->font();
    bold.setBold(true);
    cmdRespond_->setFont(bold);
    cmdRaiseImprovement_ = button("cmdRaiseImprovement", QStringLiteral("Raise an Improvement Request"), 1560, 2055, 520);
    cmdRaiseImprovement_->installEventFilter(this);
    cmdRaiseAIH_ = button("cmdRaiseAIH", QStringLiteral("Raise an Accident, Incident or Hazard"), 2160, 2055, 525);
    cmdRaiseAction1_ = button("cmdRaiseAction1", QStringLiteral("Raise a Corrective Action"), 2760, 2055, 525);
    cmdOpenZAV_ = button("cmdOpenZAV", QStringLiteral("Open Zavora"), 3360, 2055, 495);
    // Nothing enables it, and it lies below the expanded tab.
    cmdRaiseAction1_->hide();
    connect(cmdRespond_, &QPushButton::clicked, this, [this] { cmdRespond_Click(); });
    connect(cmdRaiseImprovement_, &QPushButton::clicked, this, [this] { cmdRaiseImprovement_Click(); });
    connect(cmdRaiseAIH_, &QPushButton::clicked, this, [this] { cmdRaiseAIH_Click(); });
    connect(cmdOpenZAV_, &QPushButton::clicked, this, [this] { cmdOpenZAV_Click(); });

    auto timer = [this](const char* name, int interval) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(interval);
        return t;
    };
    tmrStartZAV_ = timer("tmrStartZAV", 500);
    tmrEnableMonitor_ = timer("tmrEnableMonitor", 3000);
    tmrCheckAlerts_ = timer("tmrCheckAlerts", kFirstCheckMs);
    tmrFlashAlert_ = timer("tmrFlashAlert", 500);
    connect(tmrStartZAV_, &QTimer::timeout, this, [this] { tmrStartZAV_Timer(); });
    connect(tmrEnableMonitor_, &QTimer::timeout, this, [this] { tmrEnableMonitor_Timer(); });
    connect(tmrCheckAlerts_, &QTimer::timeout, this, [this] { tmrCheckAlerts_Timer(); });
    connect(tmrFlashAlert_, &QTimer::timeout, this, [this] { tmrFlashAlert_Timer(); });

    // Must stay last: it places the window, sets the buttons and starts timers, all of which have
    // to exist by then.
    Form_Load();
}

frmZAVMonitor::~frmZAVMonitor()
{
    if (g_monitor == this)
        g_monitor = nullptr;
    if (gMonitorWindow == this)
        gMonitorWindow = nullptr;
}

// topTwips_ is worked out before place(), which reads it, and is kept for later moves, so the tab
// grows and shrinks from a fixed top edge. On a screen 16200 twips high it is 8100 - 1957 = 6143.
void frmZAVMonitor::Form_Load()
{
    // The top is that of the whole design window centred on the screen.
    topTwips_ = shellui::screenHeightTwips() / 2 - kDesignHeight / 2;
    place(kCollapsedWidth, kCollapsedHeight, shellui::screenWidthTwips() - kCollapsedGap);

    // Any level other than kLevelUser gets the open button. A user at that level needs at least
    // one tab right and a PesterMode setting other than "True".
    const int level = gCurrentUser.ZAVAccessLevel;
    bool open = level != kLevelUser;
    if (!open)
        open = !GetUserZAVTabs(gCurrentUser.UserID).isEmpty() &&
               GetZAVSetting(QStringLiteral("PesterMode")) != QLatin1String("True");
    cmdOpenZAV_->setEnabled(open);
    cmdRespond_->setText(kRespondCaption);
    SetWindowAlpha(this, 180, kLwaAlpha);
    tmrStartZAV_->start();
    tmrEnableMonitor_->start();
}

// Takes twips relative to the screen's left edge and keeps them, so sizeTwips() and leftTwips()
// return the requested values without pixel rounding. The fixed size also clips the controls that
// lie outside the current shape, which is how the collapsed tab hides its buttons.
void frmZAVMonitor::place(int widthTwips, int heightTwips, int left)
{
    sizeTwips_ = QSize(widthTwips, heightTwips);
    leftTwips_ = left;
    const QRect screen = shellui::screenPixels();
    setFixedSize(shellui::px(widthTwips), shellui::px(heightTwips));
    move(screen.x() + shellui::px(left), screen.y() + shellui::px(topTwips_));
}

QSize frmZAVMonitor::sizeTwips() const
{
    return sizeTwips_;
}

int frmZAVMonitor::leftTwips() const
{
    return leftTwips_;
}

QString frmZAVMonitor::state() const
{
    return btnExposeMonitor_->text();
}

bool frmZAVMonitor::isExpanded() const
{
    return state() == kExpanded;
}

// The comparison with "Guest" is case-sensitive.
bool frmZAVMonitor::checksAllowed() const
{
    return !gCurrentUser.UserName.isEmpty() && gCurrentUser.UserName != QLatin1String("Guest");
}

// May be called at any time: a running timer is left alone, so its current interval is not begun
// again.
void frmZAVMonitor::startChecks()
{
    if (checksAllowed() && !tmrCheckAlerts_->isActive())
        tmrCheckAlerts_->start();
}

void frmZAVMonitor::showNormalIcon()
{
    imgZAV_[0]->show();
    imgZAV_[1]->hide();
    cmdRespond_->setText(kRespondCaption);
    cmdRespond_->setStyleSheet(QString());
}

void frmZAVMonitor::Form_Activate()
{
    SetWindowTopmost(this, QStringLiteral("SET"));
}

bool frmZAVMonitor::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

// The base class's result is returned in both cases, so the press still reaches the button and its
// clicked signal follows as usual.
bool frmZAVMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmdRaiseImprovement_ && event->type() == QEvent::MouseButtonPress) {
        cmdRaiseImprovement_MouseDown();
    } else if ((watched == imgZAV_[0] || watched == imgZAV_[1]) && event->type() == QEvent::MouseButtonRelease) {
        imgZAV_MouseUp(static_cast<QMouseEvent*>(event)->button());
    }
    return QWidget::eventFilter(watched, event);
}

// Stopped first so that it fires just once, even if events are processed while the main window
// loads. Starting tmrEnableMonitor again restarts its three seconds, which therefore count from
// the end of the loading.
void frmZAVMonitor::tmrStartZAV_Timer()
{
    tmrStartZAV_->stop();
    cmdOpenZAV_Click();
    tmrEnableMonitor_->start();
}

void frmZAVMonitor::cmdOpenZAV_Click()
{
    frmZAVMain* main = frmZAVMain::instance();
    if (!gDashboardOpen) {
        auto* splash = new frmZAVSplash;
        splash->show();
        // Lets the splash paint itself before the loading below occupies the thread.
        QApplication::processEvents();
        if (!main)
            main = new frmZAVMain;
        main->MDIForm_Load();
        main->showMaximized();
        // The tab stays above the main window, also where no window
        // manager keeps it there.
        raise();
    }
    // With the dashboard already open this is the whole effect of the click.
    if (main)
        main->focusDashboard();
}

void frmZAVMonitor::tmrEnableMonitor_Timer()
{
    tmrEnableMonitor_->stop();
    cmdRespond_->setEnabled(true);
    cmdRaiseImprovement_->setEnabled(canRaise(ZavModule::NonConformanceAndImprovement));
    cmdRaiseAIH_->setEnabled(canRaise(ZavModule::AccidentIncidentAndHazard));
    startChecks();
}

// A check is due after kQuickTicks only while the caption is "<"; with "!" or ">" it waits for
// kSlowTicks. Urgent alerts come first: they stop this timer, start the flashing and open the tab.
// Without any, the quiet checks merely switch the caption of an unexpanded tab between "<" and
// "!".
void frmZAVMonitor::tmrCheckAlerts_Timer()
{
    const bool due = (state() == kCollapsed && counter_ >= kQuickTicks) || counter_ >= kSlowTicks;
    if (!due) {
        ++counter_;
        return;
    }
    if (RunUrgentChecks(gCurrentUser)) {
        tmrCheckAlerts_->stop();
        tmrFlashAlert_->start();
        // The click toggles, so calling it on an expanded tab would collapse it just when an alert
        // needs to be seen.
        if (state() != kExpanded)
            btnExposeMonitor_Click();
    } else {
        const bool outstanding = RunQuietChecks(gCurrentUser);
        if (outstanding && state() != kExpanded)
            btnExposeMonitor_->setText(kOutstanding);
        else if (!outstanding && state() == kOutstanding)
            btnExposeMonitor_->setText(kCollapsed);
    }
    // Replaces the interval used up to the first check. On a timer stopped above it only sets the
    // value that the next startChecks will use.
    tmrCheckAlerts_->setInterval(kCheckMs);
    counter_ = 0;
}

void frmZAVMonitor::btnExposeMonitor_Click()
{
    if (state() == kExpanded)
        collapse();
    else
        expand();
}

// The caption is decided by a fresh check, so a tab closed with alerts still open shows "!".
// counter_ is not reset: after 20 ticks expanded, a tab that returns to "<" already exceeds
// kQuickTicks and checks on the next tick. Closing also ends the flashing and resumes the checks
// that an urgent alert had stopped.
void frmZAVMonitor::collapse()
{
    btnExposeMonitor_->move(0, 0);
    btnExposeMonitor_->setText(RunOutstandingChecks(gCurrentUser) ? kOutstanding : kCollapsed);
    place(kCollapsedWidth, kCollapsedHeight, shellui::screenWidthTwips() - kCollapsedGap);
    if (frmZAV* dashboard = frmZAV::instance())
        dashboard->leaveRoomForMonitor();
    startChecks();
    showNormalIcon();
    tmrFlashAlert_->stop();
}

// The new size is in place before the dashboard is asked to make room. repaint() draws the opened
// tab at once instead of waiting for the event loop, so it is visible while the urgent checks run.
void frmZAVMonitor::expand()
{
    btnExposeMonitor_->move(shellui::px(kExposeExpandedLeft), 0);
    btnExposeMonitor_->setText(kExpanded);
    place(kExpandedWidth, kExpandedHeight, shellui::screenWidthTwips() - kExpandedWidth);
    // The registers' panels make way, so that their right-hand columns and
    // scroll bars stay in view.
    if (frmZAV* dashboard = frmZAV::instance())
        dashboard->leaveRoomForMonitor();
    repaint();
    if (RunUrgentChecks(gCurrentUser)) {
        tmrCheckAlerts_->stop();
        tmrFlashAlert_->start();
    }
}

void frmZAVMonitor::tmrFlashAlert_Timer()
{
    // isVisibleTo asks whether the icon would show if the tab did, so the phase is right even
    // while the tab itself is hidden. Each phase lasts one tick of 500 ms, a full flash one
    // second.
    if (imgZAV_[0]->isVisibleTo(this)) {
        imgZAV_[0]->hide();
        imgZAV_[1]->show();
        // The button flashes in the alert's red with its caption kept: a
        // blank grey button beside the mark reads as a broken one.
        cmdRespond_->setStyleSheet(kRespondAlertStyle);
    } else {
        showNormalIcon();
    }
}

// When nothing needs a response, the timers are left as they were. Otherwise both are stopped so
// that no check or flash interferes while the panel is open, and the inner block destroys the
// panel before the checks resume.
void frmZAVMonitor::cmdRespond_Click()
{
    if (!RunRespondChecks(gCurrentUser)) {
        ui::msgBox(QStringLiteral("There are no alerts requiring your response."), ui::Buttons::OKOnly,
                   ui::Icon::Information, QStringLiteral("ZAV - Get Alerts"));
        return;
    }
    tmrFlashAlert_->stop();
    tmrCheckAlerts_->stop();
    showNormalIcon();
    {
        frmZAVAlertPanel panel(this);
        panel.exec();
    }
    startChecks();
}

// Runs on the press, ahead of the click, so the icon no longer changes while the button is held
// down.
void frmZAVMonitor::cmdRaiseImprovement_MouseDown()
{
    tmrFlashAlert_->stop();
}

// The checks stay stopped while the item is raised. There is no startChecks here because the
// closing click collapses the expanded tab, and collapse() starts them.
void frmZAVMonitor::cmdRaiseImprovement_Click()
{
    tmrCheckAlerts_->stop();
    showNormalIcon();
    raiseItem(ZavModule::NonConformanceAndImprovement);
    btnExposeMonitor_Click();
}

// startChecks runs before the tab is toggled; the second call, in collapse(), then finds the timer
// active and does nothing.
void frmZAVMonitor::cmdRaiseAIH_Click()
{
    tmrCheckAlerts_->stop();
    showNormalIcon();
    raiseItem(ZavModule::AccidentIncidentAndHazard);
    startChecks();
    btnExposeMonitor_Click();
}

// Only the right button shows the configuration; other buttons on the icon are ignored.
void frmZAVMonitor::imgZAV_MouseUp(Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    ui::msgBox(QStringLiteral("User Name: ") + gCurrentUser.UserName + QStringLiteral("\r\nUser List Source: ") +
                   GetConfigValue(QStringLiteral("HKLM"), QStringLiteral("ServerName")).trimmed() +
                   QStringLiteral("\r\nZAV Database: ") + gServerName,
               ui::Buttons::OKOnly, ui::Icon::Information, QStringLiteral("Zavora Configuration"));
}

}  // namespace zav
