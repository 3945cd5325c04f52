// The cipher key file readable by everyone: an Administrator is told once
// and may have it tightened; nobody else is told.
#include "core/Globals.h"
#include "core/KeyFileAccess.h"
#include "platform/ui/ScriptedPrompt.h"
#include "platform/config/Stores.h"
#include "support/OsAccounts.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace zav;

namespace {

// Writes a small key file into the current test home and gives it exactly these permissions.
// Opening with WriteOnly empties what was there, so a second call in one test yields the same path
// with fresh content. The permissions are set after closing, so the umask has no say in them. The
// checks are EXPECT rather than ASSERT because a function that returns a value cannot hold an
// ASSERT.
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
    // The answer is queued before the call, since the scripted prompt has to have it ready when
    // the box appears.
    prompt->queueAnswer(ui::Answer::Yes);
    CheckKeyFileAccess(path, kLevelAdministrator);
    ASSERT_EQ(prompt->boxCount(), 1);
    EXPECT_EQ(prompt->lastBox().title, QStringLiteral("Zavora - Cipher Key File"));
    EXPECT_TRUE(prompt->lastBox().text.contains(path)) << prompt->lastBox().text.toStdString();
    EXPECT_FALSE(KeyFileReadableByOthers(path));
    // Only the two read bits are masked out and compared: tightening must take the read bit from
    // others and still leave the owner and the group theirs.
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
    // The lower levels go first on purpose. If their silent calls used up the single notice for
    // this file, the Administrator below would get no box.
    for (int level : {kLevelUser, kLevelOfficer})
        CheckKeyFileAccess(path, level);
    EXPECT_EQ(prompt->boxCount(), 0);
    prompt->queueAnswer(ui::Answer::No);
    CheckKeyFileAccess(path, kLevelAdministrator);
    EXPECT_EQ(prompt->boxCount(), 1);
    EXPECT_TRUE(KeyFileReadableByOthers(path));
    // No answer is queued here: having declined counts as having been told, so no second box may
    // come.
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

// The key file as other accounts meet it at their start: the one it is
// laid down for reads the key; for anyone else the words name the file, say
// it cannot be read and what the Administrator runs to mend it.
TEST(KeyFileAccess, AnotherAccountIsToldItCannotBeReadAndWhatMendsIt)
{
    // The group has to exist before the member, who is put into it at creation. On a machine where
    // these accounts cannot be had the test is skipped.
    zavtest::OsGroup group(QStringLiteral("zavkey"));
    ZAV_SKIP_UNLESS_ACCOUNTS(group);
    zavtest::OsAccount member(QStringLiteral("member"), {&group});
    zavtest::OsAccount other(QStringLiteral("other"));
    ZAV_SKIP_UNLESS_ACCOUNTS(member);
    ZAV_SKIP_UNLESS_ACCOUNTS(other);
    // QTemporaryDir makes its folder for the owner alone, so the loop below opens it before other
    // accounts try to pass through.
    QTemporaryDir share(QStringLiteral("/tmp/zavkeyshare-XXXXXX"));
    const QString folder = share.path() + QStringLiteral("/ORX/Zavora");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Zavora.conf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General]\nCipherKey=Kx7Tq2Lm\n");
    f.close();
    // The functions called in the child take no path. They find the file through this variable,
    // which must therefore be set before the fork.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(share.path()));

    struct Case
    {
        const char* what;
        const zavtest::OsAccount* who;
        // The group the file is handed to; 0 is root's own group, to which the member is not added
        // here.
        gid_t fileGroup;
        mode_t fileMode;
        mode_t folderMode;
        QStringList words;  // none: the key is read
    };
    const QString g = group.name();
    // The owner is root in each case, so access hangs on the group and the modes. With 0640 the
    // member reads and the other account does not; with 0600 the group is no help; with the folder
    // at 0700 the file's own mode would do, but the way to it is shut. The advice expected differs
    // accordingly: join the group, change group and mode, or open the folder.
    const Case cases[] = {
        {"a member of the group", &member, group.gid(), 0640, 0755, {}},
        {"outside the group", &other, group.gid(), 0640, 0755,
         {QStringLiteral("cannot be read by your account (%1):\r\n%2").arg(other.name(), path),
          QStringLiteral("readable by its owner and the group %1 only").arg(g),
          QStringLiteral("sudo adduser %1 %2").arg(other.name(), g)}},
        {"its owner's only", &member, 0, 0600, 0755,
         {QStringLiteral("cannot be read by your account (%1)").arg(member.name()),
          QStringLiteral("Only its owner root may read it"),
          QStringLiteral("sudo chgrp zavora \"%1\" && sudo chmod 0640 \"%1\"").arg(path),
          QStringLiteral("sudo adduser %1 zavora").arg(member.name())}},
        {"behind a closed folder", &member, group.gid(), 0640, 0700,
         {QStringLiteral("cannot be read by your account (%1)").arg(member.name()),
          QStringLiteral("The folder %1 does not let your account through").arg(folder),
          QStringLiteral("sudo chmod go+x \"%1\"").arg(folder)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::chmod(QFile::encodeName(share.path()).constData(), 0755);
        ::chmod(QFile::encodeName(share.path() + QStringLiteral("/ORX")).constData(), 0755);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 0, c.fileGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.fileMode), 0);
        // The body runs in a forked process under the other account, where a failed EXPECT would
        // not reach this one. The exit code carries the result: 0 is right, 1 means the key was
        // not read or words came all the same, 2 that a part of the words is missing, 3 that the
        // key was read although it should not be.
        const int code = c.who->runForked([&c] {
            const QString words = KeyFileUnreadable();
            const QString key = config::installationValue(QStringLiteral("CipherKey"));
            if (c.words.isEmpty())
                return words.isEmpty() && key == QLatin1String("Kx7Tq2Lm") ? 0 : 1;
            for (const QString& part : c.words)
                if (!words.contains(part)) {
                    std::cerr << "not in the words: " << part.toStdString() << "\nwords: " << words.toStdString()
                              << std::endl;
                    return 2;
                }
            return key.isEmpty() ? 0 : 3;
        });
        EXPECT_EQ(code, 0);
    }
}

}  // namespace
