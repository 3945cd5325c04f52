/*
 * Saves grids of reference lists to the database and checks the stored rows, the return value and
 * the boxes shown. A grid is built in one of two ways: as loaded, where only later edits count as
 * changes, or as typed, where every cell does. The savers use that difference to leave alone what
 * the user did not touch and to notice what somebody else changed meanwhile. A duplicate name
 * costs only its own row, while other failures undo the whole save. The user's level is taken from
 * the database, so a stored Administrator is logged in before each test.
 */
#include "ListsFixture.h"
#include "lists/ReferenceSavers.h"
#include "platform/ui/GridModel.h"

using namespace zav;
using liststest::ListsDbTest;

namespace {

// Adds the stored login the savers need, builders for both kinds of grid and a reader for whole
// tables.
class ReferenceSaversTest : public ListsDbTest
{
protected:
    void SetUp() override
    {
        ListsDbTest::SetUp();
        // A return in the base SetUp leaves only that function. Without this second check, the
        // login below would go on to add a user after a skipped or failed set-up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The Administrator the base class sets has id 0 and exists in memory only, which the
        // savers do not accept.
        logInAdministrator();
    }

    // A configuration grid as loaded: its rows under the columns a saver reads.
    static std::unique_ptr<ui::GridModel> loaded(const QStringList& columns, const QStringList& rows)
    {
        // setRows gives the model its starting state, so the cells do not count as edited; a test
        // makes its edits afterwards with setCell.
        auto model = std::make_unique<ui::GridModel>();
        QList<ui::GridColumn> cols;
        for (const QString& name : columns)
            cols << ui::GridColumn{name, name};
        model->setColumns(cols);
        model->setRows(rows);
        return model;
    }

    // A grid whose every cell the user typed.
    static std::unique_ptr<ui::GridModel> grid(const QStringList& columns, const QStringList& rows)
    {
        // Starts with empty rows and then sets each cell, so that the model sees every value as an
        // edit. Passing the rows straight to loaded() would give a grid without changes.
        auto model = loaded(columns, QStringList(rows.size(), QString()));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < columns.size(); ++c)
                model->setCell(r, c, rows.at(r).section(QLatin1Char('\t'), c, c));
        return model;
    }

    static std::unique_ptr<ui::GridModel> departments(const QStringList& rows)
    {
        return grid({QStringLiteral("DepartmentID"), QStringLiteral("DepartmentName"), QStringLiteral("Active")}, rows);
    }

    // Reads all columns in table order, joined with |, so an expected text such as "1|Sales|-1" is
    // id, name and tick. The key column fixes the order of the rows, which SQL leaves open
    // otherwise.
    QStringList stored(const char* table, const char* key)
    {
        return rows(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QString::fromLatin1(table), QString::fromLatin1(key)));
    }
};

// The ids in the grid (7, 0, 3) do not matter while the table is empty: the rows get 1, 2 and 3 in
// grid order. Names are trimmed, and True is stored as -1, as a tick is.
TEST_P(ReferenceSaversTest, AnEmptyTableTakesKeysInGridOrder)
{
    auto model = departments({QStringLiteral("7\tSales\t-1"), QStringLiteral("0\tFinance\t0"),
                              QStringLiteral("3\t  Ops  \tTrue")});
    EXPECT_TRUE(SaveDepartments(*model));
    EXPECT_EQ(stored("tblZAV_OfficeDepartments", "DepartmentID"),
              (QStringList{QStringLiteral("1|Sales|-1"), QStringLiteral("2|Finance|0"), QStringLiteral("3|Ops|-1")}));
    EXPECT_TRUE(prompt->boxes().isEmpty());
}

TEST_P(ReferenceSaversTest, ADuplicateNameIsReportedAndTheOtherRowsSaved)
{
    // Puts Sales and Finance in the table under keys 1 and 2, which the next grid refers to.
    ASSERT_TRUE(SaveDepartments(*departments({QStringLiteral("0\tSales\t-1"), QStringLiteral("0\tFinance\t-1")})));
    auto model = departments({QStringLiteral("1\tSales\t-1"), QStringLiteral("2\tFinance\t-1"),
                              QStringLiteral("0\tsales\t-1"), QStringLiteral("0\tLegal\t-1"),
                              QStringLiteral("99\tAudit's 100%\t0")});
    // The result is still true: a duplicate is told to the user in a box, but does not count as a
    // failed save. Names are compared without case, so sales clashes with Sales.
    EXPECT_TRUE(SaveDepartments(*model));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("ZAV - Save Departments|Department sales already exists.")});
    EXPECT_EQ(prompt->lastBox().icon, ui::Icon::Exclamation);
    // The refused row used up key 3; the row whose id is unknown is new.
    EXPECT_EQ(stored("tblZAV_OfficeDepartments", "DepartmentID"),
              (QStringList{QStringLiteral("1|Sales|-1"), QStringLiteral("2|Finance|-1"), QStringLiteral("4|Legal|-1"),
                           QStringLiteral("5|Audit's 100%|0")}));
}

TEST_P(ReferenceSaversTest, ARenameToATakenNameKeepsTheRowAsItWas)
{
    ASSERT_TRUE(SaveDepartments(*departments({QStringLiteral("0\tSales\t-1"), QStringLiteral("0\tFinance\t-1")})));
    // Loaded as stored, then edited.
    auto model = loaded({QStringLiteral("DepartmentID"), QStringLiteral("DepartmentName"), QStringLiteral("Active")},
                        {QStringLiteral("1\tSales\t-1"), QStringLiteral("2\tFinance\t-1")});
    // Row 1 asks for a name that row 2 has, so none of its edits are stored, not even the cleared
    // tick. Row 2 only gains a trailing blank: once trimmed it is its own name, which is no clash,
    // and its tick is cleared as asked.
    model->setCell(0, QStringLiteral("DepartmentName"), QStringLiteral("FINANCE"));
    model->setCell(0, QStringLiteral("Active"), QStringLiteral("0"));
    model->setCell(1, QStringLiteral("DepartmentName"), QStringLiteral("Finance "));
    model->setCell(1, QStringLiteral("Active"), QStringLiteral("0"));
    EXPECT_TRUE(SaveDepartments(*model));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("ZAV - Save Departments|Department FINANCE already exists.")});
    EXPECT_EQ(stored("tblZAV_OfficeDepartments", "DepartmentID"),
              (QStringList{QStringLiteral("1|Sales|-1"), QStringLiteral("2|Finance|0")}));
}

TEST_P(ReferenceSaversTest, AnyOtherFailureStoresNothingAndSaysSo)
{
    ASSERT_TRUE(SaveDepartments(*departments({QStringLiteral("0\tSales\t-1")})));
    // One text above the limit of 255 characters, put in the last row so that the rows before it
    // have already been dealt with when the save fails.
    const QString tooLong(300, QLatin1Char('x'));
    auto model = departments({QStringLiteral("1\tSales renamed\t-1"), QStringLiteral("0\tAlpha\t-1"),
                              QStringLiteral("0\t") + tooLong + QStringLiteral("\t-1")});
    // Unlike a duplicate, this makes the saver return false.
    EXPECT_FALSE(SaveDepartments(*model));
    ASSERT_EQ(prompt->boxCount(), 1);
    EXPECT_EQ(prompt->lastBox().title, QStringLiteral("ZAV - Save Departments"));
    EXPECT_TRUE(prompt->lastBox().text.startsWith(QStringLiteral("Error ("))) << prompt->lastBox().text.toStdString();
    EXPECT_FALSE(prompt->lastBox().text.contains(QStringLiteral("already exists")));
    // The field and its limit, not the engine's text.
    EXPECT_TRUE(prompt->lastBox().text.contains(
        QStringLiteral("DepartmentName can hold at most 255 characters; the text given has 300.")))
        << prompt->lastBox().text.toStdString();
    // Both the rename of row 1 and the new row Alpha are undone: the rows of a save are stored
    // together or not at all.
    EXPECT_EQ(stored("tblZAV_OfficeDepartments", "DepartmentID"), QStringList{QStringLiteral("1|Sales|-1")});
}

// The good row Depot comes first in the grid and must not be stored either. The box speaks of
// Location, the field in the table, although the column of the grid is called LocationName.
TEST_P(ReferenceSaversTest, AnEmptyOrBlankNameIsRefusedAndNothingStored)
{
    for (const QString& name : {QString(), QStringLiteral("   ")}) {
        // Empties the prompt, so that the count of 1 below holds for each pass.
        prompt->clear();
        auto model = grid({QStringLiteral("LocationID"), QStringLiteral("LocationName"), QStringLiteral("Active")},
                          {QStringLiteral("0\tDepot\t-1"), QStringLiteral("0\t") + name + QStringLiteral("\t-1")});
        EXPECT_FALSE(SaveLocations(*model));
        ASSERT_EQ(prompt->boxCount(), 1);
        EXPECT_EQ(prompt->lastBox().title, QStringLiteral("ZAV - Save Locations"));
        EXPECT_TRUE(prompt->lastBox().text.contains(QStringLiteral("Location cannot be left empty.")))
            << prompt->lastBox().text.toStdString();
        EXPECT_EQ(stored("tblZAV_OfficeLocations", "LocationID"),
                  QStringList{QStringLiteral("1|Head Office Location|1")});
    }
}

TEST_P(ReferenceSaversTest, AFailureBeforeTheFirstRowIsReported)
{
    // Makes the save fail at the table itself, before a value has been looked at.
    conn().exec(QStringLiteral("DROP TABLE tblZAV_OfficeLocations"));
    auto model = grid({QStringLiteral("LocationID"), QStringLiteral("LocationName"), QStringLiteral("Active")},
                      {QStringLiteral("0\tDepot\t-1")});
    EXPECT_FALSE(SaveLocations(*model));
    ASSERT_EQ(prompt->boxCount(), 1);
    EXPECT_EQ(prompt->lastBox().title, QStringLiteral("ZAV - Save Locations"));
    EXPECT_TRUE(prompt->lastBox().text.startsWith(QStringLiteral("Error (")));

    // An empty grid writes nothing and needs no table.
    auto empty = grid({QStringLiteral("LocationID"), QStringLiteral("LocationName"), QStringLiteral("Active")}, {});
    EXPECT_TRUE(SaveLocations(*empty));
    EXPECT_EQ(prompt->boxCount(), 1);
}

// Jobs are stored as typed, without trimming, so " J-1 " keeps its blanks. An empty number becomes
// NULL, and two such rows do not clash, while an empty client stays an empty text.
TEST_P(ReferenceSaversTest, JobsKeepWhatWasTypedAndSkipRowsWithoutANumber)
{
    const QStringList columns{QStringLiteral("ProjectID"), QStringLiteral("ProjectNo"), QStringLiteral("ProjectName"),
                              QStringLiteral("ClientName"), QStringLiteral("Active")};
    // The first save into an empty table writes every row, numbered or not.
    ASSERT_TRUE(SaveJobsProjects(*grid(columns, {QStringLiteral("0\t J-1 \t Pump \tACME's\t-1"),
                                                 QStringLiteral("0\t\tNo number\t\t-1"),
                                                 QStringLiteral("0\t\tAnother\t\t0")})));
    EXPECT_EQ(stored("tblZAV_Jobs", "ProjectID"),
              (QStringList{QStringLiteral("1| J-1 | Pump |ACME's|1"), QStringLiteral("2|<null>|No number||1"),
                           QStringLiteral("3|<null>|Another||0")}));

    // Now that the table has rows, the job with a blank number is passed over without a box and
    // without using a key: J-2 gets 4, the next after 3. The row j-2 is then refused as a
    // duplicate of the one just added, which shows that rows of the same save are checked against
    // each other too.
    ASSERT_TRUE(SaveJobsProjects(*grid(columns, {QStringLiteral("0\t  \tSkipped\t\t-1"), QStringLiteral("0\tJ-2\tNew\t\t0"),
                                                 QStringLiteral("0\tj-2\tTwin\t\t-1")})));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("ZAV - Save Jobs/Projects|Job/Project j-2 already exists.")});
    // Leaves out the three jobs of the first save.
    EXPECT_EQ(rows(QStringLiteral("SELECT ProjectID, ProjectNumber, Active FROM tblZAV_Jobs WHERE ProjectID > 3")),
              QStringList{QStringLiteral("4|J-2|0")});
}

// The grid holds the name of a type, the table its id. The name is looked up without case (product
// gives 1), and a blank or unknown one gives 0, the value for no type.
TEST_P(ReferenceSaversTest, ClassificationsFindTheirTypeByName)
{
    conn().exec(QStringLiteral("INSERT INTO tblZAV_ImprovementsType (SIRTypeID, SIRType, Active) VALUES (1, 'Product', 1)"));
    auto model = grid({QStringLiteral("SIRClassificationID"), QStringLiteral("SIRClassification"), QStringLiteral("SIRType"),
                       QStringLiteral("Active")},
                      {QStringLiteral("0\tLate\tproduct\t-1"), QStringLiteral("0\t Common \t \t-1"),
                       QStringLiteral("0\tOdd\tUnknown type\t0"), QStringLiteral("0\tlate\tProduct\t-1"),
                       QStringLiteral("0\tcommon\t\t0")});
    EXPECT_TRUE(SaveSIRClassifications(*model));
    // The box names the type only if there is one: late clashes under Product, common among those
    // without a type. Both are refused while the three other rows are stored.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("ZAV - Save SIR Classifications|Classification late already exists for Product."),
                                    QStringLiteral("ZAV - Save SIR Classifications|Classification common already exists.")}));
    EXPECT_EQ(stored("tblZAV_ImprovementsClassification", "ClassificationID"),
              (QStringList{QStringLiteral("1|Late|1|1"), QStringLiteral("2|Common|0|1"), QStringLiteral("3|Odd|0|0")}));
}

// The same tick is stored differently by table: as -1 for action types, as 1 for scopes and types.
// An action type whose ArisingFromID is empty gets 0.
TEST_P(ReferenceSaversTest, ActionTypesScopesAndTypesStoreTheirFlags)
{
    auto actions = grid({QStringLiteral("ActionTypeID"), QStringLiteral("ActionType"), QStringLiteral("ArisingFromID"),
                         QStringLiteral("ArisingFrom"), QStringLiteral("Active")},
                        {QStringLiteral("0\tContain\t3\tAccident, Incident or Hazard\t-1"),
                         QStringLiteral("0\tGeneral\t\t\t0")});
    EXPECT_TRUE(SaveActionTypes(*actions));
    EXPECT_EQ(stored("tblZAV_ActionsType", "ActionTypeID"),
              (QStringList{QStringLiteral("1|Contain|3|-1"), QStringLiteral("2|General|0|0")}));

    auto scopes = grid({QStringLiteral("ScopeID"), QStringLiteral("ScopeName"), QStringLiteral("Active")},
                       {QStringLiteral("0\tSite\t-1"), QStringLiteral("0\tOffice\tFalse")});
    EXPECT_TRUE(SaveSIRScopes(*scopes));
    EXPECT_EQ(stored("tblZAV_ImprovementsScope", "ScopeID"),
              (QStringList{QStringLiteral("1|Site|1"), QStringLiteral("2|Office|0")}));

    auto types = grid({QStringLiteral("SIRTypeID"), QStringLiteral("SIRType"), QStringLiteral("Active")},
                      {QStringLiteral("0\tProduct\t-1"), QStringLiteral("0\tproduct\t-1")});
    // The second row differs from the first only in case, so it is refused, and the save still
    // returns true.
    EXPECT_TRUE(SaveSIRTypes(*types));
    EXPECT_EQ(shown().last(), QStringLiteral("ZAV - Save SIR Types|Type product already exists."));
    EXPECT_EQ(stored("tblZAV_ImprovementsType", "SIRTypeID"), QStringList{QStringLiteral("1|Product|1")});
}

// Each edited cell is written by itself. Sydney gets its new name but keeps the 0 another user
// stored in Active, and Perth, not edited here, keeps the other user's new name. Writing whole
// rows would put the old values of the grid back.
TEST_P(ReferenceSaversTest, AStaleGridWritesOnlyTheRowsAndCellsTheUserChanged)
{
    // Removes the location that comes with the schema, so that keys 1 and 2 are free for the rows
    // below.
    conn().exec(QStringLiteral("DELETE FROM tblZAV_OfficeLocations"));
    insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 1}, {"Location", "Perth"}, {"Active", -1}});
    insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 2}, {"Location", "Sydney"}, {"Active", -1}});
    auto model = loaded({QStringLiteral("LocationID"), QStringLiteral("LocationName"), QStringLiteral("Active")},
                        {QStringLiteral("1\tPerth\t-1"), QStringLiteral("2\tSydney\t-1")});

    // Another user renames Perth and closes Sydney after the grid was loaded.
    conn().exec(QStringLiteral("UPDATE tblZAV_OfficeLocations SET Location = 'Perth WA' WHERE LocationID = 1"));
    conn().exec(QStringLiteral("UPDATE tblZAV_OfficeLocations SET Active = 0 WHERE LocationID = 2"));

    // This user renames Sydney and adds Darwin.
    model->setCell(1, QStringLiteral("LocationName"), QStringLiteral("Sydney CBD"));
    // An added row starts empty and has no id, which makes it new; it gets key 3, the next after
    // the two stored.
    model->addItem(QString());
    model->setCell(2, QStringLiteral("LocationName"), QStringLiteral("Darwin"));
    model->setCell(2, QStringLiteral("Active"), QStringLiteral("-1"));
    EXPECT_TRUE(SaveLocations(*model));
    EXPECT_EQ(rows(QStringLiteral("SELECT LocationID, Location, Active FROM tblZAV_OfficeLocations ORDER BY LocationID")),
              (QStringList{QStringLiteral("1|Perth WA|-1"), QStringLiteral("2|Sydney CBD|0"), QStringLiteral("3|Darwin|-1")}));
    EXPECT_TRUE(prompt->boxes().isEmpty());
}

// A conflict arises when both users changed the same cell. One such cell stops everything,
// including the rename of the other row and the new row Darwin, neither of which clashes with
// anything.
TEST_P(ReferenceSaversTest, ACellAnotherUserChangedMeanwhileRefusesTheWholeSave)
{
    struct Case
    {
        const char* meanwhile;  // another user's change after the grid was loaded
        int row;                // the row this user renames, from the grid as loaded
        const char* named;      // the name the box gives it
    };
    // In the first case only the name was changed by both users; in the second both name and tick
    // were, and still a single box is shown. The box uses the name from the grid as loaded
    // (Perth), since that is what this user saw, and not Perth WA.
    const Case cases[] = {
        {"UPDATE tblZAV_OfficeLocations SET Location = 'Perth WA' WHERE LocationID = 1", 0, "Perth"},
        {"UPDATE tblZAV_OfficeLocations SET Location = 'Sydney NSW', Active = 0 WHERE LocationID = 2", 1, "Sydney"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        prompt->clear();
        conn().exec(QStringLiteral("DELETE FROM tblZAV_OfficeLocations"));
        insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 1}, {"Location", "Perth"}, {"Active", -1}});
        insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 2}, {"Location", "Sydney"}, {"Active", -1}});
        auto model = loaded({QStringLiteral("LocationID"), QStringLiteral("LocationName"), QStringLiteral("Active")},
                            {QStringLiteral("1\tPerth\t-1"), QStringLiteral("2\tSydney\t-1")});
        conn().exec(QString::fromLatin1(c.meanwhile));
        // Taken after the other user's change, so the comparison at the end shows both that this
        // change survived and that nothing of the refused save was stored.
        const QStringList before =
            rows(QStringLiteral("SELECT LocationID, Location, Active FROM tblZAV_OfficeLocations ORDER BY LocationID"));

        // This user renames both rows and adds one.
        model->setCell(0, QStringLiteral("LocationName"), QStringLiteral("Perth City"));
        model->setCell(1, QStringLiteral("LocationName"), QStringLiteral("Sydney CBD"));
        // Only the row in conflict also has its tick cleared; the other one is just renamed.
        model->setCell(c.row, QStringLiteral("Active"), QStringLiteral("0"));
        model->addItem(QString());
        model->setCell(2, QStringLiteral("LocationName"), QStringLiteral("Darwin"));
        EXPECT_FALSE(SaveLocations(*model));
        EXPECT_EQ(shown(), QStringList{QStringLiteral("ZAV - Save Locations|Another user changed "
                                                      "%1 meanwhile: nothing was stored. The list now shows what is stored, "
                                                      "with the rest of your changes kept: check them and press Save again.")
                                           .arg(QLatin1String(c.named))});
        EXPECT_EQ(rows(QStringLiteral("SELECT LocationID, Location, Active FROM tblZAV_OfficeLocations ORDER BY LocationID")),
                  before);
    }
}

// The stored value and the loaded one may differ as texts without anybody having changed anything.
// The saver has to compare them as the grid would show them, or these edits would be refused as
// conflicts.
TEST_P(ReferenceSaversTest, AStoredValueTheGridShowsOtherwiseIsNoChangeMeanwhile)
{
    struct Case
    {
        QVariant storedName, storedActive;  // as stored when the grid was loaded
        const char* loadedRow;              // as the grid showed it
        const char* name;                   // this user's edit of the name ("": none)
        const char* active;                 // this user's edit of the tick ("": none)
        const char* saved;
    };
    // First, 1 and -1 are both a tick, so clearing it stores 0. Second, a tab separates the
    // columns of a row text, so a stored one reaches the grid as a blank. Third, the stored name
    // is no longer the loaded one but already equals this user's edit, so there is nothing to
    // decide between.
    const Case cases[] = {
        // A tick stored as 1 shows ticked, as -1 does.
        {QStringLiteral("Perth"), 1, "1\tPerth\t-1", "", "0", "1|Perth|0"},
        // A tab shows as a blank.
        {QStringLiteral("Per\tth"), -1, "1\tPer th\t-1", "Perth", "", "1|Perth|-1"},
        // Another user made the same change meanwhile.
        {QStringLiteral("Perth WA"), -1, "1\tPerth\t-1", "Perth WA", "", "1|Perth WA|-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loadedRow);
        prompt->clear();
        conn().exec(QStringLiteral("DELETE FROM tblZAV_OfficeLocations"));
        insert(QStringLiteral("tblZAV_OfficeLocations"),
               {{"LocationID", 1}, {"Location", c.storedName}, {"Active", c.storedActive}});
        auto model = loaded({QStringLiteral("LocationID"), QStringLiteral("LocationName"), QStringLiteral("Active")},
                            {QString::fromLatin1(c.loadedRow)});
        // An edit is made only where the case gives one; setting the cell regardless would turn
        // the untouched column into a change as well.
        if (*c.name)
            model->setCell(0, QStringLiteral("LocationName"), QString::fromLatin1(c.name));
        if (*c.active)
            model->setCell(0, QStringLiteral("Active"), QString::fromLatin1(c.active));
        EXPECT_TRUE(SaveLocations(*model));
        EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT LocationID, Location, Active FROM tblZAV_OfficeLocations")),
                  QStringList{QString::fromLatin1(c.saved)});
    }
}

// The savers go by the level and the Active flag stored for the user, not by gCurrentUser. Both
// directions are checked: a higher level in memory does not help, and a lower one does not hinder.
TEST_P(ReferenceSaversTest, OnlyOfficersAndAdministratorsAsStoredSaveTheLists)
{
    // All savers share one signature, so a table of function pointers can run the same check on
    // each of them.
    struct Saver
    {
        const char* title;
        const char* table;
        bool (*save)(const ui::GridModel&);
    };
    const Saver savers[] = {
        {"ZAV - Save Locations", "tblZAV_OfficeLocations", SaveLocations},
        {"ZAV - Save Departments", "tblZAV_OfficeDepartments", SaveDepartments},
        {"ZAV - Save Jobs/Projects", "tblZAV_Jobs", SaveJobsProjects},
        {"ZAV - Save SIR Scopes", "tblZAV_ImprovementsScope", SaveSIRScopes},
        {"ZAV - Save SIR Types", "tblZAV_ImprovementsType", SaveSIRTypes},
        {"ZAV - Save Action Types", "tblZAV_ActionsType", SaveActionTypes},
        {"ZAV - Save SIR Classifications", "tblZAV_ImprovementsClassification", SaveSIRClassifications},
    };
    // Demoted to User after he logged in as an Administrator.
    const int demoted = addUser(QStringLiteral("Dee Demoted"), QStringLiteral("dee"), kLevelUser);
    // Memory says Administrator while the database says User.
    logIn(demoted, kLevelAdministrator);
    for (const Saver& s : savers) {
        SCOPED_TRACE(s.title);
        prompt->clear();
        const QString table = QString::fromLatin1(s.table);
        // Counted before each save, because some tables already hold rows from the schema.
        const int before = count(QStringLiteral("SELECT * FROM %1").arg(table));
        // Typed into every column any of the lists has.
        auto model = grid({QStringLiteral("ID"), QStringLiteral("LocationName"), QStringLiteral("DepartmentName"),
                           QStringLiteral("ProjectNo"), QStringLiteral("ScopeName"), QStringLiteral("SIRType"),
                           QStringLiteral("ActionType"), QStringLiteral("SIRClassification"), QStringLiteral("Active")},
                          {QStringLiteral("0\tNew\tNew\tJ-9\tNew\tNew\tNew\tNew\t-1")});
        // Each saver finds a name to store in this row, so only the level can be the reason for
        // the refusal.
        EXPECT_FALSE(s.save(*model));
        ASSERT_EQ(prompt->boxCount(), 1);
        EXPECT_EQ(prompt->lastBox().title, QString::fromLatin1(s.title));
        EXPECT_EQ(prompt->lastBox().text, QStringLiteral("Only an Administrator or a ZAV Officer can make this change. "
                                                         "Your access level does not allow it."));
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM %1").arg(table)), before);
    }
    // A ZAV Officer as stored may, whatever the copy in memory says.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET ZAVAccessLevel = 1 WHERE UserID = ?"), {demoted});
    // The reverse: the stored level is now that of an Officer, while memory says User.
    logIn(demoted, kLevelUser);
    prompt->clear();
    EXPECT_TRUE(SaveDepartments(*departments({QStringLiteral("0\tSales\t-1")})));
    EXPECT_TRUE(prompt->boxes().isEmpty());
    // An inactive account may not.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET Active = 0 WHERE UserID = ?"), {demoted});
    // The level is still enough, but the account is inactive. The count below stays at the one row
    // saved before.
    EXPECT_FALSE(SaveDepartments(*departments({QStringLiteral("0\tLegal\t-1")})));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_OfficeDepartments")), 1);
}

TEST_P(ReferenceSaversTest, LocationParameterAndVaultJob)
{
    // The new text is cleaned before it is stored: the tab becomes a blank and the outer blanks
    // go, which leaves "Main Site".
    EXPECT_TRUE(SaveLocationParameter(1, QStringLiteral("Location"), QStringLiteral("Head Office Location"),
                                      QStringLiteral("  Main\tSite  ")));
    EXPECT_TRUE(SaveLocationParameter(1, QStringLiteral("Active"), true, false));
    // No location has id 5. That is no error: the call returns true, shows no box and adds no row.
    EXPECT_TRUE(SaveLocationParameter(5, QStringLiteral("Location"), QString(), QStringLiteral("Nowhere")));
    EXPECT_TRUE(prompt->boxes().isEmpty());
    EXPECT_EQ(stored("tblZAV_OfficeLocations", "LocationID"), QStringList{QStringLiteral("1|Main Site|0")});

    // A field the table does not have is an error, and the box ends with its name.
    EXPECT_FALSE(SaveLocationParameter(1, QStringLiteral("Nope"), QString(), QStringLiteral("x")));
    ASSERT_EQ(prompt->boxCount(), 1);
    EXPECT_EQ(prompt->lastBox().title, QStringLiteral("ZAV - Save Location Parameter"));
    EXPECT_TRUE(prompt->lastBox().text.startsWith(QStringLiteral("Error (3265)")));
    EXPECT_TRUE(prompt->lastBox().text.endsWith(QStringLiteral("<Nope>")));

    // The job is stored under the id given, not under the next free key, and its number keeps its
    // blanks.
    SaveNRVJob(5001, QStringLiteral(" V-1 "), QStringLiteral("Vault job"), QStringLiteral("O'Neil"), true);
    // The id is already stored, so this call changes nothing: number, name, client and tick stay
    // as the first call left them.
    SaveNRVJob(5001, QStringLiteral("V-9"), QStringLiteral("Changed"), QString(), false);
    EXPECT_EQ(stored("tblZAV_Jobs", "ProjectID"), QStringList{QStringLiteral("5001| V-1 |Vault job|O'Neil|1")});
    // A number a local job already has is refused and said so.
    SaveNRVJob(5002, QStringLiteral(" v-1 "), QStringLiteral("Clash"), QString(), true);
    EXPECT_EQ(prompt->lastBox().title, QStringLiteral("ZAV - Save NRV Job"));
    EXPECT_EQ(stored("tblZAV_Jobs", "ProjectID").size(), 1);
}

// Gives the TEST_P bodies above their parameters; without it they would not run.
ZAV_INSTANTIATE_DB_TEST(ReferenceSaversTest);

}  // namespace
