/*
 * Tests how activities and their types are read and written. The id given to UpdateADI chooses the
 * work: 0 inserts, a positive id updates and a negative one deletes; the row's id comes back, or 0
 * if an update finds no row. The stored row is read first and handed over with the new record,
 * which updateADI() does for the tests. New activities take their reference from
 * GetNextADIReference, which continues a numbered series under a prefix. Types travel through a
 * grid, listed by GetADITypes and stored by SaveADITypes.
 */
#include "PlanFixture.h"

#include "surveillance/ADIRegister.h"
#include "surveillance/ADITypes.h"
#include "platform/ui/GridModel.h"

using namespace zav;
using namespace plantest;

namespace {

// The order of the names matters, as the tab-separated row texts used below fill the columns from
// left to right.
QList<ui::GridColumn> named(std::initializer_list<const char*> names)
{
    QList<ui::GridColumn> columns;
    for (const char* name : names) {
        ui::GridColumn c;
        c.name = QLatin1String(name);
        columns << c;
    }
    return columns;
}

class ADIRegisterTest : public PlanTest
{
protected:
    void seedPlan() override
    {
        addTypes();
        // The register's writer runs at the plan generator's level.
        addUser(9, QStringLiteral("Otto Officer"), QString(), zav::kLevelOfficer);
        logIn(9, QStringLiteral("Otto Officer"), zav::kLevelOfficer);
    }

    // Dates are given as day/month/year, and the one date serves as planned start and end. The TAB
    // in the scope lets a test check that it is removed on writing.
    static ADIRecord record(const QString& reference, const QString& plannedStart)
    {
        ADIRecord r;
        r.ADIReference = reference;
        r.ADITypeID = 1;
        r.SystemID = 2;
        r.LocationID = 3;
        r.DepartmentID = 4;
        r.ProjectID = 6;
        r.ADICompany = QStringLiteral("Acme Safety");
        r.ADILead = QStringLiteral("Olga Officer");
        r.PlannedStart = plannedStart;
        r.PlannedEnd = plannedStart;
        r.PlannedScope = QStringLiteral("Floors\t1 to 3");
        return r;
    }
};

// The register's writer with the row read just before.
int updateADI(int id, const ADIRecord& r)
{
    RowAsRead read = ReadRowAsRead(QStringLiteral("tblADI_Register"), QStringLiteral("ADIID"), id);
    return UpdateADI(id, r, read);
}

TEST_P(ADIRegisterTest, LoadsAnActivityWithItsNamesAndShortDates)
{
    // The checks below also rely on addActivity's defaults, such as type 1, location 2 and a
    // planned start of 2 March 2026.
    addActivity({.id = 5, .reference = QStringLiteral("ADI-26-0005"), .actualStart = QStringLiteral("2026-03-02"), .cancelled = 1});
    ADIRecord r;
    GetADIDetails(5, r);
    EXPECT_EQ(r.ADIID, 5);
    EXPECT_EQ(r.ADIReference, QStringLiteral("ADI-26-0005"));
    EXPECT_EQ(r.ADITypeID, 1);
    EXPECT_EQ(r.LocationID, 2);
    EXPECT_EQ(r.Location, QStringLiteral("Perth"));
    EXPECT_EQ(r.DepartmentName, QStringLiteral("Works"));
    EXPECT_EQ(r.ProjectNumber, QStringLiteral("J-100"));
    EXPECT_EQ(r.PlannedStart, QStringLiteral("02/03/2026"));
    EXPECT_EQ(r.ActualStart, QStringLiteral("02/03/2026"));
    EXPECT_EQ(r.ActualEnd, QString());
    EXPECT_TRUE(r.Cancelled);
    EXPECT_FALSE(r.Discontinued);
    EXPECT_FALSE(r.SystemName.isEmpty());
}

// An unknown id, or an activity whose type row is gone, loads as an empty
// record carrying the id asked for; no box.
TEST_P(ADIRegisterTest, MissingActivityOrTypeLoadsEmpty)
{
    addActivity({.id = 7, .reference = QStringLiteral("X"), .type = 99});
    for (int id : {7, 8}) {
        ADIRecord r;
        // A leftover value shows that the record is cleared when nothing is found, not just left
        // alone.
        r.ADIReference = QStringLiteral("stale");
        GetADIDetails(id, r);
        EXPECT_EQ(r.ADIID, id);
        EXPECT_TRUE(r.ADIReference.isEmpty());
        EXPECT_EQ(r.ADITypeID, 0);
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// The key is one above the highest stored id, and the number one above the highest in the year's
// series; gaps are not filled. After id 9 with 0041 come id 10 and 0042. The year in the reference
// is that of the planned start.
TEST_P(ADIRegisterTest, InsertTakesNextKeyAndReferenceOfItsYear)
{
    setPrefix(QStringLiteral("ADI-%YY%-"));
    EXPECT_EQ(updateADI(0, record(QString(), QStringLiteral("05/05/2027"))), 1);
    addActivity({.id = 9, .reference = QStringLiteral("ADI-27-0041")});
    EXPECT_EQ(updateADI(0, record(QString(), QStringLiteral("06/05/2027"))), 10);
    EXPECT_EQ(field(1, QStringLiteral("ADIReference")).toString(), QStringLiteral("ADI-27-0001"));
    EXPECT_EQ(field(10, QStringLiteral("ADIReference")).toString(), QStringLiteral("ADI-27-0042"));
    EXPECT_EQ(field(10, QStringLiteral("PlannedStart")).toString(), QStringLiteral("2027-05-06"));
    // TABs in the scope are removed.
    EXPECT_EQ(field(10, QStringLiteral("PlannedScope")).toString(), QStringLiteral("Floors1 to 3"));
    // An empty date is stored as NULL and not as empty text.
    EXPECT_TRUE(field(10, QStringLiteral("ActualStart")).isNull());
}

TEST_P(ADIRegisterTest, GivenReferenceIsTrimmedWithTabsAsDashes)
{
    // The outer blanks go and the inner TAB becomes a dash, which gives EXT-42. In the scope a TAB
    // is removed without a replacement.
    updateADI(0, record(QStringLiteral("  EXT\t42 "), QStringLiteral("05/05/2027")));
    // Blanks only count as a given reference: stored empty, none generated.
    updateADI(0, record(QStringLiteral("   "), QStringLiteral("05/05/2027")));
    EXPECT_EQ(column(QStringLiteral("ADIReference")), (QStringList{QStringLiteral("1|EXT-42"), QStringLiteral("2|")}));
}

TEST_P(ADIRegisterTest, CancelledNewActivityHasNoActualDates)
{
    ADIRecord r = record(QStringLiteral("C1"), QStringLiteral("05/05/2027"));
    r.ActualStart = r.ActualEnd = QStringLiteral("06/05/2027");
    r.Cancelled = true;
    updateADI(0, r);
    EXPECT_EQ(field(1, QStringLiteral("Cancelled")).toInt(), 1);
    EXPECT_TRUE(field(1, QStringLiteral("ActualStart")).isNull());
    EXPECT_TRUE(field(1, QStringLiteral("ActualEnd")).isNull());
}

// The cleared actual end does not erase the stored one. Moving the planned start from March 2026
// to 4 January 2027 turns 26 into 27 in the reference, while the number 0007 stays.
TEST_P(ADIRegisterTest, UpdateKeepsStoredDatesAndMovesTheReferenceYear)
{
    // The year is recognised through the prefix: ADI-26-0007 fits it for 2026, EXT-26-1 does not.
    setPrefix(QStringLiteral("ADI-%YY%-"));
    addActivity({.id = 3, .reference = QStringLiteral("ADI-26-0007"), .actualStart = QStringLiteral("2026-03-02"), .actualEnd = QStringLiteral("2026-03-04")});
    ADIRecord r;
    GetADIDetails(3, r);
    r.ActualEnd.clear();
    r.PlannedStart = QStringLiteral("04/01/2027");
    r.KeyFindings = QStringLiteral("All\tclear");
    EXPECT_EQ(updateADI(3, r), 3);
    EXPECT_EQ(field(3, QStringLiteral("ActualEnd")).toString(), QStringLiteral("2026-03-04"));
    EXPECT_EQ(field(3, QStringLiteral("ADIReference")).toString(), QStringLiteral("ADI-27-0007"));
    EXPECT_EQ(field(3, QStringLiteral("KeyFindings")).toString(), QStringLiteral("Allclear"));
    // A reference of another form keeps its year.
    EXPECT_EQ(ADIReferenceForYear(QStringLiteral("EXT-26-1"), QStringLiteral("ADI-%YY%-"), QDate(2026, 1, 1), QDate(2027, 1, 1)),
              QStringLiteral("EXT-26-1"));
    // An id that has no row writes nothing.
    EXPECT_EQ(updateADI(44, r), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Register")), 1);
}

TEST_P(ADIRegisterTest, DeleteLeavesAppointments)
{
    addActivity({.id = 3, .reference = QStringLiteral("A")});
    insert(QStringLiteral("tblADI_Appointments"), {{"AppointmentID", 1}, {"fADIID", 3}, {"fUserID", 1}});
    // The minus sign asks for a delete, and the id comes back without it. The appointment stays
    // although its activity is gone.
    EXPECT_EQ(updateADI(-3, ADIRecord()), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Register")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Appointments")), 1);
}

// A planned start that is no date stores nothing and says so.
TEST_P(ADIRegisterTest, InsertWithoutPlannedStartStoresNothing)
{
    updateADI(0, record(QString(), QString()));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Register")), 0);
    // This has to be an ASSERT, because first() must not be called on an empty list.
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("ZAV - Update ADI|Error ("))) << boxes().first().toStdString();
    EXPECT_TRUE(boxes().first().endsWith(QStringLiteral(" <0>")));
}

struct ReferenceCase
{
    const char* prefix;
    QDate planned;
    QStringList stored;
    const char* expected;
};

// The number follows the highest reference made of the prefix and digits. With %YY% it has at
// least four digits and starts again at 1 for a year without references; otherwise it has six. The
// placeholder must be in capitals, so %yy% stays as text. Numbers are compared as numbers: after
// 9999 and 10000 comes 10001, whereas text order would rank 9999 highest and give 10000 again.
TEST_P(ADIRegisterTest, NextReferenceContinuesTheSeries)
{
    // In SQL's LIKE an underscore matches any character. Read that way, A_20 would also find
    // AB200005 and lead to A_200006; matched literally it finds A_200002 and gives A_200003.
    const ReferenceCase cases[] = {
        {"ADI-%YY%-", QDate(2020, 3, 3), {"ADI-20-0007", "ADI-19-0120"}, "ADI-20-0008"},
        {"ADI-%YY%-", QDate(2021, 3, 3), {"ADI-20-0041"}, "ADI-21-0001"},
        {"A%YY%B%YY%", QDate(2021, 1, 1), {}, "A21B210001"},
        {"ADI-%yy%-", QDate(2021, 1, 1), {}, "ADI-%yy%-000001"},
        {"ADI-", QDate(2021, 1, 1), {"ADI-000123"}, "ADI-000124"},
        {"", QDate(2021, 1, 1), {}, "000001"},
        // A typed reference that is not the prefix and digits does not count.
        {"ADI-%YY%-", QDate(2020, 1, 1), {"ADI-20-X1", "ADI-20-0041"}, "ADI-20-0042"},
        {"ADI-%YY%-", QDate(2020, 1, 1), {"ADI-20-9999"}, "ADI-20-10000"},
        {"ADI-%YY%-", QDate(2020, 1, 1), {"ADI-20-9999", "ADI-20-10000"}, "ADI-20-10001"},
        // Wildcards in the prefix are matched literally.
        {"A_%YY%", QDate(2020, 1, 1), {"AB200005", "A_200002"}, "A_200003"},
    };
    for (const ReferenceCase& c : cases) {
        conn().exec(QStringLiteral("DELETE FROM tblADI_Register"));
        int id = 0;
        for (const QString& reference : c.stored)
            addActivity({.id = ++id, .reference = reference});
        setPrefix(QLatin1String(c.prefix));
        // The result is optional. A missing reference becomes the text (none), so the comparison
        // fails readably.
        EXPECT_EQ(GetNextADIReference(c.planned).value_or(QStringLiteral("(none)")), QLatin1String(c.expected)) << c.prefix;
    }
    EXPECT_TRUE(boxes().isEmpty());
}

// A stored day count is split into a number and a unit: 14 days become 2 and Weeks, while 0 days
// have no unit. Level 9 is shown as Minor.
TEST_P(ADIRegisterTest, TypesListShowsIntervalsAndLevels)
{
    insert(QStringLiteral("tblADI_Types"), {{"ADITypeID", 4}, {"ADIType", "Audit Two Weeks"}, {"FrequencyDays", 14},
                                            {"fRiskID", 9}, {"Active", 1}});
    ui::GridModel grid;
    grid.setColumns(named({"TypeID", "ADIType", "Frequency", "Period", "RiskLevel", "StandardScope", "Active"}));
    GetADITypes(grid, 0, true, true);
    EXPECT_EQ(grid.rowTexts(), (QStringList{QStringLiteral("0\t "),
                                            QStringLiteral("4\tAudit Two Weeks\t2\tWeeks\tMinor\t\t1"),
                                            QStringLiteral("1\tFire Drill\t1\tMonths\tMajor\tEvacuate all floors\t1"),
                                            QStringLiteral("2\tInternal Audit\t1\tYears\tMinor\tISO 9001 clauses 4-10\t1")}));
    // With these arguments there is no blank first row, and Spot Check joins the list as row 3,
    // after the three types seen above.
    GetADITypes(grid, 3, false, false);
    ASSERT_EQ(grid.count(), 4);
    EXPECT_EQ(grid.cell(3, 1), QStringLiteral("Spot Check"));
    EXPECT_EQ(grid.cell(3, 2), QStringLiteral("0"));
    EXPECT_EQ(grid.cell(3, 3), QString());
    EXPECT_EQ(grid.cell(3, 4), QStringLiteral("Catastrophic"));
}

TEST_P(ADIRegisterTest, TypesSaveNumbersRowsAndRefusesATakenName)
{
    addUser(1, QStringLiteral("Olga Officer"), QStringLiteral("olga@zavora.test"), 1);
    logIn(1, QStringLiteral("Olga Officer"), 1);
    // With the table empty the new rows get ids 1, 2 and 3 in grid order, which the queries below
    // count on.
    conn().exec(QStringLiteral("DELETE FROM tblADI_Types"));
    ui::GridModel grid;
    grid.setColumns(named({"TypeID", "ADIType", "Frequency", "Period", "RiskLevel", "StandardScope", "Active"}));
    // Id 0 marks a new row. 2 Months are stored as 2 x 30 = 60 days, 2 without a unit stays 2
    // days, and a frequency that is no number becomes 0. An empty Active cell is stored as 0.
    grid.setRows({QStringLiteral("0\tDrill\t2\tMonths\tMajor\tscope\t-1"), QStringLiteral("0\tAudit\t2\t\tSignificant\t\t0"),
                  QStringLiteral("0\tWalk\tabout\tWeeks\tModerate\t\t")});
    ASSERT_TRUE(SaveADITypes(grid));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Types WHERE ADITypeID = 1 AND ADIType = 'Drill' AND FrequencyDays = 60"
                                   " AND fRiskID = 3 AND Active <> 0")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Types WHERE ADITypeID = 2 AND FrequencyDays = 2 AND fRiskID = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Types WHERE ADITypeID = 3 AND FrequencyDays = 0 AND Active = 0")), 1);
    // The standard scope is not the grid's to write.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Types WHERE StandardScope IS NOT NULL")), 0);

    GetADITypes(grid, 0, false, false);
    const int audit = grid.findRow(1, QStringLiteral("Audit"));
    ASSERT_GE(audit, 0);
    // Type 1 already has this name, so the row is refused with a box and its stored name stays.
    // The save goes on with the other rows and still returns true.
    grid.setCell(audit, QStringLiteral("ADIType"), QStringLiteral("Drill"));
    grid.addItem(QStringLiteral("0\tname\t1\tYears\tMinor\t\t-1"));
    // The name is set apart from addItem, where its TAB would start the next column. Saving trims
    // the ends and turns the TAB into a blank.
    grid.setCell(grid.count() - 1, QStringLiteral("ADIType"), QStringLiteral(" Tab\tName "));
    EXPECT_TRUE(SaveADITypes(grid));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Save ADI Types|Type Drill already exists.")});
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Types WHERE ADITypeID = 2 AND ADIType = 'Audit'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Types WHERE ADIType = 'Tab Name' AND FrequencyDays = 365")), 1);

    EXPECT_TRUE(SaveADITypeParameter(2, QStringLiteral("StandardScope"), QString(), QStringLiteral("Clauses 4 to 10")));
    // Id 0 has no row: the call returns true but writes nothing, so the count stays at 1.
    EXPECT_TRUE(SaveADITypeParameter(0, QStringLiteral("StandardScope"), QString(), QStringLiteral("nowhere")));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Types WHERE StandardScope IS NOT NULL")), 1);
}

// A user who is no ZAV Officer stores no type.
TEST_P(ADIRegisterTest, TypesSaveNeedsAnOfficer)
{
    addUser(2, QStringLiteral("Uma User"), QString(), 0);
    // Takes the place of the officer whom seedPlan() logged in.
    logIn(2, QStringLiteral("Uma User"), 0);
    conn().exec(QStringLiteral("DELETE FROM tblADI_Types"));
    ui::GridModel grid;
    grid.setColumns(named({"TypeID", "ADIType"}));
    grid.setRows({QStringLiteral("0\tDrill")});
    EXPECT_FALSE(SaveADITypes(grid));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblADI_Types")), 0);
    EXPECT_EQ(boxes().size(), 1);
}

ZAV_INSTANTIATE_DB_TEST(ADIRegisterTest);

}  // namespace
