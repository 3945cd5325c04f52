/*
 * Fills models, grids, combos and drop-downs from a newly made database and compares their rows,
 * as tab-separated texts, with the rows expected. A test stores its entries with SQL, calls a
 * reader with flags for the leading rows and for active entries only, then checks order, filtering
 * and which row ends up selected. Expected entries that no test inserts, such as Head Office
 * Location, are there once the fixture has created the schema. Look-ups by name or id and the
 * reporting of a failed query come last.
 */
#include "ListsFixture.h"
#include "lists/ReferenceLists.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/GridModel.h"

using namespace zav;
using liststest::ListsDbTest;

namespace {

// Adds short ways to store rows and to build controls; the database, the login and the prompt come
// from the base class, set up anew for each test.
class ReferenceListsTest : public ListsDbTest
{
protected:
    void exec(const QString& sql, const QVariantList& params = {}) { conn().exec(sql, params); }

    // A number and not a bool, because a tick may be stored as 1 or as -1 and the tests need both.
    void addLocation(int id, const QString& name, int active)
    {
        exec(QStringLiteral("INSERT INTO tblZAV_OfficeLocations (LocationID, Location, Active) VALUES (?, ?, ?)"),
             {id, name, active});
    }

    static QList<ui::GridColumn> columns(std::initializer_list<const char*> names)
    {
        QList<ui::GridColumn> out;
        for (const char* name : names)
            out << ui::GridColumn{QString::fromLatin1(name), QString::fromLatin1(name)};
        return out;
    }

    // The display column is the one whose text the combo shows, so it decides what text() returns
    // after a preselection.
    static std::unique_ptr<ui::DataCombo> combo(const QStringList& columns, const QString& display)
    {
        auto c = std::make_unique<ui::DataCombo>(QStringLiteral("sscboTest"));
        c->setColumns(columns, display);
        return c;
    }
};

TEST_P(ReferenceListsTest, LocationsComeInNameOrderWithTheirFirstRows)
{
    // The names cover a quote, the wildcard characters of LIKE and a small first letter: berlin
    // has to sort before Head Office Location, which it would not do by character code.
    addLocation(2, QStringLiteral("O'Brien's Yard"), 1);
    addLocation(3, QStringLiteral("100%_Site"), 0);
    addLocation(4, QStringLiteral("berlin"), -1);

    ui::GridModel all;
    GetLocations(all, 0, QString(), false, false, false);
    EXPECT_EQ(all.rowTexts(), (QStringList{QStringLiteral("3\t100%_Site\t0"), QStringLiteral("4\tberlin\t-1"),
                                           QStringLiteral("1\tHead Office Location\t1"),
                                           QStringLiteral("2\tO'Brien's Yard\t1")}));

    ui::GridModel active;
    // The fourth and sixth arguments ask for the two leading rows, the fifth for active entries
    // only. 100%_Site (0) drops out while berlin (-1) stays, so any value but 0 counts as active
    // here.
    GetLocations(active, 0, QString(), true, true, true);
    EXPECT_EQ(active.rowTexts(), (QStringList{QStringLiteral("-1\tAll Office Locations"), QStringLiteral("0\t"),
                                              QStringLiteral("4\tberlin\t-1"),
                                              QStringLiteral("1\tHead Office Location\t1"),
                                              QStringLiteral("2\tO'Brien's Yard\t1")}));
    EXPECT_TRUE(prompt->boxes().isEmpty());
}

// An id above 0 decides alone, even when it is not found; the name is tried only without such an
// id. If nothing matches, the first row is selected, here All Office Locations.
TEST_P(ReferenceListsTest, LocationPreselectionByIdThenByExactName)
{
    addLocation(2, QStringLiteral("O'Brien's Yard"), 1);
    addLocation(4, QStringLiteral("berlin"), 1);
    struct Case
    {
        int id;
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {2, "", "O'Brien's Yard"},
        {2, "berlin", "O'Brien's Yard"},           // the id wins
        {99, "berlin", "All Office Locations"},    // an id above 0 that is missing: the first row
        {0, "berlin", "berlin"},
        {0, "BERLIN", "All Office Locations"},     // names compare exactly
        {-1, "", "All Office Locations"},
    };
    auto c = combo({QStringLiteral("LocationID"), QStringLiteral("Location"), QStringLiteral("Active")},
                   QStringLiteral("Location"));
    for (const Case& k : cases) {
        GetLocations(*c, k.id, QString::fromLatin1(k.name), true, false, true);
        EXPECT_EQ(c->text(), QString::fromLatin1(k.shown)) << k.id << " " << k.name;
        // Three active locations and two leading rows. The combo is reused for each case, so a
        // count above 5 would mean that old rows were left in it.
        EXPECT_EQ(c->rowCount(), 5);
    }
}

TEST_P(ReferenceListsTest, SystemsWithFirstRowsSkippingSystemOne)
{
    exec(QStringLiteral("INSERT INTO tblZAV_Systems (SystemID, SystemCode, SystemName, Active) VALUES (4, 'ISO 27001', "
                        "'Information Security', 0)"));
    ui::DataGrid grid(QStringLiteral("ssgrdSystems"));
    grid.setColumns({{QStringLiteral("SystemID"), QString(), 0, true},
                     {QStringLiteral("SystemCode"), QStringLiteral("Code")},
                     {QStringLiteral("SystemName"), QStringLiteral("System")}});

    // Id 3 would select row 2 (Environment), but the name Safety selects row 4. System 1 is
    // missing from the rows, and the inactive system 4 is listed because this call does not ask
    // for active entries only.
    GetCertifiedSystems(grid, 3, QStringLiteral("Safety"), true, false, true, true, true);
    EXPECT_EQ(grid.gridModel()->rowTexts(),
              (QStringList{QStringLiteral("-1\t \tAll ZAV Systems"), QStringLiteral("0\t \tNot Applicable"),
                           QStringLiteral("3\tISO 14001\tEnvironment"), QStringLiteral("4\tISO 27001\tInformation Security"),
                           QStringLiteral("2\tISO 45001\tSafety")}));
    EXPECT_EQ(grid.currentRow(), 4) << "a name given is preferred to the id";

    // Active entries only, so system 4 is gone, and system 1 is back. The order is by name and not
    // by code: as text, ISO 45001 would come before ISO 9001.
    GetCertifiedSystems(grid, 1, QString(), true, true, false, false, false);
    EXPECT_EQ(grid.gridModel()->rowTexts(),
              (QStringList{QStringLiteral("0\t \t "), QStringLiteral("3\tISO 14001\tEnvironment"),
                           QStringLiteral("1\tISO 9001\tQuality"), QStringLiteral("2\tISO 45001\tSafety")}));
    EXPECT_EQ(grid.currentRow(), 2);

    // With neither leading rows nor a match, the selection still falls on row 0, an ordinary
    // system.
    GetCertifiedSystems(grid, 0, QStringLiteral("Nothing"), false, false, false, false, false);
    EXPECT_EQ(grid.currentRow(), 0);
}

TEST_P(ReferenceListsTest, ProjectsByNumberDescendingWithTheirText)
{
    // The rows differ in what may go wrong with the order and the joined text: a small j, a number
    // that is NULL, a client that is NULL and one that is empty.
    exec(QStringLiteral("INSERT INTO tblZAV_Jobs (ProjectID, ProjectNumber, ProjectName, ClientName, Active) VALUES "
                        "(10, 'J-100', 'Pump', 'ACME', 1), (11, 'j-200', 'Tank', 'Beta', 1), "
                        "(12, NULL, 'Overheads', NULL, 1), (13, 'J-050', 'Old', '', 0)"));
    auto c = combo({QStringLiteral("ProjectID"), QStringLiteral("ProjectNumber"), QStringLiteral("ProjectName"),
                    QStringLiteral("ClientName"), QStringLiteral("Active"), QStringLiteral("Project")},
                   QStringLiteral("Project"));

    GetProjects(*c, 11, QStringLiteral("J-100"), false, false);
    // The order ignores case, and the job without a number comes last. The last column joins
    // number and name, as in "J-100 - Pump", and is the name alone when there is no number.
    EXPECT_EQ(c->gridModel()->rowTexts(),
              (QStringList{QStringLiteral("11\tj-200\tTank\tBeta\t1\tj-200 - Tank"),
                           QStringLiteral("10\tJ-100\tPump\tACME\t1\tJ-100 - Pump"),
                           QStringLiteral("13\tJ-050\tOld\t\t0\tJ-050 - Old"),
                           QStringLiteral("12\t\tOverheads\t\t1\tOverheads")}));
    EXPECT_EQ(c->text(), QStringLiteral("J-100 - Pump")) << "the number is preferred to the id";

    GetProjects(*c, 12, QString(), true, true);
    // Three active jobs and the blank row; J-050 is inactive.
    EXPECT_EQ(c->rowCount(), 4);
    EXPECT_EQ(c->text(), QStringLiteral("Overheads"));

    exec(QStringLiteral("UPDATE tblZAV_Jobs SET Active = 0"));
    GetProjects(*c, 12, QString(), false, true);
    // No leading row is asked for and no job is active, so nothing can be selected and the text is
    // empty.
    EXPECT_EQ(c->rowCount(), 0);
    EXPECT_EQ(c->text(), QString());
}

// A classification with type 0 is common to all types. For type 1 the drop-down gets the active
// ones of type 1 and the active common one: 3 and 1, but not 2 (other type), 4 or 5 (inactive).
TEST_P(ReferenceListsTest, ClassificationsOfATypeIncludeTheCommonOnes)
{
    exec(QStringLiteral("INSERT INTO tblZAV_ImprovementsType (SIRTypeID, SIRType, Active) VALUES (1, 'Product', 1), "
                        "(2, 'Service', 1)"));
    exec(QStringLiteral("INSERT INTO tblZAV_ImprovementsClassification (ClassificationID, ClassificationName, fSIRTypeID, "
                        "Active) VALUES (1, 'Late', 1, 1), (2, 'Late', 2, 1), (3, 'Common', 0, 1), "
                        "(4, 'Old common', 0, 0), (5, 'Defect', 1, 0)"));
    ui::DataDropDown dropDown(QStringLiteral("ssddClassification"));
    dropDown.setColumns(columns({"ClassificationID", "Classification", "SIRType", "Active"}));

    GetSIRClassifications(dropDown, 1, QStringLiteral("Late"), false, true, false);
    EXPECT_EQ(dropDown.model()->rowTexts(),
              (QStringList{QStringLiteral("3\tCommon\t\t1"), QStringLiteral("1\tLate\tProduct\t1")}));

    ui::DataGrid grid(QStringLiteral("ssgrdSIRClassificationList"));
    grid.setColumns(columns({"SIRClassificationID", "SIRClassification", "SIRType", "Active"}));
    // Two ways to the full list: type 0 sets no limit, and with type 2 the last argument lifts the
    // limit. Both passes must therefore give the same rows.
    for (int type : {0, 2}) {
        GetSIRClassifications(grid, type, QStringLiteral("Late"), true, false, type == 2);
        EXPECT_EQ(grid.gridModel()->rowTexts(),
                  (QStringList{QStringLiteral("0\t"), QStringLiteral("3\tCommon\t\t1"), QStringLiteral("5\tDefect\tProduct\t0"),
                               QStringLiteral("1\tLate\tProduct\t1"), QStringLiteral("2\tLate\tService\t1"),
                               QStringLiteral("4\tOld common\t\t0")}))
            << type;
        EXPECT_EQ(grid.currentRow(), 4) << "the last of two equal names";
    }
}

// ArisingFrom 0 belongs to every group, which is why id 1 is in each result. Group 3 adds its own
// id 4, unless only active entries are wanted. Group -1 takes all groups but the review ones, or
// with the review flag only those of review and the common ones. Id 5, whose group is NULL, turns
// up nowhere.
TEST_P(ReferenceListsTest, ActionTypesByGroup)
{
    exec(QStringLiteral("INSERT INTO tblZAV_ActionsType (ActionTypeID, ActionType, ArisingFrom, Active) VALUES "
                        "(1, 'Audit', 0, 1), (2, 'Review follow-up', 1, 1), (3, 'Fix', 2, 1), "
                        "(4, 'Hazard control', 3, 0), (5, 'Orphan', NULL, 1), (6, 'Strange', 7, 1)"));
    struct Case
    {
        int group;
        bool review;
        bool activeOnly;
        QStringList ids;
    };
    const Case cases[] = {
        {3, false, false, {"1", "4"}},
        {3, false, true, {"1"}},
        {0, false, false, {"1"}},
        {-1, true, false, {"1", "2"}},
        {-1, false, false, {"1", "3", "4", "6"}},
    };
    ui::GridModel model;
    for (const Case& k : cases) {
        GetActionTypes(model, k.group, QString(), false, k.activeOnly, k.review);
        QStringList ids;
        for (const QString& row : model.rowTexts())
            ids << row.section(QLatin1Char('\t'), 0, 0);
        EXPECT_EQ(ids, k.ids) << k.group << k.review << k.activeOnly;
    }
    GetActionTypes(model, -1, QString(), false, false, false);
    EXPECT_EQ(model.rowText(2), QStringLiteral("4\tHazard control\t3\tAccident, Incident or Hazard\t0"));
    // A group number that is not known, here 7, is shown as 0 with no text.
    EXPECT_EQ(model.rowText(3), QStringLiteral("6\tStrange\t0\t\t1"));
}

TEST_P(ReferenceListsTest, StatusesInTheirOwnOrder)
{
    auto c = combo({QStringLiteral("SIRStatusID"), QStringLiteral("SIRStatus"), QStringLiteral("Active")},
                   QStringLiteral("SIRStatus"));
    // The statuses follow their ids, from Raised to Closed; by name, Closed would come first.
    GetSIRStatus(*c, QStringLiteral("Re-issued"), true, true);
    EXPECT_EQ(c->gridModel()->rowTexts(),
              (QStringList{QStringLiteral("0\t"), QStringLiteral("1\tRaised\t1"), QStringLiteral("2\tIssued\t1"),
                           QStringLiteral("3\tResponse Received\t1"), QStringLiteral("4\tRe-issued\t1"),
                           QStringLiteral("5\tClosed\t1")}));
    EXPECT_EQ(c->text(), QStringLiteral("Re-issued"));
}

// Look-ups ignore case, unlike the preselection above, but treat % and _ as plain characters: as a
// pattern, 100__Site would match 100%_Site, yet it finds nothing. What is not found gives 0 or an
// empty text, without a box.
TEST_P(ReferenceListsTest, LookUpsTakeNamesLiterally)
{
    addLocation(2, QStringLiteral("O'Brien's Yard"), 1);
    addLocation(3, QStringLiteral("100%_Site"), 1);
    exec(QStringLiteral("INSERT INTO tblZAV_ImprovementsType (SIRTypeID, SIRType, Active) VALUES (7, 'Customer''s', 1)"));
    exec(QStringLiteral("INSERT INTO tblZAV_ImprovementsClassification (ClassificationID, ClassificationName, fSIRTypeID, "
                        "Active) VALUES (3, 'Common', 0, 1)"));
    struct Case
    {
        const char* name;
        int id;
    };
    const Case locations[] = {{"o'brien's yard", 2}, {"100%_Site", 3}, {"100%", 0}, {"%", 0},
                              {"100__Site", 0},       {"' OR ''='", 0}, {"", 0}};
    for (const Case& k : locations)
        EXPECT_EQ(GetLocationID(QString::fromLatin1(k.name)), k.id) << k.name;
    EXPECT_EQ(GetSIRType(QStringLiteral("customer's")), 7);
    EXPECT_EQ(GetSIRType(QStringLiteral("Customer%")), 0);
    EXPECT_EQ(GetSIRClassification(3), QStringLiteral("Common"));
    EXPECT_EQ(GetSIRClassification(99), QString());
    EXPECT_TRUE(prompt->boxes().isEmpty());
}

TEST_P(ReferenceListsTest, AFailureIsReportedAndKeepsTheFirstRows)
{
    conn().exec(QStringLiteral("DROP TABLE tblZAV_OfficeDepartments"));
    auto c = combo({QStringLiteral("DepartmentID"), QStringLiteral("DepartmentName"), QStringLiteral("Active")},
                   QStringLiteral("DepartmentName"));
    // A row from an earlier fill. It has to be gone after the failed one, so that old entries are
    // not taken for current ones.
    c->addItem(QStringLiteral("9\tStale"));
    GetDepartments(*c, 0, QString(), true, false);
    EXPECT_EQ(c->gridModel()->rowTexts(), QStringList{QStringLiteral("0\t")});
    EXPECT_EQ(c->currentRow(), 0);
    ASSERT_EQ(prompt->boxCount(), 1);
    EXPECT_EQ(prompt->lastBox().title, QStringLiteral("ZAV - Get Departments"));
    EXPECT_TRUE(prompt->lastBox().text.startsWith(QStringLiteral("Error ("))) << prompt->lastBox().text.toStdString();
    EXPECT_EQ(prompt->lastBox().icon, ui::Icon::Exclamation);

    // An unknown name and a failed query both return 0; the box is what tells them apart, hence
    // the check of its title below.
    EXPECT_EQ(GetLocationID(QStringLiteral("x")), 0);
    conn().exec(QStringLiteral("DROP TABLE tblZAV_OfficeLocations"));
    EXPECT_EQ(GetLocationID(QStringLiteral("Head Office Location")), 0);
    EXPECT_EQ(prompt->lastBox().title, QStringLiteral("ZAV - Get LocationID"));
}

// TEST_P bodies run only once their suite is instantiated, so without this line none of the tests
// above would run.
ZAV_INSTANTIATE_DB_TEST(ReferenceListsTest);

}  // namespace
