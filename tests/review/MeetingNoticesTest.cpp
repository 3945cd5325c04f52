// The meeting request and the minutes mail: their texts, the folder files
// they carry, and the request received by the test SMTP server.
#include "ReviewFixture.h"
#include "../platform/mail/MailSupport.h"

#include "platform/mail/MailWindow.h"
#include "platform/ui/DataGrid.h"
#include "review/MeetingNotices.h"
#include "review/MeetingsData.h"
#include "review/frmZAVDetailsReview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <libical/ical.h>

using namespace zav;

namespace reviewtest {
namespace {

// The folder must exist already, since QFile creates no directories. The ASSERT leaves this helper
// alone, not the test that called it, so a failed open is recorded while the test runs on. The
// bytes are written out when `f` goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Finds the mail windows by walking Qt's top-level widgets, so a test needs no pointer from the
// dialog that opened them. A closed window can stay in that list until its deferred delete runs,
// which is why hidden ones are passed over.
QList<mail::MailWindow*> mailWindows()
{
    QList<mail::MailWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<mail::MailWindow*>(widget); window && window->isVisible())
            windows << window;
    return windows;
}

// The values reach the edges of the texts: characters that HTML must escape, a location of -1, a
// job of 0. The held date is left unset, which the check of the Held On line relies on.
MeetingNoticeInputs inputs()
{
    MeetingNoticeInputs in;
    in.meetingID = 7;
    in.meetingType = QStringLiteral("Board: Q1/Q2");
    in.meetingTypeText = QStringLiteral("Board: Q1/Q2");
    in.meetingName = QStringLiteral("MR <7>");
    in.scheduledDate = QDate(2026, 5, 4);
    in.startTime = QStringLiteral("02:30 PM");
    in.duration = QStringLiteral("45");
    in.locationID = -1;
    in.location = QStringLiteral("All Office Locations");
    in.departmentID = 4;
    in.department = QStringLiteral("Works");
    in.jobID = 0;
    // MeetingRecipients keeps the first and the last: the second has its flag off, and the third
    // is flagged but its text is no mail address.
    in.attendees = {{true, QStringLiteral("ada@example.com")}, {false, QStringLiteral("olga@example.com")},
                    {true, QStringLiteral("not an address")}, {true, QStringLiteral("uma@example.com")}};
    in.keyPoints = QStringLiteral("Agreed <b>budget</b> & plan");
    return in;
}

TEST(MeetingNoticeTexts, BodyMinutesAndRecipients)
{
    // The default locale is shared by the whole process, so the last line of the test sets it back
    // to C. The checks in between are EXPECTs, which do not leave the function, so that line is
    // reached even when one fails.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const MeetingNoticeInputs in = inputs();
    // The whole body is compared, so it also shows what is left out: location -1 and job 0 add no
    // line, and neither the date nor the start time appears.
    EXPECT_EQ(MeetingNoticeBody(in), QStringLiteral("Please confirm you are able to attend the following meeting.\r\n\r\n"
                                                    "Meeting: Board: Q1/Q2\r\nDepartment:      Works\r\n\r\n\r\n"));
    EXPECT_EQ(MeetingRecipients(in), (QStringList{"ada@example.com", "uma@example.com"}));
    const QString html = MeetingMinutesHtml(in);
    // The minutes carry U+00A0 where the inputs have a space, so an expected string with plain
    // spaces would not be found.
    const QString nbsp(QChar(0xA0));
    EXPECT_TRUE(html.startsWith(QStringLiteral("<HTML><STYLE type=text/css>\r\nBODY { font-family:Courier New; "
                                               "font-size:10pt }\r\n</STYLE>\r\n<BODY>\r\n")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</BODY></HTML>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Agreed") + nbsp + QStringLiteral("&lt;b&gt;budget&lt;/b&gt;") + nbsp
                              + QStringLiteral("&amp;") + nbsp + QStringLiteral("plan<BR>")))
        << html.toStdString();
    // Title: with three spaces and Held On: with one both come to nine characters, so the values
    // line up in the fixed-width font.
    EXPECT_TRUE(html.contains(QStringLiteral("Title:") + nbsp + nbsp + nbsp + QStringLiteral("MR") + nbsp
                              + QStringLiteral("&lt;7&gt;<BR>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Held") + nbsp + QStringLiteral("On:") + nbsp + QStringLiteral("<BR><BR>")))
        << "no date while the picker is hidden";
    EXPECT_FALSE(html.contains(QStringLiteral("Office/Location"))) << "all locations give no line";
    EXPECT_TRUE(html.contains(QStringLiteral("<BR><B>Key") + nbsp));
    QLocale::setDefault(QLocale::c());
}

TEST(MeetingNoticeTexts, FolderFilesAreRegularFilesAndLinksInside)
{
    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/Agenda");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    writeFile(folder + QStringLiteral("/b.docx"), "b");
    writeFile(folder + QStringLiteral("/.hidden.txt"), "h");
    writeFile(root.path() + QStringLiteral("/outside.txt"), "o");
    // Four links follow: to a file inside the folder, to one outside it, to nothing and to a
    // directory. Only the first may be listed, under the link's own name.
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/b.docx"), folder + QStringLiteral("/a-link.docx")));
    ASSERT_TRUE(QFile::link(root.path() + QStringLiteral("/outside.txt"), folder + QStringLiteral("/escape.txt")));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/gone"), folder + QStringLiteral("/dangling")));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/sub"), folder + QStringLiteral("/sub-link")));
    EXPECT_EQ(MeetingFolderFiles(folder), (QStringList{".hidden.txt", "a-link.docx", "b.docx"}));
    EXPECT_TRUE(MeetingFolderFiles(folder + QStringLiteral("/sub")).isEmpty());
}

// Joins the review fixture to a plain SMTP server, so a message sent from the dialog can be read
// back as delivered.
class MeetingNoticesTest : public mailtest::WithPlainServer<ReviewTest>
{
protected:
    MeetingNoticesTest() : WithPlainServer(QStringLiteral("review")) {}

    void SetUp() override
    {
        WithPlainServer::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        gReviewRecordsPath = records.path() + QStringLiteral("/Management Review Records/");
        QDir().mkpath(gReviewRecordsPath);
        // The token finds this test's messages: it is the meeting's location.
        conn().exec(QStringLiteral("UPDATE tblZAV_OfficeLocations SET Location = ? WHERE LocationID = 2"), {token_});
        addMeeting({.id = 7, .name = "MR-7", .scheduled = "2026-05-04 14:30:00"});
        addAttendee(7, 1);
        addAttendee(7, 3);
        // The dialog is built without a meeting number, so this must be set before one is
        // constructed.
        gCurrentMeetingID = 7;
    }
    void TearDown() override
    {
        for (mail::MailWindow* window : mailWindows())
            window->close();
        // Closing may only post a delete, and no event loop runs here to carry it out. Delivering
        // it now destroys the windows before the base fixture is torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gReviewRecordsPath.clear();
        ReviewTest::TearDown();
    }
    // Built from the meeting type's name and the meeting number padded to six digits: 7 gives
    // MEETING_000007.
    QString folder() const { return gReviewRecordsPath + QStringLiteral("Board Review/MEETING_000007"); }

    QTemporaryDir records;
};

TEST_P(MeetingNoticesTest, TheRequestWithItsAgendaReachesTheServerAsAnInvitation)
{
    ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/Agenda")));
    writeFile(folder() + QStringLiteral("/Agenda/agenda.txt"), "1. Opening\n");
    frmZAVDetailsReview dialog;
    dialog.show();
    // The click on cmdSendNotice does not return until the mail window is done with, so the press
    // on Send is queued first and runs inside that window's event loop. The count is checked
    // before at(0), which may not be called on an empty list.
    QTimer::singleShot(0, [] {
        const QList<mail::MailWindow*> windows = mailWindows();
        if (windows.size() == 1)
            if (auto* send = windows.at(0)->findChild<QPushButton*>(QStringLiteral("cmdSend")))
                send->click();
    });
    ASSERT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("cmdSendNotice"))->isEnabled());
    dialog.findChild<QPushButton*>(QStringLiteral("cmdSendNotice"))->click();
    // Only the word that it went.
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Zavora - E-mail|The message was sent to ada@example.com.")});
    EXPECT_EQ(value(QStringLiteral("SELECT NoticeGiven FROM tblZAV_Meetings WHERE MeetingID = 7")).toInt(), 1);

    const QList<QByteArray> got = delivered();
    ASSERT_EQ(got.size(), 1);
    const mailtest::Part message = mailtest::parse(got.at(0));
    EXPECT_EQ(message.text("Subject"), QStringLiteral("|Zavora| Meeting Notification MR-7"));
    EXPECT_EQ(message.text("X-Zavora-NRV-Vault"), QStringLiteral("Zavora"));
    EXPECT_EQ(message.text("X-Zavora-CatalogNo"), QStringLiteral("Z000000000-1"));
    EXPECT_TRUE(message.text("To").contains(QStringLiteral("ada@example.com")));
    const mailtest::Part* calendar = message.find(QStringLiteral("text/calendar"));
    ASSERT_NE(calendar, nullptr);
    // The parser builds its own tree, so the temporary from decoded() may end with this statement.
    // `event` and `attendee` below point into that tree and are released with `cal`, so they are
    // not to be used after the free.
    icalcomponent* cal = icalparser_parse_string(calendar->decoded().constData());
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(icalcomponent_get_method(cal), ICAL_METHOD_REQUEST);
    icalcomponent* event = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT);
    ASSERT_NE(event, nullptr);
    const icaltimetype start = icalcomponent_get_dtstart(event);
    EXPECT_EQ(start.year * 10000 + start.month * 100 + start.day, 20260504);
    EXPECT_EQ(start.hour * 100 + start.minute, 1430);
    EXPECT_EQ(icaldurationtype_as_int(icalcomponent_get_duration(event)), 45 * 60);
    icalproperty* attendee = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY);
    ASSERT_NE(attendee, nullptr);
    EXPECT_EQ(QString::fromUtf8(icalproperty_get_attendee(attendee)), QStringLiteral("mailto:ada@example.com"));
    EXPECT_EQ(icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY), nullptr) << "Uma has no address";
    icalcomponent_free(cal);
    bool agendaAttached = false;
    for (const mailtest::Part* part : message.attachments())
        agendaAttached = agendaAttached || part->decoded() == "1. Opening\n";
    EXPECT_TRUE(agendaAttached);

    // A second notice asks first; No leaves it.
    prompt().clear();
    // The answer is queued before the click because the question is asked and answered within it.
    prompt().queueAnswer(ui::Answer::No);
    dialog.findChild<QPushButton*>(QStringLiteral("cmdSendNotice"))->click();
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().at(0).startsWith(QStringLiteral("ZAV - Send Meeting Notification|Notice has already been sent")));
    EXPECT_TRUE(mailWindows().isEmpty());
}

// Every file of the agenda folder goes with the request, so a video dropped
// there meets the bound on attachments: Send says so in words, nothing goes
// out, and the request stays in its window to be sent without it.
TEST_P(MeetingNoticesTest, AnAgendaOverTheBoundIsRefusedInWordsAndTheRequestStays)
{
    ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/Agenda")));
    writeFile(folder() + QStringLiteral("/Agenda/agenda.txt"), "1. Opening\n");
    {
        QFile video(folder() + QStringLiteral("/Agenda/site walk.mp4"));
        ASSERT_TRUE(video.open(QIODevice::WriteOnly));
        // 1229 MB divided by 1024 is just over 1.2, the figure the refusal shows. The block closes
        // the file before the dialog looks at the folder.
        ASSERT_TRUE(video.resize(qint64(1229) * 1024 * 1024));  // a hole: no room taken
    }
    frmZAVDetailsReview dialog;
    dialog.show();
    QStringList shown;
    // Capturing `shown` by reference works because this runs before the click below returns. The
    // early return leaves the list empty, so the size check reports a missing window.
    QTimer::singleShot(0, [&] {
        const QList<mail::MailWindow*> windows = mailWindows();
        if (windows.size() != 1)
            return;
        windows.at(0)->findChild<QPushButton*>(QStringLiteral("cmdSend"))->click();
        // Gathered while the window is still open: one box for the refusal, then two attachment
        // names, hence the three entries expected later.
        shown = boxes();
        for (const mail::Attachment& a : windows.at(0)->message().attachments)
            shown << a.shownName();
        // Send left the window open, so it must be dismissed here or the click that opened it
        // would not return.
        windows.at(0)->reject();
    });
    dialog.findChild<QPushButton*>(QStringLiteral("cmdSendNotice"))->click();
    ASSERT_EQ(shown.size(), 3) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown.at(0).contains(QStringLiteral(
        "The attachments come to 1.2 GB, more than a message can carry (at most 100 MB in all).")))
        << shown.at(0).toStdString();
    EXPECT_EQ(shown.mid(1), (QStringList{QStringLiteral("agenda.txt"), QStringLiteral("site walk.mp4")}));
    EXPECT_TRUE(delivered().isEmpty());
}

TEST_P(MeetingNoticesTest, MinutesNeedTheirFilesAndShowWithoutWaiting)
{
    conn().exec(QStringLiteral("UPDATE tblZAV_Meetings SET HeldOn = '2026-05-04', KeyPoints = 'Budget <up> & on' WHERE MeetingID = 7"));
    frmZAVDetailsReview dialog;
    dialog.show();
    auto* minutes = dialog.findChild<QPushButton*>(QStringLiteral("cmdSendMinutes"));
    ASSERT_NE(minutes, nullptr);
    minutes->click();
    EXPECT_EQ(boxes(), QStringList{"ZAV - Meeting Minutes|There were no minutes files found for this meeting.\r\n\r\n"
                                   "(Note: Double click the item to add meeting files)"});
    EXPECT_EQ(value(QStringLiteral("SELECT MinutesSent FROM tblZAV_Meetings WHERE MeetingID = 7")).toInt(), 0);
    EXPECT_TRUE(mailWindows().isEmpty());

    // No folder is made here, so the Minutes folder has to exist after the dialog was opened and
    // the first click was refused.
    writeFile(folder() + QStringLiteral("/Minutes/minutes.pdf"), "%PDF");
    minutes->click();
    EXPECT_EQ(value(QStringLiteral("SELECT MinutesSent FROM tblZAV_Meetings WHERE MeetingID = 7")).toInt(), 1);
    const QList<mail::MailWindow*> windows = mailWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_FALSE(windows.at(0)->isModal());
    const mail::Message message = windows.at(0)->message();
    EXPECT_EQ(message.subject, QStringLiteral("|Zavora| Meeting Minutes MR-7"));
    EXPECT_EQ(message.to, (QStringList{"ada@example.com"}));
    ASSERT_EQ(message.attachments.size(), 1);
    EXPECT_EQ(message.attachments.at(0).shownName(), QStringLiteral("minutes.pdf"));
    const QString nbsp(QChar(0xA0));
    EXPECT_TRUE(message.body.contains(QStringLiteral("Budget") + nbsp + QStringLiteral("&lt;up&gt;") + nbsp
                                      + QStringLiteral("&amp;") + nbsp + QStringLiteral("on")));
    // With a held date the line is filled in as day/month/year, where the text test above, having
    // none, expects it empty.
    EXPECT_TRUE(message.body.contains(QStringLiteral("Held") + nbsp + QStringLiteral("On:") + nbsp
                                      + QStringLiteral("04/05/2026<BR><BR>")));
}

}  // namespace

// TEST_P only describes a test; this supplies the database parameters it runs with. The
// MeetingNoticeTexts tests are plain TESTs and need none.
ZAV_INSTANTIATE_DB_TEST(MeetingNoticesTest);

}  // namespace reviewtest
