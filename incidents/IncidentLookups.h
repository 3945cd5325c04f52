#pragma once

#include "actionservice/ActionParents.h"

#include <QList>
#include <QString>

// The incident register as other areas read it: the incidents an action can
// arise from, single columns of one incident, and the counts of the trend
// sheets.
namespace zav {

namespace db {
class SqlDialect;
}

// The incidents for the action dialog's parent list (id = IHID, reference =
// IHReference, details = Details), leaving out those whose status is
// "Closed" unless includeClosed, highest reference first. An incident whose
// status id finds no status row is never listed. Failures are shown titled
// "ZAV - Get Open Incident List"; the rows read until then stay.
QList<ParentItemRow> GetOpenIncidentList(bool includeClosed);

// One column of the incident as text. Names (exactly as the row query
// selects them, any case): the register's IHID, IHReference, DateOccurred,
// DateReported, ReportedBy, fADIID, Details, DetailsLink, DateRecorded,
// RecordedBy, RiskLevel (its number), TargetCloseOut, DateClosed,
// IHTracking, CorrectiveAction, PreventiveAction, CloseoutReport, RootCause,
// IsNotifiable, DateNotified, fClassification1ID..3ID, fLocationID,
// fDepartmentID, fIHStatusID, and the lookups' SystemID, SystemName,
// IHTypeID, IHType, IHSeverityID, Severity, IHStatus, ProjectNumber,
// ProjectName, ClientName, Location, DepartmentName, DocCode, DocTitle,
// ADIReference (of the linked audit), Classification1..3. Dates are short
// dates, numbers decimal. The default, for no row and a Null value, is "0"
// for the key columns (IHID and the f...ID names) and "" for the others;
// for an id of 0 or less no query runs and "SystemName" is "Safety"; a found
// incident without a known system gives "All ZAV Systems". A name the query
// does not select (fSystemID, fQADocID...) and any failure are shown titled
// "ZAV - Get AIH Detail" and give the default.
QString GetAIHDetail(int id, const QString& column);

// The number of the system's incidents whose register column (one of the
// register's own columns; any other name throws) holds the value: "YTD"
// occurred this calendar year, "PY" the previous one, "OPEN" not in status 7,
// any other period over all time. Counts the rows with a type. Failures
// (database, column) are thrown to the caller.
qint64 CountHSEIncidents(int systemID, const QString& column, qint64 value, const QString& period);
// Its statement, the numbers written in decimal.
QString CountHSEIncidentsSql(int systemID, const QString& column, qint64 value, const QString& period,
                             const db::SqlDialect& dialect);

// Makes the register the source of module 6's action parents.
void InstallIncidentActionParents();

}  // namespace zav
