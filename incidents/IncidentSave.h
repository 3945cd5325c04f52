#pragma once

#include "core/RowAsRead.h"
#include "incidents/IncidentsRegister.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

// The writers of one incident as the details dialog stores it: the whole
// row, its tracking notes alone, and the check that an identifier is free.
// Each opens its own recordset on the main connection and reports its own
// failures.
namespace zav {

// What a save writes, as the dialog shows it. Ids of lists without a chosen
// row are 0; a date that is invalid or 1 January 1930 is no date.
struct AIHValues
{
    QString reference;  // the identifier box, trimmed by the writer
    QDate occurredOn;
    QDate reportedOn;
    QString reportedBy;
    int adiID = 0;
    QDate recordedOn;
    QString recordedBy;
    QDate targetClose;  // no date: the stored one is kept
    QString details;
    int locationID = 0;  // -1 "All Office Locations"
    int departmentID = 0;
    int projectID = 0;
    int severityID = 0;
    bool notifiable = false;
    QDate notifiedOn;  // ticked without a date: the stored one is kept
    int systemID = 0;
    int typeID = 0;
    QString riskLevel;  // a level name; any other text stores 1
    int classification1ID = 0;  // 0 when the list shows no text
    int classification2ID = 0;
    int classification3ID = 0;
    int qaDocID = 0;  // as listed; negated on writing while documents come from the vault
    int statusID = 0;
    QString correctiveAction;
    QString preventiveAction;
    QString rootCause;
    QString closeoutReport;
    QString tracking;
    QDate closedOn;  // status 7 only; no date keeps the stored one
};

// The records folder of an incident: the incident records folder and the
// stored identifier with every character a folder name cannot hold as "-".
QString AIHRecordsFolder(const QString& reference);

// The incident's row as the dialog read it (see RowAsRead), so that a save
// writes only what the dialog changed and never over what another user
// stored meanwhile. A stored incident is written only against it.
using AIHRowRead = RowAsRead;
// The stored row of the incident; empty when there is none or it could not
// be read (a save then compares with the row as it finds it).
QVariantMap ReadAIHRow(int id);

// Writes the incident, in one transaction: an id below 1 adds a row under
// the next IHID with the trimmed identifier, or, when that is empty, the
// next reference of the series for its occurrence date, taken under the
// series' hold (HoldReferenceSeries); any other id rewrites that row, its
// identifier included. An identifier another incident holds is refused, in
// words that name it. Texts are stored with TABs as blanks and trimmed; an empty text
// leaves a Null of an existing row as it is. Returns the
// IHID written, 0 when nothing was stored: a failed reference look-up (its
// own box), or any failure, shown by its description alone titled "ZAV -
// Save Accident/Incident/Hazard" (a row that no longer exists among them).
int SaveAIHItem(int id, const AIHValues& values, AIHRowRead& read);

// Writes the tracking notes (TABs as blanks, trimmed) of the incident alone,
// against the row as read: notes another user stored meanwhile are never
// replaced (the box says so, read.changedMeanwhile is set). False, after a
// box with the description titled "ZAV - Update Tracking", when they were not
// written; a missing incident writes nothing and is no failure.
bool UpdateAIHTracking(int id, const QString& tracking, AIHRowRead& read);

// True for an empty identifier, or when no incident other than id (every
// incident for an id below 1) has exactly this identifier. Any failure
// gives false, silently.
bool IsAIHReferenceFree(int id, const QString& reference);

}  // namespace zav
