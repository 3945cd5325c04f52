/*
 * Gives each test the program's schema on the test database, known values in the globals, and
 * short helpers that write reference rows and users. SetUp() and TearDown() reset the same
 * globals, since these outlive a test within one process. The row helpers rely on SetUp() having
 * run; logIn() changes only the global user and writes no row.
 */
#include "support/RegisterFixture.h"

#include "core/Cipher.h"
#include "platform/db/Recordset.h"

namespace zavtest {

const QString kTestCipherKey = QStringLiteral("Kx7Tq2Lm");

void RegisterTest::SetUp()
{
    DbTest::SetUp();
    // A skip or fatal failure in the base SetUp() returns only from that call, so it is tested
    // here before the connection is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    CreateProgramSchema(conn(), engine(), kTestCipherKey);
    zav::gCurrentUser = zav::UserRecord();
    zav::gUseNRVDocInfo = false;
    // Read before setDefault(), as QLocale() copies the default of the moment.
    previousLocale_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

void RegisterTest::TearDown()
{
    zav::gCurrentUser = zav::UserRecord();
    zav::gUseNRVDocInfo = false;
    // After an early return from SetUp() this is still the default locale from when the fixture
    // was built.
    QLocale::setDefault(previousLocale_);
    DbTest::TearDown();
}

void RegisterTest::addLocation(int id, const QString& name)
{
    insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", id}, {"Location", name}, {"Active", 1}});
}

void RegisterTest::addDepartment(int id, const QString& name)
{
    insert(QStringLiteral("tblZAV_OfficeDepartments"), {{"DepartmentID", id}, {"DepartmentName", name}, {"Active", 1}});
}

void RegisterTest::addJob(int id, const QString& number, const QString& name, const QString& client)
{
    // An empty number or client leaves its key out of the row rather than storing an empty text.
    QVariantMap row{{"ProjectID", id}, {"ProjectName", name}, {"Active", 1}};
    if (!number.isEmpty())
        row.insert(QStringLiteral("ProjectNumber"), number);
    if (!client.isEmpty())
        row.insert(QStringLiteral("ClientName"), client);
    insert(QStringLiteral("tblZAV_Jobs"), row);
}

void RegisterTest::addPlaces()
{
    addLocation(2, QStringLiteral("Perth"));
    addLocation(3, QStringLiteral("Darwin"));
    addDepartment(4, QStringLiteral("Works"));
    addJob(6, QStringLiteral("J-100"), QStringLiteral("Bridge"), QStringLiteral("City Council"));
}

void RegisterTest::addUser(int id, const QString& name, const QString& email, int level, const QString& role,
                           int riskAlert)
{
    // For "Ann Lee" UserName stays plain, while NTUserName is "ann" enciphered.
    insert(QStringLiteral("tblZAV_UserAccess"),
           {{"UserID", id},
            {"UserName", name},
            {"NTUserName", zav::EncipherText(name.section(QLatin1Char(' '), 0, 0).toLower(), kTestCipherKey)},
            {"EmailContact", email.isEmpty() ? QVariant() : QVariant(zav::EncipherText(email, kTestCipherKey))},
            {"NRVUserID", 0},
            {"UserRole", role},
            {"ZAVAccessLevel", level},
            {"RiskAlertLevel", riskAlert},
            {"PriorityAlertLevel", -1},
            {"Active", 1}});
}

void RegisterTest::logIn(int id, const QString& name, int level)
{
    // A fresh record first, so no field of an earlier login remains.
    zav::gCurrentUser = zav::UserRecord();
    zav::gCurrentUser.UserID = id;
    zav::gCurrentUser.UserName = name;
    zav::gCurrentUser.ZAVAccessLevel = static_cast<short>(level);
}

QVariant RegisterTest::value(const QString& sql, const QVariantList& params)
{
    zav::db::Recordset rs;
    rs.open(conn(), sql, params);
    return rs.eof() ? QVariant() : rs.value(0);
}

}  // namespace zavtest
