#pragma once

#include "support/QtPrinters.h"

#include "core/Globals.h"
#include "platform/ui/ScriptedPrompt.h"
#include "support/DbFixture.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <ostream>


// What the tests of the users area share: a fresh database of the program's
// schema on each engine, the cipher key, a scripted prompt and a way to write
// users as the program stores them.
namespace userstest {

// A user as a test writes it; account and address are stored enciphered.
struct User
{
    int id = 0;
    QString name = {};
    QString account = {};
    QString email = {};
    int level = 0;
    int risk = -1;
    int priority = -1;
    int active = 1;
    int nrv = 0;
    int sendIMTE = 0;
    QString role = {};
    QString location = {};
    QString discipline = {};
};

inline const QString kCipherKey = QStringLiteral("Kx7Tq2Lm");

class UsersTest : public zavtest::DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    zav::ui::ScriptedPrompt& prompt() { return *prompt_; }
    // The titles and texts of the boxes shown, as "title|text".
    QStringList boxes() const;

    void addUser(const User& user);
    // The first column of every row, as text ("" for NULL).
    QStringList texts(const QString& sql, const QVariantList& params = {});
    // One row of tblZAV_UserAccess with NTUserName and EmailContact deciphered.
    QVariantMap userRow(int userID);
    // Logs the user in as the start-up does.
    void logIn(int userID);
    // Makes every insert into the table whose new row meets the condition
    // (SQL over NEW) fail, as a broken write would.
    void failInserts(const QString& table, const QString& condition);

private:
    zav::ui::ScopedScriptedPrompt prompt_;
};

}  // namespace userstest
