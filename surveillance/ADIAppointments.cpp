/*
 * Keeps the attendees' appointments of one activity: it lists them in a grid, stores changes to
 * them and mails them as meeting requests. Reading fills the grid and can also keep each row as it
 * was read; that copy must be handed back when a stored appointment is edited. Adding and removing
 * attendees depends on whether the stored activity is closed, while editing an existing
 * appointment goes through a separate, open routine. A new activity's attendees are stored
 * together from the grid in one transaction. Database errors are caught here and, except in the
 * plain row reader, shown to the user.
 */
#include "surveillance/ADIAppointments.h"

#include "core/AccessRights.h"
#include "core/Cipher.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/mail/Mailer.h"
#include "platform/mail/Message.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/GridModel.h"

#include <QRegularExpression>

#include <cmath>

#include <algorithm>
#include <vector>

namespace zav {

namespace {

// Ends an error box's title with the id concerned: 12 gives " <12>". The id is an activity's or an
// appointment's depending on the caller, and is negative when a removal failed.
QString appointmentIdSuffix(int id)
{
    return QStringLiteral(" <%1>").arg(id);
}

// Numbers as the grid shows them: 1, 1.5.
QString numberText(const QVariant& value)
{
    // Null stays blank instead of showing as 0. Twelve significant digits hide binary rounding, so
    // 0.1 + 0.2 shows as 0.3.
    return value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 12);
}

}  // namespace

QList<ui::GridColumn> ADIAppointmentColumns()
{
    const auto column = [](const char* name, const char* caption, int width, bool hidden = false, bool check = false) {
        ui::GridColumn c;
        c.name = QLatin1String(name);
        c.caption = QLatin1String(caption);
        c.widthTwips = width;
        c.hidden = hidden;
        c.checkBox = check;
        return c;
    };
    // The order is a contract with GetADIAppointments, which joins its cells by position. A column
    // added or moved here must be added or moved there too. MakeADIAppointments reads cells by
    // name, so the names matter as well.
    QList<ui::GridColumn> columns{column("Tag", "Tag", 450, false, true),
                                  column("UserID", "UserID", 900, true),
                                  column("UserName", "Name", 2200),
                                  column("EmailAddress", "EmailAddress", 2400, true),
                                  column("UserRole", "Position", 1800),
                                  column("Date", "Date", 1250),
                                  column("Time", "Time", 1050),
                                  column("Duration", "For (Hrs)", 900),
                                  column("Sent", "Sent", 550, false, true),
                                  column("Done", "Done", 600, false, true),
                                  column("AppointmentID", "AppointmentID", 900, true)};
    // Indexes 2 and 4 are UserName and UserRole, which come from the user's record and not from
    // the appointment. Moving columns means changing these numbers.
    columns[2].locked = true;
    columns[4].locked = true;
    return columns;
}

// The C locale keeps AM and PM the same whatever the user's regional settings, so
// ADIAppointmentDateTime can read the text back. 14:05 becomes "02:05 PM".
QString ADIAppointmentTimeText(const QTime& time)
{
    return QLocale::c().toString(time, QStringLiteral("hh:mm AP"));
}

// Turns the grid's date and time texts into one value, or an invalid QDateTime if either cannot be
// read. Callers must test isValid(). Seconds are optional and count as 0, and without an AM or PM
// mark the hour is read on the 24-hour clock.
QDateTime ADIAppointmentDateTime(const QString& date, const QString& time)
{
    const QDate day = sys::dateFromIso(sys::fromShortDate(date.trimmed()));
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm]?)?\\s*$"));
    const QRegularExpressionMatch m = pattern.match(time);
    if (!day.isValid() || !m.hasMatch())
        return {};
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.captured(3).toInt();
    const QString half = m.captured(4).left(1).toUpper();
    if (!half.isEmpty()) {
        // With a half-day mark only 1 to 12 makes sense, so "13:00 PM" is refused.
        if (hour < 1 || hour > 12)
            return {};
        // The remainder turns 12 into 0 before the afternoon's 12 is added: 12:15 AM becomes 0:15,
        // 12:15 PM stays 12:15 and 2:05 PM becomes 14:05.
        hour = hour % 12 + (half == QLatin1String("P") ? 12 : 0);
    }
    // The pattern limits only the number of digits; values such as 25:00 or 10:75 are rejected
    // here by QTime.
    const QTime at(hour, minute, second);
    return at.isValid() ? QDateTime(day, at) : QDateTime();
}

// Fills the grid with the activity's appointments in date order and, if read is given, keeps each
// row under its AppointmentID for a later UpdateADIAppointment. Both are emptied first, so nothing
// from a previous activity remains. After an error the rows gathered so far are still shown.
void GetADIAppointments(ui::GridModel& grid, int adiID, QHash<int, RowAsRead>* read)
{
    grid.removeAll();
    if (read)
        read->clear();
    QStringList rows;
    try {
        db::Recordset rs;
        // The inner join leaves out an appointment whose user has no row in tblZAV_UserAccess.
        rs.open(gMainConnection(),
                QStringLiteral("SELECT tblADI_Appointments.*, tblZAV_UserAccess.UserName, tblZAV_UserAccess.EmailContact,"
                               " tblZAV_UserAccess.UserRole FROM tblADI_Appointments INNER JOIN tblZAV_UserAccess"
                               " ON tblADI_Appointments.fUserID = tblZAV_UserAccess.UserID"
                               " WHERE tblADI_Appointments.fADIID = ? ORDER BY tblADI_Appointments.AppointmentDateTime"),
                {adiID});
        for (; !rs.eof(); rs.moveNext()) {
            if (read)
                read->insert(rs.value(QStringLiteral("AppointmentID")).toInt(),
                             RowAsReadOf(gMainConnection(), rs, QStringLiteral("tblADI_Appointments")));
            const bool sent = rs.value(QStringLiteral("Sent")).toInt() != 0;
            const QString email = rs.text(QStringLiteral("EmailContact"));
            const QDateTime at = sys::dateTimeFromIso(rs.text(QStringLiteral("AppointmentDateTime")));
            // Cells follow the order of ADIAppointmentColumns. Tag starts ticked for appointments
            // not yet sent, the opposite of the Sent column. An address is deciphered only if
            // there is one, and an unreadable date leaves both date and time blank.
            QStringList cells{ui::GridModel::checkText(!sent),
                              rs.text(QStringLiteral("fUserID")),
                              rs.text(QStringLiteral("UserName")),
                              email.isEmpty() ? QString() : DecipherText(email, gCipherKey),
                              rs.text(QStringLiteral("UserRole")),
                              at.isValid() ? sys::toShortDate(sys::isoDate(at.date())) : QString(),
                              at.isValid() ? ADIAppointmentTimeText(at.time()) : QString(),
                              numberText(rs.value(QStringLiteral("DurationHrs"))),
                              ui::GridModel::checkText(sent),
                              ui::GridModel::checkText(rs.value(QStringLiteral("AttendedOK")).toInt() != 0),
                              rs.text(QStringLiteral("AppointmentID"))};
            // Tabs separate the cells of a row, so a tab inside a name would push all later values
            // one column to the right.
            for (QString& cell : cells)
                cell.replace(QLatin1Char('\t'), QLatin1Char(' '));
            rows << cells.join(QLatin1Char('\t'));
        }
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - ADI Appointments"), error, appointmentIdSuffix(adiID));
    }
    grid.setRows(rows);
}

namespace {

// Writes only the values that are present, so a caller can change one field and leave the rest as
// stored. An invalid date counts as absent. The activity's id is not written here; the adding
// branch sets it itself.
void writeValues(db::Recordset& rs, const ADIAppointmentValues& v)
{
    if (v.userID)
        rs.setValue(QStringLiteral("fUserID"), *v.userID);
    if (v.dateTime && v.dateTime->isValid())
        rs.setValue(QStringLiteral("AppointmentDateTime"), sys::isoDateTime(*v.dateTime));
    if (v.durationHrs)
        rs.setValue(QStringLiteral("DurationHrs"), *v.durationHrs);
    if (v.sent)
        rs.setValue(QStringLiteral("Sent"), *v.sent ? 1 : 0);
    if (v.attended)
        rs.setValue(QStringLiteral("AttendedOK"), *v.attended ? 1 : 0);
}

// Completed (key findings given) or cancelled as stored.
bool activityClosed(db::Connection& conn, int adiID)
{
    db::Recordset rs;
    rs.open(conn, QStringLiteral("SELECT KeyFindings, Cancelled FROM tblADI_Register WHERE ADIID = ?"), {adiID});
    // Key findings made of spaces alone do not count as completed. An activity with no stored row
    // counts as open.
    return !rs.eof()
           && (!rs.text(QStringLiteral("KeyFindings")).trimmed().isEmpty()
               || rs.value(QStringLiteral("Cancelled")).toInt() != 0);
}

// The dialog's ">>" and "<<": from ZAV Officer, by an Administrator alone
// once the activity is completed or cancelled.
const LevelLimit kChangeADIAttendees{"UpdateADIAppointment (add or remove)", kLevelOfficer,
                                     Writes{"tblADI_Appointments"}.deletingFrom({"tblADI_Appointments"})};
const LevelLimit kChangeClosedADIAttendees{"UpdateADIAppointment (add or remove, completed or cancelled)",
                                           kLevelAdministrator, Writes{"tblADI_Appointments"}.deletingFrom({"tblADI_Appointments"})};

// Chooses the limit from the activity as stored, not from what a dialog may hold unsaved. The
// Permit tests false when refused, and both branches that use it keep it in scope until their
// write is done.
Permit attendeesMayChange(db::Connection& conn, int adiID, const QString& title)
{
    return (activityClosed(conn, adiID) ? kChangeClosedADIAttendees : kChangeADIAttendees).open(title);
}

// A stored appointment's date, duration and marks are the activity's
// bookkeeping, which the dialog leaves to every level.
const OpenRoutine kOpenEditADIAppointment{"UpdateADIAppointment (a stored one's date, duration or marks)",
                                          "every level keeps the appointments of an activity he sees up to date", Writes{"tblADI_Appointments"}};

}  // namespace

// Reads the same appointments without a grid and without the join to the users, so rows whose user
// is missing are included. Only the row member of each entry is filled.
QHash<int, RowAsRead> ReadADIAppointmentRows(int adiID)
{
    QHash<int, RowAsRead> rows;
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), QStringLiteral("SELECT * FROM tblADI_Appointments WHERE fADIID = ?"), {adiID});
        for (; !rs.eof(); rs.moveNext())
            rows[rs.value(QStringLiteral("AppointmentID")).toInt()].row = rs.rowValues();
    } catch (const std::exception&) {
        // Unread: a change then refuses to write, saying so.
        rows.clear();
    }
    return rows;
}

// The sign of appointmentID selects the action: 0 adds, 12 edits appointment 12 and -12 removes
// it. False means refused or failed. True also covers having nothing to write: no stored row under
// that id, or an addition without an activity or a user.
bool UpdateADIAppointment(int appointmentID, const ADIAppointmentValues& v, RowAsRead* read)
{
    try {
        db::Connection& conn = gMainConnection();
        db::Recordset rs;
        rs.open(conn, QStringLiteral("SELECT * FROM tblADI_Appointments WHERE AppointmentID = ?"),
                {std::abs(appointmentID)});
        if (appointmentID < 0) {
            if (!rs.eof()) {
                // The activity is taken from the stored row, because a removal is requested by
                // appointment id alone.
                const Permit permit = attendeesMayChange(conn, rs.value(QStringLiteral("fADIID")).toInt(),
                                                         QStringLiteral("ZAV - Update ADI Appointment"));
                if (!permit)
                    return false;
                rs.deleteCurrent();
            }
        } else if (appointmentID == 0) {
            if (!v.adiID || !v.userID)
                return true;
            const Permit permit = attendeesMayChange(conn, *v.adiID, QStringLiteral("ZAV - Update ADI Appointment"));
            if (!permit)
                return false;
            rs.addNew();
            rs.setValue(QStringLiteral("AppointmentID"),
                        db::nextKey(conn, QStringLiteral("tblADI_Appointments"), QStringLiteral("AppointmentID")));
            rs.setValue(QStringLiteral("fADIID"), *v.adiID);
            // The defaults go in before writeValues, so marks given by the caller replace them.
            rs.setValue(QStringLiteral("Sent"), 0);
            rs.setValue(QStringLiteral("AttendedOK"), 0);
            writeValues(rs, v);
            rs.update();
        } else if (!rs.eof()) {
            // An edit needs the row as it was read earlier. The exception is caught below, so the
            // user sees this text and the function returns false.
            if (!read)
                throw db::DbError(QStringLiteral("3001"),
                                  QStringLiteral("The appointment was not read before this change: nothing was stored."));
            const StoredLevelAlong stored(conn);
            // From here the edit goes through save and its own recordset; rs served only to find
            // out whether the row exists. A refused permit returns before any value is set or
            // update() is called.
            RowSave save(conn, QStringLiteral("tblADI_Appointments"), QStringLiteral("AppointmentID"), appointmentID,
                         *read, QStringLiteral("The appointment no longer exists."));
            const Permit permit = kOpenEditADIAppointment.open(stored);
            if (!permit)
                return false;
            writeValues(save.rs(), v);
            save.update();
        }
        return true;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Update ADI Appointment"), error, appointmentIdSuffix(appointmentID));
        return false;
    }
}

// The first save of a new activity stores its attendees as the dialog's
// ">>" would add them: by the same rules.
const LevelLimit kMakeADIAppointments{"MakeADIAppointments", kLevelOfficer, Writes{"tblADI_Appointments"}};
const LevelLimit kMakeClosedADIAppointments{"MakeADIAppointments (completed or cancelled)", kLevelAdministrator, Writes{"tblADI_Appointments"}.deletingFrom({"tblADI_Appointments"})};

// Stores one appointment per grid row for a newly saved activity. An empty grid is a success and
// needs no permit. The commit is reached only after every row has gone through, so an error on a
// later attendee does not commit the earlier ones.
bool MakeADIAppointments(int adiID, const ui::GridModel& grid)
{
    if (grid.count() == 0)
        return true;
    const QString title = QStringLiteral("ZAV - Make ADI Appointments");
    try {
        db::Connection& conn = gMainConnection();
        const Permit permit =
            (activityClosed(conn, adiID) ? kMakeClosedADIAppointments : kMakeADIAppointments).open(title);
        if (!permit)
            return false;
        db::Transaction transaction(conn);
        db::Recordset rs;
        // This query is wanted for a recordset to add to, not for its rows; negative ids serve
        // only as removal requests.
        rs.open(conn, QStringLiteral("SELECT * FROM tblADI_Appointments WHERE AppointmentID = -1"));
        // The keys claimed together and the rows sent along: a handful of
        // exchanges however many attendees.
        const qint64 first = db::nextKey(conn, QStringLiteral("tblADI_Appointments"), QStringLiteral("AppointmentID"));
        // Proposes consecutive keys, so with first = 101 and three rows these are 101, 102 and
        // 103.
        std::vector<qint64> keys;
        for (int row = 0; row < grid.count(); ++row)
            keys.push_back(first + row);
        keys = db::reserveNewKeys(conn, QStringLiteral("tblADI_Appointments"), {}, keys);
        // The keys to use are those returned by the reservation. Sorting gives the lowest key to
        // the first grid row, so key order follows grid order. The loop below indexes one key per
        // row and relies on having that many.
        std::sort(keys.begin(), keys.end());
        for (int row = 0; row < grid.count(); ++row) {
            const QDateTime at = ADIAppointmentDateTime(grid.cell(row, QStringLiteral("Date")), grid.cell(row, QStringLiteral("Time")));
            rs.addNew();
            rs.setValue(QStringLiteral("AppointmentID"), keys[size_t(row)]);
            rs.setValue(QStringLiteral("fADIID"), adiID);
            rs.setValue(QStringLiteral("fUserID"), grid.cell(row, QStringLiteral("UserID")).toInt());
            // A date or time that cannot be read does not stop the save: the current moment is
            // stored instead.
            rs.setValue(QStringLiteral("AppointmentDateTime"),
                        sys::isoDateTime(at.isValid() ? at : sys::now()));
            // Text that is not a number, a blank included, is stored as 0 hours.
            rs.setValue(QStringLiteral("DurationHrs"), grid.cell(row, QStringLiteral("Duration")).toDouble());
            rs.setValue(QStringLiteral("AttendedOK"), ui::GridModel::isCheckedText(grid.cell(row, QStringLiteral("Done"))) ? 1 : 0);
            rs.insertAlongWithNext();
        }
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        ShowError(title, error, appointmentIdSuffix(adiID));
        return false;
    }
}

// Builds the notification as plain text plus a meeting the recipient can answer. Location,
// department and project appear only if their id is above 0, so an unselected one leaves no empty
// line in the text.
mail::Message ADIAppointmentMessage(const ADIAppointmentRequest& r)
{
    const QString crlf = QStringLiteral("\r\n");
    QString body = QStringLiteral("Please confirm the following appointment.") + crlf + crlf;
    body += QStringLiteral("Appointment: ") + r.typeText + crlf;
    if (r.locationID > 0)
        body += QStringLiteral("Office/Location: ") + r.location + crlf;
    if (r.departmentID > 0)
        body += QStringLiteral("Department:      ") + r.department + crlf;
    if (r.projectID > 0)
        body += QStringLiteral("Job/Project:     ") + r.project + crlf + crlf;
    body += QStringLiteral("Scope: ") + r.scope + crlf + crlf + crlf;

    mail::Message message;
    message.setTextBody(body);
    message.addTo(r.address);
    message.subject = QStringLiteral("|Zavora| Appointment Notification ") + r.reference + QStringLiteral(" - ") + r.typeName;
    mail::Meeting meeting;
    meeting.start = r.start;
    meeting.responseRequested = true;
    meeting.allDay = false;
    // Hours become whole minutes by rounding, not cutting: 1.5 gives 90, and 0.33 gives 19.8 and
    // so 20.
    meeting.setDuration(int(std::nearbyint(r.durationHrs * 60)));
    message.meeting = meeting;
    message.setProgramProperties();
    return message;
}

// Sends the request and reports a failure naming the recipient's address. It leaves the Sent mark
// alone; that is stored through UpdateADIAppointment. The lambda holds request by reference, so it
// is valid only while this call runs.
bool SendADIAppointment(const ADIAppointmentRequest& request)
{
    const QString title = QStringLiteral("Zavora - Appointment Notification");
    return mail::sendReporting([&request] { return ADIAppointmentMessage(request); },
                               {.retryTitle = title,
                                .failureText = QStringLiteral("Sorry, the appointment notification could not sent to User '%1'.")
                                                   .arg(request.address),
                                .failureTitle = title,
                                .keepDraft = false});
}

}  // namespace zav
