#pragma once

#include "core/Globals.h"
#include "core/schema/ZavSchema.h"
#include "platform/ui/ScriptedPrompt.h"
#include "support/DbFixture.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the register fixtures share: a fresh database of the program's
// schema on each engine, the globals a register reads set for it (engine
// flag, cipher key, nobody logged in, no document-information link), short
// dates as dd/MM/yyyy, a scripted prompt, and the rows of the reference
// lists and users written straight into their tables.
namespace zavtest {

// The key user names and addresses are enciphered with.
extern const QString kTestCipherKey;

// The program's schema on the test database, and the globals that give its
// engine and the cipher key.
inline void CreateProgramSchema(zav::db::Connection& conn, zav::db::Engine engine, const QString& cipherKey)
{
    FixtureWrites writes(conn);
    zav::ZavSchema().create(conn);
    zav::gIsSqlServer = engine == zav::db::Engine::PostgreSQL ? 1 : 0;
    zav::gCipherKey = cipherKey;
}

// "title|text" of every box the prompt showed.
inline QStringList BoxTexts(const zav::ui::ScriptedPrompt& prompt)
{
    QStringList out;
    for (const auto& box : prompt.boxes())
        out << box.title + QLatin1Char('|') + box.text;
    return out;
}

class RegisterTest : public DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    zav::ui::ScriptedPrompt& prompt() { return *prompt_; }
    QStringList boxes() const { return BoxTexts(*prompt_); }

    void addLocation(int id, const QString& name);
    void addDepartment(int id, const QString& name);
    void addJob(int id, const QString& number, const QString& name, const QString& client = QString());
    // Locations 2 Perth and 3 Darwin, department 4 Works, job 6 J-100 Bridge
    // of City Council.
    void addPlaces();
    // An active user; the login name is the first name in lower case, the
    // address enciphered (NULL when empty).
    void addUser(int id, const QString& name, const QString& email, int level, const QString& role = QString(),
                 int riskAlert = 0);
    static void logIn(int id, const QString& name, int level);
    // The first value of the first row, invalid for NULL or no row.
    QVariant value(const QString& sql, const QVariantList& params = {});

private:
    zav::ui::ScopedScriptedPrompt prompt_;
    QLocale previousLocale_;
};

}  // namespace zavtest
