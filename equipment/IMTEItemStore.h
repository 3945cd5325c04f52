#pragma once

#include "core/RowAsRead.h"
#include "equipment/IMTEServiceRecords.h"
#include "equipment/IMTEVocabulary.h"

#include <QString>
#include <QVariantMap>

// The equipment items in tblIMTE_ItemsRegister: the item save, the
// notification stage, the holder history, and the next-service dates an
// item type's new interval moves. Every routine opens its own recordset on
// the main connection and reports its own failures.
namespace zav {

namespace db {
class Connection;
}
namespace ui {
class GridModel;
}

// The item's row as the details dialog read it (with its boxes, by
// LoadCurrentIMTEItem, or ReadRowAsRead): its save writes only what the user
// changed, and only while the stored row still holds what was read there.
using IMTEItemRowRead = RowAsRead;

// Stores the record against the row as read: a new row (ItemID 0 or a key
// no longer stored) gets the highest key + 1 (1 into an empty register),
// written back into the record, and stage 0; a stored row keeps its stage
// unless the holder contact changed (exactly) while a notice stood. An interval is the item's own only
// with a reason (trimmed); without one it is stored as 0 days and "". Dates
// are the record's short dates: a life expiry or last service that is no
// date stores none, a next service that is no date leaves the stored one; a
// purchase date that is no date is refused. A User (stored level) may not
// add items and changes only the contact, location, status, notes and the
// service dates of a stored one, and of its holder history stores only the
// lines put in front of the history as read. False, after a box titled "IMTE - Save IMTE
// Item", when nothing was stored; the record then keeps its ItemID. A field
// another user changed meanwhile that this save changes too stores nothing
// and sets read.changedMeanwhile.
bool SaveIMTEItem(IMTEItemRecord& record, IMTEItemRowRead& read);

// The item and its service records (SaveIMTEServiceRecords) in one
// transaction: either both are stored or nothing is.
bool SaveIMTEItemWithRecords(IMTEItemRecord& record, const ui::GridModel& serviceGrid,
                             const QString& deletedRecordIDs, IMTEItemRowRead& read,
                             IMTEServiceRecordsRead& serviceRead);

// Stores the stage in the item's NotificationSent, while the stored stage
// is still the one read, and returns it (read then holds it); -1 when the
// item has no row or the write failed ("IMTE - IMTE Notification"), and
// when another user changed the stage meanwhile (nothing stored,
// read.changedMeanwhile). A stage already stored is no change.
int UpdateIMTENotification(int itemID, int stage, IMTEItemRowRead& read);
// The same for a caller that holds only the stage it read (a grid row's
// NotificationSent).
int UpdateIMTENotification(int itemID, int stage, int stageAsRead);
// The stored stage, -1 when the item has no row.
int GetIMTENotification(int itemID);

// Stores the text as the item's holder history, while the stored history is
// still the one read, and returns it (read then holds it); "" when the item
// has no row or the write failed ("IMTE - Get Item History").
QString GetIMTEItemHistory(int itemID, const QString& history, IMTEItemRowRead& read);

// For each item of the type that follows its type's interval (no reason or
// no own days), while the type's stored interval differs from newDays: the
// next service becomes the last service (else the purchase date) + newDays,
// its own days 0 and its stage 0. Failures: "IMTE - Update Item Service
// Date"; the items stored before stay. False on a failure, and (after a
// box) below ZAV Officer as stored.
bool UpdateIMTEItemServiceDates(int itemTypeID, int newDays);
// The same within the caller's transaction; throws on any failure.
void UpdateIMTEItemServiceDatesIn(db::Connection& connection, int itemTypeID, int newDays);

}  // namespace zav
