// The corrective-action panel's register at 100,000 actions (modules 2, 3, 4
// and 6 with their parent items, locations, departments, jobs, systems and
// action types): GetAllActions filling the panel's grid model with the
// default filter, with a title search and sorted by every column that has an
// order, against the same statement (AllActionsQuery) run through the
// engine's own client with every row and column read and nothing kept -
// sqlite3's C API for SQLite, libpq's PQexec for PostgreSQL. PostgreSQL comes
// from ZAV_TEST_PGHOST / ZAV_TEST_PGPORT and is skipped without them.
#include "ActionsBench.h"
#include "BenchData.h"

#include "actions/ActionsRegister.h"
#include "core/Filters.h"
#include "core/RegisterColumns.h"
#include "core/SortOrders.h"
#include "platform/db/Connection.h"
#include "platform/db/Slots.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/ScriptedPrompt.h"
#include "core/schema/ZavSchema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <random>

namespace zavbench {

namespace {

using zav::db::Connection;
using zav::db::ConnectionParams;
using zav::db::Engine;

constexpr int kActions = 100000;
const char* const kPgDatabase = "zavbench_actions";
// The title word the search looks for: one action in 40 has it.
const char* const kSearchWord = "scaffold";

QTemporaryDir& folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zavbench-actions-XXXXXX"));
    return dir;
}

ConnectionParams serverParams(const QString& database)
{
    return ConnectionParams::postgres(qEnvironmentVariable("ZAV_TEST_PGHOST"),
                                      qEnvironmentVariableIntValue("ZAV_TEST_PGPORT"), database);
}

bool haveServer()
{
    return !qEnvironmentVariable("ZAV_TEST_PGHOST").isEmpty();
}

// Rows written many at a time, as literals.
class Writer
{
public:
    Writer(Connection& c, const QString& table, const QStringList& columns)
        : c_(c), head_(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QLatin1Char(','))))
    {
    }
    ~Writer() { flush(); }
    void add(const QVariantList& values)
    {
        QStringList literals;
        for (const QVariant& v : values)
            literals << (v.isNull() ? QStringLiteral("NULL") : c_.dialect().valueLiteral(v));
        rows_ << QLatin1Char('(') + literals.join(QLatin1Char(',')) + QLatin1Char(')');
        if (rows_.size() == 500)
            flush();
    }
    void flush()
    {
        if (rows_.isEmpty())
            return;
        c_.exec(head_ + rows_.join(QLatin1Char(',')));
        rows_.clear();
    }

private:
    Connection& c_;
    QString head_;
    QStringList rows_;
};

QString isoDay(int dayNumber)
{
    return QDate(2018, 1, 1).addDays(dayNumber).toString(QStringLiteral("yyyy-MM-dd"));
}

void fill(Connection& c)
{
    zav::ZavSchema().create(c);
    zav::db::Transaction t(c);
    std::mt19937 random(20261217);
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    const char* const people[] = {"Smith John", "Okafor Ada", "Novak Petra", "Lindqvist Erik", "Moreau Claire",
                                  "Tanaka Yui", "Kowalski Jan", "Haddad Rana"};
    const char* const words[] = {"guard rail", "forklift", "ladder", "spill kit", "fire door", "eye wash",
                                 "calibration", "induction", "permit", "lockout", kSearchWord, "hoist",
                                 "extinguisher", "signage", "PPE", "first aid", "noise", "dust", "waste",
                                 "chemical", "drainage", "lighting", "handrail", "walkway", "racking", "pallet",
                                 "welding", "grinder", "compressor", "generator", "vehicle", "crane", "trench",
                                 "excavation", "asbestos", "lead paint", "confined space", "roof", "glazing",
                                 "electrical"};
    constexpr int kWords = int(std::size(words));
    static_assert(std::size(words) == 40);

    {
        Writer w(c, QStringLiteral("tblZAV_Systems"),
                 {QStringLiteral("SystemID"), QStringLiteral("SystemCode"), QStringLiteral("SystemName"),
                  QStringLiteral("Active")});
        for (int i = 4; i <= 6; ++i)
            w.add({i, QStringLiteral("ISO %1").arg(27000 + i), QStringLiteral("System %1").arg(i), 1});
    }
    const auto reference = [&c](const char* table, const QStringList& columns, int n,
                                const std::function<QVariantList(int)>& row) {
        Writer w(c, QString::fromLatin1(table), columns);
        for (int i = 1; i <= n; ++i)
            w.add(row(i));
    };
    reference("tblZAV_OfficeLocations", {"LocationID", "Location", "Active"}, 20,
              [](int i) { return QVariantList{i + 1, QStringLiteral("Office %1").arg(i), 1}; });
    reference("tblZAV_OfficeDepartments", {"DepartmentID", "DepartmentName", "Active"}, 15,
              [](int i) { return QVariantList{i, QStringLiteral("Department %1").arg(i), 1}; });
    reference("tblZAV_Jobs", {"ProjectID", "ProjectNumber", "ProjectName", "Active"}, 300,
              [](int i) { return QVariantList{i, QStringLiteral("J-%1").arg(1000 + i), QStringLiteral("Project %1").arg(i), 1}; });
    reference("tblZAV_ActionsType", {"ActionTypeID", "ActionType", "ArisingFrom", "Active"}, 12,
              [](int i) { return QVariantList{i, QStringLiteral("Action type %1").arg(i), i % 5, 1}; });
    reference("tblZAV_ImprovementsRegister", {"SIRID", "SIRReference"}, 5000,
              [](int i) { return QVariantList{i, QStringLiteral("IR-%1").arg(i, 5, 10, QLatin1Char('0'))}; });
    reference("tblHSE_IncidentsHazardsRegister", {"IHID", "IHReference"}, 3000,
              [](int i) { return QVariantList{i, QStringLiteral("IH-%1").arg(i, 5, 10, QLatin1Char('0'))}; });
    reference("tblRisk_ItemsRegister", {"ROItemID", "ROReference"}, 2000,
              [](int i) { return QVariantList{i, QStringLiteral("RO-%1").arg(i, 5, 10, QLatin1Char('0'))}; });
    reference("tblZAV_Meetings", {"MeetingID", "MeetingName"}, 500,
              [](int i) { return QVariantList{i, QStringLiteral("Review meeting %1").arg(i)}; });

    Writer w(c, QStringLiteral("tblZAV_ActionsRegister"),
             QStringLiteral("ActionID,ModuleNo,DateRaised,ActionTitle,ActionDescription,MeetingReference,ByWho,"
                            "ByWhoEmail,ByDepartment,ByWhen,PriorityLevel,ActionReply,Closed,DateClosed,fActionType,"
                            "fSIRID,fIHID,fRiskID,fMeetingID,fLocationID,fDepartmentID,fProjectID,fQADocID,"
                            "fSystemID,fIssuedBy")
                 .split(QLatin1Char(',')));
    for (int i = 1; i <= kActions; ++i) {
        // 40 % improvement requests, 30 % incidents, 20 % risks, 10 % reviews.
        const int share = i % 10;
        const int module = share < 4 ? 4 : share < 7 ? 6 : share < 9 ? 3 : 2;
        const int raised = pick(3000);
        const bool closed = pick(20) == 0;
        const bool replied = closed || pick(4) == 0;
        const QString person = QString::fromLatin1(people[pick(8)]);
        // A few risk actions outside every system drop out of the register.
        const int system = module == 2 ? -1 : module == 3 && pick(50) == 0 ? 0 : 1 + pick(6);
        w.add({i, module, isoDay(raised),
               QStringLiteral("Action %1: check the %2 at area %3").arg(i).arg(QLatin1String(words[i % kWords])).arg(pick(90)),
               QStringLiteral("Inspect, repair and report back on item %1; record the result in the log. ").repeated(2).arg(i),
               module == 2 ? QVariant(QStringLiteral("MR-%1").arg(pick(500))) : QVariant(QString()), person,
               person.section(QLatin1Char(' '), 0, 0).toLower() + QStringLiteral("@example.com"),
               QStringLiteral("Department %1").arg(1 + pick(15)),
               pick(10) ? QVariant(isoDay(raised + 14 + pick(60))) : QVariant(QString()), pick(4),
               replied ? QVariant(QStringLiteral("Done as asked; evidence filed.")) : QVariant(QString()),
               closed ? 1 : 0, closed ? QVariant(isoDay(raised + 30)) : QVariant(QString()), 1 + pick(12),
               module == 4 ? 1 + pick(5000) : 0, module == 6 ? 1 + pick(3000) : 0, module == 3 ? 1 + pick(2000) : 0,
               module == 2 ? 1 + pick(500) : 0, pick(21) + 1, pick(16), pick(301), 0, system, 1 + pick(8)});
    }
    w.flush();
    t.commit();
}

// The database of an engine, made once per process; false with the reason
// when it cannot be.
bool database(Engine engine, ConnectionParams* params, QString* why)
{
    struct Made
    {
        bool tried = false;
        ConnectionParams params;
        QString why;
    };
    static Made made[2];
    Made& m = made[engine == Engine::SQLite ? 0 : 1];
    if (!m.tried) {
        m.tried = true;
        try {
            if (engine == Engine::SQLite) {
                m.params = ConnectionParams::sqlite(folder().path() + QStringLiteral("/actions.db"));
                m.params.createIfMissing = true;
            } else {
                if (!haveServer())
                    throw std::runtime_error("ZAV_TEST_PGHOST / ZAV_TEST_PGPORT are not set");
                Connection admin;
                if (!admin.open(serverParams(QStringLiteral("postgres"))))
                    throw std::runtime_error(admin.lastError().description().toStdString());
                admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QLatin1String(kPgDatabase)));
                admin.exec(QStringLiteral("CREATE DATABASE %1").arg(QLatin1String(kPgDatabase)));
                m.params = serverParams(QLatin1String(kPgDatabase));
            }
            Connection c;
            if (!c.open(m.params))
                throw std::runtime_error(c.lastError().description().toStdString());
            std::fprintf(stderr, "Filling the %s database with %d actions...\n", qPrintable(zav::db::engineName(engine)),
                         kActions);
            fill(c);
            if (engine == Engine::PostgreSQL)
                c.exec(QStringLiteral("ANALYZE"));
            else
                c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        } catch (const std::exception& e) {
            m.why = QString::fromUtf8(e.what());
        }
    }
    *params = m.params;
    *why = m.why;
    return m.why.isEmpty();
}

// One load of the benchmark: its filter and sort text.
struct Load
{
    QString name;
    zav::ActionsFilter filter;
    QString sort;
};

QList<Load> loads()
{
    zav::ResetCorrectiveActionsFilter();
    const zav::ActionsFilter byDefault = zav::gCorrectiveActionsFilter;
    QList<Load> out;
    out << Load{QStringLiteral("default"), byDefault, zav::kDefaultSortOrder};
    zav::ActionsFilter search = byDefault;
    search.Flags[5] = true;
    search.ActionTitle = QString::fromLatin1(kSearchWord);
    out << Load{QStringLiteral("search"), search, zav::kDefaultSortOrder};
    const QString saved = zav::gActionsSortOrder;
    zav::gActionsSortOrder = zav::kDefaultSortOrder;
    for (int column = 0; column < 26; ++column) {
        const QString order = zav::GetActionsSortOrder(column);
        if (order != zav::kDefaultSortOrder)
            out << Load{QStringLiteral("sort%1").arg(column, 2, 10, QLatin1Char('0')), byDefault, order};
    }
    zav::gActionsSortOrder = saved;
    return out;
}

void layerLoad(benchmark::State& state, Engine engine, const Load& load)
{
    ConnectionParams params;
    QString why;
    if (!database(engine, &params, &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    Connection& main = zav::db::slot(zav::db::kMainSlot);
    if (!main.isOpen() || main.params().engine != engine) {
        main.close();
        if (!main.open(params)) {
            state.SkipWithError("cannot open the database");
            return;
        }
    }
    // A failed load shows a box: it must not wait for an answer here.
    zav::ui::ScopedScriptedPrompt prompt;
    zav::ui::GridModel model;
    model.setColumns(zav::ActionsGridColumns());
    for (auto _ : state) {
        zav::GetAllActions(model, load.filter, load.sort, 0);
        benchmark::DoNotOptimize(model.count());
    }
    if (!prompt->boxes().isEmpty())
        state.SkipWithError(prompt->boxes().front().text.toStdString().c_str());
    state.counters["rows"] = model.count();
}

void bareLoad(benchmark::State& state, Engine engine, const Load& load)
{
    ConnectionParams params;
    QString why;
    if (!database(engine, &params, &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    const QByteArray sql = zav::AllActionsQuery(load.filter, load.sort, zav::db::dialectFor(engine)).toUtf8();
    qint64 rows = 0;
    if (engine == Engine::SQLite) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(params.sqliteFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
            != SQLITE_OK) {
            sqlite3_close(db);
            state.SkipWithError("cannot open the database");
            return;
        }
        for (auto _ : state) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
            rows = zavbench::stepReadingEveryField(stmt);
        }
        sqlite3_close(db);
    } else {
        const QByteArray info = QStringLiteral("host=%1 port=%2 dbname=%3")
                                    .arg(params.host)
                                    .arg(params.port)
                                    .arg(params.database)
                                    .toUtf8();
        PGconn* pg = PQconnectdb(info.constData());
        if (PQstatus(pg) != CONNECTION_OK) {
            state.SkipWithError(PQerrorMessage(pg));
            PQfinish(pg);
            return;
        }
        for (auto _ : state) {
            PGresult* result = PQexec(pg, sql.constData());
            if (PQresultStatus(result) != PGRES_TUPLES_OK) {
                state.SkipWithError(PQresultErrorMessage(result));
                PQclear(result);
                break;
            }
            rows = PQntuples(result);
            const int fields = PQnfields(result);
            qint64 touched = 0;
            for (int r = 0; r < rows; ++r)
                for (int f = 0; f < fields; ++f) {
                    if (PQgetisnull(result, int(r), f))
                        continue;
                    benchmark::DoNotOptimize(PQgetvalue(result, int(r), f));
                    touched += PQgetlength(result, int(r), f);
                }
            benchmark::DoNotOptimize(touched);
            PQclear(result);
        }
        PQfinish(pg);
    }
    state.counters["rows"] = double(rows);
}

// A figure of the benchmark `name`, whatever Google Benchmark appended to
// the name: its time, or with a tail such as ":rows" that counter.
double figure(const QMap<QString, double>& map, const QString& name, const QString& tail)
{
    const QString end = tail.isEmpty() ? QStringLiteral("real_time") : tail;
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it.key().startsWith(name + QLatin1Char('/')) && it.key().endsWith(end))
            return it.value();
    return 0;
}

}  // namespace

void RegisterActionsBenchmarks()
{
    // The filter resets read the user's preferences: a store of the
    // benchmark's own, not the account's.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder().path() + QStringLiteral("/config")));
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        for (const Load& load : loads()) {
            const std::string suffix = (zav::db::engineName(engine) + QLatin1Char('/') + load.name).toStdString();
            benchmark::RegisterBenchmark(("BM_ActionsLoad/" + suffix).c_str(),
                                         [engine, load](benchmark::State& s) { layerLoad(s, engine, load); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("BM_ActionsBareSql/" + suffix).c_str(),
                                         [engine, load](benchmark::State& s) { bareLoad(s, engine, load); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3)
                ->UseRealTime();
        }
    }
}

void PrintActionsSummary(const QMap<QString, double>& timesMs, const QMap<QString, double>& counters)
{
    std::printf("\nSummary (corrective-actions register, %d actions; GetAllActions into the panel's grid model "
                "against the same SQL through the engine's own client)\n",
                kActions);
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const QString name = zav::db::engineName(engine);
        bool any = false;
        double worst = 0;
        for (const Load& load : loads()) {
            const QString suffix = name + QLatin1Char('/') + load.name;
            const double layer = figure(timesMs, QStringLiteral("BM_ActionsLoad/") + suffix, QString());
            const double bare = figure(timesMs, QStringLiteral("BM_ActionsBareSql/") + suffix, QString());
            if (layer <= 0 || bare <= 0)
                continue;
            if (!any)
                std::printf("  %s:\n", qPrintable(name));
            any = true;
            worst = std::max(worst, layer);
            const double rows = figure(counters, QStringLiteral("BM_ActionsLoad/") + suffix, QStringLiteral(":rows"));
            std::printf("    %-8s %-78s %7.0f rows  %7.1f ms  bare %7.1f ms  ratio %.2fx\n", qPrintable(load.name),
                        qPrintable(load.sort == zav::kDefaultSortOrder
                                       ? (load.filter.Flags[5] ? QStringLiteral("title contains \"%1\"").arg(QLatin1String(kSearchWord))
                                                               : QStringLiteral("default filter and order"))
                                       : load.sort),
                        rows, layer, bare, layer / bare);
        }
        if (!any)
            std::printf("  %s: skipped%s\n", qPrintable(name),
                        engine == Engine::PostgreSQL && !haveServer()
                            ? " (ZAV_TEST_PGHOST / ZAV_TEST_PGPORT are not set)"
                            : "");
        else
            std::printf("    slowest load %.1f ms%s\n", worst,
                        engine == Engine::SQLite ? " (target < 1000 ms per load)" : "");
    }
}

}  // namespace zavbench
