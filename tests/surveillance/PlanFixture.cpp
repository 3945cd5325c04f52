#include "PlanFixture.h"

#include "core/Cipher.h"
#include "core/schema/ZavSchema.h"
#include "platform/db/Recordset.h"

namespace plantest {

const QString kCipherKey = QStringLiteral("Kx7Tq2Lm");

void PlanTest::SetUp()
{
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    zav::ZavSchema().create(conn());
    zav::gIsSqlServer = engine() == zav::db::Engine::PostgreSQL ? 1 : 0;
    zav::gCipherKey = kCipherKey;
    zav::gCurrentUser = zav::UserRecord();
    zav::gUseNRVDocInfo = false;
    previousLocale_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));

    insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 2}, {"Location", "Perth"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 3}, {"Location", "Darwin"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_OfficeDepartments"), {{"DepartmentID", 4}, {"DepartmentName", "Works"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_Jobs"), {{"ProjectID", 6},
                                           {"ProjectNumber", "J-100"},
                                           {"ProjectName", "Bridge"},
                                           {"ClientName", "City Council"},
                                           {"Active", 1}});
    insert(QStringLiteral("tblZAV_Jobs"), {{"ProjectID", 7},
                                           {"ProjectNumber", "J-200"},
                                           {"ProjectName", "Tunnel"},
                                           {"ClientName", "Port Authority"},
                                           {"Active", 1}});
}

void PlanTest::TearDown()
{
    zav::gCurrentUser = zav::UserRecord();
    QLocale::setDefault(previousLocale_);
    DbTest::TearDown();
}

QStringList PlanTest::boxes() const
{
    QStringList out;
    for (const auto& box : prompt_->boxes())
        out << box.title + QLatin1Char('|') + box.text;
    return out;
}

void PlanTest::addTypes()
{
    insert(QStringLiteral("tblADI_Types"), {{"ADITypeID", 1}, {"ADIType", "Fire Drill"}, {"FrequencyDays", 30},
                                            {"fRiskID", 3}, {"StandardScope", "Evacuate all floors"}, {"Active", 1}});
    insert(QStringLiteral("tblADI_Types"), {{"ADITypeID", 2}, {"ADIType", "Internal Audit"}, {"FrequencyDays", 365},
                                            {"fRiskID", 1}, {"StandardScope", "ISO 9001 clauses 4-10"}, {"Active", 1}});
    insert(QStringLiteral("tblADI_Types"), {{"ADITypeID", 3}, {"ADIType", "Spot Check"}, {"FrequencyDays", 0},
                                            {"fRiskID", 4}, {"StandardScope", "Any"}, {"Active", 0}});
}

void PlanTest::addActivity(const Activity& a)
{
    const auto orNull = [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    insert(QStringLiteral("tblADI_Register"), {{"ADIID", a.id},
                                               {"ADIReference", a.reference},
                                               {"ADICompany", a.company},
                                               {"ADILead", a.lead},
                                               {"fADITypeID", a.type},
                                               {"fZAVSystemID", a.system},
                                               {"fLocationID", a.location},
                                               {"fDepartmentID", a.department},
                                               {"fProjectID", a.project},
                                               {"PlannedStart", orNull(a.plannedStart)},
                                               {"PlannedEnd", orNull(a.plannedEnd)},
                                               {"ActualStart", orNull(a.actualStart)},
                                               {"ActualEnd", orNull(a.actualEnd)},
                                               {"PlannedScope", a.scope},
                                               {"KeyFindings", QString()},
                                               {"Cancelled", a.cancelled},
                                               {"Discontinued", a.discontinued}});
}

void PlanTest::addUser(int id, const QString& name, const QString& email, int level, const QString& role)
{
    insert(QStringLiteral("tblZAV_UserAccess"),
           {{"UserID", id},
            {"UserName", name},
            {"NTUserName", zav::EncipherText(name.section(QLatin1Char(' '), 0, 0).toLower(), kCipherKey)},
            {"EmailContact", email.isEmpty() ? QString() : zav::EncipherText(email, kCipherKey)},
            {"NRVUserID", 0},
            {"UserRole", role},
            {"ZAVAccessLevel", level},
            {"RiskAlertLevel", 0},
            {"PriorityAlertLevel", -1},
            {"Active", 1}});
}

void PlanTest::logIn(int id, const QString& name, int level)
{
    zav::gCurrentUser = zav::UserRecord();
    zav::gCurrentUser.UserID = id;
    zav::gCurrentUser.UserName = name;
    zav::gCurrentUser.ZAVAccessLevel = static_cast<short>(level);
}

void PlanTest::setPrefix(const QString& prefix)
{
    conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET ADIReferencePrefix = ?"), {prefix});
}

QVariant PlanTest::field(int adiID, const QString& column)
{
    zav::db::Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT %1 FROM tblADI_Register WHERE ADIID = ?").arg(column), {adiID});
    return rs.eof() ? QVariant() : rs.value(0);
}

QStringList PlanTest::column(const QString& name)
{
    QStringList out;
    zav::db::Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT ADIID, %1 FROM tblADI_Register ORDER BY ADIID").arg(name));
    for (; !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("ADIID")) + QLatin1Char('|') + rs.value(1).toString();
    return out;
}

}  // namespace plantest
