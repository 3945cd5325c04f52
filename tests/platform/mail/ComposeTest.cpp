/*
 * Checks how mail is composed, refused, and saved as drafts or calendar files, without delivering
 * any. Most tests fill a zm::Message, hand it to the mailer and take the resulting bytes apart
 * again with mailtest::parse or libical, so they compare decoded content and not one particular
 * encoding. Files and drafts go into the home of the running test, and the settings and signature
 * are saved per user, so values stored early in a test affect its later calls. Expected failures
 * are checked by status and reason, and in places by their wording.
 */
#include "AttachmentFile.h"
#include "MailSupport.h"

#include "platform/config/Stores.h"
#include "platform/mail/Address.h"
#include "platform/mail/Calendar.h"
#include "platform/mail/Html.h"
#include "platform/mail/Mailer.h"
#include "platform/mail/Mime.h"
#include "platform/sys/Folders.h"
#include "support/FileSizeLimit.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <functional>
#include <libical/ical.h>

namespace zm = zav::mail;
using mailtest::Part;
using mailtest::writeFile;

namespace {


// Gives 256 times repeat bytes, so everyByte(40) is 10240 long. Each byte value occurs, including
// NUL, CR and LF, so any handling of the data as text would show as a difference.
QByteArray everyByte(int repeat)
{
    QByteArray out;
    for (int r = 0; r < repeat; ++r)
        for (int b = 0; b < 256; ++b)
            out += char(b);
    return out;
}

}  // namespace

TEST(MailAddress, SoundAddressesPassAndOthersFail)
{
    // The domain needs a dot and may not be a numeric address. Letters beyond ASCII pass in the
    // domain, which has an ASCII form, but not in front of the @. A display name or quotes around
    // the local part are refused as well, because the check is for a bare address.
    const struct {
        const char* address;
        bool valid;
    } cases[] = {
        {"jane.doe@example.com", true},
        {"o'brien+qa@mail.example.co.uk", true},
        {"a@b.io", true},
        {"x_y-z@sub-domain.example.org", true},
        {"", false},
        {"plain", false},
        {"@example.com", false},
        {"jane@", false},
        {"jane@localhost", false},
        {"jane@@example.com", false},
        {"ja@ne@example.com", false},
        {".jane@example.com", false},
        {"jane.@example.com", false},
        {"ja..ne@example.com", false},
        {"jane doe@example.com", false},
        {"jane@exa mple.com", false},
        {"jane@-example.com", false},
        {"jane@example-.com", false},
        {"jane@example..com", false},
        {"jane@1.2.3.4", false},
        {"Jane <jane@example.com>", false},
        {"jane@example.com\r\nBcc: x@example.com", false},
        {"jané@example.com", false},
        {"jane@exämple.com", true},
        {"jane@example.online", true},
        {"jane@例え.テスト", true},
        {"jane@exa—mple.com", false},
        {"\"jane\"@example.com", false},
    };
    // The table holds UTF-8 bytes, so the conversion must be fromUtf8 for the non-ASCII rows to
    // mean what they show.
    for (const auto& c : cases)
        EXPECT_EQ(zm::isValidAddress(QString::fromUtf8(c.address)), c.valid) << c.address;
    // The part in front of the @ may have 64 characters at most; this one has 65.
    EXPECT_FALSE(zm::isValidAddress(QString(65, QLatin1Char('a')) + QStringLiteral("@example.com")));
}

TEST(MailAddress, InternationalDomainsAreCarriedInTheirAsciiForm)
{
    EXPECT_EQ(zm::asciiAddress(QStringLiteral("jane@example.com")), QStringLiteral("jane@example.com"));
    // The domain is converted label by label: the label with the umlaut gets an xn-- form, while
    // "test" and the local part stay as they are.
    EXPECT_EQ(zm::asciiAddress(QStringLiteral(u"holder@prüfstelle.test")), QStringLiteral("holder@xn--prfstelle-r9a.test"));
    // An empty result is how asciiAddress() reports a domain that cannot be converted.
    EXPECT_TRUE(zm::asciiAddress(QStringLiteral(u"jane@exa—mple.com")).isEmpty()) << "no letter: no ASCII form";
}

TEST(MailAddress, RecipientLinesSplitAtSemicolonsAndCommas)
{
    // Both separators may be mixed, blanks around an address go, and the closing semicolon adds no
    // empty fourth entry.
    EXPECT_EQ(zm::splitAddresses(QStringLiteral(" a@x.com; b@y.org,c@z.net ;")),
              (QStringList{QStringLiteral("a@x.com"), QStringLiteral("b@y.org"), QStringLiteral("c@z.net")}));
    EXPECT_TRUE(zm::splitAddresses(QStringLiteral(" ; , ")).isEmpty());
    zm::Message m;
    m.addTo(QStringLiteral("a@x.com;b@y.org;"));
    m.addCc(QStringLiteral("c@z.net"));
    // Two from addTo() and one from addCc(). The semicolon at the end of the first line must not
    // count as a recipient.
    EXPECT_EQ(m.recipients().size(), 3);
}

TEST(MailHtml, TypedTextIsEscapedAndBreaksBecomeBr)
{
    // CR LF, a lone LF and a lone CR each give one break, hence three for the three kinds. The
    // ampersand must be escaped before the other characters, or the & of "&lt;" would be escaped
    // again.
    EXPECT_EQ(zm::htmlText(QStringLiteral("a<b> & \"c\" 'd'\r\ne\nf\rg")),
              QStringLiteral("a&lt;b&gt; &amp; &quot;c&quot; &#39;d&#39;<BR>e<BR>f<BR>g"));
    // Two pairs give two breaks. Replacing CR and LF separately would give four.
    EXPECT_EQ(zm::htmlText(QStringLiteral("\r\n\r\n")), QStringLiteral("<BR><BR>"));
    // Texts that carry their own mark-up: only CR LF pairs change.
    EXPECT_EQ(zm::crlfToBr(QStringLiteral("<B>a</B>\r\nb\nc\rd")), QStringLiteral("<B>a</B><BR>b\nc\rd"));
}

TEST(MailHtml, SignatureGoesInFrontOfTheClosingBodyTag)
{
    zm::Message m;
    m.setHtmlBody(QStringLiteral("<HTML><BODY>\r\n<font size=-1>Notice</font><BR>\r\n</BODY></HTML>"));
    // Stores the signature for the user, which is where appendSignature() without an argument
    // takes it from.
    ASSERT_TRUE(zm::setUserSignature(QStringLiteral("Jo <QA>\r\nORX & Co")));
    m.appendSignature();
    // The signature is typed text, so its angle brackets and ampersand are escaped and its line
    // break becomes a BR. The body's own mark-up and line ends stay as they were.
    EXPECT_EQ(m.body, QStringLiteral("<HTML><BODY>\r\n<font size=-1>Notice</font><BR>\r\n"
                                     "<BR>Jo &lt;QA&gt;<BR>ORX &amp; Co<BR></BODY></HTML>"));

    // Without a closing body tag the signature goes to the very end.
    zm::Message bare;
    bare.setHtmlBody(QStringLiteral("<b>x</b>"));
    bare.appendSignature(QStringLiteral("Sig"));
    EXPECT_EQ(bare.body, QStringLiteral("<b>x</b><BR>Sig<BR>"));

    // A plain text body gets a CR LF in front of the signature and no mark-up.
    zm::Message text;
    text.setTextBody(QStringLiteral("Please confirm."));
    text.appendSignature(QStringLiteral("Jo"));
    EXPECT_EQ(text.body, QStringLiteral("Please confirm.\r\nJo"));

    // Clears the signature stored above. With none set the body must stay exactly as it was,
    // without even a stray BR.
    ASSERT_TRUE(zm::setUserSignature(QString()));
    zm::Message unsigned_;
    unsigned_.setHtmlBody(QStringLiteral("<BODY>x</BODY>"));
    unsigned_.appendSignature();
    EXPECT_EQ(unsigned_.body, QStringLiteral("<BODY>x</BODY>"));
}

TEST(MailMessage, PropertiesBecomeZavoraHeaders)
{
    // The blank becomes a hyphen, since a header name cannot contain blanks.
    EXPECT_EQ(zm::propertyHeaderName(QStringLiteral("NRV Vault")), QStringLiteral("X-Zavora-NRV-Vault"));
    EXPECT_EQ(zm::propertyHeaderName(QStringLiteral("CatalogNo")), QStringLiteral("X-Zavora-CatalogNo"));
    // Outer blanks are dropped and the two inner ones give a single hyphen.
    EXPECT_EQ(zm::propertyHeaderName(QStringLiteral(" Due  Date ")), QStringLiteral("X-Zavora-Due-Date"));
    // A colon would end the header name, a line break would start another header, and only ASCII
    // is allowed in it. An empty result marks such names as unusable, and blank names too.
    for (const char* bad : {"", "   ", "a:b", "Größe", "a\r\nb"})
        EXPECT_TRUE(zm::propertyHeaderName(QString::fromUtf8(bad)).isEmpty()) << bad;
}

// Every way of smuggling a header through a value is refused before any
// connection is made, and no draft is written either.
TEST(MailMessage, LineBreaksInHeadersAreRefusedBeforeAnythingIsSent)
{
    // Listens on a real port so that a connection attempt could be seen. Port 0 lets the system
    // pick a free one, which serverPort() then tells.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    zm::SmtpSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = listener.serverPort();
    settings.security = zm::Security::None;
    settings.senderAddress = QStringLiteral("sender@zavora.test");

    // Makes a new valid message for each case, so that what one case spoils cannot carry over into
    // the next and each refusal has one cause.
    const auto base = [] {
        zm::Message m;
        m.to = {QStringLiteral("to@zavora.test")};
        m.subject = QStringLiteral("Subject");
        m.setHtmlBody(QStringLiteral("<p>body</p>"));
        return m;
    };
    struct Case {
        const char* what;
        std::function<void(zm::Message&)> spoil;
    };
    // Each entry breaks one thing. Besides line breaks there are a colon in a property name, a
    // copy recipient that is no address, a file that does not exist and a missing recipient, all
    // expected to end in the same reason.
    const Case cases[] = {
        {"subject CR LF", [](zm::Message& m) { m.subject = QStringLiteral("Hi\r\nBcc: evil@x.com"); }},
        {"subject LF", [](zm::Message& m) { m.subject = QStringLiteral("Hi\nBcc: evil@x.com"); }},
        {"subject CR", [](zm::Message& m) { m.subject = QStringLiteral("Hi\rBcc: evil@x.com"); }},
        {"property value", [](zm::Message& m) { m.setProperty(QStringLiteral("CatalogNo"), QStringLiteral("Z\r\nBcc: e@x.com")); }},
        {"property name", [](zm::Message& m) { m.setProperty(QStringLiteral("A\r\nBcc"), QStringLiteral("v")); }},
        {"property name with colon", [](zm::Message& m) { m.setProperty(QStringLiteral("Bcc: e@x.com"), QStringLiteral("v")); }},
        {"recipient", [](zm::Message& m) { m.to = {QStringLiteral("to@zavora.test\r\nBcc: e@x.com")}; }},
        {"copy recipient", [](zm::Message& m) { m.cc = {QStringLiteral("not an address")}; }},
        {"attachment name", [](zm::Message& m) {
             // Appended straight to the list as data in memory, so no file with such a name has to
             // exist.
             m.attachments.append(zm::Attachment::fromData(QStringLiteral("a.txt\r\nBcc: e@x.com"), "x"));
         }},
        {"attachment type", [](zm::Message& m) {
             // The third argument is the content type, which ends up in a header as well.
             m.attachments.append(zm::Attachment::fromData(QStringLiteral("a.txt"), "x", QStringLiteral("text/plain\r\nX: y")));
         }},
        {"missing attachment", [](zm::Message& m) { m.addAttachment(QStringLiteral("/nonexistent/file.pdf")); }},
        {"no recipient", [](zm::Message& m) { m.to.clear(); }},
    };
    for (const Case& c : cases) {
        zm::Message m = base();
        c.spoil(m);
        const zm::Result r = zm::send(m, settings);
        EXPECT_EQ(r.status, zm::Status::Failed) << c.what;
        EXPECT_EQ(r.reason, zm::Reason::BadMessage) << c.what;
        EXPECT_FALSE(r.text.isEmpty()) << c.what;
        // send() has returned by now, so a connection it made would already be queued at the
        // listener. That is why a wait of 0 is enough.
        EXPECT_FALSE(listener.waitForNewConnection(0)) << c.what << ": a connection was made";
        // Left out because a draft may lack recipients, so saving that message is allowed to
        // succeed.
        if (QString::fromLatin1(c.what) != QLatin1String("no recipient")) {
            const zm::Result draft = zm::saveDraft(m, zavtest::currentHome().path() + QStringLiteral("/drafts"));
            EXPECT_EQ(draft.reason, zm::Reason::BadMessage) << c.what;
        }
    }
    // The folder may be absent or may exist and be empty; only a file left in it fails the check.
    EXPECT_FALSE(QDir(zavtest::currentHome().path() + QStringLiteral("/drafts")).exists()
                 && !QDir(zavtest::currentHome().path() + QStringLiteral("/drafts")).isEmpty());
    // The unspoilt message passes, so each refusal above came from its spoiling.
    EXPECT_TRUE(zm::problem(base()).isEmpty());
}

// Bodies and headers that are hard to carry come back byte for byte, in lines
// that every server takes.
TEST(MailMime, ContentComesBackExactlyInShortLines)
{
    // Far longer than the 998 characters SMTP allows in a line, so it cannot be sent without being
    // broken up and must be joined again on reading.
    const QString longLine = QString(5000, QLatin1Char('x'));
    // Texts that mail transport is known to alter: a lone dot ends the message in SMTP, blanks at
    // line ends get lost, lone CR or LF get normalised, = is the escape sign of quoted-printable,
    // and "From " at the start of a line separates messages in mbox files.
    const QString bodies[] = {
        QStringLiteral("plain"),
        QStringLiteral("<HTML>\r\n<BODY>\r\n.\r\n..leading dots\r\n.</BODY></HTML>"),
        QStringLiteral("trailing blanks   \r\ntab\t\r\nend blank "),
        QStringLiteral("lone\nline\rfeeds\r\n\r\n"),
        QStringLiteral("= signs =3D =\r\n=") + longLine,
        QStringLiteral("Grüße – 検査 😀 ") + QString(300, QChar(0x00e9)),
        longLine + QStringLiteral("\r\n") + QString(200, QLatin1Char(' ')) + QStringLiteral("\r\n"),
        QStringLiteral("From the start\r\nFrom here"),
    };
    for (const QString& body : bodies) {
        zm::Message m;
        m.to = {QStringLiteral("to@zavora.test")};
        m.subject = QStringLiteral("Body");
        m.setHtmlBody(body);
        zm::Composed c = zm::composeMessage(m, {});
        const QByteArray bytes = mailtest::readWhole(c.message);
        ASSERT_TRUE(c.error.isEmpty()) << c.error.toStdString();
        // An empty string means that no line was found at fault; otherwise the text names the
        // problem and the first 40 characters tell which body it was.
        EXPECT_EQ(mailtest::lineProblems(bytes, 78, 76), QString()) << body.left(40).toStdString();
        const Part p = mailtest::parse(bytes);
        EXPECT_EQ(p.mimeType(), QStringLiteral("text/html"));
        EXPECT_EQ(p.param("Content-Type", "charset").toUpper(), QStringLiteral("UTF-8"));
        // Compares the decoded text whole, line ends included, so a lone LF turned into CR LF
        // would fail.
        EXPECT_EQ(QString::fromUtf8(p.decoded()), body);
    }

    // These put pressure on folding and encoding: long text, text beyond ASCII, 300 letters
    // without a blank to fold at, double blanks that must not collapse, and plain text that has
    // the shape of an encoded word and must come back as typed.
    const QString subjects[] = {
        QStringLiteral("Short"),
        QStringLiteral("ZAV Notice: Improvement Request Response Received IR-000123"),
        QStringLiteral("|Zavora| Meeting Notification Überprüfung der Qualitätsziele – 検査 😀"),
        QString(40, QChar(0x691c)) + QStringLiteral(" ") + QString(100, QLatin1Char('a')),
        QStringLiteral("Looks encoded =?UTF-8?B?eA==?= but is not"),
        QStringLiteral("  two  blanks  "),
        QString(300, QLatin1Char('w')),
    };
    for (const QString& subject : subjects) {
        zm::Message m;
        m.subject = subject;
        m.setTextBody(QStringLiteral("x"));
        // The same text also travels as a property, so that the Zavora headers are held to the
        // same rules as the subject.
        m.setProperty(QStringLiteral("NRV Vault"), subject);
        zm::Composed c = zm::composeMessage(m, {});
        const QByteArray bytes = mailtest::readWhole(c.message);
        EXPECT_EQ(mailtest::lineProblems(bytes, 78, 76), QString()) << subject.toStdString();
        const Part p = mailtest::parse(bytes);
        EXPECT_EQ(p.text("Subject"), subject);
        EXPECT_EQ(p.text("X-Zavora-NRV-Vault"), subject);
        // A long subject must stay one folded header and not turn into several.
        EXPECT_EQ(p.count("Subject"), 1);
    }
}

// The file is read only as its part is read, and must then be as it was when
// the message was built: one that changed fails the reading in words, so
// that no message goes out with another size than it announced.
TEST(MailMime, AFileThatChangesAfterTheBuildFailsTheReading)
{
    // Empty words stand for a reading that succeeds; otherwise they are a piece of the expected
    // error.
    struct Case
    {
        const char* name;
        std::function<void(const QString&)> change;
        const char* words;
    };
    // One control without a change, then a file with 4 bytes more, one cut to 100 bytes and one
    // that is gone. The first two changes share their wording, while the removed file has its own.
    const Case cases[] = {
        {"unchanged", [](const QString&) {}, ""},
        {"grown", [](const QString& path) { QFile f(path); f.open(QIODevice::Append); f.write("more"); },
         "changed while it was read into the message"},
        {"cut short", [](const QString& path) { QFile(path).resize(100); }, "changed while it was read into the message"},
        {"removed", [](const QString& path) { QFile::remove(path); }, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 300 times 256 is 76800 bytes, against a buffer of 4096 below, so the reading takes many
        // calls.
        const QByteArray content = everyByte(300);  // several blocks
        const QString path = writeFile(QStringLiteral("report.bin"), content);
        zm::Message m;
        m.to = {QStringLiteral("to@zavora.test")};
        m.subject = QStringLiteral("File");
        m.setTextBody(QStringLiteral("see file"));
        m.addAttachment(path);
        zm::Composed built = zm::composeMessage(m, {});
        ASSERT_TRUE(built.error.isEmpty());
        // The change has to come between composing and the first read, because that is the gap the
        // test is about. The build itself has already succeeded.
        c.change(path);
        QByteArray bytes;
        char buffer[4096];
        qint64 n = 0;
        // Leaves the loop with n at 0 at the end of the message or at -1 on failure. The checks
        // below depend on telling the two apart, so n is declared outside.
        while ((n = built.message.read(buffer, sizeof buffer)) > 0)
            bytes.append(buffer, n);
        if (QByteArray(c.words).isEmpty()) {
            EXPECT_EQ(n, 0);
            // The size given for the message must match what was read, since it is announced
            // before the content goes out.
            EXPECT_EQ(bytes.size(), built.message.size());
            const Part p = mailtest::parse(bytes);
            const auto files = p.attachments();
            ASSERT_EQ(files.size(), 1);
            EXPECT_EQ(files.at(0)->decoded(), content);
        } else {
            EXPECT_EQ(n, -1);
            EXPECT_TRUE(built.message.error().contains(QLatin1String(c.words))) << built.message.error().toStdString();
            // The error names the file, so that the user can tell which attachment is meant.
            EXPECT_TRUE(built.message.error().contains(path));
            // The failure has to last. A later read that returned data would let a caller go on
            // with a damaged message.
            EXPECT_EQ(built.message.read(buffer, sizeof buffer), -1) << "no reading on after a failure";
        }
        QFile::remove(path);
    }
}

TEST(MailMime, AttachmentsKeepTheirBytesAndNames)
{
    const QByteArray binary = everyByte(40);
    zm::Message m;
    m.to = {QStringLiteral("to@zavora.test")};
    m.subject = QStringLiteral("Files");
    m.setTextBody(QStringLiteral("see files"));
    m.addAttachment(writeFile(QStringLiteral("raw.bin"), binary));
    // The second argument replaces the file's own name. Quotes and a semicolon have a meaning in
    // header parameters and the umlauts are not ASCII, so this name needs both quoting and
    // encoding.
    m.addAttachment(writeFile(QStringLiteral("x.pdf"), "%PDF-1.4"), QStringLiteral("Prüfbericht Nr. 7 \"final\"; Ü.pdf"));
    // With its ending the name has 94 characters, more than fits into a line of 78, so the
    // parameter has to be split and put together again on reading.
    m.attachments.append(zm::Attachment::fromData(QString(90, QLatin1Char('n')) + QStringLiteral(".txt"), "made"));
    zm::Composed c = zm::composeMessage(m, {});
    const QByteArray bytes = mailtest::readWhole(c.message);
    ASSERT_TRUE(c.error.isEmpty());
    EXPECT_EQ(mailtest::lineProblems(bytes, 78, 78), QString());
    const Part p = mailtest::parse(bytes);
    EXPECT_EQ(p.mimeType(), QStringLiteral("multipart/mixed"));
    // The text body comes first and the three files follow in the order they were added.
    ASSERT_EQ(p.parts.size(), 4);
    EXPECT_EQ(QString::fromUtf8(p.parts.at(0).decoded()), QStringLiteral("see files"));
    const auto files = p.attachments();
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files.at(0)->param("Content-Disposition", "filename"), QStringLiteral("raw.bin"));
    EXPECT_EQ(files.at(0)->decoded(), binary);
    EXPECT_EQ(files.at(1)->param("Content-Disposition", "filename"), QStringLiteral("Prüfbericht Nr. 7 \"final\"; Ü.pdf"));
    // No type was given with the file, so application/pdf is what the mailer worked out.
    EXPECT_EQ(files.at(1)->mimeType(), QStringLiteral("application/pdf"));
    EXPECT_EQ(files.at(1)->decoded(), QByteArray("%PDF-1.4"));
    EXPECT_EQ(files.at(2)->param("Content-Disposition", "filename"), QString(90, QLatin1Char('n')) + QStringLiteral(".txt"));
    EXPECT_EQ(files.at(2)->decoded(), QByteArray("made"));
}

TEST(MailDraft, WithoutSettingsADraftGoesToTheOutbox)
{
    EXPECT_EQ(zm::outboxFolder(), zav::sys::appData() + QStringLiteral("/ORX/Zavora/Outbox"));
    zm::Message m;
    m.subject = QStringLiteral("Tell a Friend: Zavora / QSE?");
    m.setHtmlBody(QStringLiteral("<p>Hi</p>"));
    m.setProperty(QStringLiteral("NRV Vault"), QStringLiteral("Zavora"));

    // A draft may leave the recipients to the user.
    const zm::Result first = zm::saveDraft(m);
    // Saves the same message again: the second draft must get a file of its own and not replace
    // the first.
    const zm::Result second = zm::saveDraft(m);
    ASSERT_EQ(first.status, zm::Status::SavedAsDraft) << first.text.toStdString();
    ASSERT_EQ(second.status, zm::Status::SavedAsDraft);
    EXPECT_NE(first.path, second.path);
    // The subject contains a slash. If it reached the file name as it is, the draft would lie in a
    // subfolder and this would fail.
    EXPECT_EQ(QFileInfo(first.path).absolutePath(), zm::outboxFolder());
    EXPECT_TRUE(first.path.endsWith(QStringLiteral(".eml")));
    // The question mark of the subject is not allowed in Windows file names and must not get into
    // this one.
    EXPECT_FALSE(QFileInfo(first.path).fileName().contains(QLatin1Char('?')));

    QFile f(first.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const Part p = mailtest::parse(f.readAll());
    // Mail programs that know this header open the file as an unsent draft to be edited.
    EXPECT_EQ(p.raw("X-Unsent"), QByteArray("1"));
    // No sender is set yet, so the header is left out and not written empty.
    EXPECT_EQ(p.count("From"), 0);
    EXPECT_EQ(p.text("Subject"), m.subject);
    EXPECT_EQ(p.raw("X-Zavora-NRV-Vault"), QByteArray("Zavora"));
    EXPECT_EQ(QString::fromUtf8(p.decoded()), QStringLiteral("<p>Hi</p>"));

    // With a sender set, the draft carries it.
    zm::SmtpSettings s;
    s.senderAddress = QStringLiteral("me@zavora.test");
    s.senderName = QStringLiteral("Me Myself");
    // saveDraft() is called without settings, so the sender reaches it through the user's store
    // and must be saved first.
    ASSERT_TRUE(s.save());
    const zm::Result third = zm::saveDraft(m);
    QFile g(third.path);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(mailtest::parse(g.readAll()).text("From"), QStringLiteral("\"Me Myself\" <me@zavora.test>"));
}

TEST(MailDraft, ADraftThatDoesNotReachTheDiskIsReportedAndLeftOut)
{
    zm::Message m;
    m.subject = QStringLiteral("Full disk");
    // More than 4000 characters against a limit of 64 bytes, so the draft cannot be written whole.
    m.setHtmlBody(QStringLiteral("<p>") + QString(4000, QLatin1Char('x')) + QStringLiteral("</p>"));
    const QString folder = zavtest::currentHome().path() + QStringLiteral("/drafts");
    // Declared outside the block so that the checks run after the limit's scope has ended.
    zm::Result r;
    {
        // As on a full disk: no file can grow past a few bytes.
        zavtest::FileSizeLimit full(64);
        // Without the limit the draft would simply be saved and the checks below would fail for a
        // misleading reason.
        ASSERT_TRUE(full.active());
        r = zm::saveDraft(m, folder);
    }
    EXPECT_EQ(r.status, zm::Status::Failed) << zm::describe(r).toStdString();
    EXPECT_TRUE(r.text.contains(QLatin1String("could not be written"))) << r.text.toStdString();
    // A partly written file must not stay behind, or it would be taken for a real draft.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << QDir(folder).entryList().join(' ').toStdString();
}

TEST(MailSettings, StoredPerUserAndReadBack)
{
    // Nothing has been stored in this test yet, so this shows the defaults: STARTTLS, and with it
    // port 587.
    const zm::SmtpSettings empty = zm::SmtpSettings::load();
    EXPECT_FALSE(empty.isConfigured());
    EXPECT_EQ(empty.security, zm::Security::StartTls);
    EXPECT_EQ(empty.effectivePort(), 587);

    zm::SmtpSettings s;
    s.host = QStringLiteral("smtp.example.com");
    // Port and security both differ from the defaults, so a value that was not stored cannot pass
    // by falling back to one.
    s.port = 2525;
    s.security = zm::Security::Tls;
    s.user = QStringLiteral("jdoe");
    s.caFile = QStringLiteral("/etc/zavora/ca.pem");
    s.senderAddress = QStringLiteral("jdoe@example.com");
    s.senderName = QStringLiteral("J. Doe");
    ASSERT_TRUE(s.save());
    const zm::SmtpSettings back = zm::SmtpSettings::load();
    EXPECT_EQ(back.host, s.host);
    EXPECT_EQ(back.port, 2525);
    EXPECT_EQ(back.security, zm::Security::Tls);
    EXPECT_EQ(back.user, s.user);
    EXPECT_EQ(back.caFile, s.caFile);
    EXPECT_EQ(back.senderAddress, s.senderAddress);
    EXPECT_EQ(back.senderName, s.senderName);
    EXPECT_TRUE(back.isConfigured());
    // Looks into the store itself: the choice is kept as a word and not as a number.
    EXPECT_EQ(zav::config::userValue(QLatin1String(zm::kSettingSecurity)), QStringLiteral("TLS"));

    // Nothing in the store is a password.
    QFile store(zav::config::userStorePath());
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    // Lower case catches the word in any spelling.
    EXPECT_FALSE(store.readAll().toLower().contains("password"));

    // Written past SmtpSettings, as if the store had been edited by hand. 99999 is above 65535,
    // the highest port, so load() turns it into 0, and effectivePort() then gives the default 587.
    ASSERT_TRUE(zav::config::setUserValue(QLatin1String(zm::kSettingPort), QStringLiteral("99999")));
    ASSERT_TRUE(zav::config::setUserValue(QLatin1String(zm::kSettingSecurity), QStringLiteral("starttls")));
    EXPECT_EQ(zm::SmtpSettings::load().port, 0);
    EXPECT_EQ(zm::SmtpSettings::load().security, zm::Security::StartTls);
    EXPECT_EQ(zm::SmtpSettings::load().effectivePort(), 587);
}

TEST(MailSend, WithoutServerSettingsNothingIsSent)
{
    zm::Message m;
    m.to = {QStringLiteral("to@zavora.test")};
    m.subject = QStringLiteral("x");
    // Without a settings argument send() has nothing to go by here, since this test has stored
    // none.
    const zm::Result none = zm::send(m);
    EXPECT_EQ(none.status, zm::Status::Failed);
    EXPECT_EQ(none.reason, zm::Reason::NoServer);

    // Each of the next settings builds on the one before: a host without a sender, then a sender
    // that is no address, then a good sender with a host name containing a slash and a question
    // mark. All count as having no usable server.
    zm::SmtpSettings hostOnly;
    hostOnly.host = QStringLiteral("127.0.0.1");
    EXPECT_EQ(zm::send(m, hostOnly).reason, zm::Reason::NoServer);
    zm::SmtpSettings badSender = hostOnly;
    badSender.senderAddress = QStringLiteral("me at example");
    EXPECT_EQ(zm::send(m, badSender).reason, zm::Reason::NoServer);
    zm::SmtpSettings badHost = badSender;
    badHost.senderAddress = QStringLiteral("me@example.com");
    badHost.host = QStringLiteral("host/evil?x");
    EXPECT_EQ(zm::send(m, badHost).reason, zm::Reason::NoServer);
}

// A stand-alone .ics carries the files inside it.
TEST(MailCalendar, SavedCalendarFileHoldsTheMeetingAndItsFiles)
{
    zm::SmtpSettings s;
    // saveCalendar() gets no settings, so the organiser checked further down comes from this
    // stored sender.
    s.senderAddress = QStringLiteral("organiser@zavora.test");
    ASSERT_TRUE(s.save());
    const QByteArray agenda = everyByte(3);
    zm::Message m;
    m.to = {QStringLiteral("a@zavora.test")};
    m.subject = QStringLiteral("|Zavora| Meeting Notification Q2 review");
    m.setTextBody(QStringLiteral("Please confirm you are able to attend the following meeting.\r\n\r\nMeeting: Board"));
    m.addAttachment(writeFile(QStringLiteral("agenda.bin"), agenda), QStringLiteral("Agenda Ü.bin"));
    zm::Meeting meeting;
    // For an all-day meeting the end is its last day, so this one covers 28 and 29 February.
    meeting.allDay = true;
    meeting.start = QDateTime(QDate(2024, 2, 28), QTime(0, 0));
    meeting.end = QDateTime(QDate(2024, 2, 29), QTime(0, 0));
    // No reminder at all, which must leave the event without an alarm.
    meeting.reminderMinutes.reset();
    m.meeting = meeting;

    const QString path = zavtest::currentHome().path() + QStringLiteral("/meeting.ics");
    const zm::Result r = zm::saveCalendar(m, path);
    // Saving a calendar file reports success with the same status as saving a draft.
    ASSERT_EQ(r.status, zm::Status::SavedAsDraft) << r.text.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray ics = f.readAll();
    // iCalendar folds its lines at 75 octets, a tighter limit than the one used for mail above.
    EXPECT_EQ(mailtest::lineProblems(ics, 75, 75), QString());

    icalcomponent* cal = icalparser_parse_string(ics.constData());
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(icalcomponent_get_method(cal), ICAL_METHOD_REQUEST);
    icalcomponent* ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT);
    ASSERT_NE(ev, nullptr);
    const icaltimetype start = icalcomponent_get_dtstart(ev);
    const icaltimetype end = icalcomponent_get_dtend(ev);
    EXPECT_TRUE(start.is_date);
    // Packs the date into one number: 2024 * 10000 + 2 * 100 + 28 is 20240228.
    EXPECT_EQ(start.year * 10000 + start.month * 100 + start.day, 20240228);
    // The end date in iCalendar is exclusive. The last day is 29 February in a leap year, so the
    // file must say 1 March.
    EXPECT_EQ(end.year * 10000 + end.month * 100 + end.day, 20240301);  // the day after the last
    EXPECT_EQ(icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT), nullptr);
    // plainBody() is found through the namespace of its argument. The calendar keeps a line break
    // as one escaped newline, so the CR LF pairs of the body are reduced before comparing.
    EXPECT_EQ(QString::fromUtf8(icalcomponent_get_description(ev)), plainBody(m).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(QString::fromUtf8(icalproperty_get_organizer(icalcomponent_get_first_property(ev, ICAL_ORGANIZER_PROPERTY))),
              QStringLiteral("mailto:organiser@zavora.test"));
    icalproperty* attach = icalcomponent_get_first_property(ev, ICAL_ATTACH_PROPERTY);
    ASSERT_NE(attach, nullptr);
    EXPECT_EQ(QString::fromUtf8(icalproperty_get_parameter_as_string(attach, "X-FILENAME")), QStringLiteral("Agenda Ü.bin"));
    icalattach* data = icalproperty_get_attach(attach);
    // The file must be embedded as data; a link to a path would be of no use to a recipient.
    ASSERT_FALSE(icalattach_get_is_url(data));
    // libical hands out the embedded data as its base64 text, so it is decoded here before the 768
    // bytes are compared.
    EXPECT_EQ(QByteArray::fromBase64(reinterpret_cast<const char*>(icalattach_get_data(data))), agenda);
    // The event, its properties and the attachment data belong to cal, so it is freed after the
    // last use of them.
    icalcomponent_free(cal);

    // Without a meeting there is nothing to put into a calendar, and the message is refused.
    zm::Message noMeeting = m;
    noMeeting.meeting.reset();
    EXPECT_EQ(zm::saveCalendar(noMeeting, path).reason, zm::Reason::BadMessage);
    zm::Message backwards = m;
    // With all-day off the times count, and the end lies 60 seconds before the start.
    backwards.meeting->allDay = false;
    backwards.meeting->end = backwards.meeting->start.addSecs(-60);
    EXPECT_EQ(zm::saveCalendar(backwards, path).reason, zm::Reason::BadMessage);
}
