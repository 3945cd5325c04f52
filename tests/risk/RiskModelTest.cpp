/*
 * Exercises the risk functions against a real database: the schema upgrade, the reading and
 * filtering of impacts, the in-place writes, the tracking lines, and the saving and deleting of an
 * impact. A test puts its rows in through the fixture's helpers, calls the function, then reads
 * the result back from a grid model or by SQL, and counts the message boxes to tell a quiet result
 * from a reported failure. Writes that could cross with another user's carry what was read
 * earlier, either an old level or a RowAsRead. The order in those tests therefore matters: read,
 * then change behind the reader's back, then write.
 */
#include "riskmodel/RiskFixture.h"
#include "platform/sys/Clock.h"
#include "support/QtPrinters.h"

#include "core/RowAsRead.h"
#include "core/schema/ZavSchema.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "risk/RiskImpacts.h"
#include "setup/SchemaUpgrade.h"

#include <QColor>
#include <QDate>

using namespace zav;
using risktest::RiskTest;

namespace {

class RiskModelTest : public RiskTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the user is stored in what it prepares. A skip or a
        // fatal failure raised inside it returns from that function alone, so the state has to be
        // asked for here, or the next step would run on a half-prepared fixture.
        RiskTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        storeLoggedInUser(kLevelUser);
    }
};

ZAV_INSTANTIATE_DB_TEST(RiskModelTest);

}  // namespace

// --- upgrade ----------------------------------------------------------------------

TEST_P(RiskModelTest, UpgradeAddsTheRiskTablesWithTheirRowsAndTheItemColumns)
{
    // A database of an earlier build: no risk tables, items with key and reference only.
    for (const QString& table : {QStringLiteral("tblRisk_Matrix"), QStringLiteral("tblRisk_Likelihoods"),
                                 QStringLiteral("tblRisk_Status"), QStringLiteral("tblRisk_Types"),
                                 QStringLiteral("tblRisk_Impacts"), QStringLiteral("tblRisk_Criteria"),
                                 QStringLiteral("tblRisk_ItemsRegister")})
        conn().exec(QStringLiteral("DROP TABLE ") + table);
    // The item table is made again with two columns and one row, so the upgrade has to add columns
    // to a table in use, while the other six tables have to be created from nothing.
    conn().exec(QStringLiteral("CREATE TABLE tblRisk_ItemsRegister (ROItemID INTEGER NOT NULL PRIMARY KEY, "
                               "ROReference VARCHAR(50))"));
    conn().exec(QStringLiteral("INSERT INTO tblRisk_ItemsRegister (ROItemID, ROReference) VALUES (4, 'RO-4')"));

    const SchemaChanges changes = UpgradeSchema(conn(), ZavSchema(), QString::fromLatin1(kSchemaVersion));
    // The two lists are kept apart: a table that was created is reported by its name, a column
    // added to an existing table as table.column.
    EXPECT_TRUE(changes.tables.contains(QStringLiteral("tblRisk_Matrix"))) << changes.tables.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(changes.columns.contains(QStringLiteral("tblRisk_ItemsRegister.ROTracking")));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Matrix")), 50);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Status")), 7);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Types")), 4);
    // The row from before the upgrade must keep its key and reference, which shows that the table
    // was extended and not dropped and made anew.
    EXPECT_EQ(value(QStringLiteral("SELECT ROReference FROM tblRisk_ItemsRegister WHERE ROItemID = 4")).toString(),
              QStringLiteral("RO-4"));
    // This statement names two columns the old table lacked, so it can run on row 4 just when the
    // upgrade has really added them, whatever its report says.
    conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET fLikelihoodID = 2, ROTracking = 'x' WHERE ROItemID = 4"));
}

// --- impacts -----------------------------------------------------------------------

namespace {

// The widest filter, from which a case departs in one respect. The two strings are sets of
// one-digit ids, here consequences 1 to 5 and levels 0 to 4, and a flag is on when it is -1.
RiskFilter openFilter()
{
    RiskFilter f;
    f.Consequences = QStringLiteral("12345");
    f.ImpactLevels = QStringLiteral("01234");
    f.Flags[RiskFilter::kRiskImpacts] = -1;
    f.Flags[RiskFilter::kOpportunityImpacts] = -1;
    return f;
}

// Takes the cells from the top row down, so one comparison with a list checks the choice of rows,
// their number and their order together.
QStringList column(const ui::GridModel& m, const char* name)
{
    QStringList out;
    for (int r = 0; r < m.count(); ++r)
        out << m.cell(r, QString::fromLatin1(name));
    return out;
}

}  // namespace

TEST_P(RiskModelTest, ImpactsShowTheirLevelsForTheItemsLikelihoodAndPassTheFilter)
{
    // Item 9 gets Cost with consequence 2, People with 5 and Reputation with 4, the last as an
    // opportunity. By consequence, highest first, that gives People, Reputation, Cost, which is
    // not the order of insertion.
    addImpact(9, 1, 2, false, 5);
    addImpact(9, 2, 5, false, 0);
    addImpact(9, 3, 4, true, 6);
    // An impact of another item on a criterion that item 9 has too. If the reading were not bound
    // to the item, Cost would be listed twice.
    addImpact(10, 1, 1);
    ui::GridModel m;
    m.setColumns(RiskImpactsGridColumns());

    struct Case
    {
        const char* what;
        int likelihood;
        // Works on a fresh open filter, so what one case sets cannot reach the next.
        std::function<void(RiskFilter&)> change;
        QStringList criteria;  // in the default order: consequence, highest first
        QStringList levels;
    };
    // A part of the filter that would choose nothing is taken as no restriction: both kind flags
    // at 0 list the same rows as both at -1, and the digits 0 and 9, outside 1 to 5, leave all
    // three impacts in. The order of the digits has no meaning either, since "42" still lists
    // consequence 4 before 2.
    const Case cases[] = {
        {"open", 3, [](RiskFilter&) {}, {"People", "Reputation", "Cost"}, {"Major", "Compelling", "Moderate"}},
        {"likelihood follows", 5, [](RiskFilter&) {}, {"People", "Reputation", "Cost"},
         {"Catastrophic", "Transformative", "Major"}},
        {"risks only", 3, [](RiskFilter& f) { f.Flags[RiskFilter::kOpportunityImpacts] = 0; }, {"People", "Cost"},
         {"Major", "Moderate"}},
        {"opportunities only", 3, [](RiskFilter& f) { f.Flags[RiskFilter::kRiskImpacts] = 0; }, {"Reputation"},
         {"Compelling"}},
        {"neither flag", 3, [](RiskFilter& f) { f.Flags[0] = f.Flags[1] = 0; }, {"People", "Reputation", "Cost"},
         {"Major", "Compelling", "Moderate"}},
        {"consequences 2 and 4", 3, [](RiskFilter& f) { f.Consequences = QStringLiteral("42"); },
         {"Reputation", "Cost"}, {"Compelling", "Moderate"}},
        {"consequence digits out of range", 3, [](RiskFilter& f) { f.Consequences = QStringLiteral("09"); },
         {"People", "Reputation", "Cost"}, {"Major", "Compelling", "Moderate"}},
        {"levels 0-2", 3, [](RiskFilter& f) { f.ImpactLevels = QStringLiteral("012"); }, {"Cost"}, {"Moderate"}},
        {"criterion", 3,
         [](RiskFilter& f) {
             // The criterion counts when its flag is on and its id is not 0. The next case sets
             // the flag alone and gets the full list.
             f.Flags[RiskFilter::kCriteria] = -1;
             f.CriteriaID = 2;
         },
         {"People"}, {"Major"}},
        {"criterion 0 adds nothing", 3, [](RiskFilter& f) { f.Flags[RiskFilter::kCriteria] = -1; },
         {"People", "Reputation", "Cost"}, {"Major", "Compelling", "Moderate"}},
        {"document", 3,
         [](RiskFilter& f) {
             // Document 5 hangs on the Cost impact alone; People has 0 and Reputation 6, so one
             // row is left.
             f.Flags[RiskFilter::kDocument] = -1;
             f.QADocID = 5;
         },
         {"Cost"}, {"Moderate"}},
    };
    for (const Case& k : cases) {
        RiskFilter f = openFilter();
        k.change(f);
        // The last argument names the criterion to make current. With 0 none is asked for, and the
        // result is the first row, 0, as every case here leaves at least one impact.
        const int row = GetROImpacts(m, 9, k.likelihood, f, QStringLiteral("DEFAULT"), 0);
        EXPECT_EQ(column(m, "Criteria"), k.criteria) << k.what;
        EXPECT_EQ(column(m, "RiskRewardLevel"), k.levels) << k.what;
        EXPECT_EQ(row, 0) << k.what;
    }
    // An empty sort order gives the default one: the cells below follow People, Reputation, Cost.
    GetROImpacts(m, 9, 3, openFilter(), QString(), 0);
    // Document 0 shows nothing, 6 is shown as "Untitled" and 5 by its title, so a document without
    // a usable title can still be told from no document.
    EXPECT_EQ(column(m, "QADocument"), (QStringList{"", "Untitled", "QP-05 Plan"}));
    EXPECT_EQ(column(m, "Opportunity"), (QStringList{"0", "-1", "0"}));
    // Row 2 is Cost, criterion 1; the fixture builds the mitigation text from the criterion id, so
    // this cell proves that the text belongs to its own row.
    EXPECT_EQ(m.cell(2, QStringLiteral("Mitigation")), QStringLiteral("mitigate 1"));
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST_P(RiskModelTest, ImpactsSortAndSelectTheCriterionAskedFor)
{
    addImpact(9, 1, 2);
    addImpact(9, 2, 5);
    addImpact(9, 3, 4, true);
    ui::GridModel m;
    m.setColumns(RiskImpactsGridColumns());
    // Sorted by name, the rows are Cost, People, Reputation, so criterion 3 is found at row 2. The
    // result is a row in the sorted list and not the criterion's id.
    EXPECT_EQ(GetROImpacts(m, 9, 3, openFilter(), QStringLiteral("CriteriaName, fROItemID DESC"), 3), 2);
    EXPECT_EQ(column(m, "Criteria"), (QStringList{"Cost", "People", "Reputation"}));
    // The order is reversed and criterion 1 asked for: Cost has moved from row 0 to row 2, and the
    // result moves with it.
    EXPECT_EQ(GetROImpacts(m, 9, 3, openFilter(), QStringLiteral("CriteriaName DESC, fROItemID DESC"), 1), 2);
    EXPECT_EQ(column(m, "Criteria"), (QStringList{"Reputation", "People", "Cost"}));
    // A criterion left out by the level filter leaves the first row current.
    RiskFilter f = openFilter();
    // At likelihood 3, People is Major and Reputation Compelling, both outside levels 1 and 2.
    // Cost, being Moderate, is the one row left, so the criterion 2 asked for below cannot be
    // found.
    f.ImpactLevels = QStringLiteral("12");
    EXPECT_EQ(GetROImpacts(m, 9, 3, f, QStringLiteral("DEFAULT"), 2), 0);
    EXPECT_EQ(column(m, "Criteria"), (QStringList{"Cost"}));
    // An item without impacts.
    EXPECT_EQ(GetROImpacts(m, 10, 5, openFilter(), QStringLiteral("DEFAULT"), 0), -1);
    // The result -1 tells an empty list from one whose first row is current, and the model must
    // also have dropped the Cost row of the call before.
    EXPECT_EQ(m.count(), 0);
}

TEST_P(RiskModelTest, ImpactsOfManyItemsAreEachItemsAsTheGridListsThem)
{
    addImpact(9, 1, 2, false, 5);
    addImpact(9, 2, 5, false, 0);
    addImpact(9, 3, 4, true, 6);
    addImpact(10, 1, 1);
    addImpact(10, 3, 3, true);
    // More items than one statement takes, item 9 in the second batch.
    QList<std::pair<int, int>> items;
    for (int i = 0; i < 300; ++i)
        items << std::pair{1000 + i, 1};
    // Entries 3 and 260 are replaced, so the list still has 300 items, of which 298 have no
    // impacts. Each item brings its own likelihood, 5 for item 10 and 3 for item 9, and a mix-up
    // of the two would show in the levels.
    items[3] = {10, 5};
    items[260] = {9, 3};
    struct Case
    {
        const char* what;
        QString sort;
        std::function<void(RiskFilter&)> change;
    };
    const Case cases[] = {
        {"open", QStringLiteral("DEFAULT"), [](RiskFilter&) {}},
        {"by criterion", QStringLiteral("CriteriaName DESC, fROItemID DESC"), [](RiskFilter&) {}},
        {"levels 0-2", QStringLiteral("DEFAULT"), [](RiskFilter& f) { f.ImpactLevels = QStringLiteral("012"); }},
        {"opportunities only", QString(), [](RiskFilter& f) { f.Flags[RiskFilter::kRiskImpacts] = 0; }},
    };
    ui::GridModel m;
    m.setColumns(RiskImpactsGridColumns());
    for (const Case& k : cases) {
        RiskFilter f = openFilter();
        k.change(f);
        // One call reads the whole list; the single-item reading below, itself checked by the
        // tests above, gives the expected rows.
        const QHash<int, QList<QStringList>> all = GetROImpactsOfItems(items, f, k.sort);
        // The likelihoods must be those given in the list, since the level shown in a row depends
        // on them.
        for (const auto& [item, likelihood] : {std::pair{9, 3}, std::pair{10, 5}}) {
            GetROImpacts(m, item, likelihood, f, k.sort, 0);
            QList<QStringList> expected;
            for (int r = 0; r < m.count(); ++r) {
                QStringList cells;
                // All columns are compared, not just the criterion, so a cell put in the wrong
                // column by the batch reading is noticed too.
                for (int c = 0; c < m.columnCount(); ++c)
                    cells << m.cell(r, c);
                expected << cells;
            }
            EXPECT_EQ(all.value(item), expected) << k.what << " item " << item;
            // QHash::value() gives an empty list for an absent key, so the comparison above cannot
            // tell an empty entry from none. The rule is that an item whose impacts are all
            // filtered out has no entry.
            EXPECT_EQ(all.contains(item), !expected.isEmpty()) << k.what << " item " << item;
        }
        // Counts the entries beyond items 9 and 10: none of the 298 items without impacts may have
        // one.
        EXPECT_EQ(all.size(), int(all.contains(9)) + int(all.contains(10))) << k.what;
    }
    // An empty list of items must not end in a statement with nothing to look for; it gives an
    // empty result, and the count below shows that no box came up.
    EXPECT_TRUE(GetROImpactsOfItems({}, openFilter(), QString()).isEmpty());
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST_P(RiskModelTest, ImpactDetailsReadOneImpact)
{
    addImpact(9, 2, 4, true, 5, QStringLiteral("Loss of staff"));
    RiskImpactRecord r;
    ASSERT_TRUE(GetImpactDetails(9, 3, 2, r));
    EXPECT_EQ(r.fROItemID, 9);
    EXPECT_EQ(r.CriteriaName, QStringLiteral("People"));
    EXPECT_TRUE(r.IsOpportunity);
    EXPECT_EQ(r.Consequence, QStringLiteral("Major"));
    EXPECT_EQ(r.ImpactDetails, QStringLiteral("Loss of staff"));
    EXPECT_EQ(r.Mitigation, QStringLiteral("mitigate 2"));
    EXPECT_EQ(r.fQADocID, 5);
    EXPECT_EQ(r.DocTitle, QStringLiteral("QP-05 Plan"));
    // An impact that does not exist is no failure: the call returns true and hands back an emptied
    // record. The record still holds People from the call before, so this also proves that old
    // values are cleared. A caller has to look at fCriteriaID, or ask ImpactExists(), to know
    // whether there was a row.
    ASSERT_TRUE(GetImpactDetails(9, 3, 3, r));
    EXPECT_EQ(r.fCriteriaID, 0);
    EXPECT_TRUE(r.CriteriaName.isEmpty());
    EXPECT_TRUE(ImpactExists(9, 2));
    EXPECT_FALSE(ImpactExists(9, 3));
}

TEST_P(RiskModelTest, InPlaceWritesChangeOneColumnAndIgnoreMissingRows)
{
    addImpact(9, 1, 2);
    // The levels are read first because the writers take the old level as well as the new one and
    // refuse when the stored level differs from the old one.
    const int likelihood = value(QStringLiteral("SELECT fLikelihoodID FROM tblRisk_ItemsRegister WHERE ROItemID = 9")).toInt();
    const int residual = value(QStringLiteral("SELECT fResidualRiskID FROM tblRisk_ItemsRegister WHERE ROItemID = 9")).toInt();
    EXPECT_TRUE(UpdateROLikelihood(9, likelihood, 4));
    EXPECT_TRUE(UpdateROResidualRisk(9, residual, 3));
    EXPECT_TRUE(UpdateImpactConsequence(9, 1, 2, 5));
    // Item 0, the unknown item 77 and an impact that item 9 does not have: the writers return true
    // and do nothing, so a missing row is not reported as an error.
    EXPECT_TRUE(UpdateROLikelihood(0, 0, 1));
    EXPECT_TRUE(UpdateROLikelihood(77, 0, 1));
    EXPECT_TRUE(UpdateImpactConsequence(9, 3, 0, 1));
    EXPECT_EQ(value(QStringLiteral("SELECT fLikelihoodID FROM tblRisk_ItemsRegister WHERE ROItemID = 9")).toInt(), 4);
    EXPECT_EQ(value(QStringLiteral("SELECT fResidualRiskID FROM tblRisk_ItemsRegister WHERE ROItemID = 9")).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT fConsequenceID FROM tblRisk_Impacts WHERE fROItemID = 9")).toInt(), 5);
    // A neighbouring column of the same row keeps its text, and the next count shows that the
    // write to the missing impact has not inserted one.
    EXPECT_EQ(value(QStringLiteral("SELECT RODetails FROM tblRisk_ItemsRegister WHERE ROItemID = 9")).toString(),
              QStringLiteral("Item 9"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Impacts")), 1);
    // The rows come keyed by criterion id, so value(1) is the impact on criterion 1 as it stands
    // after the update to consequence 5.
    const RowAsRead shown = ReadROImpactRows(9).value(1);
    // The criterion's name is wording for the message and plays no part in finding the row:
    // "Safety" is passed for criterion 1 and the deletion goes through.
    EXPECT_TRUE(DeleteROImpact(9, 1, QStringLiteral("Safety"), shown));
    EXPECT_TRUE(DeleteROImpact(9, 1, QStringLiteral("Safety"), shown)) << "deleted already: nothing, no message";
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Impacts")), 0);
    EXPECT_EQ(prompt().boxCount(), 0);

    // From here on the database turns down updates of item 9. It comes after the successful
    // writes, which need the same table.
    refuse(QStringLiteral("tblRisk_ItemsRegister"), QStringLiteral("UPDATE"), QStringLiteral("NEW.ROItemID = 9"));
    // The old level 3 is the stored one, so the write passes the check for another user's change
    // and fails in the database itself. That is why the box carries the database's description.
    EXPECT_FALSE(UpdateROResidualRisk(9, 3, 0));
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Update Risk/Opportunity Residual Risk"));
    EXPECT_FALSE(prompt().lastBox().text.startsWith(QStringLiteral("Error ("))) << "the description alone";
}

// A level chosen in the grid is written against the level the grid read:
// another user's choice meanwhile is refused with a box, not written over.
TEST_P(RiskModelTest, InPlaceWritesRefuseALevelChangedMeanwhile)
{
    addImpact(9, 1, 2);
    // The stored levels are now 2 and 2, and 3 for the consequence, while the writes below claim
    // to have read 1, 1 and 2. Each one is out of date by exactly one level.
    conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET fLikelihoodID = 2, fResidualRiskID = 2 WHERE ROItemID = 9"));
    conn().exec(QStringLiteral("UPDATE tblRisk_Impacts SET fConsequenceID = 3 WHERE fROItemID = 9"));
    struct Case
    {
        const char* title;
        std::function<bool()> write;
        const char* check;
        int stored;
    };
    const Case cases[] = {
        {"ZAV - Update Risk/Opportunity Likelihood", [] { return UpdateROLikelihood(9, 1, 4); },
         "SELECT fLikelihoodID FROM tblRisk_ItemsRegister WHERE ROItemID = 9", 2},
        {"ZAV - Update Risk/Opportunity Residual Risk", [] { return UpdateROResidualRisk(9, 1, 4); },
         "SELECT fResidualRiskID FROM tblRisk_ItemsRegister WHERE ROItemID = 9", 2},
        {"ZAV - Update Impact Consequence", [] { return UpdateImpactConsequence(9, 1, 2, 5); },
         "SELECT fConsequenceID FROM tblRisk_Impacts WHERE fROItemID = 9", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Boxes add up over the test, so they are cleared for each case to make the count of 1
        // mean this write.
        prompt().clear();
        EXPECT_FALSE(c.write());
        ASSERT_EQ(prompt().boxCount(), 1);
        EXPECT_EQ(prompt().lastBox().title, QLatin1String(c.title));
        EXPECT_TRUE(prompt().lastBox().text.startsWith(QStringLiteral("Another user changed this record meanwhile")));
        // The message alone would not prove the refusal: the level must still be the other user's,
        // for example likelihood 2 and not the 4 asked for.
        EXPECT_EQ(value(QLatin1String(c.check)).toInt(), c.stored);
    }
}

TEST_P(RiskModelTest, TrackingLinesArePutOnTopWithTheShortDate)
{
    // Built from the same clock and short date format as the application uses, so the expected
    // text follows the settings of the machine.
    const QString today = sys::today().toString(sys::shortDateFormat());
    addItem(11, 1, QStringLiteral("old line\r\n"));
    UpdateROTracking(11, QStringLiteral(" Assigned to\tBob "));
    // The text is trimmed and its tab turned into a space, so one call adds one clean line: date,
    // two spaces, text, line end. The older text follows unchanged.
    EXPECT_EQ(tracking(11), today + QStringLiteral("  Assigned to Bob\r\nold line\r\n"));
    UpdateROTracking(9, QStringLiteral("first"));
    EXPECT_EQ(tracking(9), today + QStringLiteral("  first\r\n"));
    // Neither id has a row. The call has nothing to write and stays quiet, as the box count shows.
    UpdateROTracking(0, QStringLiteral("nothing"));
    UpdateROTracking(99, QStringLiteral("nothing"));
    EXPECT_EQ(prompt().boxCount(), 0);
}

// The impact writer as the dialog calls it, with the row read just before.
ImpactSaveResult saveImpact(const RiskImpactInput& in)
{
    // Reading right before the save means the row cannot be out of date. For a criterion without
    // an impact the read finds nothing, and the save then adds a row. It is a plain variable
    // because the save may mark it as changed meanwhile.
    RowAsRead read = ReadROImpactRow(in.riskID, in.criteriaID);
    return SaveROImpact(in, QStringLiteral("Ann Admin"), read);
}

TEST_P(RiskModelTest, ImpactSaveWritesTheRowAndItsTrackingLineTogether)
{
    const QString today = sys::today().toString(sys::shortDateFormat());
    RiskImpactInput in;
    in.riskID = 9;
    in.criteriaID = 2;
    in.criteriaName = QStringLiteral("People");
    in.isOpportunity = true;
    in.consequenceID = 4;
    in.details = QStringLiteral("  staff\tleave ");
    in.mitigation = QStringLiteral(" train ");
    // A negative document id is kept as it is, not turned into 0 or a positive one; the record
    // read below gives -12 again.
    in.qaDocID = -12;
    EXPECT_EQ(saveImpact(in), ImpactSaveResult::Added);
    RiskImpactRecord r;
    GetImpactDetails(9, 3, 2, r);
    EXPECT_EQ(r.ImpactDetails, QStringLiteral("staff leave"));
    EXPECT_EQ(r.Mitigation, QStringLiteral("train"));
    EXPECT_EQ(r.fQADocID, -12);
    EXPECT_TRUE(r.IsOpportunity);
    // Item 9 had no tracking text, so the whole field can be compared. After the second save this
    // line lies beneath the new one, and just the beginning is checked.
    EXPECT_EQ(tracking(9), today + QStringLiteral("  New Impact relating to People created by Ann Admin\r\n"));

    // Same item and criterion as before, so the save finds the row and updates it. The count of 1
    // below rules out a second impact for the pair.
    in.isOpportunity = false;
    EXPECT_EQ(saveImpact(in), ImpactSaveResult::Updated);
    EXPECT_TRUE(tracking(9).startsWith(today + QStringLiteral("  Impact relating to People updated by Ann Admin\r\n")));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblRisk_Impacts")), 1);

    // The tracking line refused: the impact is not stored either.
    refuse(QStringLiteral("tblRisk_ItemsRegister"), QStringLiteral("UPDATE"), QStringLiteral("NEW.ROItemID = 9"));
    // A criterion without an impact makes this an insertion, which the refusal does not touch, as
    // it sits on the item table. What fails is the tracking line, and the impact must go with it:
    // both are stored or neither is.
    in.criteriaID = 3;
    in.criteriaName = QStringLiteral("Reputation");
    EXPECT_EQ(saveImpact(in), ImpactSaveResult::Failed);
    EXPECT_FALSE(ImpactExists(9, 3));
    // The single box also tells that the two successful saves above raised none.
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Save Risk/Opportunity Impact"));
}

// The panel deletes an impact only as its grid read it: one another user
// rewrote after it was shown (on his own connection) stays, and the box
// names it by its criterion; the grid, read again, shows it as stored.
TEST_P(RiskModelTest, AnImpactIsDeletedOnlyAsTheGridShowedIt)
{
    addImpact(9, 1, 2);
    // A text and a level are changed in turn, so the comparison must cover more than the column
    // that a grid user can edit in place.
    const char* const changes[] = {"UPDATE tblRisk_Impacts SET Mitigation = 'Theirs' WHERE fROItemID = 9",
                                   "UPDATE tblRisk_Impacts SET fConsequenceID = 4 WHERE fROItemID = 9"};
    for (const char* change : changes) {
        prompt().clear();
        // Read before the other connection writes, or there would be nothing stale to refuse. In
        // the second round this read already holds "Theirs", so the new consequence alone is what
        // differs.
        const RowAsRead shown = ReadROImpactRows(9).value(1);
        {
            // The inner block ends the second connection before the deletion is tried. The helper
            // declared after it uses the connection and is therefore destroyed before it.
            const std::unique_ptr<db::Connection> other = openSecond();
            zavtest::FixtureWrites writes(*other);
            other->exec(QString::fromLatin1(change));
        }
        EXPECT_FALSE(DeleteROImpact(9, 1, QStringLiteral("Cost"), shown)) << change;
        EXPECT_TRUE(ImpactExists(9, 1)) << change;
        ASSERT_EQ(prompt().boxCount(), 1) << change;
        EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Delete Risk/Opportunity Impact"));
        EXPECT_EQ(prompt().lastBox().text,
                  QStringLiteral("The impact on Cost was changed by another user after it was shown, so it was not "
                                 "deleted. It is shown again as stored now."));
    }
    // Both of the other user's changes are still there, so neither refused deletion has put back a
    // value from its older read.
    EXPECT_EQ(ReadROImpactRows(9).value(1).value(QStringLiteral("Mitigation")).toString(), QStringLiteral("Theirs"));
    EXPECT_EQ(ReadROImpactRows(9).value(1).value(QStringLiteral("fConsequenceID")).toInt(), 4);
    prompt().clear();
    // The same deletion with a fresh read succeeds, which shows that the refusal came from the
    // stale row and leaves nothing blocked behind.
    EXPECT_TRUE(DeleteROImpact(9, 1, QStringLiteral("Cost"), ReadROImpactRows(9).value(1)));
    EXPECT_FALSE(ImpactExists(9, 1));
    EXPECT_EQ(prompt().boxCount(), 0);
}

// The impact dialog writes against the impact as it read it.
TEST_P(RiskModelTest, AStaleImpactDialogIsRefused)
{
    addImpact(9, 1, 2);
    RowAsRead read = ReadROImpactRow(9, 1);
    conn().exec(QStringLiteral("UPDATE tblRisk_Impacts SET Mitigation = 'Theirs' WHERE fROItemID = 9"));
    RiskImpactInput in;
    in.riskID = 9;
    in.criteriaID = 1;
    in.criteriaName = QStringLiteral("Cost");
    in.consequenceID = 2;
    in.mitigation = QStringLiteral("Mine");
    EXPECT_EQ(SaveROImpact(in, QStringLiteral("Ann Admin"), read), ImpactSaveResult::Failed);
    // Failed is also the result when the database refuses, as in the test with the tracking line.
    // This mark on the row that was passed in tells the caller that another user's change was the
    // reason.
    EXPECT_TRUE(read.changedMeanwhile);
    EXPECT_EQ(value(QStringLiteral("SELECT Mitigation FROM tblRisk_Impacts WHERE fROItemID = 9")).toString(),
              QStringLiteral("Theirs"));
    // An empty read says that there was no such impact. As one exists by now, the save is refused
    // here too and does not take "Mine" as the newer text.
    RowAsRead none;
    EXPECT_EQ(SaveROImpact(in, QStringLiteral("Ann Admin"), none), ImpactSaveResult::Failed);
    EXPECT_EQ(value(QStringLiteral("SELECT Mitigation FROM tblRisk_Impacts WHERE fROItemID = 9")).toString(),
              QStringLiteral("Theirs"));
}
