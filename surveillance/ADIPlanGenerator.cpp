/*
 * Extends recurring activities to a target date and ends a recurring series, both on
 * tblADI_Register and both behind a permit. Advancing has two stages: the first reads the latest
 * activity of each series and collects new periods in memory, the second stores them in one
 * transaction through ADIBatchWriter, so whatever the first gathered before an error is still
 * stored. A series is the combination of type, system, location, department and project.
 * Discontinuing walks the later activities of one series and deletes or marks each.
 */
#include "surveillance/ADIPlanGenerator.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"

#include <QSet>

#include <array>

namespace zav {

namespace {

const QString kTitle = QStringLiteral("ZAV - Advance ADI Plan");

// Moves a weekend day forward to Monday and leaves other days alone, so a shifted date is never
// earlier than the one given.
QDate weekday(const QDate& date)
{
    switch (date.dayOfWeek()) {
    case Qt::Saturday: return date.addDays(2);
    case Qt::Sunday: return date.addDays(1);
    default: return date;
    }
}

using SeriesKey = std::array<qint64, 5>;

}  // namespace

QList<QPair<QDate, QDate>> ADISeriesPeriods(const QDate& latestStart, const QDate& latestEnd, int frequencyDays,
                                             const QDate& target, const QDate& today)
{
    QList<QPair<QDate, QDate>> periods;
    if (frequencyDays <= 0)
        return periods;
    QDate next = latestStart.addDays(frequencyDays);
    // A next start of today is kept; only an earlier one becomes tomorrow. Later periods count
    // from there, so intervals missed in the past are not made up.
    if (next < today)
        next = today.addDays(1);
    const qint64 duration = latestStart.daysTo(latestEnd);
    // The frequency is added to the unshifted date, so weekend moves do not add up. With a Friday
    // start, a length of 4 days and a frequency of 30, next is a Sunday: the period runs Monday to
    // Friday. The following next is a Tuesday, whose end on Saturday moves to Monday.
    for (; next < target; next = next.addDays(frequencyDays)) {
        const QDate start = weekday(next);
        // The length is added to the shifted start, so moving a start off the weekend does not
        // shorten the activity.
        periods << qMakePair(start, weekday(start.addDays(duration)));
    }
    return periods;
}

// COALESCE makes a null system or project the same series as 0. The inner join on the types leaves
// out activities whose type no longer exists. AdvanceADIPlan reads the result by column position,
// so the order of the SELECT list must stay as it is.
QString ADILatestPerSeriesSql()
{
    // The series first, then each one's latest activity by one walk down the
    // series index (latest planned start, then the lowest id).
    return QStringLiteral(
        "SELECT r.fADITypeID, r.fZAVSystemID, r.fLocationID, r.fDepartmentID, r.fProjectID, r.PlannedStart,"
        " r.PlannedEnd, r.ADICompany, r.ADILead, r.Discontinued"
        " FROM (SELECT s.TypeID, s.SystemID, s.LocationID, s.DepartmentID, s.ProjectID,"
        " (SELECT x.ADIID FROM tblADI_Register x WHERE x.fADITypeID = s.TypeID"
        " AND COALESCE(x.fZAVSystemID, 0) = s.SystemID AND x.fLocationID = s.LocationID"
        " AND x.fDepartmentID = s.DepartmentID AND COALESCE(x.fProjectID, 0) = s.ProjectID"
        " ORDER BY x.PlannedStart DESC, x.ADIID LIMIT 1) AS LatestID"
        " FROM (SELECT DISTINCT fADITypeID AS TypeID, COALESCE(fZAVSystemID, 0) AS SystemID,"
        " fLocationID AS LocationID, fDepartmentID AS DepartmentID, COALESCE(fProjectID, 0) AS ProjectID"
        " FROM tblADI_Register) s) latest"
        " INNER JOIN tblADI_Types t ON t.ADITypeID = latest.TypeID"
        " INNER JOIN tblADI_Register r ON r.ADIID = latest.LatestID"
        " ORDER BY latest.TypeID, latest.SystemID, latest.LocationID, latest.DepartmentID, latest.ProjectID");
}

// The plan is advanced by ZAV Officers and Administrators only.
const LevelLimit kAdvanceADIPlan{"AdvanceADIPlan", kLevelOfficer, Writes{"tblADI_Register"}};

int AdvanceADIPlan(const QDate& target)
{
    const Permit permit = kAdvanceADIPlan.open(kTitle);
    if (!permit)
        return 0;
    const QString suffix = QStringLiteral(" <%1>").arg(sys::toShortDate(sys::isoDate(target)));
    // Each series' record, and the planned dates of its new activities (ISO).
    struct Added
    {
        // Index into the series list, so the many new activities of one series share a single
        // record and differ only in their dates.
        qsizetype series;
        QString start;
        QString end;
    };
    QList<ADIRecord> series;
    QList<Added> added;
    try {
        db::Connection& conn = gMainConnection();
        // The types' intervals and scopes.
        QHash<qint64, QPair<int, QString>> types;
        {
            db::Recordset rs;
            rs.open(conn, QStringLiteral("SELECT ADITypeID, FrequencyDays, StandardScope FROM tblADI_Types"));
            for (; !rs.eof(); rs.moveNext())
                types.insert(rs.value(QStringLiteral("ADITypeID")).toLongLong(),
                             qMakePair(rs.value(QStringLiteral("FrequencyDays")).toInt(), rs.text(QStringLiteral("StandardScope"))));
        }
        db::Recordset rs;
        rs.open(conn, ADILatestPerSeriesSql());
        // Positions of the five series columns in ADILatestPerSeriesSql; 5 to 9 are planned start
        // and end, company, coordinator and the discontinued flag.
        const int keyFields[5] = {0, 1, 2, 3, 4};
        const int rows = rs.recordCount();
        SeriesKey current{0, 0, 0, 0, 0};
        const QDate today = sys::today();
        for (int row = 0; row < rows; ++row) {
            SeriesKey key;
            for (int i = 0; i < 5; ++i)
                key[size_t(i)] = rs.valueAt(row, keyFields[i]).toLongLong();
            if (key == current)
                continue;
            current = key;
            // A type missing from the hash gives a frequency of 0 and is skipped by the next test.
            // That test comes before the dates are checked, so a discontinued series without dates
            // does not end the run.
            const auto type = types.value(key[0]);
            if (type.first <= 0 || rs.valueAt(row, 9).toInt() != 0)
                continue;
            const QDate start = sys::dateFromIso(rs.valueAt(row, 5).toString());
            const QDate end = sys::dateFromIso(rs.valueAt(row, 6).toString());
            // Leaves the loop for the catch below; the entries already in added stay and are
            // stored.
            if (!start.isValid() || !end.isValid())
                throw db::DbError(QStringLiteral("94"), QStringLiteral("Invalid use of Null"));
            ADIRecord r;
            r.ADICompany = rs.valueAt(row, 7).toString();
            r.ADILead = rs.valueAt(row, 8).toString();
            r.ADITypeID = int(key[0]);
            r.SystemID = int(key[1]);
            r.LocationID = int(key[2]);
            r.DepartmentID = int(key[3]);
            r.ProjectID = int(key[4]);
            r.PlannedScope = type.second;
            const QList<QPair<QDate, QDate>> periods = ADISeriesPeriods(start, end, type.first, target, today);
            // Tested before the record is appended, so series.size() - 1 below is the index of
            // this very series.
            if (periods.isEmpty())
                continue;
            series << r;
            for (const auto& [plannedStart, plannedEnd] : periods)
                added << Added{series.size() - 1, sys::isoDate(plannedStart), sys::isoDate(plannedEnd)};
        }
    } catch (const std::exception& error) {
        // There is no return here: the run goes on to store what was collected before the error.
        ShowError(kTitle, error, suffix);
    }
    if (added.isEmpty())
        return 0;
    try {
        db::Connection& conn = gMainConnection();
        // Begun before the writer is made, because the writer draws its first key when constructed
        // and its reference hold lasts until the transaction ends.
        db::Transaction transaction(conn);
        ADIBatchWriter writer(conn);
        for (const Added& a : added)
            writer.add(series.at(a.series), a.start, a.end);
        // The writer sends full batches of 50 by itself; this sends the rest. Of 120 activities,
        // 100 have gone by now and 20 are still waiting. Without it they would be lost, as the
        // destructor writes nothing.
        writer.flush();
        transaction.commit();
        return int(added.size());
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Update ADI"), error, QStringLiteral(" <0>"));
    }
    return 0;
}

// As the activity's save that discontinues it: a stored activity's change.
const LevelLimit kDiscontinueADISeries{"DiscontinueADISeries", kLevelOfficer, Writes{"tblADI_Appointments", "tblADI_Register"}.deletingFrom({"tblADI_Appointments", "tblADI_Register"})};

void DiscontinueADISeries(const ADIRecord& record)
{
    // An unreadable planned start or a refused permit returns with nothing changed. Database
    // errors are not caught here and reach the caller.
    const QDate from = sys::dateFromIso(sys::fromShortDate(record.PlannedStart));
    if (!from.isValid())
        return;
    const Permit permit = kDiscontinueADISeries.open(QStringLiteral("ZAV - Discontinue ADI Series"));
    if (!permit)
        return;
    db::Connection& conn = gMainConnection();
    db::Transaction transaction(conn);
    // Shared by the findings query and the activity query, so both cover the same activities;
    // params must follow the order of these six placeholders.
    const QString series = QStringLiteral(" FROM tblADI_Register WHERE fADITypeID = ? AND fZAVSystemID = ? AND fLocationID = ?"
                                          " AND fDepartmentID = ? AND fProjectID = ? AND PlannedStart > ?");
    const QVariantList params{record.ADITypeID, record.SystemID, record.LocationID, record.DepartmentID, record.ProjectID,
                              sys::isoDate(from)};
    // The later activities that have findings, read with the activities;
    // every change then goes with the commit: the same exchanges however
    // long the series.
    const auto withFindings = conn.selectAlongWithNext(
        QStringLiteral("SELECT DISTINCT fADIID FROM tblADI_Findings WHERE fADIID IN (SELECT ADIID") + series
            + QLatin1Char(')'),
        params);
    db::Recordset rs;
    rs.open(conn, QStringLiteral("SELECT *") + series + QStringLiteral(" ORDER BY PlannedStart DESC"), params);
    QSet<int> found;
    for (qsizetype i = 0; i < withFindings->rowCount(); ++i)
        found.insert(withFindings->value(i, 0).toInt());
    while (!rs.eof()) {
        const int id = rs.value(QStringLiteral("ADIID")).toInt();
        // Skips the discontinued activity itself, whatever start is stored for it, and rows whose
        // start, read as a date, is not after from. An unreadable start is not after it either, so
        // such a row stays untouched.
        if (id == record.ADIID || !(sys::dateFromIso(rs.text(QStringLiteral("PlannedStart"))) > from)) {
            rs.moveNext();
            continue;
        }
        const bool started = !rs.text(QStringLiteral("ActualStart")).isEmpty();
        if (started || found.contains(id)) {
            rs.setValue(QStringLiteral("Discontinued"), 1);
            rs.updateAlongWithNext();
        } else {
            // The appointments go before their activity, so none is left pointing to a deleted
            // row.
            conn.execAlongWithNext(QStringLiteral("DELETE FROM tblADI_Appointments WHERE fADIID = ?"), {id});
            rs.deleteAlongWithNext();
        }
        rs.moveNext();
    }
    transaction.commit();
}

}  // namespace zav
