/*
 * Runs the modal dialog for a single management review meeting, with its details, attendees and
 * results on three tabs. gCurrentMeetingID picks the meeting, 0 being a new one, and the first
 * save writes the new id there. Edits reach the save cycle, which calls back into saveClick() and
 * load(). Attendees follow two routes: before the meeting is stored they live in the grid until
 * the first save writes them, and afterwards changes go to the store directly and the grid is read
 * again. The send buttons gather the dialog's current contents and record on the meeting that the
 * mail went out.
 */
#include "review/frmZAVDetailsReview.h"

#include "core/AccessRights.h"
#include "core/ConfigStores.h"
#include "core/DetailsDialogCycle.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "lists/ConfigState.h"
#include "lists/ReferenceLists.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WidgetHelpers.h"
#include "users/UserAccounts.h"
#include "users/UserAdmin.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zav {

using ui::named;

namespace {

ReviewJobSearch& jobSearch()
{
    // Created at the first call, so it can be set from elsewhere regardless of the order in which
    // statics are built. One search serves every instance of the dialog, and it stays empty until
    // SetReviewJobSearch() is called.
    static ReviewJobSearch search;
    return search;
}

ui::GridColumn hiddenColumn(const char* name)
{
    // Width 0 and the hidden flag: the column still carries values that code can read by name,
    // such as ids.
    return ui::GridColumn{QLatin1String(name), QString(), 0, true};
}

ui::GridColumn shownColumn(const char* name, const char* caption, int width)
{
    return ui::GridColumn{QLatin1String(name), QLatin1String(caption), width};
}

ui::DataCombo* combo(const char* name, const QList<ui::GridColumn>& columns, const char* shown, QWidget* parent)
{
    auto* c = new ui::DataCombo(QLatin1String(name), parent);
    c->setColumns(columns, QLatin1String(shown));
    return c;
}

QLabel* caption(const QString& text, bool required, QWidget* parent)
{
    auto* l = new QLabel(required ? text + QStringLiteral(" <span style='color:red'>*</span>") : text, parent);
    // Rich text even without the star, so captions are parsed as markup; that is why an ampersand
    // needs care here.
    l->setTextFormat(Qt::RichText);
    return l;
}

// Keys a box lets through: backspace, and the characters of `allowed`.
bool keyAllowed(const QKeyEvent& key, const QString& allowed)
{
    // Keys without text, such as arrows, and control characters below 32, such as Tab (9), must
    // pass, or the user could not move about or leave the box.
    if (key.key() == Qt::Key_Backspace || key.text().isEmpty() || key.text().at(0).unicode() < 32)
        return true;
    // Case is ignored, so "08:30 am" can be typed although the time list holds capitals.
    return allowed.contains(key.text().at(0), Qt::CaseInsensitive);
}

const QString kTimeKeys = QStringLiteral(" 0123456789:AMP");
const QString kDurationKeys = QStringLiteral(" 0123456789");

}  // namespace


void SetReviewJobSearch(ReviewJobSearch search)
{
    // Has to be set before a dialog opens, because load() decides from it whether the search
    // button shows.
    jobSearch() = std::move(search);
}

int ShowReviewDetails(QWidget* parent, int meetingID)
{
    // The dialog takes its meeting from gCurrentMeetingID, not from a constructor argument.
    return ShowDetailsDialog<frmZAVDetailsReview>(parent, gCurrentMeetingID, meetingID);
}

frmZAVDetailsReview::frmZAVDetailsReview(QWidget* parent)
    : DetailsDialog(parent, "frmZAVDetailsReview", QStringLiteral("ZAV - New Management Review Meeting"))
{
    // The widgets come first, since the cycle's callbacks and load() use them; load() also needs
    // cycle_, so it runs last.
    build();
    // A save needs a meeting reference with something other than tabs and white space in it: "\t
    // " is refused.
    startCycle(QStringLiteral("ZAV - Update Review Meeting"),
               {.saveRule = [this] { return !txtMeetingName_->text().remove(QLatin1Char('\t')).trimmed().isEmpty(); },
                .save = [this] { return saveClick(); },
                .reload =
                    [this] {
                        // A meeting not yet stored has nothing to read back, and load() would
                        // replace what was typed with the defaults.
                        if (gCurrentMeetingID != 0)
                            load();
                    }});
    load();
}

void frmZAVDetailsReview::build()
{
    txtMeetingName_ = named<QLineEdit>("txtMeetingName");
    txtMeetingName_->setMaxLength(40);
    sscboMeetingTypes_ = combo("sscboMeetingTypes",
                               {hiddenColumn("TypeID"), shownColumn("MeetingType", "Meeting Type", 3000),
                                hiddenColumn("FrequencyInWeeks"), hiddenColumn("NoticeInDays")},
                               "MeetingType", this);
    sscboZAVSystem_ = combo("sscboZAVSystem",
                            {hiddenColumn("SystemID"), shownColumn("SystemCode", "Code", 1200),
                             shownColumn("SystemName", "System", 2400)},
                            "SystemName", this);
    auto* header = new QGridLayout;
    header->addWidget(caption(QStringLiteral("Meeting Reference:"), true, this), 0, 0);
    header->addWidget(txtMeetingName_, 0, 1, 1, 3);
    header->addWidget(caption(QStringLiteral("Meeting Type:"), true, this), 1, 0);
    header->addWidget(sscboMeetingTypes_, 1, 1);
    header->addWidget(caption(QStringLiteral("ZAV System:"), true, this), 1, 2);
    header->addWidget(sscboZAVSystem_, 1, 3);
    header->setColumnStretch(1, 3);
    header->setColumnStretch(3, 2);

    // Details
    auto* details = new QWidget;
    details->setObjectName(QStringLiteral("fraDetails"));
    dtpSheduledFor_ = new ui::DatePicker(QStringLiteral("dtpSheduledFor"), details);
    txtSheduledTime_ = named<QLineEdit>("txtSheduledTime");
    txtSheduledTime_->setMaxLength(8);
    txtSheduledTime_->setAlignment(Qt::AlignCenter);
    txtDuration_ = named<QLineEdit>("txtDuration");
    txtDuration_->setMaxLength(8);
    txtDuration_->setAlignment(Qt::AlignCenter);
    sscboLocation_ = combo("sscboLocation",
                           {hiddenColumn("LocationID"), shownColumn("Location", "Location", 3000), hiddenColumn("Active")},
                           "Location", details);
    sscboDepartment_ = combo("sscboDepartment",
                             {hiddenColumn("DepartmentID"), shownColumn("DepartmentName", "Department", 3000),
                              hiddenColumn("Active")},
                             "DepartmentName", details);
    // Project is the text the user sees. JobNumber stays hidden in the row for imgFindJob_Click(),
    // which passes it to the search.
    sscboJobList_ = combo("sscboJobList",
                          {hiddenColumn("JobID"), hiddenColumn("JobNumber"), hiddenColumn("JobName"),
                           shownColumn("ClientName", "Client", 2400), hiddenColumn("Active"),
                           shownColumn("Project", "Job/Project", 3600)},
                          "Project", details);
    imgFindJob_ = named<QToolButton>("imgFindJob");
    imgFindJob_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    imgFindJob_->setToolTip(QStringLiteral("Click to Search Jobs "));
    imgFindJob_->setAutoRaise(true);
    imgFindJob_->setCursor(Qt::PointingHandCursor);
    auto* d = new QGridLayout(details);
    d->addWidget(caption(QStringLiteral("Scheduled For:"), true, details), 0, 0);
    d->addWidget(dtpSheduledFor_, 0, 1);
    d->addWidget(caption(QStringLiteral("Starting Time:"), false, details), 0, 2);
    d->addWidget(txtSheduledTime_, 0, 3);
    d->addWidget(caption(QStringLiteral("Est Duration:"), false, details), 1, 2);
    auto* duration = new QHBoxLayout;
    duration->addWidget(txtDuration_);
    duration->addWidget(new QLabel(QStringLiteral("minutes"), details));
    d->addLayout(duration, 1, 3);
    d->addWidget(caption(QStringLiteral("Office Location:"), false, details), 2, 0);
    d->addWidget(sscboLocation_, 2, 1, 1, 3);
    d->addWidget(caption(QStringLiteral("Department:"), false, details), 3, 0);
    d->addWidget(sscboDepartment_, 3, 1, 1, 3);
    d->addWidget(caption(QStringLiteral("Job/Project:"), false, details), 4, 0);
    d->addWidget(sscboJobList_, 4, 1, 1, 3);
    d->addWidget(imgFindJob_, 4, 4);
    d->setRowStretch(5, 1);

    // Attendees
    auto* attendees = new QWidget;
    lstUserList_ = named<QListWidget>("lstUserList");
    // The index is the action: 0 adds the ticked users, 1 removes the tagged attendees.
    // cmdInviteAttendee_Click() gets the same number.
    cmdInviteAttendee_[0] = named<QPushButton>("cmdInviteAttendee(0)", QStringLiteral(">>"));
    cmdInviteAttendee_[0]->setToolTip(QStringLiteral("Add Attendees "));
    cmdInviteAttendee_[1] = named<QPushButton>("cmdInviteAttendee(1)", QStringLiteral("<<"));
    cmdInviteAttendee_[1]->setToolTip(QStringLiteral("Remove Attendees "));
    ssgrdAttendeesList_ = new ui::DataGrid(QStringLiteral("ssgrdAttendeesList"), attendees);
    // The order is a contract: cmdInviteAttendee_Click() adds rows as tab-separated text in
    // exactly this sequence. The names are looked up as spelled here, "Appologies" included, so a
    // rename must reach every lookup.
    ssgrdAttendeesList_->setColumns({ui::GridColumn{QStringLiteral("Tag"), QStringLiteral("Tag"), 450, false, true},
                                     hiddenColumn("UserID"),
                                     ui::GridColumn{QStringLiteral("UserName"), QStringLiteral("Name"), 1900, false,
                                                    false, true},
                                     hiddenColumn("EmailAddress"),
                                     ui::GridColumn{QStringLiteral("UserRole"), QStringLiteral("Position"), 1500, false,
                                                    false, true},
                                     ui::GridColumn{QStringLiteral("Appologies"), QStringLiteral("Apologies"), 1000,
                                                    false, true}});
    ssgrdAttendeesList_->setAllowUpdate(true);
    cmdSendNotice_ = named<QPushButton>("cmdSendNotice", QStringLiteral("Send Notice"));
    cmdSendNotice_->setToolTip(QStringLiteral("Tag Attendees to notify "));
    cmdSendMinutes_ = named<QPushButton>("cmdSendMinutes", QStringLiteral("Send Minutes"));
    cmdSendMinutes_->setToolTip(QStringLiteral("Tag Attendees to send minutes to "));
    auto* a = new QGridLayout(attendees);
    a->addWidget(new QLabel(QStringLiteral("User List:"), attendees), 0, 0, Qt::AlignBottom);
    a->addWidget(lstUserList_, 1, 0, 3, 1);
    a->addWidget(cmdInviteAttendee_[0], 1, 1);
    a->addWidget(cmdInviteAttendee_[1], 2, 1);
    a->addWidget(ssgrdAttendeesList_, 0, 2, 4, 1);
    auto* sends = new QHBoxLayout;
    sends->addStretch(1);
    sends->addWidget(cmdSendNotice_);
    sends->addWidget(cmdSendMinutes_);
    a->addLayout(sends, 4, 2);
    a->setColumnStretch(0, 2);
    a->setColumnStretch(2, 3);

    // Results
    auto* results = new QWidget;
    txtKeyPoints_ = named<QPlainTextEdit>("txtKeyPoints");
    txtKeyPoints_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtKeyPoints_->setTabChangesFocus(true);
    // This picker and its label are shown and hidden together. Whether the picker is hidden tells
    // the save and the mails if the meeting has a held date.
    dtpHeldOn_ = new ui::DatePicker(QStringLiteral("dtpHeldOn"), results);
    lblHeldOn_ = new QLabel(QStringLiteral("Meeting Held On:"), results);
    chkMeetingCancelled_ = named<QCheckBox>("chkMeetingCancelled");
    chkMeetingDiscontinued_ = named<QCheckBox>("chkMeetingDiscontinued");
    chkMeetingDiscontinued_->hide();
    auto* r = new QGridLayout(results);
    r->addWidget(new QLabel(QStringLiteral("Key Points & Resolutions:"), results), 0, 0, 1, 4);
    r->addWidget(txtKeyPoints_, 1, 0, 1, 4);
    r->addWidget(lblHeldOn_, 2, 0);
    r->addWidget(dtpHeldOn_, 2, 1);
    r->addWidget(new QLabel(QStringLiteral("Cancelled:"), results), 2, 2, Qt::AlignRight);
    r->addWidget(chkMeetingCancelled_, 2, 3);
    r->addWidget(chkMeetingDiscontinued_, 3, 3);

    sstabReviewMeeting_ = named<QTabWidget>("sstabReviewMeeting");
    sstabReviewMeeting_->addTab(details, QStringLiteral("Details"));
    sstabReviewMeeting_->addTab(attendees, QStringLiteral("Attendees"));
    sstabReviewMeeting_->addTab(results, QStringLiteral("Results"));

    const ui::DetailsButtonBar bar = makeButtonBar([this] { cmdHelp_Click(); });
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter in a text box could
    // press one of these and send mail or change attendees.
    for (QPushButton* b : {cmdSendNotice_, cmdSendMinutes_, cmdInviteAttendee_[0], cmdInviteAttendee_[1]})
        b->setAutoDefault(false);
    // The send buttons stay off for a new meeting until its first save runs
    // LockMeetingControlsByStatus().
    for (QPushButton* b : {cmdSave_, cmdSendNotice_, cmdSendMinutes_})
        b->setEnabled(false);
    ui::stackDetailsDialog(this, header, sstabReviewMeeting_, bar);
    setFixedSize(ui::twips(this, 10400), ui::twips(this, 6900));

    connect(cmdInviteAttendee_[0], &QPushButton::clicked, this, [this] { cmdInviteAttendee_Click(0); });
    connect(cmdInviteAttendee_[1], &QPushButton::clicked, this, [this] { cmdInviteAttendee_Click(1); });
    connect(cmdSendNotice_, &QPushButton::clicked, this, [this] { cmdSendNotice_Click(); });
    connect(cmdSendMinutes_, &QPushButton::clicked, this, [this] { cmdSendMinutes_Click(); });
    connect(imgFindJob_, &QToolButton::clicked, this, [this] { imgFindJob_Click(); });
    for (QLineEdit* box : {txtMeetingName_, txtSheduledTime_, txtDuration_})
        connect(box, &QLineEdit::textChanged, this, [this, box] {
            // Text put into a locked box by code is no edit.
            if (!box->isReadOnly())
                UpdateMeetingSaveButton();
        });
    // editingFinished comes on Enter as well as when the focus leaves, so the time is checked in
    // both cases.
    connect(txtSheduledTime_, &QLineEdit::editingFinished, this, [this] { txtSheduledTime_LostFocus(); });
    connect(txtKeyPoints_, &QPlainTextEdit::textChanged, this, [this] { keyPointsChanged(); });
    connect(dtpHeldOn_, &ui::DatePicker::dateChanged, this, [this] {
        // The key points are read-only only at access level 0 or below, so this stops the signal
        // for users who may change nothing.
        if (!txtKeyPoints_->isReadOnly())
            UpdateMeetingSaveButton();
    });
    connect(dtpSheduledFor_, &ui::DatePicker::dateChanged, this, [this] { enableIfReference(); });
    // clicked, unlike toggled, does not fire for setChecked(), so load() can set the tick without
    // raising it.
    connect(chkMeetingCancelled_, &QCheckBox::clicked, this, [this] { enableIfReference(); });
    // activated reports the user's own choice, not a row selected by code, so filling the lists
    // does not raise it.
    for (ui::DataCombo* c : {sscboMeetingTypes_, sscboZAVSystem_, sscboLocation_, sscboDepartment_, sscboJobList_})
        connect(c, &QComboBox::activated, this, [this] { UpdateMeetingSaveButton(); });
    connect(ssgrdAttendeesList_, &ui::DataGrid::cellEdited, this,
            [this](int row, int column) { apologiesChanged(row, column); });
    // eventFilter() limits what can be typed in these two boxes.
    txtSheduledTime_->installEventFilter(this);
    txtDuration_->installEventFilter(this);
}

void frmZAVDetailsReview::fillCombos(const MeetingRecord& m, bool adding)
{
    GetMeetingTypes(*sscboMeetingTypes_, m.MeetingTypeID, true);
    GetCertifiedSystems(*sscboZAVSystem_, 0, adding ? QString() : m.SystemName, false, true, false, true, false);
    // A new meeting starts on the first system in the list, if there is one, instead of on none.
    if (adding && sscboZAVSystem_->rowCount() > 0)
        sscboZAVSystem_->setCurrentRow(0);
    // For a new meeting the location and department come from the user's settings, where
    // saveClick() puts them after each add, so the next meeting starts with the last ones used.
    const QString location = adding ? GetRegSetting(QStringLiteral("CreateLocation")) : m.Location;
    const QString department = adding ? GetRegSetting(QStringLiteral("CreateDepartment")) : m.DepartmentName;
    const QString job = adding ? GetRegSetting(QStringLiteral("ProjectNo")) : m.ProjectNumber;
    GetLocations(*sscboLocation_, 0, location, false, true, true);
    GetDepartments(*sscboDepartment_, 0, department, true, true);
    GetProjects(*sscboJobList_, 0, job, true, true);
}

void frmZAVDetailsReview::load()
{
    // Until this guard goes out of scope, the signals raised by filling the widgets are not
    // reported as edits.
    DetailsDialogCycle::Loading loadingNow(*cycle_);
    if (gCurrentMeetingID != 0) {
        setWindowTitle(QStringLiteral("ZAV - Edit Review Meeting"));
        GetMeetingDetails(gCurrentMeetingID, mMeeting, &mRowRead);
        fillCombos(mMeeting, false);
        txtMeetingName_->setText(mMeeting.MeetingName);
        // A stored value that cannot be read as a date and time leaves both boxes as they are.
        const QDateTime scheduled = sys::dateTimeFromIso(sys::fromShortDateTime(mMeeting.ScheduledFor));
        if (scheduled.isValid()) {
            dtpSheduledFor_->setDate(scheduled.date());
            // The English locale fixes the markers to AM and PM whatever the system language:
            // 14:30 becomes "02:30 PM", which just fits the box's 8 characters and uses characters
            // its key filter accepts.
            txtSheduledTime_->setText(QLocale(QLocale::English).toString(scheduled.time(), QStringLiteral("hh:mm AP")));
        }
        txtDuration_->setText(QString::number(mMeeting.DurationInMinutes));
        const QDate held = sys::dateFromIso(sys::fromShortDate(mMeeting.HeldOn));
        // Without a held date the picker is preset to today, ready for when key points are first
        // typed.
        dtpHeldOn_->setDate(held.isValid() ? held : sys::today());
        const bool shown = held.isValid() || !mMeeting.KeyPoints.isEmpty();
        dtpHeldOn_->setVisible(shown);
        lblHeldOn_->setVisible(shown);
        txtKeyPoints_->setPlainText(mMeeting.KeyPoints);
        // Setting the key points just above runs keyPointsChanged(), which hides the picker when
        // the text is empty. A meeting held without key points therefore needs it shown again
        // here.
        if (held.isValid()) {
            dtpHeldOn_->setVisible(true);
            lblHeldOn_->setVisible(true);
        }
        chkMeetingCancelled_->setChecked(mMeeting.Cancelled);
        // Attendees and the Cancelled tick must be in place before the lock, which reads both.
        reloadAttendees();
        LockMeetingControlsByStatus();
    } else {
        setWindowTitle(QStringLiteral("ZAV - New Review Meeting"));
        // A fresh record with id 0 makes cmdInviteAttendee_Click() keep attendees in the grid
        // instead of writing them to the store.
        mMeeting = MeetingRecord();
        mMeeting.MeetingID = 0;
        fillCombos(mMeeting, true);
        dtpSheduledFor_->setDate(sys::today());
        // The current hour on the 24-hour clock, with the minutes dropped: at 14:35 the box shows
        // "14:00".
        txtSheduledTime_->setText(sys::timeNow().toString(QStringLiteral("HH")) + QStringLiteral(":00"));
        txtDuration_->setText(QStringLiteral("30"));
        dtpHeldOn_->setDate(sys::today());
        dtpHeldOn_->hide();
        lblHeldOn_->hide();
        ssgrdAttendeesList_->removeAll();
    }
    GetUsersList(*lstUserList_, false);
    lstUserList_->sortItems();
    // The ticks choose whom ">>" will add. Setting a check state is also what makes the box
    // appear, and it clears ticks left from before a reload.
    for (int i = 0; i < lstUserList_->count(); ++i) {
        QListWidgetItem* item = lstUserList_->item(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // The search button needs a registered search, a vault name, the jobs setting at exactly
    // "True" and a SQL Server store; if one is missing it stays hidden.
    imgFindJob_->setVisible(bool(jobSearch()) && !GetZAVSetting(QStringLiteral("UseNRVVaultName")).isEmpty()
                            && GetZAVSetting(QStringLiteral("UseNRVJobs")) == QLatin1String("True") && gIsSqlServer != 0);
    // Comes last, so that a freshly filled dialog counts as having nothing to save.
    cycle_->setUnsavedChanges(false);
}

void frmZAVDetailsReview::UpdateMeetingSaveButton()
{
    if (loading())
        return;
    cycle_->edited(DetailsDialogCycle::Trigger::Rule);
}

void frmZAVDetailsReview::enableIfReference()
{
    // The scheduled date and the Cancelled tick come through here; they use the EnableOnly trigger
    // where text and list changes use Rule.
    if (loading())
        return;
    cycle_->edited(DetailsDialogCycle::Trigger::EnableOnly);
}

void frmZAVDetailsReview::keyPointsChanged()
{
    // The held date follows the key points: typing the first character shows the picker, and
    // emptying the box hides it, so that a save then passes heldOnShown as false. This runs during
    // load() too.
    const bool present = !txtKeyPoints_->toPlainText().isEmpty();
    dtpHeldOn_->setVisible(present);
    lblHeldOn_->setVisible(present);
    if (present && !txtKeyPoints_->isReadOnly())
        UpdateMeetingSaveButton();
}

void frmZAVDetailsReview::LockMeetingControlsByStatus()
{
    // Level 0 or below closes everything, and levels above 1 leave everything open. At level 1 the
    // fields close once the meeting is past, while the key points stay open. A held meeting with
    // three attendees thus has locked fields, Send Notice off and Send Minutes on.
    const int level = gCurrentUser.ZAVAccessLevel;
    // Past means held or cancelled. The held date is taken from the record, not from the picker,
    // which shows today even when no date is stored.
    const bool past = sys::dateFromIso(sys::fromShortDate(mMeeting.HeldOn)).isValid() || chkMeetingCancelled_->isChecked();
    const bool hasAttendees = ssgrdAttendeesList_->rowCount() > 0;
    bool fieldsOpen = true;
    bool keyPointsOpen = true;
    bool sendNotice = true;
    bool sendMinutes = true;
    if (level <= 0) {
        fieldsOpen = keyPointsOpen = sendNotice = sendMinutes = false;
    } else if (level == 1) {
        fieldsOpen = !past;
        sendNotice = !past && hasAttendees;
        sendMinutes = past && hasAttendees;
    }
    // Read-only instead of disabled, so the text can still be selected and copied. The change
    // handlers test this same state.
    for (QLineEdit* box : {txtMeetingName_, txtSheduledTime_, txtDuration_})
        box->setReadOnly(!fieldsOpen);
    // The list type is spelled out because these pointers have different classes and a plain
    // braced list could not deduce one. The state is set in both directions, so calling this again
    // can also reopen controls.
    for (QWidget* w : std::initializer_list<QWidget*>{sscboMeetingTypes_, sscboZAVSystem_, dtpSheduledFor_,
                                                      sscboLocation_, sscboDepartment_, sscboJobList_, imgFindJob_,
                                                      dtpHeldOn_, chkMeetingCancelled_, cmdInviteAttendee_[0],
                                                      cmdInviteAttendee_[1]})
        w->setEnabled(fieldsOpen);
    txtKeyPoints_->setReadOnly(!keyPointsOpen);
    cmdSendNotice_->setEnabled(sendNotice);
    cmdSendMinutes_->setEnabled(sendMinutes);
}

void frmZAVDetailsReview::txtSheduledTime_LostFocus()
{
    if (txtSheduledTime_->isReadOnly())
        return;
    // Trimmed first, so that the box keeps exactly the text that was checked.
    txtSheduledTime_->setText(txtSheduledTime_->text().trimmed());
    if (!ParseMeetingTime(txtSheduledTime_->text()).isValid()) {
        ui::msgBox(QStringLiteral("Invaliud time entered."), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("ZAV - Meeting Time"));
        // An unreadable time is replaced, not left for the save to meet. setText() does not raise
        // editingFinished, so this does not start the check again.
        txtSheduledTime_->setText(QStringLiteral("08:00 AM"));
    }
}

bool frmZAVDetailsReview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == txtSheduledTime_ || watched == txtDuration_)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true swallows the key before the box sees it.
        if (!keyAllowed(*key, watched == txtSheduledTime_ ? kTimeKeys : kDurationKeys))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmZAVDetailsReview::reloadAttendees()
{
    // The result is the row to make current; a negative one means there is none to select.
    const int row = GetMeetingAttendees(*ssgrdAttendeesList_->gridModel(), mMeeting.MeetingID);
    if (row >= 0) {
        ssgrdAttendeesList_->setCurrentRow(row);
        ssgrdAttendeesList_->addSelectedRow(row);
    }
}

void frmZAVDetailsReview::cmdInviteAttendee_Click(int index)
{
    // Decides between the two routes: a stored meeting has its attendees changed in the store, a
    // new one only in the grid.
    const bool saved = mMeeting.MeetingID >= 1;
    ui::DataGrid& grid = *ssgrdAttendeesList_;
    if (index == 0) {
        for (int i = 0; i < lstUserList_->count(); ++i) {
            const QListWidgetItem* item = lstUserList_->item(i);
            if (item->checkState() != Qt::Checked)
                continue;
            const int userID = item->data(Qt::UserRole).toInt();
            if (saved) {
                UpdateMeetingAttendee(gCurrentMeetingID, userID, QStringLiteral("ADD"));
            } else if (grid.gridModel()->findRow(grid.columnIndex(QStringLiteral("UserID")), QString::number(userID)) < 0) {
                // The values follow the grid's column order. The first and last "0" are the Tag
                // and Appologies ticks, both off.
                grid.addItem(QStringList{QStringLiteral("0"), QString::number(userID), item->text(),
                                         GetUserField(QStringLiteral("EmailContact"), userID),
                                         GetUserField(QStringLiteral("UserRole"), userID), QStringLiteral("0")}
                                 .join(QLatin1Char('\t')));
            }
        }
    } else {
        // Bottom up, because removing a row moves the later ones up. Going down, removing row 2
        // would turn row 3 into row 2, and it would be passed over.
        for (int row = grid.rowCount() - 1; row >= 0; --row) {
            if (!ui::GridModel::isCheckedText(grid.cell(row, QStringLiteral("Tag"))))
                continue;
            if (saved)
                UpdateMeetingAttendee(gCurrentMeetingID, grid.cell(row, QStringLiteral("UserID")).toInt(),
                                      QStringLiteral("REMOVE"));
            else
                grid.gridModel()->removeItem(row);
        }
    }
    if (!saved)
        return;
    // For a stored meeting the loops above changed the store alone; the grid shows the result only
    // after this.
    reloadAttendees();
    cmdSendNotice_->setEnabled(false);
    cmdSendMinutes_->setEnabled(false);
    // One button at most comes back on: minutes when a held date is showing, otherwise the notice,
    // and neither without attendees. isHidden() is needed because the picker sits on the Results
    // tab, where isVisible() is false while the Attendees tab is open.
    if (grid.rowCount() > 0)
        (!dtpHeldOn_->isHidden() ? cmdSendMinutes_ : cmdSendNotice_)->setEnabled(true);
}

void frmZAVDetailsReview::apologiesChanged(int row, int column)
{
    // Tag ticks only choose rows in the dialog and are not written when clicked.
    if (ssgrdAttendeesList_->columnName(column).compare(QStringLiteral("Appologies"), Qt::CaseInsensitive) != 0)
        return;
    // For a new meeting the tick waits in the grid until the first save writes the attendees.
    if (mMeeting.MeetingID < 1 || gCurrentUser.ZAVAccessLevel < 1)
        return;
    // A click turns the tick over: the grid showed the other state.
    const bool ticked = ui::GridModel::isCheckedText(ssgrdAttendeesList_->cell(row, QStringLiteral("Appologies")));
    // Passes the new state and then the one before it: ticking the box sends true and false.
    if (!UpdateMeetingAttendee(gCurrentMeetingID, ssgrdAttendeesList_->cell(row, QStringLiteral("UserID")).toInt(),
                               QStringLiteral("UPDATE"), ticked, !ticked))
        // What is stored now, once the grid has finished with the edit.
        QMetaObject::invokeMethod(this, [this] { reloadAttendees(); }, Qt::QueuedConnection);
}

bool frmZAVDetailsReview::saveClick()
{
    // Off while the save runs and left off after success; only the failing path turns it back on.
    cmdSave_->setEnabled(false);
    MeetingInput in;
    in.meetingTypeID = int(sscboMeetingTypes_->currentId());
    in.meetingName = txtMeetingName_->text();
    in.scheduledDate = dtpSheduledFor_->date();
    in.startTime = txtSheduledTime_->text();
    in.duration = txtDuration_->text();
    in.systemID = int(sscboZAVSystem_->currentId());
    in.locationID = int(sscboLocation_->currentId());
    in.departmentID = int(sscboDepartment_->currentId());
    in.jobID = int(sscboJobList_->currentId());
    in.keyPoints = txtKeyPoints_->toPlainText();
    in.cancelled = chkMeetingCancelled_->isChecked();
    // heldOn is filled in even when the picker is hidden; this flag tells whether it counts.
    in.heldOnShown = !dtpHeldOn_->isHidden();
    in.heldOn = dtpHeldOn_->date();
    const bool adding = gCurrentMeetingID <= 0;
    // A new meeting has no stored row to compare with, so nothing read earlier may go along.
    if (adding)
        mRowRead = RowAsRead();
    const int id = SaveReviewMeeting(adding ? 0 : gCurrentMeetingID, in, mRowRead);
    if (id <= 0) {
        // Nothing was stored: no attendees, no preferences; Save stays.
        cmdSave_->setEnabled(true);
        return false;
    }
    if (adding) {
        // A further save now updates this meeting instead of adding another.
        gCurrentMeetingID = id;
        // The dialog stays open on the stored meeting.
        setWindowTitle(QStringLiteral("ZAV - Edit Review Meeting"));
        // Attendees need the meeting's id, so they are written after it. This must also come
        // before reloadAttendees(), which refills the grid from the store and would drop rows not
        // yet written.
        SaveMeetingAttendees(*ssgrdAttendeesList_->gridModel(), id);
        // Gives mMeeting its id. reloadAttendees() below reads by that id, and
        // cmdInviteAttendee_Click() goes by it to see that the meeting is stored.
        GetMeetingDetails(id, mMeeting);
        SaveRegSetting(sscboLocation_->text().trimmed(), QStringLiteral("CreateLocation"));
        SaveRegSetting(sscboDepartment_->text().trimmed(), QStringLiteral("CreateDepartment"));
    }
    reloadAttendees();
    // Follows the reload because the send buttons depend on the number of attendees. After an add,
    // this is where they can first come on.
    LockMeetingControlsByStatus();
    return true;
}

int frmZAVDetailsReview::helpContext() const
{
    // A stored meeting has one help page whatever the tab. A new one gets the page for the open
    // tab: 430 for Attendees, 1490 for Results.
    if (gCurrentMeetingID > 0)
        return 420;
    switch (sstabReviewMeeting_->currentIndex()) {
    case 1: return 430;
    case 2: return 1490;
    default: return 420;
    }
}

void frmZAVDetailsReview::cmdHelp_Click()
{
    ShowHelpContext(helpContext());
}

void frmZAVDetailsReview::imgFindJob_Click()
{
    if (!jobSearch())
        return;
    // With no job selected the search starts from an empty number; a negative row must not reach
    // cellText().
    const int row = sscboJobList_->currentRow();
    const QString number = jobSearch()(int(sscboJobList_->currentId()),
                                       row >= 0 ? sscboJobList_->cellText(row, QStringLiteral("JobNumber")) : QString());
    DetailsDialogCycle::Loading refilling(*cycle_);
    // The search answers with a job number, and the list is filled again with that number as the
    // wanted entry, as fillCombos() does.
    GetProjects(*sscboJobList_, 0, number, true, true);
}

MeetingNoticeInputs frmZAVDetailsReview::noticeInputs() const
{
    // Read from the widgets, not from the stored record, so a mail carries what the dialog shows,
    // including changes not yet saved. The meeting id comes from the record.
    MeetingNoticeInputs in;
    in.meetingID = mMeeting.MeetingID;
    const int typeRow = sscboMeetingTypes_->currentRow();
    // The type of the selected row, empty when no row is selected; meetingTypeText below is
    // whatever the box shows.
    in.meetingType = typeRow >= 0 ? sscboMeetingTypes_->cellText(typeRow, QStringLiteral("MeetingType")) : QString();
    in.meetingTypeText = sscboMeetingTypes_->text();
    in.meetingName = txtMeetingName_->text();
    in.scheduledDate = dtpSheduledFor_->date();
    in.startTime = txtSheduledTime_->text();
    in.duration = txtDuration_->text();
    in.locationID = int(sscboLocation_->currentId());
    in.location = sscboLocation_->text();
    in.departmentID = int(sscboDepartment_->currentId());
    in.department = sscboDepartment_->text();
    in.jobID = int(sscboJobList_->currentId());
    const int jobRow = sscboJobList_->currentRow();
    in.project = jobRow >= 0 ? sscboJobList_->cellText(jobRow, QStringLiteral("Project")) : QString();
    // Untagged attendees go along as well, with their tag as a flag, so choosing the recipients is
    // left to the receiver of this list.
    for (int row = 0; row < ssgrdAttendeesList_->rowCount(); ++row)
        in.attendees.append({ui::GridModel::isCheckedText(ssgrdAttendeesList_->cell(row, QStringLiteral("Tag"))),
                             ssgrdAttendeesList_->cell(row, QStringLiteral("EmailAddress"))});
    in.heldOnShown = !dtpHeldOn_->isHidden();
    in.heldOn = dtpHeldOn_->date();
    in.keyPoints = txtKeyPoints_->toPlainText();
    return in;
}

void frmZAVDetailsReview::cmdSendNotice_Click()
{
    // Called without a value, this reads the flag. Anything other than "False" counts as already
    // sent and asks first, with No as the default so that a quick Enter does not send a second
    // request.
    if (UpdateMeetingDetail(mMeeting, QStringLiteral("NoticeGiven")) != QLatin1String("False")
        && ui::msgBox(QStringLiteral("Notice has already been sent for this meeting.\r\n"
                                     "Use the existing meeting item in your Calendar to add new Attendees or update "
                                     "information or attachments.\r\n\r\n"
                                     "Otherwise, do you wish to create a new meeting request?"),
                      ui::Buttons::YesNo, ui::Icon::Information, QStringLiteral("ZAV - Send Meeting Notification"),
                      ui::DefaultButton::Second)
               != ui::Answer::Yes)
        return;
    // The flag is set only after the sending reports success, so a failed or abandoned notice does
    // not bring up the question next time. mRowRead goes along because saveClick() hands the same
    // row to the next save.
    if (SendMeetingNotice(noticeInputs(), this))
        UpdateMeetingDetail(mMeeting, QStringLiteral("NoticeGiven"), true, &mRowRead);
}

void frmZAVDetailsReview::cmdSendMinutes_Click()
{
    // Works like the notice but without the question, so minutes can be sent again, for example to
    // attendees tagged later.
    if (SendMeetingMinutes(noticeInputs(), this))
        UpdateMeetingDetail(mMeeting, QStringLiteral("MinutesSent"), true, &mRowRead);
}

}  // namespace zav
