/*
 * Checks that a name is held by one instance per user at a time. The holder answers on a local
 * socket at socketPath(), which lies in the runtime folder or, if that cannot be used, in the
 * temporary folder. Several objects in one process play the competing programs. A failed acquire()
 * can mean a running holder or a socket that could not be made, and the tests tell the two apart
 * through anotherRuns() and failure().
 */
#include "platform/sys/SingleInstance.h"

#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zs = zav::sys;

namespace {

// True only if something listens at the path, within two seconds; a socket file without a listener
// does not count.
bool connects(const QString& path)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    return socket.waitForConnected(2000);
}

TEST(SingleInstance, OneInstancePerUserAtATime)
{
    auto first = std::make_unique<zs::SingleInstance>();
    EXPECT_EQ(first->socketPath(),
              zavtest::currentHome().path() + QStringLiteral("/runtime/zavora-%1").arg(::geteuid()));
    ASSERT_TRUE(first->acquire());
    EXPECT_TRUE(first->holds());
    // Asking again while holding succeeds; the holder does not take its own socket for another
    // instance.
    EXPECT_TRUE(first->acquire());

    zs::SingleInstance second;
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.holds());
    // The second's attempt must not have removed the live socket as a leftover.
    EXPECT_TRUE(connects(first->socketPath()));

    first.reset();
    // The end of the holder removes the socket file, so the third can take the name while the
    // second still exists.
    EXPECT_FALSE(QFile::exists(second.socketPath()));
    zs::SingleInstance third;
    EXPECT_TRUE(third.acquire());
}

TEST(SingleInstance, ASocketLeftByACrashedInstanceIsTakenOver)
{
    zs::SingleInstance instance;
    const QByteArray path = QFile::encodeName(instance.socketPath());

    // Bound and closed without being removed, as after a crash.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that a zero byte from the cleared structure still ends the path.
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), path.size());
    // bind alone makes the file. Nothing listens on it, so connections are refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(instance.socketPath()));
    // Confirms the starting state: the file is there but nobody answers.
    ASSERT_FALSE(connects(instance.socketPath()));

    EXPECT_TRUE(instance.acquire());
    EXPECT_TRUE(connects(instance.socketPath()));
    zs::SingleInstance other;
    EXPECT_FALSE(other.acquire());
}

TEST(SingleInstance, NamesAreIndependent)
{
    zs::SingleInstance a(QStringLiteral("zavora-test-a"));
    zs::SingleInstance b(QStringLiteral("zavora-test-b"));
    EXPECT_TRUE(a.acquire());
    EXPECT_TRUE(b.acquire());
}

TEST(SingleInstance, WithoutARuntimeFolderTheTemporaryFolderIsUsed)
{
    qunsetenv("XDG_RUNTIME_DIR");
    // The process id keeps runs that share the temporary folder from meeting each other.
    const QString name = QStringLiteral("zavora-test-%1").arg(::getpid());
    zs::SingleInstance first(name);
    EXPECT_EQ(first.socketPath(), QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + name);
    ASSERT_TRUE(first.acquire());
    zs::SingleInstance second(name);
    EXPECT_FALSE(second.acquire());
}

// A session taken over from another account (su, sudo) keeps that
// account's runtime folder in XDG_RUNTIME_DIR: it is not used, the
// temporary folder is.
TEST(SingleInstance, AnotherAccountsRuntimeFolderIsNotUsed)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    ASSERT_TRUE(QDir().mkpath(runtime));
    const uid_t other = ::geteuid() == 0 ? 65534 : ::geteuid();
    if (other == ::geteuid())
        GTEST_SKIP() << "only root can hand the folder to another account";
    ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), other, other), 0);
    const QString name = QStringLiteral("zavora-test-%1").arg(::getpid());
    zs::SingleInstance instance(name);
    EXPECT_EQ(instance.socketPath(), QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + name);
    EXPECT_TRUE(instance.acquire());
    // Passing over the foreign folder is not reported as a failure.
    EXPECT_TRUE(instance.failure().isEmpty());
    // The folder goes back to the account running the test.
    ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), ::geteuid(), ::getegid()), 0);
}

// Refused for a folder that is not there: said, and not taken for another
// instance.
TEST(SingleInstance, ASocketThatCannotBeMadeIsNoOtherInstance)
{
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(zavtest::currentHome().path() + QStringLiteral("/gone")));
    const QByteArray tmp = qgetenv("TMPDIR");
    // The fallback must fail too. Its different name shows in the message which folder was tried
    // last.
    qputenv("TMPDIR", QFile::encodeName(zavtest::currentHome().path() + QStringLiteral("/gone too")));
    zs::SingleInstance instance;
    const bool acquired = instance.acquire();
    // qgetenv gives an empty array for an unset variable, so that case is restored by unsetting
    // it.
    if (tmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmp);
    EXPECT_FALSE(acquired);
    EXPECT_FALSE(instance.anotherRuns());
    EXPECT_TRUE(instance.failure().contains(QStringLiteral("gone too': the folder does not exist")))
        << instance.failure().toStdString();
}

}  // namespace
