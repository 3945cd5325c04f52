#pragma once

#include "core/ReferenceSeries.h"
#include "core/RowAsRead.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantList>

#include <optional>

// One surveillance activity (an audit, drill or inspection of the plan) as
// windows and data routines pass it, its reader and writer, and the
// references of new activities. Every routine opens its own recordset on the
// main connection and reports its own failures.
namespace zav {

namespace db {
class Connection;
}

// The activity frmZAVDetailsADI opens, 0 for a new one; the first save of a
// new activity writes its ADIID here.
extern int gCurrentADIID;

// Dates are short-date texts, "" for none. The four names are filled on
// load only; writers ignore them.
struct ADIRecord
{
    int ADIID = 0;
    QString ADIReference;
    QString ADICompany;
    QString ADILead;
    int ADITypeID = 0;
    QString PlannedScope;
    int SystemID = 0;  // -1 = all systems
    QString SystemName;
    int LocationID = 0;  // -1 = all office locations
    QString Location;
    int DepartmentID = 0;
    QString DepartmentName;
    int ProjectID = 0;
    QString ProjectNumber;
    QString PlannedStart;
    QString PlannedEnd;
    QString ActualStart;
    QString ActualEnd;
    QString KeyFindings;
    bool Cancelled = false;
    bool Discontinued = false;
};

// Clears the record, sets its ADIID to the id and fills it from the
// activity's row (its type row found). Without one the record stays cleared.
// Failures: "ZAV - Get ADI Details" with " <id>"; the fields read stay.
// With `read`, also the row as read from that very read (see RowAsReadOf),
// for the dialog's saves; empty when no activity was found.
void GetADIDetails(int id, ADIRecord& record, RowAsRead* read = nullptr);

// The register's own writer: id below 0 deletes the activity -id (its
// appointments and findings stay), 0 adds the record under the next ADIID
// (with the next reference when its reference is empty), above 0 writes
// what changed in that activity against the row as read (see RowAsRead; an
// empty date keeps the stored one), in one transaction; a new reference is
// taken under the series' hold (HoldReferenceSeries), and one another
// activity holds is refused, in words that name it. Failures: "ZAV - Update ADI" with
// " <id>"; nothing of the row is stored. Returns the ADIID written, 0 when
// nothing was.
int UpdateADI(int id, const ADIRecord& record, RowAsRead& read);

// What the activity dialog's save writes, as its controls hold it.
struct ADIValues
{
    QString reference;  // the Identifier box
    QString company;
    QString lead;
    int typeID = 0;
    int systemID = 0;    // -1 = all systems
    int locationID = 0;  // -1 = all office locations
    int departmentID = 0;
    int projectID = 0;
    QString scope;
    QString keyFindings;
    QDate plannedStart;
    QDate plannedEnd;
    QDate actualStart;
    QDate actualEnd;
    bool cancelled = false;
    bool discontinued = false;
};

// The dialog's save (SaveADI): writes what the dialog changed in the activity
// of that id, against the row as it read it (see RowAsRead: another user's
// change meanwhile is never overwritten), or adds one under the next ADIID
// when there is none (id 0, or a row gone meanwhile),
// with the next reference of its planned start's year when the identifier
// is empty, in one transaction under the series' hold (HoldReferenceSeries);
// an identifier another activity holds is refused, in words that name it.
// A stored reference is never renumbered. Provider, coordinator
// and an existing activity's identifier lose their TABs; scope and key
// findings have TABs as blanks; the actual dates are stored only with key
// findings and not cancelled, and never after today (refused in a box titled
// "ZAV - Save ADI", nothing stored). Returns the ADIID written; 0 when nothing was
// stored (a failed reference look-up with its own box, or any failure shown
// by its description titled "ZAV - Save ADI").
int SaveADIRow(int id, const ADIValues& values, RowAsRead& read);

// Adds many activities in one run (the plan generator's): the next key and
// each series' next reference read once and counted on, the rows written
// many to a statement, each sent with the transaction's next exchange. The
// caller holds the transaction and calls flush() before it commits; each
// series counted on is held until then. add() makes the row as UpdateADI
// adds it and returns its ADIID; add(), flush() and the exchange that sends
// the rows throw on any failure.
class ADIBatchWriter
{
public:
    explicit ADIBatchWriter(db::Connection& connection);
    ~ADIBatchWriter();
    int add(const ADIRecord& record);
    // The same with the planned dates given as stored (ISO text), the
    // record's own ignored.
    int add(const ADIRecord& record, const QString& plannedStart, const QString& plannedEnd);
    void flush();

private:
    const QString& prefix();

    db::Connection& connection_;
    QVariantList pending_;  // values of the rows not written yet
    qint64 nextKey_ = 1;
    QString prefix_;
    bool prefixRead_ = false;
    QHash<QString, QString> lastReference_;  // resolved prefix -> the last reference given
    QHash<QString, ReferenceSeries> seriesOfStart_;  // planned start (ISO) -> its reference series
};

// The next reference for an activity planned to start on that date: the
// setting ADIReferencePrefix with "%YY%" as the year, followed by the next
// counter of that series (4 digits with the year, else 6). nullopt after the
// box "ZAV - Get Next ADI Reference" when the register could not be read.
std::optional<QString> GetNextADIReference(const QDate& plannedStart);

// A reference whose year follows the planned start: when the prefix setting
// holds "%YY%" and the reference begins with the prefix resolved for the old
// year, that beginning is resolved for the new year; any other reference is
// kept.
QString ADIReferenceForYear(const QString& reference, const QString& prefixSetting, const QDate& oldStart,
                            const QDate& newStart);

}  // namespace zav
