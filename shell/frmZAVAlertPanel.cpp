#include "shell/frmZAVAlertPanel.h"

#include "core/TextHelpers.h"
#include "platform/ui/DataGrid.h"
#include "shell/Help.h"
#include "shell/ShellRegistry.h"
#include "shell/ShellUi.h"
#include "users/AlertLists.h"
#include "users/UserAlerts.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace zav {

const QColor frmZAVAlertPanel::kAlertColour(255, 192, 192);
const QColor frmZAVAlertPanel::kEquipmentColour(255, 224, 192);

namespace {

struct Shown
{
    const char* column;
    const char* caption;
    int widthTwips;
};

struct PageDef
{
    const char* frameCaption;
    const char* grid;
    const char* prefix;
    int help;
    std::initializer_list<Shown> columns;
};

const Shown kAction{"ActionDescription", "Action Required", 4700};
const Shown kByWhen{"ByWhen", "For Action By", 1400};
const Shown kPriority{"PriorityLevel", "Priority", 1100};
const Shown kModule{"ZAVModule", "ZAV Module", 1600};

const PageDef kPages[frmZAVAlertPanel::kPageCount] = {
    {"You are ALERTED to the following Improvement Requests: ", "ssgrdSIRAlerts",
     "ZAV - Improvement Request Alerts for ", 1370,
     {{"SIRReference", "Identifier", 1300},
      {"SIRDetails", "Improvement Requested", 4100},
      {"IssuedTo", "Issued To", 1600},
      {"RiskLevel", "Risk Level", 1100}}},
    {"You are ALERTED to the  following Corrective Actions:  ", "ssgrdCorrectiveActionAlerts",
     "ZAV - Corrective Action Alerts for ", 1640,
     {{"ActionDescription", "Action Required", 3800}, {"ByWho", "Assigned To", 1700}, kPriority, kModule}},
    {"You are ALERTED to the following Review Actions:  ", "ssgrdReviewActionAlerts",
     "ZAV - Review Action Alerts for ", 1620, {kAction, kByWhen, kPriority}},
    {"The following Improvement requests have been issued to you:  ", "ssgrdSIR", "ZAV - Improvement Requests for ",
     1630,
     {{"SIRReference", "Identifier", 1300},
      {"SIRDetails", "Improvement Requested", 4300},
      {"ResponseDue", "Respond By", 1400},
      {"RiskLevel", "Risk Level", 1100}}},
    {"The following Corrective Actions have been assigned to you:  ", "ssgrdCorrectiveActions",
     "ZAV - Corrective Actions for ", 1380,
     {{"ActionDescription", "Action Required", 3500}, kByWhen, kPriority, kModule}},
    {"The following Review Actions have been assigned to you:  ", "ssgrdReviewActions", "ZAV - Review Actions for ",
     1390, {kAction, kByWhen, kPriority}},
    {"The following Risks && Opportunities have been assigned to you:  ", "ssgrdRisk",
     "ZAV - Risks & Opportunities for ", 1420,
     {{"ROReference", "Identifier", 1300},
      {"RODetails", "Risk/Opportunity", 4200},
      {"ResidualRisk", "Residual Risk", 1300},
      {"NextReviewDate", "Next Review", 1400}}},
    {"The following Risk Actions have been assigned to you:  ", "ssgrdRiskActions", "ZAV - Risk Actions for ", 1640,
     {kAction, kByWhen, kPriority}},
    {"You are NOTIFIED the following IMTE Items require servicing: ", "ssgrdIMTE",
     "IMTE - Item Service Notifications for ", 1410, {}},
};

// The equipment columns the load moves to display positions 4 to 7.
constexpr const char* kEquipmentMoved[] = {"Status", "NextService", "Indicator", "ServiceType"};

bool isAlertPage(int page)
{
    return page >= 0 && page <= 2;
}

QList<ui::GridColumn> plainColumns(const QStringList& names)
{
    QList<ui::GridColumn> columns;
    for (const QString& name : names)
        columns.append({.name = name, .caption = name, .widthTwips = 1440, .hidden = true});
    return columns;
}

// Only the page's own columns show, with their captions and widths.
void showColumns(ui::DataGrid& grid, const PageDef& def)
{
    if (def.columns.size() == 0)
        return;
    for (int c = 0; c < grid.columnCount(); ++c)
        grid.setColumnHidden(c, true);
    for (const Shown& shown : def.columns) {
        const QString name = QString::fromLatin1(shown.column);
        const int column = grid.columnIndex(name);
        if (column < 0)
            continue;
        grid.setColumnHidden(column, false);
        grid.setColumnCaption(name, QString::fromUtf8(shown.caption));
        grid.setColumnWidthTwips(column, shown.widthTwips);
    }
}

}  // namespace

frmZAVAlertPanel::frmZAVAlertPanel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZAVAlertPanel"));
    setWindowTitle(QStringLiteral("ZAV - User Alert Panel"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(shellui::px(8835), shellui::px(4935));
    buildControls();
    setColour(kAlertColour, false);
    Form_Load();
}

frmZAVAlertPanel::~frmZAVAlertPanel() = default;

void frmZAVAlertPanel::buildControls()
{
    for (int i = 0; i < kPageCount; ++i) {
        const PageDef& def = kPages[i];
        auto* frame = new QGroupBox(QString::fromUtf8(def.frameCaption).replace(QStringLiteral("&&"), QStringLiteral("&")),
                                    this);
        frame->setObjectName(shellui::arrayName(QStringLiteral("fraAlerts"), i));
        frame->setGeometry(shellui::px(75), shellui::px(120), shellui::px(8655), shellui::px(4215));
        shellui::setBackground(frame, Qt::white);
        auto* grid = new ui::DataGrid(QString::fromLatin1(def.grid), frame);
        grid->setGeometry(shellui::px(120), shellui::px(480), shellui::px(8385), shellui::px(3585));
        // The registers give every page its columns; the user's own alerts
        // (pages 0-2) show only the page's, under their names.
        if (const AlertPageSource* source = FindAlertPage(i)) {
            if (isAlertPage(i)) {
                QStringList names;
                for (const ui::GridColumn& column : source->columns)
                    names << column.name;
                grid->setColumns(plainColumns(names));
            } else {
                grid->setColumns(source->columns);
            }
        }
        showColumns(*grid, def);
        grid->verticalHeader()->setDefaultSectionSize(shellui::px(i == 8 ? 280 : 675));
        if (i >= 3 && i <= 7)
            connect(grid, &ui::DataGrid::headClick, this, [this, i](int column) { headClick(i, column); });
        frame->hide();
        fraAlerts_[size_t(i)] = frame;
        grids_[size_t(i)] = grid;
    }

    cmdHelp_ = new QToolButton(this);
    cmdHelp_->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp_->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    cmdHelp_->setGeometry(shellui::px(240), shellui::px(4440), shellui::px(450), shellui::px(450));
    connect(cmdHelp_, &QToolButton::clicked, this, [this] { cmdHelp_Click(); });

    cmdRespond_ = new QPushButton(QStringLiteral("Respond"), this);
    cmdRespond_->setObjectName(QStringLiteral("cmdRespond"));
    cmdRespond_->setGeometry(shellui::px(6255), shellui::px(4455), shellui::px(1455), shellui::px(375));
    cmdRespond_->hide();
    connect(cmdRespond_, &QPushButton::clicked, this, [this] { cmdRespond_Click(); });

    cmdAcknowledge_ = new QPushButton(QStringLiteral("Acknowledge"), this);
    cmdAcknowledge_->setObjectName(QStringLiteral("cmdAcknowledge"));
    cmdAcknowledge_->setGeometry(shellui::px(6240), shellui::px(4460), shellui::px(1455), shellui::px(375));
    connect(cmdAcknowledge_, &QPushButton::clicked, this, [this] { cmdAcknowledge_Click(); });

    cmdClose_ = new QPushButton(QStringLiteral("Close"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    cmdClose_->setGeometry(shellui::px(7800), shellui::px(4460), shellui::px(855), shellui::px(375));
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    for (QPushButton* button : {cmdRespond_, cmdClose_})
        button->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(255, 192, 192); }"));

    tmrFlashBackground_ = new QTimer(this);
    tmrFlashBackground_->setObjectName(QStringLiteral("tmrFlashBackground"));
    tmrFlashBackground_->setInterval(500);
    connect(tmrFlashBackground_, &QTimer::timeout, this, [this] { tmrFlashBackground_Timer(); });
}

void frmZAVAlertPanel::Form_Load()
{
    const int user = gCurrentUser.UserID;
    RetrieveImprovementAlerts(*grids_[0], user);
    RetrieveActionAlerts(*grids_[1], -1, user);
    RetrieveActionAlerts(*grids_[2], 2, user);
    for (int i = 3; i < kPageCount; ++i) {
        const AlertPageSource* source = FindAlertPage(i);
        if (!source || !source->fill)
            continue;
        source->fill(*grids_[size_t(i)]);
    }
    ui::DataGrid& equipment = *grids_[8];
    int position = 4;
    for (const char* name : kEquipmentMoved) {
        const int column = equipment.columnIndex(QString::fromLatin1(name));
        if (column >= 0)
            equipment.moveColumn(column, position++);
    }
    for (int i = 0; i < kPageCount; ++i)
        if (grids_[size_t(i)]->rowCount() > 0) {
            showPage(i, false);
            return;
        }
    fraAlerts_[0]->show();
}

void frmZAVAlertPanel::showPage(int index, bool reachedByClose)
{
    for (int i = 0; i < kPageCount; ++i)
        fraAlerts_[size_t(i)]->setVisible(i == index);
    if (isAlertPage(index)) {
        setColour(kAlertColour, true);
        if (!reachedByClose)
            tmrFlashBackground_->start();
        cmdAcknowledge_->move(cmdRespond_->pos());
        cmdAcknowledge_->show();
        cmdRespond_->hide();
    } else {
        tmrFlashBackground_->stop();
        setColour(index == 8 ? kEquipmentColour : shellui::buttonFace(), false);
        cmdAcknowledge_->hide();
        cmdRespond_->show();
        if (!reachedByClose || index >= 4)
            cmdRespond_->setEnabled(true);
    }
    QString prefix = QString::fromUtf8(kPages[index].prefix);
    if (index == 7 && reachedByClose)
        prefix = QStringLiteral("ZAV - Risk & Opportunity Actions for ");
    setWindowTitle(prefix + SwapNameOrder(gCurrentUser.UserName));
}

void frmZAVAlertPanel::setColour(const QColor& colour, bool alertPages)
{
    colour_ = colour;
    shellui::setBackground(this, colour);
    for (int i = 0; i < 3; ++i)
        shellui::setBackground(fraAlerts_[size_t(i)], alertPages ? colour : QColor(Qt::white));
}

QColor frmZAVAlertPanel::backgroundColour() const
{
    return colour_;
}

int frmZAVAlertPanel::visiblePage() const
{
    for (int i = 0; i < kPageCount; ++i)
        if (!fraAlerts_[size_t(i)]->isHidden())
            return i;
    return -1;
}

ui::DataGrid* frmZAVAlertPanel::grid(int page) const
{
    return page >= 0 && page < kPageCount ? grids_[size_t(page)] : nullptr;
}

QGroupBox* frmZAVAlertPanel::page(int index) const
{
    return index >= 0 && index < kPageCount ? fraAlerts_[size_t(index)] : nullptr;
}

void frmZAVAlertPanel::cmdClose_Click()
{
    const int current = visiblePage();
    for (int next = std::max(current + 1, 1); next < kPageCount; ++next)
        if (grids_[size_t(next)]->rowCount() > 0) {
            showPage(next, true);
            return;
        }
    tmrFlashBackground_->stop();
    accept();
}

void frmZAVAlertPanel::cmdAcknowledge_Click()
{
    const int current = visiblePage();
    if (!isAlertPage(current))
        return;
    ui::DataGrid& g = *grids_[size_t(current)];
    const int row = g.currentRow();
    if (g.rowCount() == 0 || row < 0)
        return;
    const int user = gCurrentUser.UserID;
    if (current == 0) {
        AlertIRUsers(g.cell(row, QStringLiteral("SIRID")).toInt(), 0, user, QStringLiteral("CLEAR"));
        RetrieveImprovementAlerts(g, user);
    } else {
        AlertActionUsers(g.cell(row, QStringLiteral("ActionID")).toInt(), 0, user, QStringLiteral("CLEAR"));
        RetrieveActionAlerts(g, current == 2 ? 2 : -1, user);
    }
}

void frmZAVAlertPanel::cmdRespond_Click()
{
    const int current = visiblePage();
    if (current < 3)
        return;
    const AlertPageSource* source = FindAlertPage(current);
    ui::DataGrid& g = *grids_[size_t(current)];
    if (!source || !source->respond || g.rowCount() == 0)
        return;
    source->respond(g);
    if (g.rowCount() == 0)
        cmdRespond_->setEnabled(false);
}

void frmZAVAlertPanel::cmdHelp_Click()
{
    const int current = visiblePage();
    if (current >= 0)
        OpenHelpTopic(kPages[current].help);
}

void frmZAVAlertPanel::headClick(int pageIndex, int column)
{
    if (pageIndex < 3 || pageIndex > 7)
        return;
    if (const AlertPageSource* source = FindAlertPage(pageIndex); source && source->headClick)
        source->headClick(*grids_[size_t(pageIndex)], column);
}

void frmZAVAlertPanel::tmrFlashBackground_Timer()
{
    setColour(colour_ == shellui::buttonFace() ? kAlertColour : shellui::buttonFace(), true);
}

}  // namespace zav
