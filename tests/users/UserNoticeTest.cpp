// The notice e-mail to one user, delivered to the loopback SMTP server that
// the test command starts.
#include "UsersFixture.h"

#include "../platform/mail/MailSupport.h"
#include "core/Globals.h"
#include "platform/mail/Settings.h"
#include "users/UserNotice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace zav;

namespace {

// Each test stores its users first, calls EmailUserNotice with a user id, then checks three
// things: the returned bool, the mail in delivered() and the boxes the scripted prompt recorded.
class UserNoticeTest : public userstest::UsersTest, protected mailtest::PlainServerUse
{
protected:
    void SetUp() override
    {
        userstest::UsersTest::SetUp();
        // A skip or fatal failure in the base SetUp leaves only that function, so it has to be
        // asked for here before a server is attached.
        if (IsSkipped() || HasFatalFailure())
            return;
        attachServer(QStringLiteral("notice"));
    }
};

TEST_P(UserNoticeTest, TheUserGetsTheNoticeWithTheSubjectAsGiven)
{
    addUser({.id = 3, .name = QStringLiteral("Issuer Ida"), .account = QStringLiteral("ida"),
             .email = QStringLiteral("ida@zavora.org")});
    const QString subject = QStringLiteral("ZAV Notice: Improvement Request Response Received NCR-26-0007 ") + token_;

    EXPECT_TRUE(EmailUserNotice(3, subject, QStringLiteral("Reply from <Bob> & co\r\nSecond line")));

    const QList<QByteArray> messages = delivered();
    // ASSERT, not EXPECT: first() on an empty list is not allowed, so the test must stop here when
    // nothing arrived.
    ASSERT_EQ(messages.size(), 1);
    const mailtest::Part message = mailtest::parse(messages.first());
    EXPECT_EQ(message.text("Subject"), subject);
    EXPECT_TRUE(message.text("To").contains(QStringLiteral("ida@zavora.org")));
    EXPECT_EQ(message.text("X-Zavora-NRV-Vault"), QStringLiteral("Zavora"));
    EXPECT_EQ(message.text("X-Zavora-CatalogNo"), QStringLiteral("Z000000000-1"));
    const mailtest::Part* html = message.find(QStringLiteral("text/html"));
    // The pointer is dereferenced next, so a message without an HTML part ends the test here.
    ASSERT_NE(html, nullptr);
    const QString body = QString::fromUtf8(html->decoded());
    // Typed text is escaped; its line break becomes <BR>.
    EXPECT_TRUE(body.contains(QStringLiteral("<font size=-1>Reply from &lt;Bob&gt; &amp; co<BR>Second line</font><BR>")))
        << body.toStdString();
    EXPECT_TRUE(body.startsWith(QStringLiteral("<HTML><STYLE type=text/css>\r\nBODY { font-family:Courier New; "
                                               "font-size:10pt }\r\n</STYLE>\r\n<BODY>\r\n")))
        << body.toStdString();
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST_P(UserNoticeTest, NoValidAddressSendsNothingAndSaysNothing)
{
    // Three ways to have no usable address: user 4 keeps the empty default, user 5 holds text that
    // is no address, and 99 has no row at all. Each must give false with no mail and no box.
    addUser({.id = 4, .name = QStringLiteral("No Mail"), .account = QStringLiteral("nomail")});
    addUser({.id = 5, .name = QStringLiteral("Bad Mail"), .account = QStringLiteral("badmail"),
             .email = QStringLiteral("not an address")});
    EXPECT_FALSE(EmailUserNotice(4, token_, QStringLiteral("text")));
    EXPECT_FALSE(EmailUserNotice(5, token_, QStringLiteral("text")));
    EXPECT_FALSE(EmailUserNotice(99, token_, QStringLiteral("text")));
    EXPECT_TRUE(delivered().isEmpty());
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST_P(UserNoticeTest, AnUnreachableServerOffersRetryUntilCancelled)
{
    addUser({.id = 3, .name = QStringLiteral("Issuer Ida"), .account = QStringLiteral("ida"),
             .email = QStringLiteral("ida@zavora.org")});
    // Replaces the server attached in SetUp, so that connecting fails. The first failure shows a
    // box answered OK, which tries again; the second failure shows another, and Cancel ends the
    // loop. Hence two boxes for two queued answers.
    useServer(mailtest::closedPort());
    prompt().queueAnswer(ui::Answer::OK).queueAnswer(ui::Answer::Cancel);

    EXPECT_FALSE(EmailUserNotice(3, token_, QStringLiteral("text")));
    ASSERT_EQ(prompt().boxCount(), 2);
    for (const auto& box : prompt().boxes()) {
        EXPECT_EQ(box.text, QStringLiteral("Please start the mail program."));
        EXPECT_EQ(box.title, QStringLiteral("ZAV - Response Received"));
        EXPECT_EQ(box.icon, ui::Icon::Critical);
    }
    EXPECT_TRUE(prompt().planUsedExactly());
    EXPECT_TRUE(delivered().isEmpty());
}

TEST_P(UserNoticeTest, ARefusedRecipientIsReportedNotSent)
{
    addUser({.id = 6, .name = QStringLiteral("Refused Rob"), .account = QStringLiteral("rob"),
             .email = QStringLiteral("refuse.rob@zavora.org")});
    EXPECT_FALSE(EmailUserNotice(6, token_, QStringLiteral("text")));
    ASSERT_EQ(prompt().boxCount(), 1);
    // Only the start is compared, up to the reply code 550; the words that follow it are left
    // open. One box and no second try, unlike with an unreachable server.
    EXPECT_TRUE(prompt().lastBox().text.startsWith(
        QStringLiteral("Sorry, ZAV could not notify the selected User by email.\r\nError:(550) ")))
        << prompt().lastBox().text.toStdString();
    EXPECT_TRUE(delivered().isEmpty());
}

ZAV_INSTANTIATE_DB_TEST(UserNoticeTest);

}  // namespace
