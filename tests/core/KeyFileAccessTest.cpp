// The cipher key file readable by everyone: an Administrator is told once
// and may have it tightened; nobody else is told.
#include "core/Globals.h"
#include "core/KeyFileAccess.h"
#include "platform/ui/ScriptedPrompt.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zav;

namespace {

QString keyFile(QFileDevice::Permissions permissions)
{
    const QString path = zavtest::currentHome().path() + QStringLiteral("/Zavora.conf");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General]\nCipherKey=Kx7Tq2Lm\n");
    f.close();
    EXPECT_TRUE(QFile::setPermissions(path, permissions));
    return path;
}

const QFileDevice::Permissions k0644 = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                       | QFileDevice::ReadOther;

TEST(KeyFileAccess, AnAdministratorIsToldOnceAndMayTightenIt)
{
    const QString path = keyFile(k0644);
    ui::ScopedScriptedPrompt prompt;
    prompt->queueAnswer(ui::Answer::Yes);
    CheckKeyFileAccess(path, kLevelAdministrator);
    ASSERT_EQ(prompt->boxCount(), 1);
    EXPECT_EQ(prompt->lastBox().title, QStringLiteral("Zavora - Cipher Key File"));
    EXPECT_TRUE(prompt->lastBox().text.contains(path)) << prompt->lastBox().text.toStdString();
    EXPECT_FALSE(KeyFileReadableByOthers(path));
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOwner | QFileDevice::ReadGroup),
              QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_TRUE(QFile(path).open(QIODevice::ReadOnly)) << "the owner still reads it";

    // Made readable again: he was told once about this file.
    const QString again = keyFile(k0644);
    prompt->clear();
    prompt->queueAnswer(ui::Answer::No);
    CheckKeyFileAccess(again, kLevelAdministrator);
    EXPECT_EQ(prompt->boxCount(), 0) << "told once for this file";
    EXPECT_TRUE(KeyFileReadableByOthers(again));
}

TEST(KeyFileAccess, DeclinedLeavesTheFileAndNobodyElseIsTold)
{
    const QString path = keyFile(k0644);
    ui::ScopedScriptedPrompt prompt;
    for (int level : {kLevelUser, kLevelOfficer})
        CheckKeyFileAccess(path, level);
    EXPECT_EQ(prompt->boxCount(), 0);
    prompt->queueAnswer(ui::Answer::No);
    CheckKeyFileAccess(path, kLevelAdministrator);
    EXPECT_EQ(prompt->boxCount(), 1);
    EXPECT_TRUE(KeyFileReadableByOthers(path));
    CheckKeyFileAccess(path, kLevelAdministrator);
    EXPECT_EQ(prompt->boxCount(), 1);
}

TEST(KeyFileAccess, ATightFileSaysNothing)
{
    const QString path = keyFile(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    ui::ScopedScriptedPrompt prompt;
    CheckKeyFileAccess(path, kLevelAdministrator);
    EXPECT_EQ(prompt->boxCount(), 0);
    EXPECT_FALSE(KeyFileReadableByOthers(path));
}

}  // namespace
