#pragma once

#include <QString>

// What became of a message, in terms a caller can act on. A message counts
// as sent only when the server accepted it for every recipient.
namespace zav::mail {

enum class Status {
    Sent,          // the server took the message
    SavedAsDraft,  // no server is set up: the message was saved as an .eml draft (path)
    Cancelled,     // the user closed the mail window without sending
    Failed,        // see reason
};

enum class Reason {
    None,              // not a failure
    NoServer,          // no SMTP server or no sender address in the user's settings
    Unreachable,       // the server could not be reached (refused, unknown, timed out)
    LoginRefused,      // the server refused the login
    RecipientRefused,  // the server refused a recipient; nothing was sent to anyone
    TooLarge,          // the server refused the message for its size
    BadMessage,        // refused before anything was sent: a malformed address,
                       // a line break in a header, a missing attachment ...
    Other,             // anything else (TLS, certificate, the server's own errors)
};

struct Result
{
    Status status = Status::Failed;
    Reason reason = Reason::Other;
    // The server's reply code when the server refused, else libcurl's error
    // number; 0 when neither applies.
    int code = 0;
    // The details: the server's or libcurl's own words, or what was wrong
    // with the message.
    QString text;
    // The draft (.eml) or calendar (.ics) file written, where there is one.
    QString path;

    bool isSent() const { return status == Status::Sent; }
    bool isFailed() const { return status == Status::Failed; }

    static Result sent();
    static Result savedAsDraft(const QString& path);
    static Result cancelled();
    static Result failed(Reason reason, const QString& text, int code = 0);
};

// A sentence for the user about the result, with the details after it.
QString describe(const Result& result);

QString toString(Status status);
QString toString(Reason reason);

}  // namespace zav::mail
