#pragma once

#include "platform/mail/Message.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The iCalendar form (RFC 5545, through libical) of a message that carries a
// meeting.
namespace zav::mail {

enum class CalendarAttachments {
    Inline,      // each file inside the calendar, base64 (a stand-alone .ics file)
    ContentIds,  // each file named by "CID:<id>": the files travel as parts of the mail
};

struct CalendarOptions
{
    QString organizer;      // the sender's address; no ORGANIZER when empty
    QString organizerName;  // its CN
    CalendarAttachments attachments = CalendarAttachments::Inline;
    QStringList contentIds;  // one per attachment, for ContentIds
    QDateTime stamp;         // DTSTAMP; now when invalid
};

// "REQUEST" for a meeting with attendees, "PUBLISH" for one without.
QString calendarMethod(const Message& message);

// The VCALENDAR with one VEVENT: UID, DTSTAMP, DTSTART/DTEND (UTC; dates for
// an all-day event), SUMMARY = subject, LOCATION, DESCRIPTION = the body as
// plain text, ORGANIZER, an ATTENDEE per recipient (To required, CC
// optional, RSVP as asked), one ATTACH per attachment, the user properties as
// X-ZAVORA-<NAME>, and a VALARM for the reminder. Empty when the message has
// no meeting or an attachment cannot be read. The meeting's uid is used, or
// a new one when it is empty.
QByteArray calendarText(const Message& message, const CalendarOptions& options);

// The body of the message as plain text (an HTML body loses its mark-up).
QString plainBody(const Message& message);

}  // namespace zav::mail
