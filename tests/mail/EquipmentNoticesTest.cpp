// The equipment notices: the service notices of every holder, the notice to
// the holder of the selected item, and the batch as the toolbar, the grid's
// menu and the dashboard's daily timer run them; the messages are read back
// from the loopback SMTP server.
#include "NoticesFixture.h"

#include "actions/CorrectiveActionsPanel.h"
#include "core/Globals.h"
#include "equipment/EquipmentModule.h"
#include "equipment/EquipmentPanel.h"
#include "equipment/IMTEHolderNotice.h"
#include "equipment/IMTEVocabulary.h"
#include "equipment/frmZAVPopupIMTE.h"
#include "improvements/ImprovementsPanel.h"
#include "mail/EquipmentNotices.h"
#include "mail/InstallNotifications.h"
#include "mail/NoticeBatches.h"
#include "mail/NoticeDelivery.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PopupMenuForm.h"
#include "review/LeadershipPanel.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace noticestest {

namespace {

using zav::notices::kSendNow;
using zav::notices::kViewFirst;

// The day every test stands on, at noon.
const QDate kDay(2026, 3, 10);

// This line closes each item's block in the service notice, so counting it in a message counts the
// items listed there.
QString hyphens()
{
    return QString(60, QLatin1Char('-'));
}

// The fixture holds the day still and registers item types and one supplier on top of what
// NoticesTest provides. Its tests then add items whose dates are offsets from that day, run a
// notice, and compare three things: the messages received, the boxes shown and the stage stored
// for each item.
class EquipmentNoticesTest : public NoticesTest
{
protected:
    void SetUp() override
    {
        NoticesTest::SetUp();
        // A fatal failure or a skip in the base only leaves the base's function, so this one has
        // to look for it before it inserts anything.
        if (IsSkipped() || HasFatalFailure())
            return;
        // With the day fixed, offsets give known dates whenever the suite runs: -12 is 26/02/2026
        // and 5 is 15/03/2026, as the expected messages spell out.
        clock_.emplace(kDay, QTime(12, 0));
        // The window in days before a due date. With 14, the service run lists an item due in 14
        // days and passes over one due in 15.
        zav::gIMTEPreNotify = 14;
        // Recalibration (3) for gauges and wrenches, Inspection (2) for
        // detectors; type 9 asks for a service that does not exist.
        for (const auto& [id, name, service] :
             {std::tuple{1, "Pressure Gauge", 3}, std::tuple{2, "Torque Wrench", 3}, std::tuple{3, "Gas Detector", 2},
              std::tuple{9, "Odd Meter", 99}})
            insert(QStringLiteral("tblIMTE_ItemTypes"), {{"ItemTypeID", id},
                                                         {"ItemTypeName", QString::fromLatin1(name)},
                                                         {"Category", "A"},
                                                         {"fServiceTypeRequired", service},
                                                         {"RecommendedInterval", 365},
                                                         {"Active", 1}});
        // The values differ from column to column, so the expected message shows which column
        // lands on which line of the provider part.
        insert(QStringLiteral("tblIMTE_SuppliersList"), {{"SupplierID", 1},
                                                         {"SupplierName", "Calib Co"},
                                                         {"StreetAddress", "1 Dock Rd"},
                                                         {"City", "Perth"},
                                                         {"State", "WA"},
                                                         {"Zip", "6000"},
                                                         {"POAddress", "PO Box 9"},
                                                         {"ContactName", "Cal Bright"},
                                                         {"ContactPhone", "08 9000 0000"},
                                                         {"ContactEmail", "cal@calib.co"},
                                                         {"Active", 1}});
        // Only type 1 gets a preferred supplier; wrenches rely on having none. The instruction
        // carries a line break and angle brackets so that the message must turn them into <BR>,
        // &lt; and &gt;.
        insert(QStringLiteral("tblIMTE_PreferredSuppliers"), {{"fItemTypeID", 1},
                                                              {"fSupplierID", 1},
                                                              {"Rating", 1},
                                                              {"EstLeadTime", 5},
                                                              {"Instruction", "Ship in its case.\nCall <first>."}});
    }

    // GoogleTest calls this even when SetUp() returned early, so each step must also work on an
    // empty board or clock. The globals and hooks outlive the test object and would otherwise
    // reach the next test.
    void TearDown() override
    {
        // The window goes first, while the registry, hooks and clock it was working with still
        // stand.
        board.reset();
        zav::ClearShellRegistry();
        zav::equipmentPanelHooks() = {};
        zav::SetIssueCorrectiveActions({});
        zav::improvementsPanelHooks().issueSIRs = {};
        zav::leadershipPanelHooks().issueReviewActions = {};
        zav::gIMTEPreNotify = 0;
        // Tests select an item by writing this global, and NotifyIMTEHolder() takes its item from
        // there; a leftover record would be the next test's selection.
        zav::gCurrentIMTEItem = zav::IMTEItemRecord();
        clock_.reset();
        NoticesTest::TearDown();
    }

    // An item held by `holder` at the address of `local` (none when empty);
    // dates as day offsets from the test's day (none when absent).
    struct Item
    {
        // Tests fill this struct with designated initialisers, which C++ requires in declaration
        // order; moving a field breaks their calls.
        int id = 0;
        // Type 1 is the type with both a service, Recalibration, and a preferred supplier.
        int type = 1;
        QString identifier;
        QString holder = QStringLiteral("Workshop Team");
        // Messages are grouped by address, so items that keep this default end up in one message,
        // and a test that wants separate messages gives each item its own.
        QString local = QStringLiteral("ws");
        std::optional<int> next = {};
        std::optional<int> life = {};
        // The messages show status 3 as "Still In Service".
        int status = 3;
        // The last notice recorded for the item: 0 for none, 1 for service due soon, 2 for service
        // overdue, 3 for life expired.
        int stage = 0;
        // Job 6 appears in the messages as J-100, Bridge; 0 leaves the item without a job.
        int job = 0;
        QString description = QStringLiteral("Bench unit");
    };
    void addIMTEItem(const Item& item)
    {
        // An absent offset becomes a null QVariant and so an empty date column, which is different
        // from offset 0, the test's own day.
        const auto day = [](std::optional<int> offset) {
            return offset ? QVariant(zav::sys::isoDate(kDay.addDays(*offset))) : QVariant();
        };
        // Serial and model numbers are made from the id, so item 1 reads S-1 and M1 in a message
        // and can be told from its neighbours.
        insert(QStringLiteral("tblIMTE_ItemsRegister"),
               {{"ItemID", item.id},
                {"fItemTypeID", item.type},
                {"ItemIdentifier", item.identifier},
                {"ItemSerialNo", QStringLiteral("S-%1").arg(item.id)},
                {"ItemDescription", item.description},
                {"ItemModelNo", QStringLiteral("M%1").arg(item.id)},
                {"CurrentStatusID", item.status},
                {"CurrentLocation", "Workshop"},
                {"fProjectID", item.job},
                {"NextServiceDue", day(item.next)},
                {"LifeExpiryDate", day(item.life)},
                {"HolderName", item.holder},
                {"HolderContact", item.local.isEmpty() ? QString() : address(item.local)},
                {"NotificationSent", item.stage}});
    }
    // Reads the table and not a record in memory, so the tests see what a run has really stored.
    int stageOf(int itemID)
    {
        return value(QStringLiteral("SELECT NotificationSent FROM tblIMTE_ItemsRegister WHERE ItemID = ?"), {itemID})
            .toInt();
    }

    // The worked example's three items of Workshop Team.
    void addWorkshopItems()
    {
        // Twelve days overdue, so it ends at stage 2. The description holds characters that HTML
        // must escape.
        addIMTEItem({.id = 1, .type = 1, .identifier = QStringLiteral("PG-14"), .next = -12, .job = 6,
                     .description = QStringLiteral("Gauge <0-10 bar> & co")});
        // Due in 5 days, inside the window of 14, so it ends at stage 1. Its type has no preferred
        // supplier.
        addIMTEItem({.id = 2, .type = 2, .identifier = QStringLiteral("TW-3"), .next = 5});
        // Service is 60 days off, so only the life that ended yesterday gets this item listed; it
        // ends at stage 3.
        addIMTEItem({.id = 3, .type = 3, .identifier = QStringLiteral("GD-7"), .next = 60, .life = -1, .job = 6});
    }

    // The dashboard with the equipment panel and the notices installed.
    void openBoard()
    {
        // Modules and notices are installed before the window is built, on a registry emptied
        // first so that nothing is registered twice. Callers add their items and set the user's
        // notification flag beforehand, because they read the grid or the timer as soon as this
        // returns.
        zav::ClearShellRegistry();
        zav::ResetShellGlobals();
        zav::InstallEquipmentModule();
        zav::InstallNotifications();
        board = std::make_unique<zav::frmZAV>();
        board->ShowPanel(9);
    }

    // Stays null unless a test calls openBoard().
    std::unique_ptr<zav::frmZAV> board;

private:
    // Optional so that the day can be fixed after the base's SetUp() and released before its
    // TearDown().
    std::optional<zav::sys::FixedClock> clock_;
};

TEST_P(EquipmentNoticesTest, TheWorkedExampleInOneMessage)
{
    addWorkshopItems();

    // The result counts messages and not items: three items at one address give 1.
    EXPECT_EQ(zav::SendIMTEServiceNotices(kSendNow), 1);

    // A run that succeeds shows nothing itself; the boxes a user sees around it come from
    // Issue_IMTENotifications().
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    const QList<Notice> all = notices(1);
    ASSERT_EQ(all.size(), 1);
    const Notice n = noticeTo(all, QStringLiteral("ws"));
    EXPECT_EQ(n.subject, QStringLiteral("|Zavora| IMTE Service Notifications for Workshop Team"));
    EXPECT_EQ(n.vault, QStringLiteral("Zavora"));
    EXPECT_EQ(n.catalogNo, QStringLiteral("Z000000000-1"));
    // In the text compared from here on, ~ marks a blank that the message keeps, and nb(n) gives a
    // run of n of them.
    const QString html = visible(n.html);
    // The whole block of the overdue gauge. Type and identifier stand in blue, the overdue mark in
    // red follows the due date, "<0-10 bar> & co" arrives escaped, and the instruction's line
    // break has become <BR>. The runs of blanks line the values up under each other.
    const QString pg =
        QStringLiteral("<font size=-1>The following IMTE items are due for service.</font><BR><BR><BR>\r\n"
                       "<font color='blue'>Item~Type:")
        + nb(8) + QStringLiteral("Pressure~Gauge<BR>Identifier:") + nb(7) + QStringLiteral("PG-14<BR></font>Serial~No:")
        + nb(8) + QStringLiteral("S-1<BR>Description:") + nb(6)
        + QStringLiteral("Gauge~&lt;0-10~bar&gt;~&amp;~co<BR>Model~No:") + nb(9)
        + QStringLiteral("M1<BR>Current~Status:") + nb(3) + QStringLiteral("Still~In~Service<BR>Location:") + nb(9)
        + QStringLiteral("Workshop<BR>Job/Project:") + nb(6)
        + QStringLiteral("J-100~~Bridge<BR><B>SERVICE~REQUIRED</B><BR>Next~Service~Due:~26/02/2026"
                         "<font color='red'><B>~~~SERVICE~OVERDUE!!<BR></font></B>Type~of~Service:")
        + nb(2) + QStringLiteral("Recalibration<BR><B>PREFERRED~SERVICE~PROVIDER</B><BR>Provider~Name:") + nb(4)
        + QStringLiteral("Calib~Co<BR>Address:") + nb(10) + QStringLiteral("1~Dock~Rd<BR>") + nb(18)
        + QStringLiteral("Perth,~WA,~6000<BR>PO~Box") + nb(12) + QStringLiteral("PO~Box~9<BR>Contact:") + nb(10)
        + QStringLiteral("Cal~Bright<BR>") + nb(18) + QStringLiteral("08~9000~0000<BR>") + nb(18)
        + QStringLiteral("cal@calib.co<BR><B>INSTRUCTION</B><BR>Ship~in~its~case.<BR>Call~&lt;first&gt;.<BR>")
        + hyphens() + QStringLiteral("<BR><BR>");
    EXPECT_TRUE(html.contains(pg)) << html.toStdString();
    // No provider for wrenches: the part stands with empty values.
    const QString tw = QStringLiteral("Next~Service~Due:~15/03/2026<BR>Type~of~Service:~~Recalibration<BR>"
                                      "<B>PREFERRED~SERVICE~PROVIDER</B><BR>Provider~Name:")
                       + nb(4) + QStringLiteral("<BR>Address:") + nb(10) + QStringLiteral("<BR>") + nb(18)
                       + QStringLiteral(",~,~<BR>PO~Box") + nb(12) + QStringLiteral("<BR>Contact:") + nb(10)
                       + QStringLiteral("<BR>") + nb(18) + QStringLiteral("<BR>") + nb(18) + QStringLiteral("<BR>")
                       + hyphens();
    // The address line keeps its two commas even though city, state and postcode are all empty.
    // The due date is 5 days ahead, so no overdue mark follows it.
    EXPECT_TRUE(html.contains(tw)) << html.toStdString();
    // An expired item gets a line of its own in the heading, with the expiry date, 09/03/2026, and
    // a red mark. The two items listed for service have no such line.
    const QString gd = QStringLiteral("<font color='blue'>Item~Type:") + nb(8)
                       + QStringLiteral("Gas~Detector<BR>Identifier:") + nb(7) + QStringLiteral("GD-7<BR>Life~Expiry:")
                       + nb(6)
                       + QStringLiteral("09/03/2026</font><font color='red'><B>~~~ITEM~EXPIRED!!</font></B><BR>"
                                        "Serial~No:")
                       + nb(8) + QStringLiteral("S-3<BR>");
    EXPECT_TRUE(html.contains(gd)) << html.toStdString();
    // No service is due for the detector, so its block goes from the job line straight to the
    // hyphens, without the service and provider parts. The job line here carries the number alone.
    // As the last item, it is followed by the closing sentence.
    EXPECT_TRUE(html.contains(QStringLiteral("Job/Project:") + nb(6) + QStringLiteral("J-100<BR>") + hyphens()
                              + QStringLiteral("<BR><BR>\r\n<I>Your prompt action would be appreciated.</I>")))
        << html.toStdString();
    EXPECT_LT(html.indexOf(QStringLiteral("PG-14")), html.indexOf(QStringLiteral("TW-3")));
    EXPECT_LT(html.indexOf(QStringLiteral("TW-3")), html.indexOf(QStringLiteral("GD-7")));
    // One closing line per item, so each of the three is listed once and none twice.
    EXPECT_EQ(html.count(hyphens()), 3);
    // Only the gauge is past its service date; the detector is listed for its expiry and not as
    // overdue.
    EXPECT_EQ(html.count(QStringLiteral("SERVICE~OVERDUE")), 1);
    // The stage follows the reason for listing: 12 days overdue gives 2, due in 5 days gives 1,
    // life over gives 3.
    EXPECT_EQ((QList<int>{stageOf(1), stageOf(2), stageOf(3)}), (QList<int>{2, 1, 3}));

    // All told: nothing more is pending, and a user hears so.
    zav::Issue_IMTENotifications(true);
    // Each item already stands at the stage its dates call for, so the check finds nothing and no
    // question is asked.
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Send IMTE Notifications|There are no IMTE nofifications pending.")});
    EXPECT_EQ(notices().size(), 1);
}

// Which items a run lists, by stage, status and dates (N = 14), and the
// stage each is left at; every case has its own holder.
TEST_P(EquipmentNoticesTest, WhatEachStageAndStatusSelects)
{
    struct Case
    {
        int stage;
        int status;
        std::optional<int> next;
        std::optional<int> life;
        int type;
        // Whether the case's holder must get a message.
        bool listed;
        // The stage expected after the run. A case that isn't listed keeps the stage it came with.
        int after;
    };
    // In stage 0 the window closes between 14 and 15 days. An item at stage 1 is quiet at 5 days,
    // listed again on the due day itself, still as 1, and raised to 2 the day after. Stage 2
    // speaks again only for an expiry, which counts from its very day (life 0), and stage 3 is
    // final. Statuses 0, 5 and 6 are passed over, while 3, 4 and 7 are listed. Type 9 asks for an
    // unknown service and is left out although overdue.
    const QList<Case> cases = {
        {0, 3, 5, {}, 1, true, 1},     {0, 3, 20, {}, 1, false, 0},   {0, 3, 14, {}, 1, true, 1},
        {0, 3, 15, {}, 1, false, 0},   {1, 3, 5, {}, 1, false, 1},    {1, 3, 0, {}, 1, true, 1},
        {1, 3, -1, {}, 1, true, 2},    {2, 3, -3, {}, 1, false, 2},   {2, 3, -3, 0, 1, true, 3},
        {3, 3, -3, -5, 1, false, 3},   {0, 5, -1, {}, 1, false, 0},   {0, 0, -1, -1, 1, false, 0},
        {0, 6, -1, {}, 1, false, 0},   {0, 3, {}, {}, 1, false, 0},   {0, 3, {}, -2, 1, true, 3},
        {0, 3, -1, {}, 9, false, 0},   {0, 7, -2, 40, 1, true, 2},    {0, 4, 60, 0, 1, true, 3},
    };
    for (int i = 0; i < cases.size(); ++i) {
        const Case& c = cases.at(i);
        // An address for each case means a message for each listed case, so no case can hide
        // inside another's message.
        addIMTEItem({.id = 100 + i, .type = c.type, .identifier = QStringLiteral("C-%1").arg(i),
                     .holder = QStringLiteral("Holder %1").arg(i), .local = QStringLiteral("c%1").arg(i), .next = c.next,
                     .life = c.life, .status = c.status, .stage = c.stage});
    }
    // No address: never mailed.
    addIMTEItem({.id = 99, .identifier = QStringLiteral("NA"), .local = QString(), .next = -5});

    zav::SendIMTEServiceNotices(kSendNow);

    // The expected number comes from the table itself, so a new case needs no change here; the 18
    // cases above give 8.
    int listed = 0;
    for (const Case& c : cases)
        listed += c.listed ? 1 : 0;
    const QList<Notice> all = notices(listed);
    EXPECT_EQ(all.size(), listed);
    // The total alone could hide one message too many and one too few; counting by address ties
    // each message to its case.
    for (int i = 0; i < cases.size(); ++i) {
        const Case& c = cases.at(i);
        int to = 0;
        for (const Notice& n : all)
            to += n.to.contains(address(QStringLiteral("c%1").arg(i))) ? 1 : 0;
        EXPECT_EQ(to, c.listed ? 1 : 0) << "case " << i;
        EXPECT_EQ(stageOf(100 + i), c.after) << "case " << i;
    }
    // Five days overdue, yet left at 0, because a stage records a notice and none could go without
    // an address.
    EXPECT_EQ(stageOf(99), 0);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// Rows of one address form one message named after its first row's
// holder; an address in other letters is another holder.
TEST_P(EquipmentNoticesTest, OneMessagePerAddressExactly)
{
    addIMTEItem({.id = 1, .identifier = QStringLiteral("A-1"), .holder = QStringLiteral("Ann"),
                 .local = QStringLiteral("sh"), .next = -2});
    addIMTEItem({.id = 2, .identifier = QStringLiteral("B-1"), .holder = QStringLiteral("Bob"),
                 .local = QStringLiteral("sh"), .next = 3});
    // Differs from the shared address in upper case alone, so it tests that the grouping compares
    // letters exactly.
    addIMTEItem({.id = 3, .identifier = QStringLiteral("C-1"), .holder = QStringLiteral("Cy"),
                 .local = QStringLiteral("SH"), .next = 1});

    // Three items but two addresses, hence two messages.
    EXPECT_EQ(zav::SendIMTEServiceNotices(kSendNow), 2);

    const QList<Notice> all = notices(2);
    ASSERT_EQ(all.size(), 2);
    QStringList subjects;
    // The messages are told apart by recipient, so the test does not depend on the order in which
    // they arrive. The comparison has to respect case, or Cy's message would pass for the shared
    // one.
    for (const Notice& n : all) {
        const QString html = visible(n.html);
        if (n.to.contains(address(QStringLiteral("sh")))) {
            // Ann's item comes first in the group, so her name stands in the subject although
            // Bob's item is in the message too.
            EXPECT_EQ(n.subject, QStringLiteral("|Zavora| IMTE Service Notifications for Ann"));
            EXPECT_TRUE(html.contains(QStringLiteral("A-1")) && html.contains(QStringLiteral("B-1")));
            EXPECT_FALSE(html.contains(QStringLiteral("C-1")));
        } else {
            EXPECT_TRUE(n.to.contains(address(QStringLiteral("SH"))));
            EXPECT_EQ(n.subject, QStringLiteral("|Zavora| IMTE Service Notifications for Cy"));
        }
    }
}

// A refused holder is reported and keeps his stages; the next holder is
// told. A stopped server ends the run at its first message with nothing
// recorded.
TEST_P(EquipmentNoticesTest, ARefusedHolderOrAStoppedServerRecordsNoStage)
{
    // The test server turns down an address whose local part ends in ".refuse" with code 550.
    addIMTEItem({.id = 1, .identifier = QStringLiteral("R-1"), .holder = QStringLiteral("Al"),
                 .local = QStringLiteral("a.refuse"), .next = -2});
    addIMTEItem({.id = 2, .identifier = QStringLiteral("K-1"), .holder = QStringLiteral("Bo"),
                 .local = QStringLiteral("b"), .next = -2});

    // Only the message that went is counted; the refusal does not stop the run.
    EXPECT_EQ(zav::SendIMTEServiceNotices(kSendNow), 1);

    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Send IMTE Notifications"));
    EXPECT_TRUE(prompt().lastBox().text.startsWith(QStringLiteral("Error (550) "))) << prompt().lastBox().text.toStdString();
    EXPECT_EQ(prompt().lastBox().icon, zav::ui::Icon::Exclamation);
    EXPECT_EQ(notices(1).size(), 1);
    // The refused holder's item stays at 0, so a later run will list it again.
    EXPECT_EQ(stageOf(1), 0);
    EXPECT_EQ(stageOf(2), 2);

    // Item 2 was staged by the first run; winding the stages back makes it pending again, so three
    // holders wait when the server is gone.
    conn().exec(QStringLiteral("UPDATE tblIMTE_ItemsRegister SET NotificationSent = 0"));
    addIMTEItem({.id = 3, .identifier = QStringLiteral("K-2"), .holder = QStringLiteral("Cy"),
                 .local = QStringLiteral("c"), .next = -2});
    // Nothing listens on this port, so the connection itself fails, unlike the refusal above,
    // which concerned one recipient.
    useServer(mailtest::closedPort());
    EXPECT_EQ(zav::SendIMTEServiceNotices(kSendNow), 0);
    // One box is left from the refusal and one is new, although three holders were waiting.
    EXPECT_EQ(prompt().boxCount(), 2) << "one box, then the run ends";
    EXPECT_TRUE(prompt().lastBox().text.startsWith(QStringLiteral("Error ("))) << prompt().lastBox().text.toStdString();
    for (int id : {1, 2, 3})
        EXPECT_EQ(stageOf(id), 0) << id;
    // The fixture's own server is set again before its messages are read. The one it holds is from
    // the first run.
    useServer(port_);
    EXPECT_EQ(notices().size(), 1);
}

// Many holders go through one sending thread while the next are built: a
// refusal in their midst is reported once, with the server's code, and only
// the holders whose messages went get their stages.
// The stages of the items a run listed are written together: a holder of
// 300 items costs the run the exchanges of a holder of 3.
TEST_P(EquipmentNoticesTest, StagingManyItemsCostsTheExchangesOfAFew)
{
    // The counter belongs to this connection, so the figures cover the exchanges made through it.
    zav::db::Connection& main = conn();
    std::vector<quint64> exchanges;
    // The first two rounds only warm up and are dropped below; 3, 30 and 300 are the sizes
    // compared.
    for (const int n : {2, 2, 3, 30, 300}) {
        SCOPED_TRACE(n);
        // Ids start at 1 again in each round, so the previous round's rows must go first. All
        // items keep the default holder and address, which makes one message whatever their
        // number.
        conn().exec(QStringLiteral("DELETE FROM tblIMTE_ItemsRegister"));
        for (int i = 1; i <= n; ++i)
            addIMTEItem({.id = i, .identifier = QStringLiteral("Q-%1").arg(i), .next = -2});
        // Read after the inserts, so that adding 300 items does not count towards the cost of the
        // run.
        const quint64 before = main.roundTrips();
        EXPECT_EQ(zav::SendIMTEServiceNotices(kSendNow), 1);
        exchanges.push_back(main.roundTrips() - before);
        // Checks that the cheap write is also complete: each of the n items, two days overdue,
        // must have reached stage 2.
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ItemsRegister WHERE NotificationSent = 2")), n);
        // The run must have committed its stages; an open transaction would also spill into the
        // next round.
        EXPECT_FALSE(main.inTransaction());
    }
    // The first two made the statements known: a text is prepared on its
    // second run.
    exchanges.erase(exchanges.begin(), exchanges.begin() + 2);
    // The items read, the provider looked up, the permit's look-up, the
    // stages, the commit.
    zavtest::ExpectExchangesHeld(engine(), exchanges, 5);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// Ten holders with the fourth refused, so messages must go both before and after the refusal.
TEST_P(EquipmentNoticesTest, ALongRunReportsTheRefusalInItsMidstAndStagesWhatWent)
{
    const QStringList locals{QStringLiteral("h0"), QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3.refuse"),
                             QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("h7"),
                             QStringLiteral("h8"), QStringLiteral("h9")};
    for (int i = 0; i < locals.size(); ++i)
        addIMTEItem({.id = 1 + i, .identifier = QStringLiteral("Q-%1").arg(i), .holder = QStringLiteral("H%1").arg(i),
                     .local = locals.at(i), .next = -2});

    // Ten messages are tried and nine go; the refused one is not counted.
    EXPECT_EQ(zav::SendIMTEServiceNotices(kSendNow), 9);

    // The refusal is reported once, and the holders after it cause no further box.
    EXPECT_EQ(boxes().size(), 1) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(prompt().lastBox().text.startsWith(QStringLiteral("Error (550) "))) << prompt().lastBox().text.toStdString();
    EXPECT_TRUE(prompt().lastBox().text.contains(QStringLiteral("refused a recipient"))) << prompt().lastBox().text.toStdString();
    EXPECT_EQ(notices(9).size(), 9);
    // Index 3 is the refused holder. Its item keeps stage 0, while the others, two days overdue,
    // reach 2; a stage credited to the wrong holder would show up here.
    for (int i = 0; i < locals.size(); ++i)
        EXPECT_EQ(stageOf(1 + i), i == 3 ? 0 : 2) << locals.at(i).toStdString();
}

// Cancel in the progress box of a silent server ends the run at once,
// without a box, and no stage is written for a message that did not go.
TEST_P(EquipmentNoticesTest, CancelInTheProgressBoxEndsTheRunWithoutStages)
{
    // Eight holders, so that a run which waited for the server once per holder would exceed the
    // time limit below.
    for (int i = 0; i < 8; ++i)
        addIMTEItem({.id = 1 + i, .identifier = QStringLiteral("C-%1").arg(i), .holder = QStringLiteral("H%1").arg(i),
                     .local = QStringLiteral("c%1").arg(i), .next = -2});
    // It listens, so a client can connect, but nothing here ever answers, which leaves the client
    // waiting for a greeting.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    useServer(silent.serverPort());
    QString shown;
    // The sending call below does not return until the run is over, so the click has to be
    // arranged beforehand. It fires after 1.5 seconds from the event processing inside the run,
    // when the progress box should be up.
    QTimer::singleShot(1500, [&shown] {
        // The run creates the progress box itself and hands out no pointer, so it is looked up
        // among the application's windows.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible()) {
                shown = progress->windowTitle();
                if (auto* cancel = progress->findChild<QPushButton*>())
                    cancel->click();  // as the user cancels
            }
    });
    QElapsedTimer clock;
    clock.start();

    EXPECT_EQ(zav::SendIMTEServiceNotices(kSendNow), 0);

    // Under the client's own 20 seconds, however busy the machine.
    EXPECT_LT(clock.elapsed(), 20000) << "not the server's 20 seconds and more, nor one wait per holder";
    // Empty if no visible progress box was found, so this also shows that the run was ended by the
    // click and not by something else.
    EXPECT_EQ(shown, QStringLiteral("Zavora - Send Message"));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    // Messages still waiting behind the cancelled one count as not sent either, so all eight
    // stages stay at 0.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(stageOf(1 + i), 0) << i;
    useServer(port_);
    EXPECT_TRUE(notices().isEmpty());
}

// The batch as a user starts it: Cancel does nothing; Yes opens each
// message unsent and records its stages as shown.
TEST_P(EquipmentNoticesTest, TheUsersQuestionCancelOrView)
{
    addWorkshopItems();
    // Answers are used in the order queued: Cancel for the first run's question, then Yes and OK
    // for the second run's question and its closing box.
    prompt()
        .queueAnswer(zav::ui::Answer::Cancel)
        .queueAnswer(zav::ui::Answer::Yes)
        .queueAnswer(zav::ui::Answer::OK);

    zav::Issue_IMTENotifications(true);

    ASSERT_EQ(prompt().boxCount(), 1);
    const auto& box = prompt().lastBox();
    EXPECT_EQ(box.title, QStringLiteral("ZAV - Send IMTE Notifications"));
    EXPECT_EQ(box.text, QStringLiteral("Do you wish to view the IMTE nofification emails before sending?"));
    EXPECT_EQ(box.buttons, zav::ui::Buttons::YesNoCancel);
    EXPECT_EQ(box.icon, zav::ui::Icon::Question);
    // The second of Yes, No and Cancel is No, so pressing Enter sends without viewing.
    EXPECT_EQ(box.defaultButton, zav::ui::DefaultButton::Second);
    // Cancel must leave the items pending, or the second call would have nothing to ask about.
    EXPECT_EQ(stageOf(1), 0);

    zav::Issue_IMTENotifications(true);
    EXPECT_TRUE(prompt().planUsedExactly());
    EXPECT_TRUE(notices().isEmpty()) << "shown, not sent";
    // One question from the cancelled run, then the question and the closing box of the second.
    ASSERT_EQ(prompt().boxCount(), 3);
    EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Send IMTE Notifications|1 notice was opened in the mail window; "
                                             "it goes when you press Send."));
    // Opening a message in the mail window records the same stages as sending it, although the
    // server has received nothing.
    EXPECT_EQ((QList<int>{stageOf(1), stageOf(2), stageOf(3)}), (QList<int>{2, 1, 3}));
}

// The check before the question counts only what the run would list: an
// item whose type names no existing service type is never pending.
TEST_P(EquipmentNoticesTest, TheCheckBeforeTheQuestionCountsWhatTheRunLists)
{
    // Three days overdue, so by its dates alone it would count; only the unknown service keeps it
    // out.
    addIMTEItem({.id = 30, .type = 9, .identifier = QStringLiteral("OM-1"), .next = -3});
    // If the check were looser than the run, the user would be asked about notices and then none
    // would go.
    EXPECT_FALSE(zav::IMTEServiceNoticesPending());

    zav::Issue_IMTENotifications(true);

    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Send IMTE Notifications|There are no IMTE nofifications pending.")});
    EXPECT_EQ(stageOf(30), 0);

    addIMTEItem({.id = 31, .type = 1, .identifier = QStringLiteral("PG-1"), .next = -3});
    EXPECT_TRUE(zav::IMTEServiceNoticesPending());
    // No means sending without viewing first.
    prompt().queueAnswer(zav::ui::Answer::No);
    zav::Issue_IMTENotifications(true);
    // The first box is the "none pending" one from the earlier call; the question and the result
    // follow it.
    ASSERT_EQ(prompt().boxCount(), 3);
    EXPECT_EQ(boxes().at(1), QStringLiteral("ZAV - Send IMTE Notifications|Do you wish to view the IMTE nofification "
                                            "emails before sending?"));
    EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Send IMTE Notifications|1 notice was sent."));
    EXPECT_EQ(notices(1).size(), 1);
    // The odd meter is still untouched after a run that did send something.
    EXPECT_EQ((QList<int>{stageOf(30), stageOf(31)}), (QList<int>{0, 2}));
}

// The dashboard's daily run, from its timer: no question, no box when
// nothing is pending, the notices sent at once.
TEST_P(EquipmentNoticesTest, TheDailyTimerSendsWithoutAsking)
{
    // Set before the board is opened, because the timer is expected to be running as soon as the
    // board is up.
    zav::gCurrentUser.SendIMTENotifications = true;
    openBoard();
    QTimer* timer = board->tmrAutoNotifyIMTE();
    ASSERT_TRUE(timer->isActive());
    // The first tick comes after two seconds; from then on the timer ticks once a minute, as
    // checked below.
    EXPECT_EQ(timer->interval(), 2000);
    // The tests call the timer's handler directly, so no real time has to pass.
    board->tmrAutoNotifyIMTE_Timer();  // nothing pending
    EXPECT_EQ(prompt().boxCount(), 0);

    addWorkshopItems();
    // A day's worth of one-minute ticks. The clock stands still at noon, so the ticks themselves
    // have to bring the run on, and the items added since the first tick must be told within them.
    for (int minute = 1; minute <= 1440; ++minute)
        board->tmrAutoNotifyIMTE_Timer();

    EXPECT_EQ(prompt().boxCount(), 0);
    // A whole day of ticks gives one message and not one per tick.
    const QList<Notice> all = notices(1);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(stageOf(2), 1);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 60000);

    // The toolbar's SendAll asks first.
    prompt().queueAnswer(zav::ui::Answer::Cancel);
    // Without pending items the toolbar would report that there are none and never reach its
    // question.
    conn().exec(QStringLiteral("UPDATE tblIMTE_ItemsRegister SET NotificationSent = 0"));
    // Goes through the panel registered for the equipment module, the way the toolbar reaches it.
    zav::FindDashboardPanel(zav::ZavModule::Equipment)->sendAll(*board);
    EXPECT_EQ(prompt().boxCount(), 1);
    EXPECT_TRUE(prompt().planUsedExactly());
}

TEST_P(EquipmentNoticesTest, NoDailyRunWithoutTheUsersFlag)
{
    // With the flag off the timer is not even started, so there is no tick that would have to
    // check the flag.
    zav::gCurrentUser.SendIMTENotifications = false;
    openBoard();
    EXPECT_FALSE(board->tmrAutoNotifyIMTE()->isActive());
}

// "Send Reminder > Selected Item": the reminder of the worked example, to
// the holder of the grid's current row.
TEST_P(EquipmentNoticesTest, TheGridsReminderNotifiesTheSelectedItemsHolder)
{
    // Stored at stage 2 although service is only due in 5 days, so that the reminder has a stage
    // to lower.
    addIMTEItem({.id = 2, .type = 1, .identifier = QStringLiteral("TW-3"), .next = 5, .stage = 2, .job = 6});
    // A second row with an address of its own; it must get no message, which shows that the
    // reminder follows the current row.
    addIMTEItem({.id = 4, .type = 1, .identifier = QStringLiteral("PX-1"), .local = QStringLiteral("px"), .next = 90});
    // Opened after the items are stored, so that the grid holds both rows.
    openBoard();
    zav::EquipmentPanelView* view = zav::EquipmentPanelView::find(*board);
    ASSERT_NE(view, nullptr);
    zav::ui::DataGrid* grid = view->grid();
    ASSERT_EQ(grid->rowCount(), 2);
    // The row is found by its ItemID and not by position, so the test does not depend on how the
    // grid sorts.
    grid->setCurrentRow(grid->gridModel()->findRow(grid->columnIndex(QStringLiteral("ItemID")), QStringLiteral("2")));
    zav::ui::ScopedScriptedPopupChooser menu;
    // The menu choice and the answer below are queued in advance, since the call that opens the
    // menu also carries the choice through to the sending.
    menu->queueChoice(zav::frmZAVPopupIMTE::kSelectedItem);
    prompt().queueAnswer(zav::ui::Answer::No);

    view->ssgrdIMTE_ContextMenu({});

    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("IMTE - Notify Holder"));
    EXPECT_EQ(prompt().lastBox().text, QStringLiteral("Do you wish to view the notification email before sending?"));
    EXPECT_EQ(prompt().lastBox().defaultButton, zav::ui::DefaultButton::Second);
    const QList<Notice> all = notices(1);
    ASSERT_EQ(all.size(), 1);
    const Notice n = noticeTo(all, QStringLiteral("ws"));
    EXPECT_EQ(n.subject, QStringLiteral("|Zavora| IMTE Service Reminder for Workshop Team"));
    EXPECT_EQ(n.vault, QStringLiteral("Zavora"));
    EXPECT_EQ(n.catalogNo, QStringLiteral("Z000000000-1"));
    const QString html = visible(n.html);
    // The reminder speaks of one item that will soon be due, where the batch says that items are
    // due. The heading with type and identifier in blue is the same.
    EXPECT_TRUE(html.contains(QStringLiteral("<font size=-1>The following IMTE item will soon be due for service.</font>"
                                             "<BR>\r\n<font color='blue'>Item~Type:")
                              + nb(8) + QStringLiteral("Pressure~Gauge<BR>Identifier:") + nb(7)
                              + QStringLiteral("TW-3<BR></font>Serial~No:")))
        << html.toStdString();
    // The job's number, two blanks, its name.
    EXPECT_TRUE(html.contains(QStringLiteral("Job/Project:") + nb(6) + QStringLiteral("J-100~~Bridge<BR>")))
        << html.toStdString();
    // Here a line break precedes the service heading, inside the bold tag; the batch's block has
    // none there.
    EXPECT_TRUE(html.contains(QStringLiteral("~~Bridge<BR><B><BR>SERVICE~REQUIRED</B><BR>Next~Service~Due:~"
                                             "15/03/2026<BR>Type~of~Service:~~Recalibration<BR>")))
        << html.toStdString();
    // No line of hyphens follows the instruction, since there is only one item to show; the
    // closing sentence comes next.
    EXPECT_TRUE(html.contains(QStringLiteral("cal@calib.co<BR><B>INSTRUCTION</B><BR>Ship~in~its~case.<BR>"
                                             "Call~&lt;first&gt;.<BR><BR>\r\n"
                                             "<I>Your prompt action would be appreciated.</I>")))
        << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("OVERDUE")));
    // The stage is set to what the notice says, 1 for a reminder, and not to the higher of old and
    // new.
    EXPECT_EQ(stageOf(2), 1) << "a holder notice lowers a stage too";
    EXPECT_EQ(stageOf(4), 0);
}

// The holder notice's job line names the job's number and its name once,
// whether the record came from the grid's project column (number and name)
// or from the item dialog (the number alone).
TEST_P(EquipmentNoticesTest, TheHolderNoticesJobLineNamesTheJobOnce)
{
    // Job 7 has a name without a number and job 8 a number without a name; together with the
    // fixture's job 6 and no job at all they cover each combination.
    addJob(7, QString(), QStringLiteral("Harbour Wall"));
    addJob(8, QStringLiteral("J-200"), QString());
    struct Case
    {
        int job;
        QString line;
    };
    // The two blanks between number and name stay even when one side is empty: job 7 starts with
    // them, job 8 ends with them, and without a job they stand alone.
    const QList<Case> cases = {
        {6, QStringLiteral("J-100~~Bridge<BR>")},
        {7, QStringLiteral("~~Harbour~Wall<BR>")},
        {8, QStringLiteral("J-200~~<BR>")},
        {0, QStringLiteral("~~<BR>")},
    };
    for (int i = 0; i < cases.size(); ++i)
        addIMTEItem({.id = 20 + i, .identifier = QStringLiteral("JL-%1").arg(i), .local = QStringLiteral("j%1").arg(i),
                     .next = 5, .job = cases.at(i).job});
    openBoard();
    zav::EquipmentPanelView* view = zav::EquipmentPanelView::find(*board);
    ASSERT_NE(view, nullptr);
    zav::ui::DataGrid* grid = view->grid();
    ASSERT_EQ(grid->rowCount(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        grid->setCurrentRow(
            grid->gridModel()->findRow(grid->columnIndex(QStringLiteral("ItemID")), QString::number(20 + i)));
        // A fresh scripted menu for each row, removed at the end of the round, so no choice
        // carries over to the next.
        zav::ui::ScopedScriptedPopupChooser menu;
        menu->queueChoice(zav::frmZAVPopupIMTE::kSelectedItem);
        prompt().queueAnswer(zav::ui::Answer::No);
        view->ssgrdIMTE_ContextMenu({});
    }
    // One question per row and no other box, or the queued answers would not come out even.
    EXPECT_TRUE(prompt().planUsedExactly());
    const QList<Notice> all = notices(cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        const QString html = visible(noticeTo(all, QStringLiteral("j%1").arg(i)).html);
        // The <B> that opens the next part is included in the comparison, so a name repeated at
        // the end of the job line would fail.
        EXPECT_TRUE(html.contains(QStringLiteral("Job/Project:") + nb(6) + cases.at(i).line + QStringLiteral("<B>")))
            << "case " << i << ": " << html.toStdString();
    }

    // The item dialog's record holds the job number alone.
    zav::IMTEItemRecord saved;
    // Number and name sit in separate fields here, and the line must still read as it does for a
    // record from the grid.
    saved.ProjectNo = QStringLiteral("J-100");
    saved.ProjectName = QStringLiteral("Bridge");
    // Builds the text directly, with no board, question or mail server involved.
    const QString body = visible(
        zav::BuildIMTEHolderNotice(saved, QStringLiteral("Workshop Team"), zav::IMTENoticeKind::Expiry, {}).body);
    EXPECT_TRUE(body.contains(QStringLiteral("Job/Project:") + nb(6) + QStringLiteral("J-100~~Bridge<BR>")))
        << body.toStdString();
}

// The holder notice's kinds by the item's dates and status, with the stage
// each leaves.
TEST_P(EquipmentNoticesTest, TheHolderNoticesKindAndStage)
{
    struct Case
    {
        std::optional<int> next;
        std::optional<int> life;
        int status;
        const char* subject;
        int stage;
    };
    // Expiry is looked at before service, and status 5 does not hold it back. Status 6 turns even
    // an expired item into plain advice, and status 0 passes over the expiry but still reports
    // overdue service. A reminder covers days 0 to 13; day 14 is advice already, though the batch
    // still lists it. Advice leaves stage 0.
    const QList<Case> cases = {
        {30, -1, 3, "IMTE Expiry Notification for Workshop Team", 3},
        {30, 0, 5, "IMTE Expiry Notification for Workshop Team", 3},
        {30, -1, 6, "IMTE Service Advice for Workshop Team (INFORMATION ONLY)", 0},
        {-1, -1, 0, "IMTE Service Overdue Notification for Workshop Team", 2},
        {0, {}, 3, "IMTE Service Reminder for Workshop Team", 1},
        {13, {}, 3, "IMTE Service Reminder for Workshop Team", 1},
        {14, {}, 3, "IMTE Service Advice for Workshop Team (INFORMATION ONLY)", 0},
        // No next service date: no service is due.
        {{}, {}, 3, "IMTE Service Advice for Workshop Team (INFORMATION ONLY)", 0},
        {{}, 30, 4, "IMTE Service Advice for Workshop Team (INFORMATION ONLY)", 0},
    };
    for (int i = 0; i < cases.size(); ++i) {
        const Case& c = cases.at(i);
        // All start at stage 2, so an expected 0, 1 or 3 can only come from a write by this
        // notice.
        addIMTEItem({.id = 10 + i, .identifier = QStringLiteral("K-%1").arg(i), .local = QStringLiteral("k%1").arg(i),
                     .next = c.next, .life = c.life, .status = c.status, .stage = 2});
        // The record is filled by hand, as a stand in for the grid's selected row, so a case can
        // be tried without opening the board.
        zav::IMTEItemRecord item;
        item.ItemID = 10 + i;
        item.TypeID = 1;
        item.TypeName = QStringLiteral("Pressure Gauge");
        item.Identifier = QStringLiteral("K-%1").arg(i);
        item.StatusID = c.status;
        item.Status = zav::ConvertIMTEStatus(c.status);
        // The record holds dates as displayed text, unlike the table, which gets ISO dates; an
        // absent date is an empty string.
        item.NextService = c.next ? zav::IMTEShownDate(kDay.addDays(*c.next)) : QString();
        item.LifeExpiryDate = c.life ? zav::IMTEShownDate(kDay.addDays(*c.life)) : QString();
        item.HolderName = QStringLiteral("Workshop Team");
        item.NotificationSent = 2;  // as the grid row shows the stored stage
        item.HolderContact = address(QStringLiteral("k%1").arg(i));
        // NotifyIMTEHolder() is not given the item; it reads this global.
        zav::gCurrentIMTEItem = item;
        prompt().queueAnswer(zav::ui::Answer::No);
        EXPECT_TRUE(zav::NotifyIMTEHolder(nullptr)) << "case " << i;
        EXPECT_EQ(stageOf(10 + i), c.stage) << "case " << i;
    }
    // Read once after the loop; each subject is then found through its case's own address.
    const QList<Notice> all = notices(cases.size());
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(noticeTo(all, QStringLiteral("k%1").arg(i)).subject,
                  QStringLiteral("|Zavora| ") + QLatin1String(cases.at(i).subject))
            << "case " << i;
}

// A bad address stops before the question; Cancel, a refused address and a
// stopped server send nothing and leave the stage as it was.
TEST_P(EquipmentNoticesTest, TheHolderNoticeThatDoesNotGoRecordsNothing)
{
    // A reminder that went would lower this stage to 1, so a 2 at the end shows that none of the
    // attempts recorded anything.
    addIMTEItem({.id = 1, .identifier = QStringLiteral("TW-3"), .next = 5, .stage = 2});
    zav::IMTEItemRecord item;
    item.ItemID = 1;
    item.TypeID = 1;
    item.Identifier = QStringLiteral("TW-3");
    item.StatusID = 3;
    item.NextService = zav::IMTEShownDate(kDay.addDays(5));
    item.HolderName = QStringLiteral("Workshop Team");
    // Only the contact changes between attempts. The global is written anew each time, so an
    // earlier attempt cannot affect the next.
    const auto tryWith = [&](const QString& contact) {
        item.HolderContact = contact;
        zav::gCurrentIMTEItem = item;
        return zav::NotifyIMTEHolder(nullptr);
    };

    prompt().queueAnswer(zav::ui::Answer::OK).queueAnswer(zav::ui::Answer::OK).queueAnswer(zav::ui::Answer::OK);
    // An empty contact, one without an @, and one whose domain has no dot.
    for (const QString& bad : {QString(), QStringLiteral("nobody"), QStringLiteral("a@nodot")})
        EXPECT_FALSE(tryWith(bad)) << bad.toStdString();
    // Exactly three identical boxes: the address is checked before the question, so the question
    // never appeared.
    EXPECT_EQ(boxes(), QStringList(3, QStringLiteral("IMTE - Notify Holder|The holder contact details for the selected "
                                                     "IMTE item are not valid.")));

    prompt().queueAnswer(zav::ui::Answer::Cancel);
    EXPECT_FALSE(tryWith(address(QStringLiteral("ws"))));

    // No answers the question and OK closes the error box. Unlike the batch, which moves on to the
    // next holder, this reports a failure of the whole request.
    prompt().queueAnswer(zav::ui::Answer::No).queueAnswer(zav::ui::Answer::OK);
    EXPECT_FALSE(tryWith(address(QStringLiteral("ws.refuse"))));
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("IMTE - Notify Holder"));
    EXPECT_TRUE(prompt().lastBox().text.startsWith(
        QStringLiteral("Sorry, ZAV could not notify the selected User/s by email.\r\nError:(550) ")))
        << prompt().lastBox().text.toStdString();

    useServer(mailtest::closedPort());
    // No answers the question. The box about the mail program then comes up twice: OK makes it try
    // again, and Cancel gives up.
    prompt().queueAnswer(zav::ui::Answer::No).queueAnswer(zav::ui::Answer::OK).queueAnswer(zav::ui::Answer::Cancel);
    EXPECT_FALSE(tryWith(address(QStringLiteral("ws"))));
    EXPECT_EQ(boxes().mid(boxes().size() - 2),
              QStringList(2, QStringLiteral("ZAV - Start the mail program|Please start the mail program.")));
    EXPECT_TRUE(prompt().planUsedExactly());
    // The fixture's server is set again so that the check below reads the place where a message
    // would have arrived.
    useServer(port_);
    EXPECT_TRUE(notices().isEmpty());
    EXPECT_EQ(stageOf(1), 2);
}

// TEST_P only describes the tests; this line creates them for the database engines, and without it
// none of the above would run.
ZAV_INSTANTIATE_DB_TEST(EquipmentNoticesTest);

}  // namespace

}  // namespace noticestest
