/*
 * Loads an item's service records and their outcomes into a grid, checks that grid and writes it
 * back. The load keeps a copy of each row by RecordID, and a save holds every update and delete
 * against those copies, so that another user's change stops the save instead of being overwritten.
 * A save takes its permit, reads the stored rows again, claims keys for the new records, sends the
 * writes along and collects their answers last. When it fails, the copies are put back, except
 * those marked as changed meanwhile. The other routines rebase result links, build the history
 * text and find the latest passed service.
 */
#include "equipment/IMTEServiceRecords.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/RegisterLoader.h"
#include "equipment/IMTEVocabulary.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Dates.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"

#include <QPair>

#include <algorithm>
#include <optional>
#include <vector>

namespace zav {

namespace {

const QString kRecords = QStringLiteral("tblIMTE_ServiceRecords");
const QString kValues = QStringLiteral("tblIMTE_ServiceValues");

// Widths are in twips, 1440 to the inch, so 1931 is about 1.34 inches. Without `centred` the
// alignment stays at the GridColumn default.
ui::GridColumn column(const char* name, const char* caption, int width, bool hidden = false, bool centred = false)
{
    ui::GridColumn c;
    c.name = QLatin1String(name);
    c.caption = QLatin1String(caption);
    c.widthTwips = width;
    c.hidden = hidden;
    if (centred)
        c.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    return c;
}

QVariantMap valuesKey(qint64 recordID, int criteria)
{
    return {{QStringLiteral("fRecordID"), recordID}, {QStringLiteral("fCriteriaID"), criteria}};
}

// The item's stored service records and their outcomes, read at once (each
// row whole, as the dialog read it), found by their keys.
struct StoredRecords
{
    db::Recordset records;
    db::Recordset values;
    QHash<qint64, int> recordAt;               // RecordID -> position
    QHash<QPair<qint64, int>, int> valueAt;  // (fRecordID, fCriteriaID) -> position
    qint64 nextKey = 1;                       // above every record stored

    StoredRecords(db::Connection& conn, int itemID)
    {
        // The highest key goes with the records' read.
        const auto highest = conn.selectAlongWithNext(QStringLiteral("SELECT MAX(RecordID) FROM ") + kRecords);
        records.open(conn, QStringLiteral("SELECT * FROM ") + kRecords + QStringLiteral(" WHERE fItemID = ?"), {itemID});
        values.open(conn,
                    QStringLiteral("SELECT * FROM ") + kValues + QStringLiteral(" WHERE fRecordID IN (SELECT RecordID FROM ")
                        + kRecords + QStringLiteral(" WHERE fItemID = ?)"),
                    {itemID});
        // The query names two tables because of its subselect, so the one that takes the writes is
        // given explicitly.
        values.setTable(kValues);
        // The answer is looked at only here, after the read that carried it. On an empty table MAX
        // gives Null, which converts to 0, so the first key is 1; a highest key of 41 gives 42.
        if (highest->rowCount() == 1)
            nextKey = highest->value(0, 0).toLongLong() + 1;
        // Positions count from 1, as setAbsolutePosition takes them, which leaves 0 free to mean
        // "not stored" in the lookups.
        for (int pos = 1; !records.eof(); records.moveNext(), ++pos)
            recordAt.insert(records.value(QStringLiteral("RecordID")).toLongLong(), pos);
        for (int pos = 1; !values.eof(); values.moveNext(), ++pos) {
            const qint64 record = values.value(QStringLiteral("fRecordID")).toLongLong();
            // Should two rows share a record and a criteria, the later position replaces the
            // earlier one here.
            valueAt.insert({record, values.value(QStringLiteral("fCriteriaID")).toInt()}, pos);
        }
    }
};

// Updates the stored outcome of this record and criteria, or adds one when valueAt knows none. The
// copy in `all` is held per record, not per criteria, so a copy made for a different criteria is
// replaced by a blank one before the write.
void writeValues(StoredRecords& stored, IMTEServiceRecordsRead& all, qint64 recordID, const ui::GridModel& grid, int row)
{
    RowAsRead& read = all.values[recordID];
    // A cell that is empty or no number gives criteria 0, the same value GetIMTEServiceRecords
    // puts in this column.
    const int criteria = grid.cell(row, QStringLiteral("CriteriaID")).trimmed().toInt();
    // An outcome the dialog did not read showed none: one added meanwhile
    // with other values is another user's change.
    if (read.row.isEmpty() || read.value(QStringLiteral("fCriteriaID")).toInt() != criteria)
        read.row = {{QStringLiteral("fRecordID"), recordID},
                    {QStringLiteral("fCriteriaID"), criteria},
                    {QStringLiteral("MeasuredValue"), QVariant()},
                    {QStringLiteral("Passed"), 0}};
    // The default 0 means that no such row is stored, since real positions begin at 1.
    const int at = stored.valueAt.value({recordID, criteria}, 0);
    db::Recordset& rs = stored.values;
    std::optional<RowSave> save;
    if (at > 0) {
        rs.setAbsolutePosition(at);
        save.emplace(rs, QStringLiteral("fRecordID"), recordID, read);
    } else {
        save.emplace(rs, QStringLiteral("fRecordID"), 0, read);
        rs.setValue(QStringLiteral("fRecordID"), recordID);
        rs.setValue(QStringLiteral("fCriteriaID"), criteria);
    }
    rs.setValue(QStringLiteral("MeasuredValue"), grid.cell(row, QStringLiteral("MeasuredValue")));
    // Only the exact text "Passed" stores 1; any other result stores 0 and is shown as "Failed" at
    // the next load.
    rs.setValue(QStringLiteral("Passed"), grid.cell(row, QStringLiteral("Result")) == QLatin1String("Passed") ? 1 : 0);
    // The entry is looked up by key when the callback runs, not captured as a reference, because
    // entries added to the hash in the meantime can move the others.
    save->updateAlongWithNext([&all, recordID]() -> RowAsRead& { return all.values[recordID]; });
    // The added row's position is noted, so that a further write for the same record and criteria
    // would update it instead of adding a second one.
    if (at <= 0)
        stored.valueAt.insert({recordID, criteria}, rs.absolutePosition());
}

// Whether a stored row still holds every field as read (no row: none read).
bool sameRow(const QVariantMap& read, const QVariantMap& stored)
{
    // Two empty rows match, but one empty and one filled do not: an outcome added or removed since
    // the read therefore counts as a change.
    if (read.isEmpty() || stored.isEmpty())
        return read.isEmpty() == stored.isEmpty();
    for (auto it = read.cbegin(); it != read.cend(); ++it) {
        // Field names are matched without regard to case, as the two maps may spell them
        // differently. A field that the stored row lacks leaves `now` invalid, and that is what
        // gets compared.
        QVariant now;
        for (auto field = stored.cbegin(); field != stored.cend(); ++field)
            if (field.key().compare(it.key(), Qt::CaseInsensitive) == 0)
                now = field.value();
        if (!db::sameFieldValue(it.value(), now))
            return false;
    }
    return true;
}

}  // namespace

// GetIMTEServiceRecords joins its cells by position in exactly this order, so a column added,
// dropped or moved here needs the same change there. The save and the checks find their cells by
// name and depend on the names instead.
QList<ui::GridColumn> IMTEServiceGridColumns()
{
    ui::GridColumn sent = column("DateSent", "Sent On", 1931, false, true);
    sent.required = QStringLiteral("Every service record needs the date the item was sent.");
    ui::GridColumn result = column("Result", "Result", 1773, false, true);
    result.required = QStringLiteral("Needed once the item has been serviced or returned.");
    return {column("RecordID", "RecordID", 3200, true),
            sent,
            column("DateServiced", "Serviced On", 1931, false, true),
            column("DateReturned", "Returned On", 1931, false, true),
            column("SupplierID", "Serviced By", 3200, true),
            column("SupplierName", "Service Performed By", 3493),
            result,
            column("ResultsLink", "ResultsLink", 3200, true),
            column("Notes", "Notes", 3200, true),
            column("CriteriaID", "CriteriaID", 3200, true),
            column("MeasuredValue", "MeasuredValue", 3200, true),
            column("UploadRecord", "Upload", 1402, false, true)};
}

void RestoreIMTEServiceRecordsRead(IMTEServiceRecordsRead& read, const IMTEServiceRecordsRead& before)
{
    const auto restore = [](QHash<qint64, RowAsRead>& now, const QHash<qint64, RowAsRead>& was) {
        // Starts from the earlier copies and lays only the marked ones over them. If 12 and 15
        // were read, and the failed save added 42 and found 15 changed, the result is the old 12
        // and the new 15; the copy of 42 drops out, since that record was never stored.
        QHash<qint64, RowAsRead> kept = was;
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (it.value().changedMeanwhile)
                kept[it.key()] = it.value();
        now = kept;
    };
    restore(read.records, before.records);
    restore(read.values, before.values);
}

namespace {

// The item's stored holder is the logged-in user.
bool heldByUser(const QVariant& itemID)
{
    // With no user logged in nothing is held, even where an item's holder is stored as 0.
    if (gCurrentUser.UserID <= 0)
        return false;
    try {
        const QVariant holder = db::scalar(
            gMainConnection(), QStringLiteral("SELECT HolderUserID FROM tblIMTE_ItemsRegister WHERE ItemID = ?"), {itemID});
        return holder.isValid() && holder.toInt() == gCurrentUser.UserID;
    } catch (const std::exception&) {
        // Unreadable: the condition cannot be shown to hold.
        return false;
    }
}

// Shared by the two holder routines and by openForItem, so the user reads the same words whichever
// of them refuses.
const char* const kNotHeld = "Only the holder of this item, a ZAV Officer or an Administrator can record its services. "
                             "Your access level does not allow it.";

}  // namespace

// A save writes the records and their outcomes, and deletes those the user took out.
const OpenRoutine kOpenWriteIMTEServiceRecords{"WriteIMTEServiceRecords",
                                               "every level records the services of the items he holds",
                                               Writes{"tblIMTE_ServiceRecords", "tblIMTE_ServiceValues"}
                                                   .deletingFrom({"tblIMTE_ServiceRecords", "tblIMTE_ServiceValues"}), heldByUser,
                                               kNotHeld};
// SaveIMTEServiceRecords opens this one before it starts its transaction, and
// WriteIMTEServiceRecords then opens its own inside it, so a save passes both. A caller that
// writes directly passes only the latter.
const OpenRoutine kOpenSaveIMTEServiceRecords{"SaveIMTEServiceRecords",
                                              "every level records the services of the items he holds",
                                              Writes{"tblIMTE_ServiceRecords", "tblIMTE_ServiceValues"}
                                                   .deletingFrom({"tblIMTE_ServiceRecords", "tblIMTE_ServiceValues"}), heldByUser,
                                              kNotHeld};
// Of an item that another user holds, or nobody.
const LevelLimit kSaveOthersIMTEServiceRecords{"SaveIMTEServiceRecords (an item another user holds)", kLevelOfficer,
                                               Writes{"tblIMTE_ServiceRecords", "tblIMTE_ServiceValues"}
                                                   .deletingFrom({"tblIMTE_ServiceRecords", "tblIMTE_ServiceValues"})};

namespace {

// The holder's permit, else the level's; refused, `why` holds the words
// (none when the permit showed them already).
Permit openForItem(const OpenRoutine& holder, int itemID, QString& why)
{
    Permit permit = holder.open(itemID);
    // A refusal the user has already been shown ends here with `why` still empty, which tells the
    // callers not to show a second message.
    if (permit || permit.told())
        return permit;
    permit = kSaveOthersIMTEServiceRecords.openTelling(why);
    // The wording about holders replaces the level's only if StoredLevelUnread() reports nothing;
    // otherwise `why` keeps what openTelling put there.
    if (!permit && StoredLevelUnread().isEmpty())
        why = QString::fromLatin1(kNotHeld);
    return permit;
}

}  // namespace

// The words are held twice, as UTF-8 for what() and as the QString itself. Both are empty when the
// permit has already told the user.
IMTEServiceRecordsRefused::IMTEServiceRecordsRefused(const QString& why)
    : std::runtime_error(why.toStdString()), why_(why)
{
}

// Works inside the caller's transaction and leaves the commit to the caller. `read` is updated row
// by row, so after an exception it is partly new, and the caller has to put it back with
// RestoreIMTEServiceRecordsRead, as SaveIMTEServiceRecords does.
void WriteIMTEServiceRecords(db::Connection& conn, int itemID, const ui::GridModel& grid, const QString& deletedRecordIDs,
                             IMTEServiceRecordsRead& read)
{
    QString why;
    Permit permit = openForItem(kOpenWriteIMTEServiceRecords, itemID, why);
    if (!permit)
        throw IMTEServiceRecordsRefused(why);
    // The permit was opened without naming a connection, so the one that carries the writes is
    // named before the first of them.
    permit.cover(conn);
    // Every stored record and outcome read at once, the new records' keys
    // claimed together and every write sent along: a save costs a handful
    // of exchanges however many rows it writes.
    StoredRecords stored(conn, itemID);
    db::Recordset& rs = stored.records;
    // Tells whether the row updates a stored record and puts its key in *id. An empty cell, "0" or
    // text that is no number means a new record, and so does a key outside this item's records,
    // because `stored` was read for this item alone.
    const auto recordOf = [&](int row, qint64* id) {
        bool ok = false;
        *id = grid.cell(row, QStringLiteral("RecordID")).trimmed().toLongLong(&ok);
        // A record deleted meanwhile is added anew.
        return ok && *id > 0 && stored.recordAt.contains(*id);
    };
    std::vector<qint64> keys;
    {
        // Counts the new rows first, so that their keys are claimed in one step. With nextKey at
        // 42 and three new rows it asks for 42, 43 and 44; the keys that reserveNewKeys returns
        // are the ones used.
        for (int row = 0; row < grid.count(); ++row) {
            qint64 id = 0;
            if (!recordOf(row, &id))
                keys.push_back(stored.nextKey + qint64(keys.size()));
        }
        keys = db::reserveNewKeys(conn, kRecords, {}, keys);
        // In ascending order the rows take their keys from the top of the grid down. This shows
        // later: among records with the same DateSent the load lists the highest RecordID first.
        std::sort(keys.begin(), keys.end());
    }
    size_t keysTaken = 0;
    for (int row = 0; row < grid.count(); ++row) {
        const auto cell = [&grid, row](const char* name) { return grid.cell(row, QLatin1String(name)); };
        qint64 id = 0;
        const bool isStored = recordOf(row, &id);
        const bool adding = !isStored;
        if (isStored)
            rs.setAbsolutePosition(stored.recordAt.value(id));
        const qint64 recordID = adding ? keys[keysTaken++] : id;
        RowAsRead& recordRead = read.records[recordID];
        // A new record begins with an empty copy, so that nothing left under the same key is held
        // against it.
        if (adding)
            recordRead = RowAsRead();
        // Key 0 goes with a row to be added; a stored row gives its RecordID, and its copy as read
        // is what the update is held against.
        RowSave save(rs, QStringLiteral("RecordID"), adding ? 0 : id, recordRead);
        // A stored row is written with the cells the user changed only.
        const auto changed = [&](const char* name) { return adding || grid.cellChanged(row, QLatin1String(name)); };
        // A new row gets its key and its item here; neither is touched when a stored row is
        // updated.
        if (adding) {
            rs.setValue(QStringLiteral("RecordID"), recordID);
            rs.setValue(QStringLiteral("fItemID"), itemID);
        }
        const auto setDate = [&](const char* cellName, const char* columnName) {
            const QString iso = IMTEIsoDate(cell(cellName));
            if (changed(cellName) && !iso.isEmpty())
                rs.setValue(QLatin1String(columnName), iso);
        };
        setDate("DateSent", "DateSent");
        // The one date whose grid cell and table column differ in name: DateServiced is stored in
        // DateOfService.
        setDate("DateServiced", "DateOfService");
        setDate("DateReturned", "DateReturned");
        if (changed("SupplierName"))
            rs.setValue(QStringLiteral("InspectorName"), cell("SupplierName"));
        if (changed("Notes"))
            rs.setValue(QStringLiteral("Notes"), cell("Notes"));
        if (changed("ResultsLink"))
            rs.setValue(QStringLiteral("ResultsLink"), cell("ResultsLink"));
        // The write travels with a later exchange, so a refusal of this row may surface while
        // another row is handled, or only at sendAlongNow.
        save.updateAlongWithNext([&read, recordID]() -> RowAsRead& { return read.records[recordID]; });
        if (adding)
            stored.recordAt.insert(recordID, rs.absolutePosition());
        // An outcome needs both a result and a service date. A record that was only just sent has
        // neither and gets no row in the values table, which the load then shows as an empty
        // Result. In a new record every cell counts as changed.
        const bool outcomeChanged = changed("Result") || changed("DateServiced") || changed("MeasuredValue");
        if (outcomeChanged && !cell("Result").isEmpty() && !IMTEIsoDate(cell("DateServiced")).isEmpty())
            writeValues(stored, read, recordID, grid, row);
    }
    if (deletedRecordIDs != QLatin1String(";")) {
        // By key: a delete moves the rows after it.
        const auto moveTo = [](db::Recordset& r, const QString& field, qint64 key) {
            for (r.moveFirst(); !r.eof(); r.moveNext())
                if (r.value(field).toLongLong() == key)
                    return true;
            return false;
        };
        const QString recordKey = QStringLiteral("RecordID");
        const QString valueKey = QStringLiteral("fRecordID");
        db::Recordset& values = stored.values;
        // The list opens with a separator, which mid(1) drops: ";12;15;" becomes "12;15;" and
        // gives 12 and 15, the empty piece at the end being skipped.
        for (const QString& piece : deletedRecordIDs.mid(1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            bool ok = false;
            const qint64 id = piece.trimmed().toLongLong(&ok);
            // A record that is already gone is not found among the item's rows and needs no
            // delete.
            if (!ok || !moveTo(rs, recordKey, id))
                continue;
            // A delete is held against the record and its outcome as read,
            // like an update: another user's change meanwhile refuses it.
            RowAsRead& recordRead = read.records[id];
            // A record without an outcome gets an empty copy here, which sameRow matches with an
            // equally empty stored row.
            RowAsRead& valuesRead = read.values[id];
            // An empty copy means the record never reached `read`, as after a failed load, which
            // leaves the copies empty.
            if (recordRead.row.isEmpty())
                throw db::DbError(QStringLiteral("3001"),
                                  QStringLiteral("The service record was not read before this save, so it cannot tell what "
                                                 "another user changed meanwhile: nothing was stored. Please open it again."));
            const QVariantMap storedRecord = rs.rowValues();
            const QVariantMap storedValues = moveTo(values, valueKey, id) ? values.rowValues() : QVariantMap();
            // The date sent is taken by value now: a refusal of the delete can arrive after the
            // recordset has moved to another row.
            const auto changed = [sent = sys::toShortDate(rs.text(QStringLiteral("DateSent")))] {
                return db::DbError(QString::fromLatin1(db::errc::kRowNotFound),
                                   QStringLiteral("Another user changed the service record of %1 meanwhile, so it was not "
                                                  "deleted. Please look at it again before you delete it.")
                                       .arg(sent));
            };
            if (!sameRow(recordRead.row, storedRecord) || !sameRow(valuesRead.row, storedValues)) {
                // Told once, the user's next save deletes it.
                recordRead.row = storedRecord;
                // This mark makes RestoreIMTEServiceRecordsRead keep the newer copies once the
                // save is undone. Without it the old copies would return and every further attempt
                // to delete the record would be refused again.
                recordRead.changedMeanwhile = true;
                valuesRead.row = storedValues;
                valuesRead.changedMeanwhile = true;
                throw changed();
            }
            // Each against every field as read, sent with the other writes:
            // a change stored since the read refuses the whole save.
            const auto refused = [changed] { throw changed(); };
            rs.deleteAlongWithNext(refused);
            // The search starts again from the first row after each delete, because positions have
            // shifted, and ends when no outcome of this record is left.
            while (moveTo(values, valueKey, id))
                values.deleteAlongWithNext(refused);
            // The copies go with the rows; if the save fails later on, they return from the
            // caller's earlier set.
            read.records.remove(id);
            read.values.remove(id);
        }
    }
    // The answers of what was sent along, so that a refusal fails this call.
    conn.sendAlongNow();
}

bool SaveIMTEServiceRecords(int itemID, const ui::GridModel& grid, const QString& deletedRecordIDs,
                            IMTEServiceRecordsRead& read)
{
    const QString title = QStringLiteral("IMTE - Save IMTE Item Service Record");
    // Taken before the first write, because WriteIMTEServiceRecords changes `read` as it goes
    // along.
    const IMTEServiceRecordsRead before = read;
    QString why;
    const Permit permit = openForItem(kOpenSaveIMTEServiceRecords, itemID, why);
    if (!permit) {
        // Without words the permit has already told the user, and only false is returned.
        if (!why.isEmpty())
            ui::msgBox(why, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        return false;
    }
    try {
        db::Connection& conn = gMainConnection();
        // An exception destroys the transaction uncommitted before the handler below runs, so the
        // copies are put back only after the writes have been abandoned.
        db::Transaction transaction(conn);
        WriteIMTEServiceRecords(conn, itemID, grid, deletedRecordIDs, read);
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        RestoreIMTEServiceRecordsRead(read, before);
        ShowError(title, error);
    }
    return false;
}

void GetIMTEServiceRecords(ListControl grid, int itemID, IMTEServiceRecordsRead* read)
{
    grid.beginFill();
    QStringList rows;
    // Filled apart from *read and handed over only when every row has been read, so the caller
    // never holds half a set.
    IMTEServiceRecordsRead loaded;
    try {
        db::Connection& conn = gMainConnection();
        db::Recordset rs;
        // Both tables' whole rows: what the grid shows is what its save is
        // held against.
        rs.open(conn, QStringLiteral("SELECT r.*, v.* FROM tblIMTE_ServiceRecords r LEFT JOIN tblIMTE_ServiceValues v"
                                     " ON r.RecordID = v.fRecordID WHERE r.fItemID = ? ORDER BY ")
                          + conn.dialect().orderDesc(QStringLiteral("r.DateSent")) + QStringLiteral(", r.RecordID DESC"),
                {itemID});
        // The joined row mixes the columns of both tables, so each table's own column names are
        // fetched to sort the values into a record copy and an outcome copy.
        const auto columns = [&conn](const QString& table) {
            QStringList names;
            for (const db::TableInfo::Column& column : conn.tableInfo(table).columns)
                names << column.name;
            return names;
        };
        const QStringList recordColumns = read ? columns(kRecords) : QStringList();
        const QStringList valueColumns = read ? columns(kValues) : QStringList();
        for (; !rs.eof(); rs.moveNext()) {
            const auto text = [&rs](const char* name) { return GridText(rs.value(QLatin1String(name))); };
            const qint64 recordID = rs.value(QStringLiteral("RecordID")).toLongLong();
            // The left join keeps records that have no outcome and gives Null for fRecordID, which
            // is how they are told apart from a failed service.
            const bool hasOutcome = !rs.isNull(QStringLiteral("fRecordID"));
            const QString serviced = sys::toShortDate(rs.text(QStringLiteral("DateOfService")));
            // No outcome row: no result, whatever the dates say.
            QString result;
            // A result needs both the service date and the outcome row; with either missing the
            // cell stays empty and is not taken for "Failed".
            if (!serviced.isEmpty() && hasOutcome)
                result = rs.value(QStringLiteral("Passed")).toInt() != 0 ? QStringLiteral("Passed") : QStringLiteral("Failed");
            // Twelve cells in the order of IMTEServiceGridColumns. SupplierID and CriteriaID are a
            // fixed "0" and UploadRecord is empty, as none of the three is taken from the query.
            rows << QStringList{text("RecordID"), sys::toShortDate(rs.text(QStringLiteral("DateSent"))), serviced,
                                sys::toShortDate(rs.text(QStringLiteral("DateReturned"))), QStringLiteral("0"),
                                text("InspectorName"), result, text("ResultsLink"), text("Notes"), QStringLiteral("0"),
                                text("MeasuredValue"), QString()}
                        .join(QLatin1Char('\t'));
            if (!read)
                continue;
            QVariantMap& record = loaded.records[recordID].row;
            for (const QString& name : recordColumns)
                record.insert(name, rs.value(name));
            if (hasOutcome) {
                QVariantMap& value = loaded.values[recordID].row;
                for (const QString& name : valueColumns)
                    value.insert(name, rs.value(name));
            }
        }
        if (read)
            *read = loaded;
    } catch (const std::exception& error) {
        // Unread: a save of a stored record refuses to write, saying so.
        if (read)
            *read = IMTEServiceRecordsRead();
        ShowError(QStringLiteral("IMTE - Get IMTE Service Records"), error);
    }
    // Reached after a failure too, which ends the fill begun above and shows the rows read before
    // the error.
    grid.endFill(rows, 0);
}

// The records folder is moved by an Administrator (the migration).
const LevelLimit kRebaseIMTEResultsLinks{"RebaseIMTEResultsLinks", kLevelAdministrator, Writes{"tblIMTE_ServiceRecords"}};

void RebaseIMTEResultsLinks(const QString& oldPrefix, const QString& newPrefix)
{
    // Every text begins with the empty string, so an empty prefix would match every link.
    if (oldPrefix.isEmpty())
        return;
    const Permit permit = kRebaseIMTEResultsLinks.openQuietly();
    if (!permit)
        return;
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), QStringLiteral("SELECT RecordID, ResultsLink FROM ") + kRecords);
        for (; !rs.eof(); rs.moveNext()) {
            // Each link has its own try, so one that cannot be stored keeps its old text and the
            // loop goes on to the next.
            try {
                QString link = rs.text(QStringLiteral("ResultsLink"));
                if (rs.isNull(QStringLiteral("ResultsLink")) || !link.startsWith(oldPrefix))
                    continue;
                link.replace(oldPrefix, newPrefix, Qt::CaseInsensitive);
                rs.setValue(QStringLiteral("ResultsLink"), link);
                rs.update();
            } catch (const std::exception&) {
                // An edit left open by the failed write is dropped before the move to the next
                // row.
                if (rs.editPending())
                    rs.cancelUpdate();
            }
        }
    } catch (const std::exception&) {
    }
}

QString GetIMTEServiceHistory(int itemID)
{
    QString text;
    try {
        db::Connection& conn = gMainConnection();
        db::Recordset rs;
        // Uses the same order as the grid: the newest date first, and among equal dates the
        // highest RecordID.
        rs.open(conn, QStringLiteral("SELECT DateSent, DateOfService, DateReturned, InspectorName FROM ") + kRecords
                          + QStringLiteral(" WHERE fItemID = ? ORDER BY ") + conn.dialect().orderDesc(QStringLiteral("DateSent"))
                          + QStringLiteral(", RecordID DESC"),
                {itemID});
        const QString crlf = QStringLiteral("\r\n");
        for (; !rs.eof(); rs.moveNext()) {
            text += QStringLiteral("Date Sent:    ") + sys::toShortDate(rs.text(QStringLiteral("DateSent"))) + crlf;
            text += QStringLiteral("Service Date: ") + sys::toShortDate(rs.text(QStringLiteral("DateOfService"))) + crlf;
            text += QStringLiteral("Returned On:  ") + sys::toShortDate(rs.text(QStringLiteral("DateReturned"))) + crlf;
            text += QStringLiteral("Inspector:    ") + rs.text(QStringLiteral("InspectorName")) + crlf;
            text += QString(49, QLatin1Char('-')) + crlf;
        }
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("IMTE - Get Service History"), error);
    }
    return text;
}

ServiceRecordsCheck CheckIMTEServiceRecords(const ui::GridModel& grid)
{
    const int rows = grid.count();
    for (int row = 0; row < rows; ++row) {
        const auto cell = [&grid, row](const char* name) { return grid.cell(row, QLatin1String(name)); };
        const QDate sent = IMTEDate(cell("DateSent"));
        const QDate serviced = IMTEDate(cell("DateServiced"));
        const QDate returned = IMTEDate(cell("DateReturned"));
        const QString result = cell("Result");
        const QString id = cell("RecordID").trimmed();
        const bool stored = !id.isEmpty() && id != QLatin1String("0");
        // Only one stored and one new record may still be open. Stored rows come newest first, so
        // the open one is row 0; a new row may be open only at the end of the grid. With three
        // stored rows and a new one below them, rows 1 and 2 must be complete while rows 0 and 3
        // need not be.
        const bool complete = stored ? row != 0 : row != rows - 1;
        QString message;
        const char* column = "DateSent";
        // The order of the branches matters: the comparisons further down rely on a valid Date
        // Sent, and only the first failing check of a row is reported.
        if (!sent.isValid()) {
            message = QStringLiteral("This record must have a valid Date Sent.");
        } else if (complete && !(serviced.isValid() && returned.isValid())) {
            message = QStringLiteral("This record must have a valid Date Serviced and Date Returned.");
            // Points at the service date first, and at the return date only when the service date
            // is already there.
            column = serviced.isValid() ? "DateReturned" : "DateServiced";
        } else if (result.isEmpty() && (serviced.isValid() || returned.isValid())) {
            message = QStringLiteral("This record must have a valid Result.");
            column = "Result";
        } else if (!result.isEmpty() && !serviced.isValid()) {
            message = QStringLiteral("This record must have a Date Serviced.");
            column = "DateServiced";
        } else if (serviced.isValid() && serviced < sent) {
            // Only an earlier date fails, so an item sent and serviced on the same day passes. The
            // column stays at DateSent, the cell the message speaks of.
            message = QStringLiteral("Date Sent must be before the Date Serviced.");
        } else if (returned.isValid() && returned < sent) {
            message = QStringLiteral("Date Sent must be before the Date Returned.");
        }
        if (!message.isEmpty())
            return {row, message, QLatin1String(column)};
    }
    return {};
}

QString GetLastPassedService(const ui::GridModel& grid, const QString& what)
{
    // Serves as the starting maximum: a service on or before this day does not count.
    QDate reference(1930, 1, 1);
    QString result;
    for (int row = 0; row < grid.count(); ++row) {
        if (grid.cell(row, QStringLiteral("Result")) != QLatin1String("Passed"))
            continue;
        const QDate serviced = IMTEDate(grid.cell(row, QStringLiteral("DateServiced")));
        // Comparing with `<=` keeps the first row found when two passed services share a date. Of
        // passes on the 10th and the 25th and a failure on the 30th of one month, the 25th wins.
        if (!serviced.isValid() || serviced <= reference)
            continue;
        reference = serviced;
        result = grid.cell(row, what == QLatin1String("SERVICE_DATE") ? QStringLiteral("DateServiced")
                                                                       : QStringLiteral("SupplierName"));
    }
    return result;
}

}  // namespace zav
