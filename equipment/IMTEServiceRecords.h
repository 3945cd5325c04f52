#pragma once

#include "lists/ListControl.h"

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

// Writes every row of the grid as a service record of the item (a row whose
// RecordID is stored updates it with the cells the user changed; any other
// row is added under the next key), the outcome of each row with a result
// and a service date, then deletes the records listed ";12;15;" (pieces that
// are no number skipped) with their outcomes. Date cells that hold no date
// leave the stored date. SaveIMTEServiceRecords runs in its own transaction
// and shows a failure titled "IMTE - Save IMTE Item Service Record", nothing
// then stored; the other throws into the caller's transaction.
bool SaveIMTEServiceRecords(int itemID, const ui::GridModel& grid, const QString& deletedRecordIDs);
void WriteIMTEServiceRecords(db::Connection& connection, int itemID, const ui::GridModel& grid,
                             const QString& deletedRecordIDs);

// The item's records, newest sent first, as grid rows; the first is made
// current. Failures: "IMTE - Get IMTE Service Records".
void GetIMTEServiceRecords(ListControl grid, int itemID);

// Puts newPrefix in place of oldPrefix in every result link that begins
// with it (exactly). Silent.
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
};
ServiceRecordsCheck CheckIMTEServiceRecords(const ui::GridModel& grid);

// The date (what = "SERVICE_DATE") or the provider (any other) of the
// latest passed service in the grid; "" when none.
QString GetLastPassedService(const ui::GridModel& grid, const QString& what);

}  // namespace zav
