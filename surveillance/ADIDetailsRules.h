#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

// The activity dialog's rules, kept out of its widgets: what a user's level
// and the activity's state lock, when the actual dates open, the help pages,
// the appointment lists and the keys the appointments grid takes.
namespace zav {

// What LockADIControlsByStatus sets. Locked text boxes keep showing their
// text; the rest are disabled.
struct ADILocks
{
    bool identifierLocked = false;
    bool planningLocked = false;     // type, system, dates, scope, provider, coordinator, location, department, job
    bool keyFindingsLocked = false;
    bool actualsByRule = true;       // false: the actual pickers are disabled whatever the rule says
    bool flagsEnabled = true;        // Cancelled and Discontinued
    bool appointmentButtons = true;  // ">>" and "<<"
    bool sendEnabled = false;
};

// By access level (0 User, 1 ZAV Officer, 2 Administrator), whether the
// activity is completed (key findings given) or cancelled, and whether the
// appointments grid has rows.
ADILocks ADILockTable(int accessLevel, bool completedOrCancelled, bool hasAppointments);

// The actual pickers are open while there are key findings and the
// activity is not cancelled (after a key-up in the key findings, nor
// discontinued).
bool ADIActualDatesOpen(const QString& keyFindings, bool cancelled);

// The refusal of actual dates after today, for an activity whose actual
// dates are stored (ADIActualDatesOpen): an activity is recorded once it
// was carried out, and one "held" in the future would offer findings of an
// activity the findings' lists do not know yet. "" when the dates may stand.
QString ADIFutureActualDatesRefusal(const QString& keyFindings, bool cancelled, const QDate& actualStart,
                                    const QDate& actualEnd, const QDate& today);

// The help page: 2070 for a stored activity; for a new one by tab 0
// Details 2050, 1 Appointments 2060, 2 Results 2070.
int ADIHelpContext(bool newActivity, int tab);

// Each day of the planned period as a short date (the end raised to the
// start when earlier).
QStringList ADIDateList(const QDate& from, const QDate& to);
// The 96 quarter hours of a day, "00:00 AM" to "11:45 PM".
QStringList ADIAppointmentTimes();

// A key typed into the appointments grid's column: Date takes backspace,
// "/" and digits; Time backspace, digits, ":", "A", "P" (any case); For
// (Hrs) backspace, "." and digits; any other column every key.
bool ADIAppointmentKeyAccepted(const QString& columnName, QChar key);

// The names of the users, joined by ", ", each once (letter case ignored).
QString ADIJoinNames(const QStringList& names);

}  // namespace zav
