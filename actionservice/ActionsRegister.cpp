/*
 * Loads, counts, saves and filters corrective actions, all kept in one table whose module number
 * says which parent a row belongs to. An action of a review hangs on a meeting; the others hang on
 * an improvement, incident or risk item described by a ParentJoin, and the joins, conditions and
 * saved links are built from that description. Grid loads turn an ActionsFilter into SQL, run it
 * and hand the recordset to FillGridRows. Saving first settles whether the user's level allows the
 * changes against the row as read, then writes through RowSave; alerts are a separate call that
 * needs the stored action's ID.
 */
#include "actionservice/ActionsRegister.h"

#include "core/AccessRights.h"
#include "core/ConfigStores.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "core/RegisterLoader.h"
#include "core/RowAsRead.h"
#include "core/RowFields.h"
#include "core/TextHelpers.h"
#include "lists/ReferenceLists.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"
#include "users/UserAlerts.h"

#include <QDate>
#include <QHash>

#include <iterator>
#include <memory>
#include <optional>

namespace zav {

int gCurrentActionID = 0;
int gActionModuleNo = -1;
int gActionParentID = 0;

namespace {

const QString kActions = QStringLiteral("tblZAV_ActionsRegister");

// Qualifies the column with its table, since the queries built from it join several tables.
QString act(const char* column)
{
    return kActions + QLatin1Char('.') + QLatin1String(column);
}

// A stored ISO date for the screen; "" unless it holds a valid date.
QString shortDateOrEmpty(const QVariant& value)
{
    if (value.isNull())
        return {};
    const QString text = value.toString();
    if (!sys::dateFromIso(text).isValid())
        return {};
    return sys::toShortDate(text);
}

// Turns a priority's name into the number stored in PriorityLevel; a mapped value that is no
// number gives 0.
int priorityNumber(const QString& name)
{
    return MapPriority(name).toInt();
}

// Outstanding: open with no reply.
QString outstandingCondition(const db::SqlDialect& d)
{
    return d.isEmptyText(act("ActionReply")) + QStringLiteral(" AND ") + act("Closed") + QStringLiteral(" = 0");
}

// Due before the given day; an action without a date is never due.
QString dueBefore(const db::SqlDialect& d, const QDate& day)
{
    // ByWhen can hold empty text, which in a text comparison sorts before every date, so the test
    // for '' keeps undated actions from counting as due. The day itself is excluded: callers pass
    // the day after the last one they want.
    return QStringLiteral("(%1 IS NOT NULL AND %1 <> '' AND %1 < %2)").arg(act("ByWhen"), d.dateLiteral(day));
}

// Both ends are included. A Null date fails both comparisons, so switching on a date range also
// drops the rows that have no such date.
QString rangeCondition(const db::SqlDialect& d, const QString& column, const QDate& from, const QDate& to)
{
    return QStringLiteral("(%1 >= %2 AND %1 <= %3)").arg(column, d.dateLiteral(from), d.dateLiteral(to));
}

// The criteria every actions grid applies, in the filter's order; the
// reference condition is the caller's.
QStringList commonCriteria(const ActionsFilter& f, const db::SqlDialect& d, const QString& referenceCondition,
                           QueryParams& params)
{
    // Each switch in Flags turns on one criterion, and most criteria also need a usable value: a
    // switch that is on with an empty text or an ID below 1 adds nothing.
    QStringList where;
    QStringList priorities;
    // One alternative for each digit found in PrioritySet: "02" gives (PriorityLevel = 0 OR
    // PriorityLevel = 2). An empty set adds no condition, so it shows every priority rather than
    // none.
    for (int level = 0; level <= 3; ++level)
        if (f.PrioritySet.contains(QChar(u'0' + level)))
            priorities << QStringLiteral("%1 = %2").arg(act("PriorityLevel")).arg(level);
    if (!priorities.isEmpty())
        where << QLatin1Char('(') + priorities.join(QStringLiteral(" OR ")) + QLatin1Char(')');

    const auto& on = f.Flags;
    // An action stored with location 0 belongs to no single place and passes whatever location is
    // chosen: a filter on 4 keeps the rows with 0 and with 4. The department criterion below works
    // the same way.
    if (on[0] && f.LocationID >= 1)
        where << QStringLiteral("(%1 = 0 OR %1 = %2)").arg(act("fLocationID")).arg(f.LocationID);
    if (on[1] && !f.ProjectNo.isEmpty())
        where << ContainsCondition(d, QStringLiteral("tblZAV_Jobs.ProjectNumber"), f.ProjectNo, params);
    if (on[2] && !f.ProjectName.isEmpty())
        where << ContainsCondition(d, QStringLiteral("tblZAV_Jobs.ProjectName"), f.ProjectName, params);
    // The caller builds this condition because the column holding the reference depends on the
    // module. Switch 3 alone decides whether it is applied.
    if (on[3])
        where << referenceCondition;
    if (on[5] && !f.ActionTitle.isEmpty())
        where << ContainsCondition(d, act("ActionTitle"), f.ActionTitle, params);
    if (on[6] && !f.AssignedTo.isEmpty())
        where << ContainsCondition(d, act("ByWho"), f.AssignedTo, params);
    if (on[7])
        where << rangeCondition(d, act("DateRaised"), f.RaisedFrom, f.RaisedTo);
    if (on[8])
        where << rangeCondition(d, act("ByWhen"), f.ActionByFrom, f.ActionByTo);
    if (on[9])
        where << rangeCondition(d, act("DateClosed"), f.ClosedFrom, f.ClosedTo);
    // The type must match as a whole, unlike the text criteria around it, which look for a part.
    if (on[10] && !f.ActionType.isEmpty())
        where << d.ciEquals(QStringLiteral("tblZAV_ActionsType.ActionType"), params.bind(f.ActionType));
    if (on[11] && !f.ByDepartment.isEmpty())
        where << ContainsCondition(d, act("ByDepartment"), f.ByDepartment, params);
    if (on[15] && f.DepartmentID >= 1)
        where << QStringLiteral("(%1 = 0 OR %1 = %2)").arg(act("fDepartmentID")).arg(f.DepartmentID);

    // The first setting that is on wins. Outstanding and overdue both demand Closed = 0, so closed
    // actions stay hidden under them even when IncludeClosed is set. The overdue limit is
    // tomorrow, exclusive: on 10 May it takes actions due on 10 May or earlier.
    if (f.OutstandingOnly)
        where << outstandingCondition(d);
    else if (f.ShowOverdue)
        where << QLatin1Char('(') + dueBefore(d, sys::today().addDays(1)) + QStringLiteral(" AND ")
                     + outstandingCondition(d) + QLatin1Char(')');
    else if (!f.IncludeClosed)
        where << act("Closed") + QStringLiteral(" = 0");
    return where;
}

// Columns shared by both grid queries. A query that selects them must also join the type,
// location, department, job, document and systems tables, which is what kTypeJoin, kTailJoins and
// the separate systems join provide.
const char* const kCommonColumns =
    "tblZAV_ActionsRegister.ActionID, tblZAV_ActionsRegister.ModuleNo, tblZAV_ActionsRegister.DateRaised,"
    " tblZAV_ActionsRegister.ActionTitle, tblZAV_ActionsRegister.ActionDescription,"
    " tblZAV_ActionsRegister.MeetingReference, tblZAV_ActionsRegister.ByWho, tblZAV_ActionsRegister.ByWhoEmail,"
    " tblZAV_ActionsRegister.ByDepartment, tblZAV_ActionsRegister.ByWhen, tblZAV_ActionsRegister.fIssuedBy,"
    " tblZAV_ActionsRegister.PriorityLevel, tblZAV_ActionsRegister.ActionReply, tblZAV_ActionsRegister.Closed,"
    " tblZAV_ActionsRegister.DateClosed, tblZAV_ActionsRegister.fLocationID, tblZAV_ActionsRegister.fDepartmentID,"
    " tblZAV_OfficeLocations.Location, tblZAV_OfficeDepartments.DepartmentName, tblZAV_Jobs.ProjectID,"
    " tblZAV_Jobs.ProjectNumber, tblZAV_Jobs.ProjectName, tblZAV_DocInfoRegister.DocCode,"
    " tblZAV_DocInfoRegister.DocTitle, tblZAV_ActionsType.ActionType, tblZAV_Systems.SystemName";

// Left joins, so an action without a location, department, job or document still gives its row.
// The systems table is left out here because the two grid queries join it differently, one with
// LEFT and one with INNER. Each text starts with a space so that it can be appended directly.
const char* const kTailJoins =
    " LEFT JOIN tblZAV_OfficeLocations ON tblZAV_ActionsRegister.fLocationID = tblZAV_OfficeLocations.LocationID"
    " LEFT JOIN tblZAV_OfficeDepartments"
    " ON tblZAV_ActionsRegister.fDepartmentID = tblZAV_OfficeDepartments.DepartmentID"
    " LEFT JOIN tblZAV_Jobs ON tblZAV_ActionsRegister.fProjectID = tblZAV_Jobs.ProjectID"
    " LEFT JOIN tblZAV_DocInfoRegister ON tblZAV_ActionsRegister.fQADocID = tblZAV_DocInfoRegister.CatalogueID";

// Kept apart from the tail joins because the parent joins go between them, and GetActionDetails
// needs this one without the tail.
const char* const kTypeJoin =
    " LEFT JOIN tblZAV_ActionsType ON tblZAV_ActionsRegister.fActionType = tblZAV_ActionsType.ActionTypeID";

// Describes how actions of one module link to their parent item: foreignKey is a column of the
// actions table, while table, key and reference name the parent's table, its ID column and its
// readable reference. For kSIRParent the join reads tblZAV_ActionsRegister.fSIRID =
// tblZAV_ImprovementsRegister.SIRID.
struct ParentJoin
{
    ZavModule module;
    const char* table;
    const char* key;
    const char* reference;
    const char* foreignKey;
};

// These three objects are told apart by address in the code that writes links, so pass pointers to
// them and never copies.
constexpr ParentJoin kSIRParent{ZavModule::NonConformanceAndImprovement, "tblZAV_ImprovementsRegister", "SIRID",
                                 "SIRReference", "fSIRID"};
constexpr ParentJoin kIHParent{ZavModule::AccidentIncidentAndHazard, "tblHSE_IncidentsHazardsRegister", "IHID",
                               "IHReference", "fIHID"};
// The column names differ on the two sides here: fRiskID in the actions table points to ROItemID
// in the parent's.
constexpr ParentJoin kRiskParent{ZavModule::RiskAndOpportunity, "tblRisk_ItemsRegister", "ROItemID", "ROReference",
                                 "fRiskID"};
// The register's modules in the order its switches 12-14 name them.
constexpr const ParentJoin* kParents[] = {&kSIRParent, &kIHParent, &kRiskParent};

// The parent item of a corrective action's module; nullptr for any other.
const ParentJoin* parentOf(std::optional<ZavModule> module)
{
    // An empty optional equals no module, so an unknown module number falls through to nullptr. So
    // does LeadershipAndCommitment, whose parent is a meeting, which is why callers test for it
    // separately.
    for (const ParentJoin* p : kParents)
        if (module == p->module)
            return p;
    return nullptr;
}

QString moduleIs(ZavModule module)
{
    return act("ModuleNo") + QStringLiteral(" = ") + QString::number(ModuleNo(module));
}

QString parentColumn(const ParentJoin& p, const char* column)
{
    return QLatin1String(p.table) + QLatin1Char('.') + QLatin1String(column);
}

// Builds a left join, so actions of other modules, whose column for this parent holds 0, are kept
// with Null parent columns.
QString parentJoin(const ParentJoin& p)
{
    return QStringLiteral(" LEFT JOIN %1 ON %2 = %3")
        .arg(QLatin1String(p.table), act(p.foreignKey), parentColumn(p, p.key));
}

}  // namespace

void GetActionDetails(int actionID, ActionRecord& record)
{
    // Starts from an empty record so that nothing of a previously shown action survives. The
    // requested ID is set before the read, so it is there even when the action is not found or the
    // read fails.
    record = ActionRecord();
    record.ActionID = actionID;
    try {
        db::Connection& conn = gMainConnection();
        db::Recordset rs;
        // All three parents are joined at once because the action's module is only known after the
        // row is read; the module then decides which parent's columns are used.
        rs.open(conn,
                QStringLiteral("SELECT tblZAV_ActionsRegister.*, tblZAV_ActionsType.ActionType,"
                               " tblZAV_ImprovementsRegister.SIRID, tblZAV_ImprovementsRegister.SIRReference,"
                               " tblHSE_IncidentsHazardsRegister.IHID, tblHSE_IncidentsHazardsRegister.IHReference,"
                               " tblRisk_ItemsRegister.ROItemID, tblRisk_ItemsRegister.ROReference,"
                               " tblZAV_OfficeLocations.Location, tblZAV_OfficeDepartments.DepartmentName,"
                               " tblZAV_Jobs.ProjectNumber, tblZAV_Jobs.ProjectName, tblZAV_Systems.SystemName"
                               " FROM tblZAV_ActionsRegister")
                    + QLatin1String(kTypeJoin) + parentJoin(kSIRParent) + parentJoin(kIHParent)
                    + parentJoin(kRiskParent)
                    + QStringLiteral(
                        " LEFT JOIN tblZAV_OfficeLocations"
                        " ON tblZAV_ActionsRegister.fLocationID = tblZAV_OfficeLocations.LocationID"
                        " LEFT JOIN tblZAV_OfficeDepartments"
                        " ON tblZAV_ActionsRegister.fDepartmentID = tblZAV_OfficeDepartments.DepartmentID"
                        " LEFT JOIN tblZAV_Jobs ON tblZAV_ActionsRegister.fProjectID = tblZAV_Jobs.ProjectID"
                        " LEFT JOIN tblZAV_Systems ON tblZAV_ActionsRegister.fSystemID = tblZAV_Systems.SystemID"
                        " WHERE tblZAV_ActionsRegister.ActionID = ?"),
                {actionID});
        if (rs.eof())
            return;
        const RowFields row(rs);
        // A missing or invalid date leaves the field at the record's own default instead of
        // blanking it.
        const auto date = [&rs](const char* name, QString& field) {
            const QString value = shortDateOrEmpty(rs.value(QLatin1String(name)));
            if (!value.isEmpty())
                field = value;
        };
        record.ActionID = rs.value(QStringLiteral("ActionID")).toInt();
        row.text("ActionTitle", record.ActionTitle);
        row.text("ActionDescription", record.ActionDescription);
        date("DateRaised", record.DateRaised);
        // A Null location or department reads as none.
        record.LocationID = rs.value(QStringLiteral("fLocationID")).toInt();
        row.text("Location", record.Location);
        record.DepartmentID = rs.value(QStringLiteral("fDepartmentID")).toInt();
        row.text("DepartmentName", record.DepartmentName);
        row.text("ByWho", record.ByWho);
        row.text("ByWhoEmail", record.ByWhoEmail);
        date("ByWhen", record.ByWhen);
        record.IssuedBy = rs.value(QStringLiteral("fIssuedBy")).toInt();
        row.text("ProjectNumber", record.ProjectNumber);
        row.text("ProjectName", record.ProjectName);
        record.Closed = rs.value(QStringLiteral("Closed")).toInt() != 0;
        date("DateClosed", record.DateClosed);
        row.text("ActionType", record.ActionType);
        row.text("ByDepartment", record.ByDepartment);
        // A Null reference means that the join found no parent row, or one without a reference;
        // ParentID and ParentReference then keep their defaults.
        const auto parent = [&](const ParentJoin& p) {
            if (!rs.isNull(QLatin1String(p.reference))) {
                record.ParentID = rs.value(QLatin1String(p.key)).toInt();
                record.ParentReference = rs.text(QLatin1String(p.reference));
            }
        };
        // A review action takes its meeting from its own row. Any other known module goes through
        // its ParentJoin, and a number that names no module leaves the parent fields alone.
        const std::optional<ZavModule> module = ModuleFromNo(rs.value(QStringLiteral("ModuleNo")).toInt());
        if (module == ZavModule::LeadershipAndCommitment) {
            record.MeetingID = rs.value(QStringLiteral("fMeetingID")).toInt();
            row.text("MeetingReference", record.MeetingReference);
        } else if (const ParentJoin* p = parentOf(module)) {
            parent(*p);
        }
        row.text("ActionReply", record.ActionReply);
        // Keeps the row's values as they were read, before any editing, together with the record.
        record.StoredRow = rs.rowValues();
        // The same mapping in the other direction: no name is given, so the stored number is
        // turned into the name.
        record.Priority = MapPriority(std::nullopt, rs.value(QStringLiteral("PriorityLevel")).toInt());
        row.text("SystemName", record.SystemName);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("ZAV - Get Action Details"), e);
    }
}

int GetOpenActions(ZavModule module, int parentID)
{
    return GetOpenActions(ModuleNo(module), parentID);
}

// Counts the actions of one parent item that are not closed, whether or not they have a reply.
// Meetings are not covered, as fMeetingID is not compared.
int GetOpenActions(int moduleNo, int parentID)
{
    // Unlinked parent columns hold 0, so a parent ID of 0 would match actions that have no such
    // parent at all.
    if (parentID <= 0)
        return 0;
    try {
        db::Recordset rs;
        // The ID is compared with all three parent columns, and ModuleNo keeps equal IDs of
        // different registers apart: for incident 7, an action of improvement 7 is excluded by its
        // module number.
        rs.open(gMainConnection(),
                QStringLiteral("SELECT COUNT(*) AS n FROM tblZAV_ActionsRegister WHERE ModuleNo = ?"
                               " AND (fIHID = ? OR fSIRID = ? OR fRiskID = ?) AND Closed = 0"),
                {moduleNo, parentID, parentID, parentID});
        return rs.eof() ? 0 : rs.value(0).toInt();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("ZAV - Get Open Actions"), e);
        // A failed count gives -1, so callers can tell it from a parent with no open actions.
        return -1;
    }
}

// Tells whether the named user has at least one outstanding action. Review actions are asked about
// on their own; any other kind looks in the improvement, incident and risk modules together, not
// just in the one given.
bool CheckActions(ZavModule kind, const QString& userName, bool dueSoon)
{
    try {
        db::Connection& conn = gMainConnection();
        const db::SqlDialect& d = conn.dialect();
        QStringList where;
        if (kind == ZavModule::LeadershipAndCommitment) {
            where << moduleIs(kind);
        } else {
            QStringList modules;
            for (const ParentJoin* p : kParents)
                modules << moduleIs(p->module);
            where << QLatin1Char('(') + modules.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        }
        where << d.ciEquals(act("ByWho"), QStringLiteral("?"));
        // The limit is exclusive, so adding 3 days covers today and the next two: on 10 May it
        // finds actions due by 12 May, including those long past. Without dueSoon the date plays
        // no part and undated actions count too.
        if (dueSoon)
            where << QLatin1Char('(') + dueBefore(d, sys::today().addDays(3)) + QStringLiteral(" AND ")
                         + outstandingCondition(d) + QLatin1Char(')');
        else
            where << outstandingCondition(d);
        db::Recordset rs;
        // One row is enough to answer the question. The user's name is the only bound value,
        // matching the single "?" placed in the ByWho condition.
        rs.open(conn,
                QStringLiteral("SELECT tblZAV_ActionsRegister.ActionID FROM tblZAV_ActionsRegister WHERE ")
                    + JoinConditions(where) + d.limit(1),
                {userName.trimmed()});
        return !rs.eof();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("ZAV - Check Actions"), e);
        // A failed check reads as no actions, after the error box has been shown.
        return false;
    }
}

// Every level raises an action. On a stored one a User gives his reply
// alone; an Officer changes what the action's state leaves open (nothing of
// a closed action, nor its origin once it is assigned); an Administrator
// everything.
const LevelLimit kSaveActionBeyondReply{"SaveActionRow (beyond a User's reply)", kLevelOfficer, Writes{"tblZAV_ActionsRegister"}};
const LevelLimit kSaveActionLockedFields{"SaveActionRow (a closed action, or its origin once assigned)",
                                         kLevelAdministrator, Writes{"tblZAV_ActionsRegister"}};
const OpenRoutine kOpenSaveActionRow{"SaveActionRow (a new action, or a User's reply)",
                                     "every level raises an action and replies to it", Writes{"tblZAV_ActionsRegister"}};

namespace {

// Whether the stored level may make the changes the save would write over
// the row as read; refused, a box says who may.
Permit actionChangeAllowed(const ActionValues& v, const RowAsRead& read)
{
    // An empty row as read marks a new action, which every level may raise, so there is nothing to
    // compare.
    if (read.row.isEmpty())
        return kOpenSaveActionRow.open();
    // The save replaces tabs with spaces in the same way. Comparing the raw text instead would not
    // be comparing what gets written.
    const auto clean = [](const QString& t) { return ReplaceTabs(t, QStringLiteral(" ")); };
    const auto kept = [&read](const char* column) { return read.value(QLatin1String(column)); };
    // The box of the dialog that shows each column, with the value the save
    // writes there.
    const std::optional<ZavModule> module = ModuleFromNo(v.ModuleNo);
    const bool review = module == ZavModule::LeadershipAndCommitment;
    // Each entry pairs "box|column" with the value SaveActionRow would write there, so the two
    // must be kept in step: a dialog field added to the save needs its entry here, or changing it
    // is not weighed. For a review, system -1 and job 0 stand here because the save forces them.
    // An open action keeps its stored closing date because the save leaves that column alone.
    QList<std::pair<QString, QVariant>> writes{
        {QStringLiteral("sscboActionArisingFrom|ModuleNo"), v.ModuleNo},
        {QStringLiteral("dtpRaisedOn|DateRaised"), v.DateRaised},
        {QStringLiteral("sscboZAVSystem|fSystemID"), review ? -1 : v.SystemID},
        {QStringLiteral("sscboLocation|fLocationID"), v.LocationID},
        {QStringLiteral("sscboDepartment|fDepartmentID"), v.DepartmentID},
        {QStringLiteral("sscboJobList|fProjectID"), review ? 0 : v.ProjectID},
        {QStringLiteral("txtActionTitle|ActionTitle"), clean(v.ActionTitle)},
        {QStringLiteral("txtDetails|ActionDescription"), clean(v.ActionDescription)},
        {QStringLiteral("sscboActionType|fActionType"), v.ActionTypeID},
        {QStringLiteral("txtActionReply|ActionReply"), clean(v.ActionReply)},
        {QStringLiteral("cboPriorityLevel|PriorityLevel"), priorityNumber(v.Priority)},
        {QStringLiteral("chkActionClosed|Closed"), v.Closed},
        {QStringLiteral("dtpClosedOn|DateClosed"), v.Closed ? QVariant(v.DateClosed) : kept("DateClosed")}};
    const QString byWho = clean(v.ByWho);
    // With no assignee given, the save leaves all the assignment columns untouched, so none of
    // them is listed as a change.
    if (!byWho.isEmpty()) {
        // Decides below whether a date filled in where none was stored counts: it does when the
        // action also goes to someone else.
        const bool reassigned = ChangesFieldAsRead(read, QStringLiteral("ByWho"), byWho);
        writes.append({QStringLiteral("txtIssuedTo|ByWho"), byWho});
        // A blank department or e-mail is not written by the save, so the stored value stands in
        // and shows no change.
        writes.append({QStringLiteral("txtDepartment|ByDepartment"),
                       v.ByDepartment.trimmed().isEmpty() ? kept("ByDepartment") : QVariant(clean(v.ByDepartment))});
        writes.append({QStringLiteral("txtEmailContact|ByWhoEmail"),
                       v.ByWhoEmail.trimmed().isEmpty() ? kept("ByWhoEmail") : QVariant(clean(v.ByWhoEmail))});
        // The dialog works out a date where none is stored: no change of
        // the user's.
        writes.append({QStringLiteral("dtpActionBy|ByWhen"),
                       kept("ByWhen").toString().isEmpty() && !reassigned ? QVariant() : QVariant(v.ByWhen)});
    }
    // The parent's key in its column, 0 in the other parent columns.
    const auto link = [&writes](int meeting, const ParentJoin* parent, int parentID) {
        writes.append({QStringLiteral("sscboMeetings|fMeetingID"), meeting});
        for (const ParentJoin* p : kParents) {
            const char* list = p == &kSIRParent ? "sscboSIRList" : p == &kIHParent ? "sscboIHList" : "sscboRiskList";
            writes.append({QLatin1String(list) + QLatin1Char('|') + QLatin1String(p->foreignKey),
                           p == parent ? parentID : 0});
        }
    };
    // Follows the save's own branches: a review always writes its links, while another module
    // writes them only when a parent is chosen. Without one, the stored links stay and are not
    // compared.
    if (review)
        link(v.ParentID, nullptr, 0);
    else if (const ParentJoin* parent = parentOf(module); parent && v.ParentID > 0)
        link(0, parent, v.ParentID);

    // What the dialog locks for a User or an Officer, by the action as read.
    const bool closed = read.value(QStringLiteral("Closed")).toInt() != 0;
    // Judged by the assignee as read, not by the one being saved, so assigning an action for the
    // first time does not lock its origin in that same save.
    const bool assigned = !read.value(QStringLiteral("ByWho")).toString().isEmpty();
    static const QStringList lockedWhenClosed{
        QStringLiteral("txtActionTitle"), QStringLiteral("txtDetails"),      QStringLiteral("sscboSIRList"),
        QStringLiteral("dtpRaisedOn"),    QStringLiteral("sscboLocation"),   QStringLiteral("sscboDepartment"),
        QStringLiteral("sscboJobList"),   QStringLiteral("sscboZAVSystem"),  QStringLiteral("sscboActionType"),
        QStringLiteral("cboPriorityLevel"), QStringLiteral("dtpActionBy"),   QStringLiteral("dtpClosedOn"),
        QStringLiteral("chkActionClosed"), QStringLiteral("txtIssuedTo"),    QStringLiteral("txtDepartment"),
        QStringLiteral("txtEmailContact"), QStringLiteral("txtActionReply")};
    static const QStringList lockedWhenAssigned{QStringLiteral("sscboSIRList"), QStringLiteral("dtpRaisedOn"),
                                                QStringLiteral("sscboLocation"), QStringLiteral("sscboDepartment"),
                                                QStringLiteral("sscboJobList")};
    bool beyondReply = false;
    bool locked = false;
    // A list of places left without a choice gives 0 or -1 for none.
    const auto placeList = [](const QString& column) { return column.startsWith(QLatin1Char('f')); };
    // Sorts each changed box into one of two questions: does it go beyond the reply, and is it
    // locked in the action's present state? For a closed action only the first list is consulted;
    // for an open one the second applies once it is assigned.
    for (const QString& box : ChangedBoxesAsRead(read, writes, placeList)) {
        beyondReply = beyondReply || box != QLatin1String("txtActionReply");
        locked = locked || (closed ? lockedWhenClosed.contains(box) : assigned && lockedWhenAssigned.contains(box));
    }
    const QString title = QStringLiteral("ZAV - Save Action");
    // The stricter limit is tested first. On an open, assigned action a new raised date needs an
    // Administrator, a new title an Officer, and a new reply alone is open to all; on a closed
    // action even the reply needs an Administrator.
    if (locked)
        return kSaveActionLockedFields.open(title);
    return beyondReply ? kSaveActionBeyondReply.open(title) : kOpenSaveActionRow.open();
}

}  // namespace

// Writes a new or changed action and returns its ID, or 0 when the save is refused or fails. An
// empty read.row selects the path of a new action for the rights check, while an actionID below 1
// selects it for the column defaults, so callers must keep the two in agreement.
int SaveActionRow(int actionID, const ActionValues& v, int issuerID, ActionRowRead& read)
{
    const auto clean = [](const QString& t) { return ReplaceTabs(t, QStringLiteral(" ")); };
    try {
        // A stored action's rules are checked before anything is read; a new
        // one's user row rides with the save's own read.
        const bool stored = !read.row.isEmpty();
        // Declared out here so that the permit lasts until the function ends and is still held
        // when save.update() writes.
        Permit permit;
        if (stored && !(permit = actionChangeAllowed(v, read)))
            return 0;
        // Must exist before RowSave is made, since the user's level is fetched along with the read
        // that RowSave does. The permit can therefore only be settled after it, but still before
        // any value is set.
        std::optional<StoredLevelAlong> user;
        if (!stored)
            user.emplace(gMainConnection());
        RowSave save(gMainConnection(), QStringLiteral("tblZAV_ActionsRegister"), QStringLiteral("ActionID"), actionID,
                     read, QStringLiteral("The action no longer exists."));
        if (!stored && !(permit = kOpenSaveActionRow.open(*user)))
            return 0;
        db::Recordset& rs = save.rs();
        // The assignee as the window read it.
        const QVariant byWhoRead = actionID < 1 ? QVariant() : save.asRead(QStringLiteral("ByWho"));
        rs.setValue(QStringLiteral("ModuleNo"), v.ModuleNo);
        rs.setValue(QStringLiteral("DateRaised"), v.DateRaised);
        rs.setValue(QStringLiteral("fSystemID"), v.SystemID);
        rs.setValue(QStringLiteral("fLocationID"), v.LocationID);
        rs.setValue(QStringLiteral("fDepartmentID"), v.DepartmentID);
        rs.setValue(QStringLiteral("fProjectID"), v.ProjectID);
        // The parent's key in its column, 0 in the other parent columns.
        const auto link = [&rs](int meeting, const ParentJoin* parent, int parentID) {
            // Writing every link column, not just the chosen one, clears the old link when an
            // action moves from one parent or module to another.
            rs.setValue(QStringLiteral("fMeetingID"), meeting);
            for (const ParentJoin* p : kParents)
                rs.setValue(QLatin1String(p->foreignKey), p == parent ? parentID : 0);
        };
        const std::optional<ZavModule> module = ModuleFromNo(v.ModuleNo);
        // A review action belongs to no system or job, so the values set above are replaced by -1
        // and 0. These lines have to come after the general ones.
        if (module == ZavModule::LeadershipAndCommitment) {
            link(v.ParentID, nullptr, 0);
            // Once the action is linked to a meeting, the typed meeting reference is cleared.
            // Without a link the text stays as it is.
            if (v.ParentID > 0)
                rs.setValue(QStringLiteral("MeetingReference"), QString());
            rs.setValue(QStringLiteral("fSystemID"), -1);
            rs.setValue(QStringLiteral("fProjectID"), 0);
        } else if (const ParentJoin* parent = parentOf(module); parent && v.ParentID > 0) {
            link(0, parent, v.ParentID);
        }
        // Needed when no link was written above. GetOpenActions and the grid conditions compare
        // these columns with numbers, and Null would equal none of them.
        if (actionID < 1) {
            // Unlinked parent columns of a new row read 0, not Null.
            for (const char* column : {"fMeetingID", "fSIRID", "fIHID", "fRiskID"})
                if (rs.isNull(QLatin1String(column)))
                    rs.setValue(QLatin1String(column), 0);
        }
        rs.setValue(QStringLiteral("ActionTitle"), clean(v.ActionTitle));
        rs.setValue(QStringLiteral("ActionDescription"), clean(v.ActionDescription));
        rs.setValue(QStringLiteral("fActionType"), v.ActionTypeID);
        rs.setValue(QStringLiteral("fQADocID"), 0);
        rs.setValue(QStringLiteral("ActionReply"), clean(v.ActionReply));
        const QString byWho = clean(v.ByWho);
        if (!byWho.isEmpty()) {
            // The issuer is whoever assigned the action, so it changes only when the assignee
            // does. For a new action byWhoRead is null, so the first assignment always records the
            // issuer; saving again with the same name leaves it alone.
            if (byWhoRead.isNull() || byWhoRead.toString() != byWho)
                rs.setValue(QStringLiteral("fIssuedBy"), issuerID);
            rs.setValue(QStringLiteral("ByWho"), byWho);
            // A blank department or e-mail does not erase the stored one.
            if (!v.ByDepartment.trimmed().isEmpty())
                rs.setValue(QStringLiteral("ByDepartment"), clean(v.ByDepartment));
            if (!v.ByWhoEmail.trimmed().isEmpty())
                rs.setValue(QStringLiteral("ByWhoEmail"), clean(v.ByWhoEmail));
            rs.setValue(QStringLiteral("ByWhen"), v.ByWhen);
        }
        rs.setValue(QStringLiteral("PriorityLevel"), priorityNumber(v.Priority));
        rs.setValue(QStringLiteral("Closed"), v.Closed ? 1 : 0);
        // The closing date is written only for a closed action; reopening one leaves the earlier
        // date in its column.
        if (v.Closed)
            rs.setValue(QStringLiteral("DateClosed"), v.DateClosed);
        save.update();
        // Read after the update, so that a new action returns the ID its row has received.
        return rs.value(QStringLiteral("ActionID")).toInt();
    } catch (const db::DbError& e) {
        ui::msgBox(e.description(), ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("ZAV - Save Action"));
    } catch (const std::exception& e) {
        ui::msgBox(describeError(e).description, ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("ZAV - Save Action"));
    }
    return 0;
}

const OpenRoutine kOpenUpdateActionAlerts{"UpdateActionAlerts",
                                          "the alerts that follow a stored action, under that save", Writes{"tblZAV_UserAlerts"}};

// Brings the users' alerts into line with an action that has just been stored. Call it after
// SaveActionRow with the ID that returned; the 0 of a refused or failed save is ignored.
void UpdateActionAlerts(bool isNew, int actionID, const QString& newPriority, const QString& previousPriority,
                        bool closed)
{
    if (actionID < 1)
        return;
    const Permit permit = kOpenUpdateActionAlerts.open();
    if (!permit)
        return;
    // A new action raises alerts only when it is Critical; any other priority, and the closed
    // flag, are passed over.
    if (isNew) {
        if (newPriority == QLatin1String("Critical"))
            AlertActionUsers(actionID, priorityNumber(newPriority), 0, QStringLiteral("SET"));
        return;
    }
    // Closing comes before a change of priority, so an action closed and reprioritised in one save
    // only has its alerts cleared. On an open action any change sets them, including a lowered
    // priority, and an unchanged one does nothing.
    if (closed)
        AlertActionUsers(actionID, 0, 0, QStringLiteral("CLEAR"));
    else if (newPriority != previousPriority)
        AlertActionUsers(actionID, priorityNumber(newPriority), 0, QStringLiteral("SET"));
}

// Puts a filter back to its starting state, with only the listed switches on. Values such as the
// location, project number and dates are filled in regardless, ready for use, but take no effect
// until their switch is turned on.
void ResetActionsFilter(ActionsFilter& f, bool includeClosed, std::initializer_list<int> switchesOn)
{
    f.ActionTitle.clear();
    f.ActionType.clear();
    f.Reference.clear();
    f.ParentID = 0;
    f.ProjectName.clear();
    f.AssignedTo.clear();
    // The user's saved location is kept by name and looked up here; no saved location gives 0,
    // which the filter treats as none.
    const QString location = GetRegSetting(QStringLiteral("Location")).trimmed();
    f.LocationID = location.isEmpty() ? 0 : GetLocationID(location);
    f.DepartmentID = 0;
    f.ProjectNo = GetRegSetting(QStringLiteral("ProjectNo"));
    // A start early enough to take in practically every action, so that switching on a date range
    // does not narrow the list until the user changes its dates.
    const QDate start(1930, 1, 1);
    const QDate today = sys::today();
    f.RaisedFrom = start;
    f.ActionByFrom = start;
    f.ClosedFrom = start;
    f.RaisedTo = today;
    f.ActionByTo = today;
    f.ClosedTo = QDate(2029, 1, 1);
    f.OutstandingOnly = false;
    f.ShowOverdue = false;
    f.IncludeClosed = includeClosed;
    // All four levels are chosen, yet this still adds a condition: a row whose PriorityLevel is
    // Null or outside 0 to 3 is not shown.
    f.PrioritySet = QStringLiteral("0123");
    // Every switch is cleared before the listed ones are set, so none survives from earlier use.
    for (int i = 0; i <= 15; ++i)
        f.Flags[i] = false;
    for (int i : switchesOn)
        f.Flags[i] = true;
}

// Switches 12 to 14 choose the modules that AllActionsQuery includes, so the register starts with
// all three.
void ResetCorrectiveActionsFilter() { ResetActionsFilter(gCorrectiveActionsFilter, false, {12, 13, 14}); }
void ResetReviewActionsFilter() { ResetActionsFilter(gReviewActionsFilter, false, {}); }
// For the grids under one item, switch 3 turns on the reference condition that ties the rows to
// their parent, and closed actions are included. The caller still has to set ParentID or
// Reference, as the reset clears both.
void ResetSIRActionsFilter() { ResetActionsFilter(gSIRActionsFilter, true, {3, 12}); }
void ResetHSEActionsFilter() { ResetActionsFilter(gHSEActionsFilter, true, {3, 13}); }
void ResetRiskActionsFilter() { ResetActionsFilter(gRiskActionsFilter, true, {3, 14}); }

// Builds the grid query for one module and fills values with what it binds. The result is empty
// for a module that has neither meetings nor a ParentJoin, and callers must check for that before
// opening it.
QString ModuleActionsQuery(ZavModule module, const ActionsFilter& filter, const QString& sortText,
                           const db::SqlDialect& d, QVariantList& values, bool allSystems)
{
    QueryParams params;
    const bool review = module == ZavModule::LeadershipAndCommitment;
    const ParentJoin* parent = parentOf(module);
    if (!review && !parent)
        return {};
    const QString referenceSql = parent ? parentColumn(*parent, parent->reference) : act("MeetingReference");
    QString referenceCondition;
    // A known parent is matched exactly by its ID and takes precedence over a typed reference,
    // which is matched in part. Either applies only while switch 3 is on.
    if (filter.ParentID > 0) {
        referenceCondition = QStringLiteral("%1 = %2")
                                 .arg(review ? act("fMeetingID") : act(parent->foreignKey))
                                 .arg(filter.ParentID);
    } else if (!filter.Reference.isEmpty()) {
        referenceCondition = ContainsCondition(d, referenceSql, filter.Reference, params);
    }
    QStringList where{moduleIs(module)};
    where << commonCriteria(filter, d, referenceCondition, params);
    // Risk actions are limited to system 0 unless the caller asks for all systems; the other
    // modules are never limited this way.
    if (module == ZavModule::RiskAndOpportunity && !allSystems)
        where << act("fSystemID") + QStringLiteral(" = 0");

    QString columns = QLatin1String(kCommonColumns);
    QString parentJoinSql;
    // A copy of the grid's own sort list, so the module's reference column can be added without
    // altering the shared description.
    QList<SortColumn> sorts = ActionsGrid().sortColumns;
    if (parent) {
        columns += QStringLiteral(", %1, %2").arg(parentColumn(*parent, parent->key),
                                                  parentColumn(*parent, parent->reference));
        parentJoinSql = parentJoin(*parent);
        sorts << SortColumn{QLatin1String(parent->reference), referenceSql};
    } else {
        columns += QStringLiteral(", tblZAV_Meetings.MeetingName");
        parentJoinSql =
            QStringLiteral(" LEFT JOIN tblZAV_Meetings ON %1 = tblZAV_Meetings.MeetingID").arg(act("fMeetingID"));
    }
    // The systems join is a LEFT one, because review actions are stored with system -1 and must
    // still be listed. Its place after the other joins does not matter, but the WHERE and SELECT
    // parts rely on its being there.
    return params.finish(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM tblZAV_ActionsRegister")
                             + QLatin1String(kTypeJoin) + parentJoinSql + QLatin1String(kTailJoins)
                             + QStringLiteral(" LEFT JOIN tblZAV_Systems ON %1 = tblZAV_Systems.SystemID")
                                   .arg(act("fSystemID"))
                             + QStringLiteral(" WHERE ") + JoinConditions(where) + QStringLiteral(" ORDER BY ")
                             + BuildOrderBy(sortText, sorts, d.orderDesc(act("DateRaised")), d),
                         values);
}

QString ModuleActionsQuery(int moduleNo, const ActionsFilter& filter, const QString& sortText,
                           const db::SqlDialect& d, QVariantList& values, bool allSystems)
{
    // A number that names no module gives the same empty result as a module without a grid.
    const std::optional<ZavModule> module = ModuleFromNo(moduleNo);
    return module ? ModuleActionsQuery(*module, filter, sortText, d, values, allSystems) : QString();
}

int GetModuleActions(ui::GridModel& grid, ZavModule module, const ActionsFilter& filter, const QString& sortText,
                     int selectID, bool allSystems)
{
    return GetModuleActions(grid, ModuleNo(module), filter, sortText, selectID, allSystems);
}

// Loads one module's actions into the grid and returns what FillGridRows gives; the ZavModule
// overload ends up here too.
int GetModuleActions(ui::GridModel& grid, int moduleNo, const ActionsFilter& filter, const QString& sortText,
                     int selectID, bool allSystems)
{
    // The grid is cleared first, as the load begins, which also gives the
    // old rows' memory back before the new ones are made.
    grid.removeAll();
    try {
        db::Connection& conn = gMainConnection();
        QVariantList params;
        const QString sql = ModuleActionsQuery(moduleNo, filter, sortText, conn.dialect(), params, allSystems);
        // The missing query is raised as an error so that it takes the same way out as a failed
        // load: an error box, then an empty grid.
        if (sql.isEmpty())
            throw db::DbError(QStringLiteral("5"),
                              QStringLiteral("There is no actions grid of module %1.").arg(moduleNo));
        // Made on the heap so that the open recordset can be handed over to FillGridRows, which
        // owns it from then on.
        auto rs = std::make_unique<db::Recordset>();
        rs->open(conn, sql, params);
        return FillGridRows(grid, std::move(rs), ActionsGrid(), selectID);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("ZAV - Get Module Actions"), e);
    }
    // Reached only after an error. Filling with no rows leaves the grid empty and still gives the
    // caller a proper result.
    return FillGridRows(grid, QStringList(), 0, selectID);
}

// Builds the register's query over several modules at once. It searches by reference text only, as
// one parent ID could mean items of different registers, so filter.ParentID is not used.
QString AllActionsQuery(const ActionsFilter& filter, const QString& sortText, const db::SqlDialect& d,
                        QVariantList& values)
{
    QueryParams params;
    QStringList modules;
    // The module switches follow the order of kParents, starting at kImprovementModule. Reordering
    // either one alone would make a switch show another module's actions.
    for (int i = 0; i < int(std::size(kParents)); ++i)
        if (filter.Flags[ActionsFilter::kImprovementModule + i])
            modules << moduleIs(kParents[i]->module);
    if (modules.isEmpty())
        return {};
    QString referenceCondition;
    // The typed reference may belong to any of the three registers, so one match is enough. The
    // brackets keep the ORs together when the condition is joined with the others.
    if (!filter.Reference.isEmpty())
        referenceCondition = QLatin1Char('(')
                             + QStringList{ContainsCondition(d, parentColumn(kSIRParent, "SIRReference"), filter.Reference, params),
                                           ContainsCondition(d, parentColumn(kIHParent, "IHReference"), filter.Reference, params),
                                           ContainsCondition(d, parentColumn(kRiskParent, "ROReference"), filter.Reference, params)}
                                   .join(QStringLiteral(" OR "))
                             + QLatin1Char(')');
    QStringList where{QLatin1Char('(') + modules.join(QStringLiteral(" OR ")) + QLatin1Char(')')};
    where << commonCriteria(filter, d, referenceCondition, params);
    // Any of the three reference columns can be sorted on here, as all three parents are joined.
    QList<SortColumn> sorts = ActionsGrid().sortColumns;
    for (const ParentJoin* p : kParents)
        sorts << SortColumn{QLatin1String(p->reference), parentColumn(*p, p->reference)};
    // Unlike the query for one module, this one joins the systems table with INNER JOIN, so an
    // action whose fSystemID matches no system row is left out.
    return params.finish(
        QStringLiteral("SELECT ") + QLatin1String(kCommonColumns)
            + QStringLiteral(", tblZAV_ImprovementsRegister.SIRID, tblZAV_ImprovementsRegister.SIRReference,"
                             " tblHSE_IncidentsHazardsRegister.IHID, tblHSE_IncidentsHazardsRegister.IHReference,"
                             " tblRisk_ItemsRegister.ROItemID, tblRisk_ItemsRegister.ROReference"
                             " FROM tblZAV_ActionsRegister")
            + QLatin1String(kTypeJoin) + parentJoin(kSIRParent) + parentJoin(kIHParent) + parentJoin(kRiskParent)
            + QLatin1String(kTailJoins)
            + QStringLiteral(" INNER JOIN tblZAV_Systems ON %1 = tblZAV_Systems.SystemID").arg(act("fSystemID"))
            + QStringLiteral(" WHERE ") + JoinConditions(where) + QStringLiteral(" ORDER BY ")
            + BuildOrderBy(sortText, sorts, d.orderDesc(act("DateRaised")), d),
        values);
}

int GetAllActions(ui::GridModel& grid, const ActionsFilter& filter, const QString& sortText, int selectID)
{
    grid.removeAll();
    try {
        // With no module switched on there is nothing to ask the database, and AllActionsQuery
        // would return an empty text that must not be opened.
        if (!(filter.Flags[ActionsFilter::kImprovementModule] || filter.Flags[ActionsFilter::kIncidentModule]
              || filter.Flags[ActionsFilter::kRiskModule]))
            return FillGridRows(grid, {}, 0, selectID);
        db::Connection& conn = gMainConnection();
        auto rs = std::make_unique<db::Recordset>();
        QVariantList params;
        const QString sql = AllActionsQuery(filter, sortText, conn.dialect(), params);
        rs->open(conn, sql, params);
        return FillGridRows(grid, std::move(rs), ActionsGrid(), selectID);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("ZAV - Get All Actions"), e);
    }
    // After an error the grid ends up empty, as in GetModuleActions.
    return FillGridRows(grid, {}, 0, selectID);
}

}  // namespace zav
