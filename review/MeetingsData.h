#pragma once

#include "actionservice/ActionParents.h"
#include "core/RowAsRead.h"
#include "lists/ListControl.h"
#include "platform/ui/WidgetForward.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// The review meetings, their types and attendees as the leadership panel,
// the meeting dialog, the action dialog and the configuration dialog read
// and write them. Every routine reports its own failures in a box titled
// with its operation and then returns what it has.
namespace zav {

// The meeting the meeting dialog opens, 0 for a new one; its first save
// writes the new id back.
extern int gCurrentMeetingID;

// One meeting as the meeting dialog works on it.
struct MeetingRecord
{
    int MeetingID = 0;
    QString MeetingName;
    QString ScheduledFor;  // short date, then the time of day when not midnight
    int DurationInMinutes = 30;
    int MeetingTypeID = 0;
    int SystemID = 0;
    QString SystemName;
    int LocationID = 0;
    QString Location;
    int DepartmentID = 0;
    QString DepartmentName;
    QString ProjectNumber;
    QString ProjectName;
    QString HeldOn;  // short date, "" while not held
    QString KeyPoints;
    bool Cancelled = false;
    bool Discontinued = false;
    bool NoticeGiven = false;
    bool MinutesSent = false;
};

// Columns of the panel's ssgrdManagementReview, in the loader's order.
QStringList ReviewMeetingColumnNames();

// Lists the meetings into a grid (seventeen columns) or a combo (MeetingID,
// MeetingType, MeetingName): the pending ones (not held, not cancelled) by
// date, then unless pendingOnly the held or cancelled ones, latest first.
// Gives the row of selectID, the first row when it is not listed, -1 for
// none; a combo then shows that row's name. Titled "ZAV - Get Review
// Meetings".
int GetReviewMeetings(ListControl list, int selectID, bool pendingOnly);

// The statement GetReviewMeetings runs.
QString ReviewMeetingsStatement(bool pendingOnly);

// The meetings as the action dialog's parent list (id, name, type): the
// pending ones first. includeClosed has no bearing: every meeting is listed.
QList<ParentItemRow> GetReviewMeetingParents(bool includeClosed);
// One column of a meeting as text ("" for none): MeetingName, MeetingType,
// SystemName, fSystemID, fLocationID, fDepartmentID, fJobID.
QString GetReviewMeetingDetail(int meetingID, const QString& column);

// The record of a meeting, at its defaults (with the id) when there is none.
// Titled "ZAV - Get Meeting Details".
// With `read`, also the row as read from that very read (see RowAsReadOf),
// for the dialog's saves; empty when none was found.
void GetMeetingDetails(int meetingID, MeetingRecord& record, RowAsRead* read = nullptr);

// Reads one column of the record's meeting and, with a value, writes it
// first, against the row as the window read it (`read`, then the row as
// written; without it nothing is written). "Cancelled", "NoticeGiven" and
// "MinutesSent" (exact case) read "True" or "False" and store a value as 1
// or 0; any other column its stored text. "" when the meeting does not exist
// or on a failure ("ZAV - Meeting Detail"). Only columns of the meetings
// table are accepted, and only the three flags are written: notice and
// Cancelled of a pending meeting from ZAV Officer, of a held or cancelled
// one by an Administrator; the minutes of a held or cancelled meeting from
// ZAV Officer, of a pending one by an Administrator (levels as stored).
QString UpdateMeetingDetail(const MeetingRecord& record, const QString& column,
                            const std::optional<QVariant>& value = std::nullopt, RowAsRead* read = nullptr);

// What the meeting dialog saves of a meeting.
struct MeetingInput
{
    int meetingTypeID = 0;
    QString meetingName;
    QDate scheduledDate;
    QString startTime;  // "08:00 AM", "14:00"
    QString duration;   // minutes; 30 when not a number
    int systemID = -1;
    int locationID = -1;
    int departmentID = 0;
    int jobID = 0;
    QString keyPoints;
    bool cancelled = false;
    bool heldOnShown = false;
    QDate heldOn;
};

// The time of a start-time text ("08:00 AM", "8:00 pm", "14:00", "14:00:30");
// invalid when it reads as none.
QTime ParseMeetingTime(const QString& text);

// Writes the meeting: the row of meetingID, or a new row (the highest id +
// 1) when meetingID is 0 or has no row. A saved meeting is changed only by a
// user whose stored level is ZAV Officer or above. Returns the id written, 0
// when nothing was stored (a box titled "ZAV - Save Review Meeting" says
// why).
int SaveReviewMeeting(int meetingID, const MeetingInput& input, RowAsRead& read);

// --- meeting types -----------------------------------------------------------

// The frequency of a count of weeks as number and unit ("1", "Years"); both
// empty for 0 or less.
void FrequencyOfWeeks(int weeks, QString& number, QString& unit);

// The meeting types by name into a combo (TypeID, MeetingType,
// FrequencyInWeeks, NoticeInDays) or a grid (TypeID, MeetingType, Frequency,
// Period, NoticeInDays, Days, Active); activeOnly leaves out the inactive
// ones. Gives the row of selectID (the first row when it is not listed, -1
// for none). Titled "ZAV - Get Meetings Types".
int GetMeetingTypes(ListControl list, int selectID, bool activeOnly);

// Writes the configuration grid (TypeID, MeetingType, Frequency, Period,
// NoticeInDays, Active) in one transaction: a row's TypeID names its stored
// type, 0 or an unknown one adds a type. A name already taken is reported
// "Meeting Type <name> already exists." and that row left out. True when
// stored.
bool SaveMeetingTypes(const ui::GridModel& grid);

// --- attendees ---------------------------------------------------------------

// The meeting's attendees by name (Tag "True", UserID, UserName,
// EmailAddress deciphered, UserRole, Appologies). Gives 0, or -1 for none.
// Titled "ZAV - Meeting Attendees".
int GetMeetingAttendees(ui::GridModel& grid, int meetingID);

// Replaces the meeting's attendees by the grid's rows (UserID, Appologies),
// in one transaction. False (nothing changed) on a failure, titled "ZAV -
// Save Meeting Attendees". The first attendees of a new meeting are stored
// for the user who planned it here (SaveReviewMeeting), once; the attendees
// of any other meeting are set from ZAV Officer while it is pending, by an
// Administrator once held or cancelled.
bool SaveMeetingAttendees(const ui::GridModel& grid, int meetingID);

// "ADD" (once per user), "REMOVE" or "UPDATE" (the apologies tick; nothing
// without a value, nor for a user whose stored level is below ZAV Officer)
// one attendee; any other mode does nothing. "UPDATE" writes only while the
// stored tick is still `asRead`, the tick as the window showed it (without
// it nothing is written): another user's change is never overwritten.
// "ADD" and "REMOVE" from ZAV Officer while the meeting is pending, by an
// Administrator once it was held or cancelled (levels as stored).
// Titled "ZAV - Update Meeting Attendee"; "UPDATE" for a user who does not
// attend fails so. False after such a failure box.
bool UpdateMeetingAttendee(int meetingID, int userID, const QString& mode,
                           const std::optional<QVariant>& value = std::nullopt,
                           const std::optional<QVariant>& asRead = std::nullopt);

// The meeting's records folder: the review records folder, the type's name
// fit for a file name ("-" for what is not allowed) and MEETING_ with the id
// in six digits at least.
QString MeetingRecordsFolder(const QString& meetingType, int meetingID);

// Makes the meetings the parents of module 2's actions.
void InstallReviewActionParents();

}  // namespace zav
