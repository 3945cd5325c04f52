/*
 * Reads, saves, deletes and bulk-inserts the rows of tblADI_Register. Dates are stored as ISO text
 * but carried in ADIRecord as short-date text, so helpers convert in both directions. Adding or
 * changing a single row runs in a transaction around a RowSave: the reference is settled first,
 * then the fields are written and the transaction is committed. The batch writer instead numbers
 * its rows in memory and groups them into multi-row inserts, inside a transaction that its caller
 * owns. Single saves show failures in a box and return 0, while the batch writer lets exceptions
 * through to its caller.
 */
#include "surveillance/ADIRegister.h"
#include "surveillance/ADIDetailsRules.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/ReferenceSeries.h"
#include "core/RowAsRead.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/Prompt.h"

#include <optional>

namespace zav {

int gCurrentADIID = 0;

namespace {

const QString kPrefixSetting = QStringLiteral("ADIReferencePrefix");
// Tells ReferenceToStore which table, key and column to work on. Both single saves use it; the
// batch writer names the same table and column itself.
const ReferenceColumn kReferences{QStringLiteral("tblADI_Register"), QStringLiteral("ADIID"),
                                  QStringLiteral("ADIReference"), kPrefixSetting};

// Null, empty and unreadable stored dates all give "", so the record's date texts are either a
// proper short date or empty.
QString shortDateOf(const QVariant& value)
{
    const QString iso = value.toString();
    return sys::dateFromIso(iso).isValid() ? sys::toShortDate(iso) : QString();
}

// The ISO date of a short-date text, "" when it holds none.
QString isoOf(const QString& shortDate)
{
    const QString typed = shortDate.trimmed();
    if (typed.isEmpty())  // no date, without reading the locale's format
        return QStringLiteral("");
    return sys::fromShortDate(typed);
}

// The record's planned start as ISO text; a record without one cannot be
// stored.
QString plannedStartOf(const ADIRecord& r)
{
    const QString iso = isoOf(r.PlannedStart);
    // UpdateADI catches this and shows it in its box; from ADIBatchWriter::add it reaches the
    // writer's caller.
    if (iso.isEmpty())
        throw db::DbError(QStringLiteral("13"), QStringLiteral("Type mismatch: the planned start is no date."));
    return iso;
}

// Gives id 42 as " <42>", the tail of an error box. A failed add shows <0>, and a failed delete
// through UpdateADI shows the negative id it was called with.
QString idSuffix(int id)
{
    return QStringLiteral(" <%1>").arg(id);
}

// A new cancelled activity has no actual dates.
bool clearedOnAdd(bool adding, const ADIRecord& r, const char* column)
{
    // Goes by the column name, so ActualStart and ActualEnd match and PlannedEnd does not. A
    // stored activity being changed keeps its actual dates even when it is cancelled here.
    return adding && r.Cancelled && QLatin1String(column).startsWith(QLatin1String("Actual"));
}

// The columns but key and reference, as UpdateADI writes them: an empty
// date is left out (none on a new row, the stored one kept otherwise).
QList<QPair<QString, QVariant>> fieldsOf(const ADIRecord& r, const QString& plannedStart, bool adding)
{
    // The planned start arrives already converted, because it is required and plannedStartOf has
    // checked it; the three dates in the loop below are optional.
    QList<QPair<QString, QVariant>> f{
        {QStringLiteral("ADICompany"), r.ADICompany},       {QStringLiteral("ADILead"), r.ADILead},
        {QStringLiteral("fADITypeID"), r.ADITypeID},        {QStringLiteral("fZAVSystemID"), r.SystemID},
        {QStringLiteral("fDepartmentID"), r.DepartmentID},  {QStringLiteral("fLocationID"), r.LocationID},
        {QStringLiteral("fProjectID"), r.ProjectID},        {QStringLiteral("PlannedStart"), plannedStart},
    };
    // Each date has one of three outcomes: a cleared one is written as null even if the record
    // holds a date, a filled one as ISO text, and an empty one gets no entry. So an update through
    // here cannot blank a stored date, whereas SaveADIRow can blank the actual ones.
    for (const auto& [column, value] : {std::pair{"PlannedEnd", &r.PlannedEnd}, std::pair{"ActualStart", &r.ActualStart},
                                        std::pair{"ActualEnd", &r.ActualEnd}}) {
        const QString iso = isoOf(*value);
        const bool cleared = clearedOnAdd(adding, r, column);
        if (cleared)
            f << qMakePair(QString::fromLatin1(column), QVariant());
        else if (!iso.isEmpty())
            f << qMakePair(QString::fromLatin1(column), QVariant(iso));
    }
    // ReplaceTabs gets an empty replacement here, while SaveADIRow passes a space for the same two
    // columns.
    f << qMakePair(QStringLiteral("PlannedScope"), QVariant(ReplaceTabs(r.PlannedScope, QString()).trimmed()))
      << qMakePair(QStringLiteral("KeyFindings"), QVariant(ReplaceTabs(r.KeyFindings, QString()).trimmed()))
      << qMakePair(QStringLiteral("Cancelled"), QVariant(r.Cancelled ? 1 : 0))
      << qMakePair(QStringLiteral("Discontinued"), QVariant(r.Discontinued ? 1 : 0));
    return f;
}

// Key and reference are not among these columns, so the caller has to set them on rs itself.
void writeFields(db::Recordset& rs, const ADIRecord& r, const QString& plannedStart, bool adding)
{
    for (const auto& [column, value] : fieldsOf(r, plannedStart, adding))
        rs.setValue(column, value);
}

}  // namespace

// Both outputs are reset first. A missing activity therefore leaves a record with only ADIID set
// and an empty snapshot, and a failure part way leaves the fields read so far. The type is an
// inner join, so an activity whose type is gone reads as missing; the other names are left joins
// and just come back empty.
void GetADIDetails(int id, ADIRecord& r, RowAsRead* read)
{
    r = ADIRecord();
    r.ADIID = id;
    if (read)
        *read = RowAsRead();
    try {
        db::Recordset rs;
        rs.open(gMainConnection(),
                QStringLiteral(
                    "SELECT tblADI_Register.*, tblZAV_Systems.SystemName, tblZAV_OfficeLocations.Location,"
                    " tblZAV_OfficeDepartments.DepartmentName, tblZAV_Jobs.ProjectNumber"
                    " FROM ((((tblADI_Register INNER JOIN tblADI_Types ON tblADI_Types.ADITypeID = tblADI_Register.fADITypeID)"
                    " LEFT JOIN tblZAV_Systems ON tblZAV_Systems.SystemID = tblADI_Register.fZAVSystemID)"
                    " LEFT JOIN tblZAV_OfficeLocations ON tblZAV_OfficeLocations.LocationID = tblADI_Register.fLocationID)"
                    " LEFT JOIN tblZAV_OfficeDepartments ON tblZAV_OfficeDepartments.DepartmentID = tblADI_Register.fDepartmentID)"
                    " LEFT JOIN tblZAV_Jobs ON tblZAV_Jobs.ProjectID = tblADI_Register.fProjectID"
                    " WHERE tblADI_Register.ADIID = ?"),
                {id});
        if (rs.eof())
            return;
        // Taken from the same row as the fields below, so a later save compares its changes with
        // what the caller was shown.
        if (read)
            *read = RowAsReadOf(gMainConnection(), rs, QStringLiteral("tblADI_Register"));
        const auto text = [&rs](const char* name) { return rs.text(QLatin1String(name)); };
        // A null id or flag becomes 0, so an activity without a system or project holds 0 in the
        // record.
        const auto number = [&rs](const char* name) { return rs.value(QLatin1String(name)).toInt(); };
        r.ADIReference = text("ADIReference");
        r.ADICompany = text("ADICompany");
        r.ADILead = text("ADILead");
        r.ADITypeID = number("fADITypeID");
        r.SystemID = number("fZAVSystemID");
        r.SystemName = text("SystemName");
        r.LocationID = number("fLocationID");
        r.Location = text("Location");
        r.DepartmentID = number("fDepartmentID");
        r.DepartmentName = text("DepartmentName");
        r.ProjectNumber = text("ProjectNumber");
        r.ProjectID = number("fProjectID");
        r.PlannedScope = text("PlannedScope");
        r.PlannedStart = shortDateOf(rs.value(QStringLiteral("PlannedStart")));
        r.PlannedEnd = shortDateOf(rs.value(QStringLiteral("PlannedEnd")));
        r.ActualStart = shortDateOf(rs.value(QStringLiteral("ActualStart")));
        r.ActualEnd = shortDateOf(rs.value(QStringLiteral("ActualEnd")));
        r.KeyFindings = text("KeyFindings");
        r.Cancelled = number("Cancelled") != 0;
        r.Discontinued = number("Discontinued") != 0;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get ADI Details"), error, idSuffix(id));
    }
}

// The register's raw writer, which no window calls: at the level of the
// plan generator that does.
const LevelLimit kUpdateADI{"UpdateADI", kLevelOfficer, Writes{"tblADI_Register"}.deletingFrom({"tblADI_Register"})};

// The sign of id picks the action: 0 adds, a positive id changes that activity, a negative one
// deletes. UpdateADI(-42, ...) deletes activity 42 and returns 42, even if it was already gone. A
// result of 0 means nothing was stored.
int UpdateADI(int id, const ADIRecord& r, RowAsRead& read)
{
    const Permit permit = kUpdateADI.open(QStringLiteral("ZAV - Update ADI"));
    if (!permit)
        return 0;
    try {
        db::Connection& conn = gMainConnection();
        if (id < 0) {
            db::Recordset gone;
            gone.open(conn, QStringLiteral("SELECT * FROM tblADI_Register WHERE ADIID = ?"), {-id});
            if (!gone.eof())
                gone.deleteCurrent();
            return -id;
        }
        // An activity that no longer exists ends the save quietly with 0; SaveADIRow adds it again
        // instead.
        if (id > 0 && !db::scalar(conn, QStringLiteral("SELECT ADIID FROM tblADI_Register WHERE ADIID = ?"), {id}).isValid())
            return 0;
        db::Transaction transaction(conn);
        RowSave save(conn, QStringLiteral("tblADI_Register"), QStringLiteral("ADIID"), id, read,
                     QStringLiteral("The activity no longer exists."));
        db::Recordset& rs = save.rs();

        // Converted before a key or reference is drawn, so a record without a planned start fails
        // before any number is worked out.
        const QString plannedStart = plannedStartOf(r);
        if (id == 0) {
            rs.setValue(QStringLiteral("ADIID"), db::nextKey(conn, QStringLiteral("tblADI_Register"), QStringLiteral("ADIID")));
            const QDate planned = sys::dateFromIso(plannedStart);
            const bool generated = r.ADIReference.isEmpty();
            // The generator is passed only when the record has no reference of its own; otherwise
            // the given text is what ReferenceToStore works on.
            const std::optional<QString> reference = ReferenceToStore(
                conn, kReferences, planned, 0, ReplaceTabs(r.ADIReference.trimmed(), QStringLiteral("-")),
                generated ? std::function([&planned] { return GetNextADIReference(planned); }) : nullptr,
                QStringLiteral("ZAV - Get Next ADI Reference"));
            // Without a reference no row may be added: the new row is cancelled and the
            // transaction is left without a commit.
            if (!reference) {
                rs.cancelUpdate();
                return 0;
            }
            rs.setValue(QStringLiteral("ADIReference"), *reference);
        } else {
            const QDate stored = sys::dateFromIso(save.asRead(QStringLiteral("PlannedStart")).toString());
            const QDate planned = sys::dateFromIso(plannedStart);
            QString reference = ReplaceTabs(r.ADIReference, QStringLiteral("-"));
            // Only a change of the two-digit year touches the reference; moving the start within
            // the same year keeps it. An unreadable stored start also leaves it as given.
            if (stored.isValid() && stored.year() % 100 != planned.year() % 100)
                reference = ADIReferenceForYear(reference, GetZAVSetting(kPrefixSetting), stored, planned);
            // An unchanged reference skips this call. A changed one is passed with the activity's
            // own id and no generator, and the text itself is stored below, not the return value.
            if (save.asRead(QStringLiteral("ADIReference")).toString() != reference)
                ReferenceToStore(conn, kReferences, planned, id, reference, nullptr);
            rs.setValue(QStringLiteral("ADIReference"), reference);
        }
        writeFields(rs, r, plannedStart, id == 0);
        save.update();
        const int stored = rs.value(QStringLiteral("ADIID")).toInt();
        transaction.commit();
        return stored;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Update ADI"), error, idSuffix(id));
    }
    return 0;
}

// Works out the next reference from those already stored with the prefix of the planned start, and
// reserves nothing: two calls with no save between them give the same answer. On failure the box
// has already been shown and the result is empty, which the saves take as a reason to stop.
std::optional<QString> GetNextADIReference(const QDate& plannedStart)
{
    try {
        const ReferenceSeries series = ExpandReferencePrefix(GetZAVSetting(kPrefixSetting), plannedStart);
        return NextReferenceInSeries(series, ReferencesBeginningWith(gMainConnection(), QStringLiteral("tblADI_Register"),
                                                                     QStringLiteral("ADIReference"), series.prefix));
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Next ADI Reference"), error);
        return std::nullopt;
    }
}

// Every level adds an activity; a stored one changes as its dialog's locks
// allow for the stored level: nothing for a User, the identifier for an
// Administrator alone, and the planning of a completed or cancelled activity.
const LevelLimit kSaveStoredADI{"SaveADIRow (a stored activity)", kLevelOfficer, Writes{"tblADI_Register"}};
const LevelLimit kSaveLockedADIFields{"SaveADIRow (its identifier, or its planning once completed or cancelled)",
                                      kLevelAdministrator, Writes{"tblADI_Register"}};
// Opened in two cases: for an activity with an empty snapshot, and for changes that the lock table
// leaves open at kLevelUser.
const OpenRoutine kOpenSaveADIRow{"SaveADIRow (a new activity, or what a User's dialog leaves open)",
                                  "every level adds an activity", Writes{"tblADI_Register"}};

namespace {

// Whether the stored level may make the changes the save would write over
// the row as read; refused, a box says who may.
Permit adiChangeAllowed(const ADIValues& v, const RowAsRead& read)
{
    // With no snapshot there is nothing to compare, so the activity counts as new.
    if (read.row.isEmpty())
        return kOpenSaveADIRow.open();
    // The values compared below must be formed just as SaveADIRow writes them. If trimming or tab
    // replacement differed between the two, an untouched field could count as changed and call for
    // a higher level.
    const auto changes = [&read](const char* field, const QVariant& value) {
        return ChangesFieldAsRead(read, QLatin1String(field), value);
    };
    const auto noTabs = [](const QString& text) { return ReplaceTabs(text.trimmed(), QString()); };
    const QString keyFindings = ReplaceTabs(v.keyFindings, QStringLiteral(" ")).trimmed();
    // Actual dates are kept only for an activity with key findings that is not cancelled. Emptying
    // the findings thus also empties the actual dates, and stored ones then count as changed too.
    const bool completed = !keyFindings.isEmpty() && !v.cancelled;
    const auto actual = [completed](const QDate& day) {
        return completed && day.isValid() ? QVariant(sys::isoDate(day)) : QVariant();
    };
    const bool identifier = changes("ADIReference", noTabs(v.reference));
    // These fields are locked as one group, so a change to a single one of them needs the level
    // for all.
    const bool planning =
        changes("ADICompany", noTabs(v.company)) || changes("ADILead", noTabs(v.lead)) || changes("fADITypeID", v.typeID)
        || changes("fZAVSystemID", v.systemID) || changes("fLocationID", v.locationID)
        || changes("fDepartmentID", v.departmentID) || changes("fProjectID", v.projectID)
        || changes("PlannedScope", ReplaceTabs(v.scope, QStringLiteral(" ")).trimmed())
        || changes("PlannedStart", sys::isoDate(v.plannedStart)) || changes("PlannedEnd", sys::isoDate(v.plannedEnd));
    const bool findings = changes("KeyFindings", keyFindings);
    const bool actuals = changes("ActualStart", actual(v.actualStart)) || changes("ActualEnd", actual(v.actualEnd));
    const bool flags = changes("Cancelled", v.cancelled) || changes("Discontinued", v.discontinued);
    // The state the dialog locked by: as it read the activity.
    const bool closed = !read.value(QStringLiteral("KeyFindings")).toString().trimmed().isEmpty()
                        || read.value(QStringLiteral("Cancelled")).toInt() != 0;
    int needed = kLevelAdministrator;
    // Tries the lower levels in rising order and takes the first whose locks leave every changed
    // group open; if neither does, the Administrator level stays. The first three members are
    // locks and are negated, the last two are permissions and are not. A save that changes nothing
    // passes at kLevelUser.
    for (int level : {kLevelUser, kLevelOfficer}) {
        const ADILocks l = ADILockTable(level, closed, false);
        if ((!identifier || !l.identifierLocked) && (!planning || !l.planningLocked)
            && (!findings || !l.keyFindingsLocked) && (!actuals || l.actualsByRule) && (!flags || l.flagsEnabled)) {
            needed = level;
            break;
        }
    }
    const QString title = QStringLiteral("ZAV - Save ADI");
    if (needed >= kLevelAdministrator)
        return kSaveLockedADIFields.open(title);
    return needed < kLevelOfficer ? kOpenSaveADIRow.open() : kSaveStoredADI.open(title);
}

}  // namespace

// Returns the key the activity is stored under, which differs from id for a new activity or one
// added again, or 0 when nothing was saved. Actual dates refused by the rule end the save before
// the database is used.
int SaveADIRow(int id, const ADIValues& v, RowAsRead& read)
{
    const QString refusal =
        ADIFutureActualDatesRefusal(v.keyFindings, v.cancelled, v.actualStart, v.actualEnd, sys::today());
    if (!refusal.isEmpty()) {
        ui::msgBox(refusal, ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("ZAV - Save ADI"));
        return 0;
    }
    try {
        // A stored activity's rules are checked before anything is read; a
        // new one's user row rides with the save's own read.
        const bool checked = !read.row.isEmpty();
        // Declared out here because it is filled at one of two places: now, when there is a
        // snapshot to compare, or after the row has been opened, when there is none.
        Permit permit;
        if (checked && !(permit = adiChangeAllowed(v, read)))
            return 0;
        db::Connection& conn = gMainConnection();
        // A row gone meanwhile is added again.
        const bool stored = id > 0 && db::scalar(conn, QStringLiteral("SELECT ADIID FROM tblADI_Register WHERE ADIID = ?"),
                                                 {id}).isValid();
        db::Transaction transaction(conn);
        // Must be set up before the RowSave, whose read brings the user's row along, and is looked
        // at only afterwards.
        std::optional<StoredLevelAlong> user;
        if (!checked)
            user.emplace(conn);
        RowSave save(conn, QStringLiteral("tblADI_Register"), QStringLiteral("ADIID"), stored ? id : 0, read,
                     QStringLiteral("The activity no longer exists."));
        // The first point at which a new activity's permit can be decided; a refusal leaves before
        // any field is set, with the transaction uncommitted.
        if (!checked && !(permit = kOpenSaveADIRow.open(*user)))
            return 0;
        db::Recordset& rs = save.rs();
        const auto noTabs = [](const QString& text) { return ReplaceTabs(text.trimmed(), QString()); };
        // True for a new activity and also for one deleted meanwhile, which then gets a new key.
        if (save.adding()) {
            // A reference of blanks counts as none, and only then is the generator passed.
            const QString typed = v.reference.trimmed();
            const std::optional<QString> reference = ReferenceToStore(
                conn, kReferences, v.plannedStart, 0, typed,
                typed.isEmpty() ? std::function([&v] { return GetNextADIReference(v.plannedStart); }) : nullptr,
                QStringLiteral("ZAV - Get Next ADI Reference"));
            if (!reference)
                return 0;
            rs.setValue(QStringLiteral("ADIID"), db::nextKey(conn, QStringLiteral("tblADI_Register"), QStringLiteral("ADIID")));
            rs.setValue(QStringLiteral("ADIReference"), *reference);
        } else {
            // The year in the reference is not adjusted here as it is in UpdateADI: the text given
            // is stored even when the planned start moves to another year.
            const QString reference = noTabs(v.reference);
            if (save.asRead(QStringLiteral("ADIReference")).toString() != reference)
                ReferenceToStore(conn, kReferences, v.plannedStart, id, reference, nullptr);
            rs.setValue(QStringLiteral("ADIReference"), reference);
        }
        rs.setValue(QStringLiteral("ADICompany"), noTabs(v.company));
        rs.setValue(QStringLiteral("ADILead"), noTabs(v.lead));
        rs.setValue(QStringLiteral("fADITypeID"), v.typeID);
        rs.setValue(QStringLiteral("fZAVSystemID"), v.systemID);
        rs.setValue(QStringLiteral("fLocationID"), v.locationID);
        rs.setValue(QStringLiteral("fDepartmentID"), v.departmentID);
        rs.setValue(QStringLiteral("fProjectID"), v.projectID);
        const QString keyFindings = ReplaceTabs(v.keyFindings, QStringLiteral(" ")).trimmed();
        rs.setValue(QStringLiteral("PlannedScope"), ReplaceTabs(v.scope, QStringLiteral(" ")).trimmed());
        rs.setValue(QStringLiteral("KeyFindings"), keyFindings);
        rs.setValue(QStringLiteral("PlannedStart"), sys::isoDate(v.plannedStart));
        rs.setValue(QStringLiteral("PlannedEnd"), sys::isoDate(v.plannedEnd));
        const bool completed = !keyFindings.isEmpty() && !v.cancelled;
        // Null is written unless the activity is completed, which wipes dates stored earlier. With
        // findings "Done" and cancelled set, completed is false and both dates become null.
        rs.setValue(QStringLiteral("ActualStart"), completed && v.actualStart.isValid() ? QVariant(sys::isoDate(v.actualStart)) : QVariant());
        rs.setValue(QStringLiteral("ActualEnd"), completed && v.actualEnd.isValid() ? QVariant(sys::isoDate(v.actualEnd)) : QVariant());
        rs.setValue(QStringLiteral("Cancelled"), v.cancelled ? 1 : 0);
        rs.setValue(QStringLiteral("Discontinued"), v.discontinued ? 1 : 0);
        save.update();
        const int saved = rs.value(QStringLiteral("ADIID")).toInt();
        transaction.commit();
        return saved;
    } catch (const std::exception& error) {
        ui::msgBox(describeError(error).description, ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("ZAV - Save ADI"));
    }
    return 0;
}

namespace {

// The columns a batch writes, key and reference first.
const QStringList& batchColumns()
{
    // The order is a contract with ADIBatchWriter::add, which appends its values by position. The
    // size, 17, also sets the number of placeholders per row and the point at which a batch is
    // full.
    static const QStringList columns{QStringLiteral("ADIID"),        QStringLiteral("ADIReference"),
                                     QStringLiteral("ADICompany"),   QStringLiteral("ADILead"),
                                     QStringLiteral("fADITypeID"),   QStringLiteral("fZAVSystemID"),
                                     QStringLiteral("fDepartmentID"), QStringLiteral("fLocationID"),
                                     QStringLiteral("fProjectID"),   QStringLiteral("PlannedStart"),
                                     QStringLiteral("PlannedEnd"),   QStringLiteral("ActualStart"),
                                     QStringLiteral("ActualEnd"),    QStringLiteral("PlannedScope"),
                                     QStringLiteral("KeyFindings"),  QStringLiteral("Cancelled"),
                                     QStringLiteral("Discontinued")};
    return columns;
}

// Rows per INSERT: few enough bound values for either engine.
constexpr int kBatchRows = 50;

}  // namespace

// Asks for the next key once; add then counts up in memory instead of asking for each row. Another
// insert during the run could take a key this writer has yet to hand out.
ADIBatchWriter::ADIBatchWriter(db::Connection& connection) : connection_(connection)
{
    nextKey_ = db::nextKey(connection_, QStringLiteral("tblADI_Register"), QStringLiteral("ADIID"));
}

// Sends nothing: rows still waiting are dropped unless flush was called.
ADIBatchWriter::~ADIBatchWriter() = default;

// For records that carry their own dates as short-date text; throws when the planned start is
// missing or no date.
int ADIBatchWriter::add(const ADIRecord& r)
{
    return add(r, plannedStartOf(r), isoOf(r.PlannedEnd));
}

// Queues one row and returns its key, which may be before the row has been sent. Both dates are
// ISO text and are used in place of those in the record; the start also decides the reference's
// prefix.
int ADIBatchWriter::add(const ADIRecord& r, const QString& plannedStart, const QString& plannedEnd)
{
    QString reference = ReplaceTabs(r.ADIReference.trimmed(), QStringLiteral("-"));
    if (r.ADIReference.isEmpty()) {
        // A run adds many activities on each date: the series of a date is
        // worked out once.
        auto known = seriesOfStart_.constFind(plannedStart);
        if (known == seriesOfStart_.constEnd())
            known = seriesOfStart_.insert(plannedStart, ExpandReferencePrefix(prefix(), sys::dateFromIso(plannedStart)));
        const ReferenceSeries& series = *known;
        // Kept by prefix, since several dates can share one. The stored references are read only
        // the first time a prefix occurs; after that each new one follows from the last handed
        // out, because rows still waiting are not in the table to be found. With 017 the highest
        // stored, the first new one is 018 and the next, worked out from 018 alone, is 019.
        auto last = lastReference_.find(series.prefix);
        if (last == lastReference_.end()) {
            // Held until the run's transaction ends, so that the series
            // counted on stays the run's own.
            HoldReferencePrefix(connection_, QStringLiteral("tblADI_Register"), series.prefix);
            const QStringList stored = ReferencesBeginningWith(connection_, QStringLiteral("tblADI_Register"),
                                                               QStringLiteral("ADIReference"), series.prefix);
            last = lastReference_.insert(series.prefix, NextReferenceInSeries(series, stored));
        } else {
            *last = NextReferenceInSeries(series, {*last});
        }
        reference = *last;
    }
    const qint64 key = nextKey_++;
    // In the order of batchColumns(), each as UpdateADI adds it.
    const auto date = [](const QString& iso) { return iso.isEmpty() ? QVariant() : QVariant(iso); };
    const auto actual = [&](const QString& shortDate) { return r.Cancelled ? QVariant() : date(isoOf(shortDate)); };
    // One value for each column, in the same order: swapping two ids, such as department and
    // location, would store them in the wrong columns without an error. Empty dates are bound as
    // null, because a row cannot leave out a placeholder the way fieldsOf leaves out a column.
    pending_ << key << reference << r.ADICompany << r.ADILead << r.ADITypeID << r.SystemID << r.DepartmentID
             << r.LocationID << r.ProjectID << plannedStart << date(plannedEnd) << actual(r.ActualStart)
             << actual(r.ActualEnd) << ReplaceTabs(r.PlannedScope, QString()).trimmed()
             << ReplaceTabs(r.KeyFindings, QString()).trimmed() << (r.Cancelled ? 1 : 0) << (r.Discontinued ? 1 : 0);
    // Rows are appended whole, so the size is always a multiple of 17 and a batch goes out at 850
    // values, which is 50 rows.
    if (pending_.size() >= kBatchRows * batchColumns().size())
        flush();
    return int(key);
}

// Has to be called after the last add and before the commit, since a last batch of fewer than 50
// rows is sent only here. With nothing waiting it does nothing.
void ADIBatchWriter::flush()
{
    if (pending_.isEmpty())
        return;
    // The division is exact: 34 waiting values make 2 rows, and so two groups of 17 placeholders
    // in the statement.
    const int rows = int(pending_.size() / batchColumns().size());
    const QString one = QLatin1Char('(') + QStringList(batchColumns().size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    // With the run's next exchange: however many rows, no exchange of their own.
    connection_.execAlongWithNext(QStringLiteral("INSERT INTO tblADI_Register (%1) VALUES %2")
                         .arg(batchColumns().join(QLatin1Char(',')), QStringList(rows, one).join(QLatin1Char(','))),
                     pending_);
    // Emptied so that the next flush does not insert the same rows again.
    pending_.clear();
}

const QString& ADIBatchWriter::prefix()
{
    // A flag marks the setting as read, because the setting may itself be empty and would
    // otherwise be read again for each new date.
    if (!prefixRead_) {
        prefix_ = GetZAVSetting(kPrefixSetting);
        prefixRead_ = true;
    }
    return prefix_;
}

// Swaps the year part of a reference when its activity moves to another year; the text after the
// prefix is kept.
QString ADIReferenceForYear(const QString& reference, const QString& prefixSetting, const QDate& oldStart,
                            const QDate& newStart)
{
    // Without the year mark the prefix is the same in every year, so there is nothing to swap.
    if (!prefixSetting.contains(QStringLiteral("%YY%")))
        return reference;
    const QString oldPrefix = ExpandReferencePrefix(prefixSetting, oldStart).prefix;
    // A reference that does not begin with the old year's prefix, such as one typed freely, is
    // left alone. The empty prefix needs its own test, because every text begins with it and the
    // new prefix would simply be put in front.
    if (oldPrefix.isEmpty() || !reference.startsWith(oldPrefix, Qt::CaseInsensitive))
        return reference;
    // With prefixes A24- and A25-, the reference A24-017 loses its first 4 characters and becomes
    // A25-017. The number is carried over, not drawn anew, which is why UpdateADI passes the
    // changed reference to ReferenceToStore.
    return ExpandReferencePrefix(prefixSetting, newStart).prefix + reference.mid(oldPrefix.size());
}

}  // namespace zav
