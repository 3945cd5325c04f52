/*
 * Shows the user's alerts and open assignments in nine stacked frames, each holding a grid
 * described by the AlertPageSource that FindAlertPage gives. The constructor builds all frames,
 * fills all grids, then opens the first page with rows. No page number is stored: visiblePage()
 * works it out from the frames' hidden flags, and the button handlers ask it before they act.
 * showPage() is the switch between pages and sets the colour, buttons, title and flashing
 * together. The flash timer shares colour_ with setColour(), which it reads to decide the next
 * colour.
 */
#include "shell/frmZAVAlertPanel.h"

#include "core/TextHelpers.h"
#include "platform/ui/DataGrid.h"
#include "shell/Help.h"
#include "shell/ShellRegistry.h"
#include "shell/ShellUi.h"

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

// The -1 that visiblePage() returns when no page shows also fails this test.
bool isAlertPage(int page)
{
    return page >= 0 && page <= 2;
}

// All columns start hidden, captioned with their own names and one inch wide (1440 twips);
// showColumns() then reveals the ones the page lists.
QList<ui::GridColumn> plainColumns(const QStringList& names)
{
    QList<ui::GridColumn> columns;
    for (const QString& name : names)
        columns.append({.name = name, .caption = name, .widthTwips = 1440, .hidden = true});
    return columns;
}

// Only the page's own columns show, with their captions and widths.
void showColumns(ui::DataGrid& grid, const AlertPageSource& source)
{
    // With no list the columns stay as setColumns() left them: hidden on pages 0 to 2, as the
    // module declared them on the others.
    if (source.shown.isEmpty())
        return;
    // Hidden columns remain in the grid, so their values can still be read by name.
    for (int c = 0; c < grid.columnCount(); ++c)
        grid.setColumnHidden(c, true);
    for (const AlertPageSource::ShownColumn& shown : source.shown) {
        const int column = grid.columnIndex(shown.name);
        if (column < 0)
            continue;
        grid.setColumnHidden(column, false);
        grid.setColumnCaption(shown.name, shown.caption);
        grid.setColumnWidthTwips(column, shown.widthTwips);
    }
}

// A page no module registered: an empty frame and grid.
const AlertPageSource& unregisteredPage()
{
    // Static, because pageSource() hands out a reference that must outlive the call.
    static const AlertPageSource page;
    return page;
}

// Gives callers a source to read without a null test; an unregistered page yields empty captions
// and no functions.
const AlertPageSource& pageSource(int page)
{
    const AlertPageSource* source = FindAlertPage(page);
    return source ? *source : unregisteredPage();
}

}  // namespace

frmZAVAlertPanel::frmZAVAlertPanel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZAVAlertPanel"));
    setWindowTitle(QStringLiteral("ZAV - User Alert Panel"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(shellui::px(8835), shellui::px(4935));
    // The controls come first, since setColour() paints the frames and Form_Load() fills the
    // grids. Form_Load() comes last, because the page it opens sets its own colour, which a later
    // setColour() would overwrite.
    buildControls();
    setColour(kAlertColour, false);
    Form_Load();
}

frmZAVAlertPanel::~frmZAVAlertPanel() = default;

void frmZAVAlertPanel::buildControls()
{
    for (int i = 0; i < kPageCount; ++i) {
        const AlertPageSource& source = pageSource(i);
        auto* frame = new QGroupBox(QString(source.frameCaption).replace(QStringLiteral("&&"), QStringLiteral("&")), this);
        frame->setObjectName(shellui::arrayName(QStringLiteral("fraAlerts"), i));
        frame->setGeometry(shellui::px(75), shellui::px(120), shellui::px(8655), shellui::px(4215));
        shellui::setBackground(frame, Qt::white);
        auto* grid = new ui::DataGrid(source.gridName, frame);
        grid->setGeometry(shellui::px(120), shellui::px(480), shellui::px(8385), shellui::px(3585));
        // The registers give every page its columns; the user's own alerts
        // (pages 0-2) show only the page's, under their names.
        if (isAlertPage(i)) {
            QStringList names;
            for (const ui::GridColumn& column : source.columns)
                names << column.name;
            grid->setColumns(plainColumns(names));
        } else {
            grid->setColumns(source.columns);
        }
        showColumns(*grid, source);
        grid->verticalHeader()->setDefaultSectionSize(shellui::px(source.rowHeightTwips));
        // Page 8 gets no header clicks; headClick() tests the same range again because it can also
        // be called directly.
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
    // Half a second per colour, so a full flash takes one second. showPage() starts the timer.
    tmrFlashBackground_->setInterval(500);
    connect(tmrFlashBackground_, &QTimer::timeout, this, [this] { tmrFlashBackground_Timer(); });
}

// Fills every page before choosing one, as both the choice here and the later steps of
// cmdClose_Click() go by row counts.
void frmZAVAlertPanel::Form_Load()
{
    for (int i = 0; i < kPageCount; ++i) {
        const AlertPageSource& source = pageSource(i);
        ui::DataGrid& grid = *grids_[size_t(i)];
        if (source.fill)
            source.fill(grid);
        // Named columns move to positions 4, 5 and so on. A name the grid lacks uses up no
        // position: of three names with the second missing, the first goes to 4 and the third to
        // 5.
        int position = 4;
        for (const QString& name : source.movedColumns) {
            const int column = grid.columnIndex(name);
            if (column >= 0)
                grid.moveColumn(column, position++);
        }
    }
    for (int i = 0; i < kPageCount; ++i)
        if (grids_[size_t(i)]->rowCount() > 0) {
            showPage(i, false);
            return;
        }
    // With no rows anywhere the first frame shows without showPage(), so the plain title stays and
    // nothing flashes.
    fraAlerts_[0]->show();
}

void frmZAVAlertPanel::showPage(int index, bool reachedByClose)
{
    for (int i = 0; i < kPageCount; ++i)
        fraAlerts_[size_t(i)]->setVisible(i == index);
    if (isAlertPage(index)) {
        setColour(kAlertColour, true);
        // A page reached by Close leaves the timer as it is: if the first alert page started the
        // flashing, it goes on.
        if (!reachedByClose)
            tmrFlashBackground_->start();
        // The two buttons take turns in one place, so Acknowledge moves exactly onto Respond.
        cmdAcknowledge_->move(cmdRespond_->pos());
        cmdAcknowledge_->show();
        cmdRespond_->hide();
    } else {
        // A timer left running would paint the alert colour over this page's own at the next tick.
        tmrFlashBackground_->stop();
        const QColor background = pageSource(index).background;
        setColour(background.isValid() ? background : shellui::buttonFace(), false);
        cmdAcknowledge_->hide();
        cmdRespond_->show();
        // Page 3 reached by Close needs no enabling: Respond is disabled only from page 3 on, and
        // Close only moves forward.
        if (!reachedByClose || index >= 4)
            cmdRespond_->setEnabled(true);
    }
    const AlertPageSource& source = pageSource(index);
    const QString& prefix =
        reachedByClose && !source.closeTitlePrefix.isEmpty() ? source.closeTitlePrefix : source.titlePrefix;
    setWindowTitle(prefix + SwapNameOrder(gCurrentUser.UserName));
}

// With alertPages set, the frames of pages 0 to 2 take the window's colour, otherwise white. The
// colour is kept for the timer to compare with.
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
    // isHidden() reads the frame's own flag; isVisible() would be false for every frame until the
    // dialog itself is on screen.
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

// Searches forward only and skips empty pages: from page 2 it tries 3, 4 and so on up to 8. With
// no page visible, current is -1 and the search starts at 1. When nothing is left, the dialog
// closes as accepted.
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
    // Without a selected row nothing is acknowledged. Any change to the rows is up to the module's
    // function; the panel stays on this page.
    const int row = g.currentRow();
    if (g.rowCount() == 0 || row < 0)
        return;
    if (const AlertPageSource& source = pageSource(current); source.acknowledge)
        source.acknowledge(g);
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
    // Counted again, because the module's function may have removed the last row. The button stays
    // disabled until showPage() opens a later page.
    if (g.rowCount() == 0)
        cmdRespond_->setEnabled(false);
}

void frmZAVAlertPanel::cmdHelp_Click()
{
    const int current = visiblePage();
    // A topic of zero or less means that the page has no help.
    if (current >= 0 && pageSource(current).helpTopic > 0)
        OpenHelpTopic(pageSource(current).helpTopic);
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
    // Any colour other than the button face turns into the button face, and that turns into the
    // alert colour, so the two alternate from whichever is showing.
    setColour(colour_ == shellui::buttonFace() ? kAlertColour : shellui::buttonFace(), true);
}

}  // namespace zav
