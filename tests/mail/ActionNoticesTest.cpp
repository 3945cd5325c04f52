// The action batches' requests and information copies, delivered to the
// loopback SMTP server and read back.
#include "NoticesFixture.h"

#include "mail/ActionNotices.h"
#include "mail/NoticeDelivery.h"
#include "platform/mail/MailWindow.h"
#include "platform/ui/GridModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

namespace noticestest {

namespace {

using zav::notices::kSendNow;
using zav::notices::kViewFirst;

// Adds only a grid reader to the fixture. The test bodies are value-parameterised, so each one
// runs once for every parameter given by the instantiation at the end.
class ActionNoticesTest : public NoticesTest
{
protected:
    // Every EmailSent cell of the grid.
    static QStringList marks(const zav::ui::GridModel& grid)
    {
        QStringList out;
        // Cells are collected in row order, so an expected list needs one entry per grid row, and
        // an empty grid gives an empty list.
        for (int row = 0; row < grid.count(); ++row)
            out << grid.cell(row, QStringLiteral("EmailSent"));
        return out;
    }
};

// An information copy goes from a worker thread: a server that never
// answers leaves the window running, and the user's cancel ends the run
// without a failure box and with nothing sent.
TEST_P(ActionNoticesTest, AQuietHandOverCanBeCancelledWhileTheServerIsSilent)
{
    using zav::notices::Handed;
    const QString title = QStringLiteral("ZAV - Copies");
    const zav::mail::Message message = zav::notices::noticeMessage(
        address(QStringLiteral("q")), QStringLiteral("A copy"), QStringLiteral("<p>For your information</p>"));
    // This first copy goes to the working server. It shows that the message itself can be
    // delivered, so the later Cancelled can only come from the silent server, and it sets the
    // count of 1 that must not change afterwards.
    EXPECT_EQ(zav::notices::handOverQuietly(message, kSendNow, title), Handed::Yes);
    EXPECT_EQ(delivered().size(), 1);

    // Nothing here ever writes to a connection: the client can connect, but no SMTP greeting
    // follows. The port is chosen by listen(), so it may be read only after listen() has
    // succeeded.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    useServer(silent.serverPort());
    // The timer is queued before the blocking call below, and can fire only if that call keeps
    // this thread's event loop turning. The click is therefore also the proof that the window
    // stays alive. The test holds no pointer to the progress dialog, so it looks for a visible one
    // among the top-level widgets.
    QTimer::singleShot(1500, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible())
                if (auto* cancel = progress->findChild<QPushButton*>())
                    cancel->click();  // as the user cancels
    });
    QElapsedTimer clock;
    // The measured time includes the 1.5 seconds before the cancel click.
    clock.start();
    EXPECT_EQ(zav::notices::handOverQuietly(message, kSendNow, title), Handed::Cancelled);
    // Under the client's own 20 seconds, however busy the machine.
    EXPECT_LT(clock.elapsed(), 20000) << "not the server's 20 seconds and more";
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    // Still the single message from the first hand-over: the cancelled one never reached the
    // loopback server.
    EXPECT_EQ(delivered().size(), 1);
}

// Actions X (High, Pat Parker) and Y (Low, Quentin Quinn) of one request;
// users P (threshold 2), Q (0), S (0) and U (none).
TEST_P(ActionNoticesTest, RequestsAndCopiesOfTheWorkedExample)
{
    // The last argument is the alert threshold, with -1 for a user who has none. Q is both an
    // assignee and a possible copy reader, which makes the overlap of the two roles visible.
    addMailUser(11, QStringLiteral("Parker Pat"), QStringLiteral("p"), 2);
    addMailUser(12, QStringLiteral("Quinn Quentin"), QStringLiteral("q"), 0);
    addMailUser(13, QStringLiteral("Smith Sam"), QStringLiteral("s"), 0);
    addMailUser(14, QStringLiteral("Unwin Una"), QStringLiteral("u"), -1);
    // The raised dates fix the row order, newest first, so action 1 precedes action 2. The
    // expected texts below show priority 2 as High and 0 as Low.
    addAction({.id = 1, .title = QStringLiteral("Check guards"), .raised = QStringLiteral("2026-01-12"),
               .byWho = QStringLiteral("Parker Pat"), .byWhoEmail = address(QStringLiteral("p")), .priority = 2,
               .project = 6, .sir = 5});
    addAction({.id = 2, .title = QStringLiteral("Order barrier"), .raised = QStringLiteral("2026-01-11"),
               .byWho = QStringLiteral("Quinn Quentin"), .byWhoEmail = address(QStringLiteral("q")),
               .priority = 0, .project = 6, .sir = 5});
    zav::ui::GridModel grid;
    loadCorrectiveGrid(grid);
    ASSERT_EQ(grid.count(), 2);

    // The result counts requests only: two assignees give 2, although four messages arrive once
    // the two copies are included.
    EXPECT_EQ(zav::SendActionBatch(grid, false, kSendNow), 2);

    const QList<Notice> all = notices(4);
    ASSERT_EQ(all.size(), 4) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();

    const QString request = QStringLiteral("|Zavora| Please respond to the following Corrective Actions");
    const QString copy =
        QStringLiteral("|Zavora| You are alerted to the following Corrective Action Requests (INFORMATION ONLY)");
    // Each entry is the part of the address before its first dot, then the subject. Sorting the
    // list makes the comparison independent of the order of delivery.
    QStringList subjects;
    for (const Notice& n : all) {
        EXPECT_EQ(n.vault, QStringLiteral("Zavora"));
        EXPECT_EQ(n.catalogNo, QStringLiteral("Z000000000-1"));
        subjects << n.to.section(QLatin1Char('.'), 0, 0) + QLatin1Char(' ') + n.subject;
    }
    subjects.sort();
    // Q gets a request for action 2 and a copy because of action 1. P gets no copy: the only
    // action of somebody else has priority 0, below the threshold of 2. U has no threshold and
    // gets nothing.
    EXPECT_EQ(subjects, QStringList({QStringLiteral("p ") + request, QStringLiteral("q ") + request,
                                     QStringLiteral("q ") + copy, QStringLiteral("s ") + copy}));

    Notice p = noticeTo(all, QStringLiteral("p"));
    // In the strings compared after visible(), a tilde marks a no-break space, while ordinary
    // spaces stay as they are. The assignee held as "Parker Pat" is greeted as "Pat Parker".
    const QString html = visible(p.html);
    EXPECT_TRUE(html.startsWith(QStringLiteral("<HTML><STYLE type=text/css>\r\nBODY { font-family:Courier New; "
                                               "font-size:10pt }\r\n</STYLE>\r\n<BODY>\r\n"
                                               "<font size=-1>The following Corrective Actions have been assigned "
                                               "to Pat Parker.</font><BR><BR><BR>\r\n")))
        << html.toStdString();
    // The columns are padded with no-break spaces to fixed widths. The title column is 51 wide:
    // "Action Requested" is 16 characters plus 35, "Check guards" 12 plus 39. The priority column
    // is 16 wide: "Priority" 8 plus 8, "High" 4 plus 12. A changed heading or width must keep both
    // sums equal.
    const QString expected =
        QStringLiteral("<font color='maroon'><B>NCR/Improvement:~IR-005</B><BR>Job/Project:~J-100~Bridge<BR>"
                       "Details:~Guard~rail~missing</font><BR><BR>")
        + QStringLiteral("<B>Action~Requested") + nb(35) + QStringLiteral("Priority") + nb(8)
        + QStringLiteral("For~Action~By</B><BR>") + QStringLiteral("<B><font color='blue'>Check~guards") + nb(39)
        + QStringLiteral("High") + nb(12) + QStringLiteral("01/02/2026</font></B><BR>")
        + QStringLiteral("Raised On:    12/01/2026<BR>Raised By: Site Office<BR>ADI Ref: <BR>"
                         "Details:      Do it<BR><BR>\r\n<I>Your prompt response would be appreciated.</I>");
    EXPECT_TRUE(html.contains(expected)) << html.toStdString();
    // A request lists only its own assignee's actions, even when another action arose from the
    // same item.
    EXPECT_FALSE(html.contains(QStringLiteral("Order~barrier")));

    // Q and S are told of both actions, under one block and one heading.
    for (const char* local : {"q", "s"}) {
        Notice c;
        // Q has two messages, so the address alone would not pick out the copy; the subject must
        // match as well. If no copy is found, c stays empty and the text checks below fail.
        for (const Notice& n : all)
            if (n.subject == copy && n.to.contains(address(QLatin1String(local))))
                c = n;
        const QString text = visible(c.html);
        EXPECT_TRUE(text.contains(QStringLiteral("The following Corrective Actions have been sent to you for your "
                                                 "information only.")));
        EXPECT_EQ(text.count(QStringLiteral("NCR/Improvement:~IR-005")), 1) << text.toStdString();
        // The copy has an extra column and other widths than the request: the title takes 50 (16
        // plus 34) and the assignee 20 ("Assigned To" is 11 plus 9).
        EXPECT_EQ(text.count(QStringLiteral("Action~Requested") + nb(34) + QStringLiteral("Assigned~To") + nb(9)
                             + QStringLiteral("Priority") + nb(8) + QStringLiteral("For~Action~By<BR>")),
                  1)
            << text.toStdString();
        // The same widths on a row: "Check guards" is 12 plus 38, "Parker Pat" 10 plus 10. Here
        // the name keeps the order in which it is stored.
        EXPECT_TRUE(text.contains(QStringLiteral("<B><font color='blue'>Check~guards") + nb(38)
                                  + QStringLiteral("Parker~Pat") + nb(10) + QStringLiteral("High")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Order~barrier") + nb(37) + QStringLiteral("Quinn~Quentin") + nb(7)
                                  + QStringLiteral("Low")));
        // The copy puts four spaces after "Raised By:" where the request above has one, so the two
        // layouts cannot share one literal.
        EXPECT_TRUE(text.contains(QStringLiteral("Raised By:    Site Office<BR>ADI Ref: <BR>")));
        EXPECT_FALSE(text.contains(QStringLiteral("prompt response")));
    }

    // Each message's first row raised the alerts of its action.
    EXPECT_EQ(alertedUsers(1), QList<int>({11, 12, 13}));
    // Alerts follow the threshold alone. Action 1 at priority 2 reaches thresholds 2, 0 and 0,
    // including P, its own assignee; action 2 at priority 0 reaches only the two users with 0.
    // Copies differ in that a user's own action does not earn one.
    EXPECT_EQ(alertedUsers(2), QList<int>({12, 13}));
    // The batch leaves the EmailSent cells of the grid it was given at False, even for rows that
    // went out.
    EXPECT_EQ(marks(grid), QStringList({QStringLiteral("False"), QStringLiteral("False")}));
}

// One assignee's open actions of an incident, a risk and the incident
// again: one message with three blocks; a closed action is left out; only
// the first row raises alerts.
TEST_P(ActionNoticesTest, OneMessagePerAssigneeGroupedByTheItemsTheyAroseFrom)
{
    // V's threshold equals the priority of these actions, so an equal priority is enough for a
    // copy.
    addMailUser(31, QStringLiteral("Vance Vic"), QStringLiteral("v"), 3);
    const QString r = address(QStringLiteral("r"));
    // The falling raised dates put the rows in the order incident, risk, incident, closed. The two
    // incident rows share a key but are not neighbours, which is what the block counts below
    // depend on.
    addAction({.id = 21, .module = 6, .title = QStringLiteral("Mop stairs"),
               .description = QStringLiteral("Line one\nLine <two>"), .raised = QStringLiteral("2026-01-20"),
               .byWho = QStringLiteral("Ross Rae"), .byWhoEmail = r, .priority = 3, .ih = 3});
    addAction({.id = 22, .module = 3, .title = QStringLiteral("<b>Bold</b> & co"), .raised = QStringLiteral("2026-01-19"),
               .byWho = QStringLiteral("Ross Rae"), .byWhoEmail = r, .priority = 3, .risk = 9});
    addAction({.id = 23, .module = 6, .title = QStringLiteral("Rail stairs"), .raised = QStringLiteral("2026-01-18"),
               .byWho = QStringLiteral("Ross Rae"), .byWhoEmail = r, .priority = 3, .ih = 3});
    addAction({.id = 24, .title = QStringLiteral("Closed one"), .raised = QStringLiteral("2026-01-17"),
               .byWho = QStringLiteral("Ross Rae"), .byWhoEmail = r, .closed = 1, .priority = 3, .sir = 5});
    zav::ui::GridModel grid;
    loadCorrectiveGrid(grid, true);
    // The closed action is in the grid as loaded here, so its absence from the message is the work
    // of the batch and not of the query.
    ASSERT_EQ(grid.count(), 4);

    EXPECT_EQ(zav::SendActionBatch(grid, false, kSendNow), 1);

    const QList<Notice> all = notices(2);
    ASSERT_EQ(all.size(), 2);
    const QString html = visible(noticeTo(all, QStringLiteral("r")).html);
    // Two incident blocks, because a block ends when the next row belongs to another item; rows
    // are not gathered by item. Sorting them first would give one block here and break the row
    // order checked below.
    EXPECT_EQ(html.count(QStringLiteral("<font color='maroon'><B>Accident/Hazard:~INC-003</B><BR>"
                                        "Details:~Slip~on~stairs</font><BR><BR>")),
              2)
        << html.toStdString();
    EXPECT_EQ(html.count(QStringLiteral("Risk/Opportunity:~RO-009</B><BR>Details:~Crane~failure")), 1);
    // The column heading is repeated for each block, hence 3 for three open actions in three
    // blocks.
    EXPECT_EQ(html.count(QStringLiteral("<B>Action~Requested")), 3);
    // The spacing and the reference line depend on the kind of item: an incident has six spaces
    // and an "Inspection Ref", a risk four spaces and no reference line at all.
    EXPECT_TRUE(html.contains(QStringLiteral("Raised By:      Gate Keeper<BR>Inspection Ref: <BR>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Raised By:    Planner<BR>Details:")));
    // Typed text stays text; its line breaks are kept.
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;Bold&lt;/b&gt;~&amp;~co")));
    EXPECT_TRUE(html.contains(QStringLiteral("Details:      Line one<BR>Line &lt;two&gt;<BR><BR>")));
    EXPECT_FALSE(html.contains(QStringLiteral("Closed~one")));
    const int mop = html.indexOf(QStringLiteral("Mop~stairs"));
    const int bold = html.indexOf(QStringLiteral("&lt;b&gt;Bold"));
    const int rail = html.indexOf(QStringLiteral("Rail~stairs"));
    // indexOf gives -1 for a missing text, so this one condition shows both that all three titles
    // are present and that they keep the grid's order.
    EXPECT_TRUE(mop > 0 && mop < bold && bold < rail);

    EXPECT_EQ(alertedUsers(21), QList<int>({31}));
    EXPECT_TRUE(alertedUsers(22).isEmpty());
    EXPECT_TRUE(alertedUsers(23).isEmpty());

    // V's copy groups by the item's key alone.
    const QString copy = visible(noticeTo(all, QStringLiteral("v")).html);
    EXPECT_EQ(copy.count(QStringLiteral("Accident/Hazard:~INC-003")), 2);
    EXPECT_EQ(copy.count(QStringLiteral("Action~Requested")), 3);
    EXPECT_TRUE(copy.contains(QStringLiteral("Raised By:    Gate Keeper<BR>Inspection Ref: <BR>")));
}

// Copies: a user's own actions alone bring none; an address differing in
// letter case is another person; inactive users are told; an empty
// threshold is none.
TEST_P(ActionNoticesTest, WhoGetsAnInformationCopy)
{
    // These two addresses differ only in the case of one letter. The action below belongs to the
    // lower-case one, so only the upper-case user sees it as somebody else's.
    addMailUser(41, QStringLiteral("Moss Max"), QStringLiteral("m"), 0);
    addMailUser(42, QStringLiteral("Moss Max Upper"), QStringLiteral("M"), 0);
    addMailUser(43, QStringLiteral("Nye Nell"), QStringLiteral("n"), 1);
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET Active = 0 WHERE UserID = 43"));
    addMailUser(44, QStringLiteral("Orr Olly"), QStringLiteral("o"), 0);
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET PriorityAlertLevel = NULL WHERE UserID = 44"));
    // This user's threshold of 0 would qualify, but there is no address to send to.
    addMailUser(45, QStringLiteral("Pym Pia"), QString(), 0);
    addAction({.id = 51, .title = QStringLiteral("Low one"), .byWho = QStringLiteral("Moss Max"),
               .byWhoEmail = address(QStringLiteral("m")), .priority = 1, .sir = 5});
    // Without an address for the assignee no request goes out. Its high priority shows that copies
    // are drawn from what was sent and not from every row in the grid.
    addAction({.id = 52, .title = QStringLiteral("Not sent"), .byWho = QStringLiteral("Nobody"), .priority = 3,
               .sir = 5});
    zav::ui::GridModel grid;
    loadCorrectiveGrid(grid);

    EXPECT_EQ(zav::SendActionBatch(grid, false, kSendNow), 1);

    const QList<Notice> all = notices(3);
    QStringList copies;
    for (const Notice& n : all)
        if (n.subject.contains(QStringLiteral("INFORMATION ONLY"))) {
            copies << n.to.section(QLatin1Char('.'), 0, 0);
            // The raw html is searched here, without visible(), so the title must be spelled with
            // its no-break space; with an ordinary space the check would pass whatever the copy
            // held.
            EXPECT_FALSE(n.html.contains(QStringLiteral("Not\u00A0sent")));
        }
    copies.sort();
    // Moss Max has only his own action, Orr's threshold is NULL and Pym has no address. Nell's
    // threshold of 1 equals the priority, and being inactive does not exclude her. The sort is
    // case-sensitive, so "M" comes before "n".
    EXPECT_EQ(copies, QStringList({QStringLiteral("M"), QStringLiteral("n")}));
    EXPECT_EQ(all.size(), 3);
}

// The second of three assignees is refused by the server: the first
// message stands with its alerts, the third is not sent, nothing of the
// second is recorded or copied.
TEST_P(ActionNoticesTest, ARefusedAssigneeStopsTheBatchAndLeavesNoAlert)
{
    addMailUser(61, QStringLiteral("Watt Wes"), QStringLiteral("w"), 0);
    // The raised dates put the refused assignee between two good ones, so the test sees both what
    // stands before the refusal and what is dropped after it.
    addAction({.id = 71, .title = QStringLiteral("First"), .raised = QStringLiteral("2026-01-13"),
               .byWho = QStringLiteral("Ash A"), .byWhoEmail = address(QStringLiteral("a")), .priority = 1,
               .sir = 5});
    addAction({.id = 72, .title = QStringLiteral("Second"), .raised = QStringLiteral("2026-01-12"),
               .byWho = QStringLiteral("Birch B"), .byWhoEmail = address(QStringLiteral("refuse.b")), .priority = 1,
               .sir = 5});
    addAction({.id = 73, .title = QStringLiteral("Third"), .raised = QStringLiteral("2026-01-11"),
               .byWho = QStringLiteral("Cole C"), .byWhoEmail = address(QStringLiteral("c")), .priority = 1,
               .sir = 5});
    zav::ui::GridModel grid;
    loadCorrectiveGrid(grid);

    EXPECT_EQ(zav::SendActionBatch(grid, false, kSendNow), 1);

    // A refusal by the server brings one failure box and no offer to retry, unlike a server that
    // cannot be reached. Only the start of the text is compared, because the rest follows the
    // server's own reply.
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Send Actions"));
    EXPECT_TRUE(prompt().lastBox().text.startsWith(
        QStringLiteral("Sorry, ZAV could not notify the selected User/s by email.\r\nError:(550) ")))
        << prompt().lastBox().text.toStdString();
    const QList<Notice> all = notices(2);
    // Two messages: the first assignee's request and the copy to W. The copy is still sent after
    // the batch has stopped, and covers only the request that went out.
    ASSERT_EQ(all.size(), 2);
    EXPECT_TRUE(noticeTo(all, QStringLiteral("a")).html.contains(QStringLiteral("First")));
    const QString copy = noticeTo(all, QStringLiteral("w")).html;
    EXPECT_TRUE(copy.contains(QStringLiteral("First")));
    EXPECT_FALSE(copy.contains(QStringLiteral("Second")));
    EXPECT_EQ(alertedUsers(71), QList<int>({61}));
    EXPECT_TRUE(alertedUsers(72).isEmpty());
    EXPECT_TRUE(alertedUsers(73).isEmpty());
    EXPECT_EQ(marks(grid), QStringList(3, QStringLiteral("False")));
}

// A stopped server: the retry prompt; Cancel ends the batch with nothing
// sent, alerted or copied.
TEST_P(ActionNoticesTest, AStoppedServerOffersRetryAndLeavesNoAlert)
{
    addMailUser(61, QStringLiteral("Watt Wes"), QStringLiteral("w"), 0);
    addAction({.id = 71, .title = QStringLiteral("First"), .byWho = QStringLiteral("Ash A"),
               .byWhoEmail = address(QStringLiteral("a")), .priority = 1, .sir = 5});
    useServer(mailtest::closedPort());
    // OK leads to a second attempt, which fails on the same closed port and prompts again; Cancel
    // then ends the batch. Two answers therefore mean exactly two boxes.
    prompt().queueAnswer(zav::ui::Answer::OK).queueAnswer(zav::ui::Answer::Cancel);
    zav::ui::GridModel grid;
    loadCorrectiveGrid(grid);

    EXPECT_EQ(zav::SendActionBatch(grid, false, kSendNow), 0);

    EXPECT_EQ(boxes(), QStringList(2, QStringLiteral("ZAV - Start the mail program|Please start the mail program.")));
    EXPECT_TRUE(prompt().planUsedExactly());
    EXPECT_TRUE(alertedUsers(71).isEmpty());
    // Back to the fixture's own port before reading what the loopback server received.
    useServer(port_);
    EXPECT_TRUE(notices().isEmpty());
    EXPECT_EQ(marks(grid), QStringList({QStringLiteral("False")}));
}

// The user starts the server and answers OK: the same rows go, once each.
class ServerStartingPrompt final : public zav::ui::Prompt
{
public:
    explicit ServerStartingPrompt(std::function<void()> start) : start_(std::move(start)) {}
    QStringList texts;
    zav::ui::Answer message(const QString& text, zav::ui::Buttons, zav::ui::Icon, const QString&,
                            zav::ui::DefaultButton) override
    {
        texts << text;
        // The callback must run before OK is returned, since the caller tries again on that answer
        // and needs the server to be reachable by then.
        start_();
        return zav::ui::Answer::OK;
    }
    // This and the remaining overrides only complete the interface; they answer with empty values,
    // as for a dialog the user closed.
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    zav::ui::SaveFileChoice saveFile(const QString&, const QString&, const QString&, const QString&, int) override
    {
        return {};
    }
    QString chooseFolder(const QString&, const QString&) override { return {}; }

private:
    std::function<void()> start_;
};

TEST_P(ActionNoticesTest, OkAfterTheServerStartedSendsTheSameRowsOnce)
{
    addAction({.id = 81, .title = QStringLiteral("Alpha task"), .raised = QStringLiteral("2026-01-13"),
               .byWho = QStringLiteral("Ash A"), .byWhoEmail = address(QStringLiteral("a")), .sir = 5});
    addAction({.id = 82, .title = QStringLiteral("Beta task"), .raised = QStringLiteral("2026-01-12"),
               .byWho = QStringLiteral("Ash A"), .byWhoEmail = address(QStringLiteral("a")), .sir = 5});
    useServer(mailtest::closedPort());
    // setPrompt takes ownership, and the raw pointer is kept only to read the texts. It is valid
    // as long as this prompt stays installed.
    auto* starting = new ServerStartingPrompt([this] { useServer(port_); });
    auto previous = zav::ui::setPrompt(std::unique_ptr<zav::ui::Prompt>(starting));
    zav::ui::GridModel grid;
    loadCorrectiveGrid(grid);

    const int sent = zav::SendActionBatch(grid, false, kSendNow);
    // The texts are copied before the old prompt is restored: setPrompt hands back the replaced
    // one, and since that result is dropped, the object behind the pointer is destroyed on the
    // next line.
    const QStringList texts = starting->texts;
    zav::ui::setPrompt(std::move(previous));

    EXPECT_EQ(sent, 1);
    // One entry means that the first attempt failed, the prompt appeared once and the retry went
    // through.
    EXPECT_EQ(texts, QStringList({QStringLiteral("Please start the mail program.")}));
    const QList<Notice> all = notices(1);
    ASSERT_EQ(all.size(), 1);
    const QString html = visible(all.first().html);
    EXPECT_EQ(html.count(QStringLiteral("Alpha~task")), 1);
    EXPECT_EQ(html.count(QStringLiteral("Beta~task")), 1);
    EXPECT_EQ(alertedUsers(81).size(), 0);  // nobody has a threshold
}

// Review actions: one table with the meeting first; a second name on an
// address already done gets nothing in that run, while the corrective
// batch sends each name its own message.
TEST_P(ActionNoticesTest, ReviewBatchGoesByAddressAndLaysOutTheMeetingTable)
{
    insert(QStringLiteral("tblZAV_Meetings"), {{"MeetingID", 1}, {"MeetingName", "Board Review"}});
    const QString k = address(QStringLiteral("k"));
    // Two spellings of one person share an address, and the earlier raised row of "Kerr Kim" comes
    // first, so that name claims the address in the review batch.
    addAction({.id = 91, .module = 2, .title = QStringLiteral("Budget"), .raised = QStringLiteral("2026-01-13"),
               .byWho = QStringLiteral("Kerr Kim"), .byWhoEmail = k, .priority = 1, .meeting = 1});
    addAction({.id = 92, .module = 2, .title = QStringLiteral("Staffing"), .raised = QStringLiteral("2026-01-12"),
               .byWho = QStringLiteral("Kim Kerr"), .byWhoEmail = k, .priority = 1, .meeting = 1});
    addAction({.id = 93, .module = 2, .title = QStringLiteral("Training"), .raised = QStringLiteral("2026-01-11"),
               .byWho = QStringLiteral("Lo Lee"), .byWhoEmail = address(QStringLiteral("l")), .priority = 3,
               .meeting = 1});
    zav::ui::GridModel grid;
    loadReviewGrid(grid);
    ASSERT_EQ(grid.count(), 3);

    EXPECT_EQ(zav::SendActionBatch(grid, true, kSendNow), 2);

    const QList<Notice> all = notices(2);
    ASSERT_EQ(all.size(), 2);
    const Notice kim = noticeTo(all, QStringLiteral("k"));
    EXPECT_EQ(kim.subject, QStringLiteral("|Zavora| Please respond to the following Review Actions"));
    const QString html = visible(kim.html);
    // The greeting swaps the stored "Kerr Kim" to "Kim Kerr", which shows that the message belongs
    // to the first row's name.
    EXPECT_TRUE(html.contains(QStringLiteral("The following Meeting Actions have been assigned to Kim Kerr.")));
    // Three padded columns: the meeting takes 41 ("Meeting ID" is 10 plus 31, "Board Review" 12
    // plus 29), the title 51 ("Action Title" 12 plus 39, "Budget" 6 plus 45) and the priority 16
    // ("Medium" 6 plus 10).
    EXPECT_TRUE(html.contains(QStringLiteral("Meeting~ID") + nb(31) + QStringLiteral("<B>Action~Title") + nb(39)
                              + QStringLiteral("Priority") + nb(8) + QStringLiteral("For~Action~By</B><BR>")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<B><font color='blue'>Board~Review") + nb(29) + QStringLiteral("Budget")
                              + nb(45) + QStringLiteral("Medium") + nb(10) + QStringLiteral("01/02/2026</font></B><BR>"
                                                                                           "Raised On: 13/01/2026<BR>"
                                                                                           "Details:   Do it<BR><BR>")))
        << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("Staffing")));
    EXPECT_TRUE(noticeTo(all, QStringLiteral("l")).html.contains(QStringLiteral("Training")));

    // The corrective batch tells each name apart.
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET ModuleNo = 4, fSIRID = 5, fMeetingID = 0"));
    zav::ui::GridModel corrective;
    loadCorrectiveGrid(corrective);
    EXPECT_EQ(zav::SendActionBatch(corrective, false, kSendNow), 3);
    int toKim = 0;
    for (const Notice& n : notices(5))
        if (n.to.contains(k))
            ++toKim;
    // One message from the review batch plus two from the corrective one, for "Kerr Kim" and "Kim
    // Kerr". The five notices read are the total of both runs: 2 and 3.
    EXPECT_EQ(toKim, 3);
}

// View first: every request opens unsent in the mail window, with its
// alerts set as for a sent one.
TEST_P(ActionNoticesTest, ViewFirstOpensEachRequestUnsent)
{
    addMailUser(61, QStringLiteral("Watt Wes"), QStringLiteral("w"), 0);
    addAction({.id = 71, .title = QStringLiteral("First"), .raised = QStringLiteral("2026-01-13"),
               .byWho = QStringLiteral("Ash A"), .byWhoEmail = address(QStringLiteral("a")), .priority = 1,
               .sir = 5});
    addAction({.id = 72, .title = QStringLiteral("Second"), .raised = QStringLiteral("2026-01-12"),
               .byWho = QStringLiteral("Birch B"), .byWhoEmail = address(QStringLiteral("b")), .priority = 1,
               .sir = 5});
    zav::ui::GridModel grid;
    loadCorrectiveGrid(grid);

    EXPECT_EQ(zav::SendActionBatch(grid, false, kViewFirst), 2);

    // Guarded pointers, because a mail window may be deleted while the list still refers to it;
    // the closing loop checks each one before use.
    QList<QPointer<zav::mail::MailWindow>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<zav::mail::MailWindow*>(w); window && window->isVisible())
            windows << window;
    QStringList subjects;
    for (const auto& w : windows)
        subjects << w->message().to.join(QLatin1Char(';')).section(QLatin1Char('.'), 0, 0) + QLatin1Char(' ')
                        + w->message().subject;
    subjects.sort();
    // The information copy to W is opened in a window too, although the result of 2 counts only
    // the requests.
    EXPECT_EQ(subjects,
              QStringList({QStringLiteral("a |Zavora| Please respond to the following Corrective Actions"),
                           QStringLiteral("b |Zavora| Please respond to the following Corrective Actions"),
                           QStringLiteral("w |Zavora| You are alerted to the following Corrective Action Requests "
                                          "(INFORMATION ONLY)")}));
    for (const auto& w : windows)
        if (w)
            w->close();
    // Read after the windows are closed, so this also shows that closing a window does not send
    // its message.
    EXPECT_TRUE(notices().isEmpty());
    EXPECT_EQ(alertedUsers(71), QList<int>({61}));
    EXPECT_EQ(alertedUsers(72), QList<int>({61}));
}

// Without an instantiation googletest would run none of the parameterised bodies above.
ZAV_INSTANTIATE_DB_TEST(ActionNoticesTest);

}  // namespace

}  // namespace noticestest
