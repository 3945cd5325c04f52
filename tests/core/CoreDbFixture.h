#pragma once

#include "support/CoreState.h"

#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "core/StartUp.h"
#include "platform/config/Ansi.h"
#include "platform/db/Connection.h"
#include "platform/db/Slots.h"
#include "platform/ui/ScriptedPrompt.h"
#include "core/schema/ZavSchema.h"
#include "support/DbFixture.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace coretest {

using zavtest::resetCoreState;

// The boxes shown, as "title|text" for compact checks.
inline QStringList shown(const zav::ui::ScriptedPrompt& prompt)
{
    QStringList list;
    for (const auto& box : prompt.boxes())
        list << box.title + QLatin1Char('|') + box.text;
    return list;
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The test's home folder, for files the test makes itself.
inline QString home()
{
    return zavtest::currentHome().path();
}

// A core test without a database: clean state and a scripted prompt.
class CoreTest : public ::testing::Test
{
protected:
    void SetUp() override { resetCoreState(); }
    void TearDown() override { resetCoreState(); }

    zav::ui::ScriptedPrompt& boxes() { return *prompt_; }

private:
    zav::ui::ScopedScriptedPrompt prompt_;
};

// A core test on both engines: the program's tables created in the test
// database (open on the main slot), gIsSqlServer set by engine, a scripted
// prompt, and clean state.
class CoreDbTest : public zavtest::DbTest
{
protected:
    void SetUp() override
    {
        resetCoreState();
        zavtest::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        zavtest::createAsFixture(zav::ZavSchema(), conn());
        zav::gIsSqlServer = isServer() ? 1 : 0;
    }
    void TearDown() override
    {
        resetCoreState();
        zavtest::DbTest::TearDown();
    }

    bool isServer() const { return engine() == zav::db::Engine::PostgreSQL; }

    // Logs in a stored, active user of the level (routines check the level
    // as stored); returns his id.
    int logInAs(int level, int userID = 1)
    {
        insert(QStringLiteral("tblZAV_UserAccess"), {{"UserID", userID},
                                                     {"UserName", QStringLiteral("User %1").arg(userID)},
                                                     {"NRVUserID", 0},
                                                     {"ZAVAccessLevel", level},
                                                     {"Active", 1}});
        zav::gCurrentUser.UserID = userID;
        zav::gCurrentUser.ZAVAccessLevel = short(level);
        return userID;
    }
    void logInAdministrator() { logInAs(zav::kLevelAdministrator); }
    zav::ui::ScriptedPrompt& boxes() { return *prompt_; }

    // Runs a statement on the test database.
    void sql(const QString& statement, const QVariantList& params = {}) { conn().exec(statement, params); }
    QVariant scalar(const QString& query, const QVariantList& params = {})
    {
        const zav::db::RowSet rows = conn().select(query, params);
        return rows.rowCount() ? rows.cells.at(0) : QVariant();
    }

private:
    zav::ui::ScopedScriptedPrompt prompt_;
};

// The same with a stored Administrator logged in.
class CoreAdminDbTest : public CoreDbTest
{
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        logInAdministrator();
    }
};

}  // namespace coretest
