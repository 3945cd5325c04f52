#pragma once

#include <QList>
#include <QString>

namespace zav {

struct RowAsRead;

// Where a register keeps its items' tracking logs, declared once at
// namespace scope of the register's file:
//   const TrackingColumn kSIRTrackingLog{"tblZAV_ImprovementsRegister", "SIRID", "SIRTracking",
//                                        "The improvement request no longer exists."};
// The columns are fixed when the program has started: one declared later is
// no tracking log, and SaveTrackingLog writes nothing to it.
class TrackingColumn
{
public:
    TrackingColumn(const char* table, const char* keyColumn, const char* column, const char* goneText);
    TrackingColumn(const TrackingColumn&) = delete;
    TrackingColumn& operator=(const TrackingColumn&) = delete;

    const QString& table() const { return table_; }
    const QString& keyColumn() const { return keyColumn_; }
    const QString& column() const { return column_; }
    const QString& goneText() const { return goneText_; }

private:
    QString table_;
    QString keyColumn_;
    QString column_;
    QString goneText_;
};

// Every tracking log column declared, in the order the libraries declared
// them. Asking closes the list.
QList<const TrackingColumn*> TrackingColumns();

// A tracking log only grows. The lines of `shown` (the log as a window shows
// it) that the log as the window read it does not hold, in their order,
// each ended by CR LF: what the user added. Lines taken out of the log shown
// are not taken out of the stored one, and blank lines add nothing.
QString AddedLogLines(const QString& asRead, const QString& shown);

// Adds the lines the window added to item `id`'s log (see AddedLogLines,
// tabs as blanks) on top of the log as stored now, in one transaction that
// holds the row, so that a line another user stored meanwhile stays; `read`
// then holds the log as stored. An id below 1, nothing added, or an item no
// longer stored is no failure: there is nothing to write. A column that is
// not a declared tracking log is refused, as is any other failure, under
// "ZAV - Update Tracking", and gives false.
bool SaveTrackingLog(const TrackingColumn& where, int id, const QString& shown, RowAsRead& read);

}  // namespace zav
