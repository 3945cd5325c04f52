/*
 * Builds the results of sending or saving a message and puts them into words. The factory
 * functions set the status and the fields that belong to it, with Reason::None for every outcome
 * but a failure. describe() turns a result into text for the user, while the toString() functions
 * give the bare enumerator names.
 */
#include "platform/mail/Result.h"

namespace zav::mail {

Result Result::sent()
{
    Result r;
    r.status = Status::Sent;
    r.reason = Reason::None;
    return r;
}

Result Result::savedAsDraft(const QString& path)
{
    Result r;
    r.status = Status::SavedAsDraft;
    r.reason = Reason::None;
    r.path = path;
    return r;
}

Result Result::cancelled()
{
    Result r;
    r.status = Status::Cancelled;
    r.reason = Reason::None;
    return r;
}

// A failure without a reason becomes Reason::Other, so that it never looks like the other
// outcomes: failed(Reason::None, text, 5) keeps the text and the 5 but reports Other.
Result Result::failed(Reason reason, const QString& text, int code)
{
    Result r;
    r.status = Status::Failed;
    r.reason = reason == Reason::None ? Reason::Other : reason;
    r.text = text;
    r.code = code;
    return r;
}

// The first switch answers everything but a failure at once; a failure goes on to the sentence for
// its reason. The code is not part of the text.
QString describe(const Result& result)
{
    QString sentence;
    switch (result.status) {
    case Status::Sent:
        return QStringLiteral("The message was sent.");
    case Status::SavedAsDraft:
        return QStringLiteral("The message was saved as a draft: %1").arg(result.path);
    case Status::Cancelled:
        return QStringLiteral("The message was not sent.");
    case Status::Failed:
        break;
    }
    switch (result.reason) {
    case Reason::NoServer:
        sentence = QStringLiteral("No mail server is set up for you. Enter it in File > E-mail Settings.");
        break;
    case Reason::Unreachable:
        sentence = QStringLiteral("The mail server could not be reached.");
        break;
    case Reason::LoginRefused:
        sentence = QStringLiteral("The mail server refused the login.");
        break;
    case Reason::RecipientRefused:
        sentence = QStringLiteral("The mail server refused a recipient. The message was not sent.");
        break;
    case Reason::TooLarge:
        sentence = QStringLiteral("The message is too large for the mail server.");
        break;
    case Reason::BadMessage:
        sentence = QStringLiteral("The message cannot be sent as it stands.");
        break;
    // failed() never produces None, but a Result filled in by hand can hold it, and it then reads
    // like Other.
    case Reason::None:
    case Reason::Other:
        sentence = QStringLiteral("The message could not be sent.");
        break;
    }
    // The detail goes on a line of its own below the sentence, and no empty line is left when
    // there is none.
    return result.text.isEmpty() ? sentence : sentence + QLatin1Char('\n') + result.text;
}

// Without a default label, compilers can warn when a new enumerator is not handled here. The empty
// string after the switch answers values outside the enumeration.
QString toString(Status status)
{
    switch (status) {
    case Status::Sent: return QStringLiteral("Sent");
    case Status::SavedAsDraft: return QStringLiteral("SavedAsDraft");
    case Status::Cancelled: return QStringLiteral("Cancelled");
    case Status::Failed: return QStringLiteral("Failed");
    }
    return QString();
}

QString toString(Reason reason)
{
    switch (reason) {
    case Reason::None: return QStringLiteral("None");
    case Reason::NoServer: return QStringLiteral("NoServer");
    case Reason::Unreachable: return QStringLiteral("Unreachable");
    case Reason::LoginRefused: return QStringLiteral("LoginRefused");
    case Reason::RecipientRefused: return QStringLiteral("RecipientRefused");
    case Reason::TooLarge: return QStringLiteral("TooLarge");
    case Reason::BadMessage: return QStringLiteral("BadMessage");
    case Reason::Other: return QStringLiteral("Other");
    }
    return QString();
}

}  // namespace zav::mail
