// The safety and environmental trend sheets on both engines: one grouped
// statement per sheet gives what CountHSEIncidents gives group by group,
// and the workbook holds the four blocks with their TOTALS rows.
#include "ReportsFixture.h"

#include "incidents/IncidentLookups.h"
#include "platform/sys/Clock.h"
#include "reports/IncidentTrends.h"
#include "support/RegisterFixture.h"

#include <gtest/gtest.h>

using namespace zav::reports;

namespace {

// Prepares the lookups so that each naming rule has a case: a severity with a definition,
// classifications that differ in letter case, and a type that belongs to one system only. The
// incidents are added by the tests themselves.
class IncidentTrendsTest : public zavtest::RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        // As gtest does not stop a derived SetUp when the base skips or fails, the inserts below
        // would otherwise run without a usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        setting = std::make_unique<reportstest::ReportSetting>();
        // Only severity 2 of system 2 gets a definition. Its label becomes \"Major - Life
        // changing\", while the others end after the dash, as in \"Moderate - \".
        conn().exec(QStringLiteral("UPDATE tblHSE_IHSeverity SET SeverityDefinition = 'Life changing'"
                                   " WHERE IHSeverityID = 2 AND fSystemID = 2"));
        // The capital S and the small b of the next row are chosen for the sort: by character code
        // Slip would come before burn, whereas the report must put burn first.
        insert(QStringLiteral("tblHSE_IHClassifications1"),
               {{"ID", 1}, {"Classification1", QStringLiteral("Slip")}, {"fSystemID", 0}, {"fTypeID", 0}});
        insert(QStringLiteral("tblHSE_IHClassifications1"),
               {{"ID", 2}, {"Classification1", QStringLiteral("burn")}, {"fSystemID", 0}, {"fTypeID", 0}});
        // Near Miss exists for system 3 alone. It must show on the environmental sheet and be
        // missing from the type block of the safety sheet.
        insert(QStringLiteral("tblHSE_IHType"),
               {{"IHTypeID", 4}, {"IHType", QStringLiteral("Near Miss")}, {"fSystemID", 3}, {"Active", 1}});
    }

    void TearDown() override
    {
        // Released before the base's TearDown, the reverse of the order in SetUp.
        setting.reset();
        RegisterTest::TearDown();
    }

    // An incident of the system; a null QVariant leaves the column NULL.
    void incident(int system, const QVariant& type, const QVariant& level, const QVariant& severity,
                  const QVariant& classification, const QString& occurred, int status)
    {
        // The entries of a braced list are evaluated from left to right, so the reference uses the
        // number that IHID has just taken: the first incident gets 1 and AIH-1. Moving IHReference
        // above IHID would break the pair.
        insert(QStringLiteral("tblHSE_IncidentsHazardsRegister"),
               {{"IHID", ++lastID},
                {"IHReference", QStringLiteral("AIH-%1").arg(lastID)},
                {"fSystemID", system},
                {"fIHTypeID", type},
                {"RiskLevel", level},
                {"fIHSeverityID", severity},
                {"fClassification1ID", classification},
                {"DateOccurred", occurred},
                {"fIHStatusID", status}});
    }

    // A spread over this year (2026), last year, older years, open and
    // closed, with the keys the blocks group by in every state they meet.
    void spread()
    {
        // The arguments after the system are type, risk level, severity, classification, date and
        // status. Status 7 counts as closed in the expected figures; 1, 2 and 3 count as open.
        const QVariant none;
        incident(2, 1, 4, 1, 1, QStringLiteral("2026-03-01"), 1);
        // The last day of the year counts as this year, just as 1 January 2026 does for system 3
        // below.
        incident(2, 1, 4, 2, 2, QStringLiteral("2026-12-31"), 7);
        // This row and the next lie on the last and the first day of 2025, so a previous-year
        // range that is one day short at either end would lose one of them.
        incident(2, 2, 2, 2, 0, QStringLiteral("2025-12-31"), 2);
        incident(2, 2, none, 2, 0, QStringLiteral("2025-01-01"), 7);
        // Level 9 and classification 99 have no name. The level is shown as \"Level 9\", the
        // classification as \"Not Classified\", but under its own key.
        incident(2, 3, 9, 3, 99, QStringLiteral("2024-06-30"), 3);
        // The missing type also keeps it out of the open counts, although its status is 1. Level 1
        // therefore expects a total of one and nought in the other three columns.
        incident(2, none, 1, 1, 1, QStringLiteral("2026-05-05"), 1);   // no type: not counted by period
        incident(2, 3, 0, 5, none, QStringLiteral("2027-01-01"), 1);  // next year: all time only
        // The empty date belongs to no year, but the incident is still open: level 3 expects 1 in
        // total and 1 open.
        incident(2, 4, 3, 3, 2, QStringLiteral(""), 1);                // a type of system 3: not in block 1
        incident(3, 1, 2, 1, 1, QStringLiteral("2026-01-01"), 1);
        incident(3, 4, 2, 1, 2, QStringLiteral("2025-06-06"), 7);
    }

    std::unique_ptr<reportstest::ReportSetting> setting;
    int lastID = 0;
};

// CountHSEIncidents serves as the yardstick: each group's three period counts must equal its
// answer for the same system, column and key. The all-time total is not compared here but in the
// tests below.
TEST_P(IncidentTrendsTest, OneGroupedStatementCountsWhatCountHSEIncidentsCounts)
{
    spread();
    const QDate today = zav::sys::today();
    for (int system : {2, 3}) {
        SCOPED_TRACE(system);
        const QList<TrendGroup> groups = CountIncidentTrends(system, today);
        // Without this the loop over an empty list would pass without having compared anything.
        ASSERT_FALSE(groups.isEmpty());
        for (const TrendGroup& g : groups) {
            SCOPED_TRACE(QStringLiteral("block %1 key %2 %3").arg(g.block).arg(g.key).arg(g.label).toStdString());
            if (g.keyIsNull)
                continue;  // CountHSEIncidents takes a key; the Null groups are checked below
            // Turns the block number into the register column that CountHSEIncidents filters on,
            // so both sides count by the same key.
            const QString column = TrendBlockColumn(g.block);
            EXPECT_EQ(g.yearToDate, zav::CountHSEIncidents(system, column, g.key, QStringLiteral("YTD")));
            EXPECT_EQ(g.open, zav::CountHSEIncidents(system, column, g.key, QStringLiteral("OPEN")));
            EXPECT_EQ(g.previousYear, zav::CountHSEIncidents(system, column, g.key, QStringLiteral("PY")));
        }
    }
}

TEST_P(IncidentTrendsTest, TheGroupsComeInTheBlocksOrderWithTheirLabels)
{
    spread();
    QStringList seen;
    // Each group becomes one line of block, key, label, total, year to date, open and previous
    // year, so a failure shows whole rows. A Null key is written as a dash because block 4 has a
    // Null group and a group with key 0, which must stay apart.
    for (const TrendGroup& g : CountIncidentTrends(2, zav::sys::today()))
        seen << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                    .arg(g.block)
                    .arg(g.keyIsNull ? QStringLiteral("-") : QString::number(g.key))
                    .arg(g.label)
                    .arg(g.total)
                    .arg(g.yearToDate)
                    .arg(g.open)
                    .arg(g.previousYear);
    // To trace one row: type 2 has the incidents of 31 December 2025, open, and 1 January 2025,
    // closed. That gives 2 in total, 0 this year, 1 open and 2 last year. Block 1 adds up to six
    // of the eight incidents, since one has no type and one a type of the other system.
    const QStringList expected = {
        // By type: the system's own types only.
        QStringLiteral("1|1|Accident|2|2|1|0"),
        QStringLiteral("1|2|Incident|2|0|1|2"),
        QStringLiteral("1|3|Hazard|2|0|2|0"),
        // By risk level from the highest; an unknown level is named by its
        // number; the Null level comes last.
        QStringLiteral("2|9|Level 9|1|0|1|0"),
        QStringLiteral("2|4|Catastrophic|2|2|1|0"),
        QStringLiteral("2|3|Major|1|0|1|0"),
        QStringLiteral("2|2|Moderate|1|0|1|1"),
        QStringLiteral("2|1|Minor|1|0|0|0"),
        QStringLiteral("2|0|Insignificant|1|0|1|0"),
        QStringLiteral("2|-|Not Classified|1|0|0|1"),
        // By severity, name and definition.
        QStringLiteral("3|1|Catastrophic - |2|1|1|0"),
        QStringLiteral("3|2|Major - Life changing|3|1|1|2"),
        QStringLiteral("3|3|Moderate - |2|0|2|0"),
        QStringLiteral("3|5|Insignificant - |1|0|1|0"),
        // By classification: the unnamed first, then by name whatever the
        // letter case; the Null key first.
        QStringLiteral("4|-|Not Classified|1|0|1|0"),
        QStringLiteral("4|0|Not Classified|2|0|1|2"),
        QStringLiteral("4|99|Not Classified|1|0|1|0"),
        QStringLiteral("4|2|burn|2|1|1|0"),
        QStringLiteral("4|1|Slip|2|1|1|0"),
    };
    // The lists are compared in order, so this also fails when the counts are right but the groups
    // are sorted differently.
    EXPECT_EQ(seen, expected);
}

// Guards against groups lost in the lookups: an incident whose key is Null, 0 or unknown must
// still land in one group of these blocks. Block 1 is left out because it drops incidents without
// a type of the system.
TEST_P(IncidentTrendsTest, TheRiskLevelAndClassificationBlocksCountEveryIncident)
{
    spread();
    for (int system : {2, 3}) {
        SCOPED_TRACE(system);
        // Counted straight from the register, independent of the report's statement: eight for
        // system 2 and two for system 3.
        const qint64 incidents =
            value(QStringLiteral("SELECT COUNT(*) FROM tblHSE_IncidentsHazardsRegister WHERE fSystemID = ?"), {system})
                .toLongLong();
        // Five places so that the block numbers 1 to 4 can serve as the index; place 0 is not
        // used.
        qint64 totals[5] = {0, 0, 0, 0, 0};
        for (const TrendGroup& g : CountIncidentTrends(system, zav::sys::today()))
            totals[g.block] += g.total;
        EXPECT_EQ(totals[2], incidents);
        EXPECT_EQ(totals[4], incidents);
    }
}

TEST_P(IncidentTrendsTest, TheWorkbookHoldsBothSheetsWithTheirBlocks)
{
    spread();
    ASSERT_TRUE(ReportIncidentTrends());
    EXPECT_TRUE(setting->boxes().isEmpty()) << setting->boxes().join(QLatin1Char('\n')).toStdString();
    const zavtest::XlsxBook book = setting->opened();
    ASSERT_TRUE(book.isOpen());
    EXPECT_EQ(book.sheetNames(),
              (QStringList{QStringLiteral("Safety Trends"), QStringLiteral("Environmental Trends"),
                           QStringLiteral("Sheet1")}));
    // The new sheets stand in front of Sheet1, and the workbook opens on the first of them.
    EXPECT_EQ(book.activeTab(), 0);
    const zavtest::XSheet safety = book.sheet(QStringLiteral("Safety Trends"));
    EXPECT_EQ(safety.text(QStringLiteral("A2")), QStringLiteral("SAFETY TRENDS REPORT"));
    EXPECT_EQ(book.cellStyle(safety, QStringLiteral("A2")).fontSize, 20);
    EXPECT_FALSE(book.cellStyle(safety, QStringLiteral("A2")).wrap);
    EXPECT_EQ(safety.pictures.size(), 1u);
    // Block 1: heading row 5, three types, TOTALS in row 9 over the heading.
    EXPECT_EQ(safety.text(QStringLiteral("A5")), QStringLiteral("Accident/Incident/Hazard by Type"));
    EXPECT_EQ(safety.text(QStringLiteral("E5")), QStringLiteral("Previous Year"));
    EXPECT_EQ(book.cellStyle(safety, QStringLiteral("A5")).fillColor, QStringLiteral("FF808080"));
    EXPECT_EQ(safety.text(QStringLiteral("A6")), QStringLiteral("Accident"));
    EXPECT_EQ(safety.text(QStringLiteral("B6")), QStringLiteral("2"));
    EXPECT_EQ(safety.text(QStringLiteral("A9")), QStringLiteral("TOTALS:"));
    // The range begins at the heading, whose text SUM passes over, so the result is 2 + 2 + 2 = 6.
    // The formula and its stored result are both tested.
    EXPECT_EQ(safety.cell(QStringLiteral("B9")).formula, QStringLiteral("SUM(B5:B8)"));
    EXPECT_EQ(safety.text(QStringLiteral("B9")), QStringLiteral("6"));
    EXPECT_EQ(safety.cell(QStringLiteral("D9")).formula, QStringLiteral("SUM(D5:D8)"));
    // Column D holds the open incidents: 1 + 1 + 2 = 4.
    EXPECT_EQ(safety.text(QStringLiteral("D9")), QStringLiteral("4"));
    // Block 2 three rows below: heading 12, seven levels 13-19 (the Null
    // level last), TOTALS 20 over all eight incidents.
    EXPECT_EQ(safety.text(QStringLiteral("A12")), QStringLiteral("Accident/Incident/Hazard by Risk Level"));
    EXPECT_EQ(safety.text(QStringLiteral("A13")), QStringLiteral("Level 9"));
    EXPECT_EQ(safety.text(QStringLiteral("A19")), QStringLiteral("Not Classified"));
    EXPECT_EQ(safety.cell(QStringLiteral("C20")).formula, QStringLiteral("SUM(C13:C19)"));
    EXPECT_EQ(safety.text(QStringLiteral("B20")), QStringLiteral("8"));
    // Block 3: heading 23, rows 24-27, TOTALS 28; block 4: heading 31, rows
    // 32-36, TOTALS 37; the closing rows three and four below.
    EXPECT_EQ(safety.text(QStringLiteral("A23")), QStringLiteral("Accident/Incident/Hazard by Severity"));
    // Each block starts three rows below the TOTALS row before it, 20 + 3 = 23 here, so one group
    // more or less moves all the rows that follow.
    EXPECT_EQ(safety.cell(QStringLiteral("E28")).formula, QStringLiteral("SUM(E24:E27)"));
    EXPECT_EQ(safety.text(QStringLiteral("A31")), QStringLiteral("Accident/Incident/Hazard by Classification"));
    EXPECT_EQ(safety.text(QStringLiteral("A32")), QStringLiteral("Not Classified"));
    EXPECT_EQ(safety.cell(QStringLiteral("B37")).formula, QStringLiteral("SUM(B32:B36)"));
    EXPECT_EQ(safety.text(QStringLiteral("B37")), QStringLiteral("8"));
    EXPECT_TRUE(safety.text(QStringLiteral("A40")).startsWith(QLatin1String("Printed on ")));
    EXPECT_EQ(QString(safety.printArea).remove(QLatin1Char('\'')), QStringLiteral("Safety Trends!$A$1:$E$41"));
    EXPECT_EQ(safety.orientation, QStringLiteral("landscape"));
    EXPECT_TRUE(safety.fitToPage);
    EXPECT_EQ(safety.text(QStringLiteral("A41")), QStringLiteral("Copyright © 2026"));
    EXPECT_EQ(book.cellStyle(safety, QStringLiteral("A40")).fontSize, 8);
    EXPECT_EQ(book.cellStyle(safety, QStringLiteral("C13")).hAlign, QStringLiteral("center"));
    EXPECT_EQ(book.cellStyle(safety, QStringLiteral("B37")).bottom, QStringLiteral("thin"));
    EXPECT_TRUE(book.cellStyle(safety, QStringLiteral("A9")).bold);
    EXPECT_EQ(book.cellStyle(safety, QStringLiteral("A9")).hAlign, QStringLiteral("right"));
    EXPECT_EQ(safety.activeCell, QStringLiteral("A6"));

    const zavtest::XSheet environment = book.sheet(QStringLiteral("Environmental Trends"));
    EXPECT_EQ(environment.text(QStringLiteral("A2")), QStringLiteral("ENVIRONMENTAL TRENDS REPORT"));
    EXPECT_EQ(environment.text(QStringLiteral("A6")), QStringLiteral("Accident"));
    EXPECT_EQ(environment.text(QStringLiteral("A7")), QStringLiteral("Near Miss"));
    // Two types fill rows 6 and 7, so row 8 is the TOTALS row. Of the two incidents of system 3
    // only the one of 2026 is open.
    EXPECT_EQ(environment.text(QStringLiteral("D8")), QStringLiteral("1"));
}

TEST_P(IncidentTrendsTest, ASystemWithoutIncidentsGetsEmptyBlocksWithTotalsOfNought)
{
    // No incident has been added, so each block shrinks to its heading and the TOTALS row right
    // below it: 5 and 6, 9 and 10, 13 and 14, 17 and 18.
    ASSERT_TRUE(ReportIncidentTrends());
    const zavtest::XSheet safety = setting->opened().sheet(QStringLiteral("Safety Trends"));
    EXPECT_EQ(safety.text(QStringLiteral("A6")), QStringLiteral("TOTALS:"));
    // With no group rows the range is the heading cell alone, which SUM counts as nought. It must
    // not include row 6 itself, or the formula would refer to its own cell.
    EXPECT_EQ(safety.cell(QStringLiteral("B6")).formula, QStringLiteral("SUM(B5:B5)"));
    EXPECT_EQ(safety.text(QStringLiteral("B6")), QStringLiteral("0"));
    EXPECT_EQ(safety.text(QStringLiteral("A9")), QStringLiteral("Accident/Incident/Hazard by Risk Level"));
    // With groups this block's range starts below the heading, as in SUM(C13:C19); without them it
    // falls back to the heading row.
    EXPECT_EQ(safety.cell(QStringLiteral("B10")).formula, QStringLiteral("SUM(B9:B9)"));
    EXPECT_EQ(safety.text(QStringLiteral("A18")), QStringLiteral("TOTALS:"));
    EXPECT_TRUE(safety.text(QStringLiteral("A21")).startsWith(QLatin1String("Printed on ")));
}

// Binds the TEST_P cases above to the engines; they are not run without it.
ZAV_INSTANTIATE_DB_TEST(IncidentTrendsTest);

}  // namespace
