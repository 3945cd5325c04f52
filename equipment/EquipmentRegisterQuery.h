#pragma once

#include "core/RowAsRead.h"
#include "equipment/IMTEFilter.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

// The equipment register as its grids load it: the statement a filter and a
// sort text make, the indicator word of each item, the load of the
// dashboard's grid, and the due checks of the monitor, the alert panel and
// the batch notices. Day counts are whole numbers of any size: an item with
// a far-off date is listed like any other.
namespace zav {

namespace db {
class SqlDialect;
}
namespace ui {
class GridModel;
}
class QueryParams;

// The register grid's word for an item, with N pre-notice days:
// "IMPENDING"/"NOTIFIED" when the next service falls within the N days
// before it (today included), "OVERDUE!"/"ALERTED!" once it has passed
// ("VERIFY" for an item sent for testing), "EXPIRED!" (or "RETIRED" for a
// discarded or retired item) after the life-expiry day, "EXPIRING" when the
// next service falls after it; "" otherwise.
QString IMTEIndicator(const QDate& nextService, const QDate& lifeExpiry, int statusID, int notificationSent,
                      const QDate& today, int preNotify);
// The alert panel's word: "IMPENDING", "OVERDUE!" or "EXPIRED!".
QString IMTEOutstandingIndicator(const QDate& nextService, const QDate& lifeExpiry, const QDate& today, int preNotify);

// The WHERE conditions of a filter ("" when none applies) and the whole
// statement with its ORDER BY ("DEFAULT", "" or a sort text of the grid).
// ShowOverdue keeps the items the grid marks "OVERDUE!" or "ALERTED!". The
// typed texts are bound: the statement's values come back in `values`.
QString IMTERegisterConditions(const IMTEFilter& filter, const db::SqlDialect& dialect, const QDate& today,
                               QueryParams& params);
QString IMTERegisterQuery(const IMTEFilter& filter, const QString& sortText, const db::SqlDialect& dialect,
                          bool vaultDocuments, const QDate& today, QVariantList& values);

// Fills the grid (the 37 columns of EquipmentGrid) with the items that pass
// the filter, in the sort text's order, items whose type names no stored
// service type included. Returns the row to make current: the
// last row whose Identifier equals reselectIdentifier exactly, else 0; -1
// for an empty grid. Failures: "IMTE - Get Items"; the rows read stay.
int GetIMTEItems(ui::GridModel& grid, const IMTEFilter& filter, const QString& sortOrder,
                 const QString& reselectIdentifier);

// Fills gCurrentIMTEItem with the item as the register grid lists it, for the details dialog, and keeps the item's
// row from that very read as the row its save writes against. False, the
// record cleared, after a box titled "IMTE - Get Items" when the item has no
// row (or no type) or cannot be read.
bool LoadCurrentIMTEItem(int itemID);
// The row LoadCurrentIMTEItem read for the item, handed over once: empty
// when the last load was of another item (a save then refuses to write).
RowAsRead TakeCurrentIMTEItemRead(int itemID);

// The name of an item's own records folder under its type's folder: its
// identifier with "_" for every character a file name cannot hold, blanks
// around it trimmed, and " (<ItemID>)" after it when that name is empty or
// another item under a type of the same folder took it first (a lower
// ItemID; any stored item for an item not yet stored, itemID below 1, which
// then gets "" as it has no id to add). Read failures give the name without
// the id.
QString IMTERecordsFolderName(int itemID, const QString& typeName, const QString& identifier);
// The path of a stored item's records folder under its type's folder
// (typeFolder, ending in "/"), decided once and kept: the folder marked as
// the item's, else one made before folders were marked that was its by the
// name rule above ("<name>" or "<name> (<ItemID>)", and no other item's),
// else a new one by that rule, never the folder of another item. Another
// item's rename or removal moves no folder. An item not yet stored has the
// rule's name, "" when it has none; "" too when every name is another's.
QString IMTEItemFolder(const QString& typeFolder, int itemID, const QString& typeName, const QString& identifier);
// Marks the item's folder as its own once it exists (a hidden file naming
// the item), so that no later item takes it.
void MarkIMTEItemFolder(const QString& folder, int itemID);

// The items of one holder that need attention (not discarded, retired or,
// unless expired, sent for testing; due before today + N days or at or past
// their life-expiry day), by next service, type and identifier, in the 37
// columns. A holder below 1 leaves the grid empty. Returns the row count.
// Failures: "ZAV - Get Outstanding IMTE Items".
int GetOutstandingIMTEItems(ui::GridModel& grid, int holderUserID);
// The statement of GetOutstandingIMTEItems.
QString OutstandingIMTEQuery(int holderUserID, const db::SqlDialect& dialect, const QDateTime& now, int preNotify);

// The items the batch service notices list, as " FROM ... WHERE ..." over
// tblIMTE_ItemsRegister r, tblIMTE_ItemTypes t and tblIMTE_ServiceTypes s
// (with `joins` after them): a holder address, a status other than sent for
// testing, discarded or retired, an item type that names an existing
// service type, and a date its stage still calls for (stage 0: the next
// service before now + N days, stage 1: the next service due or the life
// ended, stage 2: the life ended).
QString IMTEServiceNoticeItems(const db::SqlDialect& dialect, const QDateTime& now, int preNotify,
                               const QString& joins = QString());

// Whether a holder (above 0) has such an item (sent for testing not
// counted), or (below 0) the batch notices would list an item now; 0 gives
// false without a query. Failures: "ZAV - Check Outstanding IMTE Items",
// false.
bool CheckOutstandingIMTEItems(int holderUserID);
QString CheckOutstandingIMTEQuery(int holderUserID, const db::SqlDialect& dialect, const QDateTime& now, int preNotify);

}  // namespace zav
