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
    EXPECT_TRUE(first->acquire());

    zs::SingleInstance second;
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.holds());
    EXPECT_TRUE(connects(first->socketPath()));

    first.reset();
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
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(instance.socketPath()));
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
    const QString name = QStringLiteral("zavora-test-%1").arg(::getpid());
    zs::SingleInstance first(name);
    EXPECT_EQ(first.socketPath(), QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + name);
    ASSERT_TRUE(first.acquire());
    zs::SingleInstance second(name);
    EXPECT_FALSE(second.acquire());
}

}  // namespace
