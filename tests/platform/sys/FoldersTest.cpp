/*
 * Checks the folders that zav::sys reports against a temporary home. The environment is changed in
 * the middle of a test, so the functions have to follow the variables as they stand at the call
 * and not an earlier answer. The program data folder can also be set by hand; that setting wins
 * over the place derived from the program's own folder until an empty string clears it.
 */
#include "platform/sys/Folders.h"

#include "EnvGuard.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace zs = zav::sys;

namespace {

TEST(SpecialFolders, FollowTheXdgVariablesOfTheMoment)
{
    const zavtest::TempHome& home = zavtest::currentHome();
    EXPECT_EQ(zs::appData(), home.dataHome());
    EXPECT_EQ(zs::commonAppData(), home.path() + QStringLiteral("/shared"));
    EXPECT_EQ(zs::documents(), home.path() + QStringLiteral("/Documents"));

    const QString elsewhere = home.path() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    qputenv("XDG_DATA_HOME", QFile::encodeName(elsewhere));
    // The one folder named here is never made, so commonAppData falls back to a subfolder of the
    // user's data folder.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(home.path() + QStringLiteral("/missing")));
    EXPECT_EQ(zs::appData(), elsewhere);
    EXPECT_EQ(zs::commonAppData(), elsewhere + QStringLiteral("/CommonAppData"));
}

TEST(SpecialFolders, ProgramAndTemporaryFolders)
{
    EXPECT_EQ(zs::programFolder(), QDir::cleanPath(QCoreApplication::applicationDirPath()));
    EXPECT_TRUE(QFile::exists(zs::programFolder() + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).fileName()));

    zavtest::EnvGuard tmp("TMPDIR");
    const QString temp = zavtest::currentHome().path() + QStringLiteral("/tmp");
    ASSERT_TRUE(QDir().mkpath(temp));
    // The variable ends in a slash and the expected result does not.
    qputenv("TMPDIR", QFile::encodeName(temp + QLatin1Char('/')));
    EXPECT_EQ(zs::tempFolder(), temp);
}

TEST(SpecialFolders, ProgramDataLiesBesideTheProgramsFolderUnlessPointedElsewhere)
{
    // An installed program in <prefix>/bin and a built one in <build>/app
    // both find share/zavora beside their folder.
    const QString beside = QDir::cleanPath(zs::programFolder() + QStringLiteral("/../share/zavora"));
    EXPECT_EQ(zs::programDataFolder(), beside);

    zs::setProgramDataFolder(zavtest::currentHome().path() + QStringLiteral("/program/"));
    EXPECT_EQ(zs::programDataFolder(), zavtest::currentHome().path() + QStringLiteral("/program"));
    // The setting would otherwise stay in force for later tests in this process.
    zs::setProgramDataFolder(QString());
    EXPECT_EQ(zs::programDataFolder(), beside);
}

}  // namespace
