/*
 * Builds the two mails about a review meeting and hands them to the mail window. Both senders ask
 * subFolder for the meeting's directory, list its files, and then fill a message with the tagged
 * attendees and those files. The request carries a calendar part and is shown modally, so its
 * outcome can be reported. The minutes are HTML and are shown without waiting. The caller learns
 * only the bool that comes back.
 */
#include "review/MeetingNotices.h"

#include "core/RecordsLocation.h"
#include "core/TextHelpers.h"
#include "platform/mail/Html.h"
#include "platform/mail/MailWindow.h"
#include "platform/mail/Message.h"
#include "platform/sys/Dates.h"
#include "platform/ui/Prompt.h"
#include "review/MeetingsData.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace zav {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNoticeTitle = QStringLiteral("ZAV - Meeting Notification");
const QString kMinutesTitle = QStringLiteral("ZAV - Meeting Minutes");

void addProperties(mail::Message& message)
{
    message.setProgramProperties();
}

void warn(const QString& text, const QString& title)
{
    ui::msgBox(text, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
}

// The failure box of a request or minutes that could not be made or shown.
void failed(const QString& text, const QString& title, const QString& number, const QString& description)
{
    ui::msgBox(text + kCrLf + QStringLiteral("[Error %1] %2").arg(number, description), ui::Buttons::OKOnly,
               ui::Icon::Information, title);
}

// The meeting's folder with its sub-folders, and the one of them asked for.
QString subFolder(const MeetingNoticeInputs& in, const QString& which)
{
    // The folders are created before the path is looked up, so a meeting's first notice already
    // finds its directories. They stay on disk even when no mail follows. Both callers treat an
    // empty path as an invalid folder.
    const QString folder = MeetingRecordsFolder(in.meetingType, in.meetingID);
    CreateSubFolders(kRecordReview, folder);
    return GetSubFolderPath(kRecordReview, which, folder);
}

}  // namespace

// Returns bare names, which the callers join to the folder again. A folder that does not exist
// gives an empty list. An empty folder string has to be caught by the caller, because QDir takes
// it as the current directory.
QStringList MeetingFolderFiles(const QString& folder)
{
    QStringList files;
    const QDir dir(folder);
    // Canonical, because link targets are resolved to canonical paths below and the two are
    // compared as strings. Without it, a folder that is itself reached through a link would reject
    // its own files.
    const QString root = QFileInfo(folder).canonicalFilePath();
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.isSymLink()) {
            // A link counts only when it leads to a file of this folder.
            const QFileInfo target(entry.canonicalFilePath());
            // A link to ../MINUTES/notes.pdf has another parent directory and is skipped. A link
            // to a file beside it is kept, under the link's own name.
            if (!target.exists() || !target.isFile() || target.absolutePath() != root)
                continue;
        } else if (!entry.isFile()) {
            // QDir::System also lets through sockets, pipes and devices on Unix, which cannot be
            // attached.
            continue;
        }
        files << entry.fileName();
    }
    return files;
}

QString MeetingNoticeBody(const MeetingNoticeInputs& in)
{
    QString body = QStringLiteral("Please confirm you are able to attend the following meeting.") + kCrLf + kCrLf;
    body += QStringLiteral("Meeting: ") + in.meetingTypeText + kCrLf;
    // A place is printed only for an id above zero. The labels are padded to 17 characters so that
    // the values line up.
    if (in.locationID > 0)
        body += QStringLiteral("Office/Location: ") + in.location + kCrLf;
    if (in.departmentID > 0)
        body += QStringLiteral("Department:      ") + in.department + kCrLf;
    if (in.jobID > 0)
        body += QStringLiteral("Job/Project:     ") + in.project + kCrLf;
    return body + kCrLf + kCrLf;
}

QString MeetingMinutesHtml(const MeetingNoticeInputs& in)
{
    // Escaping is done value by value, since the finished text holds tags that must stay tags.
    const auto esc = [](const QString& text) { return mail::htmlEscape(text); };
    QString text = QStringLiteral("Please find attached minutes for the following meeting.<BR><BR>") + kCrLf;
    text += QStringLiteral("Meeting: ") + esc(in.meetingTypeText) + QStringLiteral("<BR>") + kCrLf;
    text += QStringLiteral("Title:   ") + esc(in.meetingName) + QStringLiteral("<BR>") + kCrLf;
    text += QStringLiteral("Held On: ")
            + (in.heldOnShown ? esc(in.heldOn.toString(sys::shortDateFormat())) : QString())
            + QStringLiteral("<BR><BR>") + kCrLf;
    if (in.locationID > 0)
        text += QStringLiteral("Office/Location: ") + esc(in.location) + QStringLiteral("<BR>") + kCrLf;
    if (in.departmentID > 0)
        text += QStringLiteral("Department:      ") + esc(in.department) + QStringLiteral("<BR>") + kCrLf;
    if (in.jobID > 0)
        text += QStringLiteral("Job/Project:     ") + esc(in.project) + QStringLiteral("<BR>") + kCrLf;
    text += QStringLiteral("<BR><B>Key Points & Resolutions: </B><BR>") + kCrLf;
    text += esc(in.keyPoints) + QStringLiteral("<BR>") + kCrLf;
    // Blanks become no-break spaces (the program's tags here hold none).
    text.replace(QLatin1Char(' '), QChar(0xA0));
    // Head and tail are added after the blanks were replaced, so blanks inside their markup stay
    // ordinary ones.
    return mail::monospaceHead() + text + mail::kMonospaceEnd;
}

// Keeps the order of the attendees and does not merge duplicates. The list may be empty, and the
// mail is then still shown, without recipients.
QStringList MeetingRecipients(const MeetingNoticeInputs& in)
{
    QStringList to;
    for (const MeetingAttendeeAddress& a : in.attendees)
        if (a.tagged && IsValidEmailAddress(a.email))
            to << a.email;
    return to;
}

bool SendMeetingNotice(const MeetingNoticeInputs& in, QWidget* parent)
{
    const QString failure = QStringLiteral("Sorry, the notification could not sent.");
    const QString title = QStringLiteral("Zavora - Meeting Notification");
    const QString agenda = subFolder(in, QStringLiteral("AGENDA"));
    QStringList files;
    if (agenda.isEmpty()) {
        // Unlike the minutes, a request goes on without its folder: files stays empty and the
        // agenda question is not asked.
        warn(QStringLiteral("Invalid meeting records folder."), kNoticeTitle);
    } else {
        files = MeetingFolderFiles(agenda);
        if (files.isEmpty()
            && ui::msgBox(QStringLiteral("There were no agenda files found for this meeting.") + kCrLf
                              + QStringLiteral("Do you want to send the meeting request without an agenda?") + kCrLf
                              + kCrLf + QStringLiteral("(Note: Double click the item to add agenda files)"),
                          ui::Buttons::YesNo, ui::Icon::Exclamation, kNoticeTitle)
                   != ui::Answer::Yes)
            return false;
    }
    // There is no default here: an empty or unreadable time ends the request, whereas
    // SaveReviewMeeting falls back to 08:00.
    const QTime start = ParseMeetingTime(in.startTime);
    if (!in.scheduledDate.isValid() || !start.isValid()) {
        failed(failure, title, QStringLiteral("13"), QStringLiteral("Type mismatch"));
        return false;
    }
    bool numeric = false;
    // "45" and "45.5" are accepted, the latter rounded to 46 below. An empty box or "1 h" is
    // refused.
    const double minutes = in.duration.trimmed().toDouble(&numeric);
    if (!numeric) {
        failed(failure, title, QStringLiteral("13"), QStringLiteral("Type mismatch"));
        return false;
    }
    mail::Message message;
    message.setTextBody(MeetingNoticeBody(in));
    for (const QString& address : MeetingRecipients(in))
        message.addTo(address);
    // files has entries only when agenda is a real path, so the join never starts from an empty
    // folder.
    for (const QString& file : files)
        message.addAttachment(agenda + QLatin1Char('/') + file, file);
    mail::Meeting meeting;
    meeting.responseRequested = true;
    meeting.allDay = false;
    meeting.start = QDateTime(in.scheduledDate, start);
    meeting.setDuration(int(std::lround(minutes)));
    // Left blank: the place is given in the body text only.
    meeting.location = QString();
    message.meeting = meeting;
    message.subject = QStringLiteral("|Zavora| Meeting Notification ") + in.meetingName;
    addProperties(message);
    const mail::Result shown = mail::displayModal(message, parent);
    if (shown.isFailed()) {
        failed(failure, title, QString::number(shown.code), shown.text);
        return false;
    }
    return true;
}

bool SendMeetingMinutes(const MeetingNoticeInputs& in, QWidget* parent)
{
    const QString minutes = subFolder(in, QStringLiteral("MINUTES"));
    if (minutes.isEmpty()) {
        warn(QStringLiteral("Invalid meeting records folder."), kMinutesTitle);
        return false;
    }
    const QStringList files = MeetingFolderFiles(minutes);
    // The mail's text says that minutes are attached, so without files it is not made at all.
    if (files.isEmpty()) {
        warn(QStringLiteral("There were no minutes files found for this meeting.") + kCrLf + kCrLf
                 + QStringLiteral("(Note: Double click the item to add meeting files)"),
             kMinutesTitle);
        return false;
    }
    mail::Message message;
    message.subject = QStringLiteral("|Zavora| Meeting Minutes ") + in.meetingName;
    for (const QString& address : MeetingRecipients(in))
        message.addTo(address);
    for (const QString& file : files)
        message.addAttachment(minutes + QLatin1Char('/') + file, file);
    addProperties(message);
    message.setHtmlBody(MeetingMinutesHtml(in));
    message.appendSignature();
    // Returns without waiting for the user, so true does not mean that the mail was sent.
    mail::display(message, parent);
    return true;
}

}  // namespace zav
