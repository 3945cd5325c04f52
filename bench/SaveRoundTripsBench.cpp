// The exchanges with the server that an improvement request's save costs on
// PostgreSQL, as the dialog makes it (read, then save), beside the floor of
// the save's own statements: a new request and an edit beyond a User's
// answer whose status changes, so that the stored level and both statuses
// are checked. The figures are counts, not times: the checks of trust ride
// on statements the save sends anyway.
#include "BenchData.h"

#include <benchmark/benchmark.h>

#include "core/Connections.h"
#include "core/Globals.h"
#include "core/RowAsRead.h"
#include "core/schema/ZavSchema.h"
#include "improvements/ImprovementsRegister.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Slots.h"
#include "platform/ui/ScriptedPrompt.h"

namespace zavbench {

namespace {

using zav::db::Connection;
using zav::db::Engine;

void fill(Connection& c)
{
    zav::ZavSchema().create(c);
    c.exec(QStringLiteral("INSERT INTO tblZAV_UserAccess (UserID, UserName, NRVUserID, ZAVAccessLevel, Active) "
                          "VALUES (1, 'Ada Admin', 0, 2, 1)"));
}

zav::SIRValues shown()
{
    zav::SIRValues v;
    v.raisedOn = QDate(2026, 3, 15);
    v.raisedBy = QStringLiteral("Olga Officer");
    v.details = QStringLiteral("Guard missing");
    v.riskLevel = QStringLiteral("Major");
    v.systemID = 1;
    v.statusID = 1;
    v.statusName = QStringLiteral("Raised");
    v.issuedOn = QDate(2026, 3, 16);
    v.respondBy = QDate(2026, 3, 30);
    return v;
}

void BM_ImprovementSaveRoundTrips(benchmark::State& state)
{
    zav::db::ConnectionParams params;
    QString why;
    if (!haveServer() || !benchDatabase(Engine::PostgreSQL, QString(), QStringLiteral("zavbench_roundtrips"),
                                        "an empty register", fill, &params, &why)) {
        state.SkipWithError(why.isEmpty() ? "no PostgreSQL server" : why.toStdString().c_str());
        return;
    }
    Connection& main = zav::db::slot(zav::db::kMainSlot);
    main.close();
    if (!main.open(params) || !OnDatabase(main, params)) {
        state.SkipWithError("cannot open the database");
        return;
    }
    const auto storedAsEdited = [&main] {
        return zav::db::scalar(main,
                               QStringLiteral("SELECT COUNT(*) FROM tblZAV_ImprovementsRegister WHERE SIRDetails = ? "
                                              "AND fSIRStatusID = 2 AND IssuedTo = ?"),
                               {QStringLiteral("Guard missing on the second press"), QStringLiteral("Bob Stone")})
            .toLongLong();
    };
    const long long editedBefore = storedAsEdited();
    zav::gIsSqlServer = 1;
    zav::gCurrentUser = zav::UserRecord();
    zav::gCurrentUser.UserID = 1;
    zav::gCurrentUser.ZAVAccessLevel = zav::kLevelAdministrator;
    zav::ui::ScopedScriptedPrompt prompt;
    quint64 added = 0;
    quint64 edited = 0;
    std::int64_t saves = 0;
    for (auto _ : state) {
        quint64 before = main.roundTrips();
        zav::RowAsRead none;
        const int id = zav::SaveImprovementRequestRow(0, shown(), 1, none);
        added = main.roundTrips() - before;
        if (id < 1) {
            state.SkipWithError("the new request was not stored");
            break;
        }
        before = main.roundTrips();
        zav::SIRRecord record;
        zav::RowAsRead read;
        zav::GetSIRDetails(id, record, &read);
        zav::SIRValues v = shown();
        v.reference = record.SIRReference;
        v.details = QStringLiteral("Guard missing on the second press");
        v.statusID = 2;
        v.statusName = QStringLiteral("Issued");
        v.issuedTo = QStringLiteral("Bob Stone");
        if (zav::SaveImprovementRequestRow(id, v, 1, read) != id) {
            state.SkipWithError("the edit was not stored");
            break;
        }
        edited = main.roundTrips() - before;
        ++saves;
    }
    // Each round stored its request and then the edit, as read back.
    const long long stored = storedAsEdited() - editedBefore;
    if (stored != saves || saves != state.iterations())
        NotMeasured(state, QStringLiteral("%1 requests stored as edited after %2 of %3 rounds")
                               .arg(stored)
                               .arg(saves)
                               .arg(state.iterations()));
    // The last round's counts, once the session has prepared its statements.
    state.counters["new_round_trips"] = double(added);
    state.counters["new_floor"] = 8;
    state.counters["edit_round_trips"] = double(edited);
    state.counters["edit_floor"] = 3;
    state.SetItemsProcessed(saves);
    main.close();
}

}  // namespace

BENCHMARK(BM_ImprovementSaveRoundTrips)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace zavbench
