#pragma once

#include "core/RowAsRead.h"
#include "lists/ListControl.h"

#include <QHash>
#include <QList>
#include <QString>

// The service records of an item (tblIMTE_ServiceRecords, with the outcome
// in tblIMTE_ServiceValues) as the details dialog's service-history grid
// holds them, the checks that grid passes before a save, and the history
// text the panel shows.
namespace zav {

namespace db {
class Connection;
}
namespace ui {
class GridModel;
struct GridColumn;
}

// The twelve columns of the service-history grid: RecordID, DateSent,
// DateServiced, DateReturned, SupplierID, SupplierName, Result,
// ResultsLink, Notes, CriteriaID, MeasuredValue, UploadRecord.
QList<ui::GridColumn> IMTEServiceGridColumns();

// The item's stored service records and their outcomes as the details
// dialog read them, by RecordID: a save writes a stored record or outcome
// only against these (see RowAsRead).
struct IMTEServiceRecordsRead
{
    QHash<qint64, RowAsRead> records;  // tblIMTE_ServiceRecords rows
    QHash<qint64, RowAsRead> values;   // their tblIMTE_ServiceValues rows
};
// They are read with the grid's rows (GetIMTEServiceRecords): one read.

// Writes every row of the grid as a service record of the item (a row whose
// RecordID is stored updates it with the cells the user changed, against
// the record as read; any other row is added under the next key), the
// outcome of each row with a result and a service date, then deletes the
// records listed ";12;15;" (pieces that are no number skipped) with their
// outcomes, each only while it and its outcome are stored as read: one
// another user changed meanwhile stores nothing of the save (DbError,
// isRowChanged()), and once told the user's next save deletes it. Date
// cells that hold no date leave the stored date. A field another user
// changed meanwhile that this save changes too stores nothing and sets that
// row's changedMeanwhile. SaveIMTEServiceRecords runs in its
// own transaction and shows a failure titled "IMTE - Save IMTE Item Service
// Record", nothing then stored; the other throws into the caller's
// transaction. After a save `read` holds the rows as written.
bool SaveIMTEServiceRecords(int itemID, const ui::GridModel& grid, const QString& deletedRecordIDs,
                            IMTEServiceRecordsRead& read);
void WriteIMTEServiceRecords(db::Connection& connection, int itemID, const ui::GridModel& grid,
                             const QString& deletedRecordIDs, IMTEServiceRecordsRead& read);
// Puts back the rows as read before a save that was undone, keeping those
// whose save met another user's change (see RowAsRead).
void RestoreIMTEServiceRecordsRead(IMTEServiceRecordsRead& read, const IMTEServiceRecordsRead& before);

// The item's records, newest sent first, as grid rows; the first is made
// current. A record without an outcome shows no Result. With `read`, the
// records and outcomes of that very read are kept there, for the grid's
// save (empty when the read failed). Failures: "IMTE - Get IMTE Service
// Records".
void GetIMTEServiceRecords(ListControl grid, int itemID, IMTEServiceRecordsRead* read = nullptr);

// Puts newPrefix in place of oldPrefix in every result link that begins
// with it (exactly). Silent; nothing below Administrator as stored.
void RebaseIMTEResultsLinks(const QString& oldPrefix, const QString& newPrefix);

// The history text: per record, newest sent first, five lines "Date Sent:",
// "Service Date:", "Returned On:", "Inspector:" and a rule of 49 hyphens,
// each ending CR LF; "" without records. Failures: "IMTE - Get Service
// History", with the text built so far.
QString GetIMTEServiceHistory(int itemID);

// The first row of the grid that fails the checks before a save, and its
// message (titled "IMTE - Verify Service Records"); row -1 when all pass.
struct ServiceRecordsCheck
{
    int row = -1;
    QString message;
    QString column;  // the cell to fill in: the grid shows it
};
ServiceRecordsCheck CheckIMTEServiceRecords(const ui::GridModel& grid);

// The date (what = "SERVICE_DATE") or the provider (any other) of the
// latest passed service in the grid; "" when none.
QString GetLastPassedService(const ui::GridModel& grid, const QString& what);

}  // namespace zav
