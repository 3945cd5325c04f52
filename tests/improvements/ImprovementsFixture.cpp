#include "ImprovementsFixture.h"

#include "core/Cipher.h"
#include "platform/db/Recordset.h"
#include "core/schema/ZavSchema.h"

namespace improvementstest {

const QString kCipherKey = QStringLiteral("Kx7Tq2Lm");

void ImprovementsTest::SetUp()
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
    insert(QStringLiteral("tblZAV_ImprovementsScope"), {{"ScopeID", 1}, {"ScopeName", "Internal"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_ImprovementsScope"), {{"ScopeID", 2}, {"ScopeName", "External"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_ImprovementsType"), {{"SIRTypeID", 1}, {"SIRType", "Opportunity"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_ImprovementsType"), {{"SIRTypeID", 2}, {"SIRType", "NCR"}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_ImprovementsClassification"),
           {{"ClassificationID", 3}, {"ClassificationName", "Process"}, {"fSIRTypeID", 2}, {"Active", 1}});
    insert(QStringLiteral("tblZAV_ImprovementsClassification"),
           {{"ClassificationID", 4}, {"ClassificationName", "Product"}, {"fSIRTypeID", 0}, {"Active", 1}});
}

void ImprovementsTest::TearDown()
{
    zav::gCurrentUser = zav::UserRecord();
    QLocale::setDefault(previousLocale_);
    DbTest::TearDown();
}

QStringList ImprovementsTest::boxes() const
{
    QStringList out;
    for (const auto& box : prompt_->boxes())
        out << box.title + QLatin1Char('|') + box.text;
    return out;
}

void ImprovementsTest::addRequest(const Request& r)
{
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

void ImprovementsTest::addUser(int id, const QString& name, const QString& email, int level, int riskAlert,
                               const QString& role)
{
    insert(QStringLiteral("tblZAV_UserAccess"),
           {{"UserID", id},
            {"UserName", name},
            {"NTUserName", zav::EncipherText(name.section(QLatin1Char(' '), 0, 0).toLower(), kCipherKey)},
            {"EmailContact", zav::EncipherText(email, kCipherKey)},
            {"NRVUserID", 0},
            {"UserRole", role},
            {"ZAVAccessLevel", level},
            {"RiskAlertLevel", riskAlert},
            {"PriorityAlertLevel", -1},
            {"Active", 1}});
}

void ImprovementsTest::logIn(int id, const QString& name, int level)
{
    zav::gCurrentUser = zav::UserRecord();
    zav::gCurrentUser.UserID = id;
    zav::gCurrentUser.UserName = name;
    zav::gCurrentUser.ZAVAccessLevel = static_cast<short>(level);
}

void ImprovementsTest::setPrefix(const QString& prefix)
{
    conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET SIRReferencePrefix = ?"), {prefix});
}

QVariant ImprovementsTest::field(int sirID, const QString& column)
{
    zav::db::Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT %1 FROM tblZAV_ImprovementsRegister WHERE SIRID = ?").arg(column), {sirID});
    return rs.eof() ? QVariant() : rs.value(0);
}

QList<int> ImprovementsTest::alerted(int sirID)
{
    QList<int> users;
    zav::db::Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT fUserID FROM tblZAV_UserAlerts WHERE fSIRID = ? ORDER BY fUserID"), {sirID});
    for (; !rs.eof(); rs.moveNext())
        users << rs.value(0).toInt();
    return users;
}

}  // namespace improvementstest
