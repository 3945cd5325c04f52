/*
 * Loads and saves review meetings, their types and their attendees, and fills the lists that show
 * them. The meeting readers share one joined SELECT, whose columns are addressed by position
 * through Field. Changes to a stored meeting or its attendees first open a permit, which depends
 * on whether the meeting is still pending or already held or cancelled. A new meeting is
 * remembered in memory with its planner, so SaveReviewMeeting must run before SaveMeetingAttendees
 * for that planner to store the first attendees. Routines with their own error box turn a database
 * failure into an empty, zero or false result.
 */
#include "review/MeetingsData.h"

#include "core/AccessRights.h"
#include "core/Cipher.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "core/RegisterLoader.h"
#include "core/RowAsRead.h"
#include "core/TextHelpers.h"
#include "lists/ConfigGridSaver.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Dates.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"

#include <QHash>
#include <QTime>

#include <cmath>
#include <memory>

namespace zav {

int gCurrentMeetingID = 0;

namespace {

// Separates the cells of rows built as text. A tab inside a value would shift the cells after it,
// which is why names lose their tabs when saved.
const QString kTab = QStringLiteral("\t");

// The meetings with their type (inner join: a meeting without its type is
// nowhere) and the names they point at.
const QString kMeetingsSelect = QStringLiteral(
    "SELECT tblZAV_Meetings.MeetingID, tblZAV_MeetingTypes.MeetingTypeID, tblZAV_MeetingTypes.MeetingType,"
    " tblZAV_MeetingTypes.FrequencyInWeeks, tblZAV_Meetings.MeetingName, tblZAV_Meetings.ScheduledFor,"
    " tblZAV_Meetings.HeldOn, tblZAV_Meetings.fSystemID, tblZAV_Systems.SystemName, tblZAV_Meetings.fLocationID,"
    " tblZAV_OfficeLocations.Location, tblZAV_Meetings.fDepartmentID, tblZAV_OfficeDepartments.DepartmentName,"
    " tblZAV_Meetings.fJobID, tblZAV_Jobs.ProjectNumber, tblZAV_Jobs.ProjectName, tblZAV_Meetings.KeyPoints,"
    " tblZAV_Meetings.Cancelled, tblZAV_Meetings.Discontinued");
// The left joins keep a meeting listed when its job, place or system id is 0 or points at no row;
// the names are then null. The clause is apart from the SELECT list so that GetMeetingDetails can
// put more columns between the two.
const QString kMeetingsFrom = QStringLiteral(
    " FROM tblZAV_Meetings"
    " INNER JOIN tblZAV_MeetingTypes ON tblZAV_Meetings.fMeetingTypeID = tblZAV_MeetingTypes.MeetingTypeID"
    " LEFT JOIN tblZAV_Jobs ON tblZAV_Meetings.fJobID = tblZAV_Jobs.ProjectID"
    " LEFT JOIN tblZAV_OfficeLocations ON tblZAV_Meetings.fLocationID = tblZAV_OfficeLocations.LocationID"
    " LEFT JOIN tblZAV_OfficeDepartments ON tblZAV_Meetings.fDepartmentID = tblZAV_OfficeDepartments.DepartmentID"
    " LEFT JOIN tblZAV_Systems ON tblZAV_Meetings.fSystemID = tblZAV_Systems.SystemID");
// A NULL in Cancelled would satisfy neither "= 0" nor "<> 0", so a meeting not yet held would drop
// out of the lists. SaveReviewMeeting therefore writes 0 or 1 on each save.
const QString kPending = QStringLiteral(
    " WHERE tblZAV_Meetings.HeldOn IS NULL AND tblZAV_Meetings.Cancelled = 0 ORDER BY tblZAV_Meetings.ScheduledFor");
const QString kPast = QStringLiteral(
    " WHERE tblZAV_Meetings.HeldOn IS NOT NULL OR tblZAV_Meetings.Cancelled <> 0"
    " ORDER BY tblZAV_Meetings.ScheduledFor DESC");

// Field positions of kMeetingsSelect.
enum Field {
    // The order must follow the SELECT list exactly, counting from 0: fKeyPoints is 16 and
    // fDiscontinued 18. A column inserted in the middle shifts those after it. Extra columns go at
    // the end and are read by name, as GetMeetingDetails does.
    fMeetingID, fTypeID, fMeetingType, fFrequency, fMeetingName, fScheduledFor, fHeldOn, fSystemID, fSystemName,
    fLocationID, fLocation, fDepartmentID, fDepartmentName, fJobID, fProjectNumber, fProjectName, fKeyPoints,
    fCancelled, fDiscontinued
};

// NULL counts as not set, and any number other than 0 as set, so a true stored as -1 reads like 1.
bool flagSet(const QVariant& value)
{
    return !value.isNull() && value.toDouble() != 0;
}

// Keeps NULL apart from 0: the first gives an empty cell, the second "0".
QString flagText(const QVariant& value)
{
    return value.isNull() ? QString() : QString::number(value.toLongLong());
}

// "<number> <unit>", or a single blank for no frequency.
QString frequencyText(const QVariant& weeks)
{
    QString number;
    QString unit;
    FrequencyOfWeeks(weeks.toInt(), number, unit);
    return number.isEmpty() ? QStringLiteral(" ") : number + QLatin1Char(' ') + unit;
}

// A job id of 0 or less gives no text. Number 1042 with the name Depot gives "1042 Depot"; without
// a number the name stands alone.
QString jobText(const db::Recordset& rs, int row)
{
    if (rs.valueAt(row, fJobID).toInt() <= 0)
        return QString();
    const QVariant number = rs.valueAt(row, fProjectNumber);
    const QString name = GridText(rs.valueAt(row, fProjectName));
    return number.isNull() ? name : GridText(number) + QLatin1Char(' ') + name;
}

// The grid's seventeen columns, or the combo's three, each made when shown.
QList<RowCell> meetingCells(bool combo)
{
    // These closures read the recordset only when a row is shown, long after this function has
    // returned. The recordset must therefore live as long as the cells, which is why
    // GetReviewMeetings hands both to one RecordsetRows.
    const auto field = [](int column) -> RowCell {
        return [column](const db::Recordset& rs, int row) { return GridText(rs.valueAt(row, column)); };
    };
    if (combo)
        return {field(fMeetingID), field(fMeetingType), field(fMeetingName)};
    // Both date columns share this cache. The shared pointer keeps it alive for as long as one of
    // the cells that captured it exists.
    const auto dates = std::make_shared<ShortDateCache>();
    const auto date = [dates](int column) -> RowCell {
        return [dates, column](const db::Recordset& rs, int row) { return (*dates)(rs.valueAt(row, column)); };
    };
    const auto flag = [](int column) -> RowCell {
        return [column](const db::Recordset& rs, int row) { return flagText(rs.valueAt(row, column)); };
    };
    // The order must match ReviewMeetingColumnNames, cell for cell, or values appear under the
    // wrong heading.
    return {field(fMeetingID),
            field(fMeetingType),
            [](const db::Recordset& rs, int row) { return frequencyText(rs.valueAt(row, fFrequency)); },
            field(fMeetingName),
            field(fSystemID),
            [](const db::Recordset& rs, int row) {
                const QString system = GridText(rs.valueAt(row, fSystemName));
                // A meeting whose system id matches no system has a null name here and is shown as
                // applying to all of them.
                return system.isEmpty() ? QStringLiteral("All ZAV Systems") : system;
            },
            date(fScheduledFor),
            field(fLocationID),
            field(fDepartmentID),
            field(fJobID),
            date(fHeldOn),
            flag(fCancelled),
            flag(fDiscontinued),
            field(fKeyPoints),
            field(fLocation),
            field(fDepartmentName),
            jobText};
}

// The meetings of ReviewMeetingsStatement; none after a failure, which is
// shown.
std::unique_ptr<db::Recordset> readMeetings(bool pendingOnly)
{
    // The null pointer returned after a failure is read by both callers as zero rows.
    try {
        auto rs = std::make_unique<db::Recordset>();
        rs->open(gMainConnection(), ReviewMeetingsStatement(pendingOnly));
        return rs;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Review Meetings"), error);
    }
    return nullptr;
}

QString shortDateTimeText(const QVariant& stored)
{
    // Midnight stands for "no time given": a stored 00:00 shows the date alone, while 14:30 shows
    // the date followed by 14:30:00. Text that is not a date gives an empty string.
    const QDateTime when = sys::dateTimeFromIso(stored.toString());
    if (!when.isValid())
        return QString();
    const QString date = when.date().toString(sys::shortDateFormat());
    if (when.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + when.time().toString(QStringLiteral("HH:mm:ss"));
}

// UpdateMeetingDetail puts the column name into its SQL text, where no parameter can stand, so a
// name has to pass this list first.
bool isMeetingsColumn(const QString& column)
{
    static const char* const kColumns[] = {"MeetingID",    "fMeetingTypeID", "MeetingName",   "ScheduledFor",
                                           "DurationInMinutes", "HeldOn",   "fSystemID",     "fLocationID",
                                           "fDepartmentID", "fJobID",        "KeyPoints",     "Cancelled",
                                           "Discontinued", "NoticeGiven",    "MinutesSent"};
    for (const char* name : kColumns)
        if (column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Compares with case, unlike isMeetingsColumn. A flag name in another casing counts as an ordinary
// column, and setting it is refused. Discontinued is not among the flags, so it can be read there
// but not set.
bool isFlagColumn(const QString& column)
{
    return column == QLatin1String("Cancelled") || column == QLatin1String("NoticeGiven")
           || column == QLatin1String("MinutesSent");
}

// Brings a tick in any of its forms down to 0 or 1, so that two of them can be compared. "True"
// and "-1" give 1; "0", "yes", an empty text and NULL give 0.
QVariant flagValue(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return 1;
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok && number != 0 ? 1 : 0;
    }
    return value.toDouble() != 0 ? 1 : 0;
}

// Held or cancelled as stored: what the meeting dialog leaves to
// administrators there, where an officer changes a pending meeting.
bool meetingIsPast(db::Connection& conn, int meetingID)
{
    // Asks the database and not the window's record, since another user may have held or cancelled
    // the meeting meanwhile. A meeting that does not exist counts as pending. A database error is
    // thrown on, so calls belong inside the caller's try block.
    return db::scalar(conn,
                      QStringLiteral("SELECT COUNT(*) FROM tblZAV_Meetings WHERE MeetingID = ?"
                                     " AND (HeldOn IS NOT NULL OR Cancelled <> 0)"),
                      {meetingID})
               .toInt()
           > 0;
}

}  // namespace

QString ReviewMeetingsStatement(bool pendingOnly)
{
    if (pendingOnly)
        return kMeetingsSelect + kMeetingsFrom + kPending;
    // The pending ones by date, then the held or cancelled ones latest first.
    const QString pending =
        QStringLiteral("tblZAV_Meetings.HeldOn IS NULL AND tblZAV_Meetings.Cancelled = 0");
    // One date key cannot sort both ways, so the pending rows come first by the 0/1 key, and each
    // date key is NULL for the other group. Pending meetings of 1 June and 1 May with held ones of
    // 1 January and 1 February come out as 1 May, 1 June, 1 February, 1 January. The arg call
    // fills all four places marked %1 in this last literal.
    return kMeetingsSelect + kMeetingsFrom
           + QStringLiteral(" WHERE (%1) OR tblZAV_Meetings.HeldOn IS NOT NULL OR tblZAV_Meetings.Cancelled <> 0"
                            " ORDER BY CASE WHEN %1 THEN 0 ELSE 1 END,"
                            " CASE WHEN %1 THEN tblZAV_Meetings.ScheduledFor END,"
                            " CASE WHEN %1 THEN NULL ELSE tblZAV_Meetings.ScheduledFor END DESC")
                 .arg(pending);
}

QStringList ReviewMeetingColumnNames()
{
    // These are the grid's own names, in the order of meetingCells. Some differ from the database
    // fields, such as OfficeLocID for fLocationID, so they cannot all be passed to
    // GetReviewMeetingDetail.
    return {QStringLiteral("MeetingID"),    QStringLiteral("MeetingType"),  QStringLiteral("Frequency"),
            QStringLiteral("MeetingName"),  QStringLiteral("fSystemID"),    QStringLiteral("SystemName"),
            QStringLiteral("ScheduledFor"), QStringLiteral("OfficeLocID"),  QStringLiteral("OfficeDeptID"),
            QStringLiteral("JobID"),        QStringLiteral("HeldOn"),       QStringLiteral("Cancelled"),
            QStringLiteral("Discontinued"), QStringLiteral("KeyPoints"),    QStringLiteral("OfficeLoc"),
            QStringLiteral("OfficeDept"),   QStringLiteral("Job")};
}

// Fills the list and returns the row it selects: the one of selectID, else the first, or -1 when
// there are no rows or the read failed.
int GetReviewMeetings(ListControl list, int selectID, bool pendingOnly)
{
    list.beginFill();
    std::unique_ptr<db::Recordset> rs = readMeetings(pendingOnly);
    const int rows = rs ? rs->recordCount() : 0;
    int position = rows > 0 ? 0 : -1;
    for (int row = 0; row < rows; ++row)
        if (rs->valueAt(row, fMeetingID).toInt() == selectID) {
            position = row;
            break;
        }
    // The recordset moves into the row source, which reads it as rows are shown, so rs must not be
    // used afterwards. A failed read comes this way too, with a null recordset, so that beginFill
    // is still followed by its end.
    list.endFillFrom(std::make_unique<RecordsetRows>(std::move(rs), meetingCells(list.combo() != nullptr)), position);
    return position;
}

// The argument is ignored: held and cancelled meetings are listed as well, so an action can still
// find a parent that is long past.
QList<ParentItemRow> GetReviewMeetingParents(bool)
{
    QList<ParentItemRow> items;
    const std::unique_ptr<db::Recordset> rs = readMeetings(false);
    const int rows = rs ? rs->recordCount() : 0;
    for (int row = 0; row < rows; ++row)
        items.append({rs->valueAt(row, fMeetingID).toInt(), GridText(rs->valueAt(row, fMeetingName)),
                      GridText(rs->valueAt(row, fMeetingType))});
    return items;
}

QString GetReviewMeetingDetail(int meetingID, const QString& column)
{
    if (meetingID <= 0)
        return QString();
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), kMeetingsSelect + kMeetingsFrom + QStringLiteral(" WHERE tblZAV_Meetings.MeetingID = ?"),
                {meetingID});
        // The name is looked up among the fields of the result and never becomes part of the SQL.
        // A column that is not selected, such as DurationInMinutes, gives an empty string and no
        // error box.
        if (rs.eof() || !rs.hasField(column))
            return QString();
        return GridText(rs.value(column));
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Meeting Details"), error);
        return QString();
    }
}

void GetMeetingDetails(int meetingID, MeetingRecord& record, RowAsRead* read)
{
    // Both outputs are reset before the read, so after a missing row or an error the caller holds
    // defaults with the id alone, and no values of a meeting loaded earlier.
    record = MeetingRecord();
    record.MeetingID = meetingID;
    if (read)
        *read = RowAsRead();
    try {
        db::Recordset rs;
        // The additional columns come after those of kMeetingsSelect, which keeps the Field
        // positions valid.
        rs.open(gMainConnection(),
                kMeetingsSelect
                    + QStringLiteral(", tblZAV_Meetings.DurationInMinutes, tblZAV_Meetings.NoticeGiven,"
                                     " tblZAV_Meetings.MinutesSent, tblZAV_Meetings.fMeetingTypeID")
                    + kMeetingsFrom + QStringLiteral(" WHERE tblZAV_Meetings.MeetingID = ?"),
                {meetingID});
        if (rs.eof())
            return;
        // Taken from the same recordset as the fields below, so the values shown and the values a
        // later save compares with come from one reading.
        if (read)
            *read = RowAsReadOf(gMainConnection(), rs, QStringLiteral("tblZAV_Meetings"));
        // A null column leaves the record's default in place.
        const auto text = [&](Field f, QString& into) {
            if (!rs.value(f).isNull())
                into = rs.value(f).toString();
        };
        text(fMeetingName, record.MeetingName);
        text(fKeyPoints, record.KeyPoints);
        text(fSystemName, record.SystemName);
        text(fLocation, record.Location);
        text(fDepartmentName, record.DepartmentName);
        text(fProjectNumber, record.ProjectNumber);
        text(fProjectName, record.ProjectName);
        if (!rs.value(fSystemID).isNull())
            record.SystemID = rs.value(fSystemID).toInt();
        if (!rs.value(fTypeID).isNull())
            record.MeetingTypeID = rs.value(fTypeID).toInt();
        record.ScheduledFor = shortDateTimeText(rs.value(fScheduledFor));
        const QDate held = sys::dateFromIso(rs.value(fHeldOn).toString());
        if (held.isValid())
            record.HeldOn = held.toString(sys::shortDateFormat());
        bool numeric = false;
        const int minutes = int(std::lround(rs.value(QStringLiteral("DurationInMinutes")).toString().toDouble(&numeric)));
        if (numeric)
            record.DurationInMinutes = minutes;
        // A null id becomes 0, the same value that stands for no place elsewhere.
        record.LocationID = rs.value(fLocationID).toInt();
        record.DepartmentID = rs.value(fDepartmentID).toInt();
        record.Cancelled = flagSet(rs.value(fCancelled));
        record.Discontinued = flagSet(rs.value(fDiscontinued));
        record.NoticeGiven = flagSet(rs.value(QStringLiteral("NoticeGiven")));
        record.MinutesSent = flagSet(rs.value(QStringLiteral("MinutesSent")));
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Meeting Details"), error);
    }
}

// The dialog gives notice and cancels a pending meeting at ZAV Officer, a
// held or cancelled one at Administrator; the minutes the other way round.
const LevelLimit kGiveMeetingNotice{"UpdateMeetingDetail (NoticeGiven or Cancelled)", kLevelOfficer, Writes{"tblZAV_Meetings"}};
const LevelLimit kGivePastMeetingNotice{"UpdateMeetingDetail (NoticeGiven or Cancelled, held or cancelled)",
                                        kLevelAdministrator, Writes{"tblZAV_Meetings"}};
const LevelLimit kSendMeetingMinutes{"UpdateMeetingDetail (MinutesSent, held or cancelled)", kLevelOfficer, Writes{"tblZAV_Meetings"}};
const LevelLimit kSendPendingMeetingMinutes{"UpdateMeetingDetail (MinutesSent)", kLevelAdministrator, Writes{"tblZAV_Meetings"}};

// With no value given, reads one column of the meeting; with a value, sets one of the three flags
// and then reads it back. A flag comes back as "True" or "False" and another column as its stored
// text. An empty string means refused, not found or failed, so for a flag it is never a valid
// answer.
QString UpdateMeetingDetail(const MeetingRecord& record, const QString& column, const std::optional<QVariant>& value,
                            RowAsRead* read)
{
    const QString suffix = QLatin1Char('<') + column + QLatin1Char('>');
    if (!isMeetingsColumn(column)) {
        ui::msgBox(QStringLiteral("Error (3265) Item cannot be found in the collection corresponding to the requested "
                                  "name or ordinal.")
                       + suffix,
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("ZAV - Meeting Detail"));
        return QString();
    }
    const bool flag = isFlagColumn(column);
    if (value && !flag) {
        // Only the three flags are set here; the meeting's own columns go
        // through its save.
        ui::msgBox(QStringLiteral("The meeting's %1 is not changed here: nothing was stored.").arg(column),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("ZAV - Meeting Detail"));
        return QString();
    }
    try {
        db::Connection& conn = gMainConnection();
        if (value) {
            // Thrown and not returned, so that it reaches the user through the same error box as a
            // database failure. Without the row as read there is nothing to compare the stored one
            // with.
            if (!read)
                throw db::DbError(QStringLiteral("3001"),
                                  QStringLiteral("The meeting was not read before this change: nothing was stored."));
            // Existence is checked before the permit, so a meeting that was never saved or is
            // already gone ends quietly, without a box about access rights.
            if (record.MeetingID < 1 || ReadStoredRow(conn, QStringLiteral("tblZAV_Meetings"),
                                                      QStringLiteral("MeetingID"), record.MeetingID)
                                            .isEmpty())
                return QString();
            const bool past = meetingIsPast(conn, record.MeetingID);
            const bool minutes = column == QLatin1String("MinutesSent");
            // The level depends on both the flag and the state. NoticeGiven on a pending meeting
            // takes an officer and on a held one an administrator; MinutesSent on a pending
            // meeting takes an administrator and on a held one an officer.
            const LevelLimit& limit = minutes ? (past ? kSendMeetingMinutes : kSendPendingMeetingMinutes)
                                              : (past ? kGivePastMeetingNotice : kGiveMeetingNotice);
            const Permit permit = limit.open(QStringLiteral("ZAV - Meeting Detail"));
            if (!permit)
                return QString();
            RowSave save(conn, QStringLiteral("tblZAV_Meetings"), QStringLiteral("MeetingID"), record.MeetingID, *read,
                         QStringLiteral("The meeting no longer exists."));
            save.rs().setValue(column, flag ? flagValue(*value) : *value);
            save.update();
        }
        // As stored: a value given as the window read it writes nothing.
        db::Recordset rs;
        // The name is one of the table's own columns (checked above).
        rs.open(conn, QStringLiteral("SELECT MeetingID, %1 FROM tblZAV_Meetings WHERE MeetingID = ?").arg(column),
                {record.MeetingID});
        if (rs.eof())
            return QString();
        const QVariant stored = rs.value(column);
        // NULL in a flag reads as "False". In another column it is raised as an error, so asking
        // for HeldOn of a pending meeting shows a box and returns an empty string.
        if (flag)
            return flagSet(stored) ? QStringLiteral("True") : QStringLiteral("False");
        if (stored.isNull())
            throw db::DbError(QStringLiteral("94"), QStringLiteral("Invalid use of Null"));
        return stored.toString();
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Meeting Detail"), error, suffix);
        return QString();
    }
}

QTime ParseMeetingTime(const QString& text)
{
    // Upper case lets "2:30 pm" meet the AP formats. A format must match the whole text: "2:30PM",
    // "14:30" and "8 am" are read, while "8" and "1430" match none and give an invalid time. Each
    // caller decides what an invalid time means.
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return {};
    for (const char* format : {"hh:mm AP", "h:mm AP", "hh:mmAP", "h:mmAP", "hh:mm:ss AP", "h:mm:ss AP", "HH:mm",
                               "H:mm", "HH:mm:ss", "H:mm:ss", "h AP", "hAP"}) {
        const QTime time = QTime::fromString(t, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return {};
}

namespace {

// The new meetings this program stored, each with the user who planned it:
// the meeting's row names no planner.
QHash<int, int>& plannedHere()
{
    // Lives as long as the program runs and is not stored. After a restart, the first attendees of
    // a meeting planned earlier need the officer's or administrator's limit. SaveReviewMeeting
    // adds the entries and SaveMeetingAttendees removes them.
    static QHash<int, int> meetings;
    return meetings;
}

}  // namespace

// A saved meeting is changed by officers and administrators only; of a
// meeting held or cancelled an officer changes the key points alone.
const LevelLimit kSaveReviewMeeting{"SaveReviewMeeting", kLevelOfficer, Writes{"tblZAV_Meetings"}};
const LevelLimit kSaveHeldMeeting{"SaveReviewMeeting (held or cancelled)", kLevelAdministrator, Writes{"tblZAV_Meetings"}};
const OpenRoutine kOpenSaveReviewMeeting{"SaveReviewMeeting (a new meeting)", "every level plans a meeting", Writes{"tblZAV_Meetings"}};

// Returns the id of the saved meeting, or 0 when the input was refused, the permit was not given
// or the save failed. All fields are set on the row first; only then is it decided whether the
// changes need an administrator, and nothing is stored before that.
int SaveReviewMeeting(int meetingID, const MeetingInput& input, RowAsRead& read)
{
    const QString title = QStringLiteral("ZAV - Save Review Meeting");
    const QString name = QString(input.meetingName).remove(QLatin1Char('\t')).trimmed();
    if (input.meetingTypeID <= 0) {
        // A meeting without its type would be listed nowhere.
        ui::msgBox(QStringLiteral("Please choose a Meeting Type."), ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        return 0;
    }
    // Chosen by the id alone, before the row is looked up: an existing id takes the officer's
    // limit, a new meeting is open to everyone.
    Permit permit = meetingID > 0 ? kSaveReviewMeeting.open(title) : kOpenSaveReviewMeeting.open();
    if (!permit)
        return 0;
    try {
        db::Connection& conn = gMainConnection();
        // An id whose row is gone is treated as a new meeting: RowSave gets key 0 and the row a
        // new MeetingID. The caller must therefore go on with the returned id, not the one passed
        // in.
        const bool stored = meetingID > 0
                            && !ReadStoredRow(conn, QStringLiteral("tblZAV_Meetings"), QStringLiteral("MeetingID"), meetingID)
                                    .isEmpty();
        RowSave save(conn, QStringLiteral("tblZAV_Meetings"), QStringLiteral("MeetingID"), stored ? meetingID : 0, read,
                     QStringLiteral("The meeting no longer exists."));
        db::Recordset& rs = save.rs();
        if (!stored) {
            rs.setValue(QStringLiteral("MeetingID"), db::nextKey(conn, QStringLiteral("tblZAV_Meetings"),
                                                                QStringLiteral("MeetingID")));
            // Set for new rows only, so that saving an edited meeting does not forget that notice
            // was given or minutes were sent.
            rs.setValue(QStringLiteral("NoticeGiven"), 0);
            rs.setValue(QStringLiteral("MinutesSent"), 0);
        }
        QTime start = ParseMeetingTime(input.startTime);
        // An empty or unreadable time is stored as 08:00, and a duration that is not a number as
        // 30 minutes. A duration of "45.5" is stored as 46.
        if (!start.isValid())
            start = QTime(8, 0);
        bool numeric = false;
        const double minutes = input.duration.trimmed().toDouble(&numeric);
        rs.setValue(QStringLiteral("fMeetingTypeID"), input.meetingTypeID);
        rs.setValue(QStringLiteral("MeetingName"), name);
        rs.setValue(QStringLiteral("ScheduledFor"), sys::isoDateTime(QDateTime(input.scheduledDate, start)));
        rs.setValue(QStringLiteral("DurationInMinutes"), numeric ? int(std::lround(minutes)) : 30);
        rs.setValue(QStringLiteral("fSystemID"), input.systemID);
        rs.setValue(QStringLiteral("fLocationID"), input.locationID);
        rs.setValue(QStringLiteral("fDepartmentID"), input.departmentID);
        rs.setValue(QStringLiteral("fJobID"), input.jobID);
        const QString keyPoints = ReplaceTabs(input.keyPoints, QStringLiteral(" ")).trimmed();
        // Key points are written only when there is text; an empty box leaves the stored ones
        // untouched.
        if (!keyPoints.isEmpty())
            rs.setValue(QStringLiteral("KeyPoints"), keyPoints);
        // A cancelled meeting loses its held date, so the two states never stand together after a
        // save. When it is not cancelled and the dialog shows no held date, the stored one stays
        // as it is.
        if (input.cancelled) {
            rs.setValue(QStringLiteral("Cancelled"), 1);
            rs.setValue(QStringLiteral("HeldOn"), QVariant());
        } else {
            rs.setValue(QStringLiteral("Cancelled"), 0);
            if (input.heldOnShown)
                rs.setValue(QStringLiteral("HeldOn"), sys::isoDate(input.heldOn));
        }
        // Reset by every save, and also in the comparison below. Saving a past meeting that was
        // discontinued thus counts as a change beyond its key points.
        rs.setValue(QStringLiteral("Discontinued"), 0);
        // A meeting held or cancelled (as read) keeps its details but for its
        // key points unless an administrator changes them.
        if (stored
            && (!save.asReadIsNull(QStringLiteral("HeldOn")) || save.asRead(QStringLiteral("Cancelled")).toInt() != 0)) {
            // Compares the values just set with those first read; KeyPoints is left out on purpose
            // of the rule above. An officer who edits only the key points of a held meeting is let
            // through. If the name changes too, the administrator's permit is needed, and without
            // it nothing is stored, the key points included. Marking a pending meeting as held
            // does not come here, since HeldOn was null as read.
            bool others = false;
            for (const char* column : {"fMeetingTypeID", "MeetingName", "ScheduledFor", "DurationInMinutes", "fSystemID",
                                       "fLocationID", "fDepartmentID", "fJobID", "Cancelled", "HeldOn", "Discontinued"})
                others = others
                         || !db::sameFieldValue(rs.value(QLatin1String(column)), save.asRead(QLatin1String(column)));
            // The stronger permit takes the place of the officer's one, so that it is the one held
            // when the row is stored.
            if (others && !(permit = kSaveHeldMeeting.open(title))) {
                rs.cancelUpdate();
                return 0;
            }
        }
        save.update();
        const int id = rs.value(QStringLiteral("MeetingID")).toInt();
        // Noted only once the row is stored, so a failed save leaves no entry. It lets this user
        // store the first attendees whatever his level.
        if (!stored)
            plannedHere().insert(id, gCurrentUser.UserID);
        return id;
    } catch (const std::exception& error) {
        ui::msgBox(describeError(error).description, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        return 0;
    }
}

// --- meeting types -----------------------------------------------------------

void FrequencyOfWeeks(int weeks, QString& number, QString& unit)
{
    // Both texts are cleared first, so that 0 weeks or fewer leaves them empty. frequencyText
    // relies on that to show its blank.
    number.clear();
    unit.clear();
    if (weeks <= 0)
        return;
    ConvertWeeksPeriod(weeks, number, unit);
}

// Fills a combo or a grid with the types by name and returns the selected row: the one of
// selectID, else the first, or -1 when there are none.
int GetMeetingTypes(ListControl list, int selectID, bool activeOnly)
{
    const bool combo = list.combo() != nullptr;
    list.beginFill();
    QStringList rows;
    int position = -1;
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), QStringLiteral("SELECT MeetingTypeID, MeetingType, FrequencyInWeeks, NoticeInDays,"
                                                  " Active FROM tblZAV_MeetingTypes")
                                       + (activeOnly ? QStringLiteral(" WHERE Active <> 0") : QString())
                                       + QStringLiteral(" ORDER BY MeetingType"));
        for (; !rs.eof(); rs.moveNext()) {
            // The row is not yet appended, so the current size is the index it will get.
            if (position < 0 && rs.value(0).toInt() == selectID)
                position = int(rows.size());
            const QString id = GridText(rs.value(0));
            const QString name = GridText(rs.value(1));
            if (combo) {
                // The combo keeps the frequency as plain weeks, in four cells. The grid gets
                // seven, with the frequency split into number and unit and a fixed "Days" beside
                // the notice.
                rows << id + kTab + name + kTab + GridText(rs.value(2)) + kTab + GridText(rs.value(3));
                continue;
            }
            QString number;
            QString unit;
            FrequencyOfWeeks(rs.value(2).toInt(), number, unit);
            rows << QStringList{id, name, number, unit, GridText(rs.value(3)), QStringLiteral("Days"),
                                flagText(rs.value(4))}
                        .join(kTab);
        }
    } catch (const std::exception& error) {
        // Rows read before the error are kept and still listed.
        ShowError(QStringLiteral("ZAV - Get Meetings Types"), error);
    }
    if (rows.isEmpty())
        position = -1;
    else if (position < 0)
        position = 0;
    list.endFill(rows, position);
    return position;
}

// The module's configuration is offered to ZAV Officers and Administrators only.
const LevelLimit kSaveMeetingTypes{"SaveMeetingTypes", kLevelOfficer, Writes{"tblZAV_KeysGiven", "tblZAV_MeetingTypes"}};

// Only what is particular to meeting types is set here; SaveConfigGrid carries out the save with
// these callbacks. One function gives the name for the stored value, the duplicate message and the
// row's name, so the three always agree.
bool SaveMeetingTypes(const ui::GridModel& grid)
{
    const auto name = [](const ui::GridModel& g, int row) {
        return ReplaceTabs(g.cell(row, QStringLiteral("MeetingType")), QStringLiteral(" ")).trimmed();
    };
    ConfigGridSaver saver;
    saver.title = QStringLiteral("ZAV - Save Meeting Types");
    saver.table = QStringLiteral("tblZAV_MeetingTypes");
    saver.keyColumn = QStringLiteral("MeetingTypeID");
    // The grid calls its id cell TypeID, while the table's key is MeetingTypeID.
    saver.idCell = QStringLiteral("TypeID");
    saver.writeRow = [name](const ui::GridModel& g, int row, db::Recordset& rs) {
        int weeks = 0;
        QString number = g.cell(row, QStringLiteral("Frequency"));
        QString unit = g.cell(row, QStringLiteral("Period"));
        // The same routine works in both directions. With weeks at 0 and the texts filled it works
        // out the weeks from number and unit; FrequencyOfWeeks calls it with weeks set to get the
        // texts.
        ConvertWeeksPeriod(weeks, number, unit);
        rs.setValue(QStringLiteral("MeetingType"), name(g, row));
        rs.setValue(QStringLiteral("FrequencyInWeeks"), weeks);
        bool numeric = false;
        const int notice = g.cell(row, QStringLiteral("NoticeInDays")).trimmed().toInt(&numeric);
        // A notice that is empty or not a whole number is stored as 0 days.
        rs.setValue(QStringLiteral("NoticeInDays"), numeric ? QVariant(notice) : QVariant(0));
        rs.setValue(QStringLiteral("Active"), FlagCell(g.cell(row, QStringLiteral("Active"))));
    };
    saver.duplicateText = [name](const ui::GridModel& g, int row) {
        return QStringLiteral("Meeting Type %1 already exists.").arg(name(g, row));
    };
    saver.rowName = name;
    saver.limit = &kSaveMeetingTypes;
    return SaveConfigGrid(grid, saver);
}

// --- attendees ---------------------------------------------------------------

int GetMeetingAttendees(ui::GridModel& grid, int meetingID)
{
    QStringList rows;
    try {
        db::Recordset rs;
        rs.open(gMainConnection(),
                QStringLiteral("SELECT tblZAV_MeetingAttendees.fUserID, tblZAV_UserAccess.UserName,"
                               " tblZAV_UserAccess.EmailContact, tblZAV_UserAccess.UserRole,"
                               " tblZAV_MeetingAttendees.Appologies FROM tblZAV_MeetingAttendees"
                               " INNER JOIN tblZAV_UserAccess ON tblZAV_MeetingAttendees.fUserID = tblZAV_UserAccess.UserID"
                               " WHERE tblZAV_MeetingAttendees.fMeetingID = ? ORDER BY tblZAV_UserAccess.UserName"),
                {meetingID});
        for (; !rs.eof(); rs.moveNext()) {
            const QString stored = rs.text(QStringLiteral("EmailContact"));
            // Addresses are stored enciphered and are made readable here for display. An empty one
            // skips the deciphering.
            const QString email = stored.isEmpty() ? QString() : DecipherText(stored, gCipherKey);
            // The first cell is the tag, set for everyone listed because they already attend.
            rows << QStringList{QStringLiteral("True"), GridText(rs.value(0)), GridText(rs.value(1)),
                                GridText(email), GridText(rs.value(3)), flagText(rs.value(4))}
                        .join(kTab);
        }
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Meeting Attendees"), error,
                  QStringLiteral(" <%1>").arg(meetingID));
    }
    // Runs after an error as well, so the grid never keeps the attendees of the meeting shown
    // before.
    grid.setRows(rows);
    return rows.isEmpty() ? -1 : 0;
}

namespace {

// A meeting that the logged-in user planned here, stored with no attendees.
bool newMeetingOfUser(const QVariant& meetingID)
{
    // The look-up gives 0 for a meeting that is not in the table. Without the first test, a user
    // id of 0 would match that and pass as the planner.
    if (gCurrentUser.UserID <= 0 || plannedHere().value(meetingID.toInt(), 0) != gCurrentUser.UserID)
        return false;
    try {
        // Once attendees are stored this is no longer the first save, and the ordinary limits
        // apply.
        return db::scalar(gMainConnection(),
                          QStringLiteral("SELECT COUNT(*) FROM tblZAV_MeetingAttendees WHERE fMeetingID = ?"), {meetingID})
                   .toInt()
               == 0;
    } catch (const std::exception&) {
        // Unreadable: the condition cannot be shown to hold.
        return false;
    }
}

}  // namespace

// A new meeting's first attendees are stored by whoever saved it; the
// attendees of any other meeting are set as the dialog's ">>" and "<<"
// change them.
// The save replaces the meeting's attendees: it deletes those stored.
const LevelLimit kReplaceMeetingAttendees{"SaveMeetingAttendees (replacing stored ones)", kLevelOfficer,
                                          Writes{"tblZAV_MeetingAttendees"}.deletingFrom({"tblZAV_MeetingAttendees"})};
const LevelLimit kReplacePastMeetingAttendees{"SaveMeetingAttendees (replacing stored ones, held or cancelled)",
                                              kLevelAdministrator,
                                              Writes{"tblZAV_MeetingAttendees"}.deletingFrom({"tblZAV_MeetingAttendees"})};
const OpenRoutine kOpenSaveMeetingAttendees{"SaveMeetingAttendees (a new meeting's first)",
                                            "whoever saved the new meeting stores its first attendees",
                                            Writes{"tblZAV_MeetingAttendees"}.deletingFrom({"tblZAV_MeetingAttendees"}),
                                            newMeetingOfUser, ""};

// Replaces the whole attendee list of a meeting with the rows of the grid. An empty grid leaves
// the meeting without attendees. False means that the permit was refused or the save failed.
bool SaveMeetingAttendees(const ui::GridModel& grid, int meetingID)
{
    try {
        db::Connection& conn = gMainConnection();
        // Opening this runs newMeetingOfUser on the meeting, so it succeeds only for the planner's
        // first list.
        Permit permit = kOpenSaveMeetingAttendees.open(meetingID);
        // The planner's exception is used up as soon as it opens, before anything is written. When
        // it does not open and told() is false, the limit for a pending or a past meeting is tried
        // instead.
        if (permit)
            plannedHere().remove(meetingID);
        else if (!permit.told())
            permit = (meetingIsPast(conn, meetingID) ? kReplacePastMeetingAttendees : kReplaceMeetingAttendees)
                         .open(QStringLiteral("ZAV - Save Meeting Attendees"));
        if (!permit)
            return false;
        // Old rows go and new ones come in one transaction, and the commit is reached only when no
        // row has failed.
        db::Transaction transaction(conn);
        // The delete, the read and every attendee's row go to the server
        // together: a save costs the same exchanges however many attend.
        conn.execAlongWithNext(QStringLiteral("DELETE FROM tblZAV_MeetingAttendees WHERE fMeetingID = ?"), {meetingID});
        db::Recordset rs;
        // Follows the delete, so it finds no rows. It only supplies the columns for the rows added
        // below.
        rs.open(conn, QStringLiteral("SELECT * FROM tblZAV_MeetingAttendees WHERE fMeetingID = ?"), {meetingID});
        // Every grid row is stored; the tag in its first cell is not looked at.
        for (int row = 0; row < grid.count(); ++row) {
            rs.addNew();
            rs.setValue(QStringLiteral("fMeetingID"), meetingID);
            rs.setValue(QStringLiteral("fUserID"), grid.cell(row, QStringLiteral("UserID")).toInt());
            rs.setValue(QStringLiteral("Chair"), 0);
            rs.setValue(QStringLiteral("Appologies"),
                        ui::GridModel::isCheckedText(grid.cell(row, QStringLiteral("Appologies"))) ? 1 : 0);
            rs.insertAlongWithNext();
        }
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Save Meeting Attendees"), error);
        return false;
    }
}

// A user (level 0) cannot record apologies; the grid leaves his tick alone.
const LevelLimit kUpdateMeetingAttendee{"UpdateMeetingAttendee", kLevelOfficer, Writes{"tblZAV_MeetingAttendees"}};
// Attendees come and go at ZAV Officer while the meeting is pending, at
// Administrator once it was held or cancelled.
const LevelLimit kChangeMeetingAttendees{"UpdateMeetingAttendee (ADD or REMOVE)", kLevelOfficer,
                                         Writes{"tblZAV_MeetingAttendees"}.deletingFrom({"tblZAV_MeetingAttendees"})};
const LevelLimit kChangePastMeetingAttendees{"UpdateMeetingAttendee (ADD or REMOVE, held or cancelled)",
                                             kLevelAdministrator,
                                             Writes{"tblZAV_MeetingAttendees"}.deletingFrom({"tblZAV_MeetingAttendees"})};

// Changes one attendee at once: ADD, REMOVE, or UPDATE with a value for the apologies tick. The
// modes are compared with case. Another mode, or UPDATE without a value, does nothing and returns
// true; false is kept for a refusal or an error.
bool UpdateMeetingAttendee(int meetingID, int userID, const QString& mode, const std::optional<QVariant>& value,
                           const std::optional<QVariant>& asRead)
{
    const bool add = mode == QLatin1String("ADD");
    const bool remove = mode == QLatin1String("REMOVE");
    const bool change = mode == QLatin1String("UPDATE") && value.has_value();
    if (!add && !remove && !change)
        return true;
    Permit permit;
    // Refused without a box and reported as true, so a user below officer level sees no error
    // although nothing is stored.
    if (change && !(permit = kUpdateMeetingAttendee.openQuietly()))
        return true;
    try {
        db::Connection& conn = gMainConnection();
        if (add || remove) {
            // Asked inside the try block, because finding out whether the meeting is past reads
            // the database and may throw.
            permit = (meetingIsPast(conn, meetingID) ? kChangePastMeetingAttendees : kChangeMeetingAttendees)
                         .open(QStringLiteral("ZAV - Update Meeting Attendee"));
            if (!permit)
                return false;
        }
        db::Recordset rs;
        rs.open(conn, QStringLiteral("SELECT * FROM tblZAV_MeetingAttendees WHERE fMeetingID = ? AND fUserID = ?"),
                {meetingID, userID});
        if (add) {
            // Adding someone who already attends succeeds and writes nothing, so no second row
            // appears and the apologies stay.
            if (!rs.eof())
                return true;
            rs.addNew();
            rs.setValue(QStringLiteral("fMeetingID"), meetingID);
            rs.setValue(QStringLiteral("fUserID"), userID);
            rs.setValue(QStringLiteral("Appologies"), 0);
            rs.update();
        } else if (remove) {
            // Removes every row of this user and meeting, should there be more than one. Finding
            // none counts as success.
            while (!rs.eof()) {
                rs.deleteCurrent();
                rs.moveNext();
            }
        } else {
            if (rs.eof())
                throw db::DbError(QStringLiteral("3021"),
                                  QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
            if (!asRead)
                throw db::DbError(QStringLiteral("3001"),
                                  QStringLiteral("The attendee was not read before this change: nothing was stored."));
            // The tick as shown is a yes or no; the stored value it stands for
            // is the one matched, so that any other write meanwhile is met.
            // Another user set the tick meanwhile as this change sets it: no
            // conflict, nothing to write.
            const QVariant stored = rs.value(QStringLiteral("Appologies"));
            if (flagValue(stored) != flagValue(*value)) {
                // With only two states, this is met when the new tick equals the one read but the
                // stored one differs: read 1, set 1, stored 0 is a conflict. Read 0, set 1, stored
                // 0 goes on to the write.
                if (flagValue(stored) != flagValue(*asRead))
                    throw db::DbError(QString::fromLatin1(db::errc::kRowNotFound),
                                      QString::fromLatin1(db::errc::kRowChangedText));
                // The stored value is passed as it is and not as 0 or 1: a stored -1 or NULL would
                // not be matched by its 0/1 form.
                UpdateColumnAsRead(conn, QStringLiteral("tblZAV_MeetingAttendees"),
                                   {{QStringLiteral("fMeetingID"), meetingID}, {QStringLiteral("fUserID"), userID}},
                                   QStringLiteral("Appologies"), stored, flagValue(*value));
            }
        }
        return true;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Update Meeting Attendee"), error);
        return false;
    }
}

// With the root /records, the type Safety and id 42 this gives /records/Safety/MEETING_000042. The
// number is padded to six digits and longer ones are not cut. The type's name is part of the path,
// so a renamed type leads to another folder than before.
QString MeetingRecordsFolder(const QString& meetingType, int meetingID)
{
    QString root = gReviewRecordsPath;
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root + CleanFileName(meetingType, QStringLiteral("-")) + QStringLiteral("/MEETING_")
           + QStringLiteral("%1").arg(meetingID, 6, 10, QLatin1Char('0'));
}


// Lets the actions of this module list their meetings and look up a meeting's details through the
// two functions above. It has to run before such an action needs its parent.
void InstallReviewActionParents()
{
    RegisterActionParentSource(ZavModule::LeadershipAndCommitment, {GetReviewMeetingParents, GetReviewMeetingDetail});
}

}  // namespace zav
