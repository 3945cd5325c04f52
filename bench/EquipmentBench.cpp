// The equipment register at 100,000 items and 300,000 service records, a
// third of the items held by users: GetIMTEItems filling the panel's grid
// model with the default filter, with a holder criterion and sorted by every
// sortable column, against the same statement (IMTERegisterQuery) through
// the engine's own client; and the due checks CheckOutstandingIMTEItems(-1)
// and GetOutstandingIMTEItems for a holder of 1,000 items beside their bare
// statements.
#include "EquipmentBench.h"
#include "RegisterBench.h"

#include <benchmark/benchmark.h>

#include "core/Connections.h"
#include "core/Globals.h"
#include "core/schema/ZavSchema.h"
#include "equipment/EquipmentGrid.h"
#include "equipment/EquipmentRegisterQuery.h"
#include "equipment/IMTEVocabulary.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"

namespace zavbench {

namespace {

using zav::db::Connection;

// Fills an equipment database and describes to the shared register bench what to time on it.
// fill() writes all rows in one transaction, loads() pairs each GetIMTEItems call with its bare
// statement, and EquipmentRegisterBench() adds the two due checks. Each check leaves its result in
// a static variable that its checkMeasured function reads later, so a check has to run before it
// is judged. An empty text from such a function means the measurement counts.
constexpr int kItems = 100000;
constexpr int kRecordsPerItem = 3;
constexpr int kHolderUsers = 33;  // users 1-33 hold a third of the items, about 1,000 each
// Has to lie within 1 to kHolderUsers. User 7 gets the items where (i / 3) % 33 is 6, that is 18,
// 117, 216 and so on, 1,010 in all.
constexpr int kBusyHolder = 7;
const char* const kHolders[] = {"Site Store", "Workshop", "Lab North", "Lab South", "Yard Crew", "Survey Team"};
// Found in two of the six names above, Lab North and Lab South, so the criterion keeps about a
// third of the items.
const char* const kSought = "Lab";

void fill(Connection& c)
{
    zav::ZavSchema().create(c);
    zav::db::Transaction t(c);
    BenchPick pick;
    WritePlaces(c, 10, 10, 300);
    WriteRows(c, "tblZAV_UserAccess", {"UserID", "UserName", "ZAVAccessLevel", "Active"}, kHolderUsers,
              [](int i) { return QVariantList{i, QStringLiteral("Holder %1").arg(i), 0, 1}; });
    WriteProcedures(c, 40);
    WriteRows(c, "tblIMTE_ItemTypes",
              {"ItemTypeID", "ItemTypeName", "Category", "fServiceTypeRequired", "RecommendedInterval", "fControllingDocID", "Active"},
              60, [](int i) {
                  // Type 3 gets category D, service type 1, an interval of 182 and document 4. Odd
                  // types point to documents 2 to 40, within the count given to WriteProcedures;
                  // even types get 0.
                  return QVariantList{i, QStringLiteral("Type %1").arg(i, 2, 10, QLatin1Char('0')), QString(QChar(u'A' + i % 4)),
                                      1 + i % 3, (i % 3 == 0) ? 182 : 365, i % 2 ? i % 40 + 1 : 0, 1};
              });
    RowWriter items(c, QStringLiteral("tblIMTE_ItemsRegister"),
                    QStringLiteral("ItemID,fItemTypeID,ItemIdentifier,ItemDescription,ItemSerialNo,ItemModelNo,"
                                   "ItemManufacturer,ItemOwner,PurchaseDate,LifeExpiryDate,HolderUserID,HolderName,"
                                   "HolderContact,CurrentLocation,fProjectID,HolderHistory,ServiceDays,IntervalReason,"
                                   "LastServiceDone,LastServicedBy,NextServiceDue,CurrentStatusID,Notes,NotificationSent")
                        .split(QLatin1Char(',')));
    for (int i = 1; i <= kItems; ++i) {
        // A third of the items are held by users, a thousand or so each.
        const int user = i % 3 == 0 ? 1 + (i / 3) % kHolderUsers : 0;
        // Falls between 2000 and 3199; the next service is put 365 days later for every item,
        // whatever interval its type has.
        const int last = 2000 + pick(1200);
        // Values are matched to the column names above by position, so a column added there needs
        // its value at the same place here.
        items.add({i, 1 + pick(60), QStringLiteral("EQ-%1").arg(i, 6, 10, QLatin1Char('0')),
                   QStringLiteral("Pressure gauge 0-%1 bar").arg(10 * (1 + pick(40))), QStringLiteral("SN%1").arg(pick(900000)),
                   QStringLiteral("M-%1").arg(pick(300)), QStringLiteral("Maker %1").arg(pick(50)),
                   QStringLiteral("Owner %1").arg(pick(20)), benchDay(pick(2000)),
                   pick(5) == 0 ? QVariant(benchDay(2500 + pick(2000))) : QVariant(), user,
                   QString::fromLatin1(kHolders[pick(6)]), QStringLiteral("holder%1@example.com").arg(pick(200)),
                   QStringLiteral("Store %1").arg(pick(30)), pick(301), QStringLiteral("[01/01/2024]   New Holder"),
                   pick(10) == 0 ? 91 : 0, pick(10) == 0 ? QStringLiteral("Heavy use") : QString(), benchDay(last),
                   QStringLiteral("Provider %1").arg(pick(25)), benchDay(last + 365), 1 + pick(7), QStringLiteral("Kept in case."),
                   pick(4)});
    }
    // The items are flushed before their service records are written, and both writers before the
    // commit, so that the transaction holds every row.
    items.flush();
    RowWriter records(c, QStringLiteral("tblIMTE_ServiceRecords"),
                      QStringLiteral("RecordID,fItemID,DateSent,DateOfService,DateReturned,InspectorName").split(QLatin1Char(',')));
    for (int i = 1; i <= kItems * kRecordsPerItem; ++i) {
        const int sent = pick(3000);
        // Records 1 to 3 belong to item 1, record 4 to item 2 and record 300,000 to item 100,000.
        // Sent, serviced and returned dates are always in that order.
        records.add({i, 1 + (i - 1) / kRecordsPerItem, benchDay(sent), benchDay(sent + 3), benchDay(sent + 5),
                     QStringLiteral("Provider %1").arg(pick(25))});
    }
    records.flush();
    t.commit();
}

zav::IMTEFilter byDefault()
{
    zav::IMTEFilter f;
    // The filter starts from the program's own reset, so the default load follows whatever
    // ResetIMTEFilter sets.
    zav::ResetIMTEFilter(f);
    return f;
}

QList<RegisterLoad> loads()
{
    return FilterLoads<zav::IMTEFilter>(
        zav::EquipmentGrid(), QStringLiteral("holder contains \"%1\"").arg(QLatin1String(kSought)), byDefault(),
        [](zav::IMTEFilter& f) {
            // The criterion needs both its flag and its text.
            f.UseCriterion[zav::IMTEFilter::kHolder] = true;
            f.Holder = QString::fromLatin1(kSought);
        },
        [](zav::ui::GridModel& m, const zav::IMTEFilter& f, const QString& sort) { zav::GetIMTEItems(m, f, sort, QString()); },
        [](const zav::IMTEFilter& f, const QString& sort, const zav::db::SqlDialect& d) {
            // Filter and sort are the ones given to GetIMTEItems above, so that both sides ask for
            // the same rows in the same order.
            return Inlined(d, [&](QVariantList& params) {
                return zav::IMTERegisterQuery(f, sort, d, false, zav::IMTEToday(), params);
            });
        });
}

QDateTime now()
{
    // Reads the clock at each call, so a statement is built for the moment it is asked for.
    return zav::sys::now();
}

}  // namespace

RegisterBench EquipmentRegisterBench()
{
    RegisterBench b{.key = QStringLiteral("IMTE"),
                    .title = QStringLiteral("equipment register, GetIMTEItems"),
                    .pgDatabase = QStringLiteral("zavbench_imte"), .items = kItems, .fill = fill,
                    .columns = zav::EquipmentGrid().gridColumns(), .loads = loads};
    // Must stay equal to the 14 passed to the bare statements below, or the two sides would look
    // for items due within different periods.
    zav::gIMTEPreNotify = 14;
    // What the checks found in their last call.
    static bool outstanding = false;
    // Static because the functions stored in b run after this one has returned; -1 means the check
    // has not listed anything yet.
    static int listed = -1;
    const QString check = QStringLiteral("CheckOutstandingIMTEItems(-1)");
    b.checks << std::pair<QString, std::function<void()>>(check, [] {
        outstanding = zav::CheckOutstandingIMTEItems(-1);
        benchmark::DoNotOptimize(outstanding);
    });
    b.checkStatements.insert(check, [](const zav::db::SqlDialect& d) {
        return QStringList{zav::CheckOutstandingIMTEQuery(-1, d, now(), 14)};
    });
    // A third of the items are due: the batch would list some.
    b.checkMeasured.insert(check, [] { return outstanding ? QString() : QStringLiteral("no item found due"); });
    const QString holder = QStringLiteral("GetOutstandingIMTEItems");
    b.checks << std::pair<QString, std::function<void()>>(holder, [] {
        // Each call fills a new grid, so setting up the columns is part of the time.
        zav::ui::GridModel grid;
        grid.setColumns(zav::EquipmentGrid().gridColumns());
        listed = zav::GetOutstandingIMTEItems(grid, kBusyHolder);
        benchmark::DoNotOptimize(listed);
    });
    b.checkStatements.insert(holder, [](const zav::db::SqlDialect& d) {
        return QStringList{zav::OutstandingIMTEQuery(kBusyHolder, d, now(), 14)};
    });
    b.checkMeasured.insert(holder, [] {
        QString why;
        // The rows are counted again by the engine and compared with the last listing. A count of
        // 0 fails even if the listing is also 0, because an empty result would measure nothing.
        const qint64 due = MainStatementRows(
            zav::OutstandingIMTEQuery(kBusyHolder, zav::gMainConnection().dialect(), now(), 14), &why);
        if (due <= 0 || listed != due)
            return QStringLiteral("%1 items listed of the holder's %2 due %3").arg(listed).arg(due).arg(why);
        return QString();
    });
    return b;
}

}  // namespace zavbench
