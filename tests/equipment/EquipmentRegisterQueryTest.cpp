// The equipment register as its grid loads it on both engines: the default
// filter, the criteria, the show options, the sorts, the reselected row, the
// row cells, and the due checks of the monitor, the alert panel and the
// batch notices.
#include "EquipmentFixture.h"

#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "equipment/EquipmentGrid.h"
#include "equipment/EquipmentRegisterQuery.h"
#include "platform/ui/GridModel.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

using namespace zav;

namespace {

// Gives each test a grid with the register's columns and three item types. The types differ in
// what the queries join on: Gauge uses service type 3, Meter service type 1, and Orphan names one
// that does not exist. Tests add their items, call load() and compare the cells by column name.
class EquipmentRegisterQueryTest : public zavtest::EquipmentTest
{
protected:
    void SetUp() override
    {
        EquipmentTest::SetUp();
        // Without this check the rows below would be added even after the parent gave up.
        if (IsSkipped() || HasFatalFailure())
            return;
        grid_.setColumns(EquipmentGrid().gridColumns());
        addPlaces();
        addType(1, QStringLiteral("Gauge"), 365, {{"Category", "A"}});
        addType(2, QStringLiteral("Meter"), 182, {{"Category", "B"}, {"fServiceTypeRequired", 1}});
        // Service types are seeded as 1 to 3, so 99 leads nowhere. The category falls back to A,
        // which the sort by category relies on.
        addType(3, QStringLiteral("Orphan"), 182, {{"fServiceTypeRequired", 99}});
    }

    // Each call starts from a reset filter, so a switch set for one case cannot narrow the next.
    IMTEFilter defaults()
    {
        IMTEFilter f;
        ResetIMTEFilter(f);
        return f;
    }
    // The result is the row to select: -1 for an empty list, the matching row when the reselected
    // identifier is found, and 0 when it is not.
    int load(const IMTEFilter& f, const QString& sort = QStringLiteral("DEFAULT"), const QString& reselect = QString())
    {
        return GetIMTEItems(grid_, f, sort, reselect);
    }
    QStringList column(const char* name) const
    {
        QStringList out;
        for (int r = 0; r < grid_.count(); ++r)
            out << grid_.cell(r, QLatin1String(name));
        return out;
    }

    // Each load replaces the rows, so checks after a load see that load alone.
    ui::GridModel grid_;
};

// Seven items cover the ways into and out of the default list: a missing date, equal dates,
// statuses 0 and 7, a type without its service type, and a type that does not exist.
TEST_P(EquipmentRegisterQueryTest, TheDefaultFilterListsStatusesOneToFiveByNextService)
{
    EXPECT_EQ(load(defaults()), -1) << "an empty register";
    const QDate t = today();
    addItem(1, 1, QStringLiteral("G-1"), {{"NextServiceDue", t.addDays(40)}});
    addItem(2, 2, QStringLiteral("M-1"), {{"NextServiceDue", t.addDays(10)}});
    addItem(3, 1, QStringLiteral("G-0"), {{"NextServiceDue", t.addDays(10)}});
    addItem(4, 1, QStringLiteral("G-X"), {{"CurrentStatusID", 0}});   // discarded
    addItem(5, 3, QStringLiteral("O-1"));                              // type without a service: listed
    addItem(6, 9, QStringLiteral("N-1"));                              // type missing
    addItem(7, 1, QStringLiteral("G-7"), {{"CurrentStatusID", 7}});   // not in use

    EXPECT_EQ(load(defaults()), 0);
    // O-1 has no date and comes first. G-0 and M-1 share day 10, so Gauge goes before Meter, and
    // G-1 follows at day 40. N-1 is missing because type 9 has no row.
    EXPECT_EQ(column("Identifier"), (QStringList{"O-1", "G-0", "M-1", "G-1"})) << "by next service, type, identifier";
    IMTEFilter all = defaults();
    // With no digit in the text the status condition drops out, which brings in G-7 and G-X. N-1
    // stays out even so, because its missing type and not its status excludes it.
    all.Statuses = QStringLiteral("x");
    load(all);
    EXPECT_EQ(column("Identifier"), (QStringList{"G-7", "G-X", "O-1", "G-0", "M-1", "G-1"})) << "no digit: every status";

    // The reselected row is the last with exactly that identifier.
    EXPECT_EQ(load(defaults(), QStringLiteral("DEFAULT"), QStringLiteral("M-1")), 2);
    // The match is case-sensitive: M-1 stands at row 2, but m-1 finds nothing and the first row is
    // selected.
    EXPECT_EQ(load(defaults(), QStringLiteral("DEFAULT"), QStringLiteral("m-1")), 0);
    EXPECT_EQ(load(defaults(), QStringLiteral(""), QStringLiteral("none")), 0);

    load(defaults(), QStringLiteral("tblIMTE_ItemsRegister.ItemIdentifier DESC"));
    EXPECT_EQ(column("Identifier"), (QStringList{"O-1", "M-1", "G-1", "G-0"}));
    // Category B puts the Meter first. Gauge and Orphan are both A, so the type name decides
    // between them and the identifier orders the two gauges.
    load(defaults(), QStringLiteral("tblIMTE_ItemTypes.Category DESC, tblIMTE_ItemTypes.ItemTypeName, tblIMTE_ItemsRegister.ItemIdentifier"));
    EXPECT_EQ(column("Identifier"), (QStringList{"M-1", "G-0", "G-1", "O-1"}));
}

// A criterion needs both its switch and a text. The two items differ in every field tried, so one
// remaining identifier shows which field was compared.
TEST_P(EquipmentRegisterQueryTest, CriteriaNarrowOnlyWithTheirSwitchAndText)
{
    addItem(1, 1, QStringLiteral("G-1"), {{"CurrentLocation", "Main Store"}, {"fProjectID", 6}, {"ItemDescription", "50%_gauge"}});
    addItem(2, 2, QStringLiteral("M-1"), {{"CurrentLocation", "Yard"}, {"LastServiceDone", QDate(2025, 3, 1)},
                                          {"LastServicedBy", "O'Brien Labs"}});
    IMTEFilter f = defaults();
    f.Location = QStringLiteral("store");
    load(f);
    EXPECT_EQ(grid_.count(), 2) << "a location without its switch does not narrow";
    f.UseCriterion[IMTEFilter::kLocation] = true;
    load(f);
    EXPECT_EQ(column("Identifier"), QStringList{"G-1"});
    f = defaults();
    // The opposite half of the rule: the switch is on but there is nothing to look for, so both
    // items stay.
    f.UseCriterion[IMTEFilter::kIdentifier] = true;  // switched on, empty text
    load(f);
    EXPECT_EQ(grid_.count(), 2);
    // The texts try partial matches in another letter case, such as j-1 for project J-100, as well
    // as the LIKE signs % and _ and a quote inside a name, which must reach the query as plain
    // characters. The supplier text is looked for in LastServicedBy.
    const struct
    {
        IMTEFilter::Criterion criterion;
        // A pointer to member lets one loop fill a different text of the filter in each case.
        QString IMTEFilter::*field;
        const char* text;
        const char* listed;
    } cases[] = {
        {IMTEFilter::kDescription, &IMTEFilter::Description, "50%_", "G-1"},
        {IMTEFilter::kDescription, &IMTEFilter::Description, "%", "G-1"},
        {IMTEFilter::kProject, &IMTEFilter::Project, "j-1", "G-1"},
        {IMTEFilter::kSupplier, &IMTEFilter::Supplier, "o'brien", "M-1"},
        {IMTEFilter::kCategory, &IMTEFilter::Category, "B", "M-1"},
        {IMTEFilter::kServiceType, &IMTEFilter::ServiceType, "recal", "G-1"},
        {IMTEFilter::kItemType, &IMTEFilter::ItemTypeName, "METER", "M-1"},
    };
    for (const auto& c : cases) {
        // Starting afresh matters here: a switch left from the case before would narrow this one
        // too.
        f = defaults();
        f.UseCriterion[c.criterion] = true;
        f.*(c.field) = QLatin1String(c.text);
        load(f);
        EXPECT_EQ(column("Identifier"), QStringList{QLatin1String(c.listed)}) << c.text;
    }
    f = defaults();
    f.UseCriterion[IMTEFilter::kServicedOn] = true;
    // From and to are the very day M-1 was serviced, so leaving out either end would lose it. G-1
    // has no service date and cannot match.
    f.ServicedFrom = QDate(2025, 3, 1);
    f.ServicedTo = QDate(2025, 3, 1);
    load(f);
    EXPECT_EQ(column("Identifier"), QStringList{"M-1"}) << "both ends included";
    f.ServicedTo = QDate(2025, 2, 28);
    load(f);
    EXPECT_EQ(grid_.count(), 0) << "an inverted range matches nothing";
}

// Each item's name says which indicator it should get, and each sits at or near the edge where one
// word gives way to another. The same ten items then serve the overdue and expired options.
TEST_P(EquipmentRegisterQueryTest, WordsAndTheShowOptions)
{
    // Replaces the 14 from SetUp: day 29 falls inside the window and reads IMPENDING, day 30 has
    // no word yet.
    gIMTEPreNotify = 30;
    const QDate t = today();
    addItem(1, 1, QStringLiteral("due-in-30"), {{"NextServiceDue", t.addDays(30)}});
    addItem(2, 1, QStringLiteral("due-in-29"), {{"NextServiceDue", t.addDays(29)}});
    // Stage 1 shows as NOTIFIED on the due day itself; being overdue starts the day after.
    addItem(3, 1, QStringLiteral("notified"), {{"NextServiceDue", t}, {"NotificationSent", 1}});
    addItem(4, 1, QStringLiteral("overdue"), {{"NextServiceDue", t.addDays(-1)}});
    addItem(5, 1, QStringLiteral("alerted"), {{"NextServiceDue", t.addDays(-2)}, {"NotificationSent", 2}});
    // Status 5 outranks the late date, so this item reads VERIFY although it is three days past
    // due.
    addItem(6, 1, QStringLiteral("verify"), {{"NextServiceDue", t.addDays(-3)}, {"CurrentStatusID", 5}});
    // A life that ended yesterday outranks an overdue service. The next item's life ends today,
    // which still counts as EXPIRING.
    addItem(7, 1, QStringLiteral("expired"), {{"NextServiceDue", t.addDays(-4)}, {"LifeExpiryDate", t.addDays(-1)}});
    addItem(8, 1, QStringLiteral("expiring"), {{"NextServiceDue", t.addDays(5)}, {"LifeExpiryDate", t}});
    addItem(9, 1, QStringLiteral("far-off"), {{"NextServiceDue", QDate(2120, 1, 1)}});
    addItem(10, 1, QStringLiteral("long-ago"), {{"NextServiceDue", QDate(1930, 1, 1)}});

    load(defaults(), QStringLiteral("tblIMTE_ItemsRegister.ItemIdentifier"));
    QStringList words;
    for (int r = 0; r < grid_.count(); ++r)
        words << grid_.cell(r, "Identifier") + QLatin1Char('=') + grid_.cell(r, "Indicator");
    EXPECT_EQ(words, (QStringList{"alerted=ALERTED!", "due-in-29=IMPENDING", "due-in-30=", "expired=EXPIRED!",
                                  "expiring=EXPIRING", "far-off=", "long-ago=OVERDUE!", "notified=NOTIFIED",
                                  "overdue=OVERDUE!", "verify=VERIFY"}))
        << "a far-off date is listed and loading goes on";

    IMTEFilter f = defaults();
    // Overdue here leaves out two items whose service date has also passed: verify, because of its
    // status 5, and expired, because its life has ended.
    f.ShowOverdue = true;
    load(f, QStringLiteral("tblIMTE_ItemsRegister.ItemIdentifier"), QStringLiteral("overdue"));
    EXPECT_EQ(column("Identifier"), (QStringList{"alerted", "long-ago", "overdue"}));
    // The default order goes by next service: 1930, then two days ago, then yesterday, which puts
    // overdue at row 2.
    EXPECT_EQ(load(f, QStringLiteral("DEFAULT"), QStringLiteral("overdue")), 2);
    f = defaults();
    f.ShowExpired = true;
    load(f);
    EXPECT_EQ(column("Identifier"), (QStringList{"expired", "expiring"})) << "by life expiry";
}

// Three items cover where a cell takes its value from: the item itself, the row it refers to, or a
// fallback when that row does not exist or is incomplete.
TEST_P(EquipmentRegisterQueryTest, RowCellsShowHolderProjectIntervalAndDocument)
{
    insert(QStringLiteral("tblZAV_DocInfoRegister"), {{"CatalogueID", 25}, {"DocTitle", "Gauge checks"}});
    // The document belongs to the type, so both gauges show it and the meter shows none.
    conn().exec(QStringLiteral("UPDATE tblIMTE_ItemTypes SET fControllingDocID = 25 WHERE ItemTypeID = 1"));
    // A job without a number is shown by its name alone, with no gap in front.
    addJob(7, QString(), QStringLiteral("Nameless number"));
    // User 1 exists, so the user's name replaces the typed one. The 30 days come with a reason and
    // therefore count, shown as 1 Month.
    addItem(1, 1, QStringLiteral("G-1"), {{"HolderUserID", 1}, {"HolderName", "typed"}, {"fProjectID", 6},
                                          {"ServiceDays", 30}, {"IntervalReason", "Heavy use"}, {"PurchaseDate", "2024-01-10"}});
    // The same 30 days without a reason are ignored, and the type's 365 apply, shown as 1 Year.
    addItem(2, 1, QStringLiteral("G-2"), {{"HolderName", "Site Store"}, {"fProjectID", 7}, {"ServiceDays", 30}});
    // User 55 and project 99 do not exist: the holder falls back to the stored name, the project
    // to an empty cell. The type's 182 days show as 6 Month.
    addItem(3, 2, QStringLiteral("M-1"), {{"HolderUserID", 55}, {"HolderName", "Gone"}, {"fProjectID", 99}});
    load(defaults(), QStringLiteral("tblIMTE_ItemsRegister.ItemIdentifier"));
    ASSERT_EQ(grid_.count(), 3);
    EXPECT_EQ(column("HolderName"), (QStringList{"Olga Officer", "Site Store", "Gone"}));
    EXPECT_EQ(column("ProjectNo"), (QStringList{"J-100 Bridge", "Nameless number", ""}));
    EXPECT_EQ(column("ServiceDays"), (QStringList{"30", "365", "182"})) << "own days only with a reason";
    EXPECT_EQ(column("ServiceInterval"), (QStringList{"1", "1", "6"}));
    EXPECT_EQ(column("IntervalUnits"), (QStringList{"Month", "Year", "Month"}));
    EXPECT_EQ(column("IntervalReason"), (QStringList{"Heavy use", "", ""}));
    EXPECT_EQ(column("DocID"), (QStringList{"25", "25", ""}));
    EXPECT_EQ(column("DocName"), (QStringList{"Gauge checks", "Gauge checks", ""}));
    EXPECT_EQ(column("Status"), (QStringList{"Still In Service", "Still In Service", "Still In Service"}));
    EXPECT_EQ(grid_.cell(0, "PurchaseDate"), QStringLiteral("10/01/2024"));
    // The record is added after the load and still appears, so the history is read when the cell
    // is asked for and not while the rows load.
    addRecord(1, 1, QDate(2025, 3, 1), {}, {}, QStringLiteral("Calib Co"));
    EXPECT_TRUE(grid_.cell(0, "ServiceHistory").contains(QStringLiteral("Inspector:    Calib Co")));
}

// A positive id asks for one holder's items, -1 for what the batch would send. The two follow
// different rules: the holder's list goes by dates and status, while the batch also looks at the
// contact and the notification stage.
TEST_P(EquipmentRegisterQueryTest, DueChecksForAHolderAndForTheBatch)
{
    const QDate t = today();
    EXPECT_FALSE(CheckOutstandingIMTEItems(1));
    EXPECT_FALSE(CheckOutstandingIMTEItems(-1));
    // This is the one item with a stored contact, so the batch results further down depend on it
    // alone, even though other items are late.
    addItem(1, 1, QStringLiteral("in-13"), {{"HolderUserID", 1}, {"NextServiceDue", t.addDays(13)}, {"HolderContact", "x@y.z"}});
    // Day 14 is still listed but without a word, since IMPENDING needs fewer than 14 days. Day 15
    // is out of the list.
    addItem(2, 1, QStringLiteral("in-14"), {{"HolderUserID", 1}, {"NextServiceDue", t.addDays(14)}});
    addItem(3, 1, QStringLiteral("in-15"), {{"HolderUserID", 1}, {"NextServiceDue", t.addDays(15)}});
    addItem(4, 1, QStringLiteral("late"), {{"HolderUserID", 1}, {"NextServiceDue", t.addDays(-1)}, {"CurrentStatusID", 5}});
    // Differs from the item above only in its ended life, which brings it into the list despite
    // status 5.
    addItem(5, 1, QStringLiteral("late-expired"), {{"HolderUserID", 1}, {"NextServiceDue", t.addDays(-1)}, {"CurrentStatusID", 5},
                                                   {"LifeExpiryDate", t.addDays(-1)}});
    addItem(6, 1, QStringLiteral("retired"), {{"HolderUserID", 1}, {"NextServiceDue", t.addDays(-1)}, {"CurrentStatusID", 6}});
    addItem(7, 1, QStringLiteral("no-dates"), {{"HolderUserID", 1}});
    addItem(8, 1, QStringLiteral("other"), {{"HolderUserID", 2}, {"NextServiceDue", t.addDays(40)}, {"HolderName", "Ulla"}});

    ui::GridModel alerts;
    alerts.setColumns(EquipmentGrid().gridColumns());
    EXPECT_EQ(GetOutstandingIMTEItems(alerts, 0), 0);
    // A fatal check, because the lines below read rows by number.
    ASSERT_EQ(GetOutstandingIMTEItems(alerts, 1), 3);
    QStringList words;
    for (int r = 0; r < alerts.count(); ++r)
        words << alerts.cell(r, "Identifier") + QLatin1Char('=') + alerts.cell(r, "Indicator");
    EXPECT_EQ(words, (QStringList{"late-expired=EXPIRED!", "in-13=IMPENDING", "in-14="}))
        << "a retired item, one sent for testing and one without dates are left out";
    EXPECT_EQ(alerts.cell(0, "HolderName"), QStringLiteral("Olga Officer"));
    EXPECT_EQ(alerts.cell(0, "HolderContact"), QStringLiteral("olga@example.com")) << "the user's own address";

    EXPECT_TRUE(CheckOutstandingIMTEItems(1));
    // User 2 holds one item, due in 40 days and so well outside the window.
    EXPECT_FALSE(CheckOutstandingIMTEItems(2));
    EXPECT_TRUE(CheckOutstandingIMTEItems(-1)) << "stage 0 and due within the window, with a contact";
    // From here item 1 climbs the stages, with one column changed at a time so that each answer
    // has one cause. Stage 0 is pending within the window, stage 1 from the due day, stage 2 from
    // the day the life ends, and stage 3 no longer, although both dates have been reached.
    conn().exec(QStringLiteral("UPDATE tblIMTE_ItemsRegister SET NotificationSent = 1 WHERE ItemID = 1"));
    EXPECT_FALSE(CheckOutstandingIMTEItems(-1)) << "stage 1 and not yet due";
    conn().exec(QStringLiteral("UPDATE tblIMTE_ItemsRegister SET NextServiceDue = ? WHERE ItemID = 1"), {iso(t)});
    EXPECT_TRUE(CheckOutstandingIMTEItems(-1)) << "stage 1 and due today";
    conn().exec(QStringLiteral("UPDATE tblIMTE_ItemsRegister SET NotificationSent = 2 WHERE ItemID = 1"));
    EXPECT_FALSE(CheckOutstandingIMTEItems(-1));
    conn().exec(QStringLiteral("UPDATE tblIMTE_ItemsRegister SET LifeExpiryDate = ? WHERE ItemID = 1"), {iso(t)});
    EXPECT_TRUE(CheckOutstandingIMTEItems(-1)) << "stage 2 and the life has ended";
    conn().exec(QStringLiteral("UPDATE tblIMTE_ItemsRegister SET NotificationSent = 3 WHERE ItemID = 1"));
    EXPECT_FALSE(CheckOutstandingIMTEItems(-1));
}

// The batch check selects what the batch notices would send: an item whose
// type names no existing service type, or that has no type at all, is
// never pending, however due it is.
TEST_P(EquipmentRegisterQueryTest, TheBatchCheckNeedsTheItemsServiceType)
{
    const QDate t = today();
    // Both items are overdue and have a contact, so only the broken link to a service type can
    // keep them out.
    addItem(1, 3, QStringLiteral("orphan"), {{"NextServiceDue", t.addDays(-3)}, {"HolderContact", "x@y.z"}});
    addItem(2, 42, QStringLiteral("untyped"), {{"NextServiceDue", t.addDays(-3)}, {"HolderContact", "x@y.z"}});
    EXPECT_FALSE(CheckOutstandingIMTEItems(-1));
    // Renumbering the seeded row makes type 3's reference to 99 valid. Item 2 still has no type,
    // so the pending item must be item 1.
    conn().exec(QStringLiteral("UPDATE tblIMTE_ServiceTypes SET ServiceID = 99 WHERE ServiceID = 3"));
    EXPECT_TRUE(CheckOutstandingIMTEItems(-1)) << "the type's service type exists now";
    // Putting the number back takes item 1 out again, so the next true answer must come from item
    // 2, whose new type uses service type 1.
    conn().exec(QStringLiteral("UPDATE tblIMTE_ServiceTypes SET ServiceID = 3 WHERE ServiceID = 99"));
    conn().exec(QStringLiteral("UPDATE tblIMTE_ItemsRegister SET fItemTypeID = 2 WHERE ItemID = 2"));
    EXPECT_TRUE(CheckOutstandingIMTEItems(-1));
}

// Each item's records folder is its own: where two identifiers clean to one
// name (or to none) under one type folder, the later item's name takes its
// id.
TEST_P(EquipmentRegisterQueryTest, EachItemsRecordsFolderIsItsOwn)
{
    // Both type names clean to one folder name, so items of types 4 and 5 compete for the same
    // names, as item 12 shows against item 10.
    addType(4, QStringLiteral("Gauge/Set"), 365);  // its folder is Gauge_Set too
    addType(5, QStringLiteral("Gauge.Set"), 365);
    // Characters a folder name cannot keep become one underscore each, so GA-1/2 and GA-1.2 meet
    // at GA-1_2 and the higher id is added. Two characters outside Latin give two underscores,
    // three dots give three. Outer spaces are dropped, and an empty identifier leaves just the id
    // in brackets.
    const struct
    {
        int id;
        int type;
        QString identifier;
        QString folder;
    } items[] = {
        {10, 4, QStringLiteral("GA-1/2"), QStringLiteral("GA-1_2")},
        {11, 4, QStringLiteral("GA-1.2"), QStringLiteral("GA-1_2 (11)")},
        {12, 5, QStringLiteral("GA-1:2"), QStringLiteral("GA-1_2 (12)")},
        {13, 1, QStringLiteral("GA-1.2"), QStringLiteral("GA-1_2")},  // another type folder
        {14, 4, QStringLiteral("\u6E29\u5EA6"), QStringLiteral("__")},
        {15, 4, QStringLiteral("\u6E7F\u5EA6"), QStringLiteral("__ (15)")},
        {16, 4, QStringLiteral("..."), QStringLiteral("___")},
        {17, 4, QStringLiteral("***"), QStringLiteral("___ (17)")},
        {18, 4, QStringLiteral(" B-1"), QStringLiteral("B-1")},
        {19, 4, QString(), QStringLiteral("(19)")},
        {20, 4, QStringLiteral("AB.12/C"), QStringLiteral("AB_12_C")},
    };
    // All items are stored before any name is asked for, because a name depends on the other items
    // in the register.
    for (const auto& i : items)
        addItem(i.id, i.type, i.identifier);
    // Indexed by type id; the empty entries stand at ids that no item in the table uses.
    const QString typeName[] = {QString(), QStringLiteral("Gauge"), QString(), QString(), QStringLiteral("Gauge/Set"),
                                QStringLiteral("Gauge.Set")};
    for (const auto& i : items)
        EXPECT_EQ(IMTERecordsFolderName(i.id, typeName[i.type], i.identifier), i.folder) << i.id;
    EXPECT_EQ(IMTERecordsFolderName(0, QStringLiteral("Gauge/Set"), QStringLiteral("GA-1.2")), QString())
        << "an item not yet stored has no id to tell its folder apart";
    // Id 0 is no obstacle as long as no stored item cleans to the same name.
    EXPECT_EQ(IMTERecordsFolderName(0, QStringLiteral("Gauge/Set"), QStringLiteral("NEW-1")), QStringLiteral("NEW-1"));
}

// An item's folder is decided once: another item's removal or rename, or
// an identifier spelling another item's folder name, never hands it
// another item's folder. A folder made before folders were marked stays
// its item's.
TEST_P(EquipmentRegisterQueryTest, AnItemsRecordsFolderNeverMovesBecauseOfAnother)
{
    const QString type = zavtest::currentHome().path() + QStringLiteral("/IMTE Records/[Gauge]/");
    QDir().mkpath(type);
    // Goes through the steps of opening an item's folder: ask for the path, create it, mark it.
    // The mark is a file inside the folder, so the folder must exist first. Later calls depend on
    // these marks, which is why the order of the calls in this test matters.
    const auto open = [&](int id, const QString& identifier) {
        const QString folder = IMTEItemFolder(type, id, QStringLiteral("Gauge"), identifier);
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            MarkIMTEItemFolder(folder, id);
        }
        return folder.isEmpty() ? QString() : QFileInfo(folder).fileName();
    };
    addItem(10, 1, QStringLiteral("GA/1"));
    addItem(11, 1, QStringLiteral("GA:1"));
    EXPECT_EQ(open(10, QStringLiteral("GA/1")), QStringLiteral("GA_1"));
    // Both identifiers clean to GA_1; item 10 has the lower id and keeps the plain name.
    EXPECT_EQ(open(11, QStringLiteral("GA:1")), QStringLiteral("GA_1 (11)"));
    // An identifier that spells another item's folder gets one of its own.
    addItem(12, 1, QStringLiteral("GA_1 (11)"));
    // The name is already marked for item 11, so item 12 adds its own id to the whole of it.
    EXPECT_EQ(open(12, QStringLiteral("GA_1 (11)")), QStringLiteral("GA_1 (11) (12)"));
    // The first item goes: the second keeps its folder, and so on a rename.
    conn().exec(QStringLiteral("DELETE FROM tblIMTE_ItemsRegister WHERE ItemID = 10"));
    // With item 10 gone, the register alone would now give item 11 the plain GA_1. The mark made
    // earlier keeps it where its records are.
    EXPECT_EQ(open(11, QStringLiteral("GA:1")), QStringLiteral("GA_1 (11)"));
    EXPECT_EQ(open(12, QStringLiteral("GA_1 (11)")), QStringLiteral("GA_1 (11) (12)"));
    conn().exec(QStringLiteral("UPDATE tblIMTE_ItemsRegister SET ItemIdentifier = 'B-2' WHERE ItemID = 11"));
    EXPECT_EQ(open(12, QStringLiteral("GA_1 (11)")), QStringLiteral("GA_1 (11) (12)"));
    // A new item whose name the removed one had does not get its folder.
    addItem(13, 1, QStringLiteral("GA*1"));
    // No stored item cleans to GA_1 any more, but the folder is still on disk with item 10's mark,
    // and that is enough to keep item 13 out.
    EXPECT_EQ(open(13, QStringLiteral("GA*1")), QStringLiteral("GA_1 (13)"));

    // Folders made before the marks: each keeps its item by the rule of then.
    QDir().mkpath(type + QStringLiteral("OLD_1"));
    QDir().mkpath(type + QStringLiteral("OLD_1 (21)"));
    addItem(20, 1, QStringLiteral("OLD/1"));
    addItem(21, 1, QStringLiteral("OLD:1"));
    // The later item is opened first on purpose: it must not take the unmarked OLD_1, which
    // belongs to item 20 by its lower id.
    EXPECT_EQ(open(21, QStringLiteral("OLD:1")), QStringLiteral("OLD_1 (21)"));
    EXPECT_EQ(open(20, QStringLiteral("OLD/1")), QStringLiteral("OLD_1"));
    EXPECT_EQ(open(21, QStringLiteral("OLD:1")), QStringLiteral("OLD_1 (21)"));
    // Every folder holds one item's mark.
    const QStringList folders = QDir(type).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Collects the ids found in the marks. Two folders with the same id would mean that one item's
    // records had been split between them.
    QSet<QString> marks;
    for (const QString& f : folders) {
        QFile mark(type + f + QStringLiteral("/.zavora-item"));
        // Each folder here was opened for an item above, so one without a mark is a failure, and
        // there would be nothing to read.
        ASSERT_TRUE(mark.open(QIODevice::ReadOnly)) << f.toStdString();
        const QString id = QString::fromLatin1(mark.readAll().trimmed());
        EXPECT_FALSE(marks.contains(id)) << f.toStdString();
        marks.insert(id);
    }
    EXPECT_EQ(marks.size(), folders.size());
}

// A folder that is a link to another item's unmarked folder is neither
// taken nor marked through; a copy of another item's marked folder under
// this item's name is refused ("") for the box, never passed over for a
// new, empty folder.
TEST_P(EquipmentRegisterQueryTest, LinksAndCopiedMarksNeverHandAnItemAnotherItemsFolder)
{
    const QString type = zavtest::currentHome().path() + QStringLiteral("/IMTE Records/[Gauge]/");
    QDir().mkpath(type + QStringLiteral("CAL_7"));  // item 30's, made before folders were marked
    addItem(30, 1, QStringLiteral("CAL/7"));
    addItem(31, 1, QStringLiteral("TOR-9"));
    // The link sits under the exact name item 31 would get. The test proves nothing without it, so
    // failing to create it ends the test.
    ASSERT_TRUE(QFile::link(type + QStringLiteral("CAL_7"), type + QStringLiteral("TOR-9")));

    const QString folder = IMTEItemFolder(type, 31, QStringLiteral("Gauge"), QStringLiteral("TOR-9"));
    EXPECT_EQ(QFileInfo(folder).fileName(), QStringLiteral("TOR-9 (31)")) << "a folder of its own";
    // Marks the link itself, as a caller might. If the mark went through, CAL_7 would carry id 31
    // and item 30 would lose its folder.
    MarkIMTEItemFolder(type + QStringLiteral("TOR-9"), 31);
    EXPECT_FALSE(QFileInfo::exists(type + QStringLiteral("CAL_7/.zavora-item"))) << "no mark through the link";
    EXPECT_EQ(QFileInfo(IMTEItemFolder(type, 30, QStringLiteral("Gauge"), QStringLiteral("CAL/7"))).fileName(),
              QStringLiteral("CAL_7"))
        << "the linked item keeps its folder";

    // Item 30's folder, marked, copied under the name item 32 would take.
    MarkIMTEItemFolder(type + QStringLiteral("CAL_7"), 30);
    addItem(32, 1, QStringLiteral("PR-3"));
    QDir().mkpath(type + QStringLiteral("PR-3"));
    // The copy needs CAL_7's mark to exist, so it also shows that an ordinary folder does get
    // marked.
    ASSERT_TRUE(QFile::copy(type + QStringLiteral("CAL_7/.zavora-item"), type + QStringLiteral("PR-3/.zavora-item")));
    // PR-3 now carries item 30's id. Unlike the link above, which led to a name with the item's
    // own id, this case gives no path at all, and the caller has to handle the empty string.
    EXPECT_EQ(IMTEItemFolder(type, 32, QStringLiteral("Gauge"), QStringLiteral("PR-3")), QString());
    EXPECT_FALSE(QFileInfo::exists(type + QStringLiteral("PR-3 (32)"))) << "no new, empty folder";
}

// Tests written with TEST_P run only through an instantiation of their suite; this one supplies
// the database engines as the parameter.
ZAV_INSTANTIATE_DB_TEST(EquipmentRegisterQueryTest);

}  // namespace
