#pragma once

#include "support/QtPrinters.h"

#include "platform/mail/Mime.h"
#include "platform/mail/Settings.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <utility>


namespace mailtest {

// A MIME entity read back from raw bytes, independently of the writer: the
// header unfolded, encoded words and RFC 2231 parameters decoded, the body
// decoded from base64 or quoted-printable, multiparts split.
struct Part
{
    QList<QPair<QByteArray, QByteArray>> headers;  // name as written, raw unfolded value
    QByteArray rawBody;
    QList<Part> parts;

    QByteArray raw(const QByteArray& name) const;      // first header of that name (any case), raw
    QString text(const QByteArray& name) const;        // the same with encoded words decoded
    int count(const QByteArray& name) const;
    QString mimeType() const;                          // lower case, "text/plain" when none
    QString param(const QByteArray& header, const QByteArray& name) const;
    QByteArray decoded() const;
    // The first part (depth first, itself included) of the type.
    const Part* find(const QString& mimeType) const;
    QList<const Part*> attachments() const;  // parts with Content-Disposition attachment
};

Part parse(const QByteArray& bytes);

// Every byte of a built message, read as a sender reads it.
QByteArray readWhole(zav::mail::MessageStream& message);
QString decodeWords(const QByteArray& value);

// Lines longer than `limit` (CR LF excluded), and line ends other than
// CR LF, described; empty when there are none.
QString lineProblems(const QByteArray& bytes, int headerLimit, int bodyLimit);

// The SMTP test server of scripts/smtp-test-server.sh, from the environment.
struct Server
{
    int plainPort = 0;
    int startTlsPort = 0;
    int tlsPort = 0;
    QString maildir;
    QString caFile;
    QString user;
    QString password;
    qint64 sizeLimit = 0;
};

// Fails (ZAV_TEST_REQUIRE_SMTP=1) or skips the test when the server is not
// configured or does not answer.
class SmtpTest : public ::testing::Test
{
protected:
    void SetUp() override;

    Server server;
    // A fresh token, for finding this test's messages in the shared Maildir.
    QString token;

    zav::mail::SmtpSettings plainSettings(const QString& sender = QStringLiteral("sender@zavora.test")) const;
    zav::mail::SmtpSettings startTlsSettings() const;
    zav::mail::SmtpSettings tlsSettings() const;

    // The delivered messages holding the text, waiting a bounded time for
    // at least `atLeast` of them.
    QList<QByteArray> delivered(const QString& text, int atLeast = 1) const;
    // Delivered right now (delivery ends before the server answers 250).
    QList<QByteArray> deliveredNow(const QString& text) const;
};

// The messages of the Maildir holding the text, as they are now (delivery
// ends before the server answers 250).
QList<QByteArray> deliveredNow(const QString& maildir, const QString& text);

// The test server's plain port, for tests built on another fixture (the
// database fixtures): the current user's mail settings point at it, and the
// messages carrying the test's token are found in its Maildir.
class PlainServerUse
{
protected:
    // In the test's SetUp: skips the test, or fails it under
    // ZAV_TEST_REQUIRE_SMTP=1, when the server is not configured (the caller
    // then returns); otherwise a fresh token and the settings.
    void attachServer(const QString& tokenPrefix);
    // The current user's settings pointed at a port of loopback, no security.
    static void useServer(int port);
    // The delivered messages carrying this test's token.
    QList<QByteArray> delivered() const { return deliveredNow(maildir_, token_); }

    int port_ = 0;
    QString maildir_;
    QString token_;
};

// A database fixture with the test server attached once its SetUp is done;
// the tokens begin with `tokenPrefix`.
template <typename Fixture>
class WithPlainServer : public Fixture, protected PlainServerUse
{
protected:
    explicit WithPlainServer(QString tokenPrefix) : tokenPrefix_(std::move(tokenPrefix)) {}
    void SetUp() override
    {
        Fixture::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        attachServer(tokenPrefix_);
    }

private:
    QString tokenPrefix_;
};

// A port on loopback where nothing listens.
int closedPort();

}  // namespace mailtest
