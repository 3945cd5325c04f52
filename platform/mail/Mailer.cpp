/*
 * Sends mail messages through SMTP and writes them to disk as drafts or calendar files, with each
 * outcome given as a Result. A send checks the settings and the message, composes it as a stream
 * and delivers that; a draft composes the same kind of stream but reads it into a file.
 * sendWithProgress() runs the send beside a progress box, and sendReporting() wraps that in a loop
 * that talks to the user and can fall back to keepAsDraft(). The settings are loaded anew for each
 * operation unless the caller passes them in.
 */
#include "platform/mail/Mailer.h"

#include "platform/config/WholeFile.h"
#include "platform/mail/Address.h"
#include "platform/mail/Calendar.h"
#include "platform/mail/MailWindow.h"
#include "platform/mail/Mime.h"
#include "platform/mail/Smtp.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Folders.h"
#include "platform/ui/BesideWork.h"
#include "platform/ui/Prompt.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

#include <exception>
#include <memory>
#include <new>

namespace zav::mail {

namespace {

Result writeFile(const QString& path, const QByteArray& bytes)
{
    QString error;
    if (!config::writeWholeFile(path, bytes, &error))
        return Result::failed(Reason::Other, QStringLiteral("'%1' could not be written: %2").arg(path, error));
    return Result::savedAsDraft(path);
}

// The message written as it is read, never held whole.
Result writeFile(const QString& path, MessageStream& message)
{
    // Tells a message that could not be read from a file that could not be written. The flag is
    // tested before `written`, so a failing attachment is reported as BadMessage with its own text
    // and not as trouble with the target file.
    bool unreadable = false;
    QString error;
    const bool written = config::writeWholeFileFrom(
        path,
        [&](char* buffer, qint64 size, QString* why) {
            const qint64 n = message.read(buffer, size);
            if (n < 0) {
                unreadable = true;
                *why = message.error();
            }
            return n;
        },
        &error);
    if (unreadable)
        return Result::failed(Reason::BadMessage, error);
    if (!written)
        return Result::failed(Reason::Other, QStringLiteral("'%1' could not be written: %2").arg(path, error));
    return Result::savedAsDraft(path);
}

// What is left of a step that ran out of memory or met another fault: a
// failure in words, the message still with the caller.
Result faultResult(const std::exception& fault)
{
    // Lack of memory gets its own wording. Other faults go to the log with their technical text,
    // while the user sees only a general sentence.
    if (dynamic_cast<const std::bad_alloc*>(&fault))
        return Result::failed(Reason::Other, QStringLiteral("There was not enough memory for the message."));
    qWarning("Mail: %s", fault.what());
    return Result::failed(Reason::Other, QStringLiteral("An unexpected fault stopped the message."));
}

// Makes a subject usable as part of a file name: "Re: Plan 3/4?" becomes "Re- Plan 3-4-".
// simplified() has already turned tabs and line breaks into single blanks. The trim comes after
// the cut to 80 characters, as the cut may leave a blank at the end. Leading dots go, so a subject
// of ".." ends up empty and gives "Message".
QString safeFileName(const QString& text)
{
    QString out;
    for (QChar c : text.simplified()) {
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            out += QLatin1Char('-');
        else
            out += c;
    }
    out = out.left(80).trimmed();
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    return out.isEmpty() ? QStringLiteral("Message") : out;
}

// The user's sender, when it can stand in a From line.
SmtpSettings usableSender(SmtpSettings settings)
{
    // A draft is still worth keeping without a sender, so an invalid address is blanked here,
    // together with its name, where sendChecked() would refuse. A name with a line break is
    // dropped alone and the address stays.
    if (!isValidAddress(settings.senderAddress.trimmed())) {
        settings.senderAddress.clear();
        settings.senderName.clear();
    }
    settings.senderAddress = settings.senderAddress.trimmed();
    if (settings.senderName.contains(QLatin1Char('\r')) || settings.senderName.contains(QLatin1Char('\n')))
        settings.senderName.clear();
    return settings;
}

}  // namespace

// Gives the path only; saveDraftChecked() makes the folder when a draft is first written there.
QString outboxFolder() { return sys::appData() + QStringLiteral("/ORX/Zavora/Outbox"); }

Result send(const Message& message) { return send(message, SmtpSettings::load()); }

// `build` runs once for each try, and once more when a draft is kept, so it must be fit to be
// called repeatedly. The settings are reloaded too, so what the user changes before pressing OK
// counts in the next try.
bool sendReporting(const std::function<Message()>& build, const SendReport& report)
{
    for (;;) {
        const Result result = sendWithProgress(build(), SmtpSettings::load());
        if (result.isSent())
            return true;
        if (result.status == Status::Cancelled)
            return false;
        // No server set up: asking again cannot help. The message is kept
        // as the mail window keeps it, but nothing went: the caller records
        // nothing as sent.
        if (result.reason == Reason::NoServer && report.keepDraft) {
            keepAsDraft(build(), report.failureTitle, nullptr, DraftNotice::EvenWhenOpened);
            return false;
        }
        // NoServer gets this far only when keepDraft is off.
        if (result.reason == Reason::NoServer || result.reason == Reason::Unreachable) {
            if (ui::msgBox(QStringLiteral("Please start the mail program."), ui::Buttons::OKCancel, ui::Icon::Critical,
                           report.retryTitle) == ui::Answer::OK)
                continue;
            return false;
        }
        ui::msgBox(QStringLiteral("%1\r\nError:(%2) %3").arg(report.failureText).arg(result.code).arg(describe(result)),
                   ui::Buttons::OKOnly, ui::Icon::Information, report.failureTitle);
        return false;
    }
}

namespace {

ui::ProgressText sendingText(const QString& host)
{
    return {QStringLiteral("Zavora - Send Message"), QStringLiteral("Sending the message through %1 ...").arg(host.trimmed()),
            QStringLiteral("dlgMailProgress")};
}

}  // namespace

std::unique_ptr<QProgressDialog> sendingProgressBox(const QString& host, std::atomic<bool>& cancel, QWidget* parent)
{
    return ui::progressBox(sendingText(host), cancel, parent);
}

Result sendWithProgress(const Message& message, const SmtpSettings& settings, QWidget* parent)
{
    Result result;
    try {
        // The lambda refers to `result`, `message` and `settings` by reference, so this depends on
        // runBeside() not returning before the work has ended. send() turns standard exceptions
        // into results itself; the catch below is for faults in running it, outside send().
        ui::runBeside([&](const std::atomic<bool>& cancel) { result = send(message, settings, &cancel); },
                      sendingText(settings.host), parent);
    } catch (const std::exception& fault) {
        return faultResult(fault);
    }
    return result;
}

namespace {

// The checks run from settings to message to composing, and deliver() comes last, so a refusal at
// an earlier step costs no contact with the server. A sender address that is set but invalid also
// counts as NoServer, which leads sendReporting() to the draft or the retry box.
Result sendChecked(const Message& message, const SmtpSettings& settings, const std::atomic<bool>* cancel)
{
    if (!settings.isConfigured())
        return Result::failed(Reason::NoServer, QStringLiteral("Set the mail server and the sender address first."));
    const QString from = settings.senderAddress.trimmed();
    if (!isValidAddress(from))
        return Result::failed(Reason::NoServer, QStringLiteral("'%1' is not a valid sender address.").arg(from));
    // A line break would end the From header line early, and the rest of the name would be read as
    // a line of its own.
    if (settings.senderName.contains(QLatin1Char('\r')) || settings.senderName.contains(QLatin1Char('\n')))
        return Result::failed(Reason::NoServer, QStringLiteral("The sender name holds a line break."));
    const QString wrong = problem(message, true);
    if (!wrong.isEmpty())
        return Result::failed(Reason::BadMessage, wrong);

    ComposeOptions options;
    options.fromAddress = from;
    options.fromName = settings.senderName.trimmed();
    Composed composed = composeMessage(message, options);
    if (!composed.error.isEmpty())
        return Result::failed(Reason::BadMessage, composed.error);
    return deliver(composed.message, from, message.recipients(), settings, cancel);
}

// problem() is not asked here, so a message without a recipient is not turned away for that; only
// a composing error stops it. Composing comes before mkpath(), so such an error leaves no new
// folder behind.
Result saveDraftChecked(const Message& message, const QString& folder)
{
    const SmtpSettings sender = usableSender(SmtpSettings::load());
    ComposeOptions options;
    options.fromAddress = sender.senderAddress;
    options.fromName = sender.senderName;
    options.draft = true;
    Composed composed = composeMessage(message, options);
    if (!composed.error.isEmpty())
        return Result::failed(Reason::BadMessage, composed.error);

    const QString dir = folder.isEmpty() ? outboxFolder() : folder;
    if (!QDir().mkpath(dir))
        return Result::failed(Reason::Other, QStringLiteral("The folder '%1' could not be made.").arg(dir));
    const QString stem = QDir(dir).filePath(sys::now().toString(QStringLiteral("yyyy-MM-dd HHmmss "))
                                            + safeFileName(message.subject));
    QString path = stem + QStringLiteral(".eml");
    // The time in the name goes down to the second, so two drafts with the same subject can meet.
    // The second then becomes "<time> Plan (2).eml", the next "<time> Plan (3).eml", up to the
    // first name not in use.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QStringLiteral(" (%1).eml").arg(n);
    return writeFile(path, composed.message);
}

}  // namespace

// Both end in a result, whatever happens on the way: they also run on
// worker threads, where a throw would end the program.
Result send(const Message& message, const SmtpSettings& settings, const std::atomic<bool>* cancel)
{
    try {
        return sendChecked(message, settings, cancel);
    } catch (const std::exception& fault) {
        return faultResult(fault);
    }
}

Result saveDraft(const Message& message, const QString& folder)
{
    try {
        return saveDraftChecked(message, folder);
    } catch (const std::exception& fault) {
        return faultResult(fault);
    }
}

Result saveCalendar(const Message& message, const QString& path)
{
    if (!message.meeting)
        return Result::failed(Reason::BadMessage, QStringLiteral("The message is no meeting."));
    // Recipients may be missing in a calendar file, but those present must still be valid
    // addresses.
    const QString wrong = problem(message, false);
    if (!wrong.isEmpty())
        return Result::failed(Reason::BadMessage, wrong);
    const SmtpSettings sender = usableSender(SmtpSettings::load());
    CalendarOptions options;
    options.organizer = sender.senderAddress;
    options.organizerName = sender.senderName;
    const QByteArray ics = calendarText(message, options);
    if (ics.isEmpty())
        return Result::failed(Reason::BadMessage, QStringLiteral("The meeting could not be written as iCalendar."));
    // The file goes to exactly the path given, without the numbering that drafts get. Success
    // carries the SavedAsDraft status here too, though the file is no mail draft.
    return writeFile(path, ics);
}

}  // namespace zav::mail
