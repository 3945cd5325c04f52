// The incident row on both engines: the record and single columns with their
// defaults, the references of a series, the open list and the trend counts.
#include "IncidentsFixture.h"

#include "actionservice/ActionParents.h"
#include "core/schema/ZavSchema.h"
#include "incidents/IncidentLookups.h"
#include "incidents/IncidentsRegister.h"
#include "platform/db/DbError.h"
#include "platform/db/Schema.h"
#include "platform/sys/Clock.h"
#include "setup/SchemaUpgrade.h"

using namespace zav;
using namespace incidentstest;

namespace {

// Adds nothing to the fixture. It only gives these tests a suite name of their own, which each
// TEST_P and the instantiation at the end must share.
class IncidentsRegisterTest : public IncidentsTest
{
};

// Id 0 stands for no incident and 42 for one that is not stored. Both give a filled-in default
// record rather than an error, and the record carries the id that was asked for. SystemName is not
// blank in it: system 0 reads as "All ZAV Systems".
TEST_P(IncidentsRegisterTest, NoRowGivesTheDefaultsWithTheIdAskedFor)
{
    for (int id : {0, 42}) {
        const AIHRecord r = GetAIHDetails(id);
        EXPECT_EQ(r.IHID, id);
        EXPECT_EQ(r.SystemName, QStringLiteral("All ZAV Systems"));
        EXPECT_FALSE(r.IsNotifiable);
        EXPECT_EQ(r.IHReference, QString());
        EXPECT_EQ(r.SystemID, 0);
        EXPECT_EQ(r.RiskLevel, QString());
    }
    // boxes() holds the messages shown to the user. A missing row is a normal answer, so it must
    // not raise one.
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(IncidentsRegisterTest, EveryFieldComesFromTheRowAndItsLookups)
{
    // The five dates all differ, and in each the day differs from the month, so a swapped column
    // or a month-first format shows up in the expectations. For example 2026-02-03 must read
    // 03/02/2026, not 02/03/2026.
    addIncident({.id = 5, .reference = QStringLiteral("AIH-26-0005"), .status = 3, .occurred = QStringLiteral("2026-02-03"),
                 .reported = QStringLiteral("2026-02-04"), .reportedBy = QStringLiteral("Rita Reporter"),
                 .details = QStringLiteral("Hot water burn"), .system = 2, .type = 2, .severity = 4, .risk = 3,
                 .target = QStringLiteral("2026-03-01"), .closed = QStringLiteral("2026-03-05"),
                 .notified = QStringLiteral("2026-02-05"), .notifiable = 1, .location = 3, .department = 4, .project = 6,
                 .adi = 9, .document = 11, .class1 = 1, .class2 = 5, .class3 = 7, .tracking = QStringLiteral("04/02/2026 x")});
    // Sets the text columns that the addIncident call does not pass. Each gets its own wording, so
    // that a field filled from the wrong column fails.
    conn().exec(QStringLiteral("UPDATE tblHSE_IncidentsHazardsRegister SET CorrectiveAction = 'Lag pipe', "
                               "PreventiveAction = 'Signs', CloseoutReport = 'Done', RootCause = 'No lagging', "
                               "DetailsLink = 'link' WHERE IHID = 5"));
    const AIHRecord r = GetAIHDetails(5);
    EXPECT_EQ(r.IHID, 5);
    EXPECT_EQ(r.IHReference, QStringLiteral("AIH-26-0005"));
    EXPECT_EQ(r.DateOccurred, QStringLiteral("03/02/2026"));
    EXPECT_EQ(r.DateReported, QStringLiteral("04/02/2026"));
    EXPECT_EQ(r.ReportedBy, QStringLiteral("Rita Reporter"));
    EXPECT_EQ(r.ADIID, 9);
    EXPECT_EQ(r.ADIReference, QStringLiteral("ADI-009"));
    EXPECT_EQ(r.SystemID, 2);
    EXPECT_EQ(r.SystemName, QStringLiteral("Safety"));
    EXPECT_EQ(r.IHTypeID, 2);
    EXPECT_EQ(r.IHType, QStringLiteral("Incident"));
    EXPECT_EQ(r.Details, QStringLiteral("Hot water burn"));
    EXPECT_EQ(r.DetailsLink, QStringLiteral("link"));
    // Neither DateRecorded nor RecordedBy is set above, so these two expectations rest on what the
    // fixture stores.
    EXPECT_EQ(r.DateRecorded, QStringLiteral("04/02/2026"));
    EXPECT_EQ(r.RecordedBy, QStringLiteral("Olga Officer"));
    EXPECT_EQ(r.IHSeverityID, 4);
    EXPECT_EQ(r.Severity, QStringLiteral("Minor"));
    EXPECT_EQ(r.Classification1ID, 1);
    EXPECT_EQ(r.Classification2ID, 5);
    EXPECT_EQ(r.Classification3ID, 7);
    // The record turns the stored number 3 into its wording. GetAIHDetail hands back the bare
    // number for the same column, as the single column test shows.
    EXPECT_EQ(r.RiskLevel, QStringLiteral("Major"));
    EXPECT_EQ(r.TargetCloseOut, QStringLiteral("01/03/2026"));
    EXPECT_EQ(r.DateClosed, QStringLiteral("05/03/2026"));
    EXPECT_EQ(r.QADocID, 11);
    // The register stores only document id 11; the text is the document's code and title joined by
    // a space.
    EXPECT_EQ(r.QADocument, QStringLiteral("QP-11 Site Rules"));
    EXPECT_EQ(r.IHStatusID, 3);
    EXPECT_EQ(r.LocationID, 3);
    EXPECT_EQ(r.Location, QStringLiteral("Darwin"));
    EXPECT_EQ(r.DepartmentID, 4);
    EXPECT_EQ(r.DepartmentName, QStringLiteral("Works"));
    // Number, name and client all follow from the one stored project id, 6.
    EXPECT_EQ(r.ProjectNumber, QStringLiteral("J-100"));
    EXPECT_EQ(r.ProjectName, QStringLiteral("Bridge"));
    EXPECT_EQ(r.ClientName, QStringLiteral("City Council"));
    EXPECT_EQ(r.IHTracking, QStringLiteral("04/02/2026 x"));
    EXPECT_EQ(r.CorrectiveAction, QStringLiteral("Lag pipe"));
    EXPECT_EQ(r.PreventiveAction, QStringLiteral("Signs"));
    EXPECT_EQ(r.CloseoutReport, QStringLiteral("Done"));
    EXPECT_EQ(r.RootCause, QStringLiteral("No lagging"));
    EXPECT_TRUE(r.IsNotifiable);
    EXPECT_EQ(r.DateNotified, QStringLiteral("05/02/2026"));
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(IncidentsRegisterTest, RowsTheInnerJoinsDoNotFindLoadTheirDefaults)
{
    // Type 1 of system 3 and severity 2 of system 3, on an incident of system 2.
    insert(QStringLiteral("tblHSE_IHType"), {{"IHTypeID", 4}, {"IHType", "Spill"}, {"fSystemID", 3}, {"Active", 1}});
    // Type 4 was inserted for system 3 while this incident belongs to system 2. A type counts only
    // within its own system, so the join finds no match even though the type id exists.
    addIncident({.id = 1, .reference = QStringLiteral("A"), .system = 2, .type = 4});
    // Here system and type are in order, but status 9 has no row to join to.
    addIncident({.id = 2, .reference = QStringLiteral("B"), .status = 9});
    for (int id : {1, 2}) {
        const AIHRecord r = GetAIHDetails(id);
        EXPECT_EQ(r.IHID, id);
        // The rows do hold the references A and B. An empty reference shows that a failed join
        // drops the whole row: the record falls back to its defaults and is never half filled.
        EXPECT_EQ(r.IHReference, QString());
        EXPECT_EQ(r.SystemName, QStringLiteral("All ZAV Systems"));
        // The single column look-up loses the same rows. A text column then gives an empty string
        // and an id column gives "0".
        EXPECT_EQ(GetAIHDetail(id, QStringLiteral("Details")), QString());
        EXPECT_EQ(GetAIHDetail(id, QStringLiteral("fLocationID")), QStringLiteral("0"));
    }
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(IncidentsRegisterTest, OddValuesLoadAsThePartSays)
{
    // A system that is no row of tblZAV_Systems, with a type and a severity of its own.
    insert(QStringLiteral("tblHSE_IHType"), {{"IHTypeID", 1}, {"IHType", "Other"}, {"fSystemID", 0}, {"Active", 1}});
    // Types are matched within the incident's system, so incident 1 of system 0 needs rows under
    // system 0. Without them it would drop out as in the test before, and the checks below would
    // see plain defaults instead of a loaded row.
    insert(QStringLiteral("tblHSE_IHSeverity"),
           {{"IHSeverityID", 1}, {"Severity", "Low"}, {"SeverityRanking", 1}, {"fSystemID", 0}, {"Active", 1}});
    // Leaves the title unset on purpose. Incident 3 points here, and its QADocument must come out
    // empty, not as the bare code "QP-12".
    insert(QStringLiteral("tblZAV_DocInfoRegister"), {{"CatalogueID", 12}, {"DocCode", "QP-12"}});
    addIncident({.id = 1, .reference = QStringLiteral("A"), .system = 0, .severity = 1, .risk = 7});
    // An empty QVariant stores NULL as the risk, which is a different case from the unknown number
    // 7 on incident 1.
    addIncident({.id = 2, .reference = QStringLiteral("B"), .risk = QVariant(), .document = -4});
    addIncident({.id = 3, .reference = QStringLiteral("C"), .document = 12});
    conn().exec(QStringLiteral("UPDATE tblHSE_IncidentsHazardsRegister SET IHReference = NULL, fADIID = NULL "
                               "WHERE IHID = 2"));

    const AIHRecord none = GetAIHDetails(1);
    EXPECT_EQ(none.SystemID, 0);
    EXPECT_EQ(none.SystemName, QStringLiteral("All ZAV Systems"));
    // A risk number without a wording of its own, here 7, reads as "Minor". Only NULL gives an
    // empty text, as incident 2 shows.
    EXPECT_EQ(none.RiskLevel, QStringLiteral("Minor"));
    EXPECT_EQ(GetAIHDetail(1, QStringLiteral("SystemName")), QStringLiteral("All ZAV Systems"));

    const AIHRecord vault = GetAIHDetails(2);
    EXPECT_EQ(vault.RiskLevel, QString());
    // The negative document id is kept as stored; only its text stays empty, because no document
    // is found for it.
    EXPECT_EQ(vault.QADocID, -4);
    EXPECT_EQ(vault.QADocument, QString());
    EXPECT_EQ(vault.IHReference, QString());
    // NULL in an id column reads as "0", the same answer as for a missing row, so callers cannot
    // tell the two apart.
    EXPECT_EQ(GetAIHDetail(2, QStringLiteral("fADIID")), QStringLiteral("0"));

    EXPECT_EQ(GetAIHDetails(3).QADocument, QString()) << "a code without a title";
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(IncidentsRegisterTest, SingleColumnsAsTheCallersAskForThem)
{
    addIncident({.id = 4, .reference = QStringLiteral("H-4"), .adi = 9});
    struct Case
    {
        int id;
        const char* column;
        QString expected;
    };
    // For SystemName, id 0 answers "Safety", while an id that is not stored, 77, answers an empty
    // string. GetAIHDetails(0) gives "All ZAV Systems" instead, so the two functions are not
    // interchangeable here. Id columns fall back to "0" and other text to empty. Values come back
    // as display text: the date is day first, but RiskLevel stays the stored number, "2".
    const QList<Case> cases = {
        {0, "SystemName", QStringLiteral("Safety")},
        {0, "fLocationID", QStringLiteral("0")},
        {0, "Details", QString()},
        {-3, "fDepartmentID", QStringLiteral("0")},
        {77, "SystemName", QString()},
        {77, "fLocationID", QStringLiteral("0")},
        {4, "Details", QStringLiteral("Slip on wet floor")},
        {4, "ReportedBy", QStringLiteral("Rita Reporter")},
        {4, "ADIReference", QStringLiteral("ADI-009")},
        {4, "fLocationID", QStringLiteral("2")},
        {4, "fDepartmentID", QStringLiteral("4")},
        {4, "ProjectNumber", QStringLiteral("J-100")},
        {4, "SystemName", QStringLiteral("Safety")},
        {4, "Location", QStringLiteral("Perth")},
        {4, "DepartmentName", QStringLiteral("Works")},
        {4, "DateOccurred", QStringLiteral("10/01/2026")},
        {4, "IHStatus", QStringLiteral("Raised")},
        {4, "RiskLevel", QStringLiteral("2")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetAIHDetail(c.id, QLatin1String(c.column)), c.expected) << c.id << " " << c.column;
    EXPECT_TRUE(boxes().isEmpty());

    // Not selected by the query: the box, then the default.
    EXPECT_EQ(GetAIHDetail(4, QStringLiteral("fSystemID")), QStringLiteral("0"));
    EXPECT_EQ(GetAIHDetail(4, QStringLiteral("Nonsense")), QString());
    // One message for each of the two calls. The ASSERT stops the test before at(0) could read
    // from an empty list.
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_TRUE(boxes().at(0).startsWith(QStringLiteral("ZAV - Get AIH Detail|Error (")));
}

// The setting is a prefix in which %YY% becomes the two-digit year of the occurrence date, not of
// today. The next number is one above the highest already stored under that prefix.
TEST_P(IncidentsRegisterTest, NextReferenceContinuesTheSeriesOfTheOccurrenceYear)
{
    struct Case
    {
        QString prefix;
        QDate occurred;
        QStringList stored;
        QString expected;
    };
    const QDate in2021(2021, 6, 1);
    // A prefix with %YY% pads its number to four digits, any other to six. The marker is
    // case-sensitive: "aih-%yy%-" is taken literally and gets 000001. For 31 December 2020 the
    // prefix becomes "AIH-20-", so 0041 leads to 0042 and AIH-21-0300 is ignored. With an empty
    // prefix only purely numeric references count, so HZ000900 does not lift 000123. The highest
    // is found by number, since as text "9999" would sort above "10000". The underscore in "H_"
    // must match itself; as an SQL wildcard it would let HX000500 in and give 501.
    const QList<Case> cases = {
        {QStringLiteral("AIH-%YY%-"), in2021, {}, QStringLiteral("AIH-21-0001")},
        {QStringLiteral("AIH-%YY%-"), in2021, {QStringLiteral("AIH-21-0009"), QStringLiteral("AIH-21-0010")},
         QStringLiteral("AIH-21-0011")},
        // A year ago continues that year's series.
        {QStringLiteral("AIH-%YY%-"), QDate(2020, 12, 31), {QStringLiteral("AIH-20-0041"), QStringLiteral("AIH-21-0300")},
         QStringLiteral("AIH-20-0042")},
        {QStringLiteral("aih-%yy%-"), in2021, {}, QStringLiteral("aih-%yy%-000001")},
        {QStringLiteral("%YY%-%YY%-"), in2021, {}, QStringLiteral("21-21-0001")},
        {QString(), in2021, {QStringLiteral("000122"), QStringLiteral("HZ000900")}, QStringLiteral("000123")},
        {QStringLiteral("HZ"), in2021, {QStringLiteral("HZ000123")}, QStringLiteral("HZ000124")},
        {QStringLiteral("NEW-"), in2021, {QStringLiteral("HZ000123")}, QStringLiteral("NEW-000001")},
        // 10000 follows 9999, and stays the highest.
        {QStringLiteral("H-%YY%-"), in2021, {QStringLiteral("H-21-9999")}, QStringLiteral("H-21-10000")},
        {QStringLiteral("H-%YY%-"), in2021, {QStringLiteral("H-21-10000"), QStringLiteral("H-21-9999")},
         QStringLiteral("H-21-10001")},
        // A reference typed by hand with the prefix does not stop the series.
        {QStringLiteral("H_"), in2021, {QStringLiteral("H_12"), QStringLiteral("H_ab"), QStringLiteral("HX000500")},
         QStringLiteral("H_000013")},
    };
    for (const Case& c : cases) {
        // All cases share one table. Rows left from an earlier case would raise the next number,
        // and the ids, which restart at 1, would collide.
        conn().exec(QStringLiteral("DELETE FROM tblHSE_IncidentsHazardsRegister"));
        int id = 0;
        for (const QString& reference : c.stored)
            addIncident({.id = ++id, .reference = reference});
        setPrefix(c.prefix);
        EXPECT_EQ(GetNextIHReference(c.occurred), c.expected) << c.prefix.toStdString();
    }
    EXPECT_TRUE(boxes().isEmpty());

    // Dropping the table is a simple way to make the query fail on either engine. It comes last
    // because nothing after it can use the register.
    conn().exec(QStringLiteral("DROP TABLE tblHSE_IncidentsHazardsRegister"));
    EXPECT_EQ(GetNextIHReference(in2021), std::nullopt) << "a failed look-up gives no reference";
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("ZAV - Get Next IH Reference|Error (")));
}

// Status 7 is the closed one and 6 still counts as open. The flag passed to GetOpenIncidentList
// adds the closed incidents. The order follows the reference, not the id: H-0003, H-0002, H-0001
// gives ids 2, 3, 1.
TEST_P(IncidentsRegisterTest, TheOpenListLeavesOutClosedIncidentsNewestReferenceFirst)
{
    addIncident({.id = 1, .reference = QStringLiteral("H-0001"), .details = QStringLiteral("one")});
    addIncident({.id = 2, .reference = QStringLiteral("H-0003"), .status = 7, .details = QStringLiteral("closed")});
    addIncident({.id = 3, .reference = QStringLiteral("H-0002"), .status = 6, .details = QStringLiteral("three")});
    addIncident({.id = 4, .reference = QStringLiteral("H-0004"), .status = 12});  // no status row
    // Reduces the rows to their ids in list order, so one comparison checks both which incidents
    // are listed and how they are sorted.
    const auto ids = [](const QList<ParentItemRow>& rows) {
        QList<int> out;
        for (const ParentItemRow& r : rows)
            out << r.id;
        return out;
    };
    const QList<ParentItemRow> open = GetOpenIncidentList(false);
    EXPECT_EQ(ids(open), (QList<int>{3, 1}));
    ASSERT_FALSE(open.isEmpty());
    EXPECT_EQ(open.first().reference, QStringLiteral("H-0002"));
    EXPECT_EQ(open.first().details, QStringLiteral("three"));
    // Incident 4 is missing even with closed ones included, because its status has no row to join
    // to.
    EXPECT_EQ(ids(GetOpenIncidentList(true)), (QList<int>{2, 3, 1}));

    // Registers the incident functions as the source for this module. The generic calls below must
    // then give the same answers as the direct ones, including "Safety" for id 0.
    InstallIncidentActionParents();
    EXPECT_EQ(ids(ActionParentList(ZavModule::AccidentIncidentAndHazard, false)), (QList<int>{3, 1}));
    EXPECT_EQ(ActionParentDetail(ZavModule::AccidentIncidentAndHazard, 1, QStringLiteral("Location")), QStringLiteral("Perth"));
    EXPECT_EQ(ActionParentDetail(ZavModule::AccidentIncidentAndHazard, 0, QStringLiteral("SystemName")), QStringLiteral("Safety"));
    // The sources were installed through a free function and no object here removes them, so they
    // are cleared by hand to keep them from reaching other tests.
    ClearActionParentSources();
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(IncidentsRegisterTest, CountsByColumnAndPeriodWithoutASixteenBitLimit)
{
    // The dates are built around the current year so that the expected counts do not depend on
    // when the test runs.
    const int y = zav::sys::today().year();
    const auto day = [](int year, int month, int d) { return QDate(year, month, d).toString(Qt::ISODate); };
    int id = 0;
    addIncident({.id = ++id, .reference = QStringLiteral("a"), .occurred = day(y, 1, 1), .risk = 3});
    addIncident({.id = ++id, .reference = QStringLiteral("b"), .occurred = day(y, 12, 31), .risk = 3});
    addIncident({.id = ++id, .reference = QStringLiteral("c"), .status = 7, .occurred = day(y + 1, 1, 1), .risk = 3});
    addIncident({.id = ++id, .reference = QStringLiteral("d"), .status = 7, .occurred = day(y - 1, 1, 1), .risk = 3});
    addIncident({.id = ++id, .reference = QStringLiteral("e"), .occurred = day(y - 1, 12, 31), .risk = 3});
    addIncident({.id = ++id, .reference = QStringLiteral("f"), .occurred = day(y, 5, 5), .system = 3, .risk = 3});
    addIncident({.id = ++id, .reference = QStringLiteral("g"), .occurred = day(y, 5, 5), .risk = 1});
    struct Case
    {
        const char* column;
        qint64 value;
        const char* period;
        qint64 expected;
    };
    // For system 2 and risk 3, YTD takes a and b: it covers the whole calendar year, up to 31
    // December even if that is still to come. PY takes d and e, closed or not. OPEN takes a, b and
    // e whatever their date, and ALL takes a to e. Incident f belongs to system 3 and is left out
    // throughout, while g has risk 1 and joins only the counts by other columns, such as type 1
    // YTD with a, b and g.
    const QList<Case> cases = {
        {"RiskLevel", 3, "YTD", 2},      {"RiskLevel", 3, "PY", 2},     {"RiskLevel", 3, "OPEN", 3},
        {"RiskLevel", 3, "ALL", 5},      {"RiskLevel", 1, "YTD", 1},    {"fIHTypeID", 1, "YTD", 3},
        {"fIHSeverityID", 3, "OPEN", 4}, {"fClassification1ID", 0, "PY", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountHSEIncidents(2, QLatin1String(c.column), c.value, QLatin1String(c.period)), c.expected)
            << c.column << " " << c.value << " " << c.period;
    EXPECT_EQ(CountHSEIncidents(3, QStringLiteral("RiskLevel"), 3, QStringLiteral("YTD")), 1);

    // A column that is not the register's never reaches the statement; a
    // failure reaches the caller.
    EXPECT_THROW(CountHSEIncidents(2, QStringLiteral("RiskLevel = 3 OR 1"), 1, QStringLiteral("YTD")), db::DbError);
    conn().exec(QStringLiteral("DROP TABLE tblHSE_IncidentsHazardsRegister"));
    EXPECT_ANY_THROW(CountHSEIncidents(2, QStringLiteral("RiskLevel"), 3, QStringLiteral("YTD")));
    // Unlike the look-ups above, counting shows no message of its own; both failures arrive only
    // as exceptions.
    EXPECT_TRUE(boxes().isEmpty());
}

// The seven incidents fall as one in 2024, two in 2025, three in 2026 and one in 2027, with dates
// on the first and last day of a year. At 23:59:59 on 31 December 2025 the counts are 2 and 1; one
// second later they must be 3 and 2.
TEST_P(IncidentsRegisterTest, YearToDateAndPreviousYearFollowTheClocksYear)
{
    int id = 0;
    for (const char* occurred : {"2024-12-31", "2025-01-01", "2025-12-31", "2026-01-01", "2026-06-30", "2026-12-31",
                                 "2027-01-01"})
        addIncident({.id = ++id, .reference = QString::number(id), .occurred = QLatin1String(occurred), .risk = 3});
    const struct
    {
        QDateTime now;
        qint64 ytd, py;
    } cases[] = {
        {QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)), 2, 1},
        {QDateTime(QDate(2026, 1, 1), QTime(0, 0)), 3, 2},
        {QDateTime(QDate(2026, 6, 30), QTime(12, 0)), 3, 2},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), 3, 2},
        {QDateTime(QDate(2027, 1, 1), QTime(0, 0)), 1, 3},
        {QDateTime(QDate(2028, 1, 1), QTime(0, 0)), 0, 1},
    };
    for (const auto& c : cases) {
        // Holds the time still for as long as the object lives, so it has to stay in scope until
        // the counts below are done.
        const sys::FixedClock clock(c.now);
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(CountHSEIncidents(2, QStringLiteral("RiskLevel"), 3, QStringLiteral("YTD")), c.ytd);
        EXPECT_EQ(CountHSEIncidents(2, QStringLiteral("RiskLevel"), 3, QStringLiteral("PY")), c.py);
        // ALL has no date limit, so it stays at 7 whatever the clock says.
        EXPECT_EQ(CountHSEIncidents(2, QStringLiteral("RiskLevel"), 3, QStringLiteral("ALL")), 7);
    }
}

TEST_P(IncidentsRegisterTest, MoreThanAShortsWorthAreCounted)
{
    // 33,000 incidents in one statement: the old 16-bit count overflowed.
    conn().exec(QStringLiteral("INSERT INTO tblHSE_IncidentsHazardsRegister (IHID, IHReference, fSystemID, fIHTypeID, "
                               "RiskLevel, fIHStatusID) VALUES (1, 'x1', 2, 1, 0, 1)"));
    // Each pass copies the existing rows with their ids shifted by step, which doubles the table,
    // so 16 statements do instead of 33,000. After step 16384 there are 32768 rows; the last pass,
    // with step 32768, is cut off by the WHERE and adds only ids 32769 to 33000. Step must double
    // exactly, or the new ids would overlap or leave gaps.
    for (int step = 1; step < 33000; step *= 2)
        conn().exec(QStringLiteral("INSERT INTO tblHSE_IncidentsHazardsRegister (IHID, IHReference, fSystemID, "
                                   "fIHTypeID, RiskLevel, fIHStatusID) SELECT IHID + %1, 'x' || (IHID + %1), 2, 1, 0, 1 FROM "
                                   "tblHSE_IncidentsHazardsRegister WHERE IHID + %1 <= 33000")
                        .arg(step));
    EXPECT_EQ(CountHSEIncidents(2, QStringLiteral("RiskLevel"), 0, QStringLiteral("OPEN")), 33000);
}

TEST_P(IncidentsRegisterTest, AnOlderRegisterGainsItsColumnsAndIndexes)
{
    // The register as older databases hold it: its key and reference only.
    conn().exec(QStringLiteral("DROP TABLE tblHSE_IncidentsHazardsRegister"));
    conn().exec(QStringLiteral("CREATE TABLE tblHSE_IncidentsHazardsRegister (IHID INTEGER NOT NULL PRIMARY KEY, "
                               "IHReference VARCHAR(50))"));
    // A row from before the upgrade, to show that adding the columns keeps existing data.
    conn().exec(QStringLiteral("INSERT INTO tblHSE_IncidentsHazardsRegister (IHID, IHReference) VALUES (4, 'OLD-4')"));
    const SchemaChanges changes = UpgradeSchema(conn(), ZavSchema(), QStringLiteral("3.2.0"));
    EXPECT_TRUE(changes.columns.contains(QStringLiteral("tblHSE_IncidentsHazardsRegister.DateOccurred")));
    // The added columns need values first: without a matching system, type, severity and status
    // the row would load as defaults and OLD-4 would not appear.
    conn().exec(QStringLiteral("UPDATE tblHSE_IncidentsHazardsRegister SET fSystemID = 2, fIHTypeID = 1, "
                               "fIHSeverityID = 1, fIHStatusID = 1, DateOccurred = '2026-03-04' WHERE IHID = 4"));
    EXPECT_EQ(GetAIHDetails(4).IHReference, QStringLiteral("OLD-4"));
    EXPECT_EQ(GetAIHDetails(4).DateOccurred, QStringLiteral("04/03/2026"));
    // The names are in lower case because PostgreSQL folds unquoted names that way, and the
    // comparison with the catalogue is case-sensitive on both engines.
    const QString names = QStringLiteral("('tblhse_incidentshazardsregister_i1', 'tblhse_incidentshazardsregister_i2')");
    const QString indexes = engine() == db::Engine::SQLite
                                ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name IN ") + names
                                : QStringLiteral("SELECT indexname FROM pg_indexes WHERE indexname IN ") + names;
    EXPECT_EQ(count(indexes), 2);
    // A second upgrade to the same version must find nothing to do, so running it again is
    // harmless.
    EXPECT_TRUE(UpgradeSchema(conn(), ZavSchema(), QStringLiteral("3.2.0")).isEmpty());
    EXPECT_TRUE(boxes().isEmpty());
}

}  // namespace

// TEST_P only defines the tests; this line makes them run, once for each database engine. It names
// the suite, so it has to follow a rename of the class.
ZAV_INSTANTIATE_DB_TEST(IncidentsRegisterTest);
