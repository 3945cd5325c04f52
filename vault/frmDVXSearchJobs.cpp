/*
 * Runs a modal dialog that narrows a job list by filter and passes the chosen job back through the
 * shared gJobSearch. SearchVaultJobs fills gJobSearch before the constructor copies it into the
 * widgets and lists the jobs. After that, each filter change goes through RefreshJobsList, which
 * writes the widgets back to gJobSearch and lists again through listJobs. While loading_ is set,
 * the widgets' change handlers do nothing, so code can fill several of them without a listing for
 * each. Selecting saves the job and sets its number; closing puts back the job ID the dialog
 * opened with.
 */
#include "vault/frmDVXSearchJobs.h"

#include "core/AccessRights.h"
#include "core/ConfigStores.h"
#include "lists/DetailsListSources.h"
#include "lists/ReferenceSavers.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WidgetHelpers.h"
#include "vault/VaultJobs.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zav {

namespace {

// RefreshJobsList joins these times to the picked dates so that the range takes in both end days:
// from 00:00:00 on the first to 23:59:59 on the last.
const QTime kDayStart(0, 0, 0);
const QTime kDayEnd(23, 59, 59);

}  // namespace

frmDVXSearchJobs::frmDVXSearchJobs(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDVXSearchJobs"));
    setWindowTitle(QStringLiteral("Tolvex - Search Jobs"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    // Must come first: everything below uses the widgets it creates. loading_ is still true from
    // its initialiser, so filling them triggers no listing.
    build();

    // Opening: the filter as the last search left it, the caller's dates
    // and job; changes made here do not read the list again.
    txtJobNo_->setText(gJobSearch.JobNoLike);
    txtJobName_->setText(gJobSearch.JobNameLike);
    txtClientName_->setText(gJobSearch.ClientNameLike);
    if (gJobSearch.IncludeClosed)
        chkClosedJobs_->setChecked(true);
    const QDateTime now = sys::now();
    // An unset date falls back to 1 January 2000 for the start and to today for the end.
    dtpStartedFrom_->setDate(gJobSearch.StartedFrom.isValid() ? gJobSearch.StartedFrom.date() : QDate(2000, 1, 1));
    dtpStartedTo_->setDate(gJobSearch.StartedTo.isValid() ? gJobSearch.StartedTo.date() : now.date());
    // Kept before the listing overwrites SelectedJobID; reject() restores it.
    openedWithJobID_ = gJobSearch.SelectedJobID;
    // This first listing uses the dates in gJobSearch with their times as the caller gave them.
    // The end is widened to 23:59:59 only once RefreshJobsList runs.
    gJobSearch.SelectedJobID = listJobs();
    lastRowJobID_ = gJobSearch.SelectedJobID;
    ArrangeFilterPanel(GetConfigValue(QStringLiteral("HKLU"), QStringLiteral("JobFilter")));
    loading_ = false;
}

void frmDVXSearchJobs::build()
{
    using ui::named;
    // Positions are in twips from the corner of the widget's own parent, so controls inside
    // fraFindJobs_ move with the panel.
    const auto at = [this](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(ui::twips(this, left), ui::twips(this, top), ui::twips(this, width), ui::twips(this, height));
    };

    fraFindJobs_ = named<QGroupBox>("fraFindJobs", QStringLiteral("Find Matching Jobs: "), this);
    // At the side the panel lies over the grid and must hide it.
    fraFindJobs_->setAutoFillBackground(true);
    const auto label = [&](const QString& text, int left, int top) {
        auto* l = new QLabel(text, fraFindJobs_);
        // Set 30 twips lower to sit level with the taller box beside it: for top 360 the caption
        // spans 390 to 675 and the box 360 to 690.
        at(l, left, top + 30, 1300, 285);
        return l;
    };
    const auto box = [&](const char* name, const QString& tip, int top) {
        auto* b = named<QLineEdit>(name, fraFindJobs_);
        b->setToolTip(tip);
        b->setMaxLength(100);
        at(b, 1440, top, 2520, 330);
        connect(b, &QLineEdit::textChanged, this, [this] {
            if (!loading_)
                RefreshJobsList();
        });
        return b;
    };
    label(QStringLiteral("Job No:"), 120, 360);
    txtJobNo_ = box("txtJobNo", QStringLiteral("Include only Job Numbers LIKE this "), 360);
    label(QStringLiteral("Job Name:"), 120, 720);
    txtJobName_ = box("txtJobName", QStringLiteral("Include only Job Names LIKE this "), 720);
    label(QStringLiteral("Client Name:"), 120, 1080);
    txtClientName_ = box("txtClientName", QStringLiteral("Include only Client Names LIKE this "), 1080);
    lblStartedFrom_ = label(QStringLiteral("Started From:"), 120, 1480);
    dtpStartedFrom_ = new ui::DatePicker(QStringLiteral("dtpStartedFrom"), fraFindJobs_);
    at(dtpStartedFrom_, 1440, 1480, 1560, 330);
    lblStartedTo_ = label(QStringLiteral("To:"), 3060, 1480);
    // Gets no position here, because its place depends on the layout; ArrangeFilterPanel sets it,
    // as it does for the Clear button, the frames and the bottom buttons.
    dtpStartedTo_ = new ui::DatePicker(QStringLiteral("dtpStartedTo"), fraFindJobs_);
    for (ui::DatePicker* picker : {dtpStartedFrom_, dtpStartedTo_})
        connect(picker, &ui::DatePicker::dateChanged, this, [this] {
            if (!loading_)
                RefreshJobsList();
        });
    chkClosedJobs_ = named<QCheckBox>("chkClosedJobs", QStringLiteral("Include Closed Jobs"), fraFindJobs_);
    // Hidden, but still carries the flag: the constructor ticks it from gJobSearch.IncludeClosed
    // and RefreshJobsList reads it back on every refresh.
    chkClosedJobs_->setVisible(false);
    connect(chkClosedJobs_, &QCheckBox::toggled, this, [this] {
        if (!loading_)
            RefreshJobsList();
    });
    cmdClear_ = named<QPushButton>("cmdClear", QStringLiteral("&Clear"), fraFindJobs_);
    connect(cmdClear_, &QPushButton::clicked, this, [this] { cmdClear_Click(); });

    cmdFindPanel_ = named<QPushButton>("cmdFindPanel", QStringLiteral("X"), this);
    cmdFindPanel_->setToolTip(QStringLiteral("Click to re-arrange filter panel "));
    // Makes Qt send the hover events on which eventFilter opens the side panel.
    cmdFindPanel_->setAttribute(Qt::WA_Hover);
    cmdFindPanel_->installEventFilter(this);
    connect(cmdFindPanel_, &QPushButton::clicked, this, [this] { cmdFindPanel_Click(); });

    fraJobsList_ = named<QGroupBox>("fraJobsList", QString(), this);
    ssgrdJobsList_ = new ui::DataGrid(QStringLiteral("ssgrdJobsList"), fraJobsList_);
    ssgrdJobsList_->setToolTip(QStringLiteral("NRV Jobs List"));
    // JobID has zero width but must stay, since the handlers read the job's key from it by column
    // name.
    ssgrdJobsList_->setColumns({ui::gridColumn("JobID", "JobID", 0, true), ui::gridColumn("JobNumber", "Job No", 1300),
                                ui::gridColumn("JobName", "Job Name", 2400),
                                ui::gridColumn("ClientName", "Client Name", 1600),
                                ui::gridColumn("DateStarted", "Started", 2300)});
    ssgrdJobsList_->setAllowUpdate(false);
    ssgrdJobsList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Qt delivers mouse presses in a scrolling view to its viewport, so a filter on the grid
    // itself would miss them.
    ssgrdJobsList_->viewport()->installEventFilter(this);
    connect(ssgrdJobsList_, &ui::DataGrid::headClick, this, [this](int column) { ssgrdJobsList_HeadClick(column); });
    connect(ssgrdJobsList_, &ui::DataGrid::currentRowChanged, this, [this](int row, int) {
        if (row < 0)
            return;
        const int job = ssgrdJobsList_->cell(row, QStringLiteral("JobID")).toInt();
        // Compares jobs, not row numbers: when a new listing moves the same job to another row,
        // selection and gJobSearch are left alone.
        if (job == lastRowJobID_)
            return;
        lastRowJobID_ = job;
        ssgrdJobsList_->clearSelection();
        ssgrdJobsList_->addSelectedRow(row);
        gJobSearch.SelectedJobID = job;
    });
    // Covers a click on the row that is already current, which raises no row change.
    connect(ssgrdJobsList_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            gJobSearch.SelectedJobID = ssgrdJobsList_->cell(index.row(), QStringLiteral("JobID")).toInt();
    });
    connect(ssgrdJobsList_, &ui::DataGrid::rowDoubleClicked, this, [this](int) { cmdSelectJob_Click(); });

    Frame1_ = named<QWidget>("Frame1", this);
    // Without tracking, Qt reports mouse moves only while a button is held, and moving over this
    // strip would not hide the side panel.
    Frame1_->setMouseTracking(true);
    Frame1_->installEventFilter(this);
    cmdAddToZAV_ = named<QPushButton>("cmdAddToZAV", QStringLiteral("&Add to ZAV"), this);
    cmdSelectJob_ = named<QPushButton>("cmdSelectJob", QStringLiteral("&Select"), this);
    cmdClose_ = named<QPushButton>("cmdClose", QStringLiteral("C&lose"), this);
    cmdSelectJob_->setDefault(true);
    connect(cmdAddToZAV_, &QPushButton::clicked, this, [this] { cmdAddToZAV_Click(); });
    connect(cmdSelectJob_, &QPushButton::clicked, this, [this] { cmdSelectJob_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmDVXSearchJobs::ArrangeFilterPanel(const QString& layout)
{
    const auto at = [this](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(ui::twips(this, left), ui::twips(this, top), ui::twips(this, width), ui::twips(this, height));
    };
    // Only the exact text "LEFT" gives the side layout; a missing or unknown setting gives the top
    // one.
    sideLayout_ = layout == QLatin1String("LEFT");
    const int width = 8610;
    const int buttonsTop = sideLayout_ ? 4485 : 6400;
    // Leaves room below the buttons in both layouts: at the side they end at 4485 + 375 = 4860 of
    // 4980, at the top at 6400 + 375 = 6775 of 6900.
    setFixedSize(ui::twips(this, width), ui::twips(this, (sideLayout_ ? 5400 : 7320) - 420));
    // The list ends 60 twips above the buttons and keeps nearly the same height either way: 4485 -
    // 60 - 60 = 4365 at the side, 6400 - 1980 - 60 = 4360 at the top.
    at(fraJobsList_, 285, sideLayout_ ? 60 : 1980, 8175, buttonsTop - (sideLayout_ ? 60 : 1980) - 60);
    // Must follow the line above, as it fits the grid to the frame's new inner area.
    ssgrdJobsList_->setGeometry(fraJobsList_->contentsRect().adjusted(4, 4, -4, -4));
    at(cmdFindPanel_, 30, 60, 225, sideLayout_ ? 4275 : 6200);
    at(Frame1_, 0, sideLayout_ ? 4320 : buttonsTop - 60, width, 660);
    at(cmdAddToZAV_, 4695, buttonsTop, 1215, 375);
    at(cmdSelectJob_, 5970, buttonsTop, 1215, 375);
    at(cmdClose_, 7245, buttonsTop, 1215, 375);
    if (sideLayout_) {
        at(fraFindJobs_, 285, 90, 4200, 4290);
        lblStartedTo_->setText(QStringLiteral("Started To:"));
        at(lblStartedTo_, 120, 1870, 1300, 285);
        at(dtpStartedTo_, 1440, 1840, 1560, 330);
        at(cmdClear_, 2880, 3840, 1095, 375);
        showSidePanel(true);
    } else {
        at(fraFindJobs_, 285, 90, 8175, 1890);
        lblStartedTo_->setText(QStringLiteral("To:"));
        at(lblStartedTo_, 3060, 1510, 360, 285);
        at(dtpStartedTo_, 3420, 1480, 1560, 330);
        at(cmdClear_, 7200 - 240, 1440, 1095, 375);
        // The side layout may have left the panel hidden.
        fraFindJobs_->show();
        cmdFindPanel_->setText(QStringLiteral("X"));
    }
    // The strip spans the button row, so it goes beneath the buttons to leave them their clicks;
    // the panel goes on top because at the side it overlaps the grid.
    Frame1_->lower();
    fraFindJobs_->raise();
}

void frmDVXSearchJobs::showSidePanel(bool shown)
{
    fraFindJobs_->setVisible(shown);
    if (shown)
        fraFindJobs_->raise();
    cmdFindPanel_->setText(shown ? QStringLiteral("<") : QStringLiteral(">"));
}

void frmDVXSearchJobs::cmdFindPanel_Click()
{
    const QString layout = sideLayout_ ? QStringLiteral("TOP") : QStringLiteral("LEFT");
    ArrangeFilterPanel(layout);
    SaveConfigValue(QStringLiteral("HKLU"), layout, QStringLiteral("JobFilter"));
}

// Slides the side panel out on hover over its button, and away on a press in the grid or a move
// over the bottom strip. Events are watched, not consumed here, so the press that hides the panel
// can still pick a row. sideLayout_ stays false until build() has finished, which keeps this from
// using ssgrdJobsList_ while it is still null.
bool frmDVXSearchJobs::eventFilter(QObject* watched, QEvent* event)
{
    if (sideLayout_) {
        const QEvent::Type type = event->type();
        if (watched == ssgrdJobsList_->viewport() && type == QEvent::MouseButtonPress && fraFindJobs_->isVisible())
            showSidePanel(false);
        else if (watched == Frame1_ && type == QEvent::MouseMove && fraFindJobs_->isVisible())
            showSidePanel(false);
        else if (watched == cmdFindPanel_ && (type == QEvent::HoverMove || type == QEvent::HoverEnter) &&
                 !fraFindJobs_->isVisible())
            showSidePanel(true);
    }
    return QDialog::eventFilter(watched, event);
}

void frmDVXSearchJobs::RefreshJobsList()
{
    gJobSearch.JobNoLike = txtJobNo_->text();
    gJobSearch.JobNameLike = txtJobName_->text();
    gJobSearch.ClientNameLike = txtClientName_->text();
    gJobSearch.StartedFrom = QDateTime(dtpStartedFrom_->date(), kDayStart);
    gJobSearch.StartedTo = QDateTime(dtpStartedTo_->date(), kDayEnd);
    const int row = ssgrdJobsList_->currentRow();
    // Names the current job in the search before listing, 0 for none; the job that listJobs
    // returns then replaces it.
    gJobSearch.SelectedJobID = row >= 0 ? ssgrdJobsList_->cell(row, QStringLiteral("JobID")).toInt() : 0;
    gJobSearch.IncludeClosed = chkClosedJobs_->isChecked();
    gJobSearch.SelectedJobID = listJobs();
    lastRowJobID_ = gJobSearch.SelectedJobID;
}

int frmDVXSearchJobs::listJobs()
{
    QString failure;
    const int job = GetNRVJobsList(*ssgrdJobsList_, gJobSearch, gJobsSortOrder, &failure);
    if (!failure.isEmpty() && failure != failureShown_)
        ui::msgBox(failure, ui::Buttons::OKOnly, ui::Icon::Exclamation, windowTitle());
    // Stored even when empty, so a good listing makes the next failure show again. Typing three
    // letters against the same failure shows one message, not three.
    failureShown_ = failure;
    return job;
}

void frmDVXSearchJobs::ssgrdJobsList_HeadClick(int column)
{
    if (ssgrdJobsList_->rowCount() == 0)
        return;
    // The order is kept outside the dialog, so the next search opens with it. An empty list
    // returns above and leaves it unchanged.
    gJobsSortOrder = NextJobsSortOrder(gJobsSortOrder, ssgrdJobsList_->columnName(column));
    gJobSearch.SelectedJobID = listJobs();
    lastRowJobID_ = gJobSearch.SelectedJobID;
}

// Saves the current row's job and makes it the selected one, but leaves SelectedJobNumber alone,
// so adding a job does not change what SearchVaultJobs returns.
void frmDVXSearchJobs::addCurrentJob()
{
    const int row = ssgrdJobsList_->currentRow();
    if (row < 0)
        return;
    const auto cell = [this, row](const char* name) { return ssgrdJobsList_->cell(row, QString::fromLatin1(name)); };
    SaveNRVJob(cell("JobID").toInt(), cell("JobNumber"), cell("JobName"), cell("ClientName"), true);
    gJobSearch.SelectedJobID = cell("JobID").toInt();
}

// Closes the dialog even with no current row; the number the caller passed in then stands.
// Accepting bypasses reject(), so the new SelectedJobID is kept.
void frmDVXSearchJobs::cmdSelectJob_Click()
{
    const int row = ssgrdJobsList_->currentRow();
    if (ssgrdJobsList_->rowCount() > 0 && row >= 0) {
        addCurrentJob();
        gJobSearch.SelectedJobNumber = ssgrdJobsList_->cell(row, QStringLiteral("JobNumber"));
    }
    QDialog::accept();
}

void frmDVXSearchJobs::cmdAddToZAV_Click()
{
    if (ssgrdJobsList_->rowCount() > 0)
        addCurrentJob();
}

void frmDVXSearchJobs::cmdClose_Click()
{
    reject();
}

// Qt also comes here for Escape and the title bar's close button. Only the job ID is restored: the
// filter stays for the next search, and jobs already added stay saved.
void frmDVXSearchJobs::reject()
{
    gJobSearch.SelectedJobID = openedWithJobID_;
    QDialog::reject();
}

void frmDVXSearchJobs::cmdClear_Click()
{
    // Mutes up to six change signals, so the list is read once, by the explicit refresh below,
    // which also runs when nothing changed.
    loading_ = true;
    txtJobNo_->clear();
    txtJobName_->clear();
    txtClientName_->clear();
    dtpStartedFrom_->setDate(QDate(2000, 1, 1));
    dtpStartedTo_->setDate(sys::today());
    chkClosedJobs_->setChecked(false);
    loading_ = false;
    RefreshJobsList();
}

QString SearchVaultJobs(int jobID, const QString& jobNo)
{
    // gJobSearch must be filled before the dialog is constructed, since the constructor reads it
    // and lists at once. The text filters are not reset, so they carry over from the last search.
    gJobSearch.SelectedJobID = jobID;
    gJobSearch.SelectedJobNumber = jobNo;
    gJobSearch.StartedFrom = QDateTime(QDate(2000, 1, 1), kDayStart);
    gJobSearch.StartedTo = sys::now();
    frmDVXSearchJobs dialog(QApplication::activeWindow());
    dialog.exec();
    return gJobSearch.SelectedJobNumber;
}


void InstallVaultJobSearch()
{
    detailsListSources().frmDVXSearchJobs = SearchVaultJobs;
}

}  // namespace zav
