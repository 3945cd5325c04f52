// The incident reference lists on both engines: the fillers of types,
// severities, classifications and statuses, and the savers of the
// configuration grids with their keys numbered within a system.
#include "incidents/IncidentReferenceLists.h"
#include "lists/ConfigGridSaver.h"
#include "lists/ListsFixture.h"
#include "platform/db/Schema.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/GridModel.h"
#include "setup/SchemaUpgrade.h"
#include "support/GridTyping.h"

#include <QListWidget>

using namespace zav;
using namespace liststest;

namespace {

// Hands back a raw pointer that the caller has to own; SetUp passes it straight to a unique_ptr.
// The names become column keys with an empty second field, and their order fixes which
// TAB-separated cell of a row text belongs to which column.
ui::GridModel* newModel(std::initializer_list<const char*> columns)
{
    auto* model = new ui::GridModel;
    QList<ui::GridColumn> list;
    for (const char* c : columns)
        list << ui::GridColumn{QString::fromLatin1(c), QString()};
    model->setColumns(list);
    return model;
}

QStringList rowTexts(const ui::GridModel& model)
{
    return model.rowTexts();
}

class IncidentListsTest : public ListsDbTest
{
protected:
    // Leaves early when the base set-up skipped or failed, since everything below needs a working
    // database. In that case the three grid models stay null.
    void SetUp() override
    {
        ListsDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The savers check the level stored.
        logInAdministrator();
        // A system of its own, without the seeded lists, and a fourth one.
        insert(QStringLiteral("tblZAV_Systems"),
               {{"SystemID", 4}, {"SystemCode", "ISO 50001"}, {"SystemName", "Energy"}, {"Active", 1}});
        // System 5 gets no types or severities here, so the tests use it for the case where keys
        // start from scratch. System 4 gets types below but no severities.
        insert(QStringLiteral("tblZAV_Systems"),
               {{"SystemID", 5}, {"SystemCode", "ISO 27001"}, {"SystemName", "Security"}, {"Active", 1}});
        // The same type ids 1 to 3 exist in the seeded systems 2 and 3, which shows that a type is
        // known by its system and id together. The lower-case "burn" and the inactive "Near miss"
        // are there for the sorting and active-only checks.
        for (const auto& [id, name, active] :
             {std::tuple{1, "Spill", 1}, std::tuple{2, "Near miss", 0}, std::tuple{3, "burn", 1}})
            insert(QStringLiteral("tblHSE_IHType"),
                   {{"IHTypeID", id}, {"IHType", name}, {"fSystemID", 4}, {"Active", active}});
        // The row texts given to addItems must follow these column orders cell by cell, because
        // the tests write them as plain TAB-separated strings.
        types.reset(newModel({"IHTypeID", "IHType", "Active"}));
        severities.reset(newModel({"IHSeverityID", "IHSeverity", "IHSeverityDefinition", "Active"}));
        classes.reset(newModel({"ID", "Code", "Classification", "Description", "SystemID", "SystemName", "IHTypeID",
                                "IHType", "Active"}));
    }

    // Gives one string per record, its fields joined by "|" and a NULL shown as <null>, so stored
    // values can be compared apart from the order or text of the grid.
    QStringList typeRows(int system)
    {
        return rows(QStringLiteral("SELECT IHTypeID, IHType, Active FROM tblHSE_IHType WHERE fSystemID = %1 "
                                   "ORDER BY IHTypeID")
                        .arg(system));
    }
    // The fields come out as id, name, definition, ranking and active. The ranking has no column
    // in the grid model, so this is where the tests see which one the saver gave.
    QStringList severityRows(int system)
    {
        return rows(QStringLiteral("SELECT IHSeverityID, Severity, SeverityDefinition, SeverityRanking, Active "
                                   "FROM tblHSE_IHSeverity WHERE fSystemID = %1 ORDER BY IHSeverityID")
                        .arg(system));
    }
    // Reads the whole table with no system filter, because classification keys run through all
    // systems, unlike those of types and severities.
    QStringList classRows()
    {
        return rows(QStringLiteral("SELECT ID, Code, Classification1, Description, fSystemID, fTypeID, Active "
                                   "FROM tblHSE_IHClassifications1 ORDER BY ID"));
    }
    // A null code is stored as NULL and an empty one as an empty string, so both forms can be
    // tried in the lists. System 0 or type 0 marks a classification common to all systems or all
    // types. The description is derived from the name: "Chemical" gives "About Chemical".
    void addClass(int id, const char* code, const char* name, int system, int type, int active)
    {
        insert(QStringLiteral("tblHSE_IHClassifications1"),
               {{"ID", id}, {"Code", code ? QVariant(QString::fromLatin1(code)) : QVariant()}, {"Classification1", name},
                {"Description", QStringLiteral("About %1").arg(QString::fromLatin1(name))}, {"fSystemID", system},
                {"fTypeID", type}, {"Active", active}});
    }

    std::unique_ptr<ui::GridModel> types, severities, classes;
};

// --- the seeded lists ------------------------------------------------------------

TEST_P(IncidentListsTest, ANewDatabaseHoldsTheStatusesAndEverySystemButTheFirstItsTypesAndSeverities)
{
    EXPECT_EQ(rows(QStringLiteral("SELECT IHStatusID, IHStatus FROM tblHSE_IHStatus ORDER BY IHStatusID")),
              (QStringList{QStringLiteral("1|Raised"), QStringLiteral("2|Initial Response"),
                           QStringLiteral("3|Preparing Investigation"), QStringLiteral("4|Under Investigation"),
                           QStringLiteral("5|Actions Initiated"), QStringLiteral("6|Providing Feedback"),
                           QStringLiteral("7|Closed")}));
    // Keys start again at 1 in each system, so both systems hold equal rows.
    for (int system : {2, 3}) {
        EXPECT_EQ(typeRows(system), (QStringList{QStringLiteral("1|Accident|1"), QStringLiteral("2|Incident|1"),
                                                 QStringLiteral("3|Hazard|1")}));
        // The seeded definitions are NULL, not empty, and each ranking equals its id. Later tests
        // rely on both, for instance to tell an untouched definition from one saved blank.
        EXPECT_EQ(severityRows(system),
                  (QStringList{QStringLiteral("1|Catastrophic|<null>|1|1"), QStringLiteral("2|Major|<null>|2|1"),
                               QStringLiteral("3|Moderate|<null>|3|1"), QStringLiteral("4|Minor|<null>|4|1"),
                               QStringLiteral("5|Insignificant|<null>|5|1")}));
    }
    EXPECT_TRUE(typeRows(1).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblHSE_IHSeverity WHERE fSystemID = 1")), 0);
    for (int level : {1, 2, 3})
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblHSE_IHClassifications%1").arg(level)), 0);
}

TEST_P(IncidentListsTest, AnOlderDatabaseGainsTheIncidentListsWithTheirFirstRows)
{
    // Start again from a database made without the incident lists.
    const QStringList incidentTables = {QStringLiteral("tblHSE_IHType"), QStringLiteral("tblHSE_IHSeverity"),
                                        QStringLiteral("tblHSE_IHClassifications1"),
                                        QStringLiteral("tblHSE_IHClassifications2"),
                                        QStringLiteral("tblHSE_IHClassifications3"), QStringLiteral("tblHSE_IHStatus")};
    // The fixture's database already has these tables, so they are dropped to give the upgrade
    // something to add.
    for (const QString& table : incidentTables)
        conn().exec(QStringLiteral("DROP TABLE ") + table);
    const SchemaChanges changes = UpgradeSchema(conn(), ZavSchema(), QStringLiteral("3.2.0"));
    // Both name lists are sorted before the comparison, so the order in which the upgrade creates
    // the tables does not matter.
    QStringList added = changes.tables;
    added.sort();
    QStringList expected = incidentTables;
    expected.sort();
    EXPECT_EQ(added, expected);
    // The upgrade must also fill the tables it adds. The counts match a new database: seven
    // statuses, three types and five severities per seeded system.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblHSE_IHStatus")), 7);
    EXPECT_EQ(typeRows(3).size(), 3);
    EXPECT_EQ(severityRows(2).size(), 5);
}

// --- types -----------------------------------------------------------------------

TEST_P(IncidentListsTest, TypesFillByNameWithTheirPreselectionAndBlankRow)
{
    struct Case
    {
        // "select" is the type id to preselect and "current" the row expected to be chosen,
        // counted from 0 with the blank row included; -1 means that nothing is chosen.
        int system, select;
        bool blank, activeOnly;
        QStringList rows;
        int current;
        QString text;
    };
    // The order is by name without regard to case, so burn comes before Near miss and Spill. With
    // id 1 wanted, Spill is the third row and current is 2. When the wanted id is not listed, the
    // choice falls on the first row, whether that is the blank one or burn. System 5 has no types,
    // which leaves an empty list with no row chosen.
    const Case cases[] = {
        {4, 3, false, false, {"3\tburn\t1", "2\tNear miss\t0", "1\tSpill\t1"}, 0, "burn"},
        {4, 1, false, false, {"3\tburn\t1", "2\tNear miss\t0", "1\tSpill\t1"}, 2, "Spill"},
        // Not listed: the blank row is chosen and shows one space.
        {4, 9, true, false, {"0\t ", "3\tburn\t1", "2\tNear miss\t0", "1\tSpill\t1"}, 0, " "},
        // An inactive type is not offered, nor preselected.
        {4, 2, false, true, {"3\tburn\t1", "1\tSpill\t1"}, 0, "burn"},
        {5, 0, false, false, {}, -1, ""},
    };
    // One combo serves all cases, so each fill also has to replace the rows and the text left by
    // the case before.
    ui::DataCombo combo;
    combo.setColumns(QStringList{QStringLiteral("TypeID"), QStringLiteral("Type"), QStringLiteral("Active")},
                     QStringLiteral("Type"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system << "/" << c.select);
        GetIncidentTypes(combo, c.system, c.select, c.blank, c.activeOnly);
        EXPECT_EQ(combo.gridModel()->rowTexts(), c.rows);
        EXPECT_EQ(combo.currentRow(), c.current);
        EXPECT_EQ(combo.text(), c.text);
        // The grid overload must list the same rows as the combo, blank row included.
        GetIncidentTypes(*types, c.system, c.select, c.blank, c.activeOnly);
        EXPECT_EQ(rowTexts(*types), c.rows);
    }
    // An empty list or an id that is not found counts as a normal result and brings up no message.
    EXPECT_TRUE(prompt->boxes().isEmpty());
}

// With no stored rows to match, the ids in the grid are ignored: 7, 0 and a blank cell become keys
// 1, 2 and 3 by position.
TEST_P(IncidentListsTest, TypesOfASystemWithoutRowsAreNumberedFromOneInGridOrder)
{
    types->addItems({QStringLiteral("7\tFall\t-1"), QStringLiteral("0\t Slip  Trip \t-1"), QStringLiteral("\tSpark\t0")});
    ASSERT_TRUE(SaveAIHTypes(*types, 5));
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    // The outer spaces go (a grid cell holds no TAB: the grid turns them
    // into spaces); the check box is stored as it comes.
    EXPECT_EQ(typeRows(5), (QStringList{QStringLiteral("1|Fall|-1"), QStringLiteral("2|Slip  Trip|-1"),
                                        QStringLiteral("3|Spark|0")}));
    EXPECT_EQ(typeRows(4).size(), 3) << "other systems keep their own";
}

// System 4 holds ids 1 to 3, so rows with those ids are updated in place, and the others take the
// next keys in grid order: Cut gets 4 and Strain 5, not the 8 in its cell. Near miss is missing
// from the grid and stays stored, so leaving a row out does not delete it.
TEST_P(IncidentListsTest, TypesAreMatchedByTheirHiddenIdsWithinTheirSystem)
{
    zavtest::AddTypedRows(*types, {QStringLiteral("3\tBurns\t0"),      // renamed, keeps its key
                                   QStringLiteral("0\tCut\t-1"),       // new
                                   QStringLiteral("8\tStrain\t-1"),    // an id the system lacks: new
                                   QStringLiteral("1\tSpill\t-1")});
    ConfigGridOutcome outcome;
    ASSERT_TRUE(SaveAIHTypes(*types, 4, &outcome));
    EXPECT_EQ(typeRows(4), (QStringList{QStringLiteral("1|Spill|-1"), QStringLiteral("2|Near miss|0"),
                                        QStringLiteral("3|Burns|0"), QStringLiteral("4|Cut|-1"),
                                        QStringLiteral("5|Strain|-1")}));
    EXPECT_TRUE(outcome.refusedRows.isEmpty());
    // The outcome maps the grid row, counted from 0, to the key it was given. Rows 0 and 3 were
    // updates and do not appear.
    EXPECT_EQ(outcome.addedKeys, (QHash<int, qint64>{{1, 4}, {2, 5}}));
    // The seeded systems' type 3 is untouched.
    EXPECT_EQ(typeRows(2).value(2), QStringLiteral("3|Hazard|1"));
}

// Names are compared trimmed and without regard to case, against stored rows as well as rows saved
// a moment earlier: "cut " clashes with the new Cut and SPILL with the stored Spill. A refusal is
// shown to the user, yet the save goes on and still returns true.
TEST_P(IncidentListsTest, ADuplicateTypeIsRefusedAndTheRowsAfterItAreStored)
{
    types->addItems({QStringLiteral("0\tCut\t-1"), QStringLiteral("0\tcut \t-1"), QStringLiteral("0\tSPILL\t-1"),
                     QStringLiteral("0\tBruise\t-1")});
    ConfigGridOutcome outcome;
    ASSERT_TRUE(SaveAIHTypes(*types, 4, &outcome));
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("ZAV - Save AIH Types|Type cut already exists for this ZAV System."),
                                    QStringLiteral("ZAV - Save AIH Types|Type SPILL already exists for this ZAV System.")}));
    // A refused row uses its number up, as the next key was taken for it.
    EXPECT_EQ(typeRows(4).mid(3), (QStringList{QStringLiteral("4|Cut|-1"), QStringLiteral("7|Bruise|-1")}));
    // Cut takes 4, the two refused rows use up 5 and 6, and Bruise gets 7. Both outcome members
    // count grid rows from 0.
    EXPECT_EQ(outcome.refusedRows, (QList<int>{1, 2}));
    EXPECT_EQ(outcome.addedKeys, (QHash<int, qint64>{{0, 4}, {3, 7}}));
}

// Unlike a duplicate, any other error ends the save: it returns false, shows one box under the
// saver's own title and takes back the rows already written in that call.
TEST_P(IncidentListsTest, AnyOtherFailureOfASaverIsReportedAndStoresNothing)
{
    struct Case
    {
        const char* title;
        std::function<bool()> save;
        const char* table;
    };
    // In each grid a good row comes first and a row with a 300-character name makes the save fail.
    // If the first row stayed stored, the count after the save would be one higher.
    types->addItems({QStringLiteral("0\tCut\t-1"), QStringLiteral("0\t") + QString(300, QLatin1Char('x'))});
    severities->addItems({QStringLiteral("0\tMild\t\t-1"), QStringLiteral("0\t") + QString(300, QLatin1Char('x'))});
    classes->addItems({QStringLiteral("0\t\tFall\t\t4\tEnergy\t0\t\t-1"),
                       QStringLiteral("0\t\t") + QString(300, QLatin1Char('x'))});
    const Case cases[] = {
        {"ZAV - Save AIH Types", [&] { return SaveAIHTypes(*types, 4); }, "tblHSE_IHType"},
        {"ZAV - Save AIH Severities", [&] { return SaveAIHSeverities(*severities, 4); }, "tblHSE_IHSeverity"},
        {"ZAV - Save AIH Classifications", [&] { return SaveAIHClassifications(*classes); }, "tblHSE_IHClassifications1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Clears the box of the case before, so that the count of one below belongs to this save
        // alone.
        prompt->clear();
        const int before = count(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(c.table)));
        EXPECT_FALSE(c.save());
        ASSERT_EQ(prompt->boxCount(), 1);
        EXPECT_EQ(prompt->lastBox().title, QLatin1String(c.title));
        EXPECT_TRUE(prompt->lastBox().text.startsWith(QStringLiteral("Error ("))) << prompt->lastBox().text.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(c.table))), before);
    }
}

// --- severities --------------------------------------------------------------------

TEST_P(IncidentListsTest, SeveritiesFillInRankingOrderEitherWay)
{
    // The fourth argument sets the direction: true lists from ranking 1 up, false from the highest
    // ranking down. The fifth leaves out inactive severities. A NULL definition arrives in the
    // grid as an empty cell.
    GetIncidentSeverityList(2, *severities, 4, true, false);
    EXPECT_EQ(rowTexts(*severities).first(), QStringLiteral("1\tCatastrophic\t\t1"));
    EXPECT_EQ(rowTexts(*severities).last(), QStringLiteral("5\tInsignificant\t\t1"));

    conn().exec(QStringLiteral("UPDATE tblHSE_IHSeverity SET Active = 0 WHERE fSystemID = 2 AND IHSeverityID = 5"));
    ui::DataCombo combo;
    combo.setColumns(QStringList{QStringLiteral("SeverityID"), QStringLiteral("Severity"),
                                 QStringLiteral("SeverityDefinition"), QStringLiteral("Active")},
                     QStringLiteral("Severity"));
    // Going down from ranking 5 without the inactive Insignificant, the list starts with Minor.
    GetIncidentSeverityList(2, combo, 4, false, true);
    QStringList names;
    for (int r = 0; r < combo.rowCount(); ++r)
        names << combo.cellText(r, QStringLiteral("Severity"));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Minor"), QStringLiteral("Moderate"), QStringLiteral("Major"),
                                  QStringLiteral("Catastrophic")}));
    EXPECT_EQ(combo.text(), QStringLiteral("Minor"));
    GetIncidentSeverityList(2, combo, 5, false, true);
    EXPECT_EQ(combo.currentRow(), 0) << "an inactive severity is not preselected";
    // System 5 has no severities, and the rows and text from the previous fill must go. Asking for
    // a blank row makes no difference to this grid-style list, which stays empty.
    GetIncidentSeverityList(5, combo, 0, true, false);
    EXPECT_EQ(combo.rowCount(), 0);
    EXPECT_EQ(combo.text(), QString());
    EXPECT_TRUE(prompt->boxes().isEmpty());
}

TEST_P(IncidentListsTest, SeverityItemsTickTheChosenIdsOnly)
{
    // Ids 12 and 13 share digits with 1, 2 and 3, so ticking by a plain text search for the digits
    // would show up. Both are inactive and rank above the seeded five.
    for (int id : {12, 13})
        insert(QStringLiteral("tblHSE_IHSeverity"), {{"IHSeverityID", id}, {"Severity", QStringLiteral("Level %1").arg(id)},
                                                      {"SeverityRanking", id}, {"fSystemID", 2}, {"Active", 0}});
    QListWidget list;
    // This item must be gone after the fill, which replaces the list and does not append to it.
    list.addItem(QStringLiteral("left over"));
    // The chosen ids come in one string, each between semicolons. Only whole ids may match: 12 is
    // ticked, while 1, 2 and 13 are not.
    GetIncidentSeverityItems(2, list, QStringLiteral(";3;12;"));
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << QStringLiteral("%1=%2%3")
                     .arg(list.item(i)->text())
                     .arg(list.item(i)->data(Qt::UserRole).toInt())
                     .arg(list.item(i)->checkState() == Qt::Checked ? QStringLiteral(" ticked") : QString());
    // Items run from the highest ranking down and include inactive severities. Each carries its
    // severity id under Qt::UserRole, which is how a caller gets from a ticked line back to the
    // record.
    EXPECT_EQ(items, (QStringList{QStringLiteral("Level 13=13"), QStringLiteral("Level 12=12 ticked"),
                                  QStringLiteral("Insignificant=5"), QStringLiteral("Minor=4"),
                                  QStringLiteral("Moderate=3 ticked"), QStringLiteral("Major=2"),
                                  QStringLiteral("Catastrophic=1")}));
}

// The ranking is the row's place from the top, while keys for new rows are handed out from the
// bottom up. Trivial, the sixth row, gets ranking 6 and key 7; Negligible, the seventh, gets
// ranking 7 and key 6.
TEST_P(IncidentListsTest, SeverityRankingsFollowTheGridAndNewKeysCountFromTheFoot)
{
    GetIncidentSeverityList(2, *severities, 0, true, false);
    // Major one place up, and two new rows below.
    const QStringList catastrophic = severities->rowText(0).split(QLatin1Char('\t'));
    // Both rows are copied out before either is overwritten. The swap moves the hidden id along
    // with the other cells, so the saver sees two known severities in new places and changes their
    // rankings, not their names.
    const QStringList major = severities->rowText(1).split(QLatin1Char('\t'));
    for (int c = 0; c < major.size(); ++c) {
        severities->setCell(0, c, major.at(c));
        severities->setCell(1, c, catastrophic.at(c));
    }
    // Severities store the check box as 1 or 0, so -1 becomes 1 and "false" becomes 0, whereas
    // types keep the -1 as it is.
    zavtest::AddTypedRows(*severities, {QStringLiteral("0\tTrivial\tNo harm\t-1"), QStringLiteral("0\t Negligible\t\tfalse")});
    ASSERT_TRUE(SaveAIHSeverities(*severities, 2));
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    // The ids stay with their rows; the lowest new row has the smaller key;
    // the cells nobody changed stay as stored.
    EXPECT_EQ(severityRows(2),
              (QStringList{QStringLiteral("1|Catastrophic|<null>|2|1"), QStringLiteral("2|Major|<null>|1|1"),
                           QStringLiteral("3|Moderate|<null>|3|1"), QStringLiteral("4|Minor|<null>|4|1"),
                           QStringLiteral("5|Insignificant|<null>|5|1"), QStringLiteral("6|Negligible||7|0"),
                           QStringLiteral("7|Trivial|No harm|6|1")}));
}

// With nothing stored for the system, key and ranking are both the place from the top, and the 4
// in the first id cell is ignored. This differs from adding to an existing list, where new keys
// count from the bottom.
TEST_P(IncidentListsTest, SeveritiesOfASystemWithoutRowsTakeTheirPlaceFromTheTopAsKey)
{
    severities->addItems({QStringLiteral("4\tHigh\tHarm\t-1"), QStringLiteral("0\tMedium\t\t-1"),
                          QStringLiteral("0\tLow\t\t0")});
    ASSERT_TRUE(SaveAIHSeverities(*severities, 5));
    EXPECT_EQ(severityRows(5), (QStringList{QStringLiteral("1|High|Harm|1|1"), QStringLiteral("2|Medium||2|1"),
                                            QStringLiteral("3|Low||3|0")}));
    // A second system may use the same numbers and names.
    ASSERT_TRUE(SaveAIHSeverities(*severities, 4));
    // The whole rows agree, ids included, since the same grid saved for another empty system is
    // numbered from 1 again.
    EXPECT_EQ(severityRows(4), severityRows(5));
}

// --- classifications ----------------------------------------------------------------

TEST_P(IncidentListsTest, LevelOneCombosListTheSystemsAndTypesOwnAndTheCommonOnes)
{
    // The six rows differ in system, type, code and active flag. For system 3 and type 0, rows 1,
    // 2 and 5 qualify; rows 3 and 6 belong to type 2, and row 4 to system 2. Asking for type 2
    // adds rows 3 and 6 to the common ones.
    addClass(1, "C1", "Chemical", 3, 0, 1);
    addClass(2, nullptr, "Any system", 0, 0, 1);
    addClass(3, "T2", "Typed", 3, 2, 1);
    addClass(4, "X", "Other system", 2, 0, 1);
    addClass(5, "", "Inactive", 3, 0, 0);
    addClass(6, "A", "all types of 3 in 0", 0, 2, 1);
    ui::DataCombo combo;
    combo.setColumns(QStringList{QStringLiteral("ClassificationID"), QStringLiteral("Classification")},
                     QStringLiteral("Classification"));
    struct Case
    {
        int system, type, select;
        bool blank, activeOnly;
        QStringList rows;
        QString text;
    };
    // The order follows the classification name, not the code. A missing or empty code still
    // leaves the separator, as in " - Any system". The blank row shows empty text here, where the
    // type list shows one space. An unknown id such as 99 falls back to the blank row.
    const Case cases[] = {
        {3, 0, 0, false, false, {"2\t - Any system", "1\tC1 - Chemical", "5\t - Inactive"}, "2\t - Any system"},
        {3, 0, 1, true, true, {"0\t", "2\t - Any system", "1\tC1 - Chemical"}, "1\tC1 - Chemical"},
        {3, 2, 3, true, true, {"0\t", "6\tA - all types of 3 in 0", "2\t - Any system", "1\tC1 - Chemical", "3\tT2 - Typed"},
         "3\tT2 - Typed"},
        {3, 0, 99, true, true, {"0\t", "2\t - Any system", "1\tC1 - Chemical"}, "0\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system << "/" << c.type << "/" << c.select);
        GetIncidentClassifications1(combo, c.system, c.type, c.select, c.blank, c.activeOnly);
        EXPECT_EQ(combo.gridModel()->rowTexts(), c.rows);
        // The expected text is written as a whole row, so the id before the TAB is cut off: "1\tC1
        // - Chemical" leaves "C1 - Chemical".
        EXPECT_EQ(combo.text(), c.text.section(QLatin1Char('\t'), 1));
    }
}

// Type names are looked up by system and type together: type 1 is Spill in system 4 although it is
// Accident in the seeded ones. A type that its system lacks, such as 9 in system 2, keeps its
// number and gets an empty name, and the row is still listed.
TEST_P(IncidentListsTest, TheLevelOneGridListsEveryClassificationWithItsSystemAndTypeNames)
{
    addClass(1, "C1", "Chemical", 3, 2, 1);
    addClass(2, nullptr, "Any system", 0, 0, 0);
    addClass(3, "T", "type of another system", 2, 9, 1);
    addClass(4, "E", "Energy use", 4, 1, -1);
    // System 3 and type 1 are passed, yet all four rows come back: in the grid these arguments do
    // not narrow the list. The order is by classification name.
    GetIncidentClassifications1(*classes, 3, 1, 4, false, false);
    EXPECT_EQ(rowTexts(*classes),
              (QStringList{QStringLiteral("2\t\tAny system\tAbout Any system\t0\t\t0\t\t0"),
                           QStringLiteral("1\tC1\tChemical\tAbout Chemical\t3\tEnvironment\t2\tIncident\t1"),
                           QStringLiteral("4\tE\tEnergy use\tAbout Energy use\t4\tEnergy\t1\tSpill\t-1"),
                           QStringLiteral("3\tT\ttype of another system\tAbout type of another system\t2\tSafety\t9\t\t1")}));
    // Any Active value other than 0 counts as active, so the row with -1 is kept along with the
    // two holding 1, and row 2 drops out.
    GetIncidentClassifications1(*classes, 0, 0, 0, false, true);
    EXPECT_EQ(classes->count(), 3) << "the classification's own Active decides";
}

// The cells 9, 0 and 4 are ignored and the keys become 1, 2 and 3 across all systems. The check
// box is stored as 1 or 0, with a blank cell read as 0, and a blank code goes in as an empty
// string.
TEST_P(IncidentListsTest, LevelOneSavesIntoAnEmptyTableNumberFromOneWhateverTheIdCells)
{
    classes->addItems({QStringLiteral("9\tA1\tFall\tFrom height\t2\tSafety\t1\tAccident\t-1"),
                       QStringLiteral("0\t\t Burn\t\t3\tEnvironment\t0\t\t"),
                       QStringLiteral("4\t\tNoise\t\t0\t\t0\t\tfalse")});
    ASSERT_TRUE(SaveAIHClassifications(*classes));
    EXPECT_EQ(classRows(), (QStringList{QStringLiteral("1|A1|Fall|From height|2|1|1"), QStringLiteral("2||Burn||3|0|0"),
                                        QStringLiteral("3||Noise||0|0|0")}));
}

// The highest key is 12, so New one gets 13 and the unknown id 40 becomes 14. The refused row uses
// up 15, which leaves 16 for Last. Row 5 is not in the grid and stays as it was.
TEST_P(IncidentListsTest, LevelOneSavesChangeKnownRowsAndAddTheOthersAfterTheHighestKey)
{
    addClass(12, "K", "Kept", 2, 1, 1);
    addClass(5, "U", "Untouched", 3, 0, 1);
    zavtest::AddTypedRows(*classes, {QStringLiteral("0\tN1\tNew one\t\t2\tSafety\t2\tIncident\t-1"),
                       QStringLiteral("12\tK2\tKept renamed\tnow\t3\tEnvironment\t3\tHazard\t0"),
                       QStringLiteral("40\t\tUnknown id\t\t0\t\t0\t\t-1"),
                       QStringLiteral("0\t\tkept RENAMED\t\t3\tEnvironment\t0\t\t-1"),
                       QStringLiteral("0\t\tLast\t\t3\tEnvironment\t0\t\t-1")});
    ConfigGridOutcome outcome;
    ASSERT_TRUE(SaveAIHClassifications(*classes, &outcome));
    // The clash is with the name and system that row 12 received earlier in the same save. The
    // types differ, 3 against 0, so name and system alone decide what a duplicate is.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("ZAV - Save AIH Classifications|Classification kept RENAMED already "
                                                  "exists for ZAV System Environment.")});
    EXPECT_EQ(classRows(), (QStringList{QStringLiteral("5|U|Untouched|About Untouched|3|0|1"),
                                        QStringLiteral("12|K2|Kept renamed|now|3|3|0"),
                                        QStringLiteral("13|N1|New one||2|2|1"), QStringLiteral("14||Unknown id||0|0|1"),
                                        QStringLiteral("16||Last||3|0|1")}));
    EXPECT_EQ(outcome.refusedRows, QList<int>{3});
}

TEST_P(IncidentListsTest, LevelsTwoAndThreeListTheirParentsOwnAndTheCommonOnes)
{
    const std::tuple<int, int, const char*, const char*, int> rows2[] = {
        {1, 7, "B", "Burn", 1}, {2, 0, "", "General", 1}, {3, 8, "X", "Other parent", 1}, {4, 7, nullptr, "Old", 0}};
    // Levels two and three are alike except for the number in their names, so the same rows go
    // into both: level 2 points to its parent through fClassification1ID, level 3 through
    // fClassification2ID.
    for (const auto& [id, parent, code, name, active] : rows2) {
        for (int level : {2, 3})
            insert(QStringLiteral("tblHSE_IHClassifications%1").arg(level),
                   {{"ID", id}, {QStringLiteral("fClassification%1ID").arg(level - 1), parent},
                    {"Code", code ? QVariant(QString::fromLatin1(code)) : QVariant()},
                    {QStringLiteral("Classification%1").arg(level), name}, {"Active", active}});
    }
    ui::DataCombo combo;
    combo.setColumns(QStringList{QStringLiteral("ClassificationID"), QStringLiteral("Classification")},
                     QStringLiteral("Classification"));
    for (int level : {2, 3}) {
        SCOPED_TRACE(level);
        // The two fillers share one signature, which lets a single set of checks run on either
        // through a function pointer.
        const auto fill = level == 2 ? GetIncidentClassifications2 : GetIncidentClassifications3;
        // Parent 7 gets its own rows and those of parent 0, but not the one under parent 8. Unlike
        // level one, an empty code drops the separator as well, giving "General".
        fill(combo, 7, 1, true, true);
        EXPECT_EQ(combo.gridModel()->rowTexts(),
                  (QStringList{QStringLiteral("0\t"), QStringLiteral("1\tB - Burn"), QStringLiteral("2\tGeneral")}));
        EXPECT_EQ(combo.text(), QStringLiteral("B - Burn"));
        fill(combo, 7, 50, true, true);
        EXPECT_EQ(combo.currentRow(), 0);
        EXPECT_EQ(combo.text(), QString());
        // Without a blank row the unknown id 50 falls back to the first listed row. Old shows up
        // because inactive rows are now wanted, and its NULL code drops the separator too.
        fill(combo, 7, 50, false, false);
        EXPECT_EQ(combo.gridModel()->rowTexts(),
                  (QStringList{QStringLiteral("1\tB - Burn"), QStringLiteral("2\tGeneral"), QStringLiteral("4\tOld")}));
        EXPECT_EQ(combo.text(), QStringLiteral("B - Burn"));
        // With parent 0 just the common rows are left.
        fill(combo, 0, 2, false, true);
        EXPECT_EQ(combo.gridModel()->rowTexts(), QStringList{QStringLiteral("2\tGeneral")});
    }
}

// --- statuses -----------------------------------------------------------------------

TEST_P(IncidentListsTest, StatusesFillACombosAndTheStatusNames)
{
    // The names live in a global array that outlasts a single test, so it is filled with a marker
    // first. Entries still holding the marker afterwards were not written by the filler.
    gIHStatusNames.fill(QStringLiteral("stale"));
    GetIncidentStatusList();
    EXPECT_EQ(gIHStatusNames[0], QStringLiteral("stale")) << "entry 0 is never written";
    EXPECT_EQ(gIHStatusNames[1], QStringLiteral("Raised"));
    EXPECT_EQ(gIHStatusNames[7], QStringLiteral("Closed"));
    EXPECT_EQ(gIHStatusNames[8], QStringLiteral("stale"));

    ui::DataCombo combo;
    combo.setColumns(QStringList{QStringLiteral("StatusID"), QStringLiteral("Status")}, QStringLiteral("Status"));
    GetIncidentStatusList(combo, 4);
    EXPECT_EQ(combo.rowCount(), 7);
    EXPECT_EQ(combo.text(), QStringLiteral("Under Investigation"));
    // No status has id 0, so the first row is chosen.
    GetIncidentStatusList(combo, 0);
    EXPECT_EQ(combo.text(), QStringLiteral("Raised"));
    EXPECT_TRUE(prompt->boxes().isEmpty());

    // Room for eight names: a ninth status is reported.
    for (int id : {8, 9, 10})
        insert(QStringLiteral("tblHSE_IHStatus"), {{"IHStatusID", id}, {"IHStatus", QStringLiteral("Extra %1").arg(id)}});
    // Nine statuses remain: 1, 2 and 4 to 10. Entry 3 therefore receives id 4, entry 8 receives id
    // 9, and id 10 is the ninth that finds no room. The gap shows that a name's entry follows its
    // position, not its id.
    conn().exec(QStringLiteral("DELETE FROM tblHSE_IHStatus WHERE IHStatusID = 3"));
    GetIncidentStatusList();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("ZAV - Get Incident Status List|Error (9) Subscript out of range")});
    EXPECT_EQ(gIHStatusNames[3], QStringLiteral("Under Investigation")) << "the n-th row goes into entry n";
    EXPECT_EQ(gIHStatusNames[8], QStringLiteral("Extra 9"));
}

// The blank row goes in before the query runs, so it is still there and chosen after the error,
// and the user gets one message instead of an exception reaching the caller.
TEST_P(IncidentListsTest, AFillerFailureIsReportedAndKeepsWhatItHad)
{
    conn().exec(QStringLiteral("DROP TABLE tblHSE_IHType"));
    ui::DataCombo combo;
    combo.setColumns(QStringList{QStringLiteral("TypeID"), QStringLiteral("Type")}, QStringLiteral("Type"));
    GetIncidentTypes(combo, 2, 0, true, true);
    ASSERT_EQ(prompt->boxCount(), 1);
    EXPECT_EQ(prompt->lastBox().title, QStringLiteral("ZAV - Get Incident Types"));
    EXPECT_TRUE(prompt->lastBox().text.startsWith(QStringLiteral("Error (")));
    EXPECT_EQ(combo.gridModel()->rowTexts(), QStringList{QStringLiteral("0\t ")});
    EXPECT_EQ(combo.currentRow(), 0);
}

// The TEST_P bodies above run only through an instantiation, which supplies the parameter for each
// run.
ZAV_INSTANTIATE_DB_TEST(IncidentListsTest);

}  // namespace
