/*
 * Seeds a surveillance register and times the application's code on it beside the engines' own
 * clients, SQLite and PostgreSQL. One group of cases loads the plan grid and an activity's
 * findings; the other advances the plan on a separate database. Both are seeded by the same
 * function, and later code leans on its numbering: activity IDs run from 1 to kActivities, so a
 * higher ID marks a row an advance added. The generator cases first point the main connection slot
 * and the global user at their database, then remove added rows outside the timed span. The
 * summary finds its timings by the registered names.
 */
#include "SurveillanceBench.h"
#include "RegisterBench.h"

#include <benchmark/benchmark.h>

#include "core/Globals.h"
#include "core/schema/ZavSchema.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Slots.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/ScriptedPrompt.h"
#include "surveillance/ADIPlan.h"
#include "surveillance/ADIPlanGenerator.h"
#include "surveillance/FindingsGrid.h"
#include "surveillance/FindingsQuery.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QFile>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <random>

namespace zavbench {

namespace {

using zav::db::Connection;
using zav::db::Engine;

constexpr int kSeries = 2000;
constexpr int kPerSeries = 50;
constexpr int kActivities = kSeries * kPerSeries;
constexpr int kFindings = 200000;
// Position matters: type i is written with entry i - 1, while series s reads entry s % 5 and
// stores type 1 + s % 5. Another frequency means changing the fives that count types in fill()
// too.
constexpr int kFrequencies[] = {30, 60, 91, 182, 365};
// The reference search: about one in six of the activities the reset
// filter shows.
const char* const kSought = "-26-9";

// Writes the lookup tables first, then the activities, then the findings, all in one transaction.
// The later tables draw their foreign keys from the ID ranges of the earlier ones, so a changed
// row count or ID offset has to be carried through to the draws below.
void fill(Connection& c)
{
    zav::ZavSchema().create(c);
    zav::db::Transaction t(c);
    BenchPick pick;
    // The prefix pattern agrees with the references written below, such as ADI-26-0042.
    zavbench::SeedConnection(c).exec(QStringLiteral("UPDATE tblZAV_Settings SET ADIReferencePrefix = 'ADI-%YY%-'"));
    // The officer who advances the plan.
    WriteRows(c, "tblZAV_UserAccess", {"UserID", "UserName", "ZAVAccessLevel", "Active"}, 1,
         [](int i) { return QVariantList{900 + i, QStringLiteral("Bench Officer"), 1, 1}; });
    // The 20, 5 and 300 equal the moduli that choose location, department and project for a series
    // further down, so they change together.
    WritePlaces(c, 20, 5, 300);
    WriteRows(c, "tblZAV_ImprovementsType", {"SIRTypeID", "SIRType", "Active"}, 5,
         [](int i) { return QVariantList{i + 100, QStringLiteral("Type %1").arg(i), 1}; });
    WriteProcedures(c, 400);
    WriteRows(c, "tblADI_Types", {"ADITypeID", "ADIType", "FrequencyDays", "fRiskID", "StandardScope", "Active"}, 5, [](int i) {
        return QVariantList{i, QStringLiteral("Activity type %1").arg(i), kFrequencies[i - 1], i - 1,
                            QStringLiteral("Standard scope of type %1").arg(i), 1};
    });

    // Series s: type, system, location and department from s (2,000 keys),
    // its latest activity within the last 20 days, 50 activities back by
    // the type's frequency; references count per year.
    const QDate today = zav::sys::today();
    // An activity before it has an ID. The rows are held in memory because IDs and reference
    // counters are handed out only after all series are merged by date.
    struct Row
    {
        QDate start;
        int series;
        int k;
    };
    QList<Row> rows;
    rows.reserve(kActivities);
    for (int s = 0; s < kSeries; ++s) {
        // Series 7, for example, has its latest activity 7 days ago and frequency 91, so its
        // activity with k = 3 starts 273 days before that one.
        const QDate latest = today.addDays(-(s % 20));
        for (int k = 0; k < kPerSeries; ++k)
            rows << Row{latest.addDays(-qint64(k) * kFrequencies[s % 5]), s, k};
    }
    // Ordering by start makes both the IDs and the counters within a year rise with the date.
    // Activities starting on the same day come in no defined order among themselves.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.start < b.start; });
    QHash<int, int> perYear;
    RowWriter w(c, QStringLiteral("tblADI_Register"),
                QStringLiteral("ADIID,ADIReference,ADICompany,ADILead,fADITypeID,fZAVSystemID,fLocationID,fDepartmentID,"
                               "fProjectID,PlannedStart,PlannedEnd,ActualStart,ActualEnd,PlannedScope,KeyFindings,"
                               "Cancelled,Discontinued")
                    .split(QLatin1Char(',')));
    int id = 0;
    for (const Row& r : rows) {
        ++id;
        const int s = r.series;
        // A year not yet in the hash starts from 0, so its first activity gets 1. The width of 4
        // used below is a minimum: 42 is written as 0042, while 10000 keeps its five digits.
        const int counter = ++perYear[r.start.year()];
        // An activity that starts today is still open and gets no actual dates. Only the latest
        // activity of a series with s % 20 == 0 can be that recent, which leaves 100 open
        // activities.
        const bool done = r.start < today;
        const QString start = r.start.toString(Qt::ISODate);
        const QString end = r.start.addDays(1).toString(Qt::ISODate);
        // The values follow the column list given to the writer. Type, system, location and
        // department are the digits of s in a mixed base of 5, 4, 20 and 5, whose product is
        // 2,000, so no two series share a key. Series 1234 gets type 5, system 3, location 102 and
        // department 4. A wrong divisor would merge series and change what counts as the latest
        // activity of each.
        w.add({id, QStringLiteral("ADI-%1-%2").arg(r.start.year() % 100, 2, 10, QLatin1Char('0')).arg(counter, 4, 10, QLatin1Char('0')),
               QStringLiteral("Provider %1").arg(s % 30), QStringLiteral("Coordinator %1").arg(s % 25), 1 + s % 5,
               1 + (s / 5) % 4, 101 + (s / 20) % 20, 1 + (s / 400) % 5, 1 + s % 300, start, end,
               done ? QVariant(start) : QVariant(), done ? QVariant(end) : QVariant(),
               QStringLiteral("Standard scope of type %1, areas %2 to %3.").arg(1 + s % 5).arg(pick(10)).arg(10 + pick(10)),
               done ? QVariant(QStringLiteral("Two observations, one minor non-conformance.")) : QVariant(QString()),
               pick(40) == 0 ? 1 : 0, 0});
    }
    w.flush();
    RowWriter f(c, QStringLiteral("tblADI_Findings"),
                QStringLiteral("FindingID,fADIID,FindingDetails,ClauseNo,fSIRTypeID,fQADocID,Failed,Resolved").split(QLatin1Char(',')));
    // Activities are drawn at random, two findings each on average, so some have none and others
    // several. The type IDs start at 101 to match the improvement types above, and a procedure ID
    // of 0 stands where no procedure was drawn.
    for (int i = 1; i <= kFindings; ++i)
        f.add({i, 1 + pick(kActivities),
               QStringLiteral("Finding %1: the record of area %2 was not kept as the procedure asks.").arg(i).arg(pick(90)),
               QStringLiteral("%1.%2").arg(4 + pick(7)).arg(1 + pick(5)), 101 + pick(5), pick(3) == 0 ? 1 + pick(400) : 0,
               pick(3) == 0 ? 1 : 0, pick(2)});
    f.flush();
    t.commit();
}

// Gives the application's load and the bare statement the same filter and sort, so that both sides
// answer the same question. A change to one of the last two lambdas needs the same change in the
// other.
QList<RegisterLoad> loads()
{
    zav::ADIFilter byDefault;
    zav::ResetADIFilter(byDefault);
    return FilterLoads<zav::ADIFilter>(
        zav::ADIPlanGrid(), QStringLiteral("reference contains \"%1\"").arg(QLatin1String(kSought)), byDefault,
        [](zav::ADIFilter& f) {
            // The criterion has a switch besides its text, and both are set here.
            f.CriterionOn[zav::ADIFilter::kReference] = true;
            f.Reference = QString::fromLatin1(kSought);
        },
        [](zav::ui::GridModel& m, const zav::ADIFilter& f, const QString& sort) { zav::GetADIPlan(m, f, sort, 0); },
        [](const zav::ADIFilter& f, const QString& sort, const zav::db::SqlDialect& d) {
            return Inlined(d, [&](QVariantList& params) { return zav::ADIPlanQuery(f, sort, d, params); });
        });
}

// The activity the last plan row change went to, and the findings it listed.
int followedActivity = 0;
// Starts at -1, which no count can equal, so the check below reports a mismatch if no plan row
// change ever ran.
int followedFindings = -1;

// A plan row change: the findings of that activity, as the panel loads them.
void followFindings()
{
    // 7919 shares no factor with 100,000, so the walk reaches each activity once before it
    // repeats, and neighbouring calls land far apart: 1, 7920, 15839. This keeps a run from
    // reading the same few rows again and again.
    static int next = 0;
    const int adiID = 1 + (next++ * 7919) % kActivities;
    followedActivity = adiID;
    zav::ADIFindingsFilter filter;
    zav::ResetADIFindingsFilter(filter);
    filter.ADIID = adiID;
    // The lookup of the reference belongs to the work of a row change, so it is timed with the
    // load.
    filter.Reference = zav::db::scalar(zav::db::slot(zav::db::kMainSlot),
                                       QStringLiteral("SELECT ADIReference FROM tblADI_Register WHERE ADIID = ?"), {adiID})
                           .toString();
    filter.CriterionOn[zav::ADIFindingsFilter::kReference] = true;
    zav::ui::GridModel model;
    model.setColumns(zav::FindingsGrid().gridColumns());
    benchmark::DoNotOptimize(zav::GetADIFindings(model, filter, zav::kDefaultSortOrder, 0));
    // Kept for followedEveryFinding(), which compares it after the measurement; only the last
    // call's count survives.
    followedFindings = model.count();
}

// The findings listed are those the activity has.
QString followedEveryFinding()
{
    // Counts by the foreign key alone, without the application's filter, so that the two numbers
    // come from different statements.
    const qint64 held = zav::db::scalar(zav::db::slot(zav::db::kMainSlot),
                                        QStringLiteral("SELECT COUNT(*) FROM tblADI_Findings WHERE fADIID = ?"),
                                        {followedActivity})
                            .toLongLong();
    if (followedFindings != held)
        return QStringLiteral("%1 findings listed of the %2 of activity %3").arg(followedFindings).arg(held).arg(followedActivity);
    // An empty text means the check passed.
    return QString();
}

// Built afresh for registration and again for the summary, so both work from the same description.
RegisterBench bench()
{
    RegisterBench b{.key = QStringLiteral("ADI"),
                    .title = QStringLiteral("surveillance plan, GetADIPlan"),
                    .pgDatabase = QStringLiteral("zavbench_adi"), .items = kActivities, .fill = fill,
                    .columns = zav::ADIPlanGrid().gridColumns(), .loads = loads};
    // The check and its verification are tied together by this key and must spell it alike.
    b.checks << std::pair<QString, std::function<void()>>(QStringLiteral("FollowFindings"), followFindings);
    b.checkMeasured.insert(QStringLiteral("FollowFindings"), followedEveryFinding);
    return b;
}

// --- the plan generator, on a database of its own ---

QTemporaryDir& folder()
{
    // Created on the first call and kept for the life of the process, because the SQLite file
    // inside has to outlast the separate benchmark cases. QTemporaryDir removes the folder when it
    // is destroyed at exit.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zavbench-adi-XXXXXX"));
    return dir;
}

// Prepares the seeded database, moves the main slot to it and sets the globals the generator runs
// under. On false the state already carries the reason for the skip, and the caller must return
// before its timing loop.
bool generatorDatabase(benchmark::State& state, Engine engine)
{
    zav::db::ConnectionParams params;
    QString why;
    if (!benchDatabase(engine, folder().path() + QStringLiteral("/advance.db"), QStringLiteral("zavbench_adi_advance"),
                       "100,000 activities to advance", fill, &params, &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return false;
    }
    // The slot may still be open on a database of an earlier case, so it is closed before it is
    // opened with the new parameters.
    Connection& main = zav::db::slot(zav::db::kMainSlot);
    main.close();
    if (!main.open(params) || !OnDatabase(main, params)) {
        state.SkipWithError("cannot open the database");
        return false;
    }
    // The flag tells server from file here: it is 1 for PostgreSQL and 0 for SQLite.
    zav::gIsSqlServer = engine == Engine::PostgreSQL ? 1 : 0;
    // The whole record is reset first so that nothing stays from an earlier user. 901 is the
    // officer written by fill(), as 900 + 1.
    zav::gCurrentUser = zav::UserRecord();
    zav::gCurrentUser.UserID = 901;
    zav::gCurrentUser.ZAVAccessLevel = zav::kLevelOfficer;
    return true;
}

// Puts the register back to its seeded state. This holds as long as fill() numbers its rows from 1
// to kActivities without a gap at the end.
void dropAdded(Connection& c)
{
    zavbench::SeedConnection(c).exec(QStringLiteral("DELETE FROM tblADI_Register WHERE ADIID > %1").arg(kActivities));
}

// The activities an advance added, as stored.
qint64 addedStored(Connection& c)
{
    return zav::db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM tblADI_Register WHERE ADIID > %1").arg(kActivities))
        .toLongLong();
}

// Shared by both generator cases, so that the bare inserts write the rows of an advance over the
// same span.
QDate advanceTarget()
{
    return zav::sys::today().addYears(1);
}

// Times AdvanceADIPlan alone. The result is then checked against the table, so that an advance
// that added nothing, or reported a wrong number, is not shown as a fast one.
void advance(benchmark::State& state, Engine engine)
{
    if (!generatorDatabase(state, engine))
        return;
    Connection& c = zav::db::slot(zav::db::kMainSlot);
    // Message boxes go to the scripted prompt instead of waiting for a user, and are read back
    // after the loop.
    zav::ui::ScopedScriptedPrompt prompt;
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this the second iteration would meet a plan already advanced to the target and
        // have next to nothing to do.
        dropAdded(c);
        state.ResumeTiming();
        added = zav::AdvanceADIPlan(advanceTarget());
    }
    // The rows of the last iteration are still there, because the deletion comes at the start of
    // an iteration and not at its end.
    const qint64 stored = addedStored(c);
    // A message box is reported ahead of a count mismatch, since its text is the likelier
    // explanation.
    if (!prompt->boxes().isEmpty())
        state.SkipWithError(prompt->boxes().front().text.toStdString().c_str());
    else if (added <= 0 || stored != added)
        NotMeasured(state, QStringLiteral("%1 activities stored of the %2 the advance added").arg(stored).arg(added));
    // The summary reads this counter back under the suffix ":rows".
    state.counters["rows"] = double(stored);
}

// The same work through the engine's own client: the latest-per-series
// SELECT with every field read, then the rows one advance adds inserted in
// one transaction (SQLite: one prepared INSERT stepped per row; PostgreSQL:
// INSERTs of 50 rows as literals).
void insertSame(benchmark::State& state, Engine engine)
{
    if (!generatorDatabase(state, engine))
        return;
    Connection& c = zav::db::slot(zav::db::kMainSlot);
    zav::ui::ScopedScriptedPrompt prompt;
    dropAdded(c);
    // One untimed advance produces the rows to copy. They are read back and deleted, and the loops
    // below insert them again with their own IDs, which dropAdded() can therefore find.
    zav::AdvanceADIPlan(advanceTarget());
    QStringList columns;
    QList<QVariantList> rows;
    {
        zav::db::Recordset rs;
        rs.open(c, QStringLiteral("SELECT * FROM tblADI_Register WHERE ADIID > %1 ORDER BY ADIID").arg(kActivities));
        // The column names come from the same recordset as the values, so the INSERT's column list
        // and each row agree in order.
        columns = rs.fieldNames();
        for (; !rs.eof(); rs.moveNext()) {
            QVariantList row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << rs.value(i);
            rows << row;
        }
    }
    dropAdded(c);
    const QByteArray latest = zav::ADILatestPerSeriesSql().toUtf8();
    const QString head = QStringLiteral("INSERT INTO tblADI_Register (%1) VALUES ").arg(columns.join(QLatin1Char(',')));
    if (engine == Engine::SQLite) {
        sqlite3* db = nullptr;
        if (openSqliteClient(QFile::encodeName(c.params().sqliteFile).constData(), &db,
                             SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            // SQLite can hand out a handle even when opening fails, and that handle still has to
            // be closed; closing a null one does nothing.
            sqlite3_close(db);
            state.SkipWithError("cannot open the database");
            return;
        }
        // The deletions run through the application's connection to the same file, so a lock met
        // here is waited for, up to 10 seconds, instead of failing at once.
        sqlite3_busy_timeout(db, 10000);
        // Converted before the loop for two reasons: the conversion stays out of the timing, and
        // the bytes stay alive for the binds that only point at them.
        QList<QList<QByteArray>> texts;
        for (const QVariantList& row : rows) {
            QList<QByteArray> t;
            for (const QVariant& v : row)
                t << (v.isNull() ? QByteArray() : v.toString().toUtf8());
            texts << t;
        }
        // One placeholder a column: three columns would end in (?,?,?).
        const QByteArray insert =
            (head + QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'))
                .toUtf8();
        for (auto _ : state) {
            state.PauseTiming();
            dropAdded(c);
            state.ResumeTiming();
            sqlite3_stmt* select = nullptr;
            sqlite3_prepare_v2(db, latest.constData(), -1, &select, nullptr);
            stepReadingEveryField(select);
            // One transaction for all rows; otherwise each INSERT would commit by itself and the
            // commits would dominate the time.
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, insert.constData(), -1, &stmt, nullptr);
            for (qsizetype r = 0; r < rows.size(); ++r) {
                for (int f = 0; f < columns.size(); ++f) {
                    const QVariant& v = rows.at(r).at(f);
                    // SQLite numbers its parameters from 1, the row its fields from 0, hence f +
                    // 1. Integers are bound as such and everything else as text. SQLITE_STATIC
                    // means SQLite takes no copy, so texts must not change until the step is done.
                    if (v.isNull())
                        sqlite3_bind_null(stmt, f + 1);
                    else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                        sqlite3_bind_int64(stmt, f + 1, v.toLongLong());
                    else
                        sqlite3_bind_text(stmt, f + 1, texts.at(r).at(f).constData(), int(texts.at(r).at(f).size()),
                                          SQLITE_STATIC);
                }
                if (sqlite3_step(stmt) != SQLITE_DONE) {
                    state.SkipWithError(sqlite3_errmsg(db));
                    break;
                }
                // A stepped statement must be reset before it can be bound again. Reset keeps the
                // old bindings, but every parameter is bound anew for the next row.
                sqlite3_reset(stmt);
            }
            sqlite3_finalize(stmt);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
    } else {
        const zav::db::ConnectionParams params = c.params();
        PGconn* pg = connectServerClient(state, params);
        if (!pg)
            return;
        QList<QByteArray> inserts;
        QStringList batch;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            QStringList literals;
            for (const QVariant& v : rows.at(r))
                literals << (v.isNull() ? QStringLiteral("NULL") : c.dialect().valueLiteral(v));
            batch << QLatin1Char('(') + literals.join(QLatin1Char(',')) + QLatin1Char(')');
            // A batch is closed at 50 rows or at the last row, so 120 rows become statements of
            // 50, 50 and 20.
            if (batch.size() == 50 || r + 1 == rows.size()) {
                inserts << (head + batch.join(QLatin1Char(','))).toUtf8();
                batch.clear();
            }
        }
        // Hands the result back even after an error, so every caller must clear it. The error text
        // belongs to the result and is read before that.
        const auto run = [&](const char* sql, ExecStatusType expected) {
            PGresult* result = PQexec(pg, sql);
            const bool ok = PQresultStatus(result) == expected;
            if (!ok)
                state.SkipWithError(PQresultErrorMessage(result));
            return result;
        };
        for (auto _ : state) {
            state.PauseTiming();
            dropAdded(c);
            state.ResumeTiming();
            PGresult* result = run(latest.constData(), PGRES_TUPLES_OK);
            const int fields = PQnfields(result);
            qint64 touched = 0;
            // A failed SELECT has no tuples, so the loop is passed over. The lengths are summed
            // and handed to DoNotOptimize so that the compiler cannot drop the reads.
            for (int r = 0; r < PQntuples(result); ++r)
                for (int f = 0; f < fields; ++f)
                    if (!PQgetisnull(result, r, f)) {
                        benchmark::DoNotOptimize(PQgetvalue(result, r, f));
                        touched += PQgetlength(result, r, f);
                    }
            benchmark::DoNotOptimize(touched);
            PQclear(result);
            PQclear(run("BEGIN", PGRES_COMMAND_OK));
            for (const QByteArray& sql : inserts)
                PQclear(run(sql.constData(), PGRES_COMMAND_OK));
            PQclear(run("COMMIT", PGRES_COMMAND_OK));
        }
        PQfinish(pg);
    }
    // Counted through the application's connection, which sees the client's rows only once they
    // are committed.
    const qint64 stored = addedStored(c);
    if (rows.isEmpty() || stored != rows.size())
        NotMeasured(state, QStringLiteral("%1 activities stored of the %2 inserted").arg(stored).arg(rows.size()));
    state.counters["rows"] = double(stored);
}

}  // namespace

void RegisterSurveillanceBenchmarks()
{
    RegisterRegisterBenchmarks(bench());
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const std::string name = zav::db::engineName(engine).toStdString();
        // The engine is captured by value because the case runs long after this loop has ended.
        // PrintSurveillanceSummary builds the same names to look the timings up.
        RegisterPair("BM_ADIAdvance/" + name, [engine](benchmark::State& s) { advance(s, engine); },
                     "BM_ADIInsertSame/" + name, [engine](benchmark::State& s) { insertSame(s, engine); });
    }
}

void PrintSurveillanceSummary(const QMap<QString, double>& timesMs, const QMap<QString, double>& counters)
{
    PrintRegisterSummary(bench(), timesMs, counters);
    std::printf("\nSummary (surveillance: AdvanceADIPlan by one year against the same latest-per-series SELECT and "
                "the same rows inserted in one transaction through the engine's own client)\n");
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const QString name = zav::db::engineName(engine);
        const Rounds advanced = RoundsOf(timesMs, QStringLiteral("BM_ADIAdvance/") + name);
        const Rounds bare = RoundsOf(timesMs, QStringLiteral("BM_ADIInsertSame/") + name);
        const Rounds rows = RoundsOf(counters, QStringLiteral("BM_ADIAdvance/") + name, QStringLiteral(":rows"));
        // No timing under that name, as after a skip, leaves no median to print.
        if (advanced.count == 0) {
            std::printf("  %s: skipped\n", qPrintable(name));
            continue;
        }
        std::printf("  %s: advance %.0f activities %s\n", qPrintable(name), rows.median,
                    qPrintable(PairText(advanced, bare, 1.25)));
    }
}

}  // namespace zavbench
