/*
 * Tests reading and writing of ZAV.ini, a text file of five lines that end in CR LF and are stored
 * in the Windows-1252 code page. The first three lines belong to DBSQL, ServerName and MirrorName;
 * the fourth can be read by name, and the fifth is only carried along. Most tests put exact bytes
 * into the file or start without one, call the read or write function, and compare the whole file
 * byte for byte. A write that is refused or fails has to leave the file unchanged.
 */
#include "platform/config/ZavIni.h"

#include "support/FileSizeLimit.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using zav::config::readZavIniValue;
using zav::config::writeZavIniValue;

class ZavIni : public ::testing::Test
{
protected:
    // Set anew for each test, since GoogleTest builds a fixture object per test. Only the path is
    // made here; the file is missing until put() or a write creates it.
    QString path = zavtest::currentHome().path() + QStringLiteral("/ZAV.ini");

    void put(const QByteArray& bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Compares the count, so a test does not go on with a file that was written in part.
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The marker "<missing>" keeps a missing file apart from an empty one in the comparisons.
    QByteArray bytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

TEST_F(ZavIni, AWriteThatDoesNotReachTheDiskFailsAndKeepsTheFile)
{
    const QByteArray before("DBSQL:1\r\nServerName:db1\r\nMirrorName:\r\n\r\n\r\n");
    put(before);
    {
        // As on a full disk: the new file cannot grow past a few bytes.
        zavtest::FileSizeLimit full(8);
        // If the limit could not be set, the write below would succeed for a reason that has
        // nothing to do with the code under test.
        ASSERT_TRUE(full.active());
        // The first line "DBSQL:1" with its CR LF already takes 9 bytes, one more than the limit
        // allows. The limit ends with this block, before the file is read again.
        EXPECT_FALSE(writeZavIniValue(path, QStringLiteral("ServerName"), QStringLiteral("db2.example:5432")));
    }
    EXPECT_EQ(bytes(), before);
    // ZAV.ini has to be the only file in the folder, so a failed write leaves no half-written file
    // next to it.
    EXPECT_EQ(QDir(zavtest::currentHome().path()).entryList(QDir::Files), QStringList{QStringLiteral("ZAV.ini")});
    // With room again the same write goes through.
    ASSERT_TRUE(writeZavIniValue(path, QStringLiteral("ServerName"), QStringLiteral("db2.example:5432")));
    EXPECT_EQ(readZavIniValue(path, QStringLiteral("ServerName")), QStringLiteral("db2.example:5432"));
}

TEST_F(ZavIni, WritingIntoAMissingFileCreatesTheFiveLines)
{
    ASSERT_TRUE(writeZavIniValue(path, QStringLiteral("ServerName"), QStringLiteral("|db1:5432|")));
    // The names that were not written get their lines too, with empty values, and two blank lines
    // complete the five.
    EXPECT_EQ(bytes(), QByteArray("DBSQL:\r\nServerName:|db1:5432|\r\nMirrorName:\r\n\r\n\r\n"));
}

TEST_F(ZavIni, ValuesAreWrittenInTheSingleByteCodePage)
{
    const QString folder = QStringLiteral("/srv/Café €/Données");
    ASSERT_TRUE(writeZavIniValue(path, QStringLiteral("DBSQL"), QStringLiteral("0")));
    ASSERT_TRUE(writeZavIniValue(path, QStringLiteral("ServerName"), folder));
    // é is the byte E9 and € is 80. The literal is split before "es" because the e is a
    // hexadecimal digit and would be taken into the escape.
    EXPECT_EQ(bytes(), QByteArray("DBSQL:0\r\nServerName:/srv/Caf\xE9 \x80/Donn\xE9" "es\r\nMirrorName:\r\n\r\n\r\n"));
    EXPECT_EQ(readZavIniValue(path, QStringLiteral("ServerName")), folder);
    EXPECT_EQ(readZavIniValue(path, QStringLiteral("DBSQL")), QStringLiteral("0"));
}

TEST_F(ZavIni, RoundTripIsByteExact)
{
    ASSERT_TRUE(writeZavIniValue(path, QStringLiteral("DBSQL"), QStringLiteral("1")));
    ASSERT_TRUE(writeZavIniValue(path, QStringLiteral("ServerName"), QStringLiteral("|Sérveur€ 2|db1|")));
    const QByteArray written = bytes();
    // Writes back what was just read for each name, the empty MirrorName included. A single
    // changed byte would fail the comparison.
    for (const char* name : {"DBSQL", "ServerName", "MirrorName"}) {
        const QString key = QString::fromLatin1(name);
        ASSERT_TRUE(writeZavIniValue(path, key, readZavIniValue(path, key))) << name;
        EXPECT_EQ(bytes(), written) << name;
    }
}

TEST_F(ZavIni, RewriteKeepsLinesFourAndFiveAndDropsTheRest)
{
    put(QByteArray("DBSQL:1\nServerName:|a|\nMirrorName:\nKey:\xE9t\xE9\nfifth line\nsixth\nseventh\n"));
    ASSERT_TRUE(writeZavIniValue(path, QStringLiteral("DBSQL"), QStringLiteral("0")));
    EXPECT_EQ(bytes(), QByteArray("DBSQL:0\r\nServerName:|a|\r\nMirrorName:\r\nKey:\xE9t\xE9\r\nfifth line\r\n"));
    // Line 4 is read; line 5 never is.
    EXPECT_EQ(readZavIniValue(path, QStringLiteral("key")), QStringLiteral("été"));
    put(QByteArray("DBSQL:1\r\nServerName:x\r\nMirrorName:\r\n\r\nLate:v\r\n"));
    EXPECT_EQ(readZavIniValue(path, QStringLiteral("Late")), QString());
}

TEST_F(ZavIni, AShortFileKeepsTheDefaultsInTheMissingPlaces)
{
    put(QByteArray("dbsql:1"));
    ASSERT_TRUE(writeZavIniValue(path, QStringLiteral("ServerName"), QStringLiteral("|SRV1|")));
    EXPECT_EQ(bytes(), QByteArray("dbsql:1\r\nServerName:|SRV1|\r\nMirrorName:\r\n\r\n\r\n"));
}

TEST_F(ZavIni, WritingOneNameChangesOnlyItsLine)
{
    // The value contains the text "DBSQL:2", which a search through the whole file would take for
    // the DBSQL line. Only the start of a line counts. The second write also shows that the line
    // takes over the caller's spelling, "dbsql".
    ASSERT_TRUE(writeZavIniValue(path, QStringLiteral("ServerName"), QStringLiteral("|DBSQL:2|DBSQL|")));
    ASSERT_TRUE(writeZavIniValue(path, QStringLiteral("dbsql"), QStringLiteral("1")));
    EXPECT_EQ(bytes(), QByteArray("dbsql:1\r\nServerName:|DBSQL:2|DBSQL|\r\nMirrorName:\r\n\r\n\r\n"));
    EXPECT_EQ(readZavIniValue(path, QStringLiteral("ServerName")), QStringLiteral("|DBSQL:2|DBSQL|"));
}

TEST_F(ZavIni, ReadsTheFirstMatchingLineOfTheFirstFour)
{
    struct Case
    {
        QByteArray content;
        const char* name;
        QString expected;
    };
    // A name ends at the first colon, so "host:5432" stays whole as a value. The comparison
    // ignores case but needs the complete name: neither "Name" nor "Server" finds ServerName. A
    // line without a colon is skipped, which is why the second DBSQL line gives "7", and of two
    // full lines the first wins.
    const Case cases[] = {
        {"dbsql:1\r\nServerName:x\r\n", "DBSQL", QStringLiteral("1")},
        {"DBSQL:1\nServerName:|a|b|\nMirrorName:\n", "servername", QStringLiteral("|a|b|")},
        {"DBSQL:1\r\nServerName:x\r\n", "MirrorName", QString()},
        {"DBSQL:\r\nServerName:x\r\n", "DBSQL", QString()},
        {"DBSQL:0\r\nServerName: spaced \r\n", "ServerName", QStringLiteral(" spaced ")},
        {"DBSQL:0\r\nServerName:host:5432", "ServerName", QStringLiteral("host:5432")},
        {"DBSQL:0\r\nServerName:x\r\n", "Name", QString()},
        {"DBSQL:0\r\nServerName:x\r\n", "Server", QString()},
        {"DBSQL\r\nDBSQL:7\r\n", "DBSQL", QStringLiteral("7")},
        {"DBSQL:1\r\nDBSQL:2\r\n", "DBSQL", QStringLiteral("1")},
        {"", "DBSQL", QString()},
        {"DBSQL:1\r\n", "", QString()},
    };
    for (const Case& c : cases) {
        put(c.content);
        const QString value = readZavIniValue(path, QString::fromLatin1(c.name));
        EXPECT_EQ(value, c.expected) << c.content.toStdString() << " / " << c.name;
        // Needed besides the comparison, because Qt treats a null and an empty string as equal.
        EXPECT_FALSE(value.isNull());
    }
}

TEST_F(ZavIni, AMissingFileReadsEmpty)
{
    const QString value = readZavIniValue(path, QStringLiteral("DBSQL"));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_FALSE(value.isNull());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ZavIni, AKnownNameWithoutALineTakesItsOwnLine)
{
    // The first line has no colon and so holds no name. It is the place of DBSQL and is
    // overwritten, while ServerName keeps its value.
    put(QByteArray("garbage\r\nServerName:x\r\n"));
    ASSERT_TRUE(writeZavIniValue(path, QStringLiteral("DBSQL"), QStringLiteral("1")));
    EXPECT_EQ(bytes(), QByteArray("DBSQL:1\r\nServerName:x\r\nMirrorName:\r\n\r\n\r\n"));
}

TEST_F(ZavIni, RefusedWritesLeaveTheFileAsItWas)
{
    const QByteArray original("DBSQL:1\r\nServerName:x\r\nMirrorName:\r\n\r\n\r\n");
    struct Case
    {
        const char* why;
        QByteArray content;
        QString name;
        QString value;
    };
    const Case cases[] = {
        {"line break in the value", original, QStringLiteral("ServerName"), QStringLiteral("a\r\nDBSQL:0")},
        {"bare LF in the value", original, QStringLiteral("ServerName"), QStringLiteral("a\nb")},
        {"character outside the code page", original, QStringLiteral("ServerName"), QStringLiteral("/srv/Жук")},
        {"name the file has no place for", original, QStringLiteral("Port"), QStringLiteral("5432")},
        {"empty name", original, QString(), QStringLiteral("x")},
        {"own line holds another name", QByteArray("ServerName:x\r\nfoo\r\n"), QStringLiteral("DBSQL"),
         QStringLiteral("1")},
    };
    for (const Case& c : cases) {
        put(c.content);
        EXPECT_FALSE(writeZavIniValue(path, c.name, c.value)) << c.why;
        EXPECT_EQ(bytes(), c.content) << c.why;
    }
}

TEST_F(ZavIni, FailuresToReadOrWriteAreReported)
{
    // A path that exists but cannot be read as a file must not be replaced.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_FALSE(writeZavIniValue(path, QStringLiteral("DBSQL"), QStringLiteral("1")));
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(readZavIniValue(path, QStringLiteral("DBSQL")), QString());

    // The folder is missing and the write does not create it, unlike the user store, which makes
    // its own folder.
    const QString nowhere = zavtest::currentHome().path() + QStringLiteral("/no such folder/ZAV.ini");
    EXPECT_FALSE(writeZavIniValue(nowhere, QStringLiteral("DBSQL"), QStringLiteral("1")));
    EXPECT_FALSE(QFile::exists(nowhere));
}

}  // namespace
