/*
 * Sends messages through the mailer to a test SMTP server and checks both the result handed back
 * and what arrived in the server's Maildir. A test builds a message marked with the fixture's
 * token, passes it to send or sendWithProgress together with settings, finds the delivered bytes
 * by that token and parses them with a reader independent of the writer; calendars are read back
 * with libical. The failing cases use swapped ports, a closed port, a listener that says nothing,
 * special addresses or too much data, and also check that nothing was delivered. Send returns only
 * after the server has answered, so deliveredNow needs no waiting.
 */
#include "MailSupport.h"

#include "platform/mail/Calendar.h"
#include "platform/mail/Html.h"
#include "platform/mail/Mailer.h"
#include "platform/sys/Clock.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTimer>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <iostream>
#include <libical/ical.h>

namespace zm = zav::mail;
using mailtest::Part;

namespace {

// The base class fills in the server and the token before each test body runs, or skips or fails
// the test. The helpers here depend on that token, so they are of use only once SetUp is done.
class MailServer : public mailtest::SmtpTest
{
protected:
    // The token stands in the subject and in the body, so a test may replace the subject and still
    // find the message by token. A test that sends several messages has to search for the whole
    // subject instead, as the body of each one carries the same token.
    zm::Message simple(const QString& to = QStringLiteral("to@zavora.test")) const
    {
        zm::Message m;
        m.addTo(to);
        m.subject = QStringLiteral("Simple ") + token;
        m.setHtmlBody(QStringLiteral("<p>") + token + QStringLiteral("</p>"));
        return m;
    }

    // Writes into the home folder of the running test and gives back the full path. The file is
    // closed as the function returns, so its bytes are on disk before an attachment reads them. A
    // second call with the same name replaces the content. EXPECT is used because ASSERT cannot
    // stand in a function that returns a value.
    QString file(const QString& name, const QByteArray& bytes) const
    {
        const QString path = zavtest::currentHome().path() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

// Reduces a header to bare addresses in their written order: "<a@x>, <b@x>" becomes a@x and b@x.
// It splits at each comma, so it fits headers without display names. A missing header gives a list
// with one empty string, which matches none of the expected lists.
QStringList addressesOf(const QString& headerText)
{
    QStringList out;
    for (const QString& a : headerText.split(QLatin1Char(',')))
        out.append(a.trimmed().remove(QLatin1Char('<')).remove(QLatin1Char('>')));
    return out;
}

// Gives 50 rows of 256 bytes, 12800 in all. As 7 is odd, b * 7 modulo 256 runs through all byte
// values once in each row, NUL, CR and LF among them, and r shifts the row so that the rows
// differ: r = 0, b = 37 gives 259 & 0xff = 3. A transfer that altered line ends or dropped the
// high bit would show.
QByteArray binaryContent()
{
    QByteArray out;
    for (int r = 0; r < 50; ++r)
        for (int b = 0; b < 256; ++b)
            out += char((b * 7 + r) & 0xff);
    return out;
}

// Builds a body that is hard to transport: no-break spaces, umlauts and Japanese text on 400
// lines, escaped markup, a line with only a dot and one very long line. The test compares the
// decoded part with it character by character.
QString longHtml(const QString& token)
{
    QString body = QStringLiteral("<HTML><STYLE type=text/css>\r\nBODY { font-family:Courier New; font-size:10pt }\r\n"
                                  "</STYLE>\r\n<BODY>\r\n<font size=-1>Please respond to the following requests ")
                   + token + QStringLiteral("</font><BR>\r\n");
    // The number is padded to six digits, so i = 7 gives IR-000007. The second value goes through
    // htmlText because it holds markup characters that are meant as text.
    for (int i = 0; i < 400; ++i)
        body += QStringLiteral("IR-%1\u00a0\u00a0Überprüfung der Lieferantenbewertung – 検査 %2<BR>\r\n")
                    .arg(i, 6, 10, QLatin1Char('0'))
                    .arg(zm::htmlText(QStringLiteral("<a & b>")));
    // In SMTP a line with a lone dot ends the message, so a body sent without encoding or dot
    // stuffing would be cut off here. The 3000 letters are well over the 998 characters that SMTP
    // allows on a line, so they must be broken up on the way and joined again.
    body += QStringLiteral(".\r\n") + QString(3000, QLatin1Char('z')) + QStringLiteral("\r\n</BODY></HTML>");
    return body;
}

}  // namespace

// Follows one message with everything in it from the Message object to the Maildir: two recipients
// in one string, a copy, a name and subject outside ASCII, properties, a signature and two files.
// The envelope, the headers and each part are then checked against what was put in.
TEST_F(MailServer, MessageWithCopiesAttachmentAndLongBodyArrivesIntact)
{
    zm::SmtpSettings settings = plainSettings();
    settings.senderName = QStringLiteral("Zavora Prüfer");
    const QByteArray binary = binaryContent();

    zm::Message m;
    m.addTo(QStringLiteral("first@zavora.test; second@zavora.test"));
    m.addCc(QStringLiteral("copy@zavora.test"));
    m.subject = QStringLiteral("ZAV Notice: Überprüfung abgeschlossen – 検査 ") + token;
    m.setHtmlBody(longHtml(token));
    // The signature goes inside the HTML, before the closing BODY tag, with its line breaks turned
    // into <BR>; the endsWith check further down holds this. It changes m.body, so the comparison
    // with the delivered part covers the signature too.
    m.appendSignature(QStringLiteral("Jo Smith\r\nQA Officer"));
    // Properties travel as headers with the prefix X-Zavora- and hyphens for spaces: "NRV Vault"
    // arrives as X-Zavora-NRV-Vault.
    m.setProperty(QStringLiteral("NRV Vault"), QStringLiteral("Zavora"));
    m.setProperty(QStringLiteral("CatalogNo"), QStringLiteral("Z000000000-1"));
    m.setProperty(QStringLiteral("Test Run"), token);
    // The second argument is the name the recipient sees, here with an umlaut and a space, so the
    // file name parameter has to be encoded. The next attachment gives none and is named after its
    // file.
    m.addAttachment(file(QStringLiteral("data.bin"), binary), QStringLiteral("Prüfbericht 2024.bin"));
    m.addAttachment(file(QStringLiteral("report.pdf"), "%PDF-1.4\n%%EOF\n"));

    const zm::Result r = zm::send(m, settings);
    ASSERT_EQ(r.status, zm::Status::Sent) << zm::describe(r).toStdString();
    EXPECT_EQ(r.reason, zm::Reason::None);

    // One transaction for all three recipients: one delivered copy.
    const QList<QByteArray> mails = deliveredNow(token);
    // This has to be an ASSERT, since first() on an empty list is undefined. A count of 3 would
    // mean one transaction for each recipient.
    ASSERT_EQ(mails.size(), 1);
    const Part p = mailtest::parse(mails.first());
    EXPECT_EQ(p.raw("Return-Path"), QByteArray("<sender@zavora.test>"));
    // The envelope holds the To and Cc recipients together in the order they were added, while the
    // To and Cc headers below keep them apart.
    EXPECT_EQ(addressesOf(p.text("X-Envelope-To")),
              (QStringList{QStringLiteral("first@zavora.test"), QStringLiteral("second@zavora.test"),
                           QStringLiteral("copy@zavora.test")}));
    EXPECT_EQ(p.text("From"), QStringLiteral("Zavora Prüfer <sender@zavora.test>"));
    EXPECT_EQ(addressesOf(p.text("To")), (QStringList{QStringLiteral("first@zavora.test"), QStringLiteral("second@zavora.test")}));
    EXPECT_EQ(addressesOf(p.text("Cc")), QStringList{QStringLiteral("copy@zavora.test")});
    EXPECT_EQ(p.count("Bcc"), 0);
    EXPECT_EQ(p.text("Subject"), m.subject);
    EXPECT_EQ(p.raw("X-Zavora-NRV-Vault"), QByteArray("Zavora"));
    EXPECT_EQ(p.raw("X-Zavora-CatalogNo"), QByteArray("Z000000000-1"));
    EXPECT_EQ(p.text("X-Zavora-Test-Run"), token);
    EXPECT_EQ(p.raw("MIME-Version"), QByteArray("1.0"));
    // Wants one @ between angle brackets, no white space, and the domain of the sender's address
    // after the @.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^<[^<>@\\s]+@zavora\\.test>$")).match(p.text("Message-ID")).hasMatch())
        << p.text("Message-ID").toStdString();
    const QDateTime date = QDateTime::fromString(p.text("Date"), Qt::RFC2822Date);
    ASSERT_TRUE(date.isValid()) << p.text("Date").toStdString();
    // secsTo compares instants, so the zone written in the header does not matter. The difference
    // can have either sign, hence abs, and may be up to an hour.
    EXPECT_LE(std::abs(date.secsTo(zav::sys::now())), 3600);

    EXPECT_EQ(p.mimeType(), QStringLiteral("multipart/mixed"));
    ASSERT_EQ(p.parts.size(), 3);
    const Part& html = p.parts.at(0);
    EXPECT_EQ(html.mimeType(), QStringLiteral("text/html"));
    EXPECT_EQ(QString::fromUtf8(html.decoded()), m.body);
    EXPECT_TRUE(m.body.endsWith(QStringLiteral("<BR>Jo Smith<BR>QA Officer<BR></BODY></HTML>")));
    // The list holds pointers into p, in the order the files were added, so p has to outlive it.
    const auto files = p.attachments();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files.at(0)->param("Content-Disposition", "filename"), QStringLiteral("Prüfbericht 2024.bin"));
    EXPECT_EQ(files.at(0)->decoded(), binary);
    EXPECT_EQ(files.at(1)->param("Content-Disposition", "filename"), QStringLiteral("report.pdf"));
    EXPECT_EQ(files.at(1)->mimeType(), QStringLiteral("application/pdf"));
    EXPECT_EQ(files.at(1)->decoded(), QByteArray("%PDF-1.4\n%%EOF\n"));
}

// The recipient's domain has an umlaut, which SMTP without extensions cannot carry. It must arrive
// in its Punycode form in the envelope and in the To header alike, while the ASCII domain of the
// copy stays as it was typed.
TEST_F(MailServer, AnInternationalDomainArrivesInItsAsciiForm)
{
    zm::Message m = simple(QStringLiteral(u"holder@prüfstelle.test"));
    m.addCc(QStringLiteral("lab@calibration.online"));
    const zm::Result r = zm::send(m, plainSettings());
    ASSERT_EQ(r.status, zm::Status::Sent) << zm::describe(r).toStdString();
    const QList<QByteArray> mails = deliveredNow(token);
    ASSERT_EQ(mails.size(), 1);
    const Part p = mailtest::parse(mails.first());
    EXPECT_EQ(addressesOf(p.text("X-Envelope-To")),
              (QStringList{QStringLiteral("holder@xn--prfstelle-r9a.test"), QStringLiteral("lab@calibration.online")}));
    EXPECT_EQ(addressesOf(p.text("To")), QStringList{QStringLiteral("holder@xn--prfstelle-r9a.test")});
}

// A message with a meeting gets a multipart/alternative of plain text and calendar, with the
// attachment beside it in the multipart/mixed. The calendar repeats data of the mail (subject,
// body, recipients, sender, property, attachment), and the test checks that both agree.
TEST_F(MailServer, MeetingRequestCarriesItsCalendar)
{
    const QByteArray agenda = binaryContent();
    zm::Message m;
    m.addTo(QStringLiteral("chair@zavora.test;member@zavora.test"));
    m.addCc(QStringLiteral("guest@zavora.test"));
    m.subject = QStringLiteral("|Zavora| Meeting Notification Review 2021 ") + token;
    m.setTextBody(QStringLiteral("Please confirm you are able to attend the following meeting.\r\n\r\n"
                                 "Meeting: Management Review\r\nOffice/Location: Head Office, Room 2\r\n\r\n"));
    m.setProperty(QStringLiteral("NRV Vault"), QStringLiteral("Zavora"));
    // The given name differs from the file on disk only in its first letter, so the checks below
    // can tell which of the two was used, in the mail and in the calendar.
    m.addAttachment(file(QStringLiteral("agenda.bin"), agenda), QStringLiteral("Agenda.bin"));
    zm::Meeting meeting;
    meeting.start = QDateTime(QDate(2021, 5, 5), QTime(8, 0));
    meeting.setDuration(90);
    // An empty place must leave the LOCATION property out altogether, not write an empty one; the
    // nullptr check below holds this.
    meeting.location = QString();
    meeting.uid = QStringLiteral("meeting-42-") + token;
    m.meeting = meeting;

    const zm::Result r = zm::send(m, plainSettings(QStringLiteral("organiser@zavora.test")));
    ASSERT_EQ(r.status, zm::Status::Sent) << zm::describe(r).toStdString();
    const QList<QByteArray> mails = deliveredNow(token);
    ASSERT_EQ(mails.size(), 1);
    const Part p = mailtest::parse(mails.first());
    EXPECT_EQ(p.text("Subject"), m.subject);
    EXPECT_EQ(p.raw("X-Zavora-NRV-Vault"), QByteArray("Zavora"));
    EXPECT_EQ(p.mimeType(), QStringLiteral("multipart/mixed"));
    const Part* alternative = p.find(QStringLiteral("multipart/alternative"));
    ASSERT_NE(alternative, nullptr);
    ASSERT_EQ(alternative->parts.size(), 2);
    EXPECT_EQ(alternative->parts.at(0).mimeType(), QStringLiteral("text/plain"));
    EXPECT_EQ(QString::fromUtf8(alternative->parts.at(0).decoded()), m.body);
    const Part& calendarPart = alternative->parts.at(1);
    EXPECT_EQ(calendarPart.mimeType(), QStringLiteral("text/calendar"));
    EXPECT_EQ(calendarPart.param("Content-Type", "method"), QStringLiteral("REQUEST"));

    const QByteArray ics = calendarPart.decoded();
    icalcomponent* cal = icalparser_parse_string(ics.constData());
    ASSERT_NE(cal, nullptr) << ics.constData();
    EXPECT_EQ(icalcomponent_get_method(cal), ICAL_METHOD_REQUEST);
    // The components and properties reached from here belong to cal, so their pointers are good
    // only until icalcomponent_free at the end.
    icalcomponent* ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT);
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ(QString::fromUtf8(icalcomponent_get_uid(ev)), meeting.uid);
    EXPECT_EQ(QString::fromUtf8(icalcomponent_get_summary(ev)), m.subject);
    // libical gives line breaks in a text value as a single LF, while the body holds CR LF, so the
    // body is brought to the same form before comparing.
    EXPECT_EQ(QString::fromUtf8(icalcomponent_get_description(ev)), QString(m.body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(icalcomponent_get_first_property(ev, ICAL_LOCATION_PROPERTY), nullptr);
    // The calendar's time is read as UTC and compared with the instant of the local start time. A
    // local time written without conversion would be off by the zone's offset, though on a machine
    // running in UTC the two are equal.
    const qint64 start = icaltime_as_timet_with_zone(icalcomponent_get_dtstart(ev), icaltimezone_get_utc_timezone());
    const qint64 end = icaltime_as_timet_with_zone(icalcomponent_get_dtend(ev), icaltimezone_get_utc_timezone());
    EXPECT_EQ(start, meeting.start.toSecsSinceEpoch());
    EXPECT_EQ(end - start, 90 * 60);
    EXPECT_EQ(QString::fromUtf8(icalproperty_get_organizer(icalcomponent_get_first_property(ev, ICAL_ORGANIZER_PROPERTY))),
              QStringLiteral("mailto:organiser@zavora.test"));

    // Each attendee becomes one string of address, role and RSVP, so a single comparison covers
    // the values and their order. To recipients are required participants, Cc recipients optional
    // ones.
    QStringList attendees;
    for (icalproperty* a = icalcomponent_get_first_property(ev, ICAL_ATTENDEE_PROPERTY); a;
         a = icalcomponent_get_next_property(ev, ICAL_ATTENDEE_PROPERTY)) {
        attendees << QString::fromUtf8(icalproperty_get_attendee(a)) + QLatin1Char(' ')
                         + QString::fromUtf8(icalproperty_get_parameter_as_string(a, "ROLE")) + QLatin1Char(' ')
                         + QString::fromUtf8(icalproperty_get_parameter_as_string(a, "RSVP"));
    }
    EXPECT_EQ(attendees, (QStringList{QStringLiteral("mailto:chair@zavora.test REQ-PARTICIPANT TRUE"),
                                      QStringLiteral("mailto:member@zavora.test REQ-PARTICIPANT TRUE"),
                                      QStringLiteral("mailto:guest@zavora.test OPT-PARTICIPANT TRUE")}));

    icalcomponent* alarm = icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT);
    ASSERT_NE(alarm, nullptr);
    const icaltriggertype trigger = icalproperty_get_trigger(icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY));
    // A negative duration lies before the start: -15 * 60 = -900 seconds, a reminder a quarter of
    // an hour ahead.
    EXPECT_EQ(icaldurationtype_as_int(trigger.duration), -15 * 60);

    // The agenda travels as a part of the mail that the calendar names.
    icalproperty* attach = icalcomponent_get_first_property(ev, ICAL_ATTACH_PROPERTY);
    ASSERT_NE(attach, nullptr);
    const QString url = QString::fromUtf8(icalattach_get_url(icalproperty_get_attach(attach)));
    ASSERT_TRUE(url.startsWith(QStringLiteral("CID:"), Qt::CaseInsensitive)) << url.toStdString();
    const auto files = p.attachments();
    ASSERT_EQ(files.size(), 1);
    // mid(4) cuts off "CID:", and the Content-ID header has the same identifier in angle brackets:
    // "CID:x" in the calendar belongs to "<x>" in the mail. If the two differed, a calendar
    // program could not find the file.
    EXPECT_EQ(files.at(0)->text("Content-ID"), QLatin1Char('<') + url.mid(4) + QLatin1Char('>'));
    EXPECT_EQ(files.at(0)->param("Content-Disposition", "filename"), QStringLiteral("Agenda.bin"));
    EXPECT_EQ(files.at(0)->decoded(), agenda);
    EXPECT_EQ(QString::fromUtf8(icalproperty_get_parameter_as_string(attach, "X-FILENAME")), QStringLiteral("Agenda.bin"));

    bool vault = false;
    // There may be several X properties in any order, so the loop looks for one whose name and
    // value both match and keeps the hit. The name is in capitals here, unlike in the mail header.
    for (icalproperty* x = icalcomponent_get_first_property(ev, ICAL_X_PROPERTY); x;
         x = icalcomponent_get_next_property(ev, ICAL_X_PROPERTY)) {
        vault = vault || (QByteArray(icalproperty_get_x_name(x)) == "X-ZAVORA-NRV-VAULT"
                          && QByteArray(icalproperty_get_x(x)) == "Zavora");
    }
    EXPECT_TRUE(vault);
    icalcomponent_free(cal);
}

// TLS is used only with a certificate the user trusts; without TLS where TLS
// was asked for, nothing is sent.
TEST_F(MailServer, TlsNeedsATrustedCertificate)
{
    struct Case {
        const char* what;
        zm::SmtpSettings settings;
        bool sent;
    };
    // The test server's certificate is self-signed, so without the CA file there is nothing to
    // trust it by, although host and port are right.
    zm::SmtpSettings untrusted = startTlsSettings();
    untrusted.caFile.clear();
    // The next two cases swap the ports: an unencrypted client meets the server that insists on
    // STARTTLS, and a client that insists on STARTTLS meets the one that does not offer it.
    // Neither may fall back to what the other side would accept.
    zm::SmtpSettings plainToTlsOnly = plainSettings();
    plainToTlsOnly.port = server.startTlsPort;
    zm::SmtpSettings startTlsWithoutOffer = startTlsSettings();
    startTlsWithoutOffer.port = server.plainPort;
    zm::SmtpSettings tlsUntrusted = tlsSettings();
    tlsUntrusted.caFile.clear();
    const Case cases[] = {
        {"STARTTLS, certificate trusted", startTlsSettings(), true},
        {"TLS, certificate trusted", tlsSettings(), true},
        {"STARTTLS, self-signed certificate not trusted", untrusted, false},
        {"TLS, self-signed certificate not trusted", tlsUntrusted, false},
        {"plain to a server that demands STARTTLS", plainToTlsOnly, false},
        {"STARTTLS to a server that does not offer it", startTlsWithoutOffer, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        zm::Message m = simple();
        // Numbering the subjects ("TLS 1 ...", "TLS 2 ...") lets the Maildir search count this
        // case alone. A search for the token would also find the messages the earlier cases
        // delivered.
        m.subject = QStringLiteral("TLS %1 %2").arg(++n).arg(token);
        const zm::Result r = zm::send(m, c.settings);
        EXPECT_EQ(r.isSent(), c.sent) << c.what << ": " << zm::describe(r).toStdString();
        EXPECT_EQ(deliveredNow(m.subject).size(), c.sent ? 1 : 0) << c.what;
        // The reason differs with the kind of failure, so the loop asks only that there is one and
        // that it comes with a text for the user.
        if (!c.sent) {
            EXPECT_EQ(r.status, zm::Status::Failed) << c.what;
            EXPECT_NE(r.reason, zm::Reason::None) << c.what;
            EXPECT_FALSE(r.text.isEmpty()) << c.what;
        }
    }
}

// The settings name the user but no password, which has to come from .netrc in the test's home
// folder. Right, wrong and absent passwords are tried in turn with the same settings, so the file
// has to be read anew for each send.
TEST_F(MailServer, LoginTakesThePasswordFromNetrc)
{
    const QString netrc = zavtest::currentHome().path() + QStringLiteral("/.netrc");
    // The machine entry has to match the host that the settings connect to, or the login is not
    // found. An ASSERT that fails in here leaves only the lambda, not the test. The file is made
    // readable and writable for its owner alone, the usual mode for a .netrc.
    const auto writeNetrc = [&](const QString& password) {
        QFile f(netrc);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("machine 127.0.0.1 login %1 password %2\n").arg(server.user, password).toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };
    zm::SmtpSettings settings = tlsSettings();
    settings.user = server.user;

    writeNetrc(server.password);
    zm::Message m = simple();
    const zm::Result ok = zm::send(m, settings);
    EXPECT_EQ(ok.status, zm::Status::Sent) << zm::describe(ok).toStdString();
    EXPECT_EQ(deliveredNow(m.subject).size(), 1);

    writeNetrc(QStringLiteral("wrong-password"));
    m.subject = QStringLiteral("Wrong password ") + token;
    const zm::Result refused = zm::send(m, settings);
    EXPECT_EQ(refused.status, zm::Status::Failed);
    EXPECT_EQ(refused.reason, zm::Reason::LoginRefused) << zm::describe(refused).toStdString();
    // 535 is the SMTP reply for credentials that were not accepted. The code is kept beside the
    // reason, so a caller can show either.
    EXPECT_EQ(refused.code, 535);
    EXPECT_TRUE(deliveredNow(m.subject).isEmpty());

    // Without the file there is no password at all, which is reported with the same reason as a
    // wrong one.
    QFile::remove(netrc);
    m.subject = QStringLiteral("No password ") + token;
    const zm::Result none = zm::send(m, settings);
    EXPECT_EQ(none.reason, zm::Reason::LoginRefused) << zm::describe(none).toStdString();
    EXPECT_TRUE(deliveredNow(m.subject).isEmpty());
}

// One recipient is accepted and the other refused with 550. The message must not go to the
// accepted one alone, or the sender would see a failure although somebody received the mail.
TEST_F(MailServer, RefusedRecipientStopsTheWholeMessage)
{
    zm::Message m = simple(QStringLiteral("fine@zavora.test"));
    m.addCc(QStringLiteral("refuse-me@zavora.test"));
    const zm::Result r = zm::send(m, plainSettings());
    EXPECT_EQ(r.status, zm::Status::Failed);
    EXPECT_EQ(r.reason, zm::Reason::RecipientRefused) << zm::describe(r).toStdString();
    EXPECT_EQ(r.code, 550);
    EXPECT_TRUE(deliveredNow(token).isEmpty());
}

// A refusal after DATA is reported in the server's own words, code and text.
TEST_F(MailServer, ServerRefusalsAreReportedInTheServersOwnWords)
{
    struct Case
    {
        const char* sender;
        int code;
        const char* reply;
    };
    // The sender address picks the server's answer. 554 is a permanent refusal and 451 a temporary
    // one; both come back as Failed, with the reply line unchanged and its code as a number.
    for (const Case& c : {Case{"policy@zavora.test", 554, "554 5.7.1 Message refused by local policy"},
                          Case{"later@zavora.test", 451, "451 4.3.0 Mailbox busy, try again later"}}) {
        SCOPED_TRACE(c.sender);
        const zm::Result r = zm::send(simple(), plainSettings(QLatin1String(c.sender)));
        EXPECT_EQ(r.status, zm::Status::Failed);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.text, QLatin1String(c.reply));
        EXPECT_TRUE(zm::describe(r).contains(QLatin1String(c.reply))) << zm::describe(r).toStdString();
        // The description has to be built around the server's line; the word looked for here is in
        // neither reply, so it could only come from some other wording.
        EXPECT_FALSE(zm::describe(r).contains(QStringLiteral("Weird"))) << zm::describe(r).toStdString();
    }
    EXPECT_TRUE(deliveredNow(token).isEmpty());
}

// Nothing listens on the port, so there is no SMTP reply to quote. The result must still carry a
// text of its own.
TEST_F(MailServer, StoppedServerIsUnreachable)
{
    zm::SmtpSettings settings = plainSettings();
    settings.port = mailtest::closedPort();
    const zm::Result r = zm::send(simple(), settings);
    EXPECT_EQ(r.status, zm::Status::Failed);
    EXPECT_EQ(r.reason, zm::Reason::Unreachable) << zm::describe(r).toStdString();
    EXPECT_FALSE(r.text.isEmpty());
}

// A server that never answers: the message goes from a worker thread while
// a progress box lets the user cancel; the window's thread keeps running,
// and a cancelled message is not sent.
TEST_F(MailServer, ASilentServerCanBeCancelledWhileTheWindowGoesOn)
{
    // The system completes the TCP connection for a listening socket, so the client gets through
    // and then waits for a greeting that is never written. This is unlike a closed port, where
    // connecting fails at once.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    zm::SmtpSettings settings = plainSettings();
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = silent.serverPort();
    int ticks = 0;
    QTimer tick;
    // Counts how often this thread's event loop gets to run. In the 1500 ms before the cancel a
    // free loop gives about 30 ticks at 50 ms; a blocked one gives next to none. Asking for 10
    // leaves room for a slow machine.
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(50);
    // Has to be set up before sendWithProgress, which does not return until the send is over. It
    // fires from the event loop that runs meanwhile, finds the visible progress box and clicks its
    // button.
    QTimer::singleShot(1500, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible())
                if (auto* cancel = progress->findChild<QPushButton*>())
                    cancel->click();  // as the user cancels
    });
    QElapsedTimer clock;
    clock.start();
    const zm::Result r = zm::sendWithProgress(simple(), settings);
    EXPECT_EQ(r.status, zm::Status::Cancelled) << zm::describe(r).toStdString();
    EXPECT_FALSE(r.isSent());
    // Under the client's own 20 seconds, however busy the machine: what
    // cancelling saves.
    EXPECT_LT(clock.elapsed(), 20000) << "not the server's 20 seconds and more";
    EXPECT_GE(ticks, 10) << "the window's thread went on while the server said nothing";
}

// Through the worker a message the server takes is sent as before.
TEST_F(MailServer, TheWorkerSendsWhatTheServerTakes)
{
    const zm::Result r = zm::sendWithProgress(simple(), plainSettings());
    EXPECT_TRUE(r.isSent()) << zm::describe(r).toStdString();
    EXPECT_EQ(delivered(token).size(), 1);
}

TEST_F(MailServer, OversizedMessageIsRefusedAsTooLarge)
{
    // With a limit of 0 the attachment below would be empty and the message would not be too
    // large, so the test stops if the limit is not known.
    ASSERT_GT(server.sizeLimit, 0);
    zm::Message m = simple();
    // The data alone is as large as the limit, so the headers and the body already put the message
    // over it. 552 is the SMTP reply for a message that exceeds the allowed size.
    m.attachments.append(zm::Attachment::fromData(QStringLiteral("big.bin"), QByteArray(server.sizeLimit, 'b')));
    const zm::Result r = zm::send(m, plainSettings());
    EXPECT_EQ(r.status, zm::Status::Failed);
    EXPECT_EQ(r.reason, zm::Reason::TooLarge) << zm::describe(r).toStdString();
    EXPECT_EQ(r.code, 552);
    EXPECT_TRUE(deliveredNow(token).isEmpty());
}

namespace {

// A file of `size` bytes that takes no room on the disk (a hole).
QString sparseFile(const QString& name, qint64 size)
{
    // Resizing an empty file sets its length without writing data, and reading it gives zeros. The
    // size counts in full for the attachment check although the disk holds next to nothing.
    const QString path = zavtest::currentHome().path() + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_TRUE(f.resize(size));
    return path;
}

}  // namespace

// The bound on what a message carries is said in words before anything goes
// to the server or to the disk: for one file of 1.2 GiB and for files that
// come over it only together.
TEST_F(MailServer, AttachmentsOverTheBoundAreRefusedInWordsBeforeAnythingGoes)
{
    struct Case
    {
        const char* name;
        QList<qint64> sizes;
        const char* total;
    };
    // Sizes are counted in steps of 1024: 1229 MiB / 1024 is just over 1.2, shown as "1.2 GB". In
    // the second case each file of 60 MiB is under the bound of 100 and only the sum of 120 is
    // over it, so a check of single files would miss it.
    const Case cases[] = {
        {"one video", {qint64(1229) * 1024 * 1024}, "1.2 GB"},
        {"two halves", {qint64(60) * 1024 * 1024, qint64(60) * 1024 * 1024}, "120.0 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zm::Message m = simple();
        for (qsizetype i = 0; i < c.sizes.size(); ++i)
            m.addAttachment(sparseFile(QStringLiteral("video%1.mp4").arg(i), c.sizes.at(i)));
        const QString words = QStringLiteral("The attachments come to %1, more than a message can carry (at most "
                                             "100 MB in all).")
                                  .arg(QString::fromLatin1(c.total));

        const zm::Result sent = zm::send(m, plainSettings());
        EXPECT_EQ(sent.status, zm::Status::Failed);
        EXPECT_EQ(sent.reason, zm::Reason::BadMessage);
        EXPECT_TRUE(sent.text.startsWith(words)) << sent.text.toStdString();
        EXPECT_TRUE(deliveredNow(token).isEmpty());

        const QString drafts = zavtest::currentHome().path() + QStringLiteral("/drafts");
        // Saving a draft has to refuse on the same grounds and in the same words. The listing is
        // empty whether the folder was never made or holds no file.
        const zm::Result draft = zm::saveDraft(m, drafts);
        EXPECT_EQ(draft.status, zm::Status::Failed);
        EXPECT_TRUE(draft.text.startsWith(words)) << draft.text.toStdString();
        EXPECT_TRUE(QDir(drafts).entryList(QDir::Files).isEmpty());
    }
    // Just under the bound is no refusal.
    zm::Message m = simple();
    // The size equals the constant, so the bound itself is still allowed. problem() gives an empty
    // string for a message that can go, and nothing is sent here.
    m.addAttachment(sparseFile(QStringLiteral("edge.bin"), zm::kMaxAttachmentBytes));
    EXPECT_EQ(zm::problem(m), QString());
}

// A large file is read and encoded as it goes: the sender (a process of its
// own, for its own figures) sends it under a limit on its data below the
// file's size, its peak memory does not grow with the file, and the file
// arrives whole.
TEST_F(MailServer, ALargeAttachmentGoesWithoutBeingHeldInMemory)
{
    // This test uses a server with its own port and Maildir. An unset or non-numeric port reads as
    // 0, which counts as not configured: the test is then skipped, or fails where the server is
    // required.
    const int port = qEnvironmentVariableIntValue("ZAV_TEST_SMTP_LARGE_PORT");
    const QString maildir = qEnvironmentVariable("ZAV_TEST_SMTP_LARGE_MAILDIR");
    if (port <= 0 || maildir.isEmpty()) {
        if (qEnvironmentVariableIntValue("ZAV_TEST_REQUIRE_SMTP") == 1)
            FAIL() << "ZAV_TEST_SMTP_LARGE_PORT is not set";
        GTEST_SKIP() << "ZAV_TEST_SMTP_LARGE_PORT is not set";
    }
    constexpr qint64 kSize = qint64(32) * 1024 * 1024;
    const QString path = zavtest::currentHome().path() + QStringLiteral("/survey.mov");
    QCryptographicHash digest(QCryptographicHash::Sha256);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The fixed seed gives the same file on each run. The digest is fed block by block as the
        // file is written, 32 blocks of 1 MiB with 262144 numbers in each, so the content is never
        // held whole here either. The enclosing scope closes the file before the other process
        // opens it.
        QRandomGenerator random(7);
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        for (qint64 done = 0; done < kSize; done += block.size()) {
            random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            digest.addData(block);
            ASSERT_EQ(f.write(block), block.size());
        }
    }

    QProcess sender;
    sender.start(QStringLiteral(ZAV_MAIL_LARGE_SEND),
                 {QString::number(port), path, QStringLiteral("Large ") + token});
    ASSERT_TRUE(sender.waitForFinished(-1));
    const QString out = QString::fromUtf8(sender.readAllStandardOutput()).trimmed();
    ASSERT_EQ(sender.exitCode(), 0) << out.toStdString() << sender.readAllStandardError().toStdString();
    // The first two fields are the peak memory before and after sending, in kB, so both are
    // multiplied by 1024 to compare them with kSize in bytes. The growth allowed is 32 MiB / 8 = 4
    // MiB.
    const QStringList figures = out.split(QLatin1Char(' '));
    ASSERT_GE(figures.size(), 3) << out.toStdString();
    const qint64 before = figures.at(0).toLongLong() * 1024;
    const qint64 after = figures.at(1).toLongLong() * 1024;
    // Held whole it took the file several times over (the file, its
    // base64, the message); read as it goes, a few buffers.
    EXPECT_LT(after - before, kSize / 8) << "peak before " << before << ", after " << after;
    std::cout << "peak before " << before / 1024 << " kB, after " << after / 1024 << " kB\n";

    // The namespace has to be named, since the fixture's own deliveredNow hides this function and
    // takes no Maildir.
    const QList<QByteArray> got = mailtest::deliveredNow(maildir, QStringLiteral("Subject: Large ") + token);
    ASSERT_EQ(got.size(), 1);
    const Part p = mailtest::parse(got.first());
    const auto files = p.attachments();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.at(0)->param("Content-Disposition", "filename"), QStringLiteral("survey.mov"));
    EXPECT_EQ(QCryptographicHash::hash(files.at(0)->decoded(), QCryptographicHash::Sha256), digest.result());
    // Removes the delivered message with the rest of this Maildir, so that large files do not pile
    // up from run to run. It is reached only when the ASSERTs above hold.
    for (QDirIterator it(maildir, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        QFile::remove(it.next());
}
