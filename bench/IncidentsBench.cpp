// The incident register at 100,000 incidents over four management systems
// with their types, severities, classifications, audits, locations,
// departments, jobs and documents: GetAIHRegister filling the panel's grid
// model with the reset filter, a reference search, every switched criterion
// on, and sorted by every sortable column, against the same statement
// (HSERegisterQuery) through the engine's own client; and the trend sheets'
// counts (CountHSEIncidents by type, risk level, severity and level-1
// classification for this year, last year and the open incidents, for the
// safety and the environment systems) against the same statements, and the
// trend report's own count, one grouped statement per sheet, against it.
//
// The incident configuration's level-1 classification grid of 2,000 rows,
// every row changed, saved through SaveAIHClassifications, beside the least
// work for the same result from the same grid: the changed rows and cells
// found by their texts beside the texts as loaded, and the same 2,000
// UPDATEs run through the engine's own client in one transaction (sqlite3's
// C API with one prepared statement; on the server one prepared statement in
// libpq's pipeline, BEGIN to COMMIT in one exchange), in
// turns on one database, the program's session kept open from one save to the
// next as it is while the program runs. The savers look every grid row up
// among the rows read; the ratio shows that this stays linear. PostgreSQL comes from ZAV_TEST_PGHOST / ZAV_TEST_PGPORT
// and is skipped without them.
#include "IncidentsBench.h"
#include "BenchData.h"
#include "RegisterBench.h"

#include "core/Globals.h"
#include "incidents/HSEFilter.h"
#include "incidents/IncidentLookups.h"
#include "incidents/IncidentReferenceLists.h"
#include "incidents/IncidentsGrid.h"
#include "incidents/IncidentsRegisterQuery.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Slots.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/ScriptedPrompt.h"
#include "core/schema/ZavSchema.h"
#include "reports/IncidentTrends.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <random>

namespace zavbench {

namespace {

using zav::db::Connection;
using zav::db::ConnectionParams;
using zav::db::Engine;

constexpr int kRows = 2000;
const char* const kPgDatabase = "zavbench_incidents";
constexpr int kSavingUser = 900;
// The least work that gives the save's result: each row's one changed
// field written by its key, only while it holds the value as loaded, to the
// letter as the save checks it.
const char* const kUpdateSqlite =
    "UPDATE tblHSE_IHClassifications1 SET Description = ? WHERE ID = ? AND Description IS ? COLLATE BINARY";
const char* const kUpdatePg =
    "UPDATE tblHSE_IHClassifications1 SET Description = $1 WHERE ID = $2 AND Description IS NOT DISTINCT FROM $3";
// The grid's columns; the description is the one each round changes.
const char* const kGridColumns[] = {"ID", "Code", "Classification", "Description", "SystemID",
                                    "SystemName", "IHTypeID", "IHType", "Active"};
constexpr int kDescriptionColumn = 3;

QTemporaryDir& folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zavbench-incidents-XXXXXX"));
    return dir;
}

// The database of kRows classifications over three systems, made once per
// engine and process: every round of both sides writes new descriptions.
bool database(Engine engine, ConnectionParams* params, QString* why)
{
    return benchDatabase(
        engine, folder().path() + QStringLiteral("/incidents.db"), QLatin1String(kPgDatabase), "2,000 classifications",
        [](Connection& c) {
            zav::ZavSchema().create(c);
            zav::db::Transaction t(c);
            // The officer who saves: the saver checks the level as stored.
            zavbench::SeedConnection(c).exec(QStringLiteral("INSERT INTO tblZAV_UserAccess (UserID, UserName, ZAVAccessLevel, Active) VALUES (?, ?, ?, 1)"),
                   {kSavingUser, QStringLiteral("Bench Officer"), zav::kLevelOfficer});
            for (int first = 1; first <= kRows; first += 500) {
                QStringList values;
                for (int id = first; id < first + 500 && id <= kRows; ++id)
                    values << QStringLiteral("(%1, 'C%1', 'Classification %1', 'As first written', %2, %3, 1)")
                                  .arg(id)
                                  .arg(2 + id % 2)
                                  .arg(id % 4);
                zavbench::SeedConnection(c).exec(QStringLiteral("INSERT INTO tblHSE_IHClassifications1 (ID, Code, Classification1, Description, "
                                      "fSystemID, fTypeID, Active) VALUES ") +
                       values.join(QLatin1Char(',')));
            }
            t.commit();
        },
        params, why);
}

// Each save, of either side, writes descriptions no save wrote before.
int nextRound()
{
    static int round = 0;
    return ++round;
}

QString description(int round, int id)
{
    return QStringLiteral("Changed in round %1 for row %2").arg(round).arg(id);
}

// The round whose descriptions an engine's rows hold now; 0 as first written.
int& lastRound(Engine engine)
{
    static int rounds[2] = {0, 0};
    return rounds[engine == Engine::PostgreSQL ? 1 : 0];
}


void setUpGrid(zav::ui::GridModel& grid)
{
    QList<zav::ui::GridColumn> columns;
    for (const char* name : kGridColumns)
        columns << zav::ui::GridColumn{QString::fromLatin1(name), QString()};
    grid.setColumns(columns);
    zav::GetIncidentClassifications1(grid, 0, 0, 0, false, false);
}

// What the user typed: every row's description changed.
void typeDescriptions(zav::ui::GridModel& grid, int round)
{
    for (int r = 0; r < grid.count(); ++r)
        grid.setCell(r, kDescriptionColumn, description(round, grid.cell(r, 0).toInt()));
}

// The floor's reading of the grid: the rows the user changed, found by
// their texts beside the texts as loaded, and in each the changed cell,
// as (key, text now, text as loaded). False when a row changed another
// cell, which the floor's one statement does not write.
bool changedDescriptions(const zav::ui::GridModel& grid, std::vector<std::vector<QByteArray>>& out)
{
    out.clear();
    const QStringList& now = grid.rowTexts();
    const QStringList& loaded = grid.loadedRowTexts();
    for (qsizetype r = 0; r < now.size(); ++r) {
        const QString& row = now.at(r);
        const QString& was = loaded.at(r);
        if (row == was)
            continue;
        // Both rows' fields side by side, in one pass over each.
        QStringView key, text, wasText;
        qsizetype a = 0, b = 0;
        for (int c = 0;; ++c) {
            const qsizetype aEnd = row.indexOf(u'\t', a);
            const qsizetype bEnd = was.indexOf(u'\t', b);
            const QStringView cell = QStringView(row).mid(a, (aEnd < 0 ? row.size() : aEnd) - a);
            const QStringView wasCell = QStringView(was).mid(b, (bEnd < 0 ? was.size() : bEnd) - b);
            if (c == 0)
                key = cell;
            if (c == kDescriptionColumn) {
                text = cell;
                wasText = wasCell;
            } else if (cell != wasCell) {
                return false;
            }
            if ((aEnd < 0) != (bEnd < 0))
                return false;
            if (aEnd < 0)
                break;
            a = aEnd + 1;
            b = bEnd + 1;
        }
        out.push_back({text.toUtf8(), key.toUtf8(), wasText.toUtf8()});
    }
    return true;
}

void layerSave(benchmark::State& state, Engine engine)
{
    ConnectionParams params;
    QString why;
    if (!database(engine, &params, &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    // The program keeps its session open from one save to the next, as the
    // floor's client keeps its prepared statement.
    Connection& main = zav::db::slot(zav::db::kMainSlot);
    if (!openMainOn(params)) {
        state.SkipWithError("cannot open the database");
        return;
    }
    zav::gIsSqlServer = engine == Engine::PostgreSQL ? 1 : 0;
    zav::gCurrentUser = zav::UserRecord();
    zav::gCurrentUser.UserID = kSavingUser;
    zav::gCurrentUser.ZAVAccessLevel = zav::kLevelOfficer;
    zav::ui::ScopedScriptedPrompt prompt;
    zav::ui::GridModel grid;
    setUpGrid(grid);
    quint64 exchanges = 0;
    long long written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int round = nextRound();
        typeDescriptions(grid, round);
        const quint64 before = main.roundTrips();
        state.ResumeTiming();
        if (!zav::SaveAIHClassifications(grid))
            break;
        state.PauseTiming();
        lastRound(engine) = round;
        exchanges = main.roundTrips() - before;
        // The save stored what it was timed for: every row's new text.
        written = zav::db::scalar(main, QStringLiteral("SELECT COUNT(*) FROM tblHSE_IHClassifications1 WHERE Description "
                                                       "LIKE ?"),
                                  {QStringLiteral("Changed in round %1 for row %").arg(round)})
                      .toLongLong();
        // The grid as the user sees it after his save: stored as shown.
        zav::GetIncidentClassifications1(grid, 0, 0, 0, false, false);
        state.ResumeTiming();
    }
    if (!prompt->boxes().isEmpty())
        state.SkipWithError(prompt->boxes().front().text.toStdString().c_str());
    else if (written != kRows)
        NotMeasured(state, QStringLiteral("%1 of %2 rows written").arg(written).arg(kRows));
    state.counters["rows"] = double(written);
    state.counters["exchanges"] = double(exchanges);
}

void bareSave(benchmark::State& state, Engine engine)
{
    ConnectionParams params;
    QString why;
    if (!database(engine, &params, &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    // The same grid as the program's, filled and typed into untimed.
    if (!openMainOn(params)) {
        state.SkipWithError("cannot open the database");
        return;
    }
    zav::ui::GridModel grid;
    setUpGrid(grid);
    std::vector<std::vector<QByteArray>> rows;
    rows.reserve(kRows);
    long long changed = 0;
    if (engine == Engine::SQLite) {
        sqlite3* db = nullptr;
        if (zavbench::openSqliteClient(QFile::encodeName(params.sqliteFile).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK) {
            sqlite3_close(db);
            state.SkipWithError("cannot open the database");
            return;
        }
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, kUpdateSqlite, -1, &stmt, nullptr);
        for (auto _ : state) {
            state.PauseTiming();
            const int round = nextRound();
            typeDescriptions(grid, round);
            state.ResumeTiming();
            if (!changedDescriptions(grid, rows)) {
                NotMeasured(state, QStringLiteral("a row changed more than its description"));
                break;
            }
            changed = 0;
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            for (const auto& row : rows) {
                sqlite3_bind_text(stmt, 1, row[0].constData(), int(row[0].size()), SQLITE_STATIC);
                sqlite3_bind_int64(stmt, 2, row[1].toLongLong());
                sqlite3_bind_text(stmt, 3, row[2].constData(), int(row[2].size()), SQLITE_STATIC);
                if (sqlite3_step(stmt) != SQLITE_DONE)
                    state.SkipWithError(sqlite3_errmsg(db));
                changed += sqlite3_changes(db);
                sqlite3_reset(stmt);
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            state.PauseTiming();
            lastRound(engine) = round;
            // The grid as stored, as the program's is after its save.
            zav::GetIncidentClassifications1(grid, 0, 0, 0, false, false);
            state.ResumeTiming();
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    } else {
        PGconn* pg = connectServerClient(state, params);
        if (!pg)
            return;
        for (auto _ : state) {
            state.PauseTiming();
            const int round = nextRound();
            typeDescriptions(grid, round);
            state.ResumeTiming();
            if (!changedDescriptions(grid, rows)) {
                NotMeasured(state, QStringLiteral("a row changed more than its description"));
                break;
            }
            QString why;
            changed = PipelinedWrites(pg, kUpdatePg, rows, &why);
            state.PauseTiming();
            lastRound(engine) = round;
            zav::GetIncidentClassifications1(grid, 0, 0, 0, false, false);
            state.ResumeTiming();
            if (changed != kRows) {
                NotMeasured(state, QStringLiteral("%1 of %2 rows written: %3").arg(changed).arg(kRows).arg(why));
                break;
            }
        }
        PQfinish(pg);
    }
    if (changed != kRows)
        NotMeasured(state, QStringLiteral("%1 of %2 rows written").arg(changed).arg(kRows));
    state.counters["rows"] = double(changed);
    // One exchange on the server: the pipeline; none in process.
    state.counters["exchanges"] = engine == Engine::PostgreSQL ? 1 : 0;
}

// --- the register -------------------------------------------------------------

constexpr int kIncidents = 100000;
constexpr int kClassifications = 12;
constexpr int kTrendSystems[] = {2, 3};
const char* const kPeople[] = {"Smith John", "Okafor Ada", "Novak Petra", "Lindqvist Erik",
                               "Moreau Claire", "Tanaka Yui", "Kowalski Jan", "Haddad Rana"};

void fillRegister(Connection& c)
{
    zav::ZavSchema().create(c);
    zav::db::Transaction t(c);
    std::mt19937 random(20261217);
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    const auto list = [&c](const char* table, const QStringList& columns, int n,
                           const std::function<QVariantList(int)>& row) {
        RowWriter w(c, QString::fromLatin1(table), columns);
        for (int i = 1; i <= n; ++i)
            w.add(row(i));
    };
    // A fourth system, and types and severities for the systems the schema
    // seeds none for.
    list("tblZAV_Systems", {"SystemID", "SystemCode", "SystemName", "Active"}, 1,
         [](int) { return QVariantList{4, QStringLiteral("ISO 50001"), QStringLiteral("Energy"), 1}; });
    for (int system : {1, 4}) {
        list("tblHSE_IHType", {"IHTypeID", "IHType", "fSystemID", "Active"}, 3,
             [system](int i) { return QVariantList{i, QStringLiteral("Type %1").arg(i), system, 1}; });
        list("tblHSE_IHSeverity", {"IHSeverityID", "Severity", "SeverityRanking", "fSystemID", "Active"}, 5,
             [system](int i) { return QVariantList{i, QStringLiteral("Severity %1").arg(i), i, system, 1}; });
    }
    list("tblHSE_IHClassifications1", {"ID", "Code", "Classification1", "Description", "fSystemID", "fTypeID", "Active"},
         kClassifications, [](int i) {
             return QVariantList{i, QStringLiteral("C%1").arg(i), QStringLiteral("Classification %1").arg(i), QString(),
                                 i % 5, 0, 1};
         });
    list("tblHSE_IHClassifications2", {"ID", "fClassification1ID", "Code", "Classification2", "Active"}, 30,
         [](int i) { return QVariantList{i, 1 + i % kClassifications, QString(), QStringLiteral("Level 2 %1").arg(i), 1}; });
    list("tblHSE_IHClassifications3", {"ID", "fClassification2ID", "Code", "Classification3", "Active"}, 60,
         [](int i) { return QVariantList{i, 1 + i % 30, QString(), QStringLiteral("Level 3 %1").arg(i), 1}; });
    list("tblZAV_OfficeLocations", {"LocationID", "Location", "Active"}, 20,
         [](int i) { return QVariantList{i + 100, QStringLiteral("Office %1").arg(i), 1}; });
    list("tblZAV_OfficeDepartments", {"DepartmentID", "DepartmentName", "Active"}, 15,
         [](int i) { return QVariantList{i, QStringLiteral("Department %1").arg(i), 1}; });
    list("tblZAV_Jobs", {"ProjectID", "ProjectNumber", "ProjectName", "ClientName", "Active"}, 300, [](int i) {
        return QVariantList{i, QStringLiteral("J-%1").arg(1000 + i), QStringLiteral("Project %1").arg(i),
                            QStringLiteral("Client %1").arg(i % 40), 1};
    });
    list("tblADI_Register", {"ADIID", "ADIReference"}, 2000,
         [](int i) { return QVariantList{i, QStringLiteral("AUD-%1").arg(i, 5, 10, QLatin1Char('0'))}; });
    WriteProcedures(c, 400);

    RowWriter w(c, QStringLiteral("tblHSE_IncidentsHazardsRegister"),
                QStringLiteral("IHID,IHReference,DateOccurred,DateReported,ReportedBy,fADIID,ADIReference,fSystemID,"
                               "fIHTypeID,Details,DetailsLink,DateRecorded,RecordedBy,fIHSeverityID,fClassification1ID,"
                               "fClassification2ID,fClassification3ID,RiskLevel,TargetCloseOut,DateClosed,fQADocID,"
                               "fIHStatusID,fLocationID,fDepartmentID,fProjectID,IHTracking,CorrectiveAction,"
                               "PreventiveAction,CloseoutReport,RootCause,IsNotifiable,DateNotified")
                    .split(QLatin1Char(',')));
    // Up to the end of this year, so that this year and the last have theirs.
    const int days = int(QDate(2018, 1, 1).daysTo(QDate(zav::sys::today().year(), 12, 31)));
    for (int i = 1; i <= kIncidents; ++i) {
        const int occurred = pick(days);
        const int status = 1 + pick(7);
        const bool closed = status == 7;
        const bool notifiable = pick(10) == 0;
        w.add({i, QStringLiteral("IH-%1-%2").arg(QDate(2018, 1, 1).addDays(occurred).year() % 100).arg(i, 6, 10, QLatin1Char('0')),
               benchDay(occurred), benchDay(occurred + pick(3)), QString::fromLatin1(kPeople[pick(8)]),
               pick(4) == 0 ? 1 + pick(2000) : 0, QString(), 1 + pick(4), 1 + pick(3),
               QStringLiteral("Incident %1: a worker slipped near bay %2 while carrying stock; first aid given. ")
                   .repeated(2)
                   .arg(i)
                   .arg(pick(90)),
               QString(), benchDay(occurred + 1), QString::fromLatin1(kPeople[pick(8)]), 1 + pick(5),
               pick(3) == 0 ? 0 : 1 + pick(kClassifications), pick(2) == 0 ? 0 : 1 + pick(30), 0, pick(5),
               benchDay(occurred + 30), closed ? QVariant(benchDay(occurred + 20)) : QVariant(),
               pick(3) == 0 ? 1 + pick(400) : 0, status, pick(21) == 0 ? 0 : 100 + pick(20), pick(16), pick(301),
               QStringLiteral("%1 Raised").arg(benchDay(occurred)),
               status >= 5 ? QVariant(QStringLiteral("Cleaned the floor.")) : QVariant(QString()),
               status >= 5 ? QVariant(QStringLiteral("Mats at the door.")) : QVariant(QString()),
               closed ? QVariant(QStringLiteral("Closed after review.")) : QVariant(QString()),
               status >= 4 ? QVariant(QStringLiteral("Wet floor, no mats.")) : QVariant(QString()), notifiable ? 1 : 0,
               notifiable ? QVariant(benchDay(occurred + 2)) : QVariant()});
    }
    w.flush();
    // One incident in fifty of 2020 on meets every criterion of the "all"
    // load, so that it lists rows rather than only filtering them out.
    zavbench::SeedConnection(c).exec(QStringLiteral("UPDATE tblHSE_IncidentsHazardsRegister SET fSystemID = 2, fIHTypeID = 1, fClassification1ID = 3,"
                          " fADIID = 5, ReportedBy = 'Okafor Ada', fQADocID = 7, fLocationID = 105, fDepartmentID = 4,"
                          " fProjectID = 1, fIHSeverityID = 2 WHERE IHID % 50 = 0 AND DateOccurred >= '2020-01-01'"));
    t.commit();
}

// Every switched criterion on, each with a value that some incidents meet.
zav::HSEFilter everyCriterion(const zav::HSEFilter& reset)
{
    zav::HSEFilter f = reset;
    f.Reference = QStringLiteral("IH-2");
    f.SystemID = 2;
    f.TypeID = 1;
    f.Classification1ID = 3;
    f.ADIReference = QStringLiteral("AUD-0");
    f.ReportedBy = QStringLiteral("a");
    f.QADocID = 7;
    f.LocationID = 105;
    f.ProjectNo = QStringLiteral("J-1");
    f.ProjectName = QStringLiteral("Project");
    f.ClientName = QStringLiteral("Client");
    f.OccurredFrom = QDateTime(QDate(2019, 1, 1), QTime(0, 0));
    f.ReportedFrom = f.OccurredFrom;
    f.NotifiedFrom = f.OccurredFrom;
    f.ClosedFrom = f.OccurredFrom;
    f.TargetFrom = f.OccurredFrom;
    f.Severities = QStringLiteral(";1;2;3;");
    f.DepartmentID = 4;
    f.Statuses.clear();
    for (int s = 0; s < zav::HSEFilter::kSwitchCount; ++s)
        f.CriterionOn[size_t(s)] = s != zav::HSEFilter::kClosed && s != zav::HSEFilter::kNotified;
    return f;
}

QList<RegisterLoad> registerLoads()
{
    zav::HSEFilter reset;
    zav::ResetHSEFilter(reset);
    const auto load = [](const QString& name, const QString& label, const zav::HSEFilter& filter, const QString& sort) {
        return RegisterLoad{name, label,
                            [filter, sort](zav::ui::GridModel& m) {
                                zav::HSEFilter f = filter;
                                zav::GetAIHRegister(m, f, sort, 0);
                            },
                            [filter, sort](const zav::db::SqlDialect& d) {
                                return Inlined(d, [&](QVariantList& params) { return zav::HSERegisterQuery(filter, sort, d, false, params); });
                            }};
    };
    QList<RegisterLoad> out = RegisterLoads(
        zav::IncidentsGrid(), QStringLiteral("reference contains \"-25-0\""),
        [reset, load](const QString& name, const QString& label, bool search, const QString& sort) {
            zav::HSEFilter filter = reset;
            if (search) {
                filter.CriterionOn[zav::HSEFilter::kReference] = true;
                filter.Reference = QStringLiteral("-25-0");
            }
            return load(name, label, filter, sort);
        });
    out << load(QStringLiteral("all"), QStringLiteral("every switched criterion on but the closed and notified ranges"),
                everyCriterion(reset), zav::kDefaultSortOrder);
    return out;
}

// The trend sheets' rows: (system, column, value) for each period.
struct TrendRow
{
    int system;
    const char* column;
    int value;
};

QList<TrendRow> trendRows()
{
    QList<TrendRow> rows;
    for (int system : kTrendSystems) {
        for (int type = 1; type <= 3; ++type)
            rows << TrendRow{system, "fIHTypeID", type};
        for (int level = 0; level <= 4; ++level)
            rows << TrendRow{system, "RiskLevel", level};
        for (int severity = 1; severity <= 5; ++severity)
            rows << TrendRow{system, "fIHSeverityID", severity};
        for (int c = 1; c <= kClassifications; ++c)
            rows << TrendRow{system, "fClassification1ID", c};
    }
    return rows;
}

const char* const kPeriods[] = {"YTD", "PY", "OPEN"};

RegisterBench registerBench()
{
    RegisterBench b;
    b.key = QStringLiteral("AIH");
    b.title = QStringLiteral("incident register, GetAIHRegister");
    b.pgDatabase = QStringLiteral("zavbench_aih");
    b.items = kIncidents;
    b.fill = fillRegister;
    b.columns = zav::IncidentsGrid().gridColumns();
    b.loads = registerLoads;
    const QString trend = QStringLiteral("trend table (%1 CountHSEIncidents)").arg(trendRows().size() * 3);
    // What the last call of each check counted, set against the database
    // after its rounds.
    static qint64 trendTotal = 0;
    static QList<zav::reports::TrendGroup> sheetGroups;
    b.checks << std::pair<QString, std::function<void()>>(trend, [] {
        qint64 total = 0;
        for (const TrendRow& r : trendRows())
            for (const char* period : kPeriods)
                total += zav::CountHSEIncidents(r.system, QLatin1String(r.column), r.value, QLatin1String(period));
        trendTotal = total;
    });
    b.checkMeasured.insert(trend, [] {
        // Each count as the engine gives it for the same statement.
        qint64 expected = 0;
        zav::db::Connection& main = zav::db::slot(zav::db::kMainSlot);
        for (const TrendRow& r : trendRows())
            for (const char* period : kPeriods)
                expected += zav::db::scalar(main, zav::CountHSEIncidentsSql(r.system, QLatin1String(r.column), r.value,
                                                                             QLatin1String(period), main.dialect()))
                                .toLongLong();
        if (expected <= 0 || trendTotal != expected)
            return QStringLiteral("%1 incidents counted of the %2 the statements count").arg(trendTotal).arg(expected);
        return QString();
    });
    b.checkStatements.insert(trend, [](const zav::db::SqlDialect& d) {
        QStringList statements;
        for (const TrendRow& r : trendRows())
            for (const char* period : kPeriods)
                statements << zav::CountHSEIncidentsSql(r.system, QLatin1String(r.column), r.value, QLatin1String(period), d);
        return statements;
    });
    // The report's own count: one grouped statement per sheet.
    const QString sheets = QStringLiteral("trend sheets (2 grouped statements)");
    b.checks << std::pair<QString, std::function<void()>>(sheets, [] {
        QList<zav::reports::TrendGroup> groups;
        for (int system : kTrendSystems)
            groups << zav::reports::CountIncidentTrends(system, zav::sys::today());
        sheetGroups = groups;
    });
    b.checkMeasured.insert(sheets, [] {
        // Every block counts every incident of its system once.
        qint64 counted = 0;
        for (const zav::reports::TrendGroup& g : sheetGroups)
            counted += g.total;
        QString why;
        qint64 stored = 0;
        for (int system : kTrendSystems)
            stored += MainStatementRows(
                QStringLiteral("SELECT IHID FROM tblHSE_IncidentsHazardsRegister WHERE fSystemID = %1").arg(system), &why);
        if (stored <= 0 || counted != 4 * stored)
            return QStringLiteral("the sheets count %1 incidents in their four blocks, of the %2 stored for their "
                                  "systems %3")
                .arg(counted)
                .arg(stored)
                .arg(why);
        return QString();
    });
    b.checkStatements.insert(sheets, [](const zav::db::SqlDialect& d) {
        QStringList statements;
        for (int system : kTrendSystems)
            statements << zav::reports::IncidentTrendsSql(system, zav::sys::today(), d);
        return statements;
    });
    return b;
}

}  // namespace

void RegisterIncidentsBenchmarks()
{
    RegisterRegisterBenchmarks(registerBench());
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const std::string suffix = zav::db::engineName(engine).toStdString();
        RegisterPair("BM_IncidentClassificationsSave/" + suffix, [engine](benchmark::State& s) { layerSave(s, engine); },
                     "BM_IncidentClassificationsBareUpdates/" + suffix,
                     [engine](benchmark::State& s) { bareSave(s, engine); });
    }
}

void PrintIncidentsSummary(const QMap<QString, double>& timesMs, const QMap<QString, double>& counters)
{
    PrintRegisterSummary(registerBench(), timesMs, counters);
    std::printf("\nSummary (incident classifications grid of %d rows, every row changed, saved, against the same "
                "UPDATEs in one transaction through the engine's client, pipelined on the server)\n",
                kRows);
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const QString name = zav::db::engineName(engine);
        const Rounds layer = RoundsOf(timesMs, QStringLiteral("BM_IncidentClassificationsSave/") + name);
        const Rounds bare = RoundsOf(timesMs, QStringLiteral("BM_IncidentClassificationsBareUpdates/") + name);
        const Rounds exchanges =
            RoundsOf(counters, QStringLiteral("BM_IncidentClassificationsSave/") + name, QStringLiteral(":exchanges"));
        const Rounds floorExchanges =
            RoundsOf(counters, QStringLiteral("BM_IncidentClassificationsBareUpdates/") + name, QStringLiteral(":exchanges"));
        if (layer.count > 0 && bare.count > 0)
            std::printf("  %s: SaveAIHClassifications %s; exchanges with the server %.0f, floor's %.0f\n",
                        qPrintable(name), qPrintable(PairText(layer, bare, 1.25)), exchanges.median,
                        floorExchanges.median);
        else
            std::printf("  %s: skipped\n", qPrintable(name));
    }
}

}  // namespace zavbench
