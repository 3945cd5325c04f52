/*
 * Checks how the two alert grids are filled: improvement requests in one, corrective or review
 * actions in the other. The fixture gives both grids their named columns and seeds registers,
 * lookup lists and user alerts, including alerts whose request or action doesn't exist. Each test
 * then calls a retrieve function with a user number, and for actions a module number too, and
 * compares the rows, their order and the selected row with what was seeded. The expected row
 * numbers depend on the seeded risk and priority levels, so a change to the seed can move rows in
 * several tests.
 */
#include "UsersFixture.h"

#include "core/Settings.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataGrid.h"
#include "users/AlertLists.h"

#include <gtest/gtest.h>

using namespace userstest;

namespace {

// The name doubles as the caption. The order of the names matters, because the tests compare whole
// rows as tab-separated text.
QList<zav::ui::GridColumn> namedColumns(std::initializer_list<const char*> names)
{
    QList<zav::ui::GridColumn> columns;
    for (const char* name : names)
        columns.append({.name = QString::fromLatin1(name), .caption = QString::fromLatin1(name)});
    return columns;
}

// Expected dates go through toShortDate, so the tests spell out no display format of their own.
QString d(const char* iso)
{
    return zav::sys::toShortDate(QString::fromLatin1(iso));
}

class AlertListsTest : public UsersTest
{
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        sirGrid_.setColumns(namedColumns(
            {"SIRReference", "DateRaised", "ADIID", "ADIReference", "ProjectNumber", "ProjectName", "ClientName",
             "Location", "SIRInitiator", "SIRDetails", "SIRDetailsLink", "SIRScope", "SIRType", "IssuedDate",
             "IssuedTo", "IssuedToPosition", "IssuedCompany", "ResponseDue", "SIRStatus", "SIRClassification", "SIRID",
             "IssuedEmailContact", "QADocument", "SIRTracking", "EmailSent", "CorrectiveAction", "PreventiveAction",
             "CloseoutEvidence", "RootCause", "SystemID", "SystemName", "RiskLevel", "IssuedBy", "LocationID",
             "DepartmentID", "Department"}));
        actionGrid_.setColumns(namedColumns(
            {"ActionID", "ActionTitle", "ActionDescription", "DateRaised", "Location", "Reference", "QADocument",
             "ByWho", "ByWhoEmail", "DateClosed", "Project", "Closed", "ByWhen", "ActionType", "ByDepartment",
             "ReferenceID", "ActionReply", "PriorityLevel", "EmailSent", "SystemName", "IssuedBy", "ModuleNo",
             "ZAVModule", "LocationID", "DepartmentID", "Department"}));

        conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET SIRReferencePrefix = 'IR%YY%'"));
        // Lets the rows below be written with plain string literals for the table names.
        auto row = [this](const char* table, const QVariantMap& values) { insert(QString::fromLatin1(table), values); };
        // System 1 and the statuses come with the database.
        row("tblZAV_OfficeLocations", {{"LocationID", 2}, {"Location", "Perth"}});
        row("tblZAV_OfficeDepartments", {{"DepartmentID", 1}, {"DepartmentName", "Ops"}});
        row("tblZAV_Jobs", {{"ProjectID", 1}, {"ProjectNumber", "J-100"}, {"ProjectName", "Pipeline"}, {"ClientName", "Acme"}});
        row("tblZAV_ImprovementsScope", {{"ScopeID", 1}, {"ScopeName", "Internal"}});
        row("tblZAV_ImprovementsType", {{"SIRTypeID", 1}, {"SIRType", "NCR"}});
        row("tblZAV_ImprovementsClassification", {{"ClassificationID", 1}, {"ClassificationName", "Minor NC"}});
        row("tblADI_Register", {{"ADIID", 5}, {"ADIReference", "AUD-0005"}});
        row("tblZAV_DocInfoRegister", {{"CatalogueID", 13}, {"DocCode", "QP-01"}, {"DocTitle", "Quality Policy"}});
        row("tblZAV_ActionsType", {{"ActionTypeID", 1}, {"ActionType", "Corrective"}});
        row("tblHSE_IncidentsHazardsRegister", {{"IHID", 50}, {"IHReference", "IH-50"}});

        // Request 10 fills every lookup, so its row shows each joined name. The tab inside
        // SIRDetails is deliberate: a tab separates cells in the row text, and the grid is
        // expected to show a space instead.
        row("tblZAV_ImprovementsRegister",
            {{"SIRID", 10}, {"SIRReference", "IR240001"}, {"DateRaised", "2024-03-05"}, {"fADIID", 5},
             {"SIRInitiator", "Ivy"}, {"SIRDetails", "Leaking\tvalve"}, {"SIRTracking", "05/03/2024 Raised"},
             {"RiskLevel", 2}, {"IssuedDate", "2024-03-06"}, {"IssuedTo", "Tom"}, {"IssuedToPosition", "Foreman"},
             {"IssuedEmailContact", "tom@acme.com"}, {"IssuedCompany", "Acme"}, {"ResponseDue", "2024-03-20"},
             {"CorrectiveAction", "Fix"}, {"PreventiveAction", "Check"}, {"RootCause", "Wear"},
             {"CloseoutEvidence", "Photo"}, {"fScopeID", 1}, {"fSIRStatusID", 2}, {"fSIRTypeID", 1},
             {"fClassificationID", 1}, {"fProjectID", 1}, {"fLocationID", 2}, {"fDepartmentID", 1}, {"fQADocID", 13},
             {"fSystemID", 1}});
        // Request 11 is nearly bare: no activity, no dates, no project, and a negative document
        // number. Its higher RiskLevel, 4 against 2, puts it above request 10.
        row("tblZAV_ImprovementsRegister",
            {{"SIRID", 11}, {"SIRReference", "IR240002"}, {"RiskLevel", 4}, {"fADIID", 0}, {"fQADocID", -7}});

        // Defaults shared by all actions: open, with no project and no document. Each action below
        // adds its parent and whatever differs.
        const QVariantMap action = {{"ActionTitle", "Title"}, {"ActionDescription", "Do it"},
                                    {"DateRaised", "2024-02-01"}, {"ByWho", "Ann"}, {"ByWhoEmail", "ann@x.com"},
                                    {"ByDepartment", "Ops"}, {"ByWhen", "2024-02-15"}, {"ActionReply", "Done"},
                                    {"Closed", 0}, {"DateClosed", ""}, {"fActionType", 1}, {"fLocationID", 2},
                                    {"fProjectID", 0}, {"fQADocID", 0}, {"fSystemID", 1}};
        auto addAction = [&](int id, int moduleNo, const QVariant& priority, const QVariantMap& more) {
            QVariantMap values = action;
            // Inserting a map replaces the keys already present, so action 40 can turn Closed from
            // 0 to 1. The number, module and priority go in last and win over both maps.
            values.insert(more);
            values.insert({{"ActionID", id}, {"ModuleNo", moduleNo}, {"PriorityLevel", priority}});
            row("tblZAV_ActionsRegister", values);
        };
        // Module 2 actions carry their reference as text in MeetingReference and have no parent
        // row.
        addAction(30, 2, 1, {{"MeetingReference", "MR-7"}});
        addAction(31, 2, 3, {{"MeetingReference", ""}});
        // Action 40 is the full one: parent request, project, document, issuer, department and
        // closing date. Its row is compared cell by cell.
        addAction(40, 4, 3, {{"fSIRID", 10}, {"fProjectID", 1}, {"fQADocID", 13}, {"Closed", 1}, {"DateClosed", "2024-04-01"},
                             {"fIssuedBy", 7}, {"fDepartmentID", 1}});
        addAction(41, 6, 1, {{"fIHID", 50}});
        addAction(42, 3, 2, {{"fRiskID", 60}});  // its risk was removed
        addAction(43, 5, 3, {});                 // a module neither list shows
        // Priority 0 here and a null priority in the next action: both are expected to read Low.
        addAction(44, 4, 0, {{"fSIRID", 11}});
        addAction(45, 4, QVariant(), {{"fSIRID", 11}});

        // Each alert names either a request or an action and leaves the other number 0. User 1 has
        // nearly all of them; user 2 has only request 10 and action 40. Request 99 and action 98
        // are never inserted, so their alerts point at nothing.
        for (const auto& [user, sir, actionID] :
             {std::tuple{1, 10, 0}, {1, 11, 0}, {1, 99, 0}, {2, 10, 0}, {1, 0, 30}, {1, 0, 31}, {1, 0, 40}, {1, 0, 41},
              {1, 0, 42}, {1, 0, 43}, {1, 0, 44}, {1, 0, 45}, {1, 0, 98}, {2, 0, 40}})
            row("tblZAV_UserAlerts", {{"fUserID", user}, {"fSIRID", sir}, {"fActionID", actionID}});
    }

    // Reads one column from top to bottom, so a single comparison checks both which rows are
    // present and their order.
    QStringList column(const zav::ui::DataGrid& grid, const char* name)
    {
        QStringList out;
        for (int r = 0; r < grid.rowCount(); ++r)
            out << grid.cell(r, QString::fromLatin1(name));
        return out;
    }

    // Each test gets a fresh fixture and so new grids; a second retrieve within one test reuses
    // the grid and has to replace its rows.
    zav::ui::DataGrid sirGrid_{QStringLiteral("ssgrdSIRAlerts")};
    zav::ui::DataGrid actionGrid_{QStringLiteral("ssgrdCorrectiveActionAlerts")};
};

TEST_P(AlertListsTest, ImprovementAlertsOfAUserHighestLevelFirst)
{
    zav::RetrieveImprovementAlerts(sirGrid_, 1);
    // The alert of the removed request 99 is left out.
    ASSERT_EQ(column(sirGrid_, "SIRID"), (QStringList{QStringLiteral("11"), QStringLiteral("10")}));
    // Filling the grid also makes the first row current and selects it.
    EXPECT_EQ(sirGrid_.currentRow(), 0);
    EXPECT_EQ(sirGrid_.selectedRows(), QList<int>{0});

    // Request 10 in column order, with 32 values for 36 columns. The text ends at RiskLevel, as
    // the last four columns, IssuedBy to Department, are not filled, though the request has a
    // location and a department.
    const QStringList expected = {
        QStringLiteral("240001"), d("2024-03-05"), QStringLiteral("5"), QStringLiteral("AUD-0005"),
        QStringLiteral("J-100"), QStringLiteral("Pipeline"), QStringLiteral("Acme"), QStringLiteral("Perth"),
        QStringLiteral("Ivy"), QStringLiteral("Leaking valve"), QString(), QStringLiteral("Internal"),
        QStringLiteral("NCR"), d("2024-03-06"), QStringLiteral("Tom"), QStringLiteral("Foreman"),
        QStringLiteral("Acme"), d("2024-03-20"), QStringLiteral("Issued"), QStringLiteral("Minor NC"),
        QStringLiteral("10"), QStringLiteral("tom@acme.com"), QStringLiteral("QP-01 Quality Policy"),
        QStringLiteral("05/03/2024 Raised"), QStringLiteral("False"), QStringLiteral("Fix"), QStringLiteral("Check"),
        QStringLiteral("Photo"), QStringLiteral("Wear"), QStringLiteral("1"), QStringLiteral("Quality"),
        QStringLiteral("Moderate")};
    EXPECT_EQ(sirGrid_.rowText(1), expected.join(QLatin1Char('\t')));
    EXPECT_EQ(sirGrid_.cell(1, QStringLiteral("IssuedBy")), QString());

    // Row 0 is request 11. Its missing links and dates have to come out as blank cells, not as an
    // error or a dropped row.
    EXPECT_EQ(sirGrid_.cell(0, QStringLiteral("SIRReference")), QStringLiteral("240002"));
    EXPECT_EQ(sirGrid_.cell(0, QStringLiteral("RiskLevel")), QStringLiteral("Catastrophic"));
    EXPECT_EQ(sirGrid_.cell(0, QStringLiteral("QADocument")), QStringLiteral(" "));  // a vault document
    EXPECT_EQ(sirGrid_.cell(0, QStringLiteral("ADIReference")), QString());
    EXPECT_EQ(sirGrid_.cell(0, QStringLiteral("DateRaised")), QString());
    // Retrieving must raise no message box; any that did appear are printed with the failure.
    EXPECT_TRUE(prompt().boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(AlertListsTest, ImprovementAlertsOfEveryoneOrNobody)
{
    // User 0 means everyone. Request 10 appears twice because users 1 and 2 each have an alert for
    // it: there is one row per alert, not per request.
    zav::RetrieveImprovementAlerts(sirGrid_, 0);
    EXPECT_EQ(column(sirGrid_, "SIRID"), (QStringList{QStringLiteral("11"), QStringLiteral("10"), QStringLiteral("10")}));
    zav::RetrieveImprovementAlerts(sirGrid_, 2);
    EXPECT_EQ(column(sirGrid_, "SIRID"), QStringList{QStringLiteral("10")});
    // A negative user and a user without alerts both give an empty grid. It still held a row from
    // user 2, so this also shows that old rows are cleared and that no row stays current.
    for (int user : {-1, 3}) {
        zav::RetrieveImprovementAlerts(sirGrid_, user);
        EXPECT_EQ(sirGrid_.rowCount(), 0) << user;
        EXPECT_EQ(sirGrid_.currentRow(), -1) << user;
        EXPECT_TRUE(sirGrid_.selectedRows().isEmpty()) << user;
    }
}

// The text before the year token is dropped from the shown reference: IR%YY% turns IR240001 into
// 240001, and the year digits stay. A prefix that doesn't match leaves the reference whole. In the
// last case, taking the token out of Q%YY%-NC leaves Q-NC, which does not occur in Q24-NC0001.
TEST_P(AlertListsTest, TheReferencePrefixIsLeftOut)
{
    struct Case
    {
        const char* prefix;
        const char* reference;
        const char* shown;
    };
    const Case cases[] = {
        {"IR%YY%", "IR240001", "240001"},
        {"ir%YY%", "IR240001", "240001"},  // found without regard to case
        {"", "IR240001", "IR240001"},
        {"%YY%", "IR240001", "IR240001"},
        {"IR%yy%", "IR240001", "IR240001"},  // the year token is upper case only
        {"Q%YY%-NC", "Q24-NC0001", "Q24-NC0001"},
    };
    for (const Case& c : cases) {
        // The setting changes between calls within one test, so a retrieve that kept the first
        // prefix would fail here.
        conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET SIRReferencePrefix = ?"), {QString::fromLatin1(c.prefix)});
        conn().exec(QStringLiteral("UPDATE tblZAV_ImprovementsRegister SET SIRReference = ? WHERE SIRID = 10"),
                    {QString::fromLatin1(c.reference)});
        // User 2 has an alert for request 10 alone, the one just changed, so the grid holds a
        // single row.
        zav::RetrieveImprovementAlerts(sirGrid_, 2);
        ASSERT_EQ(sirGrid_.rowCount(), 1);
        EXPECT_EQ(sirGrid_.cell(0, QStringLiteral("SIRReference")), QString::fromLatin1(c.shown)) << c.prefix;
    }
}

TEST_P(AlertListsTest, CorrectiveActionAlertsHighestPriorityFirst)
{
    // With -1 the list takes modules 3, 4 and 6. Priorities 3, 2, 1, 0 and null give the order 40,
    // 42, 41, 44, 45, so null sorts below 0.
    zav::RetrieveActionAlerts(actionGrid_, -1, 1);
    // 43 belongs to neither list, 98 no longer exists.
    ASSERT_EQ(column(actionGrid_, "ActionID"),
              (QStringList{QStringLiteral("40"), QStringLiteral("42"), QStringLiteral("41"), QStringLiteral("44"),
                           QStringLiteral("45")}));
    EXPECT_EQ(actionGrid_.currentRow(), 0);
    EXPECT_EQ(actionGrid_.selectedRows(), QList<int>{0});

    // Reference and ReferenceID come from the parent request. Unlike in the improvements grid, the
    // reference keeps its prefix here: IR240001.
    const QStringList expected = {
        QStringLiteral("40"), QStringLiteral("Title"), QStringLiteral("Do it"), d("2024-02-01"),
        QStringLiteral("Perth"), QStringLiteral("IR240001"), QStringLiteral("QP-01 Quality Policy"),
        QStringLiteral("Ann"), QStringLiteral("ann@x.com"), d("2024-04-01"), QStringLiteral("J-100 Pipeline"),
        QStringLiteral("True"), d("2024-02-15"), QStringLiteral("Corrective"), QStringLiteral("Ops"),
        QStringLiteral("10"), QStringLiteral("Done"), QStringLiteral("Critical"), QStringLiteral("False"),
        QStringLiteral("Quality"), QStringLiteral("7"), QStringLiteral("4"), QStringLiteral("NCRs & Improvement"),
        QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Ops")};
    EXPECT_EQ(actionGrid_.rowText(0), expected.join(QLatin1Char('\t')));

    struct Parent
    {
        int row;
        const char* reference;
        const char* referenceID;
        const char* priority;
        const char* module;
    };
    // Rows follow the sorted order, so 1 to 4 are actions 42, 41, 44 and 45. Action 42 stores risk
    // number 60 but is expected to show 0, so the number comes from the parent that was found and
    // not from the action's own field.
    const Parent parents[] = {
        {1, "", "0", "High", "Risk & Opportunity"},  // its risk was removed
        {2, "IH-50", "50", "Medium", "Accidents, Incidents & Hazards"},
        {3, "IR240002", "11", "Low", "NCRs & Improvement"},
        {4, "IR240002", "11", "Low", "NCRs & Improvement"},  // no priority
    };
    for (const Parent& p : parents) {
        // Adds the row number to the message of any check that fails in this pass.
        SCOPED_TRACE(p.row);
        EXPECT_EQ(actionGrid_.cell(p.row, QStringLiteral("Reference")), QString::fromLatin1(p.reference));
        EXPECT_EQ(actionGrid_.cell(p.row, QStringLiteral("ReferenceID")), QString::fromLatin1(p.referenceID));
        EXPECT_EQ(actionGrid_.cell(p.row, QStringLiteral("PriorityLevel")), QString::fromLatin1(p.priority));
        EXPECT_EQ(actionGrid_.cell(p.row, QStringLiteral("ZAVModule")), QString::fromLatin1(p.module));
        // Project and document cells join two parts with a space, as in "J-100 Pipeline". With
        // both parts missing only the space is left, so a blank cell here is not an empty string.
        EXPECT_EQ(actionGrid_.cell(p.row, QStringLiteral("Project")), QStringLiteral(" "));
        EXPECT_EQ(actionGrid_.cell(p.row, QStringLiteral("QADocument")), QStringLiteral(" "));
        EXPECT_EQ(actionGrid_.cell(p.row, QStringLiteral("Closed")), QStringLiteral("False"));
        EXPECT_EQ(actionGrid_.cell(p.row, QStringLiteral("DateClosed")), QString());
    }
    EXPECT_TRUE(prompt().boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(AlertListsTest, ReviewActionAlertsAndOtherUsers)
{
    // Module 2 selects the review actions. Action 31, with priority 3, comes before action 30,
    // with priority 1, so the order follows priority and not the action number.
    zav::RetrieveActionAlerts(actionGrid_, 2, 1);
    ASSERT_EQ(column(actionGrid_, "ActionID"), (QStringList{QStringLiteral("31"), QStringLiteral("30")}));
    EXPECT_EQ(column(actionGrid_, "Reference"), (QStringList{QString(), QStringLiteral("MR-7")}));
    // There is no parent register behind a meeting reference, so the number stays 0 even where a
    // reference text is shown.
    EXPECT_EQ(column(actionGrid_, "ReferenceID"), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(column(actionGrid_, "PriorityLevel"), (QStringList{QStringLiteral("Critical"), QStringLiteral("Medium")}));
    EXPECT_EQ(column(actionGrid_, "ZAVModule"),
              (QStringList{QStringLiteral("Leadership & Commitment"), QStringLiteral("Leadership & Commitment")}));

    zav::RetrieveActionAlerts(actionGrid_, -1, 2);
    EXPECT_EQ(column(actionGrid_, "ActionID"), QStringList{QStringLiteral("40")});
    // Module 7 gives the same list as -1: the five alerts of user 1 plus action 40 again for user
    // 2 make six. Only 2 is seen to switch to the review list.
    zav::RetrieveActionAlerts(actionGrid_, 7, 0);
    EXPECT_EQ(actionGrid_.rowCount(), 6);
    // User -1 means nobody for actions as well, and the six rows from the call before have to go.
    zav::RetrieveActionAlerts(actionGrid_, 2, -1);
    EXPECT_EQ(actionGrid_.rowCount(), 0);
    EXPECT_TRUE(actionGrid_.selectedRows().isEmpty());
    // User 2 does have an action alert, but for module 4, so the review list stays empty.
    zav::RetrieveActionAlerts(actionGrid_, 2, 2);
    EXPECT_EQ(actionGrid_.rowCount(), 0);
    EXPECT_EQ(actionGrid_.currentRow(), -1);
}

}  // namespace

// Supplies the parameters for the TEST_P tests above; without an instantiation none of them would
// run.
ZAV_INSTANTIATE_DB_TEST(AlertListsTest);
