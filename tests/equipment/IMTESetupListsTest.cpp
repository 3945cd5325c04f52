// The equipment set-up lists on both engines: item and service types with
// their keys, names and the recompute of item dates, providers and the
// preferred providers of a type, and the level their savers need.
#include "EquipmentFixture.h"

#include "core/Globals.h"
#include "equipment/IMTESetupLists.h"
#include "lists/ListControl.h"
#include "platform/sys/Dates.h"
#include "platform/ui/GridModel.h"
#include "setup/SchemaUpgrade.h"

#include <gtest/gtest.h>

using namespace zav;

namespace {

// The tests share one cycle: loadTypes() fills types_ with the rows as stored, a test edits cells
// or adds rows, SaveIMTETypes() takes the grid back, and a second loadTypes() shows what was
// really stored. The moment of the load matters, because a save compares an edited interval with
// the one the grid was filled with. Whatever a test wants to pass off as another user's change has
// to come after the load.
class IMTESetupListsTest : public zavtest::EquipmentTest
{
protected:
    // The item-types grid as the configuration dialog fills it.
    void loadTypes()
    {
        // The order is relied on elsewhere: newType() writes its tab-separated row by position,
        // typeRow() searches column 1 and typeNames() reads columns 0 and 1. A column moved here
        // has to be moved there too.
        types_.setColumns(zavtest::Named({"ItemTypeID", "ItemTypeName", "Category", "ServiceTypeID", "ServiceType", "RecommendedInterval", "IntervalUnits", "DocID", "DocName", "DocLink", "Active"}));
        GetIMTETypes(types_, false, false, QString());
    }
    // Finds the row by the name now in the grid, so once a test has renamed a row its old name no
    // longer leads to it. Other cells of that row have to be set before the name.
    int typeRow(const char* name) const { return types_.findRow(1, QLatin1String(name)); }
    void newType(const char* name, const char* interval, const char* unit)
    {
        // Key 0 marks a row that has no key yet; the save gives it one. The three empty fields are
        // DocID, DocName and DocLink. The values go in through a single arg() call, so a percent
        // sign in a name would not be taken for a place marker.
        types_.addItem(QStringLiteral("0\t%1\tB\t3\tRecalibration\t%2\t%3\t\t\t\tTrue").arg(QLatin1String(name),
                                                                                        QLatin1String(interval), QLatin1String(unit)));
    }
    // Gives each row as key:name in grid order, so one comparison checks the keys, the names and
    // the sorting by name together.
    QStringList typeNames() const
    {
        QStringList names;
        for (int r = 0; r < types_.count(); ++r)
            names << types_.cell(r, 0) + QLatin1Char(':') + types_.cell(r, 1);
        return names;
    }

    ui::GridModel types_;
};

TEST_P(IMTESetupListsTest, TypesTakeKeysInGridOrderAndKeepThemWhenRenamed)
{
    loadTypes();
    // The keys 1, 2 and 3 below come from this order, the order of the rows in the grid.
    for (const char* name : {"Gauge", "Meter", "Probe"})
        newType(name, "1", "Year");
    ASSERT_TRUE(SaveIMTETypes(types_, false));
    loadTypes();
    EXPECT_EQ(typeNames(), (QStringList{"1:Gauge", "2:Meter", "3:Probe"})) << "an empty table numbers from 1";

    // Written straight to the table to leave a gap after key 3. New keys go on from the highest
    // one, so the next is 8 and the free 4 to 6 are not filled.
    insert(QStringLiteral("tblIMTE_ItemTypes"),
           {{"ItemTypeID", 7}, {"ItemTypeName", "Scale"}, {"fServiceTypeRequired", 3}, {"RecommendedInterval", 365}, {"Active", 1}});
    loadTypes();
    types_.setCell(typeRow("Meter"), "ItemTypeName", QStringLiteral("Multimeter"));
    // Torch is added before Clamp and so gets 8 and Clamp 9, although the reloaded list, sorted by
    // name, has Clamp first. That tells keys given in grid order from keys given in name order.
    newType("Torch", "6", "Month");
    newType("Clamp", "2", "Weeks");
    ASSERT_TRUE(SaveIMTETypes(types_, false));
    loadTypes();
    EXPECT_EQ(typeNames(), (QStringList{"9:Clamp", "1:Gauge", "2:Multimeter", "3:Probe", "7:Scale", "8:Torch"}));
    EXPECT_EQ(types_.cell(typeRow("Torch"), "RecommendedInterval"), QStringLiteral("6"));
    EXPECT_EQ(types_.cell(typeRow("Torch"), "IntervalUnits"), QStringLiteral("Month"));
    // The table holds days: half of 365 is 182.5, stored as 182. The filler turns 182 back into 6
    // and Month, so the number and the unit come back as typed.
    EXPECT_EQ(value(QStringLiteral("SELECT RecommendedInterval FROM tblIMTE_ItemTypes WHERE ItemTypeID = 8")).toInt(), 182);
    EXPECT_EQ(types_.cell(typeRow("Clamp"), "Active"), QStringLiteral("True"));
}

// A type's new interval moves all its items with the save's other writes:
// 300 items cost the exchanges of 3.
TEST_P(IMTESetupListsTest, AnIntervalThatMovesManyItemsCostsTheExchangesOfAFew)
{
    db::Connection& main = conn();
    addType(1, QStringLiteral("Gauge"), 365);
    std::vector<quint64> exchanges;
    int added = 0;
    int months = 1;
    // The item counts are totals, not additions. The two runs with 2 items only warm up and are
    // dropped at the end, which leaves 3, 30 and 300 to be compared.
    for (const int n : {2, 2, 3, 30, 300}) {
        SCOPED_TRACE(n);
        // Adds only what is missing to reach n: none in the second round, 270 in the last. All
        // belong to type 1, so each save has to move all n of them.
        while (added < n) {
            ++added;
            addItem(added, 1, QStringLiteral("G-%1").arg(added), {{"LastServiceDone", QDate(2021, 3, 1)}});
        }
        loadTypes();
        // The interval has to differ in each round (2, 3, 4, 5, then 6 months), because a type
        // whose interval is unchanged moves no items and the save would be cheaper for the wrong
        // reason.
        types_.setCell(typeRow("Gauge"), "RecommendedInterval", QString::number(++months));
        types_.setCell(typeRow("Gauge"), "IntervalUnits", QStringLiteral("Month"));
        // Read right before the save and again right after it, so that the items added and the
        // grid loaded in this round are not counted.
        const quint64 before = main.roundTrips();
        ASSERT_TRUE(SaveIMTETypes(types_, true)) << boxes().join(QLatin1Char('\n')).toStdString();
        exchanges.push_back(main.roundTrips() - before);
        // The expected date is worked out from the days the save stored, so this test doesn't
        // depend on how months are rounded to days.
        const int days = value(QStringLiteral("SELECT RecommendedInterval FROM tblIMTE_ItemTypes WHERE ItemTypeID = 1")).toInt();
        const db::RowSet due = conn().select(QStringLiteral("SELECT NextServiceDue FROM tblIMTE_ItemsRegister"));
        ASSERT_EQ(due.rowCount(), n);
        // Only the first ten characters, the year, month and day, are compared, so a time after
        // the date would make no difference.
        for (const QVariant& date : due.cells)
            EXPECT_EQ(date.toString().left(10), sys::isoDate(QDate(2021, 3, 1).addDays(days)));
        // The save must have ended its own transaction, or the next round would start inside it.
        EXPECT_FALSE(main.inTransaction());
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    // The first two made the statements known: a text is prepared on its
    // second run.
    exchanges.erase(exchanges.begin(), exchanges.begin() + 2);
    // The level looked up, the types and the keys given read, the items
    // read, the writes, the commit.
    zavtest::ExpectExchangesHeld(engine(), exchanges, 7);
}

TEST_P(IMTESetupListsTest, ATakenNameIsRefusedAloneAndAHugeIntervalStoresNothing)
{
    addType(1, QStringLiteral("Gauge"), 365);
    addType(2, QStringLiteral("Meter"), 365);
    loadTypes();
    // Differs from the first type only in case, and must count as the same name on both engines.
    types_.setCell(typeRow("Meter"), "ItemTypeName", QStringLiteral("GAUGE"));
    newType("Probe", "1", "Year");
    // A name already taken doesn't fail the save: it returns true, shows a box for that row and
    // still stores the others. So Meter keeps its name while Probe gets key 3.
    ASSERT_TRUE(SaveIMTETypes(types_, false));
    EXPECT_EQ(boxes(), (QStringList{"IMTE - Save IMTE Types|IMTE Type GAUGE already exists."}));
    loadTypes();
    EXPECT_EQ(typeNames(), (QStringList{"1:Gauge", "2:Meter", "3:Probe"}));

    // Drops the box of the first save, so that the size checked below counts only the second one.
    prompt().clear();
    // 90 years are 90 x 365 = 32850 days. Unlike a taken name, this ends the whole save with
    // false, and the box quotes the interval as it was typed.
    newType("Ancient", "90", "Year");
    EXPECT_FALSE(SaveIMTETypes(types_, false));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ItemTypes")), 3) << "nothing of that save";
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().contains(QStringLiteral("90 Year"))) << boxes().first().toStdString();
}

TEST_P(IMTESetupListsTest, AChangedIntervalMovesTheItemsThatFollowTheirTypeInTheSameWrite)
{
    addType(1, QStringLiteral("Gauge"), 365);
    addType(2, QStringLiteral("Meter"), 365);
    // The four items cover the cases of the recompute: G-1 counts from its last service, G-2 has
    // none and counts from its purchase, G-3 has 31 days of its own and M-1 belongs to another
    // type.
    addItem(1, 1, QStringLiteral("G-1"), {{"LastServiceDone", QDate(2021, 3, 1)}, {"NextServiceDue", QDate(2022, 3, 1)},
                                          {"NotificationSent", 2}});
    addItem(2, 1, QStringLiteral("G-2"), {{"PurchaseDate", QDate(2021, 1, 10)}, {"NextServiceDue", QDate(2022, 1, 10)}});
    addItem(3, 1, QStringLiteral("G-3"), {{"LastServiceDone", QDate(2021, 3, 1)}, {"NextServiceDue", QDate(2021, 4, 1)},
                                          {"ServiceDays", 31}, {"IntervalReason", "Heavy use"}});
    addItem(4, 2, QStringLiteral("M-1"), {{"LastServiceDone", QDate(2021, 3, 1)}, {"NextServiceDue", QDate(2022, 3, 1)}});

    loadTypes();
    types_.setCell(typeRow("Gauge"), "RecommendedInterval", QStringLiteral("6"));
    types_.setCell(typeRow("Gauge"), "IntervalUnits", QStringLiteral("Month"));
    // Only the number is changed: 365 days show as 1 Year, so this makes the type 2 years.
    types_.setCell(typeRow("Meter"), "RecommendedInterval", QStringLiteral("2"));
    // With false as second argument the new intervals are stored, but the due dates are left
    // alone.
    ASSERT_TRUE(SaveIMTETypes(types_, false));
    EXPECT_EQ(itemField(1, "NextServiceDue").toString(), QStringLiteral("2022-03-01")) << "without the flag no item moves";

    loadTypes();
    // The unit is already Month, since the 182 days stored above show as 6 months. 5 months are 5
    // x 365 / 12 = 152 days, the number the dates below are counted with.
    types_.setCell(typeRow("Gauge"), "RecommendedInterval", QStringLiteral("5"));
    ASSERT_TRUE(SaveIMTETypes(types_, true));
    EXPECT_EQ(itemField(1, "NextServiceDue").toString(), QStringLiteral("2021-07-31")) << "last service + 152 days";
    // Was 2. A due date that moves also sets this back to 0.
    EXPECT_EQ(itemField(1, "NotificationSent").toInt(), 0);
    EXPECT_EQ(itemField(2, "NextServiceDue").toString(), QStringLiteral("2021-06-11")) << "purchase + 152 days";
    EXPECT_EQ(itemField(3, "NextServiceDue").toString(), QStringLiteral("2021-04-01")) << "its own interval stays";
    // Meter went to 2 years in the first save, which moved no items. This save doesn't change
    // Meter, so its item keeps the date from the old 365 days: items don't catch up later with an
    // interval saved without the flag.
    EXPECT_EQ(itemField(4, "NextServiceDue").toString(), QStringLiteral("2022-03-01")) << "an unchanged type";

    // A row refused for its name leaves its items as they were.
    loadTypes();
    // Added after the grid was loaded, so the grid doesn't show this name. The clash can only be
    // found by looking in the table.
    addType(5, QStringLiteral("Probe"), 30);
    // The interval goes first, because typeRow("Gauge") finds nothing once the name below is
    // changed.
    types_.setCell(typeRow("Gauge"), "RecommendedInterval", QStringLiteral("1"));
    types_.setCell(typeRow("Gauge"), "ItemTypeName", QStringLiteral("Probe"));
    ASSERT_TRUE(SaveIMTETypes(types_, true));
    EXPECT_EQ(itemField(1, "NextServiceDue").toString(), QStringLiteral("2021-07-31"));
    // The refusal covers the whole row: the new interval of 1 month is not stored either, and the
    // 152 days stay.
    EXPECT_EQ(value(QStringLiteral("SELECT RecommendedInterval FROM tblIMTE_ItemTypes WHERE ItemTypeID = 1")).toInt(), 152);
}

TEST_P(IMTESetupListsTest, AnIntervalAnotherUserChangedMeanwhileIsNeverWrittenOverNorMovesTheItems)
{
    addType(1, QStringLiteral("Gauge"), 365);
    addItem(1, 1, QStringLiteral("G-1"), {{"LastServiceDone", QDate(2021, 3, 1)}, {"NextServiceDue", QDate(2022, 3, 1)}});
    // Has to run before the two updates below, so that the grid still shows 1 Year when the table
    // already holds 180 days.
    loadTypes();
    // Another user moves the type to 180 days (and its items) meanwhile.
    conn().exec(QStringLiteral("UPDATE tblIMTE_ItemTypes SET RecommendedInterval = 180 WHERE ItemTypeID = 1"));
    conn().exec(QStringLiteral("UPDATE tblIMTE_ItemsRegister SET NextServiceDue = '2021-08-28' WHERE ItemID = 1"));
    // With the unit Year this means 730 days, which is neither the 365 shown nor the 180 stored.
    // The two users want different values, so the save has to refuse.
    types_.setCell(typeRow("Gauge"), "RecommendedInterval", QStringLiteral("2"));
    EXPECT_FALSE(SaveIMTETypes(types_, true));
    EXPECT_EQ(value(QStringLiteral("SELECT RecommendedInterval FROM tblIMTE_ItemTypes WHERE ItemTypeID = 1")).toInt(), 180);
    EXPECT_EQ(itemField(1, "NextServiceDue").toString(), QStringLiteral("2021-08-28")) << "the items stay as they were";
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().contains(QStringLiteral("changed the service interval of Gauge to 6 Month")))
        << boxes().first().toStdString();

    // Another cell of the row changed meanwhile is no conflict: it stays theirs.
    loadTypes();
    EXPECT_EQ(types_.cell(typeRow("Gauge"), "IntervalUnits"), QStringLiteral("Month")) << "180 days show as 6 months";
    // Again after the load, so the grid still holds the old category. The save must write only the
    // cells the user changed, or it would put that old text back.
    conn().exec(QStringLiteral("UPDATE tblIMTE_ItemTypes SET Category = 'Theirs' WHERE ItemTypeID = 1"));
    types_.setCell(typeRow("Gauge"), "RecommendedInterval", QStringLiteral("2"));
    types_.setCell(typeRow("Gauge"), "IntervalUnits", QStringLiteral("Year"));
    ASSERT_TRUE(SaveIMTETypes(types_, true)) << boxes().join(QStringLiteral(" // ")).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT RecommendedInterval FROM tblIMTE_ItemTypes WHERE ItemTypeID = 1")).toInt(), 730);
    EXPECT_EQ(value(QStringLiteral("SELECT Category FROM tblIMTE_ItemTypes WHERE ItemTypeID = 1")).toString(),
              QStringLiteral("Theirs"));
    // 1 March 2021 plus 730 days; no 29 February lies between.
    EXPECT_EQ(itemField(1, "NextServiceDue").toString(), QStringLiteral("2023-03-01"));
}

TEST_P(IMTESetupListsTest, FillersListActiveTypesWithTheirServiceAndDocument)
{
    insert(QStringLiteral("tblZAV_DocInfoRegister"), {{"CatalogueID", 25}, {"DocCode", "WI-25"}, {"DocTitle", "Gauge checks"}});
    addType(1, QStringLiteral("Gauge"), 182, {{"fControllingDocID", 25}});
    addType(2, QStringLiteral("Old"), 365, {{"Active", 0}});
    // There is no service type 99. The type must still be listed, with its service key and name
    // empty, rather than drop out with the missing row.
    addType(3, QStringLiteral("Orphan"), 365, {{"fServiceTypeRequired", 99}});
    ui::GridModel combo;
    combo.setColumns(zavtest::Named({"ItemTypeID", "ItemTypeName", "Category", "ServiceID", "ServiceName", "RecommendedInterval", "IntervalUnits", "DocID", "DocName", "DocSourceLink", "Active"}));
    // The first flag puts a blank row on top and the second leaves out inactive types. The name
    // given last doesn't narrow the list: Orphan is there as well.
    GetIMTETypes(combo, true, true, QStringLiteral("gauge"));
    ASSERT_EQ(combo.count(), 3) << "the blank row and the active types, one without its service type";
    EXPECT_EQ(combo.rowText(1), QStringLiteral("1\tGauge\tA\t3\tRecalibration\t6\tMonth\t25\tWI-25 Gauge checks\t\tTrue"));
    EXPECT_EQ(combo.rowText(2), QStringLiteral("3\tOrphan\tA\t\t\t1\tYear\t0\t\t\tTrue"));
    // A global outlives the test that sets it, so it is put back below, once the one check that
    // needs it is done.
    gUseNRVDocInfo = true;
    // Stored with a negative document key, here -25, which the filler has to show as 25. Without
    // the blank row the type is row 2, after Gauge and Orphan.
    insert(QStringLiteral("tblIMTE_ItemTypes"), {{"ItemTypeID", 4}, {"ItemTypeName", "Vaulted"}, {"fServiceTypeRequired", 1},
                                                 {"RecommendedInterval", 7}, {"fControllingDocID", -25}, {"Active", 1}});
    GetIMTETypes(combo, false, true, QString());
    EXPECT_EQ(combo.cell(2, "DocID"), QStringLiteral("25")) << "the vault's id shows positive";
    gUseNRVDocInfo = false;

    ui::GridModel services;
    services.setColumns(zavtest::Named({"ServiceID", "ServiceName"}));
    GetIMTEServiceTypes(services, true, true, QString());
    ASSERT_EQ(services.count(), 4);
    EXPECT_EQ(services.cell(3, "ServiceName"), QStringLiteral("Testing"));
    // The saver is given an Active column that the filler call above didn't have. The rows already
    // in the grid stay.
    services.setColumns(zavtest::Named({"ServiceID", "ServiceName", "Active"}));
    // The outer spaces must go, and the tab, which separates the cells in a row's text, must
    // become a space.
    services.setCell(1, "ServiceName", QStringLiteral("  Inspection\tvisual "));
    // Takes out the blank row, so that only real service types reach the saver.
    services.removeItem(0);
    ASSERT_TRUE(SaveIMTEServiceTypes(services));
    EXPECT_EQ(value(QStringLiteral("SELECT ServiceName FROM tblIMTE_ServiceTypes WHERE ServiceID = 2")).toString(),
              QStringLiteral("Inspection visual"));
}

TEST_P(IMTESetupListsTest, ProvidersAndTheFirstPreferredProviderOfAType)
{
    ui::GridModel providers;
    providers.setColumns(zavtest::Named({"SupplierID", "SupplierName", "Street", "City", "State", "Zip", "POAddress", "ContactName", "ContactPhone", "ContactEmail", "CertificateLink", "CertificateExpiry", "Notes", "Approved", "Active"}));
    // The three rows have key 0 and get 1, 2 and 3 in this order; the rest of the test names the
    // providers by these keys. Each brings a case: a name with spaces around it, a word for an
    // expiry date, and a provider not approved.
    providers.addItem(QStringLiteral("0\t Calib Co \t1 Main St\tPerth\tWA\t6000\t\tAnn\t555\tann@calib.example\t\t01/02/2027\t\tTrue\tTrue"));
    providers.addItem(QStringLiteral("0\tFast Labs\t\t\t\t\t\t\t\t\t\tsoon\t\tTrue\tTrue"));
    providers.addItem(QStringLiteral("0\tSlow Labs\t\t\t\t\t\t\t\t\t\t\t\tFalse\tTrue"));
    ASSERT_TRUE(SaveIMTESuppliers(providers));
    GetIMTESuppliersList(providers, false, false, false, QString());
    ASSERT_EQ(providers.count(), 3);
    EXPECT_EQ(providers.cell(0, "SupplierName"), QStringLiteral("Calib Co")) << "trimmed";
    EXPECT_EQ(providers.cell(0, "CertificateExpiry"), QStringLiteral("01/02/2027"));
    EXPECT_EQ(providers.cell(1, "CertificateExpiry"), QString()) << "a word is no date";
    const QList<IMTESupplierEntry> approved = GetIMTESuppliersCombo(false, true, true);
    ASSERT_EQ(approved.size(), 2);
    EXPECT_EQ(approved[1].name, QStringLiteral("Fast Labs"));

    addType(1, QStringLiteral("Gauge"), 365);
    // The values are type, provider, rating, lead time and instruction.
    IMTEPreferredSupplierRecord p{1, 1, 1, 10, QString()};
    ASSERT_TRUE(UpdateIMTEPreferredSupplier(p, QStringLiteral("ADD")));
    p = {1, 2, 1, 3, QStringLiteral("Ship boxed")};
    ASSERT_TRUE(UpdateIMTEPreferredSupplier(p, QStringLiteral("ADD")));
    p = {1, 3, 2, 1, QString()};
    ASSERT_TRUE(UpdateIMTEPreferredSupplier(p, QStringLiteral("ADD")));
    p = {1, 2, 3, 99, QStringLiteral("changed")};
    ASSERT_TRUE(UpdateIMTEPreferredSupplier(p, QStringLiteral("ADD")));  // the pair has a row: nothing changes
    const IMTEPreferredSupplierRecord shown{1, 2, 1, 3, QStringLiteral("Ship boxed")};
    ASSERT_TRUE(UpdateIMTEPreferredSupplier(p, QStringLiteral("add"), &shown));  // any other mode: the row is rewritten
    // Kept because p is filled anew on the next line, while the update after it has to be told
    // what the row held until then.
    const IMTEPreferredSupplierRecord rewritten = p;
    p = {1, 2, 1, 3, QStringLiteral("Ship boxed")};
    ASSERT_TRUE(UpdateIMTEPreferredSupplier(p, QStringLiteral("UPDATE"), &rewritten));

    ui::GridModel preferred;
    preferred.setColumns(zavtest::Named({"Tag", "SupplierID", "SupplierName", "Rating", "LeadTime", "Instruction"}));
    GetIMTEPreferredSuppliers(preferred, 1, true, true, false);
    ASSERT_EQ(preferred.count(), 2) << "the provider not approved is left out";
    // Fast Labs and Calib Co are both rated 1, so the lead time decides: 3 comes before 10,
    // although Calib Co is first by key and by name.
    EXPECT_EQ(preferred.rowText(0), QStringLiteral("\t2\tFast Labs\t1\t3\tShip boxed"));
    EXPECT_EQ(preferred.cell(1, "SupplierName"), QStringLiteral("Calib Co"));

    IMTESupplierRecord r;
    // Filled beforehand to show that the call overwrites what the record held.
    r.Instruction = QStringLiteral("stale");
    GetIMTEPreferredSupplierDetails(1, r);
    EXPECT_EQ(r.SupplierName, QStringLiteral("Fast Labs"));
    EXPECT_EQ(r.Instruction, QStringLiteral("Ship boxed"));
    EXPECT_EQ(r.CertificateExpiry, today()) << "no expiry reads as today";
    // With Fast Labs inactive the choice for type 1 has to pass to the next provider in the order,
    // Calib Co.
    QVariant shownActive = QStringLiteral("True");
    ASSERT_TRUE(SaveIMTESupplierParameter(2, QStringLiteral("Active"), QStringLiteral("False"), shownActive));
    QVariant shownApproved = QStringLiteral("False");
    ASSERT_TRUE(SaveIMTESupplierParameter(3, QStringLiteral("ApprovedSupplier"), QStringLiteral("-1"), shownApproved));
    // The field name is matched as a whole. A text that merely contains the name of a flag is
    // refused.
    EXPECT_FALSE(SaveIMTESupplierParameter(3, QStringLiteral("SupplierName = 'x', Active"), 1, shownApproved)) << "flags only";
    GetIMTEPreferredSupplierDetails(1, r);
    EXPECT_EQ(r.SupplierName, QStringLiteral("Calib Co")) << "the first active one";
    // Type 2 has no preferred provider. The record still holds Calib Co from the call before and
    // must come back empty, not unchanged.
    GetIMTEPreferredSupplierDetails(2, r);
    EXPECT_EQ(r.SupplierID, 0);
    EXPECT_EQ(r.Instruction, QString());
    // The type and the provider alone pick the row: the rating and lead time given are 0 while the
    // row holds 1 and 10, and no shown row is needed. Two of the three rows remain.
    ASSERT_TRUE(UpdateIMTEPreferredSupplier({1, 1, 0, 0, QString()}, QStringLiteral("REMOVE")));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_PreferredSuppliers")), 2);
}

// Two users on one preferred provider row: both change one value: the
// second write is refused with a box and the first kept; each another: both
// kept. Without the row as shown nothing is written.
TEST_P(IMTESetupListsTest, APreferredProviderRowIsWrittenOnlyOverTheRowAsShown)
{
    addType(1, QStringLiteral("Gauge"), 365);
    insert(QStringLiteral("tblIMTE_SuppliersList"), {{"SupplierID", 1}, {"SupplierName", "Calib Co"}, {"Active", 1}, {"ApprovedSupplier", 1}});
    const IMTEPreferredSupplierRecord shown{1, 1, 1, 3, QStringLiteral("Ship boxed")};
    // Each case gives the other user's change as the text of a SET clause, then the mode and the
    // row this user sends, and last what must be left. In the first, the rating shown as 1 is now
    // 2 and this user wants 3: refused, 2 stays. In the second, this user changes only the lead
    // time, so the row ends with their rating 2 and this user's 9.
    const struct
    {
        const char* other;
        const char* mode;
        IMTEPreferredSupplierRecord mine;
        bool refused;
        int rating;
        int leadTime;
        const char* instruction;
    } cases[] = {
        {"Rating = 2", "UPDATE", {1, 1, 3, 3, QStringLiteral("Ship boxed")}, true, 2, 3, "Ship boxed"},
        {"Rating = 2", "UPDATE", {1, 1, 1, 9, QStringLiteral("Ship boxed")}, false, 2, 9, "Ship boxed"},
        {"Instruction = 'Theirs'", "UPDATE", {1, 1, 1, 9, QStringLiteral("Ship boxed")}, false, 1, 9, "Theirs"},
        {"Instruction = 'Theirs'", "INSTRUCTION", {1, 1, 1, 3, QStringLiteral("Mine")}, true, 1, 3, "Theirs"},
        {"Rating = 2", "INSTRUCTION", {1, 1, 1, 3, QStringLiteral("Mine")}, false, 2, 3, "Mine"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh row equal to the one shown, and only then gets the other
        // user's change, so no case depends on the one before.
        conn().exec(QStringLiteral("DELETE FROM tblIMTE_PreferredSuppliers"));
        insert(QStringLiteral("tblIMTE_PreferredSuppliers"),
               {{"fItemTypeID", 1}, {"fSupplierID", 1}, {"Rating", 1}, {"EstLeadTime", 3}, {"Instruction", "Ship boxed"}});
        conn().exec(QStringLiteral("UPDATE tblIMTE_PreferredSuppliers SET %1").arg(QLatin1String(c.other)));
        prompt().clear();
        EXPECT_EQ(UpdateIMTEPreferredSupplier(c.mine, QLatin1String(c.mode), &shown), !c.refused) << c.other << " " << c.mode;
        EXPECT_EQ(boxes().size(), c.refused ? 1 : 0) << c.other << " " << c.mode;
        EXPECT_EQ(value(QStringLiteral("SELECT Rating FROM tblIMTE_PreferredSuppliers")).toInt(), c.rating) << c.other;
        EXPECT_EQ(value(QStringLiteral("SELECT EstLeadTime FROM tblIMTE_PreferredSuppliers")).toInt(), c.leadTime) << c.other;
        EXPECT_EQ(value(QStringLiteral("SELECT Instruction FROM tblIMTE_PreferredSuppliers")).toString(),
                  QLatin1String(c.instruction))
            << c.other << " " << c.mode;
    }
    // Here the shown row is left out. Both modes must refuse, and the row stays as the last case
    // left it, which is why Mine is expected below.
    for (const char* mode : {"UPDATE", "INSTRUCTION"})
        EXPECT_FALSE(UpdateIMTEPreferredSupplier({1, 1, 3, 7, QStringLiteral("x")}, QLatin1String(mode))) << mode;
    EXPECT_EQ(value(QStringLiteral("SELECT Instruction FROM tblIMTE_PreferredSuppliers")).toString(), QStringLiteral("Mine"));
}

// A provider's flag is written only over the flag the grid showed: a stale
// grid's write never puts back what another user changed meanwhile.
TEST_P(IMTESetupListsTest, AProvidersFlagIsWrittenOnlyOverTheFlagAsShown)
{
    const struct
    {
        int stored;     // now, another user's
        const char* shown;
        const char* value;
        int kept;
    } cases[] = {
        {0, "True", "True", 0},   // the stale grid's value is not written back
        {0, "True", "False", 0},  // both set it: no conflict
        {1, "True", "False", 0},
        {1, "False", "True", 1},
    };
    insert(QStringLiteral("tblIMTE_SuppliersList"), {{"SupplierID", 1}, {"SupplierName", "Calib Co"}, {"Active", 1}, {"ApprovedSupplier", 1}});
    for (const auto& c : cases) {
        conn().exec(QStringLiteral("UPDATE tblIMTE_SuppliersList SET Active = ?"), {c.stored});
        QVariant shown = QLatin1String(c.shown);
        // Returns true in each case, even when nothing is written. A flag has only two values, so
        // if both users changed it, both chose the same one; that is why no box appears either.
        EXPECT_TRUE(SaveIMTESupplierParameter(1, QStringLiteral("Active"), QLatin1String(c.value), shown)) << c.shown;
        EXPECT_EQ(value(QStringLiteral("SELECT Active FROM tblIMTE_SuppliersList")).toInt(), c.kept)
            << c.stored << " " << c.shown << " " << c.value;
    }
    EXPECT_EQ(boxes(), QStringList());
}

TEST_P(IMTESetupListsTest, EverySetupSaverRunByAUserStoresNothing)
{
    addType(1, QStringLiteral("Gauge"), 365);
    insert(QStringLiteral("tblIMTE_SuppliersList"), {{"SupplierID", 1}, {"SupplierName", "Calib Co"}, {"Active", 1}, {"ApprovedSupplier", 1}});
    logIn(2, QStringLiteral("Ulla User"), kLevelOfficer);  // the level held since login is not what counts
    loadTypes();
    // A real change, so that a save let through would show in the table. The new service and the
    // new provider below are there for the same reason.
    types_.setCell(0, "ItemTypeName", QStringLiteral("Renamed"));
    ui::GridModel services;
    services.setColumns(zavtest::Named({"ServiceID", "ServiceName", "Active"}));
    services.addItem(QStringLiteral("0\tNew service\tTrue"));
    ui::GridModel providers;
    providers.setColumns(zavtest::Named({"SupplierID", "SupplierName", "Approved", "Active"}));
    providers.addItem(QStringLiteral("0\tOther\tTrue\tTrue"));

    // The five calls each have to return false and show one box, which gives the five boxes
    // counted at the end. The checks between show that the tables are as before, with the three
    // service types the database starts with.
    EXPECT_FALSE(SaveIMTETypes(types_, true));
    EXPECT_FALSE(SaveIMTEServiceTypes(services));
    EXPECT_FALSE(SaveIMTESuppliers(providers));
    QVariant shown = QStringLiteral("True");
    EXPECT_FALSE(SaveIMTESupplierParameter(1, QStringLiteral("Active"), 0, shown));
    EXPECT_FALSE(UpdateIMTEPreferredSupplier({1, 1, 1, 0, QString()}, QStringLiteral("ADD")));
    EXPECT_EQ(value(QStringLiteral("SELECT ItemTypeName FROM tblIMTE_ItemTypes")).toString(), QStringLiteral("Gauge"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceTypes")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_SuppliersList")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Active FROM tblIMTE_SuppliersList")).toInt(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_PreferredSuppliers")), 0);
    EXPECT_EQ(boxes().size(), 5);
}

TEST_P(IMTESetupListsTest, AnOlderDatabaseGainsTheEquipmentTablesWithRecalibration)
{
    // Start again from a database made without the equipment tables.
    QStringList tables = {QStringLiteral("tblIMTE_ServiceTypes"),        QStringLiteral("tblIMTE_ItemTypes"),
                          QStringLiteral("tblIMTE_SuppliersList"),       QStringLiteral("tblIMTE_PreferredSuppliers"),
                          QStringLiteral("tblIMTE_ItemsRegister"),       QStringLiteral("tblIMTE_ServiceRecords"),
                          QStringLiteral("tblIMTE_ServiceValues")};
    for (const QString& table : tables)
        conn().exec(QStringLiteral("DROP TABLE ") + table);
    // Returns the names of the tables it created. Both lists are sorted before they are compared,
    // so the order of creation doesn't matter.
    QStringList added = UpgradeSchema(conn(), ZavSchema(), QStringLiteral("3.2.0")).tables;
    added.sort();
    tables.sort();
    EXPECT_EQ(added, tables);
    // A new item type's default service.
    EXPECT_EQ(value(QStringLiteral("SELECT ServiceName FROM tblIMTE_ServiceTypes WHERE ServiceID = 3")).toString(),
              QStringLiteral("Recalibration"));
    // A second look must find no table left to add, so running the upgrade again would create
    // none.
    EXPECT_TRUE(PendingSchemaChanges(conn(), ZavSchema(), QStringLiteral("3.2.0")).tables.isEmpty());
}

// Tests written with TEST_P run only once they are instantiated with parameters; without this line
// none of the above would run on an engine.
ZAV_INSTANTIATE_DB_TEST(IMTESetupListsTest);

}  // namespace
