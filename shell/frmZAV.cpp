/*
 * Runs the main dashboard: a column of navigation labels, one stacked panel per module, and the
 * timers and buttons that serve them. The constructor builds the controls, and Form_Load then
 * decides which modules the user is offered and lets each fill its content widget. Module
 * behaviour comes from the DashboardPanel entries found by index, whose optional steps are called
 * at load, activation, navigation, refresh and unload. The offered_ flags set at load gate nearly
 * everything that follows. Form_Unload saves the grid layouts and the current panel, and does its
 * work once, whether it is reached by closing or by destruction.
 */
#include "shell/frmZAV.h"

#include "core/ConfigStores.h"
#include "core/GridHelpers.h"
#include "core/Names.h"
#include "lists/ConfigState.h"
#include "lists/frmZAVConfig.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "shell/Help.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/ShellUi.h"
#include "shell/frmZAVMonitor.h"
#include "users/SynchNRVUsers.h"
#include "users/TabRights.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace zav {

namespace {

// The dashboard returned by instance(). It is not owned here; the constructor sets it and the
// destructor clears it.
frmZAV* g_dashboard = nullptr;

struct PanelText
{
    const char* navigation;
    const char* title;
};

// Navigation label and panel title of each module, as a label shows them.
constexpr PanelText kPanelTexts[frmZAV::kPanelCount] = {
    {"ISO Standards Compliance", "ISO Standards Compliance"},
    {"Roles & Responsibilities", "Roles & Responsibilities"},
    {"Leadership & Commitment", "Leadership & Commitment"},
    {"Risk & Opportunity", "Risk & Opportunity"},
    {"Non-Conformance & System Improvement", "Non-Conformance & System Improvement"},
    {"Audit, Drill & Inspection", "Audit, Drill & Inspection"},
    {"Accident, Incident & Hazard", "Accident, Incident & Hazard"},
    {"Customer Focus", "Customer Focus"},
    {"Corrective Action", "Corrective Action"},
    {"Inspection, Measuring & Test Equipment", "Inspection Measuring & Test Equipment"},
    {"Training & Awareness", "Training & Awareness"},
    {"External Providers", "External Providers"},
    {"Documented Information", "Documented Information"},
    {"ZAV Dashboard", "ZAV System Dashboard"},
};

// Help topic of each panel, in the order of kPanelTexts, so panel 12 opens topic 1720. An entry
// added or moved in one table has to be changed in the other.
constexpr int kPanelHelp[frmZAV::kPanelCount] = {360, 220, 1830, 1670, 1680, 2010, 1730,
                                                  220, 1690, 1710, 220,  220,  1720, 70};

// The configuration dialogs of the first-run walk-through after the lists:
// help topic and module.
constexpr std::pair<int, int> kWalkthroughModules[] = {
    {460, 2}, {620, 3}, {2020, 5}, {740, 4}, {830, 6}, {920, 8}, {970, 9}, {1130, 12},
};

const QColor kNormalColour(64, 64, 64);
const QColor kHoverColour(0, 0, 192);

// Positions and widths of the navigation column are in twips and go through shellui::px before
// use.
constexpr int kNavigationLeft = 120;
constexpr int kNavigationTop = 360;
constexpr int kNavigationWidth = 2535;
constexpr int kAutoNotifyFirstMs = 2000;
constexpr int kAutoNotifyMinuteMs = 60000;
// Ticks of one minute in a day: 1440 times 60000 ms is 24 hours.
constexpr int kAutoNotifyTicksPerDay = 1440;

// A panel without a registered module counts as a single line.
bool twoLines(int panel)
{
    const DashboardPanel* p = FindDashboardPanel(panel);
    return p && p->twoLineLabel;
}

// Calls one module step and keeps its failure away from the dashboard. An empty step is ignored,
// so callers can pass optional ones unchecked. Exceptions not derived from std::exception pass
// through.
void runSafely(const std::function<void(frmZAV&)>& step, frmZAV& dashboard)
{
    if (!step)
        return;
    try {
        step(dashboard);
    } catch (const std::exception&) {
        // A step that fails is skipped; the next one runs.
    }
}

// The mode travels through gConfigMode and not as an argument, so it has to be set before the
// dialog is built. Returns once the dialog is closed.
void showConfig(int mode)
{
    gConfigMode = mode;
    frmZAVConfig dialog(gMainWindow);
    dialog.exec();
}

}  // namespace

int PanelHelpContext(int index)
{
    return index >= 0 && index < frmZAV::kPanelCount ? kPanelHelp[index] : 0;
}

frmZAV* frmZAV::instance()
{
    return g_dashboard;
}

frmZAV::frmZAV(QWidget* parent) : QWidget(parent)
{
    // Set before anything else so that module steps run by Form_Load can already find the
    // dashboard through instance().
    g_dashboard = this;
    setObjectName(QStringLiteral("frmZAV"));
    setWindowTitle(QStringLiteral("Zavora"));
    setWindowIcon(shellui::productIcon());
    setMouseTracking(true);
    // Has to come before Form_Load, which uses the labels, frames, content widgets and timers
    // created here without checking them for null.
    buildControls();
    Form_Load();
}

frmZAV::~frmZAV()
{
    Form_Unload();
    // A second dashboard may have registered itself in the meantime; its entry is then left alone.
    if (g_dashboard == this)
        g_dashboard = nullptr;
}

void frmZAV::buildControls()
{
    outer_ = new QHBoxLayout(this);
    auto* outer = outer_;
    // Uses outer_, so the layout must have been created by this point.
    leaveRoomForMonitor();

    fraZAVControls_ = new QFrame(this);
    fraZAVControls_->setObjectName(QStringLiteral("fraZAVControls"));
    fraZAVControls_->setFrameShape(QFrame::StyledPanel);
    // The label width plus a margin on both sides: 2535 + 2 * 120 = 2775 twips.
    fraZAVControls_->setFixedWidth(shellui::px(kNavigationWidth + 2 * kNavigationLeft));
    fraZAVControls_->setMouseTracking(true);
    fraZAVControls_->installEventFilter(this);
    outer->addWidget(fraZAVControls_);

    for (int i = 0; i < kPanelCount; ++i) {
        auto* label = new QLabel(QString::fromUtf8(kPanelTexts[i].navigation), fraZAVControls_);
        label->setObjectName(shellui::arrayName(QStringLiteral("lblZAVControl"), i));
        label->setWordWrap(twoLines(i));
        // All labels start at the same height. Form_Load moves the offered ones apart, once it
        // knows which they are.
        label->setGeometry(shellui::px(kNavigationLeft), shellui::px(kNavigationTop), shellui::px(kNavigationWidth),
                           shellui::px(twoLines(i) ? 495 : 255));
        label->setCursor(Qt::PointingHandCursor);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        label->setEnabled(false);
        label->setVisible(false);
        lblZAVControl_[size_t(i)] = label;
        // setHighlight reads the label from lblZAVControl_, so the label has to be stored first.
        setHighlight(i, false);
    }

    auto* right = new QVBoxLayout;
    outer->addLayout(right, 1);

    auto* buttons = new QHBoxLayout;
    right->addLayout(buttons);
    buttons->addStretch(1);
    auto toolButton = [this, buttons](const char* name, QStyle::StandardPixmap icon, const QString& caption,
                                      const QString& tip) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(style()->standardIcon(icon));
        button->setText(caption);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setToolTip(tip);
        button->setAutoRaise(true);
        buttons->addWidget(button);
        return button;
    };
    cmdRefreshActiveTab_ = toolButton("cmdRefreshActiveTab", QStyle::SP_BrowserReload, QStringLiteral("Refresh"),
                                      QStringLiteral("Refresh this Register"));
    cmdRefreshZAV_ = toolButton("cmdRefreshZAV", QStyle::SP_BrowserReload, QStringLiteral("Refresh All"),
                                QStringLiteral("Refresh all Registers"));
    cmdHelp_ = toolButton("cmdHelp", QStyle::SP_MessageBoxQuestion, QStringLiteral("Help"),
                          QStringLiteral("Help on this ZAV Module"));
    connect(cmdRefreshActiveTab_, &QToolButton::clicked, this, [this] { cmdRefreshActiveTab_Click(); });
    connect(cmdRefreshZAV_, &QToolButton::clicked, this, [this] { cmdRefreshZAV_Click(); });
    connect(cmdHelp_, &QToolButton::clicked, this, [this] { cmdHelp_Click(); });

    auto* middle = new QHBoxLayout;
    right->addLayout(middle, 1);

    auto* stack = new QGridLayout;
    middle->addLayout(stack, 1);
    for (int i = 0; i < kPanelCount; ++i) {
        auto* frame = new QFrame(this);
        frame->setObjectName(shellui::arrayName(QStringLiteral("fraZAV"), i));
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setMouseTracking(true);
        // The filter brings mouse moves over the panel to eventFilter; they would otherwise go to
        // the frame.
        frame->installEventFilter(this);
        auto* column = new QVBoxLayout(frame);
        auto* title = new QLabel(QString::fromUtf8(kPanelTexts[i].title), frame);
        // Panel 9 departs from the naming pattern, so its title is found as "Label11" and not as
        // "lblZAV(9)".
        title->setObjectName(i == 9 ? QStringLiteral("Label11") : shellui::arrayName(QStringLiteral("lblZAV"), i));
        QFont font = title->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.3);
        title->setFont(font);
        column->addWidget(title);
        // Modules build inside this inner widget, which leaves the title above it and the frame's
        // layout untouched.
        auto* content = new QWidget(frame);
        content->setObjectName(shellui::arrayName(QStringLiteral("fraZAVContent"), i));
        column->addWidget(content, 1);
        frame->hide();
        // All panels share one grid cell and so take the same place; showing one means hiding the
        // others.
        stack->addWidget(frame, 0, 0);
        fraZAV_[size_t(i)] = frame;
        content_[size_t(i)] = content;
    }

    // The certificate pictures and buttons of the ISO compliance panel; its
    // module shows and places them.
    auto* certificates = new QWidget(this);
    certificates->setObjectName(QStringLiteral("fraCertificates"));
    certificates->setFixedWidth(shellui::px(1100));
    // Without the ISO compliance module the whole column is hidden and takes no space.
    certificates->setVisible(FindDashboardPanel(ZavModule::ISOCompliance) != nullptr);
    middle->addWidget(certificates);
    for (int i = 0; i < 8; ++i) {
        auto* picture = new QLabel(certificates);
        picture->setObjectName(shellui::arrayName(QStringLiteral("imgCert"), i));
        picture->setScaledContents(true);
        picture->hide();
        imgCert_[size_t(i)] = picture;
    }
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(certificates);
        button->setObjectName(shellui::arrayName(QStringLiteral("btnCertificates"), i));
        button->hide();
        btnCertificates_[size_t(i)] = button;
    }

    txtStatus_ = new QLineEdit(this);
    txtStatus_->setObjectName(QStringLiteral("txtStatus"));
    txtStatus_->setReadOnly(true);
    right->addWidget(txtStatus_);

    Picture1_ = new QWidget(this);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    Picture1_->hide();

    tmrConfigZAV_ = new QTimer(this);
    tmrConfigZAV_->setObjectName(QStringLiteral("tmrConfigZAV"));
    // First-run question, started by Form_Activate: the delay of two seconds lets the dashboard
    // appear first.
    tmrConfigZAV_->setInterval(2000);
    connect(tmrConfigZAV_, &QTimer::timeout, this, [this] { tmrConfigZAV_Timer(); });

    tmrModuleControls_ = new QTimer(this);
    tmrModuleControls_->setObjectName(QStringLiteral("tmrModuleControls"));
    tmrModuleControls_->setInterval(3000);
    connect(tmrModuleControls_, &QTimer::timeout, this, [this] { tmrModuleControls_Timer(); });

    tmrAutoNotifyIMTE_ = new QTimer(this);
    tmrAutoNotifyIMTE_->setObjectName(QStringLiteral("tmrAutoNotifyIMTE"));
    tmrAutoNotifyIMTE_->setInterval(kAutoNotifyFirstMs);
    connect(tmrAutoNotifyIMTE_, &QTimer::timeout, this, [this] { tmrAutoNotifyIMTE_Timer(); });
}

void frmZAV::Form_Load()
{
    // The shell parts of the modules built (the ISO certificate pictures),
    // whether or not the user is offered the module.
    for (int i = 0; i < kPanelCount; ++i)
        if (const DashboardPanel* p = FindDashboardPanel(i))
            runSafely(p->setUpShell, *this);

    // The certificate buttons were created hidden and are shown to administrators alone, provided
    // the ISO compliance module is present.
    const bool administrator = gCurrentUser.ZAVAccessLevel == kLevelAdministrator;
    if (administrator && FindDashboardPanel(ZavModule::ISOCompliance))
        for (QPushButton* button : btnCertificates_)
            button->show();

    tabs_ = GetUserZAVTabs(gCurrentUser.UserID);
    int top = kNavigationTop;
    for (int i = 0; i < kPanelCount; ++i) {
        fraZAV_[size_t(i)]->hide();
        // The semicolons on both sides keep panel 1 from matching an entry for 12. With ";2;12;"
        // the search for ";1;" fails, as it should.
        const QString search = QStringLiteral(";%1;").arg(i);
        // Administrators are granted every panel. Documented Information and Roles and
        // Responsibilities are granted to every user, whatever the tab list says.
        const bool granted = tabs_.contains(search) || administrator || i == ModuleNo(ZavModule::DocumentedInformation)
                             || i == ModuleNo(ZavModule::RolesAndResponsibilities);
        const DashboardPanel* p = FindDashboardPanel(i);
        // A grant is not enough: the module must also be enabled, registered and have an init
        // step. A set flag therefore implies that FindDashboardPanel gave an entry for this index
        // during load.
        offered_[size_t(i)] = granted && IsModuleEnabled(i) && p && p->init;
        if (!offered_[size_t(i)])
            continue;
        QLabel* label = lblZAVControl_[size_t(i)];
        label->setEnabled(true);
        label->setVisible(true);
        label->move(label->x(), shellui::px(top));
        // The step follows the height of the label just placed, and modules not offered take no
        // space. After the first label at 360 the next one stands at 720, or at 960 if the first
        // has two lines.
        top += twoLines(i) ? 600 : 360;
        // Has to run before the layouts are restored, because the grids are looked up by name
        // among the children of the content widget. A grid that is not found is skipped.
        runSafely([p, this, i](frmZAV&) { p->init(*this, *content_[size_t(i)]); }, *this);
        // The user's column layouts of the panel's grids, as the last unload
        // kept them.
        for (const DashboardPanel::StoredLayout& stored : p->storedLayouts)
            if (auto* grid = content_[size_t(i)]->findChild<ui::DataGrid*>(stored.gridName))
                RestoreGridLayout(*grid, stored.layoutName);
        // The modules share one timer. A second module wanting a daily run merely restarts it, and
        // the first tick then calls them all through runDailyRuns.
        if (p->dailyRun && p->wantsDailyRun && p->wantsDailyRun(gCurrentUser)) {
            autoNotifyTicks_ = 0;
            tmrAutoNotifyIMTE_->setInterval(kAutoNotifyFirstMs);
            tmrAutoNotifyIMTE_->start();
        }
    }

    // Depends on tabs_ and offered_, so it must follow the loop.
    fraZAV_[size_t(firstPanel())]->show();
    gDashboardOpen = true;
}

// Chooses the opening panel: panel 0 on the first run after setup, then the remembered one, then
// panel 12, then the lowest one offered. Each choice must be offered. If none is, kDashboardPanel
// is the answer.
int frmZAV::firstPanel() const
{
    if (gFirstRunAfterSetup && offered_[0])
        return 0;
    const QString remembered = GetRegSetting(QStringLiteral("ZAVTab")).trimmed();
    bool numeric = false;
    const int index = remembered.toInt(&numeric);
    // The remembered number counts only if it is a valid index, stands in the user's own tab list
    // and is offered. A stored "5" thus needs ";5;" in tabs_; rights withdrawn since the last
    // session lead on to the choices below.
    if (numeric && tabs_.contains(QLatin1Char(';') + remembered + QLatin1Char(';')) && index >= 0 &&
        index < kPanelCount && offered_[size_t(index)])
        return index;
    if (offered_[12])
        return 12;
    for (int i = 0; i < kPanelCount; ++i)
        if (offered_[size_t(i)])
            return i;
    return kDashboardPanel;
}

// Lets the visible module react to the window coming forward, and starts the first-run question
// when it is due.
void frmZAV::Form_Activate()
{
    const int visible = visiblePanel();
    if (visible >= 0)
        if (const DashboardPanel* p = FindDashboardPanel(visible); p && offered_[size_t(visible)])
            runSafely(p->activate, *this);
    gHideMainBackground = true;
    // The flag is cleared at once, so later activations do not start the question again.
    // firstPanel also reads it, which works because loading happens in the constructor.
    if (gFirstRunAfterSetup) {
        gFirstRunAfterSetup = false;
        tmrConfigZAV_->start();
    }
    shellui::screenDefaultPointer();
}

void frmZAV::Form_Unload()
{
    // Closing the window and then destroying it both lead here; the second call must not save or
    // unload again.
    if (unloaded_)
        return;
    unloaded_ = true;
    // Layouts are saved in a pass of their own ahead of the unload steps, so that no module can
    // take its grids down before they are read.
    for (int i = 0; i < kPanelCount; ++i)
        if (const DashboardPanel* p = FindDashboardPanel(i); p && offered_[size_t(i)])
            for (const DashboardPanel::StoredLayout& stored : p->storedLayouts)
                if (const auto* grid = content_[size_t(i)]->findChild<ui::DataGrid*>(stored.gridName))
                    SaveGridLayout(*grid, stored.layoutName);
    for (int i = 0; i < kPanelCount; ++i)
        if (const DashboardPanel* p = FindDashboardPanel(i); p && offered_[size_t(i)])
            runSafely(p->unload, *this);
    // Stores the number of the panel on show, which firstPanel reads back at the next start.
    for (int i = 0; i < kPanelCount; ++i)
        if (isPanelVisible(i))
            SaveRegSetting(QString::number(i), QStringLiteral("ZAVTab"));
    // The vault connection stays open: the windows that read the vault
    // outlive the dashboard. The main window closes it at close-down.
    tmrConfigZAV_->stop();
    tmrModuleControls_->stop();
    tmrAutoNotifyIMTE_->stop();
    gDashboardOpen = false;
}

void frmZAV::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

QFrame* frmZAV::panel(int index) const
{
    // An index out of range gives null, as in the two accessors below.
    return index >= 0 && index < kPanelCount ? fraZAV_[size_t(index)] : nullptr;
}

QWidget* frmZAV::panelContent(int index) const
{
    return index >= 0 && index < kPanelCount ? content_[size_t(index)] : nullptr;
}

QLabel* frmZAV::navigationLabel(int index) const
{
    return index >= 0 && index < kPanelCount ? lblZAVControl_[size_t(index)] : nullptr;
}

// Asks for the frame's own hidden flag, not isVisible(), which would be false while the dashboard
// window itself is not on screen, as during loading or closing.
bool frmZAV::isPanelVisible(int index) const
{
    const QFrame* frame = panel(index);
    return frame && !frame->isHidden();
}

// Returns the lowest panel not hidden, or -1 if there is none; callers check for that before using
// it as an index.
int frmZAV::visiblePanel() const
{
    for (int i = 0; i < kPanelCount; ++i)
        if (isPanelVisible(i))
            return i;
    return -1;
}

bool frmZAV::isOffered(int index) const
{
    return index >= 0 && index < kPanelCount && offered_[size_t(index)];
}

// Switches panels without checking whether the module is offered and without its arrive step;
// lblZAVControl_Click does both.
void frmZAV::ShowPanel(int index)
{
    if (index < 0 || index >= kPanelCount || isPanelVisible(index))
        return;
    fraZAV_[size_t(index)]->show();
    for (int i = 0; i < kPanelCount; ++i)
        if (i != index)
            fraZAV_[size_t(i)]->hide();
}

// Works on the panel on show. Other modules are refreshed through refreshModulePanel.
void frmZAV::cmdRefreshZAV_Click()
{
    for (int i = 0; i < kPanelCount; ++i)
        if (isPanelVisible(i) && offered_[size_t(i)])
            if (const DashboardPanel* p = FindDashboardPanel(i))
                runSafely(p->refreshAll, *this);
}

void frmZAV::leaveRoomForMonitor()
{
    // The monitor tab stays on top at the screen's right edge: the margin
    // keeps the registers' grids clear of it, its buttons out or not.
    const frmZAVMonitor* monitor = frmZAVMonitor::instance();
    // Without a monitor the margin is that of the collapsed one. The width is taken at the moment
    // of the call, so the method has to run again for a later change of the monitor to count.
    const int twips = monitor && monitor->isExpanded() ? frmZAVMonitor::kExpandedWidthTwips
                                                       : frmZAVMonitor::kCollapsedGapTwips;
    outer_->setContentsMargins(4, 4, 4 + shellui::px(twips), 4);
}

// Refreshes a module even when its panel is hidden, but not one that the user is not offered.
void frmZAV::refreshModulePanel(int index)
{
    if (!isOffered(index))
        return;
    if (const DashboardPanel* p = FindDashboardPanel(index))
        runSafely(p->refreshAll, *this);
}

void frmZAV::cmdRefreshActiveTab_Click()
{
    // Sets the pointer on this widget and leaves the application-wide override alone, which the
    // mouse handlers here reset.
    setCursor(Qt::WaitCursor);
    const int visible = visiblePanel();
    if (visible >= 0 && offered_[size_t(visible)])
        if (const DashboardPanel* p = FindDashboardPanel(visible))
            runSafely(p->refreshVisible, *this);
    // The user synchronisation belongs to this button and runs whether or not a panel was
    // refreshed.
    if (gIsSqlServer == 1 && gUseNRVUsers)
        SynchNRVUsers();
    unsetCursor();
}

void frmZAV::cmdHelp_Click()
{
    for (int i = 0; i < kPanelCount; ++i)
        if (isPanelVisible(i))
            OpenHelpTopic(kPanelHelp[i]);
}

void frmZAV::lblZAVControl_Click(int index)
{
    if (!isOffered(index))
        return;
    // Read before the frames are hidden, since afterwards there would be no visible panel to
    // report.
    const int from = visiblePanel();
    // The arrive step runs while the old panel is still on show and is told which one that was, or
    // -1 for none. A click on the current panel's label skips it.
    if (from != index)
        if (const DashboardPanel* p = FindDashboardPanel(index); p && p->arrive)
            runSafely([p, from](frmZAV& board) { p->arrive(board, from); }, *this);
    for (QFrame* frame : fraZAV_)
        frame->hide();
    fraZAV_[size_t(index)]->show();
    if (!tmrModuleControls_->isActive())
        tmrModuleControls_->start();
}

// The highlight has no flag of its own; the label's text colour is the state. Anything else that
// gives a label kHoverColour would make it count as highlighted.
bool frmZAV::isHighlighted(int index) const
{
    const QLabel* label = navigationLabel(index);
    return label && label->palette().color(QPalette::WindowText) == kHoverColour;
}

void frmZAV::setHighlight(int index, bool on)
{
    QLabel* label = lblZAVControl_[size_t(index)];
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, on ? kHoverColour : kNormalColour);
    label->setPalette(palette);
    QFont font = label->font();
    font.setUnderline(on);
    label->setFont(font);
}

void frmZAV::lblZAVControl_MouseMove(int index)
{
    // Mouse moves arrive in quick succession, so a label already highlighted returns early and
    // fonts and palettes are not set again each time.
    if (index < 0 || index >= kPanelCount || isHighlighted(index))
        return;
    for (int i = 0; i < kPanelCount; ++i)
        setHighlight(i, false);
    setHighlight(index, true);
    // A running timer is left to finish, so the three seconds count from its start and not from
    // the latest move.
    if (!tmrModuleControls_->isActive())
        tmrModuleControls_->start();
}

// The pointer is on the column but not on a label, so no label stays highlighted.
void frmZAV::fraZAVControls_MouseMove()
{
    for (int i = 0; i < kPanelCount; ++i)
        setHighlight(i, false);
    splitterDragging_ = false;
    shellui::screenDefaultPointer();
}

// Clears the highlight after a while even if the pointer left by a way that sends no further mouse
// move here. A move over the same label sets it again.
void frmZAV::tmrModuleControls_Timer()
{
    tmrModuleControls_->stop();
    for (int i = 0; i < kPanelCount; ++i)
        setHighlight(i, false);
    splitterDragging_ = false;
    shellui::screenDefaultPointer();
}

void frmZAV::tmrConfigZAV_Timer()
{
    // Stopped before the message box, whose event loop would otherwise let the timer fire again
    // behind the open question.
    tmrConfigZAV_->stop();
    const QString title = QStringLiteral("ZAV - Configuration");
    const ui::Answer answer = ui::msgBox(
        QStringLiteral("Thank you for installing Zavora, the integrated quality, safety, environmental and risk "
                       "management system. You can configure Zavora to suit your own ZAV System requirements.\r\n\r\n"
                       "Do you wish to customise Zavora now?"),
        ui::Buttons::YesNo, ui::Icon::Question, title);
    if (answer != ui::Answer::Yes) {
        ui::msgBox(QStringLiteral("You can configure each Zavora module later from the main ZAV Modules menu."),
                   ui::Buttons::OKOnly, ui::Icon::Information, title);
        return;
    }
    OpenHelpTopic(1450);
    showConfig(kConfigLists);
    for (const auto& [helpContext, module] : kWalkthroughModules) {
        const ModuleCommands* commands = FindModuleCommands(module);
        // A module that is not there or has nothing to configure is passed over before its help
        // topic opens, so the user sees no help without a dialog.
        if (!commands || !commands->configure)
            continue;
        OpenHelpTopic(helpContext);
        commands->configure();
    }
    OpenHelpTopic(1440);
    showConfig(kConfigOptions);
    cmdRefreshZAV_Click();
}

void frmZAV::tmrAutoNotifyIMTE_Timer()
{
    // The interval itself marks the first tick: it is still 2000 ms then. That tick switches to
    // minutes and runs at once; the following ones are counted.
    if (tmrAutoNotifyIMTE_->interval() != kAutoNotifyMinuteMs) {
        tmrAutoNotifyIMTE_->setInterval(kAutoNotifyMinuteMs);
        autoNotifyTicks_ = 0;
        runDailyRuns();
        return;
    }
    // Ticks 1 to 1439 return here, and the 1440th starts the next run.
    if (++autoNotifyTicks_ < kAutoNotifyTicksPerDay)
        return;
    autoNotifyTicks_ = 0;
    runDailyRuns();
}

// Runs the daily step of every offered module that wants one for the current user, with the timer
// stopped meanwhile.
void frmZAV::runDailyRuns()
{
    // No tick while a run lasts (its boxes and windows run their own event
    // loops); the next day counts from its end.
    const bool active = tmrAutoNotifyIMTE_->isActive();
    tmrAutoNotifyIMTE_->stop();
    // Restarts the timer when the method is left, also by an exception. It holds unloaded_ by
    // reference, because the dashboard can be closed during a run; the value at the end counts,
    // and after an unload the timer stays off.
    struct Resume
    {
        QTimer* timer;
        bool active;
        const bool& unloaded;
        ~Resume()
        {
            if (active && !unloaded)
                timer->start();
        }
    } resume{tmrAutoNotifyIMTE_, active, unloaded_};
    // wantsDailyRun is asked anew for each run, so a change in the current user's settings takes
    // effect without reloading the dashboard.
    for (int i = 0; i < kPanelCount; ++i)
        if (const DashboardPanel* p = FindDashboardPanel(i); p && offered_[size_t(i)] && p->dailyRun && p->wantsDailyRun
                                                             && p->wantsDailyRun(gCurrentUser))
            p->dailyRun();
}

PanelSplitter* frmZAV::addSplitter(int index, PanelSplitter::Spec spec, QWidget* parent)
{
    // The new splitter belongs to its parent widget, or to the dashboard if none is given; the
    // caller does not delete it.
    return new PanelSplitter(*this, index, std::move(spec), parent ? parent : this);
}

void frmZAV::setStatusText(const QString& text)
{
    txtStatus_->setText(text);
}

QString frmZAV::statusText() const
{
    return txtStatus_->text();
}

// Turns mouse events of the labels, the navigation column and the panels into the calls that
// handle them. Moves are passed on afterwards, so the widgets still get them.
bool frmZAV::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == fraZAVControls_) {
            fraZAVControls_MouseMove();
        } else {
            for (int i = 0; i < kPanelCount; ++i) {
                if (watched == lblZAVControl_[size_t(i)]) {
                    lblZAVControl_MouseMove(i);
                    break;
                }
                if (watched == fraZAV_[size_t(i)]) {
                    // Over a panel the override pointer comes off, so a shape set elsewhere does
                    // not stick.
                    shellui::screenDefaultPointer();
                    break;
                }
            }
        }
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < kPanelCount; ++i)
            if (watched == lblZAVControl_[size_t(i)]) {
                lblZAVControl_Click(i);
                // The release is used up here, since the label has nothing more to do with it.
                // Other buttons fall through to the default handling.
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

// Covers the gaps between the child widgets, where the dashboard itself receives the move and no
// filter is involved.
void frmZAV::mouseMoveEvent(QMouseEvent* event)
{
    splitterDragging_ = false;
    shellui::screenDefaultPointer();
    QWidget::mouseMoveEvent(event);
}

}  // namespace zav
