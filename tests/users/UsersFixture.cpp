/*
 * Prepares the database and the program's globals for each users test, and moves user rows in and
 * out of the enciphered form in which they are stored. SetUp builds the schema and gives the
 * program the same key that addUser and userRow use, so both sides can read each other's rows. A
 * test adds its users first and may then log one in, since logIn loads the stored row through the
 * program's own GetUserSettings. The globals outlive a test, so they are set afresh at the start
 * and the login is dropped at the end.
 */
#include "UsersFixture.h"

#include "core/Cipher.h"
#include "platform/db/Recordset.h"
#include "platform/db/Slots.h"
#include "core/schema/ZavSchema.h"
#include "users/UserAccounts.h"

namespace userstest {

using zav::db::Engine;

void UsersTest::SetUp()
{
    // The base comes first: conn() and engine(), used below, depend on it. The check after it is
    // needed because a skip or fatal failure there does not end this function.
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    zavtest::createAsFixture(zav::ZavSchema(), conn());
    // Follows the engine of the test's parameter: 1 on PostgreSQL, 0 on SQLite.
    zav::gIsSqlServer = engine() == Engine::PostgreSQL ? 1 : 0;
    zav::gCipherKey = kCipherKey;
    zav::gCurrentUser = zav::UserRecord();
    zav::gUseNRVUsers = false;
    zav::gNRVAdminUserName = QStringLiteral("lmigcohu");
}

void UsersTest::TearDown()
{
    zav::gCurrentUser = zav::UserRecord();
    zav::gUseNRVUsers = false;
    DbTest::TearDown();
}

QStringList UsersTest::boxes() const
{
    QStringList out;
    for (const auto& box : prompt_->boxes())
        out << box.title + QLatin1Char('|') + box.text;
    return out;
}

void UsersTest::addUser(const User& u)
{
    // An account or address left out still goes through EncipherText as an empty text, so the
    // column is written like any other and not skipped.
    insert(QStringLiteral("tblZAV_UserAccess"),
           {{QStringLiteral("UserID"), u.id},
            {QStringLiteral("UserName"), u.name},
            {QStringLiteral("NTUserName"), zav::EncipherText(u.account, kCipherKey)},
            {QStringLiteral("EmailContact"), zav::EncipherText(u.email, kCipherKey)},
            {QStringLiteral("NRVUserID"), u.nrv},
            {QStringLiteral("UserRole"), u.role},
            {QStringLiteral("UserLocation"), u.location},
            {QStringLiteral("UserDiscipline"), u.discipline},
            {QStringLiteral("ZAVAccessLevel"), u.level},
            {QStringLiteral("RiskAlertLevel"), u.risk},
            {QStringLiteral("PriorityAlertLevel"), u.priority},
            {QStringLiteral("SendIMTENotifications"), u.sendIMTE},
            {QStringLiteral("Active"), u.active}});
}

QStringList UsersTest::texts(const QString& sql, const QVariantList& params)
{
    const zav::db::RowSet rows = conn().select(sql, params);
    QStringList out;
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        // The cells lie in one flat list, row after row, so the first cell of row r is at r times
        // the column count: with 3 columns, row 2 starts at index 6.
        const QVariant v = rows.cells[size_t(r * rows.names.size())];
        out << (v.isNull() ? QString(QLatin1String("")) : v.toString());
    }
    return out;
}

QVariantMap UsersTest::userRow(int userID)
{
    const zav::db::RowSet rows = conn().select(QStringLiteral("SELECT * FROM tblZAV_UserAccess WHERE UserID = ?"), {userID});
    QVariantMap out;
    // No row, or more than one, gives an empty map, so a test sees a missing user as missing keys.
    if (rows.rowCount() != 1)
        return out;
    for (qsizetype c = 0; c < rows.names.size(); ++c) {
        // Names as the schema spells them, whatever the engine's catalog does.
        const QString name = rows.names.at(c);
        QVariant value = rows.cells[size_t(c)];
        static const QStringList columns = {
            QStringLiteral("UserID"), QStringLiteral("UserName"), QStringLiteral("NTUserName"),
            QStringLiteral("EmailContact"), QStringLiteral("NRVUserID"), QStringLiteral("UserRole"),
            QStringLiteral("UserLocation"), QStringLiteral("UserDiscipline"), QStringLiteral("ZAVAccessLevel"),
            QStringLiteral("RiskAlertLevel"), QStringLiteral("PriorityAlertLevel"),
            QStringLiteral("SendIMTENotifications"), QStringLiteral("Active")};
        // PostgreSQL folds unquoted names to lower case, so "userid" is mapped back to "UserID"
        // and tests can use one spelling on both engines. A column not in the list keeps the name
        // it came with.
        QString key = name;
        for (const QString& column : columns)
            if (column.compare(name, Qt::CaseInsensitive) == 0)
                key = column;
        if (key == QLatin1String("NTUserName") || key == QLatin1String("EmailContact"))
            try {
                if (!value.isNull())
                    value = zav::DecipherText(value.toString(), kCipherKey);
            } catch (const zav::CipherError&) {
                // Not cipher text: kept as stored.
            }
        out.insert(key, value);
    }
    return out;
}

void UsersTest::logIn(int userID)
{
    zav::UserRecord user;
    // ASSERT returns from logIn only: on failure gCurrentUser stays as it was and the calling test
    // runs on.
    ASSERT_EQ(zav::GetUserSettings(user, userID), userID);
    zav::gCurrentUser = user;
}

// The trigger's name is fixed, so this can be called once per database; a second call would meet
// the existing name.
void UsersTest::failInserts(const QString& table, const QString& condition)
{
    if (engine() == Engine::SQLite) {
        // Table and condition are passed in one arg() call, so a percent sign with a digit in
        // either is not taken for a placeholder. ABORT undoes the failing statement but leaves an
        // open transaction standing.
        conn().exec(QStringLiteral("CREATE TRIGGER zav_test_fail BEFORE INSERT ON %1 WHEN %2"
                                   " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                        .arg(table, condition));
    } else {
        // A PostgreSQL trigger needs a function to run, so the condition goes in there. RETURN NEW
        // lets rows that do not meet it be inserted as usual.
        conn().exec(QStringLiteral("CREATE FUNCTION zav_test_fail() RETURNS trigger AS $$ BEGIN IF %1 THEN"
                                   " RAISE EXCEPTION 'refused by the test'; END IF; RETURN NEW; END $$"
                                   " LANGUAGE plpgsql")
                        .arg(condition));
        conn().exec(QStringLiteral("CREATE TRIGGER zav_test_fail BEFORE INSERT ON %1 FOR EACH ROW"
                                   " EXECUTE FUNCTION zav_test_fail()")
                        .arg(table));
    }
}

}  // namespace userstest
