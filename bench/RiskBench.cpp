// The risk register at 100,000 items of three impacts each: GetROItems
// filling the panel's grid model with the default filter as an Administrator
// and as a user granted two of the four types, with a reference criterion,
// with an impact criterion and sorted by every sortable column, against the
// same statement (RiskRegisterQuery) through the engine's own client.
//
// Moving through the risk grid: GetROImpacts for 1,000 items in turn, in a
// register of 20,000 items with 10 impacts each, against one query per item
// through the engine's own client (sqlite3, libpq) that gives the same rows
// with their levels joined from tblRisk_Matrix, every field read. PostgreSQL
// comes from ZAV_TEST_PGHOST / ZAV_TEST_PGPORT and is skipped without them.
#include "RiskBench.h"
#include "BenchData.h"
#include "RegisterBench.h"

#include "core/Globals.h"

#include "platform/db/Connection.h"
#include "platform/db/Slots.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/ScriptedPrompt.h"
#include "risk/RiskGrid.h"
#include "risk/RiskImpacts.h"
#include "risk/RiskRegister.h"
#include "core/schema/ZavSchema.h"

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

// The visited items are spread evenly by kItems / kMoves, here 20. That is an integer division, so
// kItems must be at least kMoves: otherwise the step is 0 and every move visits item 1.
constexpr int kItems = 20000;
constexpr int kImpacts = 10;
constexpr int kMoves = 1000;
// Differs from the database of the register grid further down, since the two fills write different
// rows into the same tables.
const char* const kPgDatabase = "zavbench_risk";

// The folder is made on the first call and removed, with the SQLite file in it, when the process
// ends. Being static, it lets the benchmarks of both sides open the same file.
QTemporaryDir& folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zavbench-risk-XXXXXX"));
    return dir;
}

// Fills the register for the moves from the row numbers alone, with no random draws, so the
// expected counts and likelihoods can be worked out again by the functions below.
void fill(Connection& c)
{
    zav::ZavSchema().create(c);
    zav::db::Transaction t(c);
    {
        RowWriter w(c, QStringLiteral("tblRisk_Criteria"),
                    {QStringLiteral("CriteriaID"), QStringLiteral("CriteriaName"), QStringLiteral("CriteriaDescription"),
                     QStringLiteral("Active")});
        // One criterion for each impact number, because the impacts use k itself as fCriteriaID.
        // The bare query joins the criteria with an inner join, so an impact without its criterion
        // would drop out of the count.
        for (int i = 1; i <= kImpacts; ++i)
            w.add({i, QStringLiteral("Criterion %1").arg(i), QStringLiteral("What criterion %1 covers").arg(i), 1});
    }
    WriteProcedures(c, 200);
    {
        RowWriter w(c, QStringLiteral("tblRisk_ItemsRegister"),
                    {QStringLiteral("ROItemID"), QStringLiteral("ROReference"), QStringLiteral("RODetails"),
                     QStringLiteral("fLikelihoodID"), QStringLiteral("fROTypeID"), QStringLiteral("fROStatusID")});
        // The likelihood formula, 1 + i % 5, is repeated in likelihoodOf. The two must change
        // together, or the layer would be given a likelihood other than the stored one that the
        // bare query joins on.
        for (int i = 1; i <= kItems; ++i)
            w.add({i, QStringLiteral("RO-%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("Risk item %1").arg(i),
                   1 + i % 5, 1 + i % 4, 1 + i % 7});
    }
    RowWriter w(c, QStringLiteral("tblRisk_Impacts"),
                {QStringLiteral("fROItemID"), QStringLiteral("fCriteriaID"), QStringLiteral("IsOpportunity"),
                 QStringLiteral("ImpactDetails"), QStringLiteral("fConsequenceID"), QStringLiteral("Mitigation"),
                 QStringLiteral("fQADocID")});
    // For item 1, impacts 2, 5 and 8 are opportunities, impacts 3 and 7 name procedure 2 and the
    // rest have 0 for none. Ten consecutive values of k modulo 5 give each item every consequence
    // from 1 to 5 twice.
    for (int i = 1; i <= kItems; ++i)
        for (int k = 1; k <= kImpacts; ++k)
            w.add({i, k, (i + k) % 3 == 0 ? 1 : 0, QStringLiteral("Impact of item %1 on criterion %2").arg(i).arg(k),
                   1 + (i * 7 + k) % 5, QStringLiteral("Mitigation plan %1.%2").arg(i).arg(k), (i + k) % 4 ? 0 : 1 + i % 200});
    w.flush();
    t.commit();
}

// The database of an engine, made once per process; false with the reason
// when it cannot be.
bool database(Engine engine, ConnectionParams* params, QString* why)
{
    // Both sides call this with the same path and name, so whichever runs first has the data made
    // and the other reads the same rows.
    return benchDatabase(engine, folder().path() + QStringLiteral("/risk.db"), QLatin1String(kPgDatabase),
                         "20,000 risk items of 10 impacts", fill, params, why);
}

// The items visited: every 20th, with its likelihood as the grid holds it.
int itemAt(int move)
{
    // Moves 0, 1 and 999 give items 1, 21 and 19981, all within the 20,000 written.
    return 1 + move * (kItems / kMoves);
}

int likelihoodOf(int item)
{
    // Repeats the formula in fill. As the visited items are 20 apart and start at 1, each of them
    // has likelihood 2.
    return 1 + item % 5;
}

// Every impact of every item visited, as the fill made them.
void checkImpactRows(benchmark::State& state, qint64 rows)
{
    // Expects the rows of a single pass, 1000 items of 10 impacts, which is 10,000. The callers
    // therefore have to set their count back to 0 at the start of each round.
    if (rows != qint64(kMoves) * kImpacts)
        NotMeasured(state, QStringLiteral("%1 impacts of the %2 the items visited have").arg(rows).arg(kMoves * kImpacts));
}

// Times one pass over the visited items through GetROImpacts, loading into a single model as the
// panel does when the user moves along the grid.
void layerMoves(benchmark::State& state, Engine engine)
{
    ConnectionParams params;
    QString why;
    if (!database(engine, &params, &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    // The loader is given no connection, so the main one has to be open on this database before
    // the first call.
    if (!openMainOn(params)) {
        state.SkipWithError("cannot open the database");
        return;
    }
    // Catches the message boxes a loader would show, so that a failure does not wait for someone
    // to answer it. The boxes are looked at after the timed loop.
    zav::ui::ScopedScriptedPrompt prompt;
    zav::ui::GridModel model;
    model.setColumns(zav::RiskImpactsGridColumns());
    zav::RiskFilter filter;
    // The filter must let every impact through, because the bare query has no filter. It therefore
    // lists all the consequences the fill writes, 1 to 5, and sets the flags for both risks and
    // opportunities.
    filter.Consequences = QStringLiteral("12345");
    filter.ImpactLevels = QStringLiteral("01234");
    filter.Flags[zav::RiskFilter::kRiskImpacts] = -1;
    filter.Flags[zav::RiskFilter::kOpportunityImpacts] = -1;
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (int move = 0; move < kMoves; ++move) {
            const int item = itemAt(move);
            zav::GetROImpacts(model, item, likelihoodOf(item), filter, QStringLiteral("DEFAULT"), 0);
            // The count is read after each load and summed. It reaches the expected 10,000 only if
            // a load replaces the rows of the item before it.
            rows += model.count();
        }
    }
    // A message box tells more about a failure than a wrong count would, so the first one is
    // reported and the count is checked only when there was none.
    if (!prompt->boxes().isEmpty())
        state.SkipWithError(prompt->boxes().front().text.toStdString().c_str());
    else
        checkImpactRows(state, rows);
    state.counters["rows"] = double(rows);
}

// The impacts of one item with their levels, in the loader's order.
QByteArray bareQuery(int item)
{
    // The document and the matrix are left joins, so an impact with fQADocID 0 or without a matrix
    // row still counts. The IsOpportunity flags are compared as true or false, so that 1 and -1
    // match. The item number is an int put straight into the text, so it needs no quoting.
    return QStringLiteral(
               "SELECT i.fCriteriaID, c.CriteriaName, i.IsOpportunity, i.fConsequenceID, q.Consequence, "
               "m.RiskRewardLevelID, i.Mitigation, d.DocCode, d.DocTitle, i.ImpactDetails "
               "FROM tblRisk_Impacts i "
               "INNER JOIN tblRisk_ItemsRegister r ON r.ROItemID = i.fROItemID "
               "INNER JOIN tblRisk_Criteria c ON c.CriteriaID = i.fCriteriaID "
               "INNER JOIN tblRisk_Consequences q ON q.ConsequenceID = i.fConsequenceID "
               "LEFT JOIN tblZAV_DocInfoRegister d ON d.CatalogueID = i.fQADocID "
               "LEFT JOIN tblRisk_Matrix m ON m.fLikelihoodID = r.fLikelihoodID AND "
               "m.fConsequenceID = i.fConsequenceID AND (m.IsOpportunity <> 0) = (i.IsOpportunity <> 0) "
               "WHERE i.fROItemID = %1 ORDER BY i.fConsequenceID DESC")
        .arg(item)
        .toUtf8();
}

// The floor for layerMoves: the same items in the same order, with one query prepared or sent per
// item and no grid model. The two engines differ only in the client calls.
void bareMoves(benchmark::State& state, Engine engine)
{
    ConnectionParams params;
    QString why;
    if (!database(engine, &params, &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    qint64 rows = 0;
    if (engine == Engine::SQLite) {
        sqlite3* db = nullptr;
        if (zavbench::openSqliteClient(QFile::encodeName(params.sqliteFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
            != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, and it has to be closed.
            // Closing a null one does nothing.
            sqlite3_close(db);
            state.SkipWithError("cannot open the database");
            return;
        }
        for (auto _ : state) {
            rows = 0;
            for (int move = 0; move < kMoves; ++move) {
                sqlite3_stmt* stmt = nullptr;
                // Kept in a variable so that the text outlives the prepare call. The statement is
                // prepared anew for each item, and that cost is part of the time measured.
                const QByteArray sql = bareQuery(itemAt(move));
                if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
                    state.SkipWithError(sqlite3_errmsg(db));
                    break;
                }
                rows += stepReadingEveryField(stmt);
            }
        }
        sqlite3_close(db);
    } else {
        PGconn* pg = connectServerClient(state, params);
        if (!pg)
            return;
        // PQexec brings the whole result into memory before it returns, so the loops below time
        // only the reading of fields already received.
        for (auto _ : state) {
            rows = 0;
            for (int move = 0; move < kMoves; ++move) {
                PGresult* result = PQexec(pg, bareQuery(itemAt(move)).constData());
                if (PQresultStatus(result) != PGRES_TUPLES_OK) {
                    // The message belongs to the result, so it has to be passed on before PQclear
                    // frees it.
                    state.SkipWithError(PQresultErrorMessage(result));
                    PQclear(result);
                    break;
                }
                const int n = PQntuples(result);
                const int f = PQnfields(result);
                // Touches each field through DoNotOptimize, since the compiler could otherwise
                // drop reads whose values go unused.
                for (int r = 0; r < n; ++r)
                    for (int k = 0; k < f; ++k)
                        benchmark::DoNotOptimize(PQgetvalue(result, r, k));
                rows += n;
                PQclear(result);
            }
        }
        PQfinish(pg);
    }
    // The same check as on the layer's side, so the two times stand for the same number of
    // impacts.
    checkImpactRows(state, rows);
    state.counters["rows"] = double(rows);
}

// --- the register grid ---------------------------------------------------------

constexpr int kRegisterItems = 100000;
// The user that fillRegister grants types to and that logIn and registerLoad use for the
// restricted load. It must differ from 1, the id logIn gives the Administrator.
constexpr int kGrantedUser = 2;
// There are eight entries to match pick(8). The part before the space, in lower case, becomes the
// mail address, so each entry needs that space after its first word.
const char* const kPeople[] = {"Smith John", "Okafor Ada", "Novak Petra", "Lindqvist Erik",
                               "Moreau Claire", "Tanaka Yui", "Kowalski Jan", "Haddad Rana"};

// Fills the larger register for the grid. The lists come first, then the items, then three impacts
// for each item, all in one transaction.
void fillRegister(Connection& c)
{
    zav::ZavSchema().create(c);
    zav::db::Transaction t(c);
    // The fixed seed gives SQLite and PostgreSQL the same rows, and the same again in the next
    // run. Adding, removing or moving a draw changes all the values drawn after it.
    std::mt19937 random(20261217);
    // Gives 0 to n - 1, so n must be above 0. The callers add an offset where ids start higher,
    // and keep the 0 where it stands for no entry, as with the procedures.
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    // Writes rows 1 to n of one table, with row turning the number into the values in column
    // order. The writer ends with each call, before the next table is begun.
    const auto list = [&c](const char* table, const QStringList& columns, int n,
                           const std::function<QVariantList(int)>& row) {
        RowWriter w(c, QString::fromLatin1(table), columns);
        for (int i = 1; i <= n; ++i)
            w.add(row(i));
    };
    // Ids above those the schema seeds.
    list("tblZAV_OfficeLocations", {"LocationID", "Location", "Active"}, 20,
         [](int i) { return QVariantList{i + 100, QStringLiteral("Office %1").arg(i), 1}; });
    list("tblZAV_OfficeDepartments", {"DepartmentID", "DepartmentName", "Active"}, 15,
         [](int i) { return QVariantList{i, QStringLiteral("Department %1").arg(i), 1}; });
    list("tblZAV_Jobs", {"ProjectID", "ProjectNumber", "ProjectName", "ClientName", "Active"}, 300, [](int i) {
        return QVariantList{i, QStringLiteral("J-%1").arg(1000 + i), QStringLiteral("Project %1").arg(i),
                            QStringLiteral("Client %1").arg(i % 40), 1};
    });
    list("tblRisk_Criteria", {"CriteriaID", "CriteriaName", "CriteriaDescription", "Active"}, 8,
         [](int i) { return QVariantList{i, QStringLiteral("Criterion %1").arg(i), QStringLiteral("About %1").arg(i), 1}; });
    // Written with ids 101 to 112, which is why the items draw 101 + pick(12). The treatments and
    // control levels below follow the same pattern with 5 and 6 entries.
    list("tblRisk_Classifications", {"ClassificationID", "Classification", "Active"}, 12,
         [](int i) { return QVariantList{i + 100, QStringLiteral("Class %1").arg(i), 1}; });
    list("tblRisk_Treatments", {"ROTreatmentID", "ROTreatment", "Active"}, 5,
         [](int i) { return QVariantList{i + 100, QStringLiteral("Treatment %1").arg(i), 1}; });
    list("tblRisk_ControlLevels", {"ControlID", "Control", "Active"}, 6,
         [](int i) { return QVariantList{i + 100, QStringLiteral("Control %1").arg(i), 1}; });
    WriteProcedures(c, 400);
    // The two rows grant types 1 and 3 (1 * 2 - 1 and 2 * 2 - 1). Items draw their type evenly
    // from 1 to 4, so this user is granted about half of them.
    list("tblRisk_UserAccess", {"fUserID", "fROTypeID"}, 2, [](int i) { return QVariantList{kGrantedUser, i * 2 - 1}; });

    // The 29 names are matched by position to the 29 values added in the loop, so a column put in
    // here needs its value at the same place there.
    RowWriter w(c, QStringLiteral("tblRisk_ItemsRegister"),
                QStringLiteral("ROItemID,ROReference,DateRaised,RaisedBy,RODetails,RODetailsLink,ROCause,ControlStrategy,"
                               "fROTypeID,fSystemID,fClassificationID,fLikelihoodID,fResidualRiskID,fROStatusID,"
                               "fTreatmentID,fControlID,fControlImpactID,fProjectID,fLocationID,fDepartmentID,"
                               "Confidential,AssignedTo,AssignedToPosition,AssignedEmailAddress,AssignedByID,"
                               "NextReviewDate,ClosedOn,ClosedBy,ROTracking")
                    .split(QLatin1Char(',')));
    for (int i = 1; i <= kRegisterItems; ++i) {
        // Day, status, person and type are drawn ahead of the row because several columns depend
        // on them. An item raised on day 100 with status 7 is closed on day 160 by the person it
        // is assigned to; with another status, ClosedOn is null and ClosedBy empty.
        const int raised = pick(3000);
        const int status = 1 + pick(7);
        const QString person = QString::fromLatin1(kPeople[pick(8)]);
        const int type = 1 + pick(4);
        w.add({i, QStringLiteral("RO-%1").arg(i, 6, 10, QLatin1Char('0')), benchDay(raised),
               QString::fromLatin1(kPeople[pick(8)]),
               QStringLiteral("Risk %1: a lifting operation at area %2 may drop its load. ").repeated(2).arg(i).arg(pick(90)),
               QString(), QStringLiteral("Worn slings."), QStringLiteral("Inspect before each lift."), type, type,
               101 + pick(12), 1 + pick(5), pick(5), status, 101 + pick(5), 101 + pick(6), 1 + pick(5), pick(301),
               pick(21) == 0 ? 0 : 100 + pick(20), pick(16), pick(10) == 0 ? 1 : 0, person, QStringLiteral("Supervisor"),
               person.section(QLatin1Char(' '), 0, 0).toLower() + QStringLiteral("@example.com"), 1 + pick(8),
               pick(3) == 0 ? QVariant(QStringLiteral("1930-01-01")) : QVariant(benchDay(raised + 90)),
               status == 7 ? QVariant(benchDay(raised + 60)) : QVariant(), status == 7 ? person : QString(),
               QStringLiteral("%1  Raised").arg(benchDay(raised))});
    }
    w.flush();
    RowWriter impacts(c, QStringLiteral("tblRisk_Impacts"),
                      {QStringLiteral("fROItemID"), QStringLiteral("fCriteriaID"), QStringLiteral("IsOpportunity"),
                       QStringLiteral("ImpactDetails"), QStringLiteral("fConsequenceID"), QStringLiteral("Mitigation"),
                       QStringLiteral("fQADocID")});
    // The steps 0, 3 and 6 differ modulo 8, so the criteria of one item are distinct: item 1 gets
    // 2, 5 and 8. Criterion 3 falls to three items in every eight, 37,500 in all, which are the
    // ones the impact load looks for.
    for (int i = 1; i <= kRegisterItems; ++i)
        for (int k = 0; k < 3; ++k)
            impacts.add({i, 1 + (i + k * 3) % 8, pick(4) == 0 ? 1 : 0, QStringLiteral("Impact %1.%2").arg(i).arg(k),
                         1 + pick(5), QStringLiteral("Plan %1.%2").arg(i).arg(k), pick(5) == 0 ? 1 + pick(400) : 0});
    impacts.flush();
    t.commit();
}

// An Administrator, or the user granted types 1 and 3.
void logIn(bool administrator)
{
    // Starts from an empty record so that nothing of the user before is carried into the next
    // load.
    zav::gCurrentUser = zav::UserRecord();
    zav::gCurrentUser.UserID = administrator ? 1 : kGrantedUser;
    zav::gCurrentUser.ZAVAccessLevel = administrator ? zav::kLevelAdministrator : 0;
}

RegisterLoad registerLoad(const QString& name, const QString& label, const zav::RiskFilter& filter,
                          const QString& sort, bool administrator)
{
    return RegisterLoad{name, label,
                        [filter, sort, administrator](zav::ui::GridModel& m) {
                            // The login is part of each run because the loads share the global
                            // user. Done once outside, an Administrator's load could run as the
                            // granted user, or the other way round.
                            logIn(administrator);
                            zav::GetROItems(m, zav::gCurrentUser.UserID, filter, sort, 0, true);
                        },
                        [filter, sort, administrator](const zav::db::SqlDialect& d) {
                            return Inlined(d, [&](QVariantList& params) {
                                // The statement takes 0 for an Administrator where the load passes
                                // the user's own id, 1. For the granted user both sides pass the
                                // same id.
                                return zav::RiskRegisterQuery(filter, administrator ? 0 : kGrantedUser, sort, d, params);
                            });
                        }};
}

QList<RegisterLoad> registerLoads()
{
    zav::RiskFilter byDefault;
    zav::ResetRiskFilter(byDefault);
    QList<RegisterLoad> out =
        RegisterLoads(zav::RiskGrid(), QStringLiteral("reference contains \"12\""),
                      [byDefault](const QString& name, const QString& label, bool search, const QString& sort) {
                          // Works on a copy, so the search criterion stays out of the default
                          // filter that the other loads capture.
                          zav::RiskFilter filter = byDefault;
                          if (search) {
                              filter.Flags[zav::RiskFilter::kReference] = -1;
                              filter.Reference = QStringLiteral("12");
                          }
                          return registerLoad(name, label, filter, sort, true);
                      });
    // The positions set the order in the summary. The second insert counts the entry added by the
    // first, so the impact load lands right after what was the second entry of the list. That list
    // must therefore hold at least two entries.
    out.insert(1, registerLoad(QStringLiteral("granted"), QStringLiteral("default, a user granted 2 of 4 types"),
                               byDefault, zav::kDefaultSortOrder, false));
    zav::RiskFilter impact = byDefault;
    impact.Flags[zav::RiskFilter::kCriteria] = -1;
    impact.CriteriaID = 3;
    out.insert(3, registerLoad(QStringLiteral("impact"), QStringLiteral("an impact on criterion 3"), impact,
                               zav::kDefaultSortOrder, true));
    return out;
}

// Called both to register the benchmarks and to print them, so the summary looks for its figures
// under the same key as they were registered with.
RegisterBench registerBench()
{
    RegisterBench b;
    b.key = QStringLiteral("RiskRegister");
    b.title = QStringLiteral("risk and opportunity register, GetROItems");
    b.pgDatabase = QStringLiteral("zavbench_risk_register");
    b.items = kRegisterItems;
    b.fill = fillRegister;
    b.columns = zav::RiskGrid().gridColumns();
    b.loads = registerLoads;
    return b;
}

}  // namespace

void RegisterRiskBenchmarks()
{
    RegisterRegisterBenchmarks(registerBench());
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const std::string suffix = zav::db::engineName(engine).toStdString();
        // The engine is captured by value because the benchmarks run long after this loop has
        // ended. PrintRiskSummary looks up the same two name prefixes, so they must be changed in
        // both places.
        RegisterPair("BM_RiskImpactsMoves/" + suffix, [engine](benchmark::State& s) { layerMoves(s, engine); },
                     "BM_RiskImpactsBareSql/" + suffix, [engine](benchmark::State& s) { bareMoves(s, engine); });
    }
}

void PrintRiskSummary(const QMap<QString, double>& timesMs, const QMap<QString, double>& counters)
{
    PrintRegisterSummary(registerBench(), timesMs, counters);
    std::printf("\nSummary (risk panel: GetROImpacts of %d items in turn, %d items of %d impacts, against one query "
                "per item)\n",
                kMoves, kItems, kImpacts);
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const QString name = zav::db::engineName(engine);
        const Rounds layer = RoundsOf(timesMs, QStringLiteral("BM_RiskImpactsMoves/") + name);
        const Rounds bare = RoundsOf(timesMs, QStringLiteral("BM_RiskImpactsBareSql/") + name);
        // Needs figures from both sides: if either is absent, as when there is no PostgreSQL
        // server, there is nothing to compare and the engine is listed as skipped.
        if (layer.count == 0 || bare.count == 0) {
            std::printf("  %s: skipped\n", qPrintable(name));
            continue;
        }
        // One measured round covers all kMoves items, so the median is divided by 1000: a round of
        // 500 ms prints as 0.500 ms per item. The target is printed for SQLite only.
        std::printf("  %s: %.3f ms per item (median)%s; %s\n", qPrintable(name), layer.median / kMoves,
                    engine == Engine::SQLite ? " (target < 20 ms)" : "", qPrintable(PairText(layer, bare, 1.25)));
    }
}

}  // namespace zavbench
