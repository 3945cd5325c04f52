/*
 * Exercises the settings routines against real files below a temporary home: the five-line ini
 * file, the per-user store, the sibling's store and the preferences file. The first argument of
 * GetConfigValue and SaveConfigValue picks the store, and for the ini file gIniPath must be set
 * beforehand. Most tests write raw bytes, call a routine, then compare the returned value or the
 * bytes left on disk. The scripted prompt records message boxes, so a test can also show that a
 * routine stayed silent.
 */
#include "core/ConfigStores.h"

#include "CoreDbFixture.h"
#include "platform/config/Stores.h"

#include <QSettings>

using namespace zav;
using coretest::home;
using coretest::readBytes;
using coretest::writeBytes;

namespace {

class ConfigStoresTest : public coretest::CoreTest
{
protected:
    // The base SetUp resets the core state, so the folder globals are resolved after it; in the
    // other order the reset could undo them. No ini path is chosen here: a test does that through
    // useIni or by setting gIniPath itself.
    void SetUp() override
    {
        coretest::CoreTest::SetUp();
        InitSpecialFolders();
    }

    QString iniPath() const { return home() + QStringLiteral("/data/ORX/Zavora/ZAV.ini"); }
    // Points the program at a ZAV.ini with the given bytes.
    void useIni(const QByteArray& bytes)
    {
        // writeBytes creates missing parent folders and truncates an existing file, so nothing of
        // an earlier case's content remains.
        writeBytes(iniPath(), bytes);
        gIniPath = iniPath();
    }
};

TEST_F(ConfigStoresTest, SpecialFoldersAreResolvedAndTheLocalDataFoldersMade)
{
    const QString data = home() + QStringLiteral("/data/");
    // The trailing slash is part of what is checked and differs between the globals: gAppDataPath,
    // gGraphicFilesPath and gMyDocumentsPath end in one, while gLocalDataPath, gClipCopyPath and
    // gTempPath do not. Code that appends a file name must add a separator for the second group.
    EXPECT_EQ(gAppDataPath, data);
    EXPECT_EQ(gLocalDataPath, data + QStringLiteral("ORX/Zavora"));
    EXPECT_EQ(gGraphicFilesPath, data + QStringLiteral("ORX/Zavora/Graphic Files/"));
    EXPECT_EQ(gClipCopyPath, data + QStringLiteral("ORX/Zavora/ClipCopy File"));
    EXPECT_EQ(gTempPath, data + QStringLiteral("ORX/Zavora/Temp"));
    EXPECT_EQ(gMyDocumentsPath, home() + QStringLiteral("/Documents/"));
    EXPECT_EQ(gLastSaveFolder, gMyDocumentsPath);
    EXPECT_TRUE(gCommonDocumentsPath.endsWith(QLatin1Char('/')));
    for (const QString& folder : {gLocalDataPath, gGraphicFilesPath, gClipCopyPath, gTempPath})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    // The relative part is appended without a separator, so this also relies on gCommonAppDataPath
    // ending in a slash.
    EXPECT_TRUE(QFileInfo(gCommonAppDataPath + QStringLiteral("ORX/Zavora")).isDir());
}

TEST_F(ConfigStoresTest, IniFilePathCopiesTheSiblingsFileWhenOnlyThatExists)
{
    // With neither file present the result is an empty path, not the place where the file would
    // go.
    EXPECT_EQ(GetIniFilePath(), QString());

    // The copy is compared byte for byte, so the CRLF line ends and the two blank closing lines
    // must survive it.
    const QByteArray sibling = "DBSQL:1\r\nServerName:|SRV1|\r\nMirrorName:\r\n\r\n\r\n";
    writeBytes(home() + QStringLiteral("/data/ORX/Nerova/NRV.ini"), sibling);
    EXPECT_EQ(GetIniFilePath(), iniPath());
    EXPECT_EQ(readBytes(iniPath()), sibling);

    // An existing ZAV.ini, also a read-only one, is used as it is.
    writeBytes(iniPath(), "DBSQL:0\r\n");
    // The sibling's file is still there with DBSQL:1, so reading back DBSQL:0 shows that no second
    // copy was made over the existing file.
    ASSERT_TRUE(QFile::setPermissions(iniPath(), QFileDevice::ReadOwner));
    EXPECT_EQ(GetIniFilePath(), iniPath());
    EXPECT_EQ(readBytes(iniPath()), QByteArray("DBSQL:0\r\n"));
    EXPECT_EQ(boxes().boxCount(), 0);
}

TEST_F(ConfigStoresTest, IniReaderLooksAtTheFirstFourLinesWithoutRegardToCase)
{
    struct Case
    {
        QByteArray file;
        QString name;
        QString value;
    };
    // The value is everything after the colon, spaces included. "Extra:five" stands on the fifth
    // line and reads empty, while "Extra:four" on the fourth is found. A bare LF ends a line as
    // well as CRLF does. The single byte E9 must come back as U+00E9, so the file is read as
    // one-byte text and not as UTF-8.
    const Case cases[] = {
        {"dbsql:1\r\nServerName:SRV\r\n", QStringLiteral("DBSQL"), QStringLiteral("1")},
        {"DBSQL:1\r\nServerName:|SRV1|SRV2|\r\nMirrorName:\r\n\r\n\r\n", QStringLiteral("servername"),
         QStringLiteral("|SRV1|SRV2|")},
        {"DBSQL:0\r\nServerName:/srv/zav\r\n", QStringLiteral("MirrorName"), QString()},
        {"DBSQL:0\r\nServerName: spaced \r\n", QStringLiteral("ServerName"), QStringLiteral(" spaced ")},
        {"DBSQL:0\r\nServerName:x\r\nMirrorName:\r\n\r\nExtra:five\r\n", QStringLiteral("Extra"), QString()},
        {"DBSQL:0\r\nServerName:x\r\nMirrorName:\r\nExtra:four\r\n", QStringLiteral("Extra"), QStringLiteral("four")},
        {"DBSQL:0\nServerName:lf only\n", QStringLiteral("ServerName"), QStringLiteral("lf only")},
        {"", QStringLiteral("DBSQL"), QString()},
        {"ServerName:caf\xe9\r\n", QStringLiteral("ServerName"), QStringLiteral("caf\u00e9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString() + " / " + c.name.toStdString());
        useIni(c.file);
        EXPECT_EQ(GetConfigValue(QStringLiteral("HKLM"), c.name), c.value);
    }
    // An empty file or an absent name reads as empty without a box; the box is kept for a file
    // that does not exist, as the next test shows.
    EXPECT_EQ(boxes().boxCount(), 0);
}

TEST_F(ConfigStoresTest, MissingIniIsReportedOnceAndReadsEmpty)
{
    // The path is set but no file is written. Two reads then give two empty values but a single
    // box, so the report has to be remembered between calls.
    gIniPath = iniPath();
    EXPECT_EQ(GetConfigValue(QStringLiteral("HKLM"), QStringLiteral("DBSQL")), QString());
    EXPECT_EQ(GetConfigValue(QStringLiteral("HKLM"), QStringLiteral("ServerName")), QString());
    ASSERT_EQ(boxes().boxCount(), 1);
    const auto& box = boxes().lastBox();
    EXPECT_EQ(box.title, QStringLiteral("Zavora"));
    EXPECT_EQ(box.icon, ui::Icon::None);
    EXPECT_EQ(box.text, QStringLiteral("The ZAV.ini file was not found!\r\n\r\nPlease contact your ZAV Administrator to "
                                       "restore the following important file.\r\n") +
                            iniPath());
}

TEST_F(ConfigStoresTest, IniWriterAlwaysWritesFiveLinesAndChangesOnlyTheNamedLine)
{
    struct Case
    {
        QByteArray before;  // empty: no file
        QString name;
        QString value;
        QByteArray after;
    };
    // Missing lines are filled in: the first three get their labels, the last two stay blank. A
    // line labelled "dbsql" is written back as "DBSQL" when it is the one changed. In the last
    // case seven lines go in and five come out, so "six" and "seven" are dropped.
    const Case cases[] = {
        {"", QStringLiteral("ServerName"), QStringLiteral("|SRV1|"),
         "DBSQL:\r\nServerName:|SRV1|\r\nMirrorName:\r\n\r\n\r\n"},
        {"DBSQL:0\r\nServerName:/data/DBSQL folder\r\nMirrorName:\r\n\r\n\r\n", QStringLiteral("DBSQL"),
         QStringLiteral("1"), "DBSQL:1\r\nServerName:/data/DBSQL folder\r\nMirrorName:\r\n\r\n\r\n"},
        {"dbsql:0\r\nServerName:x\r\n", QStringLiteral("DBSQL"), QStringLiteral("1"),
         "DBSQL:1\r\nServerName:x\r\nMirrorName:\r\n\r\n\r\n"},
        {"DBSQL:1\r\nServerName:a\r\nMirrorName:\r\nfour\r\nfive\r\nsix\r\nseven\r\n", QStringLiteral("ServerName"),
         QStringLiteral("b"), "DBSQL:1\r\nServerName:b\r\nMirrorName:\r\nfour\r\nfive\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString() + " / " + c.name.toStdString());
        // The cases share one path, so the previous result is removed first; otherwise the case
        // with an empty "before" would start from an existing file.
        QFile::remove(iniPath());
        if (!c.before.isEmpty())
            writeBytes(iniPath(), c.before);
        gIniPath = iniPath();
        // The value comes before the name here, while GetConfigValue takes the name directly after
        // the store. Both are strings, so the compiler does not catch a swap.
        EXPECT_EQ(SaveConfigValue(QStringLiteral("HKLM"), c.value, c.name), 1);
        EXPECT_EQ(readBytes(iniPath()), c.after);
        EXPECT_EQ(GetConfigValue(QStringLiteral("HKLM"), c.name), c.value);
    }
}

TEST_F(ConfigStoresTest, IniWriterFailsWithoutAPathOrWhenTheFileCannotBeWritten)
{
    // This test has set no gIniPath yet, and the writer answers with -1 instead of choosing a path
    // of its own.
    EXPECT_EQ(SaveConfigValue(QStringLiteral("HKLM"), QStringLiteral("1"), QStringLiteral("DBSQL")), -1);

    // A folder where the file should be: the write cannot succeed, as root too.
    gIniPath = home() + QStringLiteral("/data/ORX/Zavora/Folder.ini");
    // The inner folder keeps Folder.ini from being empty, so it could not even be removed as an
    // empty folder to make room for a file.
    ASSERT_TRUE(QDir().mkpath(gIniPath + QStringLiteral("/inner")));
    EXPECT_EQ(SaveConfigValue(QStringLiteral("HKLM"), QStringLiteral("1"), QStringLiteral("DBSQL")), -1);
    EXPECT_TRUE(QFileInfo(gIniPath).isDir());
}

TEST_F(ConfigStoresTest, UpdateServerListPutsTheNameFirstAndRemovesOnlyAnEqualEntry)
{
    struct Case
    {
        QString list;
        QString name;
        QString result;
    };
    // The name loses surrounding bars and spaces, goes to the front, and an equal entry further
    // back is removed without regard to case. With "|SRV2|SRV1|" and "srv1" the result is
    // "|srv1|SRV2|": the new spelling wins. Entries are compared whole, so "SRV10" and "SRV1 B"
    // stay when "SRV1" is added. The entry with a port shows that a colon inside the value does
    // not cut the line short.
    const Case cases[] = {
        {QString(), QStringLiteral("SRV1"), QStringLiteral("|SRV1|")},
        {QStringLiteral("|SRV1|"), QStringLiteral("SRV2"), QStringLiteral("|SRV2|SRV1|")},
        {QStringLiteral("|SRV2|SRV1|"), QStringLiteral("SRV1"), QStringLiteral("|SRV1|SRV2|")},
        {QStringLiteral("|SRV1|"), QStringLiteral("|SRV2|"), QStringLiteral("|SRV2|SRV1|")},
        {QStringLiteral("|SRV1|"), QStringLiteral(" SRV2 "), QStringLiteral("|SRV2|SRV1|")},
        {QStringLiteral("|SRV2|SRV1|"), QStringLiteral("srv1"), QStringLiteral("|srv1|SRV2|")},
        // An entry that only begins with the name stays.
        {QStringLiteral("|SRV10|SRV1 B|"), QStringLiteral("SRV1"), QStringLiteral("|SRV1|SRV10|SRV1 B|")},
        {QStringLiteral("|SRV1 B|SRV1|"), QStringLiteral("SRV1 B"), QStringLiteral("|SRV1 B|SRV1|")},
        {QStringLiteral("|db.example.org:5433|SRV1|"), QStringLiteral("db.example.org:5433"),
         QStringLiteral("|db.example.org:5433|SRV1|")},
        // The folder of the file database is no list: the new name starts one.
        {QStringLiteral("/srv/zavora/db/"), QStringLiteral("SRV1"), QStringLiteral("|SRV1|")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.toStdString() + " + " + c.name.toStdString());
        // The whole file is rewritten for each case and compared whole afterwards, so a change to
        // the DBSQL or MirrorName line would show as well.
        useIni("DBSQL:1\r\nServerName:" + c.list.toLatin1() + "\r\nMirrorName:\r\n\r\n\r\n");
        UpdateServerList(c.name, QStringLiteral("ADD"));
        EXPECT_EQ(readBytes(iniPath()),
                  "DBSQL:1\r\nServerName:" + c.result.toLatin1() + "\r\nMirrorName:\r\n\r\n\r\n");
    }
    EXPECT_EQ(boxes().boxCount(), 0);
}

TEST_F(ConfigStoresTest, PerUserKeyValuesLiveInTheUserStore)
{
    EXPECT_EQ(GetConfigValue(QStringLiteral("HKLU"), QStringLiteral("JobFilter")), QString());
    EXPECT_EQ(SaveConfigValue(QStringLiteral("HKLU"), QStringLiteral("P-100%"), QStringLiteral("JobFilter")), 1);
    EXPECT_EQ(GetConfigValue(QStringLiteral("HKLU"), QStringLiteral("JobFilter")), QStringLiteral("P-100%"));

    const QString store = home() + QStringLiteral("/config/ORX/Zavora.conf");
    // A QSettings of the test's own looks at the file directly, which pins the file name and the
    // plain key as well as the value with its percent sign.
    QSettings file(store, QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("JobFilter")).toString(), QStringLiteral("P-100%"));

    // The sibling product's key is read, never written.
    QSettings sibling(home() + QStringLiteral("/config/ORX/Nerova.conf"), QSettings::IniFormat);
    sibling.setValue(QStringLiteral("LastVault"), QStringLiteral("NRV Vault"));
    // Puts the value into the file before the routine under test looks for it.
    sibling.sync();
    EXPECT_EQ(GetConfigValue(QStringLiteral("NRVHKLU"), QStringLiteral("LastVault")), QStringLiteral("NRV Vault"));
    // JobFilter was saved under HKLU above, so an empty answer shows that the two stores do not
    // fall back on one another.
    EXPECT_EQ(GetConfigValue(QStringLiteral("NRVHKLU"), QStringLiteral("JobFilter")), QString());
    EXPECT_EQ(SaveConfigValue(QStringLiteral("NRVHKLU"), QStringLiteral("x"), QStringLiteral("LastVault")), -1);
    EXPECT_EQ(GetConfigValue(QStringLiteral("NRVHKLU"), QStringLiteral("LastVault")), QStringLiteral("NRV Vault"));
    // Neither per-user store needs the ini file, and using them must not create one.
    EXPECT_FALSE(QFileInfo::exists(iniPath()));
}

TEST_F(ConfigStoresTest, RegistryReadersGiveTheDefaultForMissingOrNonTextValues)
{
    const QString key = QStringLiteral("Software\\ORX\\Zavora");
    WriteRegistryString(RegistryRoot::CurrentUser, key, QStringLiteral("ISOSystem"), QStringLiteral("3"));
    EXPECT_EQ(ReadRegistryString(RegistryRoot::CurrentUser, key, QStringLiteral("ISOSystem"), QStringLiteral("d")),
              QStringLiteral("3"));
    EXPECT_EQ(ReadRegistryString(RegistryRoot::CurrentUser, key, QStringLiteral("Missing"), QStringLiteral("d")),
              QStringLiteral("d"));
    // The same key and name under the other root gives the default: a value written for the
    // current user is not seen through LocalMachine.
    EXPECT_EQ(ReadRegistryString(RegistryRoot::LocalMachine, key, QStringLiteral("ISOSystem"), QStringLiteral("d")),
              QStringLiteral("d"));

    // A value that another program stored as a list is no text.
    writeBytes(home() + QStringLiteral("/config/ORX/Zavora.conf"), "[General]\nISOLocation=1, 2\n");
    // QSettings takes an unquoted comma in an ini file as a list separator, so "1, 2" arrives as a
    // string list. The reader must give the default then, not an empty or joined text.
    EXPECT_EQ(ReadRegistryString(RegistryRoot::CurrentUser, key, QStringLiteral("ISOLocation"), QStringLiteral("d")),
              QStringLiteral("d"));

    // The text starts out filled, so the check below shows that a failed read clears the caller's
    // variable as well as returning false.
    QString text = QStringLiteral("stale");
    EXPECT_FALSE(ReadRegistryValue(RegistryRoot::LocalMachine, QStringLiteral("Software\\Other"),
                                   QStringLiteral("Path"), text));
    EXPECT_EQ(text, QString());
}

TEST_F(ConfigStoresTest, PreferencesRoundTripInTheSettingsSection)
{
    EXPECT_EQ(GetRegSetting(QStringLiteral("ProjectNo")), QString());
    // As with SaveConfigValue, the value is the first of the two strings and the name the second.
    EXPECT_EQ(SaveRegSetting(QStringLiteral("P-204"), QStringLiteral("ProjectNo")), 1);
    EXPECT_EQ(SaveRegSetting(QStringLiteral("7"), QStringLiteral("Location")), 1);
    EXPECT_EQ(GetRegSetting(QStringLiteral("ProjectNo")), QStringLiteral("P-204"));
    EXPECT_EQ(GetRegSetting(QStringLiteral("Location")), QStringLiteral("7"));

    QSettings file(home() + QStringLiteral("/config/ORX/Zavora Preferences.conf"), QSettings::IniFormat);
    // The routines take the bare name; the "Settings/" group is added on the way to the file.
    EXPECT_EQ(file.value(QStringLiteral("Settings/ProjectNo")).toString(), QStringLiteral("P-204"));
    // Preferences and the per-user key are separate stores.
    EXPECT_EQ(GetConfigValue(QStringLiteral("HKLU"), QStringLiteral("ProjectNo")), QString());
}

}  // namespace
