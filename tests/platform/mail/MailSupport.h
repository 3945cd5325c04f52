#pragma once

#include "support/QtPrinters.h"

#include "platform/mail/Settings.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>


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

// A port on loopback where nothing listens.
int closedPort();

}  // namespace mailtest
