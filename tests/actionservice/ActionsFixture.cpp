#include "ActionsFixture.h"

#include "platform/db/Recordset.h"
#include "core/schema/ZavSchema.h"

namespace actionstest {

QString iso(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

void ActionsTest::SetUp()
{
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    zav::ZavSchema().create(conn());
    zav::gIsSqlServer = engine() == zav::db::Engine::PostgreSQL ? 1 : 0;
    zav::gCurrentUser = zav::UserRecord();
    insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 2}, {"Location", "Perth"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_OfficeDepartments"),
           {{"DepartmentID", 1}, {"DepartmentName", "Works"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_Jobs"),
           {{"ProjectID", 1}, {"ProjectNumber", "J-100"}, {"ProjectName", "Bridge"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_Jobs"), {{"ProjectID", 2}, {"ProjectName", "Depot"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_ActionsType"),
           {{"ActionTypeID", 1}, {"ActionType", "Corrective"}, {"ArisingFrom", 0}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_ImprovementsRegister"), {{"SIRID", 5}, {"SIRReference", "IR-005"}});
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
    zav::db::Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT %1 FROM tblZAV_ActionsRegister WHERE ActionID = ?").arg(column), {actionID});
    return rs.eof() ? QVariant() : rs.value(0);
}

}  // namespace actionstest
