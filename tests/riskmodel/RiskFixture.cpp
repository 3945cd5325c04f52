/*
 * Fills the test database with a small known set of risk data and gives the tests helpers to add
 * to it, read it back and make it fail. SetUp builds on the register fixture, logs a user in and
 * then inserts criteria, documents and two items through the same helpers the tests call later.
 * Impacts are left to each test, as is the stored row of the logged-in user. The helpers write
 * straight to the tables, so the routines under test play no part in preparing their own data.
 */
#include "RiskFixture.h"

namespace risktest {

void RiskTest::SetUp()
{
    RegisterTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so without this
    // check the inserts would run on a database that was not made ready.
    if (IsSkipped() || HasFatalFailure())
        return;
    logIn(1, QStringLiteral("Ann Admin"), zav::kLevelAdministrator);
    // Legacy, id 4, is the one inactive criterion, there for tests that tell active criteria from
    // retired ones.
    for (const auto& [id, name, active] : {std::tuple{1, "Cost", 1}, std::tuple{2, "People", 1},
                                           std::tuple{3, "Reputation", 1}, std::tuple{4, "Legacy", 0}})
        insert(QStringLiteral("tblRisk_Criteria"), {{"CriteriaID", id},
                                                    {"CriteriaName", QString::fromLatin1(name)},
                                                    {"CriteriaDescription", QStringLiteral("About ") + name},
                                                    {"Active", active}});
    // Two documents of the type the database comes with, each with a draft
    // version, so that a record naming one lists it.
    for (const auto& [id, code, title] : {std::tuple{5, "QP-05", "Plan"}, std::tuple{6, "", "Untitled"}}) {
        // Document 6 has an empty code, so a test can also meet a document known by its title
        // alone.
        insert(QStringLiteral("tblZAV_DocInfoRegister"), {{"CatalogueID", id},
                                                          {"fDocTypeID", 1},
                                                          {"DocCode", QString::fromLatin1(code)},
                                                          {"DocTitle", QString::fromLatin1(title)}});
        insert(QStringLiteral("tblZAV_DocInfoRegisterVersions"),
               {{"fCatalogueID", id}, {"fVariantLevelID", 1}, {"VersionLevel", "A"}, {"fWorkStatusID", 0}});
    }
    // The items differ in likelihood, 3 and 5, so a mix-up of the two shows in their levels.
    addItem(9, 3);
    addItem(10, 5);
}

void RiskTest::storeLoggedInUser(int level)
{
    // Removes the user's earlier row first, so a test may call this again with another level and
    // still have one row.
    conn().exec(QStringLiteral("DELETE FROM tblZAV_UserAccess WHERE UserID = ?"), {zav::gCurrentUser.UserID});
    insert(QStringLiteral("tblZAV_UserAccess"), {{"UserID", zav::gCurrentUser.UserID},
                                                {"UserName", zav::gCurrentUser.UserName},
                                                {"PriorityAlertLevel", -1},
                                                {"RiskAlertLevel", -1},
                                                {"ZAVAccessLevel", level},
                                                {"Active", 1}});
}

void RiskTest::addItem(int id, int likelihood, const QString& tracking)
{
    insert(QStringLiteral("tblRisk_ItemsRegister"),
           {{"ROItemID", id},
            {"ROReference", QStringLiteral("RO-%1").arg(id)},
            {"RODetails", QStringLiteral("Item %1").arg(id)},
            {"fLikelihoodID", likelihood},
            {"fROTypeID", 1},
            {"fROStatusID", 1},
            {"fResidualRiskID", 2},
            {"ROTracking", tracking}});
}

// The mitigation text is built from the criterion: criterion 2 gives "mitigate 2", which lets a
// test tell impacts apart by it. A doc of 0 links no document.
void RiskTest::addImpact(int item, int criteria, int consequence, bool opportunity, int doc, const QString& details)
{
    insert(QStringLiteral("tblRisk_Impacts"), {{"fROItemID", item},
                                               {"fCriteriaID", criteria},
                                               {"IsOpportunity", opportunity ? 1 : 0},
                                               {"fConsequenceID", consequence},
                                               {"ImpactDetails", details},
                                               {"Mitigation", QStringLiteral("mitigate %1").arg(criteria)},
                                               {"fQADocID", doc}});
}

QString RiskTest::tracking(int item)
{
    return value(QStringLiteral("SELECT ROTracking FROM tblRisk_ItemsRegister WHERE ROItemID = ?"), {item}).toString();
}

// The trigger is named after the table, so one table takes one refusal per database; a second call
// for it would clash with the first trigger. The arguments go into the SQL as text, so they must
// be valid SQL in both engines.
void RiskTest::refuse(const QString& table, const QString& event, const QString& condition)
{
    // SQLite can raise the error in the trigger body itself. ABORT undoes the failing statement
    // but leaves an open transaction open, so the code under test has to roll back by itself.
    if (engine() == zav::db::Engine::SQLite) {
        conn().exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %2 ON %1 FOR EACH ROW WHEN %3 "
                                   "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                        .arg(table, event, condition));
    } else {
        // PostgreSQL triggers need a function to run. It is the same for every table, hence OR
        // REPLACE when a second table is refused.
        conn().exec(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_row() RETURNS trigger AS $$ BEGIN "
                                   "RAISE EXCEPTION 'refused by the test'; END $$ LANGUAGE plpgsql"));
        // Unlike SQLite, PostgreSQL demands the brackets round the WHEN condition.
        conn().exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %2 ON %1 FOR EACH ROW WHEN (%3) "
                                   "EXECUTE FUNCTION refuse_row()")
                        .arg(table, event, condition));
    }
}

}  // namespace risktest
