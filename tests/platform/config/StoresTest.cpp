/*
 * Tests the settings stores kept in files: the user's values, the preferences with their sections,
 * the sibling program's values and the installation file shared by all users. The tests work in
 * the temporary home given by currentHome() and expect to find no store there at first. They write
 * through the store functions and compare the results with the raw file, its permissions or a
 * second reader, or they write a file by hand and read it through the functions. Some tests change
 * environment variables or the umask, which belong to the whole process.
 */
#include "platform/config/Locations.h"
#include "platform/config/Stores.h"

#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zc = zav::config;

namespace {

// A file that cannot be opened gives empty text, so the content checks fail with a message instead
// of stopping the run.
QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folder first, since QFile does not. The file is closed when the helper
// returns, so the text is on hand for the store function called next.
void writeText(const QString& path, const QByteArray& text)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

TEST(ConfigStores, FilesLieUnderTheConfigurationFolderOfTheMoment)
{
    const QString config = zavtest::currentHome().configHome();
    EXPECT_EQ(zc::configHome(), config);
    EXPECT_EQ(zc::userStorePath(), config + QStringLiteral("/ORX/Zavora.conf"));
    EXPECT_EQ(zc::preferenceStorePath(), config + QStringLiteral("/ORX/Zavora Preferences.conf"));
    EXPECT_EQ(zc::siblingUserStorePath(), config + QStringLiteral("/ORX/Nerova.conf"));

    ASSERT_TRUE(zc::setUserValue(QStringLiteral("JobFilter"), QStringLiteral("first")));
    const QString other = zavtest::currentHome().path() + QStringLiteral("/other-config");
    // The variable changes while the process runs, so this holds only if the paths are worked out
    // at each call and not kept from the first one.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(other));
    EXPECT_EQ(zc::userStorePath(), other + QStringLiteral("/ORX/Zavora.conf"));
    EXPECT_EQ(zc::userValue(QStringLiteral("JobFilter")), QString());
    ASSERT_TRUE(zc::setUserValue(QStringLiteral("JobFilter"), QStringLiteral("second")));
    EXPECT_TRUE(QFile::exists(other + QStringLiteral("/ORX/Zavora.conf")));

    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    // Back in the first folder the value is still "first", which shows that the second write went
    // to the other file alone.
    EXPECT_EQ(zc::userValue(QStringLiteral("JobFilter")), QStringLiteral("first"));
}

TEST(ConfigStores, UserValuesAreStoredUnderTheirExactNames)
{
    EXPECT_EQ(zc::userValue(QStringLiteral("ImprovementsGrid")), QString());
    // Reading a missing value must not create the file.
    EXPECT_FALSE(QFile::exists(zc::userStorePath()));

    ASSERT_TRUE(zc::setUserValue(QStringLiteral("ImprovementsGrid"), QStringLiteral(":0-1440:3-2000:")));
    ASSERT_TRUE(zc::setUserValue(QStringLiteral("OlSendDisabled"), QStringLiteral("TRUE")));
    const QByteArray text = fileText(zc::userStorePath());
    EXPECT_TRUE(text.contains("ImprovementsGrid=:0-1440:3-2000:")) << text.toStdString();
    EXPECT_TRUE(text.contains("OlSendDisabled=TRUE")) << text.toStdString();

    EXPECT_EQ(zc::userValue(QStringLiteral("ImprovementsGrid")), QStringLiteral(":0-1440:3-2000:"));
    EXPECT_EQ(zc::userValue(QStringLiteral("OlSendDisabled")), QStringLiteral("TRUE"));
    // Names are case-sensitive here: "olsenddisabled" does not find "OlSendDisabled".
    EXPECT_EQ(zc::userValue(QStringLiteral("olsenddisabled")), QString());
    EXPECT_EQ(zc::userValue(QStringLiteral("Missing")), QString());

    // A later write replaces the value, and a fresh reader of the file sees it.
    ASSERT_TRUE(zc::setUserValue(QStringLiteral("OlSendDisabled"), QStringLiteral("FALSE")));
    QSettings fresh(zc::userStorePath(), QSettings::IniFormat);
    EXPECT_EQ(fresh.value(QStringLiteral("OlSendDisabled")).toString(), QStringLiteral("FALSE"));
}

TEST(ConfigStores, AwkwardValuesComeBackUnchanged)
{
    // These values have a meaning of their own in the INI format or in QSettings. An unquoted "a,
    // b" would come back as a list, "@Invalid()" as an invalid variant, and outer spaces would be
    // lost without quoting.
    const QString values[] = {
        QStringLiteral(""),          QStringLiteral("a, b"),   QStringLiteral("\"quoted\""),
        QStringLiteral("@Invalid()"), QStringLiteral("  padded  "), QStringLiteral("Café € Жук"),
        QStringLiteral("semi;colon=eq#hash"), QStringLiteral("two\nlines"), QStringLiteral("back\\slash"),
        QStringLiteral("[Section]"),
    };
    int n = 0;
    for (const QString& value : values) {
        const QString name = QStringLiteral("Value%1").arg(n++);
        ASSERT_TRUE(zc::setUserValue(name, value)) << value.toStdString();
        ASSERT_TRUE(zc::setPreference(name, value)) << value.toStdString();
    }
    // Reading starts only after all the values are written, so a write that damaged an earlier
    // entry would show up. The counter restarts to produce the same names, Value0 onwards.
    n = 0;
    for (const QString& value : values) {
        const QString name = QStringLiteral("Value%1").arg(n++);
        EXPECT_EQ(zc::userValue(name), value) << value.toStdString();
        EXPECT_EQ(zc::preference(name), value) << value.toStdString();
    }
}

TEST(ConfigStores, PreferencesLiveInTheirSection)
{
    EXPECT_EQ(zc::preference(QStringLiteral("ZAVTab")), QString());
    ASSERT_TRUE(zc::setPreference(QStringLiteral("ZAVTab"), QStringLiteral("8")));
    // The same name in another section is a separate entry and must not replace the "8" written
    // before.
    ASSERT_TRUE(zc::setPreference(QStringLiteral("ZAVTab"), QStringLiteral("other"), QStringLiteral("Other")));
    EXPECT_EQ(zc::preference(QStringLiteral("ZAVTab")), QStringLiteral("8"));
    // Naming "Settings" gives the same value as leaving the section out, so it is the default
    // section.
    EXPECT_EQ(zc::preference(QStringLiteral("ZAVTab"), QStringLiteral("Settings")), QStringLiteral("8"));
    EXPECT_EQ(zc::preference(QStringLiteral("ZAVTab"), QStringLiteral("Other")), QStringLiteral("other"));
    EXPECT_EQ(zc::preference(QStringLiteral("ZAVTab"), QStringLiteral("Third")), QString());

    const QByteArray text = fileText(zc::preferenceStorePath());
    EXPECT_TRUE(text.contains("[Settings]\nZAVTab=8")) << text.toStdString();
    // The two stores are apart.
    EXPECT_EQ(zc::userValue(QStringLiteral("ZAVTab")), QString());
}

TEST(ConfigStores, NamesThatWouldLandElsewhereAreRefused)
{
    // QSettings takes a slash as the border between section and name, so this write would land as
    // ZAVTab in the section Settings. A backslash is treated alike by QSettings, and an empty name
    // has no place to go.
    EXPECT_FALSE(zc::setUserValue(QStringLiteral("Settings/ZAVTab"), QStringLiteral("1")));
    EXPECT_FALSE(zc::setUserValue(QStringLiteral("a\\b"), QStringLiteral("1")));
    EXPECT_FALSE(zc::setUserValue(QString(), QStringLiteral("1")));
    EXPECT_FALSE(zc::setPreference(QStringLiteral("ZAVTab"), QStringLiteral("1"), QStringLiteral("A/B")));
    EXPECT_FALSE(QFile::exists(zc::preferenceStorePath()));
    ASSERT_TRUE(zc::setPreference(QStringLiteral("ZAVTab"), QStringLiteral("3")));
    // With an empty section the name could be read as the path to the "3" just stored, so the read
    // has to refuse what the write refuses.
    EXPECT_EQ(zc::preference(QStringLiteral("Settings/ZAVTab"), QString()), QString());
    EXPECT_EQ(zc::userValue(QString()), QString());
}

TEST(ConfigStores, ValuesThatAreNoTextReadEmpty)
{
    // The unquoted comma makes QSettings return a list for List, and Number holds a serialised
    // variant. Only the quoted Text is a plain string, so it alone is returned. The doubled
    // backslashes put single ones into the file.
    writeText(zc::userStorePath(), "[General]\nList=a, b\nNumber=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\nText=\"a, b\"\n");
    EXPECT_EQ(zc::userValue(QStringLiteral("List")), QString());
    EXPECT_EQ(zc::userValue(QStringLiteral("Number")), QString());
    EXPECT_EQ(zc::userValue(QStringLiteral("Text")), QStringLiteral("a, b"));
}

TEST(ConfigStores, AFailedWriteIsReported)
{
    // A file where the ORX folder should be.
    writeText(zc::configHome() + QStringLiteral("/ORX"), "not a folder");
    // With a plain file in the folder's place nothing can be created beneath it, whatever rights
    // the user has. A folder without write permission would not stop root.
    EXPECT_FALSE(zc::setUserValue(QStringLiteral("JobFilter"), QStringLiteral("x")));
    EXPECT_FALSE(zc::setPreference(QStringLiteral("ZAVTab"), QStringLiteral("1")));
    EXPECT_EQ(zc::userValue(QStringLiteral("JobFilter")), QString());
}

TEST(ConfigStores, TheSiblingStoreIsReadOnly)
{
    EXPECT_EQ(zc::siblingUserValue(QStringLiteral("UserName")), QString());
    EXPECT_FALSE(QFile::exists(zc::siblingUserStorePath()));
    // The file is written by hand, because the test has to supply what the other program would
    // have stored.
    writeText(zc::siblingUserStorePath(), "[General]\nUserName=jdoe\nVault=Main Vault\n");
    EXPECT_EQ(zc::siblingUserValue(QStringLiteral("UserName")), QStringLiteral("jdoe"));
    EXPECT_EQ(zc::siblingUserValue(QStringLiteral("Vault")), QStringLiteral("Main Vault"));
    EXPECT_EQ(zc::siblingUserValue(QStringLiteral("Other")), QString());
    // The program's own key is another file.
    EXPECT_EQ(zc::userValue(QStringLiteral("UserName")), QString());
}

TEST(ConfigStores, CommonAppDataIsTheFirstWritableSharedDataFolder)
{
    const QString root = zavtest::currentHome().path();
    const QString shared = root + QStringLiteral("/shared");
    EXPECT_EQ(zc::commonAppDataHome(), shared);

    // The first entry does not exist and the second is a relative path, so both are passed over
    // and the third is taken.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(root + QStringLiteral("/none:relative/dir:") + shared));
    EXPECT_EQ(zc::commonAppDataHome(), shared);

    // No entry of the list exists now, so the folder falls back to CommonAppData under the user's
    // own data folder, and the installation file moves with it.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(root + QStringLiteral("/none:") + root + QStringLiteral("/gone")));
    EXPECT_EQ(zc::commonAppDataHome(), zavtest::currentHome().dataHome() + QStringLiteral("/CommonAppData"));
    EXPECT_EQ(zc::installationFilePath(),
              zavtest::currentHome().dataHome() + QStringLiteral("/CommonAppData/ORX/Zavora/Zavora.conf"));
}

TEST(ConfigStores, InstallationValuesAreReadFromTheSharedFile)
{
    const QString path = zavtest::currentHome().path() + QStringLiteral("/shared/ORX/Zavora/Zavora.conf");
    EXPECT_EQ(zc::installationFilePath(), path);
    EXPECT_EQ(zc::installationValue(QStringLiteral("CipherKey")), QString());
    EXPECT_FALSE(QFile::exists(path));

    ASSERT_TRUE(zc::setInstallationValue(QStringLiteral("CipherKey"), QStringLiteral("Kx9pQ2wZ")));
    // Here, unlike in the user store, one slash is allowed and names a section. The value is then
    // found only under the full name, and a name with two slashes reads empty.
    ASSERT_TRUE(zc::setInstallationValue(QStringLiteral("Nerova/WorkgroupUser"), QStringLiteral("nrvadmin")));
    EXPECT_EQ(zc::installationValue(QStringLiteral("CipherKey")), QStringLiteral("Kx9pQ2wZ"));
    EXPECT_EQ(zc::installationValue(QStringLiteral("Nerova/WorkgroupUser")), QStringLiteral("nrvadmin"));
    EXPECT_EQ(zc::installationValue(QStringLiteral("WorkgroupUser")), QString());
    EXPECT_EQ(zc::installationValue(QStringLiteral("a/b/c")), QString());

    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask 07777 drops the file type and keeps the permission bits. 0640 lets the owner read
    // and write, the group read, and others do nothing.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(ConfigStores, TheInstallationFileIsMadeOwnerAndGroupOnly)
{
    const mode_t old = ::umask(0);  // a umask that would leave it open to all
    const bool written = zc::setInstallationValue(QStringLiteral("CipherKey"), QStringLiteral("abc"));
    ::umask(old);
    // The umask is already restored at this point, because a failing ASSERT leaves the test and
    // would pass the open umask on to the tests after it.
    ASSERT_TRUE(written);
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(zc::installationFilePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A file found open to others is closed again by the next write.
    ASSERT_EQ(::chmod(QFile::encodeName(zc::installationFilePath()).constData(), 0666), 0);
    ASSERT_TRUE(zc::setInstallationValue(QStringLiteral("CipherKey"), QStringLiteral("def")));
    // The mode went from 0666 to 0640, so a write sets the permissions on an existing file as well
    // as on a new one.
    ASSERT_EQ(::stat(QFile::encodeName(zc::installationFilePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(zc::installationValue(QStringLiteral("CipherKey")), QStringLiteral("def"));
}

}  // namespace
