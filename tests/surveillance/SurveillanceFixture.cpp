#include "SurveillanceFixture.h"

#include "core/Cipher.h"
#include "core/schema/ZavSchema.h"
#include "platform/db/Recordset.h"

namespace surveillancetest {

namespace {
const QString kCipherKey = QStringLiteral("Kx7Tq2Lm");
}

QString daysFromToday(int days)
{
    return QDate::currentDate().addDays(days).toString(Qt::ISODate);
}

void SurveillanceTest::SetUp()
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
    insert(QStringLiteral("tblZAV_OfficeDepartments"), {{"DepartmentID", 5}, {"DepartmentName", "Office"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_Jobs"), {{"ProjectID", 6},
                                           {"ProjectNumber", "J-100"},
                                           {"ProjectName", "Bridge"},
                                           {"ClientName", "City Council"},
                                           {"Active", 1}});
    insert(QStringLiteral("tblZAV_ImprovementsType"), {{"SIRTypeID", 1}, {"SIRType", "Opportunity"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_ImprovementsType"), {{"SIRTypeID", 2}, {"SIRType", "NCR"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_ImprovementsType"), {{"SIRTypeID", 3}, {"SIRType", "Old Type"}, {"Active", 0}});
    const auto type = [this](int id, const char* name, int days, int risk) {
        insert(QStringLiteral("tblADI_Types"), {{"ADITypeID", id},
                                                {"ADIType", name},
                                                {"FrequencyDays", days},
                                                {"fRiskID", risk},
                                                {"StandardScope", QString()},
                                                {"Active", 1}});
    };
    type(1, "Internal Audit", 365, 2);
    type(2, "Fire/Evac Drill", 91, 4);
    type(3, "Site Inspection", 30, 1);
}

void SurveillanceTest::TearDown()
{
    zav::gCurrentUser = zav::UserRecord();
    zav::gUseNRVDocInfo = false;
    QLocale::setDefault(previousLocale_);
    DbTest::TearDown();
}

QStringList SurveillanceTest::boxes() const
{
    QStringList out;
    for (const auto& box : prompt_->boxes())
        out << box.title + QLatin1Char('|') + box.text;
    return out;
}

void SurveillanceTest::addActivity(const Activity& a)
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
                                               {"PlannedStart", a.plannedStart},
                                               {"PlannedEnd", orNull(a.plannedEnd)},
                                               {"ActualStart", orNull(a.actualStart)},
                                               {"ActualEnd", orNull(a.actualEnd)},
                                               {"PlannedScope", QStringLiteral("Scope")},
                                               {"Cancelled", a.cancelled},
                                               {"Discontinued", 0}});
}

void SurveillanceTest::addFinding(const Finding& f)
{
    insert(QStringLiteral("tblADI_Findings"), {{"FindingID", f.id},
                                               {"fADIID", f.adi},
                                               {"FindingDetails", f.details},
                                               {"ClauseNo", f.clause},
                                               {"fSIRTypeID", f.sirType},
                                               {"fQADocID", f.document},
                                               {"Failed", f.failed},
                                               {"Resolved", f.resolved}});
}

void SurveillanceTest::logInAs(int level)
{
    const int id = 10 + level;
    const QString name = QStringLiteral("User Level%1").arg(level);
    insert(QStringLiteral("tblZAV_UserAccess"),
           {{"UserID", id},
            {"UserName", name},
            {"NTUserName", zav::EncipherText(QStringLiteral("level%1").arg(level), kCipherKey)},
            {"EmailContact", zav::EncipherText(QStringLiteral("level%1@example.com").arg(level), kCipherKey)},
            {"NRVUserID", 0},
            {"UserRole", QString()},
            {"ZAVAccessLevel", level},
            {"RiskAlertLevel", -1},
            {"PriorityAlertLevel", -1},
            {"Active", 1}});
    zav::gCurrentUser = zav::UserRecord();
    zav::gCurrentUser.UserID = id;
    zav::gCurrentUser.UserName = name;
    zav::gCurrentUser.ZAVAccessLevel = static_cast<short>(level);
}

QVariant SurveillanceTest::field(int findingID, const QString& column)
{
    zav::db::Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT %1 FROM tblADI_Findings WHERE FindingID = ?").arg(column), {findingID});
    return rs.eof() ? QVariant() : rs.value(0);
}

}  // namespace surveillancetest
