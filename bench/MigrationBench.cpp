// Moving a SQLite database of 100,000 register rows to PostgreSQL: Zavora's
// migration (MigrateToServer, into the database "zav") against pgloader
// moving the same file into another database of the same server, in the
// same run. The server comes from ZAV_TEST_PGHOST / ZAV_TEST_PGPORT; without
// them, or without pgloader, both benchmarks are skipped with a message.
// Each side must have moved every register row, table by table.
#include "core/Connections.h"
#include "core/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Slots.h"
#include "platform/sys/System.h"
#include "platform/ui/ScriptedPrompt.h"
#include "setup/Migration.h"
#include "setup/NewDatabase.h"

#include "BenchData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Equals the sum of the rows in kShares: 40000 + 30000 + 10000 + 10000 + 5000 + 5000. everyRowIn
// compares the counted total with it and both benchmarks report their throughput from it, so
// change the two together.
constexpr int kRows = 100000;
// Shared with the tests, which take turns on the database "zav" by this lock.
constexpr qint64 kZavDatabaseLock = 0x5A4156;

// The server's address in the two forms used here: entry() gives the "host:port" text that
// MigrateToServer takes, params() a direct connection to one database, for the administrative
// statements and the row counts.
struct Server
{
    QString host;
    int port = 0;
    QString entry() const { return QStringLiteral("%1:%2").arg(host).arg(port); }
    zav::db::ConnectionParams params(const QString& database) const
    {
        return zav::db::ConnectionParams::postgres(host, port, database);
    }
};

// Why the benchmarks cannot run here; "" when they can.
QString missingServer(Server* server)
{
    // Fills the caller's Server on the way, so the callers read it only after an empty return;
    // otherwise they pass the text to SkipWithError and leave.
    server->host = qEnvironmentVariable("ZAV_TEST_PGHOST");
    server->port = qEnvironmentVariableIntValue("ZAV_TEST_PGPORT");
    if (server->host.isEmpty())
        return QStringLiteral("ZAV_TEST_PGHOST / ZAV_TEST_PGPORT are not set: no PostgreSQL server to migrate to");
    return QString();
}

// The register rows, table by table.
struct Share
{
    const char* table;
    int rows;
};
// The order matters: databaseFolder seeds by position, actions from entry 0, improvements from 1,
// the three short registers from 2 to 4 and the documents from 5. Moving an entry would put its
// row count on another table.
const Share kShares[] = {{"tblZAV_ActionsRegister", 40000}, {"tblZAV_ImprovementsRegister", 30000},
                         {"tblADI_Register", 10000},        {"tblRisk_ItemsRegister", 10000},
                         {"tblHSE_IncidentsHazardsRegister", 5000}, {"tblZAV_DocInfoRegister", 5000}};

// "" when the server's database holds every register row of the SQLite
// file, table by table; otherwise what it holds.
QString everyRowIn(const zav::db::ConnectionParams& params)
{
    zav::db::Connection c;
    if (!c.open(params))
        return QStringLiteral("cannot open %1").arg(params.database);
    QStringList missing;
    qint64 total = 0;
    // A count that throws, for instance because the table was never created on the server, becomes
    // the returned text, so the benchmark reports it instead of ending the process.
    try {
        for (const Share& share : kShares) {
            // Unquoted, as the program and pgloader name them on the server.
            const qint64 rows =
                zav::db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(share.table))).toLongLong();
            total += rows;
            // A wrong count is noted and the loop goes on, so one message lists each table that
            // differs, such as "39990 of 40000 rows of tblZAV_ActionsRegister".
            if (rows != share.rows)
                missing << QStringLiteral("%1 of %2 rows of %3").arg(rows).arg(share.rows).arg(QLatin1String(share.table));
        }
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    // Reached with no table at fault only when kShares no longer adds up to kRows; without it the
    // throughput would rest on a wrong number of rows.
    if (total != kRows && missing.isEmpty())
        missing << QStringLiteral("%1 of %2 rows").arg(total).arg(kRows);
    // An empty list joins to "", which the callers take as success.
    return missing.join(QStringLiteral(", "));
}

// Created on first use and removed with its contents when the process ends. It holds the SQLite
// database, the program's local folder and pgloader's working directory, so it has to outlive both
// benchmarks.
QTemporaryDir& folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zavbench-migration-XXXXXX"));
    return dir;
}

// The program's database with 100,000 rows over the register tables, made
// once per process.
QString databaseFolder()
{
    // The lambda runs at the first call only, and its result is kept even when it is "": a failed
    // build is not tried again, and both benchmarks then skip. When it succeeds, both sides move
    // the very same file.
    static const QString made = [] {
        const QString path = folder().path() + QStringLiteral("/Database");
        QString why;
        if (!zav::CreateLocalDatabase(path, &why))
            return QString();
        zav::db::Connection c;
        if (!c.open(zav::db::ConnectionParams::sqlite(path + QStringLiteral("/ZAV.db"))))
            return QString();
        const Share* shares = kShares;
        const char* people[] = {"Smith John", "Okafor Ada", "Novak Petra", "Lindqvist Erik", "Moreau Claire"};
        // One transaction around all the seeding. Outside it SQLite would commit each of the
        // 100,000 inserts on its own, which takes far longer.
        zavbench::SeedConnection(c).exec(QStringLiteral("BEGIN"));
        // Values come from i alone, so each run seeds the same rows. Row 12 is raised on
        // 2024-01-13 (12 % 12 + 1, 12 % 28 + 1), has no ByWhen as 12 % 4 is 0, and is closed with
        // -1, a reply and a closing date as 12 % 3 is 0. Days stop at 28 to be valid in any month,
        // and fSIRID stays within 1 to 30000, the improvement ids seeded next.
        for (int i = 1; i <= shares[0].rows; ++i)
            zavbench::SeedConnection(c).exec(QStringLiteral("INSERT INTO tblZAV_ActionsRegister (ActionID, ModuleNo, DateRaised, ActionTitle, "
                                  "ActionDescription, MeetingReference, ByWho, ByWhoEmail, ByDepartment, ByWhen, "
                                  "PriorityLevel, ActionReply, Closed, DateClosed, fActionType, fSIRID, fLocationID, "
                                  "fDepartmentID, fProjectID, fSystemID) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {i, i % 13, QStringLiteral("2024-%1-%2").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                    QStringLiteral("Action %1: check the guard rails of line %2").arg(i).arg(i % 40),
                    QStringLiteral("Inspect, repair and report back on item %1. ").repeated(3).arg(i),
                    QStringLiteral("MR-%1").arg(i % 300), QString::fromLatin1(people[i % 5]),
                    QStringLiteral("person%1@example.com").arg(i % 50), QStringLiteral("Operations"),
                    i % 4 ? QVariant(QStringLiteral("2025-01-15")) : QVariant(), i % 5,
                    i % 3 ? QVariant() : QVariant(QStringLiteral("Done as asked.")), i % 3 == 0 ? -1 : 0,
                    i % 3 == 0 ? QVariant(QStringLiteral("2025-02-01")) : QVariant(), i % 7, i % 30000 + 1, i % 5 + 1,
                    i % 8, i % 120, i % 3 + 1});
        // SIRTracking carries a CR LF and RootCause is null in the even rows, so the migrated data
        // holds line breaks and nulls as well as plain text. SIRID runs from 1 to 30000, the range
        // the actions' fSIRID points into.
        for (int i = 1; i <= shares[1].rows; ++i)
            zavbench::SeedConnection(c).exec(QStringLiteral("INSERT INTO tblZAV_ImprovementsRegister (SIRID, SIRReference, DateRaised, SIRInitiator, "
                                  "SIRDetails, SIRTracking, RiskLevel, IssuedDate, IssuedTo, IssuedCompany, ResponseDue, "
                                  "CorrectiveAction, RootCause, fScopeID, fSIRStatusID, fSIRTypeID, fLocationID, "
                                  "fSystemID) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {i, QStringLiteral("IR-24-%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("2024-03-11"),
                    QString::fromLatin1(people[i % 5]),
                    QStringLiteral("Nonconformity %1 found during the weekly walk-through of the yard.").arg(i),
                    QStringLiteral("2024-03-12 Issued to the supplier.\r\n2024-03-11 Raised."), i % 5,
                    QStringLiteral("2024-03-12"), QStringLiteral("Supplier contact"), QStringLiteral("Supplier Ltd"),
                    QStringLiteral("2024-04-12"), QStringLiteral("Replace the damaged part and retrain."),
                    i % 2 ? QVariant(QStringLiteral("Wear")) : QVariant(), i % 4, i % 5 + 1, i % 3 + 1, i % 5 + 1,
                    i % 3 + 1});
        // Table, key column, reference column and reference prefix, split at the bars below. The
        // entries must stand in the order of kShares from its third entry on.
        const QStringList others = {QStringLiteral("tblADI_Register|ADIID|ADIReference|ADI-"),
                                    QStringLiteral("tblRisk_ItemsRegister|ROItemID|ROReference|RO-"),
                                    QStringLiteral("tblHSE_IncidentsHazardsRegister|IHID|IHReference|IH-")};
        // With k = 0 the row count is shares[2], the 10000 of tblADI_Register, and its row 7
        // becomes (7, "ADI-7").
        for (int k = 0; k < others.size(); ++k) {
            const QStringList p = others[k].split(QLatin1Char('|'));
            const QString sql = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(p[0], p[1], p[2]);
            for (int i = 1; i <= shares[2 + k].rows; ++i)
                zavbench::SeedConnection(c).exec(sql, {i, p[3] + QString::number(i)});
        }
        // In place of the standards the schema seeds under the first ids.
        for (const char* table : {"tblZAV_DocInfoRegisterVersions", "tblZAV_DocInfoRegisterVariants", "tblZAV_DocInfoRegister"})
            zavbench::SeedConnection(c).exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Numbering starts at 1, which works because the loop above has just emptied the table;
        // the count must also come out at exactly 5000 for everyRowIn.
        for (int i = 1; i <= shares[5].rows; ++i)
            zavbench::SeedConnection(c).exec(QStringLiteral("INSERT INTO tblZAV_DocInfoRegister (CatalogueID, DocCode, DocTitle) VALUES (?, ?, ?)"),
                   {i, QStringLiteral("EXE-QP-%1").arg(i), QStringLiteral("Procedure number %1").arg(i)});
        // The administrator who migrates, stored as the migration checks him.
        zavbench::SeedConnection(c).exec(QStringLiteral("DELETE FROM tblZAV_UserAccess WHERE UserID = 1"));
        // UserID 1 and the administrator level are the values prepareProgram gives gCurrentUser;
        // the stored row and the current user have to agree. The delete before it frees the id.
        zavbench::SeedConnection(c).exec(QStringLiteral("INSERT INTO tblZAV_UserAccess (UserID, UserName, ZAVAccessLevel, Active) VALUES (1, ?, ?, 1)"),
               {QStringLiteral("Bench Administrator"), int(zav::kLevelAdministrator)});
        // Has to come before the checkpoint, which SQLite refuses while this connection is inside
        // a transaction.
        zavbench::SeedConnection(c).exec(QStringLiteral("COMMIT"));
        // Moves what is still in the write-ahead log into ZAV.db and empties the log, so the
        // database file itself holds the rows that both tools read.
        zavbench::SeedConnection(c).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return path;
    }();
    return made;
}

// The program's state as it runs on the SQLite file, an administrator in.
bool prepareProgram(const QString& database)
{
    using namespace zav;
    // Runs before each round, so that neither open connections nor globals left by an earlier
    // migration carry over. The connections are closed first, while the globals still describe
    // them.
    db::closeAll();
    gIsSqlServer = 0;
    gLocalDataPath = folder().path() + QStringLiteral("/Local");
    QDir().mkpath(gLocalDataPath);
    gIniPath = gLocalDataPath + QStringLiteral("/ZAV.ini");
    // Truncated and written anew each round, so the settings name the SQLite database again
    // whatever the last round left in the file.
    QFile ini(gIniPath);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The path goes in the platform's file name encoding, with a closing slash, and the lines end
    // in CR LF.
    ini.write(QByteArray("DBSQL:0\r\nServerName:") + QFile::encodeName(database) + "/\r\nMirrorName:\r\n\r\n\r\n");
    ini.close();
    // The administrator seeded by databaseFolder under the same id.
    gCurrentUser.UserID = 1;
    gCurrentUser.ZAVAccessLevel = short(kLevelAdministrator);
    QString source = database, catalog = QStringLiteral("ZAV"), workgroup = database;
    if (!OpenConnection(db::kMainSlot, source, catalog, workgroup, true))
        return false;
    gServerName = source;
    return true;
}

// Times MigrateToServer alone: dropping the old database and resetting the program happen while
// the clock is paused. The rows are counted once, after the last round.
void BM_MigrateToServer(benchmark::State& state)
{
    Server server;
    const QString missing = missingServer(&server);
    if (!missing.isEmpty()) {
        state.SkipWithError(missing.toUtf8().constData());
        return;
    }
    // Built, or fetched from the first call, before the timed loop, so the seeding never counts as
    // migration time.
    const QString database = databaseFolder();
    zav::db::Connection admin;
    // Connected to "postgres" because PostgreSQL does not drop the database a session is connected
    // to, and "zav" is dropped from here.
    if (database.isEmpty() || !admin.open(server.params(QStringLiteral("postgres")))) {
        state.SkipWithError("cannot make the SQLite database or reach the server");
        return;
    }
    // Waits while another session holds the lock. It belongs to this session, so it lasts until
    // admin closes at the end of the function, past the final check and drop; admin must therefore
    // stay open throughout.
    admin.select(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kZavDatabaseLock));
    zav::ui::ScopedScriptedPrompt boxes;  // a failure must not wait for a click
    for (auto _ : state) {
        state.PauseTiming();
        // IF EXISTS covers the first round; FORCE ends sessions still connected to "zav", among
        // them any the previous round left open, which would otherwise make the drop fail.
        zavbench::SeedConnection(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS zav WITH (FORCE)"));
        const bool ready = prepareProgram(database);
        state.ResumeTiming();
        // When the preparation failed, a Failed outcome with an empty message takes the place of
        // the call, so both failures leave through the one check below.
        const zav::MigrationOutcome outcome =
            ready ? zav::MigrateToServer(server.entry()) : zav::MigrationOutcome{zav::MigrationResult::Failed, {}};
        if (outcome.result != zav::MigrationResult::Done) {
            state.SkipWithError(("the migration failed: " + outcome.message).toUtf8().constData());
            break;
        }
    }
    // Closes the program's own connections before the rows are counted over a separate one and the
    // database is dropped.
    zav::db::closeAll();
    // The last round moved every row.
    if (const QString missing = everyRowIn(server.params(QStringLiteral("zav"))); !missing.isEmpty())
        zavbench::NotMeasured(state, QStringLiteral("the server holds %1").arg(missing));
    // Comes after the count, which needs the database, and while the lock is still held, so the
    // next holder finds no "zav" left from here.
    zavbench::SeedConnection(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS zav WITH (FORCE)"));
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Times a whole pgloader run, process start included, as the figure MigrateToServer is held
// against. Creating the target, reading the output and counting the rows stay outside the clock.
void BM_PgloaderSqlite(benchmark::State& state)
{
    Server server;
    const QString missing = missingServer(&server);
    if (!missing.isEmpty()) {
        state.SkipWithError(missing.toUtf8().constData());
        return;
    }
    // Searched on the PATH before anything is built, so a machine without pgloader does not pay
    // for the seeding here.
    const QString pgloader = QStandardPaths::findExecutable(QStringLiteral("pgloader"));
    if (pgloader.isEmpty()) {
        state.SkipWithError("pgloader is not installed (Debian package pgloader)");
        return;
    }
    const QString database = databaseFolder();
    zav::db::Connection admin;
    if (database.isEmpty() || !admin.open(server.params(QStringLiteral("postgres")))) {
        state.SkipWithError("cannot make the SQLite database or reach the server");
        return;
    }
    // The process id keeps runs at the same time in separate databases, so this side needs no
    // advisory lock.
    const QString target = QStringLiteral("zavbench_pgloader_%1").arg(QCoreApplication::applicationPid());
    // Connects under the system account's name and carries no password.
    const QString url = QStringLiteral("postgresql://%1@%2:%3/%4")
                            .arg(zav::sys::accountName(), server.host)
                            .arg(server.port)
                            .arg(target);
    for (auto _ : state) {
        state.PauseTiming();
        zavbench::SeedConnection(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(target));
        // pgloader loads into an existing database, so an empty one is made each round; rows left
        // from the round before would spoil the counts.
        zavbench::SeedConnection(admin).exec(QStringLiteral("CREATE DATABASE %1").arg(target));
        QProcess run;
        // Errors and normal output arrive in one stream, so the single readAll below has whatever
        // pgloader said when it fails.
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.setWorkingDirectory(folder().path());
        state.ResumeTiming();
        run.start(pgloader, {QStringLiteral("--quiet"), QStringLiteral("sqlite://") + database + QStringLiteral("/ZAV.db"), url});
        // Waits up to ten minutes (600000 ms). False means the time ran out or the process did not
        // start, and the check below treats both as failure.
        const bool finished = run.waitForFinished(600000);
        state.PauseTiming();
        const QByteArray output = run.readAll();
        if (!finished || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
            state.SkipWithError(("pgloader failed: " + output.left(400)).constData());
            state.ResumeTiming();
            break;
        }
        // Checked in each round, since the next one drops the target. The clock runs again before
        // the loop goes on, so the count costs no measured time.
        const QString missing = everyRowIn(server.params(target));
        state.ResumeTiming();
        if (!missing.isEmpty()) {
            zavbench::NotMeasured(state, QStringLiteral("pgloader moved %1").arg(missing));
            break;
        }
    }
    // Both breaks above lead here as well, so a failed round leaves no database behind on the
    // server.
    zavbench::SeedConnection(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(target));
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

void zavbench::RegisterMigrationBenchmarks()
{
    // The measured side comes first and the one it is compared with second, as in the notice
    // batch's pair.
    RegisterPair("BM_MigrateToServer", BM_MigrateToServer, "BM_PgloaderSqlite", BM_PgloaderSqlite);
}
