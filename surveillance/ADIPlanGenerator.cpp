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

#include <array>

namespace zav {

namespace {

const QString kTitle = QStringLiteral("ZAV - Advance ADI Plan");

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
    if (next < today)
        next = today.addDays(1);
    const qint64 duration = latestStart.daysTo(latestEnd);
    for (; next < target; next = next.addDays(frequencyDays)) {
        const QDate start = weekday(next);
        periods << qMakePair(start, weekday(start.addDays(duration)));
    }
    return periods;
}

int AdvanceADIPlan(const QDate& target)
{
    if (!CheckAccessLevel(kLevelOfficer, kTitle))
        return 0;
    const QString suffix = QStringLiteral(" <%1>").arg(sys::toShortDate(sys::isoDate(target)));
    QList<ADIRecord> added;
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
        // The latest activity of each series (the first by id of those on
        // its latest planned start), found by the engine.
        rs.open(conn,
                QStringLiteral(
                    "SELECT fADITypeID, fZAVSystemID, fLocationID, fDepartmentID, fProjectID, PlannedStart, PlannedEnd,"
                    " ADICompany, ADILead, Discontinued FROM (SELECT r.fADITypeID, r.fZAVSystemID, r.fLocationID,"
                    " r.fDepartmentID, r.fProjectID, r.PlannedStart, r.PlannedEnd, r.ADICompany, r.ADILead,"
                    " r.Discontinued, ROW_NUMBER() OVER (PARTITION BY"
                    " r.fADITypeID, COALESCE(r.fZAVSystemID, 0), r.fLocationID, r.fDepartmentID, COALESCE(r.fProjectID, 0)"
                    " ORDER BY r.PlannedStart DESC, r.ADIID) AS Place"
                    " FROM tblADI_Register r INNER JOIN tblADI_Types t ON r.fADITypeID = t.ADITypeID) latest"
                    " WHERE Place = 1 ORDER BY fADITypeID, COALESCE(fZAVSystemID, 0), fLocationID, fDepartmentID,"
                    " COALESCE(fProjectID, 0)"));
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
            const auto type = types.value(key[0]);
            if (type.first <= 0 || rs.valueAt(row, 9).toInt() != 0)
                continue;
            const QDate start = sys::dateFromIso(rs.valueAt(row, 5).toString());
            const QDate end = sys::dateFromIso(rs.valueAt(row, 6).toString());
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
            for (const auto& [plannedStart, plannedEnd] : ADISeriesPeriods(start, end, type.first, target, today)) {
                r.PlannedStart = sys::toShortDate(sys::isoDate(plannedStart));
                r.PlannedEnd = sys::toShortDate(sys::isoDate(plannedEnd));
                added << r;
            }
        }
    } catch (const std::exception& error) {
        ShowError(kTitle, error, suffix);
    }
    if (added.isEmpty())
        return 0;
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction transaction(conn);
        ADIBatchWriter writer(conn);
        for (const ADIRecord& r : added)
            writer.add(r);
        writer.flush();
        transaction.commit();
        return int(added.size());
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Update ADI"), error, QStringLiteral(" <0>"));
    }
    return 0;
}

void DiscontinueADISeries(const ADIRecord& record)
{
    const QDate from = sys::dateFromIso(sys::fromShortDate(record.PlannedStart));
    if (!from.isValid())
        return;
    db::Connection& conn = gMainConnection();
    db::Transaction transaction(conn);
    db::Recordset rs;
    rs.open(conn,
            QStringLiteral("SELECT * FROM tblADI_Register WHERE fADITypeID = ? AND fZAVSystemID = ? AND fLocationID = ?"
                           " AND fDepartmentID = ? AND fProjectID = ? AND PlannedStart > ? ORDER BY PlannedStart DESC"),
            {record.ADITypeID, record.SystemID, record.LocationID, record.DepartmentID, record.ProjectID,
             sys::isoDate(from)});
    for (; !rs.eof(); rs.moveNext()) {
        const int id = rs.value(QStringLiteral("ADIID")).toInt();
        if (id == record.ADIID || !(sys::dateFromIso(rs.text(QStringLiteral("PlannedStart"))) > from))
            continue;
        const bool started = !rs.text(QStringLiteral("ActualStart")).isEmpty();
        const bool hasFindings =
            db::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM tblADI_Findings WHERE fADIID = ?"), {id}).toInt() > 0;
        if (started || hasFindings) {
            rs.setValue(QStringLiteral("Discontinued"), 1);
            rs.update();
        } else {
            conn.exec(QStringLiteral("DELETE FROM tblADI_Appointments WHERE fADIID = ?"), {id});
            rs.deleteCurrent();
        }
    }
    transaction.commit();
}

}  // namespace zav
