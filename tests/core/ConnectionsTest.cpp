/*
 * Checks how numbered connection slots are opened, closed and used for commands, first with SQLite
 * files made by the test and then on both engines through the parameterized fixture.
 * OpenConnection takes a source and a catalog, completes them for a file database in the caller's
 * variables, and puts the result in the given slot; gMainConnection is slot 2. Its last argument
 * decides whether a failed open stays quiet or shows a box. ExecuteSQLCommand shows no box and
 * leaves its error text in gLastCommandError.
 */
#include "core/Connections.h"

#include "CoreDbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/db/Slots.h"

using namespace zav;
using coretest::home;

namespace {

// A SQLite database file "ZAV.db" in a folder of the test's home.
QString makeFileDatabase(const QString& folder)
{
    // The folder must exist before SQLite can create a file in it. The marker row lets a test
    // prove that a later open reached this very file. An empty result means the file could not be
    // opened, so callers assert on it first.
    QDir().mkpath(folder);
    db::Connection maker;
    db::ConnectionParams p;
    p.sqliteFile = folder + QStringLiteral("/ZAV.db");
    if (!maker.open(p))
        return QString();
    zavtest::FixtureConnection(maker).exec(QStringLiteral("CREATE TABLE tblMark (Name TEXT)"));
    zavtest::FixtureConnection(maker).exec(QStringLiteral("INSERT INTO tblMark VALUES ('file database')"));
    return p.sqliteFile;
}

using ConnectionsFileTest = coretest::CoreTest;

TEST_F(ConnectionsFileTest, MissingSourceCatalogOrSlotGivesFalseWithoutTouchingTheSlot)
{
    const QString folder = home() + QStringLiteral("/db");
    ASSERT_FALSE(makeFileDatabase(folder).isEmpty());
    // A working connection is put in slot 2 first, so that the refused calls below have something
    // they could damage.
    ASSERT_TRUE(OpenConnection(2, folder, QStringLiteral("ZAV"), true));
    const QString openFile = gMainConnection().params().sqliteFile;

    struct Case
    {
        int slot;
        QString source;
        QString catalog;
    };
    // Slots 0 and 6 lie just outside the range of 1 to 5.
    const Case cases[] = {
        {2, QString(), QStringLiteral("ZAV")},
        {2, folder, QString()},
        {0, folder, QStringLiteral("ZAV")},
        {6, folder, QStringLiteral("ZAV")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // The longer overload takes variables it may change, so each case passes copies and then
        // compares them with the originals: a refused call must leave them as they were.
        QString source = c.source, catalog = c.catalog, workgroup = c.source;
        EXPECT_FALSE(OpenConnection(c.slot, source, catalog, workgroup, false));
        EXPECT_EQ(source, c.source);
        EXPECT_EQ(catalog, c.catalog);
        EXPECT_TRUE(gMainConnection().isOpen());
        EXPECT_EQ(gMainConnection().params().sqliteFile, openFile);
    }
    // The calls were not quiet, yet these refusals show no box; they differ in this from a
    // database that cannot be opened.
    EXPECT_EQ(boxes().boxCount(), 0);
}

TEST_F(ConnectionsFileTest, FileDatabaseFolderIsCompletedInTheCallersVariables)
{
    const QString folder = home() + QStringLiteral("/Zavora Data");
    const QString file = makeFileDatabase(folder);
    ASSERT_FALSE(file.isEmpty());

    // Zero selects the file form, where the source is a folder and the catalog a file name without
    // its extension.
    gIsSqlServer = 0;
    QString source = folder, catalog = QStringLiteral("ZAV"), workgroup = folder;
    ASSERT_TRUE(OpenConnection(2, source, catalog, workgroup, true));
    // The completed parts join without a further separator: the folder gains "/" and "ZAV" becomes
    // "ZAV.db". A caller that keeps its variables therefore holds the completed forms after the
    // call.
    EXPECT_EQ(source, folder + QLatin1Char('/'));
    EXPECT_EQ(workgroup, folder + QLatin1Char('/'));
    EXPECT_EQ(catalog, QStringLiteral("ZAV.db"));
    EXPECT_EQ(gMainConnection().engine(), db::Engine::SQLite);
    EXPECT_EQ(gMainConnection().params().sqliteFile, file);
    EXPECT_EQ(db::scalar(gMainConnection(), QStringLiteral("SELECT Name FROM tblMark")).toString(),
              QStringLiteral("file database"));

    // A folder that already ends in "/" is not given a second one.
    QString again = source;
    // A fresh catalog is used because the first call turned the other variable into "ZAV.db"; what
    // is tested here is the folder alone.
    QString catalog2 = QStringLiteral("ZAV");
    QString workgroup2 = again;
    ASSERT_TRUE(OpenConnection(2, again, catalog2, workgroup2, true));
    EXPECT_EQ(again, folder + QLatin1Char('/'));
    EXPECT_EQ(boxes().boxCount(), 0);
}

TEST_F(ConnectionsFileTest, MissingDatabaseFileFailsQuietlyOrWithTheAccountTitledBox)
{
    const QString folder = home() + QStringLiteral("/empty");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The account name is set because it becomes the title of the error box.
    gWindowsUserName = QStringLiteral("jsmith");

    EXPECT_FALSE(OpenConnection(2, folder, QStringLiteral("ZAV"), true));
    EXPECT_EQ(boxes().boxCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/ZAV.db")));  // never created by an open

    EXPECT_FALSE(OpenConnection(2, folder, QStringLiteral("ZAV"), false));
    ASSERT_EQ(boxes().boxCount(), 1);
    const auto& box = boxes().lastBox();
    EXPECT_EQ(box.title, QStringLiteral("jsmith"));
    EXPECT_EQ(box.icon, ui::Icon::None);
    EXPECT_EQ(box.text, QStringLiteral("[14] The database file %1/ZAV.db does not exist.").arg(folder));
    // A failed open also leaves the main slot closed, and the non-quiet attempt must not create
    // the file either.
    EXPECT_FALSE(gMainConnection().isOpen());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/ZAV.db")));
}

TEST_F(ConnectionsFileTest, VaultSlotHasNoFileForm)
{
    const QString folder = home() + QStringLiteral("/db");
    // The file is there and valid, so a failure below comes from the slot number and not from a
    // missing database.
    ASSERT_FALSE(makeFileDatabase(folder).isEmpty());
    gIsSqlServer = 0;
    EXPECT_FALSE(OpenConnection(5, folder, QStringLiteral("ZAV"), true));
    EXPECT_FALSE(db::slot(5).isOpen());
    EXPECT_EQ(boxes().boxCount(), 0);
    EXPECT_FALSE(OpenConnection(5, folder, QStringLiteral("ZAV"), false));
    EXPECT_EQ(boxes().boxCount(), 1);
}

TEST_F(ConnectionsFileTest, CloseZeroClosesSlotsOneFiveAndTwoOnly)
{
    const QString folder = home() + QStringLiteral("/db");
    const QString file = makeFileDatabase(folder);
    ASSERT_FALSE(file.isEmpty());
    db::ConnectionParams p;
    p.sqliteFile = file;
    // The slots are opened directly, past OpenConnection, and each has its own connection to the
    // same file, so closing one leaves the others usable.
    for (int slot : {2, 3, 4})
        ASSERT_TRUE(db::slot(slot).open(p));

    // Zero is no slot here but a request to close a group. Slots 3 and 4 are outside that group
    // and need a call of their own or db::closeAll.
    CloseConnection(0);
    EXPECT_FALSE(db::slot(2).isOpen());
    EXPECT_TRUE(db::slot(3).isOpen());
    EXPECT_TRUE(db::slot(4).isOpen());

    CloseConnection(0);  // nothing left to close in its slots
    CloseConnection(1);
    CloseConnection(3);
    EXPECT_FALSE(db::slot(3).isOpen());
    EXPECT_TRUE(db::slot(4).isOpen());
    CloseConnection(9);  // no such slot: nothing happens
    EXPECT_TRUE(db::slot(4).isOpen());
    EXPECT_EQ(boxes().boxCount(), 0);
    // Slot 4 is still open at this point and would otherwise be carried past the end of the test.
    db::closeAll();
}

// --- on both engines ---

using ConnectionsDbTest = coretest::CoreDbTest;

TEST_P(ConnectionsDbTest, OpenReachesTheDatabaseOfEitherForm)
{
    // A copy, since OpenConnection below opens slot 2 anew and the fixture's own values are still
    // needed for comparison afterwards.
    const db::ConnectionParams fixture = params();
    QString source, catalog;
    if (isServer()) {
        source = QStringLiteral("%1:%2").arg(fixture.host).arg(fixture.port);
        catalog = fixture.database.toUpper();  // the program names catalogs in capitals
    } else {
        source = QFileInfo(fixture.sqliteFile).absolutePath();
        // The extension is cut off because OpenConnection adds ".db" itself; this relies on the
        // fixture's file having that ending.
        catalog = QFileInfo(fixture.sqliteFile).completeBaseName();
    }
    // The marker is written through the fixture's connection and read back through the newly
    // opened one, which proves that both reach the same database.
    sql(QStringLiteral("UPDATE tblZAV_Settings SET CompanyName = 'Reached'"));
    QString workgroup = source;
    ASSERT_TRUE(OpenConnection(2, source, catalog, workgroup, false));
    EXPECT_EQ(gMainConnection().engine(), engine());
    EXPECT_EQ(db::scalar(gMainConnection(), QStringLiteral("SELECT CompanyName FROM tblZAV_Settings")).toString(),
              QStringLiteral("Reached"));
    if (isServer()) {
        EXPECT_EQ(gMainConnection().params().host, fixture.host);
        EXPECT_EQ(gMainConnection().params().port, fixture.port);
        EXPECT_EQ(source, QStringLiteral("%1:%2").arg(fixture.host).arg(fixture.port));  // left as given
    }
    EXPECT_EQ(boxes().boxCount(), 0);
}

TEST_P(ConnectionsDbTest, ExecuteSQLCommandReportsTheStatementOnTheSecondLine)
{
    // Old text is planted so that the check after the first command shows that success clears it.
    gLastCommandError = QStringLiteral("left over");
    // As its callers run it: under their permit.
    zavtest::FixtureWrites callersWork(db::slot(2));
    EXPECT_EQ(ExecuteSQLCommand(QStringLiteral("CREATE TABLE tblBuilt (Id INTEGER)"), 2), 1);
    EXPECT_EQ(gLastCommandError, QString());
    EXPECT_TRUE(conn().tableExists(QStringLiteral("tblBuilt")));

    const QString bad = QStringLiteral("INSERT INTO tblNoSuchTable (Id) VALUES (1)");
    EXPECT_EQ(ExecuteSQLCommand(bad, 2), -1);
    // The error text is two lines joined by CRLF: "[Error ...] " with a general sentence, then the
    // failed statement in parentheses.
    const QStringList lines = gLastCommandError.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2) << gLastCommandError.toStdString();
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("[Error "))) << lines.at(0).toStdString();
    // The first line says it in words; the engine's text, which names the
    // table, stays out of it.
    EXPECT_TRUE(lines.at(0).endsWith(
        QStringLiteral("] ") + db::DbError::wordsFor(db::DbError::Kind::NotThisVersion, engine())))
        << lines.at(0).toStdString();
    // The comparison ignores case because PostgreSQL folds unquoted names to lower case, while
    // SQLite reports them as written.
    EXPECT_FALSE(lines.at(0).contains(QStringLiteral("tblnosuchtable"), Qt::CaseInsensitive));
    EXPECT_EQ(lines.at(1), QStringLiteral("(") + bad + QLatin1Char(')'));

    EXPECT_EQ(ExecuteSQLCommand(QStringLiteral("DROP TABLE tblBuilt"), 2), 1);
    EXPECT_EQ(gLastCommandError, QString());

    // A closed slot fails like a bad statement; an unknown slot fails at once.
    EXPECT_EQ(ExecuteSQLCommand(QStringLiteral("CREATE TABLE tblX (Id INTEGER)"), 3), -1);
    EXPECT_TRUE(gLastCommandError.startsWith(QStringLiteral("[Error 3704] ")));
    // Slot 5 exists for OpenConnection but is refused here like 0 and 7. The text left by the
    // closed slot 3 must be gone too, so an empty text together with -1 marks a refused slot
    // number.
    for (int slot : {0, 5, 7}) {
        EXPECT_EQ(ExecuteSQLCommand(QStringLiteral("CREATE TABLE tblX (Id INTEGER)"), slot), -1);
        EXPECT_EQ(gLastCommandError, QString());
    }
    EXPECT_FALSE(conn().tableExists(QStringLiteral("tblX")));
    EXPECT_EQ(boxes().boxCount(), 0);
}

// Supplies the engines as parameters; without it the TEST_P bodies above would have nothing to run
// with.
ZAV_INSTANTIATE_DB_TEST(ConnectionsDbTest);

TEST(ConnectionsNames, ServerDatabaseNames)
{
    // Names are turned to lower case, and "master" in either spelling is mapped to "postgres"
    // instead, the maintenance database of a PostgreSQL server.
    EXPECT_EQ(serverDatabaseName(QStringLiteral("ZAV")), QStringLiteral("zav"));
    EXPECT_EQ(serverDatabaseName(QStringLiteral("master")), QStringLiteral("postgres"));
    EXPECT_EQ(serverDatabaseName(QStringLiteral("MASTER")), QStringLiteral("postgres"));
}

}  // namespace
