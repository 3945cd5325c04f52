#pragma once

#include "core/RowAsRead.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The attendees' appointments of a surveillance activity
// (tblADI_Appointments): the appointments grid's columns, its fill, the
// writers of one appointment and of a new activity's whole grid, and the
// meeting request that asks an attendee to come.
namespace zav {

namespace ui {
class GridModel;
struct GridColumn;
}  // namespace ui
namespace mail {
struct Message;
}

// The eleven columns of ssgrdAppointmentsList: Tag, UserID, UserName,
// EmailAddress, UserRole, Date, Time, Duration, Sent, Done, AppointmentID.
QList<ui::GridColumn> ADIAppointmentColumns();

// The time an appointment shows: "hh:mm AM/PM" with a leading zero.
QString ADIAppointmentTimeText(const QTime& time);
// A Date cell (short date) and a Time cell ("8:00 AM", "08:00 PM", "14:05")
// as one date and time; invalid when they make none.
QDateTime ADIAppointmentDateTime(const QString& date, const QString& time);

// Empties the grid and adds one row per stored appointment of the activity
// whose user exists, by date and time: Tag ticked when not sent, the user's
// deciphered address. With `read`, also each listed appointment's row as
// read from that very read (see RowAsReadOf) by its AppointmentID, for the
// grid's changes. Failures: "ZAV - ADI Appointments" with " <id>"; the rows
// read stay.
void GetADIAppointments(ui::GridModel& grid, int adiID, QHash<int, RowAsRead>* read = nullptr);

// The values a change gives; those not given are left alone.
struct ADIAppointmentValues
{
    std::optional<int> adiID = std::nullopt;
    std::optional<int> userID = std::nullopt;
    std::optional<QDateTime> dateTime = std::nullopt;  // an invalid one is not written
    std::optional<double> durationHrs = std::nullopt;
    std::optional<bool> sent = std::nullopt;
    std::optional<bool> attended = std::nullopt;
};

// The activity's appointments as stored, each row as read by its
// AppointmentID, for the grid's changes: read before the grid is filled, so
// that a change stored in between is another user's. Empty on a failure.
QHash<int, RowAsRead> ReadADIAppointmentRows(int adiID);

// id 0 adds an appointment (only with an activity and a user) under the
// next AppointmentID; a negative id deletes appointment -id; a positive id
// changes that appointment (its activity stays), only against its row as
// the window read it (`read`, then the row as written; without it nothing is
// written), so that another user's change is never overwritten. A key that
// does not exist changes nothing. Failures: "ZAV - Update ADI Appointment"
// with " <id>". True when nothing failed. Adding and deleting need ZAV
// Officer as stored, Administrator once the activity is completed or
// cancelled; below that a box says so and false is returned.
bool UpdateADIAppointment(int appointmentID, const ADIAppointmentValues& values, RowAsRead* read = nullptr);

// Stores every row of the grid as an appointment of the activity, in grid
// order under consecutive keys, in one transaction: the row's user, its date
// and time (now when they make none), duration and Done; Sent is not
// written. Nothing for an empty grid. Failures: "ZAV - Make ADI
// Appointments" with " <id>"; nothing is stored then.
bool MakeADIAppointments(int adiID, const ui::GridModel& grid);

// What the meeting request of one appointment says.
struct ADIAppointmentRequest
{
    QString address;
    QString reference;   // the identifier box
    QString typeName;    // the type combo's ADIType
    QString typeText;    // the type combo's text
    int locationID = 0;  // lines only for ids above 0
    QString location;
    int departmentID = 0;
    QString department;
    int projectID = 0;
    QString project;  // "<number> - <name>"
    QString scope;
    QDateTime start;
    double durationHrs = 1;
};

// The meeting request: the body's lines, the attendee, the subject
// "|Zavora| Appointment Notification <reference> - <type>", the start and
// the duration in whole minutes, responses requested, the vault properties.
mail::Message ADIAppointmentMessage(const ADIAppointmentRequest& request);

// Sends the meeting request at once; while no mail server is set or answers
// it offers to try again; other failures say "Sorry, the appointment
// notification could not sent to User '<address>'." with the error. All
// titled "Zavora - Appointment Notification". True when it went out.
bool SendADIAppointment(const ADIAppointmentRequest& request);

}  // namespace zav
