// The equipment notice batch at 100,000 items (ZAV_BENCH_IMTE_ITEMS for
// another size) of 5,000 holders (one per 20 items), a third of them due:
// soon due, overdue or at the end of their life. The batch (its selection,
// one message per holder sent through the loopback SMTP server, each listed
// item's stage written) runs beside the mail layer sending the messages of
// its first round, pre-built; its selecting query runs beside the same
// statement through the engine's own client.
#include "NoticesBench.h"

#include "core/Connections.h"
#include "core/Globals.h"
#include "core/schema/ZavSchema.h"
#include "mail/EquipmentNotices.h"
#include "mail/NoticeDelivery.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/ScriptedPrompt.h"

#include <benchmark/benchmark.h>

#include <QUuid>

namespace zavbench {

namespace {

using zav::db::Connection;
using zav::db::Engine;

// Times the sending of equipment notices and, separately, the query that selects the items. fill()
// writes items whose dates are counted from kNow, and batchRun() holds the clock at that same
// moment, so the same items are due on whatever day the bench runs. Holder addresses carry a token
// made for this process and engine, by which the arrived messages are counted. The stage in
// NotificationSent is set back to 0 before and after a batch, so each run starts from the same
// state.
constexpr int kItemsPerHolder = 20;
constexpr int kTypes = 50;
constexpr int kSuppliers = 20;
// Used for the soon-due dates in fill(), for the selecting query and for the program's own
// setting, which have to agree.
constexpr int kPreNotify = 14;
// Written to the user table by fill() and made the current user by batchRun(); both need the same
// number.
constexpr int kBatchUser = 900;
// The day the batch runs on; the items' dates are counted from it.
const QDateTime kNow(QDate(2026, 1, 15), QTime(9, 0));

int items()
{
    // An unset variable or one that is not a number reads as 0, which gives the default size.
    const int set = qEnvironmentVariableIntValue("ZAV_BENCH_IMTE_ITEMS");
    return set > 0 ? set : 100000;
}

int holders()
{
    // At least one, since 10 items would give 10 / 20 = 0 and fill() divides by this number.
    return std::max(1, items() / kItemsPerHolder);
}

QString token(Engine engine)
{
    // Made once per process, so the addresses stored by fill() and the later counts use the same
    // text. The closing s or p keeps the messages of the two engines apart.
    static const QString base = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    return QStringLiteral("eq%1%2").arg(base, engine == Engine::SQLite ? QStringLiteral("s") : QStringLiteral("p"));
}

QString day(int offset)
{
    // The date as ISO text: day(0) is 2026-01-15 and day(-1) is 2026-01-14.
    return kNow.date().addDays(offset).toString(Qt::ISODate);
}

void fill(Connection& c)
{
    const Engine engine = c.params().engine;
    zav::ZavSchema().create(c);
    zav::db::Transaction t(c);
    BenchPick pick;
    // The user who runs the batch: its stages are written under his permit.
    WriteRows(c, "tblZAV_UserAccess", {"UserID", "UserName", "ZAVAccessLevel", "Active"}, 1,
              [](int) { return QVariantList{kBatchUser, QStringLiteral("Bench User"), 0, 1}; });
    WritePlaces(c, 5, 5, 200);
    WriteRows(c, "tblIMTE_ItemTypes",
              {"ItemTypeID", "ItemTypeName", "Category", "fServiceTypeRequired", "RecommendedInterval",
               "fControllingDocID", "Active"},
              kTypes, [](int i) {
                  return QVariantList{i, QStringLiteral("Instrument type %1").arg(i, 2, 10, QLatin1Char('0')),
                                      QStringLiteral("A"), 1 + i % 3, 365, 0, 1};
              });
    WriteRows(c, "tblIMTE_SuppliersList",
              {"SupplierID", "SupplierName", "StreetAddress", "City", "State", "Zip", "POAddress", "ContactName",
               "ContactPhone", "ContactEmail", "Active"},
              kSuppliers, [](int i) {
                  return QVariantList{i,
                                      QStringLiteral("Calibration Services %1").arg(i),
                                      QStringLiteral("%1 Harbour Road").arg(i),
                                      QStringLiteral("Fremantle"),
                                      QStringLiteral("WA"),
                                      QStringLiteral("6160"),
                                      QStringLiteral("PO Box %1").arg(100 + i),
                                      QStringLiteral("Contact %1").arg(i),
                                      QStringLiteral("08 9300 %1").arg(1000 + i),
                                      QStringLiteral("service%1@calib.example").arg(i),
                                      1};
              });
    WriteRows(c, "tblIMTE_PreferredSuppliers", {"fItemTypeID", "fSupplierID", "Rating", "EstLeadTime", "Instruction"},
              kTypes, [](int i) {
                  // One supplier per type: type 1 gets supplier 2, type 19 gets 20 and type 20
                  // gets 1, so the number stays within kSuppliers. Even types carry an instruction
                  // of two lines, odd types none.
                  return QVariantList{i, 1 + i % kSuppliers, 1, 5,
                                      i % 2 ? QString()
                                            : QStringLiteral("Send with its last certificate.\nAsk for the %1 report.")
                                                  .arg(i)};
              });
    RowWriter w(c, QStringLiteral("tblIMTE_ItemsRegister"),
                {"ItemID", "fItemTypeID", "ItemIdentifier", "ItemSerialNo", "ItemDescription", "ItemModelNo",
                 "CurrentStatusID", "CurrentLocation", "fProjectID", "NextServiceDue", "LifeExpiryDate", "HolderName",
                 "HolderContact", "HolderUserID", "NotificationSent", "PurchaseDate"});
    const int n = items();
    const int people = holders();
    for (int i = 1; i <= n; ++i) {
        // Holders run from 0 to people - 1. With 5,000 holders a holder's 20 items lie 5,000
        // apart, and as 5,000 is not a multiple of 3 they include items of the due third.
        // batchRun() relies on this when it expects one message for every holder.
        const int holder = i % people;
        // 20 to 399 days ahead, outside the 14 days of kPreNotify, so an item is not due for
        // service unless the switch below changes it.
        QString next = day(20 + pick(380));
        // About a quarter of the items have an end of life, at least 400 days away; the others
        // have none.
        QVariant life = pick(4) == 0 ? QVariant(day(400 + pick(2000))) : QVariant();
        // A third due: soon, overdue or at the end of its life.
        if (i % 3 == 0) {
            // Item 9 gives 3 % 3 = 0 and is soon due, item 3 gives 1 and is overdue, item 6 gives
            // 2 and is at the end of its life.
            switch ((i / 3) % 3) {
            // 0 to 13 days ahead, so always inside the notice period.
            case 0: next = day(pick(kPreNotify)); break;
            case 1: next = day(-1 - pick(60)); break;
            default:
                // Ended between today and 99 days ago. The service date is moved at least 30 days
                // ahead, so that the end of life alone makes the item due.
                life = day(-pick(100));
                next = day(30 + pick(200));
                break;
            }
        }
        // Values follow the column list above by position. HolderUserID is 0 for every item, so a
        // holder is told apart by name and contact address, and NotificationSent starts at 0.
        w.add({i, 1 + pick(kTypes), QStringLiteral("EQ-%1").arg(i, 6, 10, QLatin1Char('0')),
               QStringLiteral("SN%1").arg(100000 + i), QStringLiteral("Pressure gauge 0-%1 bar, glycerine filled").arg(pick(400)),
               QStringLiteral("MX-%1").arg(pick(90)), 3, QStringLiteral("Store %1").arg(pick(30)), pick(5) ? 1 + pick(200) : 0,
               next, life, QStringLiteral("Holder %1").arg(holder, 4, 10, QLatin1Char('0')),
               QStringLiteral("h%1.%2@zavora.org").arg(holder).arg(token(engine)), 0, 0, day(-2000)});
    }
    w.flush();
    t.commit();
}

// Every item back at stage 0, as the batch found it.
void resetStages()
{
    // The condition limits the update to rows whose stage was changed.
    zavbench::SeedConnection(zav::gMainConnection()).exec(QStringLiteral("UPDATE tblIMTE_ItemsRegister SET NotificationSent = 0 WHERE NotificationSent <> 0"));
}

// The rows the last selection read.
qint64 selected = -1;

void readSelection()
{
    zav::db::Recordset rs;
    // Takes the same day and notice period as dueItems(), since the two row counts are compared.
    rs.open(zav::gMainConnection(), zav::IMTEServiceNoticesQuery(zav::gMainConnection().dialect(), kNow, kPreNotify));
    // Every field of every row is read, so the time covers fetching the data and not just running
    // the statement.
    const int fields = rs.fieldCount();
    selected = 0;
    for (; !rs.eof(); rs.moveNext(), ++selected)
        for (int f = 0; f < fields; ++f)
            benchmark::DoNotOptimize(rs.value(f));
}

// The rows the selection gives now, counted by the engine.
qint64 dueItems(QString* why)
{
    return MainStatementRows(zav::IMTEServiceNoticesQuery(zav::gMainConnection().dialect(), kNow, kPreNotify), why);
}

QString selectedEveryRow()
{
    QString why;
    const qint64 due = dueItems(&why);
    // A selection that never ran leaves selected at -1 and fails here, as does a query that finds
    // nothing due.
    if (due <= 0 || selected != due)
        return QStringLiteral("%1 items read of the %2 due %3").arg(selected).arg(due).arg(why);
    return QString();
}

RegisterBench& bench()
{
    // One description serves the selection check and batchRun(), so both work on the same
    // database. It has no loads, only the check. The number of items is read from the environment
    // when this is first called.
    static RegisterBench b{
        .key = QStringLiteral("IMTENotices"),
        .title = QStringLiteral("equipment notice batch, its selecting query"),
        .pgDatabase = QStringLiteral("zavbench_imtenotices"),
        .items = items(),
        .fill = fill,
        .columns = {},
        .loads = [] { return QList<RegisterLoad>(); },
        .checks = {{QStringLiteral("selection"), readSelection}},
        .checkStatements = {{QStringLiteral("selection"), [](const zav::db::SqlDialect& d) {
                                 return QStringList{zav::IMTEServiceNoticesQuery(d, kNow, kPreNotify)};
                             }}},
        .checkMeasured = {{QStringLiteral("selection"), selectedEveryRow}}};
    return b;
}

void batchRun(benchmark::State& state, Engine engine)
{
    // The mail server is tried only if the register opened, and a failure of either ends the run
    // before any program setting is changed.
    if (!OpenRegisterMain(state, bench(), engine) || !UseBenchSmtpServer(state))
        return;
    // Must stay in scope for the whole run, so that the batch sees the day from which the stored
    // dates were counted.
    zav::sys::FixedClock clock(kNow);
    zav::gIMTEPreNotify = kPreNotify;
    // A new record drops whatever an earlier benchmark left in the current user.
    zav::gCurrentUser = zav::UserRecord();
    zav::gCurrentUser.UserID = kBatchUser;
    zav::ui::ScopedScriptedPrompt prompt;
    resetStages();
    QString why;
    // Counted before the batch writes any stage, so it describes the state from which the batch
    // starts.
    const qint64 due = dueItems(&why);
    // Earlier rounds have left messages under the same token. If 5,000 had arrived before and
    // 10,000 are there afterwards, this run delivered 5,000.
    const qsizetype before = DeliveredNotices(token(engine));
    int sent = 0;
    // sent keeps the result of the last iteration while the arrivals are counted over the whole
    // loop, so the comparison below fits a run of one iteration.
    for (auto _ : state)
        sent = zav::SendIMTEServiceNotices(zav::notices::kSendNow);
    const qsizetype delivered = DeliveredNotices(token(engine)) - before;
    // Read before the stages are reset below, which would bring this count to 0.
    const int told = zav::db::scalar(zav::gMainConnection(),
                                     QStringLiteral("SELECT COUNT(*) FROM tblIMTE_ItemsRegister WHERE NotificationSent <> 0"))
                         .toInt();
    resetStages();
    // A message to each holder, arrived, and every due item's stage stored.
    if (!prompt->boxes().isEmpty())
        state.SkipWithError(prompt->boxes().front().text.toStdString().c_str());
    else if (sent != holders() || delivered != sent || due <= 0 || told != due)
        NotMeasured(state, QStringLiteral("%1 messages to %2 holders, %3 arrived, %4 of %5 due items told %6")
                               .arg(sent)
                               .arg(holders())
                               .arg(delivered)
                               .arg(told)
                               .arg(due)
                               .arg(why));
    // PrintIMTENoticeSummary() looks these counters up as :messages and :items, so the names have
    // to match.
    state.counters["messages"] = sent;
    state.counters["items"] = told;
}

}  // namespace

void RegisterIMTENoticeBenchmarks()
{
    RegisterRegisterBenchmarks(bench());
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const std::string name = zav::db::engineName(engine).toStdString();
        // The engine is captured by value, because the benchmark runs after this loop has ended.
        RegisterPair("BM_IMTENoticeBatch/" + name, [engine](benchmark::State& s) { batchRun(s, engine); },
                     "BM_IMTENoticeBatchFloor/" + name,
                     [engine](benchmark::State& s) { SendPrebuiltNotices(s, token(engine)); });
    }
}

void PrintIMTENoticeSummary(const QMap<QString, double>& timesMs, const QMap<QString, double>& counters)
{
    std::printf("\nSummary (equipment notice batch, %d items of %d holders, a third due, answer No, loopback SMTP; "
                "the batch against the mail layer sending the same messages pre-built, and its selecting query "
                "against the same statement through the engine's own client; goal ratio of medians <= 1.25x)\n",
                items(), holders());
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const QString name = zav::db::engineName(engine);
        const Rounds batch = RoundsOf(timesMs, QStringLiteral("BM_IMTENoticeBatch/") + name);
        const Rounds floor = RoundsOf(timesMs, QStringLiteral("BM_IMTENoticeBatchFloor/") + name);
        // These names are built from the key IMTENotices and the check name selection in bench().
        // If either changes there but not here, no rounds are found and the line is left out.
        const Rounds select = RoundsOf(timesMs, QStringLiteral("BM_IMTENoticesCheck/") + name + QStringLiteral("/selection"));
        const Rounds bare = RoundsOf(timesMs, QStringLiteral("BM_IMTENoticesCheckBare/") + name + QStringLiteral("/selection"));
        // Printed ahead of the test for the batch, so the query's result appears even when the
        // batch was skipped for want of a mail server.
        if (select.count > 0 && bare.count > 0)
            std::printf("  %-10s selecting query: %s\n", qPrintable(name), qPrintable(PairText(select, bare, 1.25)));
        if (batch.count == 0 || floor.count == 0) {
            std::printf("  %-10s batch skipped (needs the SMTP test server%s)\n", qPrintable(name),
                        engine == Engine::PostgreSQL ? " and a PostgreSQL server" : "");
            continue;
        }
        const Rounds messages = RoundsOf(counters, QStringLiteral("BM_IMTENoticeBatch/") + name, QStringLiteral(":messages"));
        const Rounds told = RoundsOf(counters, QStringLiteral("BM_IMTENoticeBatch/") + name, QStringLiteral(":items"));
        std::printf("  %-10s %5.0f messages, %6.0f items told: %s\n", qPrintable(name), messages.median, told.median,
                    qPrintable(PairText(batch, floor, 1.25)));
    }
}

}  // namespace zavbench
