// The corrective-action panel's register at 100,000 actions (modules 2, 3, 4
// and 6 with their parent items, locations, departments, jobs, systems and
// action types): GetAllActions filling the panel's grid model with the
// default filter, with a title search and sorted by every column that has an
// order, and GetModuleActions filling a module's grid, against the same
// statements (AllActionsQuery, ModuleActionsQuery) through the engine's own
// client.
#include "ActionsBench.h"
#include "RegisterBench.h"

#include "actionservice/ActionsFilter.h"
#include "actionservice/ActionsGrid.h"
#include "actionservice/ActionsRegister.h"
#include "core/schema/ZavSchema.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <functional>
#include <random>

namespace zavbench {

namespace {

using zav::db::Connection;

constexpr int kActions = 100000;
// The title word the search looks for: one action in 40 has it.
const char* const kSearchWord = "scaffold";

// Writes the lookup and parent tables before the actions, all in one transaction. The row counts
// here and the ranges drawn for the actions belong together: change one and the other has to
// follow.
void fill(Connection& c)
{
    zav::ZavSchema().create(c);
    zav::db::Transaction t(c);
    BenchPick pick;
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
    // The search word stands at index 10 and titles take words[i % 40], so actions 10, 50, 90 and
    // so on have it: 2,500 of the 100,000. Another list length would change that share, hence the
    // check.
    static_assert(std::size(words) == 40);

    {
        RowWriter w(c, QStringLiteral("tblZAV_Systems"),
                 {QStringLiteral("SystemID"), QStringLiteral("SystemCode"), QStringLiteral("SystemName"),
                  QStringLiteral("Active")});
        // Only ids 4 to 6 are written here, while the actions draw their system from 1 to 6.
        for (int i = 4; i <= 6; ++i)
            w.add({i, QStringLiteral("ISO %1").arg(27000 + i), QStringLiteral("System %1").arg(i), 1});
    }
    // The id is one ahead of i: for i from 1 to 20 the ids are 2 to 21, and the actions draw 1 to
    // 21.
    WriteRows(c, "tblZAV_OfficeLocations", {"LocationID", "Location", "Active"}, 20,
              [](int i) { return QVariantList{i + 1, QStringLiteral("Office %1").arg(i), 1}; });
    // The actions draw 0 to 15 for the department and 0 to 300 for the job below. A 0 matches none
    // of the rows written here, so a few actions lack one or the other.
    WriteRows(c, "tblZAV_OfficeDepartments", {"DepartmentID", "DepartmentName", "Active"}, 15,
              [](int i) { return QVariantList{i, QStringLiteral("Department %1").arg(i), 1}; });
    WriteRows(c, "tblZAV_Jobs", {"ProjectID", "ProjectNumber", "ProjectName", "Active"}, 300,
              [](int i) { return QVariantList{i, QStringLiteral("J-%1").arg(1000 + i), QStringLiteral("Project %1").arg(i), 1}; });
    WriteRows(c, "tblZAV_ActionsType", {"ActionTypeID", "ActionType", "ArisingFrom", "Active"}, 12,
              [](int i) { return QVariantList{i, QStringLiteral("Action type %1").arg(i), i % 5, 1}; });
    // The four parent tables hold 5000, 3000, 2000 and 500 rows, the same numbers the actions pick
    // from, so each parent id drawn has its row. References are padded to five digits: 42 becomes
    // "IR-00042".
    WriteRows(c, "tblZAV_ImprovementsRegister", {"SIRID", "SIRReference"}, 5000,
              [](int i) { return QVariantList{i, QStringLiteral("IR-%1").arg(i, 5, 10, QLatin1Char('0'))}; });
    WriteRows(c, "tblHSE_IncidentsHazardsRegister", {"IHID", "IHReference"}, 3000,
              [](int i) { return QVariantList{i, QStringLiteral("IH-%1").arg(i, 5, 10, QLatin1Char('0'))}; });
    WriteRows(c, "tblRisk_ItemsRegister", {"ROItemID", "ROReference"}, 2000,
              [](int i) { return QVariantList{i, QStringLiteral("RO-%1").arg(i, 5, 10, QLatin1Char('0'))}; });
    WriteRows(c, "tblZAV_Meetings", {"MeetingID", "MeetingName"}, 500,
              [](int i) { return QVariantList{i, QStringLiteral("Review meeting %1").arg(i)}; });

    RowWriter w(c, QStringLiteral("tblZAV_ActionsRegister"), ActionRowColumns());
    for (int i = 1; i <= kActions; ++i) {
        // 40 % improvement requests, 30 % incidents, 20 % risks, 10 % reviews.
        const int share = i % 10;
        // By the last digit of i: 23 gives module 4, 25 gives 6, 28 gives 3 and 29 gives 2. The
        // shares are therefore exact, not drawn.
        const int module = share < 4 ? 4 : share < 7 ? 6 : share < 9 ? 3 : 2;
        const int raised = pick(3000);
        const bool closed = pick(20) == 0;
        // A closed action always has a reply. Of the open ones about a quarter do, which makes
        // some 29 % replied in all.
        const bool replied = closed || pick(4) == 0;
        const QString person = QString::fromLatin1(people[pick(8)]);
        // A few risk actions outside every system drop out of the register.
        const int system = module == 2 ? -1 : module == 3 && pick(50) == 0 ? 0 : 1 + pick(6);
        // The braces evaluate their entries from left to right, so the picks are drawn in column
        // order, and an added pick shifts those after it. The values must keep the order of
        // ActionRowColumns(). Just one of the four parent ids is set, the one of the action's
        // module. One action in ten has no due date; the others fall due 14 to 73 days after being
        // raised, and closed ones were closed after 30.
        w.add({i, module, benchDay(raised),
               QStringLiteral("Action %1: check the %2 at area %3").arg(i).arg(QLatin1String(words[i % kWords])).arg(pick(90)),
               QStringLiteral("Inspect, repair and report back on item %1; record the result in the log. ").repeated(2).arg(i),
               module == 2 ? QVariant(QStringLiteral("MR-%1").arg(pick(500))) : QVariant(QString()), person,
               person.section(QLatin1Char(' '), 0, 0).toLower() + QStringLiteral("@example.com"),
               QStringLiteral("Department %1").arg(1 + pick(15)),
               pick(10) ? QVariant(benchDay(raised + 14 + pick(60))) : QVariant(QString()), pick(4),
               replied ? QVariant(QStringLiteral("Done as asked; evidence filed.")) : QVariant(QString()),
               closed ? 1 : 0, closed ? QVariant(benchDay(raised + 30)) : QVariant(QString()), 1 + pick(12),
               module == 4 ? 1 + pick(5000) : 0, module == 6 ? 1 + pick(3000) : 0, module == 3 ? 1 + pick(2000) : 0,
               module == 2 ? 1 + pick(500) : 0, pick(21) + 1, pick(16), pick(301), 0, system, 1 + pick(8)});
    }
    // Rows still held by the writer have to go out before the commit, or they would miss the
    // transaction.
    w.flush();
    t.commit();
}

// Each filter is reset to its defaults and then copied, so the loads don't depend on later changes
// to the global records.
QList<RegisterLoad> loads()
{
    zav::ResetCorrectiveActionsFilter();
    const zav::ActionsFilter byDefault = zav::gCorrectiveActionsFilter;
    // The last two functions take the same filter and sort order, one filling the grid and one
    // giving the statement, so both sides of the comparison do the same query.
    QList<RegisterLoad> loads = FilterLoads<zav::ActionsFilter>(
        zav::ActionsGrid(), QStringLiteral("title contains \"%1\"").arg(QLatin1String(kSearchWord)), byDefault,
        [](zav::ActionsFilter& f) {
            f.Flags[zav::ActionsFilter::kTitle] = true;
            f.ActionTitle = QString::fromLatin1(kSearchWord);
        },
        [](zav::ui::GridModel& m, const zav::ActionsFilter& f, const QString& sort) { zav::GetAllActions(m, f, sort, 0); },
        [](const zav::ActionsFilter& f, const QString& sort, const zav::db::SqlDialect& d) {
            return Inlined(d, [&](QVariantList& params) { return zav::AllActionsQuery(f, sort, d, params); });
        });
    // A module's grid (the improvement panel's), here of every request.
    zav::ResetSIRActionsFilter();
    const zav::ActionsFilter module = zav::gSIRActionsFilter;
    const zav::ZavModule improvements = zav::ZavModule::NonConformanceAndImprovement;
    // The lambdas capture by value because they are run after loads() has returned, when
    // references to its locals would dangle.
    loads << RegisterLoad{QStringLiteral("module"), QStringLiteral("GetModuleActions, the actions of every improvement request"),
                          [module, improvements](zav::ui::GridModel& m) {
                              zav::GetModuleActions(m, improvements, module, zav::kDefaultSortOrder, 0);
                          },
                          [module, improvements](const zav::db::SqlDialect& d) {
                              return Inlined(d, [&](QVariantList& params) {
                                  return zav::ModuleActionsQuery(improvements, module, zav::kDefaultSortOrder, d, params);
                              });
                          }};
    return loads;
}

}  // namespace

// fill and loads are handed over as functions, so nothing is written or reset here. The item count
// is the same constant that fill() loops to. Designated initialisers must keep the order in which
// RegisterBench declares its members.
RegisterBench ActionsRegisterBench()
{
    return RegisterBench{.key = QStringLiteral("Actions"),
                         .title = QStringLiteral("corrective-actions register"),
                         .pgDatabase = QStringLiteral("zavbench_actions"), .items = kActions, .fill = fill,
                         .columns = zav::ActionsGridColumns(), .loads = loads};
}

}  // namespace zavbench
