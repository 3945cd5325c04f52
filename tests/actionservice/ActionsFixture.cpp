/*
 * Fills the test database with the few places, jobs and register rows that actions refer to, and
 * lets a test add an action and read back one of its columns.
 */
#include "ActionsFixture.h"

namespace actionstest {

QString iso(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

void ActionsTest::SetUp()
{
    RegisterTest::SetUp();
    // A skip or fatal failure in the base set-up only returns from that function, so without this
    // check the inserts would run on a database that may not be ready.
    if (IsSkipped() || HasFatalFailure())
        return;
    addLocation(2, QStringLiteral("Perth"));
    addDepartment(1, QStringLiteral("Works"));
    addJob(1, QStringLiteral("J-100"), QStringLiteral("Bridge"));
    addJob(2, QString(), QStringLiteral("Depot"));
    insert(QStringLiteral("tblZAV_ActionsType"),
           {{"ActionTypeID", 1}, {"ActionType", "Corrective"}, {"ArisingFrom", 0}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_ImprovementsRegister"), {{"SIRID", 5}, {"SIRReference", "IR-005"}});
    // The quote and the percent sign make this reference break any SQL text or LIKE pattern it is
    // pasted into unescaped.
    insert(QStringLiteral("tblZAV_ImprovementsRegister"), {{"SIRID", 7}, {"SIRReference", "IR-50%'x"}});
    insert(QStringLiteral("tblHSE_IncidentsHazardsRegister"), {{"IHID", 3}, {"IHReference", "INC-003"}});
    insert(QStringLiteral("tblRisk_ItemsRegister"), {{"ROItemID", 9}, {"ROReference", "RO-009"}});
}

void ActionsTest::addAction(const Action& a)
{
    insert(QStringLiteral("tblZAV_ActionsRegister"),
           {{"ActionID", a.id},         {"ModuleNo", a.module},     {"ActionTitle", a.title},
            {"ActionDescription", QStringLiteral("Details of ") + a.title},
            {"DateRaised", a.raised},   {"ByWho", a.byWho},         {"ByWhen", a.byWhen},
            {"ActionReply", a.reply},   {"Closed", a.closed},       {"DateClosed", a.dateClosed},
            {"PriorityLevel", a.priority}, {"fSystemID", a.system}, {"fLocationID", a.location},
            {"fDepartmentID", a.department}, {"fProjectID", a.project}, {"fSIRID", a.sir},
            {"fIHID", a.ih},            {"fRiskID", a.risk},        {"fMeetingID", 0},
            {"fActionType", a.type},    {"fQADocID", 0},            {"fIssuedBy", 0},
            {"ByDepartment", a.byDepartment}});
}

QVariant ActionsTest::field(int actionID, const QString& column)
{
    // A column name cannot be bound as a parameter, so it is put into the text, while the ID is
    // bound.
    return value(QStringLiteral("SELECT %1 FROM tblZAV_ActionsRegister WHERE ActionID = ?").arg(column), {actionID});
}

}  // namespace actionstest
