#pragma once

#include "core/RowAsRead.h"

#include <QDate>
#include <QString>
#include <optional>

// One accident, incident or hazard as the details dialog holds it, the row's
// reader and the register's reference numbers. Every routine opens its own
// recordset on the main connection and reports its own failures.
namespace zav {

// The incident that frmZAVDetailsHSE opens, 0 for a new one; a save of a new
// incident writes its IHID here.
extern int gCurrentIHID;

// The status the program knows by name and number.
inline const QString kIHClosed = QStringLiteral("Closed");
constexpr int kIHClosedStatusID = 7;

// An incident with the names of its lookups; dates are short-date texts, ""
// for none. Without a row: the defaults below with IHID = the id asked for.
struct AIHRecord
{
    int IHID = 0;
    QString IHReference;
    QString DateOccurred;
    QString DateReported;
    QString ReportedBy;
    int ADIID = 0;
    QString ADIReference;  // of the linked audit, drill or inspection
    int SystemID = 0;
    QString SystemName = QStringLiteral("All ZAV Systems");
    int IHTypeID = 0;
    QString IHType;
    QString Details;
    QString DetailsLink;
    QString DateRecorded;
    QString RecordedBy;
    int IHSeverityID = 0;
    QString Severity;
    int Classification1ID = 0;
    int Classification2ID = 0;
    int Classification3ID = 0;
    QString RiskLevel;  // the level's name; a stored number outside 0-4 reads "Minor", Null ""
    QString TargetCloseOut;
    QString DateClosed;
    int QADocID = 0;     // sign kept: negative = a vault document
    QString QADocument;  // "<code> <title>" of an own document with both
    int IHStatusID = 0;
    int LocationID = 0;
    QString Location;
    int DepartmentID = 0;
    QString DepartmentName;
    QString ProjectNumber;
    QString ProjectName;
    QString ClientName;
    QString IHTracking;
    QString CorrectiveAction;
    QString PreventiveAction;
    QString CloseoutReport;
    QString RootCause;
    bool IsNotifiable = false;
    QString DateNotified;
};

// The register's FROM clause with its twelve lookups: the severity and the
// type matched by their number within the incident's system and the status
// by inner joins (an incident without them is never found), the rest left
// joined; the own document register only with withDocuments.
QString AIHJoinedFrom(bool withDocuments);
// "SELECT" and the row's columns: the register's own but its system, type,
// severity, project and document keys, the lookups' keys and names, and the
// own document's DocCode and DocTitle with withDocuments.
QString AIHRowColumns(bool withDocuments);

// The incident of that id with its lookups' names; without a row, the
// defaults with IHID = id. Failures: "ZAV - Get AIH Details", the record
// keeping what was read. With `read`, also the row as read from that very
// read (see RowAsReadOf), for the dialog's saves; empty without a row.
AIHRecord GetAIHDetails(int id, RowAsRead* read = nullptr);

// The next reference of the series of an incident that occurred on that
// date (setting IHReferencePrefix): the highest counter of the references
// that are the expanded prefix and digits only, plus one. nullopt after the
// box "ZAV - Get Next IH Reference" when the register could not be read.
std::optional<QString> GetNextIHReference(const QDate& occurred);

}  // namespace zav
