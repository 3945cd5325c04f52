// The improvement-request register as the action dialog reads it: the list
// of requests an action can arise from and single columns of one request.
#include "actionservice/ActionParents.h"
#include "core/Globals.h"
#include "core/schema/ZavSchema.h"
#include "improvements/ImprovementLookups.h"
#include "platform/ui/ScriptedPrompt.h"
#include "support/DbFixture.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace zav;

namespace {

// SetUp seeds one row in each lookup table but no request, so a test adds its own through
// addRequest or addFullRequest. Status and system rows are not inserted here, although the tests
// read names such as "Issued" and "Quality"; those have to come with the schema fixture.
class ImprovementLookupsTest : public zavtest::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure inside the base set-up only ends that function, so it has to be
        // checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        zavtest::createAsFixture(ZavSchema(), conn());
        // The global keeps its value between tests, so it is set again for the engine of this run:
        // 1 for PostgreSQL, 0 for the others.
        gIsSqlServer = engine() == db::Engine::PostgreSQL ? 1 : 0;
        // Short dates as dd/MM/yyyy.
        previousLocale_ = QLocale();
        // This changes the default locale of the whole process, which is why the old one is kept
        // and put back in TearDown.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // A source left registered by an earlier test would break the check that module four has
        // no parents before the install call.
        ClearActionParentSources();

        // The ids used from here on are the ones addFullRequest points at: location 2, department
        // 4, project 6, scope 1, type 2, classification 3, ADI 8 and document 5. Change an id in
        // both places, or the joined columns come back empty.
        insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 2}, {"Location", "Perth"}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_OfficeDepartments"),
               {{"DepartmentID", 4}, {"DepartmentName", "Works"}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_Jobs"), {{"ProjectID", 6},
                                               {"ProjectNumber", "J-100"},
                                               {"ProjectName", "Bridge"},
                                               {"ClientName", "City Council"},
                                               {"Active", 1}});
        insert(QStringLiteral("tblZAV_ImprovementsScope"), {{"ScopeID", 1}, {"ScopeName", "Internal"}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_ImprovementsType"), {{"SIRTypeID", 2}, {"SIRType", "NCR"}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_ImprovementsClassification"),
               {{"ClassificationID", 3}, {"ClassificationName", "Process"}, {"fSIRTypeID", 2}, {"Active", 1}});
        insert(QStringLiteral("tblADI_Register"), {{"ADIID", 8}, {"ADIReference", "AUD-008"}});
        insert(QStringLiteral("tblZAV_DocInfoRegister"),
               {{"CatalogueID", 5}, {"DocCode", "QP-05"}, {"DocTitle", "Guarding procedure"}});
    }

    // googletest calls this even when SetUp returned early. previousLocale_ then still holds the
    // default locale copied when the fixture was constructed, so restoring it does no harm.
    void TearDown() override
    {
        ClearActionParentSources();
        QLocale::setDefault(previousLocale_);
        DbTest::TearDown();
    }

    // The scripted prompt records message boxes instead of showing them, so a test can assert that
    // an error was reported and also that none was.
    ui::ScriptedPrompt& prompt() { return *prompt_; }

    // A request in the given status (1 Raised ... 5 Closed) with nothing else.
    void addRequest(int id, const QString& reference, int status, const QVariant& details = QVariant())
    {
        // Omitted details are an invalid QVariant, which is stored as SQL NULL. The foreign keys
        // other than the status are left out too, so a request added here is found only if the
        // lookups behind those keys are optional.
        insert(QStringLiteral("tblZAV_ImprovementsRegister"),
               {{"SIRID", id}, {"SIRReference", reference}, {"fSIRStatusID", status}, {"SIRDetails", details}});
    }

    // Every column filled, every lookup found.
    void addFullRequest()
    {
        // Dates go in as ISO text and are expected back as dd/MM/yyyy. Each has a day below 13, so
        // swapping day and month would still give a valid date but the wrong text: 2026-03-05 must
        // read 05/03/2026. The line break in the details checks that multi-line text survives.
        insert(QStringLiteral("tblZAV_ImprovementsRegister"),
               {{"SIRID", 30},
                {"SIRReference", "NCR-26-0030"},
                {"DateRaised", "2026-02-01"},
                {"fADIID", 8},
                {"SIRInitiator", "Ann Lee"},
                {"SIRDetails", "Guard missing\r\non conveyor 3"},
                {"SIRTracking", "01/02/2026 Raised"},
                {"RiskLevel", 3},
                {"IssuedDate", "2026-02-03"},
                {"IssuedTo", "Bob Stone"},
                {"IssuedToPosition", "Foreman"},
                {"IssuedEmailContact", "bob@zavora.org"},
                {"IssuedCompany", "Zavora Ltd"},
                {"ResponseDue", "2026-03-05"},
                {"CorrectiveAction", "Fitted"},
                {"PreventiveAction", "Checklist"},
                {"RootCause", "No check"},
                {"CloseoutEvidence", "Photo"},
                {"fScopeID", 1},
                {"fSIRStatusID", 2},
                {"fSIRTypeID", 2},
                {"fClassificationID", 3},
                {"fProjectID", 6},
                {"fLocationID", 2},
                {"fDepartmentID", 4},
                {"fQADocID", 5},
                {"fSystemID", 1}});
    }

    // Joins id and reference, for example "5 IR-004", so that one list comparison checks which
    // rows are present, their order and that each id sits with its own reference.
    static QStringList references(const QList<ParentItemRow>& rows)
    {
        QStringList out;
        for (const ParentItemRow& row : rows)
            out << QStringLiteral("%1 %2").arg(row.id).arg(row.reference);
        return out;
    }

private:
    ui::ScopedScriptedPrompt prompt_;
    QLocale previousLocale_;
};

TEST_P(ImprovementLookupsTest, TheOpenListLeavesOutClosedAndStatuslessRequestsNewestReferenceFirst)
{
    // Without requests both forms of the list are empty, and the box count at the end proves that
    // this is not a reported failure.
    EXPECT_TRUE(GetOpenSIRList(false).isEmpty());
    EXPECT_TRUE(GetOpenSIRList(true).isEmpty());

    addRequest(1, QStringLiteral("IR-001"), 1, QStringLiteral("First"));
    addRequest(2, QStringLiteral("IR-003"), 5, QStringLiteral("Closed one"));
    addRequest(3, QStringLiteral("IR-002"), 4);
    // Status 99 has no row in the status table, so this request is missing from both lists, even
    // though its reference would sort first.
    addRequest(4, QStringLiteral("IR-009"), 99, QStringLiteral("No status row"));
    addRequest(5, QStringLiteral("IR-004"), 2, QStringLiteral("Issued"));

    const QList<ParentItemRow> open = GetOpenSIRList(false);
    EXPECT_EQ(references(open), (QStringList{"5 IR-004", "3 IR-002", "1 IR-001"}));
    ASSERT_EQ(open.size(), 3);
    EXPECT_EQ(open[0].details, QStringLiteral("Issued"));
    // Qt treats a null QString as equal to an empty one, so this accepts either.
    EXPECT_EQ(open[1].details, QString());  // Null details
    // Passing true adds the closed request 2. Rows follow the reference downwards and not the id,
    // so IR-003 comes between IR-004 and IR-002.
    EXPECT_EQ(references(GetOpenSIRList(true)), (QStringList{"5 IR-004", "2 IR-003", "3 IR-002", "1 IR-001"}));
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST_P(ImprovementLookupsTest, AFailingListIsReportedAndEmpty)
{
    addRequest(1, QStringLiteral("IR-001"), 1);
    // The request stays in the register while the table holding its status goes, so the query
    // itself fails and the empty list comes from the error path.
    conn().exec(QStringLiteral("DROP TABLE tblZAV_ImprovementsStatus"));

    EXPECT_TRUE(GetOpenSIRList(false).isEmpty());
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Get Open SIR List"));
    // Only the start of the text is compared, because the error number and message for a missing
    // table differ between engines.
    EXPECT_TRUE(prompt().lastBox().text.startsWith(QStringLiteral("Error ("))) << prompt().lastBox().text.toStdString();
    EXPECT_EQ(prompt().lastBox().icon, ui::Icon::Exclamation);
}

TEST_P(ImprovementLookupsTest, EveryColumnOfTheRequestComesBackAsText)
{
    addFullRequest();
    // Two names are spelled in another case, "SIRINitiator" and "sirdetails", to show that columns
    // are matched without regard to case. Id columns such as fLocationID return the stored number,
    // while Location returns the name found through it.
    const QList<QPair<const char*, const char*>> cases = {
        {"SIRID", "30"},
        {"SIRReference", "NCR-26-0030"},
        {"DateRaised", "01/02/2026"},
        {"fADIID", "8"},
        {"SIRInitiator", "Ann Lee"},
        {"SIRINitiator", "Ann Lee"},
        {"sirdetails", "Guard missing\r\non conveyor 3"},
        {"fLocationID", "2"},
        {"fDepartmentID", "4"},
        {"SIRTracking", "01/02/2026 Raised"},
        {"ScopeName", "Internal"},
        {"SIRType", "NCR"},
        {"RiskLevel", "3"},
        {"ClassificationName", "Process"},
        {"IssuedDate", "03/02/2026"},
        {"IssuedTo", "Bob Stone"},
        {"IssuedToPosition", "Foreman"},
        {"IssuedEmailContact", "bob@zavora.org"},
        {"IssuedCompany", "Zavora Ltd"},
        {"ResponseDue", "05/03/2026"},
        {"CorrectiveAction", "Fitted"},
        {"PreventiveAction", "Checklist"},
        {"RootCause", "No check"},
        {"CloseoutEvidence", "Photo"},
        {"SIRStatus", "Issued"},
        {"ADIReference", "AUD-008"},
        {"ProjectNumber", "J-100"},
        {"ProjectName", "Bridge"},
        {"ClientName", "City Council"},
        {"Location", "Perth"},
        {"DepartmentName", "Works"},
        {"DocCode", "QP-05"},
        {"DocTitle", "Guarding procedure"},
        {"SystemID", "1"},
        {"SystemName", "Quality"},
    };
    // EXPECT_EQ lets the loop carry on after a mismatch, and the streamed column name tells which
    // case failed.
    for (const auto& [column, expected] : cases)
        EXPECT_EQ(GetSIRDetail(30, QLatin1String(column)), QString::fromUtf8(expected)) << column;
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST_P(ImprovementLookupsTest, MissingValuesReadAsTheCallersExpect)
{
    // Raised only: no dates of issue, no system, a vault document, no lookups.
    insert(QStringLiteral("tblZAV_ImprovementsRegister"), {{"SIRID", 40},
                                                           {"SIRReference", "IR-040"},
                                                           {"fSIRStatusID", 1},
                                                           {"fSystemID", 0},
                                                           {"fQADocID", -5},
                                                           {"fADIID", 77},
                                                           {"fLocationID", 0}});
    // fLocationID reads "0" because it is stored that way, while Location is empty because no
    // location has that id. SystemID is empty although fSystemID holds 0, so it reflects the
    // system that was found and not the stored key.
    const QList<QPair<const char*, const char*>> cases = {
        {"SystemName", "All ZAV Systems"},
        // Only the name as the callers spell it gets the default.
        {"systemname", ""},
        {"SystemID", ""},
        {"IssuedDate", ""},
        {"ResponseDue", ""},
        {"DateRaised", ""},
        {"RiskLevel", ""},
        {"DocCode", ""},
        {"DocTitle", ""},
        {"ADIReference", ""},
        {"fLocationID", "0"},
        {"fDepartmentID", ""},
        {"Location", ""},
        {"SIRStatus", "Raised"},
    };
    for (const auto& [column, expected] : cases)
        EXPECT_EQ(GetSIRDetail(40, QLatin1String(column)), QString::fromUtf8(expected)) << column;

    // A system id that finds no system.
    insert(QStringLiteral("tblZAV_ImprovementsRegister"),
           {{"SIRID", 41}, {"SIRReference", "IR-041"}, {"fSIRStatusID", 1}, {"fSystemID", 12}});
    // The default also covers a key that is set but matches nothing: the request is still found,
    // only its system is not.
    EXPECT_EQ(GetSIRDetail(41, QStringLiteral("SystemName")), QStringLiteral("All ZAV Systems"));
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST_P(ImprovementLookupsTest, NoRequestGivesTheDefaultsWithoutABox)
{
    addFullRequest();
    // Because its status finds no row, request 50 counts as not found. SystemName is therefore
    // empty for it, not "All ZAV Systems" as for a found request without a system.
    addRequest(50, QStringLiteral("IR-050"), 99);  // its status has no row
    // Ids of zero or below give "Quality" for SystemName, spelled exactly so, while an unknown
    // positive id such as 999 gives an empty string. An unknown column raises no box in either
    // case, since there is no row to read it from.
    const struct
    {
        int id;
        const char* column;
        const char* expected;
    } cases[] = {
        {0, "SystemName", "Quality"},  {-3, "SystemName", "Quality"}, {0, "SYSTEMNAME", ""},
        {0, "SIRReference", ""},       {0, "NoSuchColumn", ""},       {999, "SystemName", ""},
        {999, "SIRReference", ""},     {999, "NoSuchColumn", ""},     {50, "SIRReference", ""},
        {50, "SystemName", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetSIRDetail(c.id, QLatin1String(c.column)), QLatin1String(c.expected))
            << c.id << " " << c.column;
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST_P(ImprovementLookupsTest, AColumnOutsideTheResultIsReported)
{
    // The request has to exist for this check, because with id 0 or 999 an unknown column is
    // passed over silently.
    addFullRequest();
    // A column of the register that the result does not carry.
    EXPECT_EQ(GetSIRDetail(30, QStringLiteral("fSIRStatusID")), QString());
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Get SIR Detail"));
    EXPECT_EQ(prompt().lastBox().icon, ui::Icon::Exclamation);
    EXPECT_TRUE(prompt().lastBox().text.startsWith(QStringLiteral("Error (3265) ")))
        << prompt().lastBox().text.toStdString();
}

TEST_P(ImprovementLookupsTest, TheRegisterBecomesModuleFoursActionParentSource)
{
    addFullRequest();
    addRequest(31, QStringLiteral("NCR-26-0031"), 5, QStringLiteral("Closed one"));
    // Nothing is registered for the module yet, so the list is empty although two requests exist.
    EXPECT_TRUE(ActionParentList(zav::ZavModule::NonConformanceAndImprovement, true).isEmpty());

    InstallImprovementActionParents();

    EXPECT_EQ(references(ActionParentList(zav::ZavModule::NonConformanceAndImprovement, false)), QStringList{"30 NCR-26-0030"});
    // With closed requests included, 31 comes first because its reference is the higher one.
    EXPECT_EQ(references(ActionParentList(zav::ZavModule::NonConformanceAndImprovement, true)), (QStringList{"31 NCR-26-0031", "30 NCR-26-0030"}));
    EXPECT_EQ(ActionParentDetail(zav::ZavModule::NonConformanceAndImprovement, 30, QStringLiteral("SIRInitiator")), QStringLiteral("Ann Lee"));
    EXPECT_EQ(ActionParentDetail(zav::ZavModule::NonConformanceAndImprovement, 30, QStringLiteral("Location")), QStringLiteral("Perth"));
    // Id 0 reaches GetSIRDetail unchanged and gets the same default as a direct call.
    EXPECT_EQ(ActionParentDetail(zav::ZavModule::NonConformanceAndImprovement, 0, QStringLiteral("SystemName")), QStringLiteral("Quality"));
    // Installing the register must not make it answer for another module.
    EXPECT_TRUE(ActionParentList(zav::ZavModule::AccidentIncidentAndHazard, true).isEmpty());
}

// A TEST_P body runs only once its suite is instantiated; this supplies the database engines as
// parameters.
ZAV_INSTANTIATE_DB_TEST(ImprovementLookupsTest);

}  // namespace
