/*
 * Writes the equipment items: the whole record with or without its service records, the notice
 * stage or the holder history alone, and the next service dates of all items of a type. The
 * record's save runs in one transaction, in which a permit is asked first, then the fields are set
 * against the row as the dialog read it, then the service records follow under the item's final
 * key. The read row passed along is what tells another user's change from one's own, so it is
 * moved on after a single-column write and put back when a save is undone. The service dates of a
 * type must be moved before its new interval is stored.
 */
#include "equipment/IMTEItemStore.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/RowAsRead.h"
#include "equipment/IMTEServiceRecords.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Dates.h"
#include "platform/ui/Prompt.h"

namespace zav {

namespace {

const QString kTable = QStringLiteral("tblIMTE_ItemsRegister");
const QString kSaveTitle = QStringLiteral("IMTE - Save IMTE Item");

const LevelLimit kAddIMTEItem{"SaveIMTEItem (new item)", kLevelOfficer, Writes{"tblIMTE_ItemsRegister"}};
// A stored item: each level the fields its dialog leaves it; nobody unknown.
const LevelLimit kSaveStoredIMTEItem{"SaveIMTEItem (a stored item)", kLevelUser, Writes{"tblIMTE_ItemsRegister"}};

// A save the user's level does not allow; its box is shown.
struct Refused
{
};

// Writes the record into the save's row (a new one when adding).
void writeFields(RowSave& save, const IMTEItemRecord& r, bool userOnly)
{
    db::Recordset& rs = save.rs();
    const bool adding = save.adding();
    // An empty box over a Null is nothing typed: the column stays as it is.
    const auto setText = [&](const char* column, const QString& value) { save.setText(QLatin1String(column), value); };
    // A text that is no date sets a stored date to Null. When the column was empty as read,
    // nothing is written to it.
    const auto setDate = [&](const char* column, const QString& shown) {
        const QString iso = IMTEIsoDate(shown);
        if (iso.isEmpty() && !adding && save.asRead(QLatin1String(column)).toString().isEmpty())
            return;
        rs.setValue(QLatin1String(column), iso.isEmpty() ? QVariant() : QVariant(iso));
    };

    // The stage restarts when notices went to another address.
    if (adding)
        rs.setValue(QStringLiteral("NotificationSent"), 0);
    else if (save.asRead(QStringLiteral("NotificationSent")).toInt() > 0
             && save.asRead(QStringLiteral("HolderContact")).toString() != r.HolderContact)
        rs.setValue(QStringLiteral("NotificationSent"), 0);

    setText("HolderContact", r.HolderContact);
    setText("CurrentLocation", r.Location);
    rs.setValue(QStringLiteral("CurrentStatusID"), r.StatusID);
    setText("Notes", r.Notes);
    // A User's window shows the history read-only: of it his save stores
    // only the dated lines put in front of the history as read.
    const QString historyAsRead = save.asRead(QStringLiteral("HolderHistory")).toString();
    // With "B" read, a User's "A, B" is stored because it still ends in "B", while "A, C" is
    // dropped and the column stays as it is. An empty history as read is the end of any text, so
    // the first entry passes.
    if (!userOnly || (r.HolderHistory != historyAsRead && r.HolderHistory.endsWith(historyAsRead)))
        setText("HolderHistory", r.HolderHistory);
    setDate("LastServiceDone", r.LastService);
    setText("LastServicedBy", r.LastServicedBy);
    // Unlike the dates set by setDate, this one is never set to Null here.
    if (const QString next = IMTEIsoDate(r.NextService); !next.isEmpty())
        rs.setValue(QStringLiteral("NextServiceDue"), next);
    // What a User may change stands above this line, the Officer's fields below. Moving a field
    // across it changes who can store it.
    if (userOnly)
        return;

    rs.setValue(QStringLiteral("fItemTypeID"), r.TypeID);
    setText("ItemIdentifier", r.Identifier);
    setText("ItemDescription", r.Description);
    setText("ItemSerialNo", r.SerialNo);
    setText("ItemModelNo", r.ModelNo);
    setText("ItemManufacturer", r.Manufacturer);
    setText("ItemOwner", r.Owner);
    // The fields above are already set in the recordset by now, but the update comes after this
    // function, so throwing here still stores nothing.
    const QString purchase = IMTEIsoDate(r.PurchaseDate);
    if (purchase.isEmpty())
        throw db::DbError(QStringLiteral("3001"), QStringLiteral("The purchase date \"%1\" is not a date.").arg(r.PurchaseDate));
    rs.setValue(QStringLiteral("PurchaseDate"), purchase);
    setDate("LifeExpiryDate", r.LifeExpiryDate);
    rs.setValue(QStringLiteral("HolderUserID"), r.UserID);
    setText("HolderName", r.HolderName);
    rs.setValue(QStringLiteral("fProjectID"), r.ProjectID);
    // A reason of blanks alone counts as none: 90 days with such a reason are stored as 0 days and
    // an empty reason. The range is checked only when a reason makes the interval the item's own,
    // and kMaxServiceDays itself is still allowed.
    const QString reason = r.IntervalReason.trimmed();
    if (!reason.isEmpty() && (r.ServiceDays < 0 || r.ServiceDays > kMaxServiceDays))
        throw db::DbError(QStringLiteral("3001"),
                          QStringLiteral("A service interval of %1 days is longer than %2 days.").arg(r.ServiceDays).arg(kMaxServiceDays));
    rs.setValue(QStringLiteral("ServiceDays"), reason.isEmpty() ? 0 : r.ServiceDays);
    setText("IntervalReason", reason);
}

// The save itself; throws on any failure, nothing of it then stored. The
// permit it gives covers what the caller writes with it.
Permit writeItem(db::Connection& conn, IMTEItemRecord& r, IMTEItemRowRead& read)
{
    // A key no longer stored adds the item anew.
    const bool adding =
        r.ItemID < 1
        || db::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM ") + kTable + QStringLiteral(" WHERE ItemID = ?"), {r.ItemID})
                   .toInt()
               == 0;
    // Whether the item is new must be known before this, as adding takes an Officer and saving a
    // stored item only a User.
    Permit permit = (adding ? kAddIMTEItem : kSaveStoredIMTEItem).open(kSaveTitle);
    if (!permit)
        throw Refused();
    const int level = permit.storedLevel();
    // The values read belong to a row that no longer exists, so they must not serve as the new
    // row's state as read.
    if (adding)
        read.row.clear();
    RowSave save(conn, kTable, QStringLiteral("ItemID"), adding ? 0 : r.ItemID, read,
                 QStringLiteral("The IMTE item no longer exists."));
    // The key is taken within the caller's transaction and set before the update.
    if (adding)
        save.rs().setValue(QStringLiteral("ItemID"), db::nextKey(conn, kTable, QStringLiteral("ItemID")));
    writeFields(save, r, level < kLevelOfficer);
    save.update();
    // For a new row this is the key just given, also when the record came with the key of a row
    // since removed. The service records written next need it.
    r.ItemID = save.rs().value(QStringLiteral("ItemID")).toInt();
    return permit;
}

// The item's save, and the service records' when given, in one write.
bool saveItem(IMTEItemRecord& record, IMTEItemRowRead& read, const ui::GridModel* serviceGrid, const QString& deleted,
              IMTEServiceRecordsRead* serviceRead)
{
    // Rolling back the transaction restores the database only. The key and the rows as read are
    // changed in memory during the save, so they are copied here for the catch blocks to put back.
    const int before = record.ItemID;
    const QVariantMap readBefore = read.row;
    const IMTEServiceRecordsRead serviceBefore = serviceRead ? *serviceRead : IMTEServiceRecordsRead();
    QString title = kSaveTitle;
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction transaction(conn);
        // Held until the commit, since it also covers the service records written below.
        const Permit permit = writeItem(conn, record, read);
        if (serviceGrid) {
            // From here on a failure is one of the service records, and its box says so.
            title = QStringLiteral("IMTE - Save IMTE Item Service Record");
            WriteIMTEServiceRecords(conn, record.ItemID, *serviceGrid, deleted, *serviceRead);
        }
        transaction.commit();
        return true;
    } catch (const Refused&) {
        // Thrown before the read row is touched and after the box was shown, so there is nothing
        // else to restore or report.
        record.ItemID = before;
    } catch (const IMTEServiceRecordsRefused& refused) {
        record.ItemID = before;
        read.row = readBefore;
        if (serviceRead)
            RestoreIMTEServiceRecordsRead(*serviceRead, serviceBefore);
        // An empty reason gives no box here.
        if (!refused.why().isEmpty())
            ui::msgBox(refused.why(), ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
    } catch (const std::exception& error) {
        record.ItemID = before;
        // Undone with the transaction: the row stays as the dialog read it,
        // unless another user's change was met.
        if (!read.changedMeanwhile)
            read.row = readBefore;
        if (serviceRead)
            RestoreIMTEServiceRecordsRead(*serviceRead, serviceBefore);
        ShowError(title, error);
    }
    return false;
}

}  // namespace

bool SaveIMTEItem(IMTEItemRecord& record, IMTEItemRowRead& read)
{
    // Without a grid saveItem does not touch the service records, so the null read state is not
    // dereferenced. Grid and read state must be given together or not at all.
    return saveItem(record, read, nullptr, QString(), nullptr);
}


bool SaveIMTEItemWithRecords(IMTEItemRecord& record, const ui::GridModel& serviceGrid, const QString& deletedRecordIDs,
                             IMTEItemRowRead& read, IMTEServiceRecordsRead& serviceRead)
{
    return saveItem(record, read, &serviceGrid, deletedRecordIDs, &serviceRead);
}

const OpenRoutine kOpenUpdateIMTENotification{"UpdateIMTENotification",
                                              "the stage of the notices, which every user sends (Send All)", Writes{"tblIMTE_ItemsRegister"}};

// Compares three stages: the one stored now, the one the caller read and the new one. With 0 read
// and 1 wanted, a stored 1 counts as done and returns 1 without a write; for any other stored
// stage the write is tried against the 0 that was read.
int UpdateIMTENotification(int itemID, int stage, IMTEItemRowRead& read)
{
    const QString column = QStringLiteral("NotificationSent");
    // Cleared first, so that a flag set after the call stems from this call.
    read.changedMeanwhile = false;
    try {
        db::Connection& conn = gMainConnection();
        const StoredLevelAlong user(conn);
        const QVariant stored =
            db::scalar(conn, QStringLiteral("SELECT NotificationSent FROM ") + kTable + QStringLiteral(" WHERE ItemID = ?"),
                       {itemID});
        const Permit permit = kOpenUpdateIMTENotification.open(user);
        if (!permit || !stored.isValid())
            return -1;
        // Another user who stored this stage meanwhile did what this write does.
        if (stored.toInt() != stage
            && !UpdateColumnAsRead(conn, kTable, {{QStringLiteral("ItemID"), itemID}}, column, read.value(column), stage))
            return -1;
        // Moves the read row on to the new stage, so that the next write from the same dialog is
        // compared with it.
        read.setValue(column, stage);
        return stage;
    } catch (const db::DbError& error) {
        read.changedMeanwhile = error.isRowChanged();
        ShowError(QStringLiteral("IMTE - IMTE Notification"), error);
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("IMTE - IMTE Notification"), error);
    }
    return -1;
}

int UpdateIMTENotification(int itemID, int stage, int stageAsRead)
{
    IMTEItemRowRead read;
    // The key and the stage are enough, as the write compares no other column. The row is local,
    // so this caller learns of another user's change only through the -1.
    read.row = {{QStringLiteral("ItemID"), itemID}, {QStringLiteral("NotificationSent"), stageAsRead}};
    return UpdateIMTENotification(itemID, stage, read);
}

int GetIMTENotification(int itemID)
{
    try {
        const QVariant v = db::scalar(gMainConnection(),
                                      QStringLiteral("SELECT NotificationSent FROM ") + kTable + QStringLiteral(" WHERE ItemID = ?"),
                                      {itemID});
        return v.isValid() ? v.toInt() : -1;
    } catch (const std::exception&) {
        // A failed read gives -1 as well, without a box.
        return -1;
    }
}

const OpenRoutine kOpenStoreIMTEItemHistory{"GetIMTEItemHistory",
                                             "every level records who holds an item, as its dialog shows it", Writes{"tblIMTE_ItemsRegister"}};

QString GetIMTEItemHistory(int itemID, const QString& history, IMTEItemRowRead& read)
{
    const QString column = QStringLiteral("HolderHistory");
    try {
        bool refused = false;
        // A refusal and a row not updated both end in the empty result, so the flag is not looked
        // at.
        if (!UpdateColumnAsRead(kOpenStoreIMTEItemHistory, gMainConnection(), kTable, {{QStringLiteral("ItemID"), itemID}},
                                column, read.value(column), history, refused))
            return QString();
        read.setValue(column, history);
        return history;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("IMTE - Get Item History"), error);
    }
    return QString();
}

// Asks for no permit and opens no transaction; both are the caller's part.
void UpdateIMTEItemServiceDatesIn(db::Connection& conn, int itemTypeID, int newDays)
{
    db::Recordset rs;
    rs.open(conn,
            QStringLiteral("SELECT tblIMTE_ItemsRegister.*, tblIMTE_ItemTypes.RecommendedInterval FROM tblIMTE_ItemsRegister"
                           " INNER JOIN tblIMTE_ItemTypes ON tblIMTE_ItemTypes.ItemTypeID = tblIMTE_ItemsRegister.fItemTypeID"
                           " WHERE tblIMTE_ItemsRegister.fItemTypeID = ?"),
            {itemTypeID});
    // The rows come from a join of two tables; the changes go to the items alone.
    rs.setTable(kTable);
    for (; !rs.eof(); rs.moveNext()) {
        // The type's interval is read from the database, so once newDays is stored there every
        // item is skipped and no date moves. Call this before storing the type.
        if (rs.value(QStringLiteral("RecommendedInterval")).toInt() == newDays)
            continue;
        const int ownDays = rs.value(QStringLiteral("ServiceDays")).toInt();
        // A reason together with days of its own marks an interval that does not follow the type.
        if (!rs.text(QStringLiteral("IntervalReason")).isEmpty() && ownDays != 0)
            continue;
        // With a last service on 1 March and 30 days, the next one falls on 31 March. An item
        // never serviced counts from its purchase date; with neither date its next service stays
        // as stored, but the stage below still restarts.
        QDate base = sys::dateFromIso(rs.text(QStringLiteral("LastServiceDone")));
        if (!base.isValid())
            base = sys::dateFromIso(rs.text(QStringLiteral("PurchaseDate")));
        if (base.isValid())
            rs.setValue(QStringLiteral("NextServiceDue"), sys::isoDate(base.addDays(newDays)));
        // Days without a reason are not an own interval, so they are cleared and the item goes on
        // following its type.
        if (ownDays > 0)
            rs.setValue(QStringLiteral("ServiceDays"), 0);
        rs.setValue(QStringLiteral("NotificationSent"), 0);
        // With the save's other writes: a type of many items costs the
        // exchanges of one.
        rs.updateAlongWithNext();
    }
}

// As the types' configuration that moves them.
const LevelLimit kUpdateIMTEItemServiceDates{"UpdateIMTEItemServiceDates", kLevelOfficer, Writes{"tblIMTE_ItemsRegister"}};

bool UpdateIMTEItemServiceDates(int itemTypeID, int newDays)
{
    const Permit permit = kUpdateIMTEItemServiceDates.open(QStringLiteral("IMTE - Update Item Service Date"));
    if (!permit)
        return false;
    try {
        // Every item of the type or none.
        db::Transaction transaction(gMainConnection());
        // Runs on the connection whose transaction was just opened; an exception skips the commit.
        UpdateIMTEItemServiceDatesIn(gMainConnection(), itemTypeID, newDays);
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("IMTE - Update Item Service Date"), error);
    }
    return false;
}

}  // namespace zav
