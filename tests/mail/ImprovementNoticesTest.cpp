// The improvement request batch's notices, delivered to the loopback SMTP
// server and read back.
#include "NoticesFixture.h"

#include "mail/ImprovementNotices.h"
#include "mail/NoticeDelivery.h"
#include "platform/ui/GridModel.h"

#include <gtest/gtest.h>

namespace noticestest {

namespace {

using zav::notices::kSendNow;

// One row of the request grid. The defaults describe a request that qualifies by status and is
// Minor, so a case names just the fields it is about. It gets no address by default, and without
// one no notice goes out.
struct Request
{
    int id = 0;
    QString reference = {};
    QString to = {};
    QString address = {};
    QString status = QStringLiteral("Issued");
    QString issued = {};
    QString level = QStringLiteral("Minor");
    QString due = {};
    QString jobNumber = {};
    QString jobName = {};
    QString initiator = {};
    QString adi = {};
    QString details = {};
};

// Runs the batch against a grid filled in memory, so no form or panel takes part. What the batch
// did is then read back from three places: the mail the loopback server received, the message
// boxes, and the alerts stored for a request.
class ImprovementNoticesTest : public NoticesTest
{
protected:
    // The request grid's columns the notices read, filled as its loader
    // fills them.
    void fill(const QList<Request>& requests)
    {
        // The order here must match the order of the cells joined below: cells are placed by
        // position, while the checks look them up by column name. Both lists hold 14 entries, so a
        // new column needs its cell at the same place.
        const QStringList names = {"SIRID",      "SIRReference",  "IssuedDate",   "RiskLevel",   "ResponseDue",
                                   "ProjectNumber", "ProjectName", "SIRInitiator", "ADIReference", "SIRDetails",
                                   "IssuedTo",   "IssuedEmailContact", "SIRStatus", "EmailSent"};
        QList<zav::ui::GridColumn> columns;
        for (const QString& name : names) {
            zav::ui::GridColumn column;
            column.name = name;
            columns.append(column);
        }
        grid.setColumns(columns);
        // A row is one string with tabs between its cells, so a tab inside a field would shift the
        // cells after it. Line breaks may stay, and the worked example relies on that for its
        // details text.
        for (const Request& r : requests)
            grid.addItem(QStringList({QString::number(r.id), r.reference, r.issued, r.level, r.due, r.jobNumber,
                                      r.jobName, r.initiator, r.adi, r.details, r.to, r.address, r.status,
                                      QStringLiteral("False")})
                             .join(QLatin1Char('\t')));
    }

    zav::ui::GridModel grid;
};

// Requests 12 and 15 share the same name and address and so come together in one notice, in grid
// order. Request 17 has the same recipient but is Closed, and must leave no trace in it.
TEST_P(ImprovementNoticesTest, TheWorkedExampleInOneNotice)
{
    // The last argument is the user's level. Request 12 is Moderate, which is expected to reach
    // Rita at 2 but not Hal at 3; request 15 is Minor and reaches neither of them.
    addUser(11, QStringLiteral("Risk Rita"), address(QStringLiteral("rita")), 0, QString(), 2);
    addUser(12, QStringLiteral("High Hal"), address(QStringLiteral("hal")), 0, QString(), 3);
    // The name is stored with its last word first; the notice is expected to turn it round, to
    // "Northside Supplies".
    const QString to = QStringLiteral("Supplies Northside");
    const QString at = address(QStringLiteral("north"));
    // The two listed requests differ on purpose. The first has a job number and a line break in
    // its details; the second has no job number, so its job line must show the name alone, without
    // the dash.
    fill({{.id = 12, .reference = QStringLiteral("IR20-0012"), .to = to, .address = at,
           .issued = QStringLiteral("05/11/2020"), .level = QStringLiteral("Moderate"),
           .due = QStringLiteral("19/11/2020"), .jobNumber = QStringLiteral("J-118"),
           .jobName = QStringLiteral("Harbour Wall"), .initiator = QStringLiteral("Site Office"),
           .details = QStringLiteral("Guard rail missing on level 2.\r\nTemporary barrier fitted.")},
          {.id = 15, .reference = QStringLiteral("IR20-0015"), .to = to, .address = at,
           .status = QStringLiteral("Re-issued"), .issued = QStringLiteral("09/11/2020"),
           .due = QStringLiteral("23/11/2020"), .jobName = QStringLiteral("Depot Upgrade"),
           .initiator = QStringLiteral("Workshop"), .adi = QStringLiteral("AUD-031"),
           .details = QStringLiteral("Extinguisher tag out of date.")},
          {.id = 17, .reference = QStringLiteral("IR20-0017"), .to = to, .address = at,
           .status = QStringLiteral("Closed")}});

    // The result is the id of the last row, not a count: row 17 is Closed and gets no notice, yet
    // 17 is expected while a single notice goes out.
    EXPECT_EQ(zav::SendImprovementBatch(grid, kSendNow), 17);

    const QList<Notice> all = notices(1);
    // Guards the call to first() below, which needs a list that is not empty. On failure the boxes
    // shown are printed, as a refused mail would explain itself there.
    ASSERT_EQ(all.size(), 1) << boxes().join(QLatin1Char('\n')).toStdString();
    const Notice n = all.first();
    EXPECT_EQ(n.subject, QStringLiteral("|Zavora| Please respond to the following Improvement Requests"));
    EXPECT_EQ(n.vault, QStringLiteral("Zavora"));
    EXPECT_EQ(n.catalogNo, QStringLiteral("Z000000000-1"));
    // The columns are padded to widths of 25, 16 and 16 characters. "Identifier" has 10 and gets
    // 15 more, "IR20-0012" has 9 and gets 16; "Moderate" is 8 + 8 and "Minor" 5 + 11. A changed
    // heading or value therefore needs its nb() count changed too.
    const QString body =
        QStringLiteral("<BODY>\r\n<font size=-1>The following Improvement Requests have been issued to Northside "
                       "Supplies.</font><BR><BR><BR>\r\n")
        + QStringLiteral("<B>Identifier") + nb(15) + QStringLiteral("Date~Issued") + nb(5) + QStringLiteral("Risk~Level")
        + nb(6) + QStringLiteral("Response~Due</B><BR>")
        + QStringLiteral("<B><font color='blue'>IR20-0012") + nb(16) + QStringLiteral("05/11/2020") + nb(6)
        + QStringLiteral("Moderate") + nb(8) + QStringLiteral("19/11/2020</font></B><BR>")
        + QStringLiteral("Job/Project: J-118 - Harbour Wall<BR>Raised By: Site Office<BR>ADI Ref: <BR>"
                         "Details:      Guard rail missing on level 2.<BR>Temporary barrier fitted.<BR><BR>")
        + QStringLiteral("<B><font color='blue'>IR20-0015") + nb(16) + QStringLiteral("09/11/2020") + nb(6)
        + QStringLiteral("Minor") + nb(11) + QStringLiteral("23/11/2020</font></B><BR>")
        + QStringLiteral("Job/Project: Depot Upgrade<BR>Raised By: Workshop<BR>ADI Ref: AUD-031<BR>"
                         "Details:      Extinguisher tag out of date.<BR><BR>")
        + QStringLiteral("\r\n<I>Your prompt response would be appreciated.</I>");
    EXPECT_TRUE(visible(n.html).contains(body)) << visible(n.html).toStdString();
    EXPECT_FALSE(n.html.contains(QStringLiteral("IR20-0017")));

    // Only the first request raised alerts: users up to its level.
    EXPECT_EQ(alertedUsersOfRequest(12), QList<int>({11}));
    EXPECT_TRUE(alertedUsersOfRequest(15).isEmpty());
    for (int row = 0; row < grid.count(); ++row)
        EXPECT_EQ(grid.cell(row, QStringLiteral("EmailSent")), QStringLiteral("False"));
}

// Names and addresses go exactly, statuses start a notice only as written
// but are listed in any case; other statuses and empty addresses never.
TEST_P(ImprovementNoticesTest, WhoGetsWhichRequests)
{
    const QString a = address(QStringLiteral("a"));
    // Rows 1, 2 and 8 belong in one notice. Row 3 has two spaces in its name and row 4 a capital
    // in its address, so each stands alone. Rows 5 and 6 drop out by status and row 7 for its
    // empty address, which leaves three notices.
    fill({{.id = 1, .reference = QStringLiteral("R-1"), .to = QStringLiteral("Ash Al"), .address = a},
          {.id = 2, .reference = QStringLiteral("R-2"), .to = QStringLiteral("Ash Al"), .address = a,
           .status = QStringLiteral("ISSUED")},
          {.id = 3, .reference = QStringLiteral("R-3"), .to = QStringLiteral("Ash  Al"), .address = a},
          {.id = 4, .reference = QStringLiteral("R-4"), .to = QStringLiteral("Ash Al"),
           .address = address(QStringLiteral("A"))},
          {.id = 5, .reference = QStringLiteral("R-5"), .to = QStringLiteral("Ash Al"), .address = a,
           .status = QStringLiteral("Raised")},
          {.id = 6, .reference = QStringLiteral("R-6"), .to = QStringLiteral("Ash Al"), .address = a,
           .status = QStringLiteral("Response Received")},
          {.id = 7, .reference = QStringLiteral("R-7"), .to = QStringLiteral("Bo Bay"), .address = QString()},
          {.id = 8, .reference = QStringLiteral("A reference longer than 25 chars"), .to = QStringLiteral("Ash Al"),
           .address = a, .issued = QStringLiteral("01/01/2021")}});

    zav::SendImprovementBatch(grid, kSendNow);

    const QList<Notice> all = notices(3);
    ASSERT_EQ(all.size(), 3);
    // Each notice is reduced to the references it lists and the results are sorted, so the check
    // does not depend on the order in which the notices arrive.
    QStringList lists;
    for (const Notice& n : all) {
        QStringList refs;
        // The font tag in front ties the match to a request's heading line. The last entry is
        // written with ~ because visible() shows no-break spaces that way.
        for (const char* ref : {"R-1", "R-2", "R-3", "R-4", "R-5", "R-6", "R-7", "A~reference"})
            if (visible(n.html).contains(QStringLiteral("<font color='blue'>") + QLatin1String(ref)))
                refs << QLatin1String(ref);
        lists << refs.join(QLatin1Char(','));
    }
    lists.sort();
    EXPECT_EQ(lists, QStringList({QStringLiteral("R-1,R-2,A~reference"), QStringLiteral("R-3"),
                                  QStringLiteral("R-4")}));
    for (const Notice& n : all) {
        if (n.html.contains(QStringLiteral("A\u00A0reference"))) {
            // A reference is cut to the 25 characters of its column: "A reference longer than 2"
            // is exactly 25, so no padding is left and the date follows directly.
            EXPECT_TRUE(visible(n.html).contains(QStringLiteral("A~reference~longer~than~2") + QStringLiteral("01/01/2021")));
        }
    }
}

// The server refuses the first person: a box, no alert, the rest not sent.
TEST_P(ImprovementNoticesTest, ARefusedAddressStopsTheBatchWithoutAlerts)
{
    // Rita is at level 0 here, so a level too high for these Minor requests cannot be the reason
    // why no alert is found.
    addUser(11, QStringLiteral("Risk Rita"), address(QStringLiteral("rita")), 0, QString(), 0);
    // The server answers 550 to an address whose local part contains "refuse". The second address
    // is an ordinary one, so a batch that went on after the refusal would show up as a received
    // notice.
    fill({{.id = 1, .reference = QStringLiteral("R-1"), .to = QStringLiteral("Ash Al"),
           .address = address(QStringLiteral("refuse.a"))},
          {.id = 2, .reference = QStringLiteral("R-2"), .to = QStringLiteral("Bo Bay"),
           .address = address(QStringLiteral("b"))}});

    zav::SendImprovementBatch(grid, kSendNow);

    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Send Improvement Email"));
    // Compared only up to the code, since the rest of the text is the server's own answer.
    EXPECT_TRUE(prompt().lastBox().text.startsWith(
        QStringLiteral("Sorry, ZAV could not notify the selected User/s by email.\r\nError:(550) ")));
    EXPECT_TRUE(notices().isEmpty());
    EXPECT_TRUE(alertedUsersOfRequest(1).isEmpty());
    EXPECT_TRUE(alertedUsersOfRequest(2).isEmpty());
}

ZAV_INSTANTIATE_DB_TEST(ImprovementNoticesTest);

}  // namespace

}  // namespace noticestest
