// Building a new server database and its group roles. These run on the
// PostgreSQL test server only: the file database has no server to build.
#include "CoreDbFixture.h"

#include "core/Connections.h"
#include "core/Globals.h"
#include "core/ServerDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Slots.h"
#include "support/DbFixture.h"

#include <QCoreApplication>

#include <optional>
#include <gtest/gtest.h>

using namespace zav;
using coretest::CoreTest;

namespace {

// admin_ stays outside the slots, so it can still query the catalogues and drop things once the
// slots are closed. Tests put the name of whatever they make, or might make by mistake, in
// databases_ or roles_, and TearDown works from those two lists alone: a name missing there stays
// on the server.
class ServerDatabaseTest : public CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        const db::ConnectionParams p = zavtest::testServer(QStringLiteral("postgres"));
        // With no server named, the tests are skipped, unless the variable is exactly 1: then the
        // missing server counts as a failure, so a run that must cover PostgreSQL cannot pass by
        // skipping. In both cases the test body does not run, but TearDown still does.
        if (p.host.isEmpty()) {
            if (qEnvironmentVariableIntValue("ZAV_TEST_REQUIRE_PG") == 1)
                FAIL() << "PostgreSQL is required but ZAV_TEST_PGHOST is not set";
            GTEST_SKIP() << "no PostgreSQL test server";
        }
        // OpenConnection takes host and port in one string: localhost and 5432 become
        // "localhost:5432".
        server_ = p.host + QLatin1Char(':') + QString::number(p.port);
        ASSERT_TRUE(admin_.open(p)) << admin_.lastError().description().toStdString();
        gIsSqlServer = 1;
        ASSERT_TRUE(OpenConnection(db::kMasterSlot, server_, QStringLiteral("master"), true));
        // The routines run as the set-up and the migration run them: under
        // their permit over slots 3 and 4.
        setUpWork_.emplace(db::slot(db::kMasterSlot));
        // Covered here although nothing is open on this slot yet; openNewDatabase opens it later,
        // in the tests that need it.
        setUpWork_->cover(db::slot(db::kMigrateSlot));
        // The process id keeps test programs running side by side apart, and the counter separates
        // the tests within one. In process 4711 the first test gets zt_srv_4711_1 and the next
        // zt_srv_4711_2.
        prefix_ = QStringLiteral("zt_srv_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter_);
    }

    void TearDown() override
    {
        setUpWork_.reset();
        // The slots are closed before the drops, since PostgreSQL refuses to drop a database that
        // still has sessions. FORCE ends those that remain.
        db::closeAll();
        // After a skipped or failed set-up admin_ may not be open, and then nothing was made that
        // needs dropping.
        if (admin_.isOpen()) {
            // Databases go before roles: PostgreSQL will not drop a role that still owns objects
            // or holds rights in some database. IF EXISTS lets the lists hold names that were
            // never created.
            for (const QString& name : databases_)
                zavtest::FixtureConnection(admin_).exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db::Connection::quoteExact(name)));
            for (const QString& role : roles_)
                zavtest::FixtureConnection(admin_).exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(db::Connection::quoteExact(role)));
        }
        CoreTest::TearDown();
    }

    // PostgreSQL cuts identifiers at 63 bytes, and a name cut there would no longer match the
    // string the test compares, so suffixes have to be short.
    QString name(const QString& suffix)
    {
        return prefix_ + QLatin1Char('_') + suffix;
    }
    bool databaseExists(const QString& database)
    {
        // The comparison is exact in case, so a test must ask for the name as the server stores
        // it. No row gives an invalid value, which stands for absent.
        return db::scalar(admin_, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {database}).isValid();
    }
    // A new database with one table, opened on the migration slot.
    void openNewDatabase(const QString& database)
    {
        // Listed before it is created, so TearDown drops it even if one of the next steps fails.
        databases_ << database;
        zavtest::FixtureConnection(admin_).exec(QStringLiteral("CREATE DATABASE ") + db::Connection::quoteExact(database));
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(OpenConnection(db::kMigrateSlot, server_, database, true));
        // Unquoted, the name is folded to tblzav_settings, which is the spelling the catalogue and
        // privilege queries have to use.
        zavtest::FixtureConnection(db::slot(db::kMigrateSlot)).exec(QStringLiteral("CREATE TABLE tblZAV_Settings (SettingID integer PRIMARY KEY)"));
    }
    bool tablePrivilege(const QString& role, const QString& right)
    {
        // Asked on the migration slot because a table name is looked up in the connected database,
        // and admin_ is connected to another one.
        return db::scalar(db::slot(db::kMigrateSlot),
                          QStringLiteral("SELECT has_table_privilege(?, 'tblzav_settings', ?)"), {role, right})
            .toBool();
    }

    db::Connection admin_;
    // Optional so that a test can give the permit up early. After that work() returns null instead
    // of a dangling pointer.
    std::optional<zavtest::FixtureWrites> setUpWork_;
    // The set-up's work hands its permit on to each step.
    const Permit* work() const { return setUpWork_ ? &setUpWork_->permit() : nullptr; }
    QString server_;
    QString prefix_;
    QStringList databases_;
    QStringList roles_;
    static inline int counter_ = 0;
};

// Each routine has its own sign of refusal: an empty name from CreateSQLDatabase, -1 from the
// other two. The catalogues are then asked whether anything was made all the same.
TEST_F(ServerDatabaseTest, OutsideTheSetUpsWorkOnlyAnAdministratorSetsUpTheServer)
{
    // Has to come before the permit is dropped, so the rights routines have an open database to
    // refuse on.
    openNewDatabase(name(QStringLiteral("bare")));
    setUpWork_.reset();
    const QString database = name(QStringLiteral("nobody"));
    const QString role = name(QStringLiteral("nobody_role"));
    // Neither name should ever exist; they are listed in case a refusal fails to hold.
    databases_ << database;
    roles_ << role;
    EXPECT_TRUE(CreateSQLDatabase(db::kMasterSlot, database, QString(), QString()).isEmpty());
    EXPECT_EQ(CreateDatabaseUser(db::kMigrateSlot, role, true, true, false, false, false, false), -1);
    EXPECT_EQ(RevokePublicRights(db::kMigrateSlot), -1);
    EXPECT_TRUE(gLastCommandError.contains(QStringLiteral("Your access level does not allow it."))) << gLastCommandError.toStdString();
    EXPECT_FALSE(databaseExists(database));
    EXPECT_FALSE(db::scalar(admin_, QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role}).isValid());
    // The database asked for is refused in a box, never retried.
    EXPECT_TRUE(coretest::shown(boxes()).join(QLatin1Char('\n')).contains(QStringLiteral("Only an Administrator can make this change.")))
        << coretest::shown(boxes()).join(QLatin1Char('\n')).toStdString();
}

TEST_F(ServerDatabaseTest, CreatesTheDatabaseUnderItsServerName)
{
    // The capitals are deliberate: a suffix of ZAV must come back, and exist on the server, as
    // zav. Callers have to go on with the returned name, not the one they passed.
    const QString database = name(QStringLiteral("ZAV"));
    databases_ << database.toLower();
    EXPECT_EQ(CreateSQLDatabase(db::kMasterSlot, database, QStringLiteral("/data/"), QStringLiteral("/logs/"), work()),
              database.toLower());
    EXPECT_TRUE(gLastCommandError.isEmpty());
    EXPECT_TRUE(databaseExists(database.toLower()));
    EXPECT_EQ(boxes().boxCount(), 0);
}

// The first try fails because the name is taken, and the prompt then supplies another. Unlike the
// first name, the corrected one keeps its capitals: DROP DATABASE inside it comes back unchanged.
TEST_F(ServerDatabaseTest, ACorrectedNameIsQuotedNeverRunAsTyped)
{
    const QString taken = name(QStringLiteral("taken"));
    databases_ << taken;
    zavtest::FixtureConnection(admin_).exec(QStringLiteral("CREATE DATABASE ") + db::Connection::quoteExact(taken));
    // What the administrator types is a name, however it looks.
    const QString typed = name(QStringLiteral("new\"; DROP DATABASE ")) + taken + QStringLiteral("; --");
    // Put between quotes as it stands, the typed quote mark would end the identifier and the rest
    // would drop the taken database. Hence the later check that both databases exist.
    databases_ << typed;
    // Answers are used up in order: OK closes the failure box, then the text answers the input
    // box.
    boxes().queueAnswer(ui::Answer::OK).queueText(typed);

    EXPECT_EQ(CreateSQLDatabase(db::kMasterSlot, taken, QString(), QString(), work()), typed);
    EXPECT_TRUE(gLastCommandError.isEmpty());
    EXPECT_TRUE(databaseExists(typed));
    EXPECT_TRUE(databaseExists(taken));
    ASSERT_EQ(boxes().boxCount(), 2);
    EXPECT_EQ(boxes().boxes().at(0).title, QStringLiteral("ZAV - Create SQL Database"));
    EXPECT_TRUE(boxes().boxes().at(0).text.startsWith(QStringLiteral("The SQL database '") + taken +
                                                      QStringLiteral("' could not be created.\r\n\r\n[Error ")));
    EXPECT_EQ(boxes().boxes().at(1).kind, ui::ScriptedPrompt::Kind::Input);
    EXPECT_EQ(boxes().boxes().at(1).defaultText, taken);
    EXPECT_TRUE(boxes().planUsedExactly());
}

// Box 0 is the failure, box 1 the prompt that is cancelled and box 2 the failure again, hence
// three queued answers and the comparison of texts 0 and 2. The empty result tells the caller that
// no database was made.
TEST_F(ServerDatabaseTest, GivingUpShowsTheFailureAgainAndKeepsTheReason)
{
    const QString taken = name(QStringLiteral("taken"));
    databases_ << taken;
    zavtest::FixtureConnection(admin_).exec(QStringLiteral("CREATE DATABASE ") + db::Connection::quoteExact(taken));
    boxes().queueAnswer(ui::Answer::OK).queueCancel().queueAnswer(ui::Answer::OK);

    EXPECT_EQ(CreateSQLDatabase(db::kMasterSlot, taken, QString(), QString(), work()), QString());
    EXPECT_FALSE(gLastCommandError.isEmpty());
    ASSERT_EQ(boxes().boxCount(), 3);
    EXPECT_EQ(boxes().boxes().at(0).text, boxes().boxes().at(2).text);
    EXPECT_TRUE(boxes().planUsedExactly());
}

// A prompt that keeps answering OK gives the refused name back: the routine
// gives up after one try, with the failure shown once more.
TEST_F(ServerDatabaseTest, ANameLeftAsItWasEndsTheTries)
{
    const QString taken = name(QStringLiteral("taken"));
    databases_ << taken;
    zavtest::FixtureConnection(admin_).exec(QStringLiteral("CREATE DATABASE ") + db::Connection::quoteExact(taken));
    boxes().queueAnswer(ui::Answer::OK).queueText(taken).queueAnswer(ui::Answer::OK);

    EXPECT_EQ(CreateSQLDatabase(db::kMasterSlot, taken, QString(), QString(), work()), QString());
    // 42P04 is PostgreSQL's code for a database that already exists, so the reason kept is the
    // server's own.
    EXPECT_TRUE(gLastCommandError.contains(QLatin1String("42P04"))) << gLastCommandError.toStdString();
    ASSERT_EQ(boxes().boxCount(), 3);
    EXPECT_EQ(boxes().boxes().at(0).text, boxes().boxes().at(2).text);
    EXPECT_TRUE(boxes().planUsedExactly());
}

TEST_F(ServerDatabaseTest, UsersGroupGetsReadAndWriteOnly)
{
    openNewDatabase(name(QStringLiteral("users")));
    // An apostrophe would break a string literal and a double quote an identifier, so this name
    // fails unless both kinds of quoting are right.
    const QString group = name(QStringLiteral("O'Brien \"users\""));
    roles_ << group;

    EXPECT_EQ(CreateDatabaseUser(db::kMigrateSlot, group, true, true, false, false, false, false, work()), 1);
    EXPECT_TRUE(gLastCommandError.isEmpty());
    EXPECT_TRUE(tablePrivilege(group, QStringLiteral("SELECT")));
    EXPECT_TRUE(tablePrivilege(group, QStringLiteral("INSERT")));
    EXPECT_TRUE(tablePrivilege(group, QStringLiteral("UPDATE")));
    EXPECT_TRUE(tablePrivilege(group, QStringLiteral("DELETE")));
    // Reading and writing rows must not bring the right to make tables in the schema.
    EXPECT_FALSE(db::scalar(db::slot(db::kMigrateSlot), QStringLiteral("SELECT has_schema_privilege(?, 'public', 'CREATE')"),
                            {group})
                     .toBool());
    // A group, not a login, and without server rights.
    const db::RowSet role = admin_.select(
        QStringLiteral("SELECT rolcanlogin, rolsuper, rolcreatedb, rolcreaterole FROM pg_roles WHERE rolname = ?"), {group});
    ASSERT_EQ(role.rowCount(), 1);
    for (const QVariant& flag : role.cells)
        EXPECT_FALSE(flag.toBool());
    // A table made later (a schema upgrade) is reachable too.
    zavtest::FixtureConnection(db::slot(db::kMigrateSlot)).exec(QStringLiteral("CREATE TABLE tblZAV_Later (LaterID integer PRIMARY KEY)"));
    // In PostgreSQL a grant on existing tables does not reach later ones, so this holds only if
    // the routine also sets default privileges.
    EXPECT_TRUE(db::scalar(db::slot(db::kMigrateSlot), QStringLiteral("SELECT has_table_privilege(?, 'tblzav_later', 'INSERT')"),
                           {group})
                    .toBool());
}

TEST_F(ServerDatabaseTest, ServerRightsAreNeverGranted)
{
    openNewDatabase(name(QStringLiteral("admins")));
    const QString group = name(QStringLiteral("admins"));
    roles_ << group;

    // -2 is a partial result: the group is made and gets its rights in the database, as the CREATE
    // check shows, but the server rights asked for are withheld and named in gLastCommandError.
    EXPECT_EQ(CreateDatabaseUser(db::kMigrateSlot, group, true, true, true, true, true, true, work()), -2);
    EXPECT_TRUE(gLastCommandError.contains(QStringLiteral("sysadmin")));
    EXPECT_TRUE(db::scalar(db::slot(db::kMigrateSlot), QStringLiteral("SELECT has_schema_privilege(?, 'public', 'CREATE')"),
                           {group})
                    .toBool());
    const db::RowSet role =
        admin_.select(QStringLiteral("SELECT rolsuper, rolcreatedb FROM pg_roles WHERE rolname = ?"), {group});
    ASSERT_EQ(role.rowCount(), 1);
    EXPECT_FALSE(role.cells.at(0).toBool());
    EXPECT_FALSE(role.cells.at(1).toBool());
    // Asking again for a role that exists changes nothing and succeeds.
    EXPECT_EQ(CreateDatabaseUser(db::kMigrateSlot, group, true, false, false, false, false, false, work()), 1);
}

TEST_F(ServerDatabaseTest, TheAdministratorsGroupOwnsTheDatabaseAndItsTables)
{
    const QString database = name(QStringLiteral("owned"));
    openNewDatabase(database);
    const QString group = name(QStringLiteral("admins"));
    roles_ << group;
    ASSERT_EQ(CreateDatabaseUser(db::kMigrateSlot, group, true, true, true, false, false, false, work()), 1);

    // Nothing is returned, so success is read from the absence of a box and from the owners in the
    // catalogues.
    ChangeDatabaseOwner(db::kMigrateSlot, group, work());
    EXPECT_EQ(boxes().boxCount(), 0);
    EXPECT_EQ(db::scalar(admin_,
                         QStringLiteral("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = ?"), {database})
                  .toString(),
              group);
    // pg_tables lists only the connected database, so this goes through the migration slot, while
    // pg_database can be read from admin_.
    EXPECT_EQ(db::scalar(db::slot(db::kMigrateSlot),
                         QStringLiteral("SELECT tableowner FROM pg_tables WHERE tablename = 'tblzav_settings'"))
                  .toString(),
              group);
    // The database is handed over, so dropping the role needs its objects gone.
    db::closeAll();
    zavtest::FixtureConnection(admin_).exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(db::Connection::quoteExact(database)));
    databases_.removeAll(database);
}

TEST_F(ServerDatabaseTest, AnOwnerThatDoesNotExistIsReported)
{
    openNewDatabase(name(QStringLiteral("noowner")));
    // This role is never created. The box has a fixed text, and the server's reason is left in
    // gLastCommandError.
    ChangeDatabaseOwner(db::kMigrateSlot, name(QStringLiteral("nobody")), work());
    ASSERT_EQ(boxes().boxCount(), 1);
    EXPECT_EQ(boxes().lastBox().title, QStringLiteral("ZAV - Change Database Owner"));
    EXPECT_EQ(boxes().lastBox().text, QStringLiteral("Sorry, the owner of the new database could not be changed."));
    EXPECT_FALSE(gLastCommandError.isEmpty());
}

}  // namespace

namespace {

// params().database shows which spelling was really opened. Asked for FOLDED, the slot ends on
// folded, as only that exists; for Missing neither spelling exists and the open fails.
TEST_F(ServerDatabaseTest, TheVaultIsOpenedByItsNameAsWrittenElseInLowerCase)
{
    const QString mixed = name(QStringLiteral("Vault"));
    databases_ << mixed;
    zavtest::FixtureConnection(admin_).exec(QStringLiteral("CREATE DATABASE ") + db::Connection::quoteExact(mixed));
    ASSERT_TRUE(OpenConnection(db::kVaultSlot, server_, mixed, true));
    EXPECT_EQ(db::slot(db::kVaultSlot).params().database, mixed);

    const QString lower = name(QStringLiteral("folded"));
    databases_ << lower;
    zavtest::FixtureConnection(admin_).exec(QStringLiteral("CREATE DATABASE ") + db::Connection::quoteExact(lower));
    ASSERT_TRUE(OpenConnection(db::kVaultSlot, server_, name(QStringLiteral("FOLDED")), true));
    EXPECT_EQ(db::slot(db::kVaultSlot).params().database, lower);

    EXPECT_FALSE(OpenConnection(db::kVaultSlot, server_, name(QStringLiteral("Missing")), true));
}

}  // namespace
