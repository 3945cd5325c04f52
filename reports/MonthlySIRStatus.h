#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The monthly progress of the improvement requests: the counts at the month's
// boundaries and the requests still open at its end.
namespace zav::reports {

// The first day (00:00) of the reference date's month, or of the month after
// it when mode is exactly "NEXT", moved by whole months. A result outside
// the dates the program keeps shows the failure's text (no icon, titled
// "Zavora") and gives the present date and time instead.
QDateTime GetMonthStart(const QDate& reference, const QString& mode, int monthOffset);

// The 15th of the month numbered so, in the year of today, or of the year
// before when the month is still ahead.
QDate ReportMonthReference(int month, const QDate& today);

// The counts of the requests around the month of the reference date.
struct MonthlySIRCounts
{
    qint64 openAtStart = 0;      // raised before the month, not closed before it
    qint64 raised = 0;           // raised in the month
    qint64 closed = 0;           // closed in the month
    qint64 openAtEnd = 0;        // raised before the next month, not closed before it
    qint64 openSinceMonth = 0;   // open at the end, raised on or before the month's first day
    qint64 openSince2 = 0;       // ... on or before the first day of the month before
    qint64 openSince6 = 0;       // ... on or before the first day five months before
    qint64 raisedTwelve = 0;     // raised in the twelve months that end with the month
};

// Counted with one statement through the main connection. Throws on a
// database failure.
MonthlySIRCounts CountMonthlySIRStatus(const QDate& reference);

// The requests open at the end of the reference date's month, oldest first,
// as the outstanding list's columns (OutstandingColumns) hold them; dates as
// ISO text. Throws on a database failure.
QList<QStringList> GetOutstandingSIRs(const QDate& reference);

// The outstanding list's columns: the improvement grid's column names.
QStringList OutstandingColumns();

// The report of the month the user names; false when no workbook was made.
bool ReportMonthlySIRStatus();
// The same for a month already chosen (the reference date of its month).
bool ReportMonthlySIRStatus(const QDate& reference);

}  // namespace zav::reports
