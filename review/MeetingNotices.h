#pragma once

#include "platform/ui/WidgetForward.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The meeting request (an iCalendar invitation with the agenda files) and the
// minutes mail (HTML with the minutes files) of a review meeting, built from
// what the meeting dialog shows and shown in the mail window for the user to
// send.
namespace zav {

struct MeetingAttendeeAddress
{
    bool tagged = false;
    QString email;
};

// What the meeting dialog shows, as the two mails read it.
struct MeetingNoticeInputs
{
    int meetingID = 0;
    QString meetingType;      // the type's name (the folder)
    QString meetingTypeText;  // the type box's text
    QString meetingName;
    QDate scheduledDate;
    QString startTime;
    QString duration;
    int locationID = 0;
    QString location;
    int departmentID = 0;
    QString department;
    int jobID = 0;
    QString project;
    QList<MeetingAttendeeAddress> attendees;
    bool heldOnShown = false;
    QDate heldOn;
    QString keyPoints;
};

// The files of an agenda or minutes folder, by name: regular files (hidden
// ones too), and links that lead to a file inside that folder.
QStringList MeetingFolderFiles(const QString& folder);

// The request's plain-text body.
QString MeetingNoticeBody(const MeetingNoticeInputs& in);
// The minutes mail's HTML: the texts escaped, every blank a no-break space.
QString MeetingMinutesHtml(const MeetingNoticeInputs& in);
// The addresses of the tagged attendees that are valid addresses.
QStringList MeetingRecipients(const MeetingNoticeInputs& in);

// Creates the meeting's folder, builds the request (required attendees, the
// agenda files, the start and duration, the two user properties) and shows
// it modally. False when the user declined to send without an agenda or the
// request could not be built or shown (a box says why).
bool SendMeetingNotice(const MeetingNoticeInputs& in, QWidget* parent = nullptr);
// Builds the minutes mail with the minutes files and shows it without
// waiting. False without a minutes folder or files, or on a failure.
bool SendMeetingMinutes(const MeetingNoticeInputs& in, QWidget* parent = nullptr);

}  // namespace zav
