/*
 * Prepares a database for tests of improvement requests and gives them short ways to write
 * requests and read back what was stored. SetUp builds on the register fixture and adds scopes,
 * types and classifications. addRequest then turns a Request into a register row whose fixed keys
 * point at seeded rows, so it relies on SetUp having run. The readers query the tables directly,
 * so a test can compare stored values without going through the code it checks.
 */
#include "ImprovementsFixture.h"

#include "platform/db/Recordset.h"

namespace improvementstest {

void ImprovementsTest::SetUp()
{
    RegisterTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    addPlaces();
    insert(QStringLiteral("tblZAV_ImprovementsScope"), {{"ScopeID", 1}, {"ScopeName", "Internal"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_ImprovementsScope"), {{"ScopeID", 2}, {"ScopeName", "External"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_ImprovementsType"), {{"SIRTypeID", 1}, {"SIRType", "Opportunity"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_ImprovementsType"), {{"SIRTypeID", 2}, {"SIRType", "NCR"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_ImprovementsClassification"),
           {{"ClassificationID", 3}, {"ClassificationName", "Process"}, {"fSIRTypeID", 2}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_ImprovementsClassification"),
           {{"ClassificationID", 4}, {"ClassificationName", "Product"}, {"fSIRTypeID", 0}, {"Active", 1}});
}

void ImprovementsTest::addRequest(const Request& r)
{
    // An empty string is no valid date, so an unset issue or due date is stored as NULL. The other
    // texts go in as they are, even when empty.
    const auto orNull = [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    insert(QStringLiteral("tblZAV_ImprovementsRegister"),
           {{"SIRID", r.id},
            {"SIRReference", r.reference},
            {"fSIRStatusID", r.status},
            {"DateRaised", r.raised},
            {"SIRInitiator", r.initiator},
            {"SIRDetails", r.details},
            {"IssuedTo", r.issuedTo},
            {"IssuedCompany", r.company},
            {"IssuedEmailContact", r.email},
            {"IssuedDate", orNull(r.issued)},
            {"ResponseDue", orNull(r.due)},
            {"CorrectiveAction", r.corrective},
            {"PreventiveAction", r.preventive},
            {"RootCause", r.rootCause},
            {"CloseoutEvidence", r.evidence},
            {"SIRTracking", r.tracking},
            {"RiskLevel", r.risk},
            {"fIssuedBy", r.issuedBy},
            {"fScopeID", 1},
            {"fSIRTypeID", 2},
            {"fClassificationID", 3},
            {"fLocationID", 2},
            {"fDepartmentID", 4},
            {"fProjectID", 6},
            {"fADIID", 0},
            {"fQADocID", 0},
            {"fSystemID", r.system}});
}

void ImprovementsTest::setPrefix(const QString& prefix)
{
    // There is no WHERE clause, so the prefix is set on every settings row.
    conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET SIRReferencePrefix = ?"), {prefix});
}

QVariant ImprovementsTest::field(int sirID, const QString& column)
{
    // A column name cannot be bound as a parameter, so it is put into the SQL text and must be a
    // real column; the id is bound.
    return value(QStringLiteral("SELECT %1 FROM tblZAV_ImprovementsRegister WHERE SIRID = ?").arg(column), {sirID});
}

QList<int> ImprovementsTest::alerted(int sirID)
{
    QList<int> users;
    zav::db::Recordset rs;
    // Sorting makes the list comparable as a whole. A user with two alerts for the request appears
    // twice.
    rs.open(conn(), QStringLiteral("SELECT fUserID FROM tblZAV_UserAlerts WHERE fSIRID = ? ORDER BY fUserID"), {sirID});
    for (; !rs.eof(); rs.moveNext())
        users << rs.value(0).toInt();
    return users;
}

}  // namespace improvementstest
