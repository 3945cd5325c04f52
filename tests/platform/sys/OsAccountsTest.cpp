// The test accounts themselves: what one account makes, an account of its
// group may change and an account outside it may not.
#include "support/OsAccounts.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(OsAccounts, AGroupSharesAFolderAndAnOutsiderIsKeptOut)
{
    zavtest::OsGroup team(QStringLiteral("team"));
    ZAV_SKIP_UNLESS_ACCOUNTS(team);
    zavtest::OsAccount first(QStringLiteral("first"), {&team});
    zavtest::OsAccount second(QStringLiteral("second"), {&team});
    zavtest::OsAccount outsider(QStringLiteral("outsider"));
    ZAV_SKIP_UNLESS_ACCOUNTS(first);
    ZAV_SKIP_UNLESS_ACCOUNTS(second);
    ZAV_SKIP_UNLESS_ACCOUNTS(outsider);
    EXPECT_NE(first.uid(), second.uid());
    EXPECT_NE(first.uid(), 0u);

    // mkdtemp writes the chosen name over the six X's in place, so the array must be writable and
    // holds the real path afterwards.
    QByteArray shared = "/tmp/zavshared-XXXXXX";
    ASSERT_NE(mkdtemp(shared.data()), nullptr);
    ASSERT_EQ(chown(shared.constData(), 0, team.gid()), 0);
    // Owner and group may do everything and others cannot even enter. chmod is not subject to the
    // umask.
    ASSERT_EQ(chmod(shared.constData(), 02770), 0);
    const QByteArray file = shared + "/note.txt";

    // The first account's file, made group-writable as a shared folder asks.
    EXPECT_EQ(first.runForked([&] {
        // A mode given to open is cut by the umask: 0664 under 022 would become 0644. The fchmod
        // afterwards sets the group's write bit whatever the umask is.
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        return fd >= 0 && ::fchmod(fd, 0664) == 0 && ::write(fd, "a", 1) == 1 && ::close(fd) == 0 ? 0 : 1;
    }),
              0);
    struct stat made{};
    ASSERT_EQ(stat(file.constData(), &made), 0);
    EXPECT_EQ(made.st_uid, first.uid());
    EXPECT_EQ(made.st_gid, team.gid());  // the folder's group, by its setgid bit

    const auto appends = [&](const zavtest::OsAccount& who) {
        // The path reaches the shell as $0, outside the script text, so no character in it is
        // parsed as shell code.
        return who.run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo b >> \"$0\""),
                                                   QFile::decodeName(file)});
    };
    const zavtest::OsAccount::Result joined = appends(second);
    EXPECT_EQ(joined.exitCode, 0) << joined.errors.constData();
    const zavtest::OsAccount::Result refused = appends(outsider);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.errors.contains("Permission denied")) << refused.errors.constData();

    // A child runs with the account's home and name.
    const zavtest::OsAccount::Result who = second.run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"),
                                                      QStringLiteral("id -un; echo \"$HOME\"; touch \"$HOME/x\"")});
    EXPECT_EQ(who.exitCode, 0) << who.errors.constData();
    // The output ends in a newline, so the split gives an empty string after the two lines; mid(0,
    // 2) leaves it out.
    EXPECT_EQ(QString::fromLocal8Bit(who.output).split(QLatin1Char('\n')).mid(0, 2),
              (QStringList{second.name(), second.home()}));

    QFile f(QFile::decodeName(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The first account wrote "a" and the second "b" with echo's newline; a write by the outsider
    // would show here.
    EXPECT_EQ(f.readAll(), QByteArray("ab\n"));
    QDir(QFile::decodeName(shared)).removeRecursively();
}

}  // namespace
