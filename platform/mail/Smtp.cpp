/*
 * Sends one message over SMTP with a libcurl easy handle and turns the outcome into a Result.
 * deliver first checks settings and addresses, so those errors come back before any connection is
 * made, then sets up the handle and blocks in curl_easy_perform. During the transfer libcurl calls
 * back to pull message bytes, collect the server's replies and poll the cancel flag. Afterwards
 * the message's own error is looked at first, then cancellation, and what remains goes to
 * failure() for sorting.
 */
#include "platform/mail/Smtp.h"

#include "platform/mail/Address.h"

#include <QRegularExpression>

#include <curl/curl.h>

#include <mutex>

namespace zav::mail {

namespace {

size_t readUpload(char* buffer, size_t size, size_t count, void* user)
{
    // Returning 0 tells libcurl the upload is complete, so a read error must not end up as 0: it
    // becomes CURL_READFUNC_ABORT, which breaks off the transfer.
    const qint64 n = static_cast<MessageStream*>(user)->read(buffer, qint64(size * count));
    return n < 0 ? size_t(CURL_READFUNC_ABORT) : size_t(n);
}

// The server's reply lines as libcurl sees them (only when verbose, so the
// callback takes what would otherwise go to stderr).
int keepReplies(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    if (type == CURLINFO_HEADER_IN)
        static_cast<QByteArray*>(user)->append(data, qsizetype(size));
    return 0;
}

// The server's last reply as it gave it: every line of a multi-line reply
// of that code, without the CR LF; "" when there was none.
QString lastReply(const QByteArray& replies)
{
    // The text normally ends in a line break, so split leaves an empty last element that has to go
    // before the last line can give the code.
    QList<QByteArray> lines = replies.split('\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return QString();
    // Walks back from the end while the code stays the same: "550-No such user" followed by "550
    // Try again" gives "550-No such user 550 Try again".
    const QByteArray code = lines.last().left(3);
    QStringList text;
    for (qsizetype i = lines.size() - 1; i >= 0 && lines.at(i).startsWith(code); --i)
        text.prepend(QString::fromUtf8(lines.at(i).trimmed()));
    return text.join(QLatin1Char(' '));
}

// Asks libcurl to give up once the caller cancelled.
int checkCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero return makes curl_easy_perform end with CURLE_ABORTED_BY_CALLBACK, which deliver
    // reports as Cancelled.
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel && cancel->load() ? 1 : 0;
}

struct EasyFree
{
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

struct ListFree
{
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// A host name, an IPv4 address, or an IPv6 address (with or without
// brackets); the URL form of it, "" when it is none of these.
QString urlHost(const QString& host)
{
    // Admits no slash, @ or colon, so a host matching this pattern cannot bring other URL parts
    // with it.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    static const QRegularExpression ipv6(QStringLiteral("^\\[?([0-9A-Fa-f:.]+)\\]?$"));
    if (name.match(host).hasMatch())
        return host;
    const QRegularExpressionMatch m = ipv6.match(host);
    // The colon is required because the pattern also matches dotted digits such as "1.2.", which
    // are no IPv6 address. "::1" becomes "[::1]", so that its colons are not taken for the port
    // separator.
    if (m.hasMatch() && m.captured(1).contains(QLatin1Char(':')))
        return QLatin1Char('[') + m.captured(1) + QLatin1Char(']');
    return QString();
}

// Sorts a failed transfer into a Reason. The order of the tests matters: connection and login
// errors go by libcurl's code, the rest by the error text and then the reply code.
Result failure(CURLcode code, long reply, const char* errorText, const QString& serverReply)
{
    QString text = QString::fromUtf8(*errorText ? errorText : curl_easy_strerror(code));
    // A refusal is told in the server's own words rather than libcurl's
    // ("Weird server reply").
    if (reply >= 400 && serverReply.startsWith(QString::number(reply)))
        text = serverReply;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return Result::failed(Reason::Unreachable, text, int(code));
    case CURLE_LOGIN_DENIED:
        // Prefers the server's number, such as 535, and falls back to libcurl's when no reply
        // came.
        return Result::failed(Reason::LoginRefused, text, reply > 0 ? int(reply) : int(code));
    default:
        break;
    }
    // Looks at errorText as well, since text may by now hold the server's words instead of
    // libcurl's. Standing before the size test, it also makes a 552 given to RCPT a refused
    // recipient, not a message that is too large.
    if (text.startsWith(QLatin1String("RCPT failed")) || QString::fromUtf8(errorText).startsWith(QLatin1String("RCPT failed")))
        return Result::failed(Reason::RecipientRefused, text, int(reply));
    if (reply == 552 || reply == 523)
        return Result::failed(Reason::TooLarge, text, int(reply));
    if (reply >= 400)
        return Result::failed(Reason::Other, text, int(reply));
    // A reply below 400 is no refusal and would not explain the failure, so libcurl's code is
    // given.
    return Result::failed(Reason::Other, text, int(code));
}

}  // namespace

Result deliver(MessageStream& message, const QString& from, const QStringList& recipients,
               const SmtpSettings& settings, const std::atomic<bool>* cancel)
{
    if (!settings.isConfigured())
        return Result::failed(Reason::NoServer, QStringLiteral("Set the mail server and the sender address first."));
    const QString host = urlHost(settings.host.trimmed());
    if (host.isEmpty())
        return Result::failed(Reason::NoServer, QStringLiteral("'%1' is not a server name.").arg(settings.host));
    if (!isValidAddress(from))
        return Result::failed(Reason::NoServer, QStringLiteral("'%1' is not a valid sender address.").arg(from));
    if (recipients.isEmpty())
        return Result::failed(Reason::BadMessage, QStringLiteral("The message has no recipient."));
    for (const QString& r : recipients) {
        if (!isValidAddress(r))
            return Result::failed(Reason::BadMessage, QStringLiteral("'%1' is not a valid e-mail address.").arg(r));
    }

    static std::once_flag once;
    // Global setup must run once before any handle is made; call_once also makes concurrent first
    // callers wait for it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    // The login name goes into the address, not CURLOPT_USERNAME: only then
    // does libcurl take the password for that name from ~/.netrc.
    const QByteArray user = settings.user.trimmed().toUtf8();
    // The login name is percent-encoded because an @ inside it would otherwise be read as the end
    // of the user part; it goes in as %40.
    const QByteArray url = (settings.security == Security::Tls ? QByteArray("smtps://") : QByteArray("smtp://"))
                           + (user.isEmpty() ? QByteArray() : user.toPercentEncoding() + '@') + host.toUtf8() + ':'
                           + QByteArray::number(settings.effectivePort());
    const QByteArray mailFrom = '<' + asciiAddress(from).toLatin1() + '>';
    std::unique_ptr<curl_slist, ListFree> rcpt;
    for (const QString& r : recipients) {
        curl_slist* next = curl_slist_append(rcpt.get(), ('<' + asciiAddress(r).toLatin1() + '>').constData());
        if (!next)
            return Result::failed(Reason::Other, QStringLiteral("Out of memory."));
        // curl_slist_append returns the head of the same list, so ownership is released first:
        // reset alone would free the nodes that next points to. If the append fails, rcpt still
        // owns the old list and frees it on return.
        rcpt.release();
        rcpt.reset(next);
    }
    const QByteArray caFile = settings.caFile.trimmed().toLocal8Bit();

    char errorText[CURL_ERROR_SIZE] = {0};
    // Declared after everything it points to, so it goes first.
    std::unique_ptr<CURL, EasyFree> easy(curl_easy_init());
    if (!easy)
        return Result::failed(Reason::Other, QStringLiteral("libcurl could not start."));
    CURL* c = easy.get();
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    QByteArray replies;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, keepReplies);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &replies);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    if (cancel) {
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, checkCancel);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, cancel);
        // libcurl leaves progress calls off by default; without this checkCancel would not run.
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    // Give up on a transfer that stalls, however large the message.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    // CURLUSESSL_ALL makes the transfer fail when encryption cannot be had, where CURLUSESSL_TRY
    // would carry on in plain text.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(settings.security == Security::None ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(c, CURLOPT_NETRC, long(CURL_NETRC_OPTIONAL));
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData());
    // libcurl does not copy this list, so rcpt has to live until the transfer is over.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // With the size known, libcurl can announce it in MAIL FROM to a server that supports SIZE,
    // which may then refuse before the body is sent.
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &message);

    const CURLcode code = curl_easy_perform(c);
    long reply = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
    // Must come before the abort test: a failed read also ends as CURLE_ABORTED_BY_CALLBACK and
    // would otherwise pass for a cancellation by the user.
    if (!message.error().isEmpty())
        return Result::failed(Reason::BadMessage, message.error());
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return Result::cancelled();
    if (code != CURLE_OK)
        return failure(code, reply, errorText, lastReply(replies));
    return Result::sent();
}

}  // namespace zav::mail
