#pragma once

#include "core/DetailsDialog.h"
#include "platform/ui/WidgetForward.h"
#include "review/MeetingNotices.h"
#include "review/MeetingsData.h"

#include <functional>

namespace zav {

// Sets gCurrentMeetingID to the meeting (0: a new one) and shows
// frmZAVDetailsReview modally; a new meeting's first save writes its id
// there. Returns the id gCurrentMeetingID then holds.
int ShowReviewDetails(QWidget* parent, int meetingID);

// The job search of the sibling vault (frmDVXSearchJobs), modal: the chosen
// job's number (the search stores the job), or jobNo when closed without a
// choice. Without one the job icon is never shown.
using ReviewJobSearch = std::function<QString(int jobID, const QString& jobNo)>;
void SetReviewJobSearch(ReviewJobSearch search);

// One management review meeting: planned with its type, system, date, time,
// place and job, its attendees invited, noticed and minuted, and its outcome
// recorded (key points, held on, cancelled). Locked by the user's level and
// the meeting's state.
class frmZAVDetailsReview : public DetailsDialog
{
    Q_OBJECT

public:
    explicit frmZAVDetailsReview(QWidget* parent = nullptr);

    const MeetingRecord& meeting() const { return mMeeting; }

    // Save and Close: DetailsDialog.
    void cmdHelp_Click();
    void cmdInviteAttendee_Click(int index);  // 0 ">>", 1 "<<"
    void cmdSendNotice_Click();
    void cmdSendMinutes_Click();
    void imgFindJob_Click();
    // Leaving the start-time box.
    void txtSheduledTime_LostFocus();

    // The help topic for the tab shown.
    int helpContext() const;
    // What the two mails read of the dialog.
    MeetingNoticeInputs noticeInputs() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void load();
    void fillCombos(const MeetingRecord& m, bool adding);
    void LockMeetingControlsByStatus();
    void UpdateMeetingSaveButton();
    void enableIfReference();
    void keyPointsChanged();
    bool saveClick();
    void reloadAttendees();
    void apologiesChanged(int row, int column);

    MeetingRecord mMeeting;
    RowAsRead mRowRead;  // the stored row as last read or written, for the next save
    QLineEdit* txtMeetingName_ = nullptr;
    ui::DataCombo* sscboMeetingTypes_ = nullptr;
    ui::DataCombo* sscboZAVSystem_ = nullptr;
    QTabWidget* sstabReviewMeeting_ = nullptr;
    ui::DatePicker* dtpSheduledFor_ = nullptr;
    QLineEdit* txtSheduledTime_ = nullptr;
    QLineEdit* txtDuration_ = nullptr;
    ui::DataCombo* sscboLocation_ = nullptr;
    ui::DataCombo* sscboDepartment_ = nullptr;
    ui::DataCombo* sscboJobList_ = nullptr;
    QToolButton* imgFindJob_ = nullptr;
    QListWidget* lstUserList_ = nullptr;
    QPushButton* cmdInviteAttendee_[2] = {nullptr, nullptr};
    ui::DataGrid* ssgrdAttendeesList_ = nullptr;
    QPushButton* cmdSendNotice_ = nullptr;
    QPushButton* cmdSendMinutes_ = nullptr;
    QPlainTextEdit* txtKeyPoints_ = nullptr;
    QLabel* lblHeldOn_ = nullptr;
    ui::DatePicker* dtpHeldOn_ = nullptr;
    QCheckBox* chkMeetingCancelled_ = nullptr;
    QCheckBox* chkMeetingDiscontinued_ = nullptr;
};

}  // namespace zav
