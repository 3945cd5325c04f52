/*
 * Reads, writes and deletes single table rows, checking stored rows against the values the caller
 * read earlier, held in a RowAsRead. A caller first gets that row (ReadRowAsRead or RowAsReadOf),
 * then builds a RowSave on it, sets values and calls update(), which brings the same RowAsRead up
 * to date for the next save. RowSave weighs three versions of a row: as read, as stored when the
 * save opened, and as about to be written. One-column updates and deletes do without RowSave: they
 * fetch the row again and compare it themselves.
 */
#include "core/RowAsRead.h"

#include "core/AccessRights.h"
#include "core/TrackingLog.h"
#include "core/Connections.h"
#include "core/ValueShown.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <QStringList>

#include <functional>

namespace zav {

namespace {

// Scans the keys because a QVariantMap lookup is case-sensitive and the engine's spelling may
// differ from the caller's. The iterator points into `row`, which must outlive it.
QVariantMap::const_iterator findField(const QVariantMap& row, const QString& field)
{
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (it.key().compare(field, Qt::CaseInsensitive) == 0)
            return it;
    return row.cend();
}

// A missing field and one holding an invalid value look alike here; code that must tell them apart
// uses findField.
QVariant fieldOf(const QVariantMap& row, const QString& field)
{
    const auto it = findField(row, field);
    return it == row.cend() ? QVariant() : it.value();
}

// Table and column names come from code, never from what a user typed.
QString selectRow(const QString& table, const QString& keyColumn)
{
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, keyColumn);
}

// "SELECT * FROM table WHERE <key columns>": a text key matches exactly.
QString selectRow(db::Connection& connection, const QString& table, const QVariantMap& key, QVariantList& params)
{
    QStringList where;
    params.clear();
    // One parameter is added per condition in the map's key order, so placeholders and values line
    // up. The key needs at least one column, or the statement would end at WHERE.
    for (auto it = key.cbegin(); it != key.cend(); ++it) {
        where << (it.value().typeId() == QMetaType::QString
                      ? connection.dialect().sameValue(it.key(), QStringLiteral("?"))
                      : it.key() + QStringLiteral(" = ?"));
        params << it.value();
    }
    return QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where.join(QStringLiteral(" AND ")));
}

// A stored row is never written over without what the window read of it.
db::DbError notRead()
{
    return db::DbError(QStringLiteral("3001"),
                       QStringLiteral("The record was not read before this save, so it cannot tell what another user "
                                      "changed meanwhile: nothing was stored. Please open it again."));
}

}  // namespace

QVariant RowAsRead::value(const QString& field) const
{
    return fieldOf(row, field);
}

void RowAsRead::setValue(const QString& field, const QVariant& value)
{
    // A field that is not in the row is ignored, not added, so an unread row stays empty and a
    // save of a stored row still refuses it.
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it.key().compare(field, Qt::CaseInsensitive) == 0) {
            it.value() = value;
            return;
        }
}

QVariantMap ReadStoredRow(db::Connection& connection, const QString& table, const QString& keyColumn, qint64 key)
{
    db::Recordset rs;
    rs.open(connection, selectRow(table, keyColumn), {key});
    return rs.eof() ? QVariantMap() : rs.rowValues();
}

RowAsRead ReadRowAsRead(const QString& table, const QString& keyColumn, qint64 key)
{
    RowAsRead read;
    // Below 1 is also where RowSave adds a row, so key 0 gives an empty row without a query and
    // the later save inserts.
    if (key < 1)
        return read;
    try {
        read.row = ReadStoredRow(gMainConnection(), table, keyColumn, key);
    } catch (const std::exception&) {
        // Unread: the save refuses to write, saying so.
    }
    return read;
}

RowAsRead ReadRowAsRead(const QString& table, const QVariantMap& key)
{
    // A missing row and a failed read both come back empty. RowSave tells them apart by its own
    // query: it may add the missing one, but refuses to write over one that is stored.
    RowAsRead read;
    try {
        db::Connection& connection = gMainConnection();
        QVariantList params;
        const QString sql = selectRow(connection, table, key, params);
        db::Recordset rs;
        rs.open(connection, sql, params);
        if (!rs.eof())
            read.row = rs.rowValues();
    } catch (const std::exception&) {
        // Unread: the save refuses to write, saying so.
    }
    return read;
}

namespace {

int gNewerChangesMet = 0;

}  // namespace

int NewerChangesMet()
{
    return gNewerChangesMet;
}


QString ChangedBeforeDeleteText(const QString& record)
{
    return QStringLiteral("%1 was changed by another user after it was shown, so it was not deleted. It is shown "
                          "again as stored now.")
        .arg(record);
}

bool DeleteRowAsRead(db::Connection& connection, const QString& table, const QVariantMap& key, const RowAsRead& read,
                     const QString& changedText)
{
    QVariantList params;
    const QString sql = selectRow(connection, table, key, params);
    db::Recordset rs;
    rs.open(connection, sql, params);
    // Tested before the check for an unread row, so a row that is already gone gives false even
    // when nothing was read of it.
    if (rs.eof())
        return false;
    if (read.row.isEmpty())
        throw notRead();
    // Counts as well as builds the error, so it is called only where its result is thrown.
    const auto changed = [&changedText] {
        ++gNewerChangesMet;
        return db::DbError(QString::fromLatin1(db::errc::kRowNotFound), changedText);
    };
    // Every column as the window read it; the delete itself then goes
    // against the row as read now, so a change in between is refused too.
    const QVariantMap stored = rs.rowValues();
    // Walks the stored columns, not those read: a column missing from `read` counts as a change,
    // so a partly read row is not deleted.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        const auto shown = findField(read.row, it.key());
        if (shown == read.row.cend() || !SameValueShown(it.value(), shown.value(), ShownAsIn(table, it.key())))
            throw changed();
    }
    try {
        rs.deleteCurrent();
    } catch (const db::DbError& error) {
        // Only a changed row gets the caller's words; any other database error goes on as it came.
        if (error.isRowChanged())
            throw changed();
        throw;
    }
    return true;
}

RowAsRead RowAsReadOf(db::Connection& connection, const db::Recordset& rs, const QString& table)
{
    RowAsRead read;
    if (rs.eof())
        return read;
    const std::vector<db::TableInfo::Column>& columns = connection.tableInfo(table).columns;
    const QStringList& names = rs.fieldNames();
    // Looks for the table's columns as one unbroken run. With columns ID, Name, Status and fields
    // Name, ID, Name, Status, start 0 fails at its first field and start 1 matches all three.
    const int count = int(columns.size());
    // A lookup may have a column of the same name: "<table>.*" names the
    // table's own without doubt.
    for (int start = 0; count > 0 && start + count <= names.size(); ++start) {
        int k = 0;
        while (k < count && names.at(start + k).compare(columns.at(size_t(k)).name, Qt::CaseInsensitive) == 0)
            ++k;
        if (k == count) {
            // Copied by position, since a lookup by name could hit the lookup's column instead.
            for (k = 0; k < count; ++k)
                read.row.insert(names.at(start + k), rs.value(start + k));
            return read;
        }
    }
    const QVariantMap all = rs.rowValues();
    // Gathered apart from `read`, so that a missing column returns an empty row and never a
    // partial one.
    QVariantMap row;
    for (const db::TableInfo::Column& column : columns) {
        const auto it = findField(all, column.name);
        if (it == all.cend())
            return read;
        row.insert(it.key(), it.value());
    }
    read.row = row;
    return read;
}

namespace {

bool updateColumnAsRead(db::Connection& connection, const QString& table, const QVariantMap& key,
                        const QString& column, const QVariant& read, const QVariant& value,
                        const std::function<bool()>& mayWrite)
{
    QVariantList params;
    const QString sql = selectRow(connection, table, key, params);
    db::Recordset rs;
    rs.open(connection, sql, params);
    // Asked after the query but before the test for a missing row, so a refusal is reported even
    // when no such row is stored.
    if (mayWrite && !mayWrite())
        return false;
    if (rs.eof())
        return false;
    const QVariant stored = rs.value(column);
    // With 2 as read and 3 to write: stored 2 is written, stored 3 returns true without a write,
    // and stored 4 throws.
    const ShownAs shown = ShownAsIn(table, column);
    // No change of the value as read, or another user set it meanwhile to
    // the value this change gives it: nothing to write.
    if (SameValueShown(read, value, shown) || SameValueShown(stored, value, shown))
        return true;
    // The value as read in another of its forms is no change meanwhile: the
    // row is matched on its stored form.
    if (!SameValueShown(stored, read, shown))
        throw db::DbError(QString::fromLatin1(db::errc::kRowNotFound), QString::fromLatin1(db::errc::kRowChangedText));
    // The expected value is the one just fetched, so a change between this fetch and the write
    // still makes the update fail.
    rs.setReadValues({{column, stored}});
    rs.setValue(column, value);
    try {
        rs.update();
    } catch (const db::DbError& error) {
        if (error.isRowChanged())
            ++gNewerChangesMet;
        throw;
    }
    return true;
}

}  // namespace

bool UpdateColumnAsRead(db::Connection& connection, const QString& table, const QVariantMap& key,
                        const QString& column, const QVariant& read, const QVariant& value)
{
    // The empty function means no permission check.
    return updateColumnAsRead(connection, table, key, column, read, value, {});
}

bool UpdateColumnAsRead(const OpenRoutine& routine, db::Connection& connection, const QString& table,
                        const QVariantMap& key, const QString& column, const QVariant& read, const QVariant& value,
                        bool& refused)
{
    const StoredLevelAlong user(connection);
    // Declared outside the lambda so that the permit lives until the write has ended, not just
    // until the check returns.
    Permit permit;
    // Cleared first, so a false result with `refused` still false means that no such row is
    // stored.
    refused = false;
    return updateColumnAsRead(connection, table, key, column, read, value, [&] {
        permit = routine.open(user);
        refused = !permit;
        return bool(permit);
    });
}

// Keeps a reference to `read` and changes it after the write, so the caller's RowAsRead must
// outlive the save.
RowSave::RowSave(db::Connection& connection, const QString& table, const QString& keyColumn, qint64 key,
                 RowAsRead& read, const QString& goneText, RowHold hold)
    : owned_(std::make_unique<db::Recordset>()), rs_(owned_.get()), read_(read), adding_(key < 1)
{
    read_.changedMeanwhile = false;
    QString sql = selectRow(table, keyColumn);
    // A row being added has nothing stored to hold. The hold text goes at the very end of the
    // statement, so selectRow must keep its WHERE clause last.
    if (hold == RowHold::Held && !adding_)
        sql += connection.dialect().rowHold();
    // A new row is opened on key -1, which is below the range of stored keys, so that addNew has
    // the table's columns to work on.
    rs_->open(connection, sql, {adding_ ? qint64(-1) : key});
    if (adding_) {
        rs_->addNew();
        return;
    }
    if (rs_->eof())
        throw db::DbError(QStringLiteral("3021"), goneText);
    // The key is compared too, so a RowAsRead left over from another item cannot vouch for this
    // row.
    if (read_.row.isEmpty() || !sameFieldKey(fieldOf(read_.row, keyColumn), key))
        throw notRead();
    takeStoredNow();
}

// The check below compares read.row with `key`, not the recordset's position: the caller must have
// `rs` on the row of `key` before this runs.
RowSave::RowSave(db::Recordset& rs, const QString& keyColumn, qint64 key, RowAsRead& read)
    : rs_(&rs), read_(read), adding_(key < 1)
{
    read_.changedMeanwhile = false;
    if (adding_) {
        rs_->addNew();
        return;
    }
    if (read_.row.isEmpty() || !sameFieldKey(fieldOf(read_.row, keyColumn), key))
        throw notRead();
    takeStoredNow();
}

void RowSave::takeStoredNow()
{
    // The snapshot keeps what is stored now, while the recordset is told to expect what the window
    // read. Without the second step, a change made between the window's read and this save would
    // pass as already seen.
    storedNow_ = rs_->rowValues();
    rs_->setReadValues(read_.row);
}

RowSave::RowSave(db::Connection& connection, const QString& table, const QVariantMap& key, RowAsRead& read,
                 const QString& goneText)
    : owned_(std::make_unique<db::Recordset>()), rs_(owned_.get()), read_(read)
{
    read_.changedMeanwhile = false;
    QVariantList params;
    const QString sql = selectRow(connection, table, key, params);
    rs_->open(connection, sql, params);
    // A composite key has no "below 1" for a new row, so the query itself decides whether this
    // save adds.
    adding_ = rs_->eof();
    if (adding_ && !goneText.isEmpty())
        throw db::DbError(QStringLiteral("3021"), goneText);
    if (adding_) {
        rs_->addNew();
        for (auto it = key.cbegin(); it != key.cend(); ++it)
            rs_->setValue(it.key(), it.value());
        return;
    }
    // Each key column must agree with the row as read: texts exactly, other values as whole
    // numbers.
    bool sameRow = !read_.row.isEmpty();
    for (auto it = key.cbegin(); sameRow && it != key.cend(); ++it)
        sameRow = it.value().typeId() == QMetaType::QString
            ? fieldOf(read_.row, it.key()).toString() == it.value().toString()
            : db::sameFieldValue(fieldOf(read_.row, it.key()).toLongLong(), it.value().toLongLong());
    if (!sameRow)
        throw notRead();
    takeStoredNow();
}

// Defined here because the header only forward-declares db::Recordset, and unique_ptr needs the
// complete type to delete it.
RowSave::~RowSave() = default;

bool RowSave::sameFieldKey(const QVariant& value, qint64 key)
{
    // An unread or non-numeric value converts to 0, so `ok` is needed to keep it from matching a
    // key of 0.
    bool ok = false;
    return value.toLongLong(&ok) == key && ok;
}

QVariant RowSave::asRead(const QString& field) const
{
    if (adding_)
        return rs_->value(field);
    return fieldOf(read_.row, field);
}

bool RowSave::asReadIsNull(const QString& field) const
{
    const QVariant v = asRead(field);
    return !v.isValid() || v.isNull();
}

void RowSave::setText(const QString& field, const QString& text)
{
    // An empty box over Null leaves Null, while an empty box over "abc" does write the empty text.
    if (!adding_ && text.isEmpty() && asReadIsNull(field))
        return;
    rs_->setValue(field, text);
}

void RowSave::appendToLog(const QString& field, const QString& shown)
{
    if (adding_) {
        setText(field, shown);
        return;
    }
    const QString added = AddedLogLines(fieldOf(read_.row, field).toString(), shown);
    if (added.isEmpty())
        return;
    // Held against the log as stored now, which the new lines go in front of.
    const QVariant now = fieldOf(storedNow_, field);
    // Moves this field's expected value from the log as read to the log as stored, or another
    // user's new line would count as a conflict. With log A read, BA stored and CA shown, the
    // added C gives CBA.
    rs_->setReadValues({{field, now}});
    rs_->setValue(field, added + now.toString());
}

QVariantMap RowSave::written()
{
    // Copied before the reverts below, so the map still holds this save's value for a reverted
    // field. With 2 read, 3 stored and 3 set, the field is reverted but stays 3 in the map.
    const QVariantMap written = rs_->rowValues();
    // A field another user set meanwhile to the value this save gives it is
    // no conflict: it is left as stored.
    if (!adding_) {
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            const QVariant read = fieldOf(read_.row, it.key());
            const QVariant now = fieldOf(storedNow_, it.key());
            if (!db::sameFieldValue(read, now) && db::sameFieldValue(it.value(), now))
                rs_->revertValue(it.key());
        }
    }
    return written;
}

namespace {

// The row as read once another user's change met this save's: the fields
// both changed as stored now, the rest as read.
void takeChangedMeanwhile(RowAsRead& read, const QVariantMap& storedNow, const QVariantMap& written)
{
    ++gNewerChangesMet;
    read.changedMeanwhile = true;
    for (auto it = read.row.begin(); it != read.row.end(); ++it) {
        const QVariant now = fieldOf(storedNow, it.key());
        const QVariant mine = fieldOf(written, it.key());
        // Needs all three values to differ: 2 read, 5 stored, 3 set takes 5. With 2 set, only the
        // other user changed the field, and it stays 2 as read.
        if (!db::sameFieldValue(now, it.value()) && !db::sameFieldValue(mine, it.value()) && !db::sameFieldValue(mine, now))
            it.value() = now;
    }
}

}  // namespace

void RowSave::update()
{
    const QVariantMap written = this->written();
    try {
        rs_->update();
    } catch (const db::DbError& error) {
        // Any other failure, or a failed insert, leaves the row as read untouched.
        if (!adding_ && error.isRowChanged())
            takeChangedMeanwhile(read_, storedNow_, written);
        throw;
    }
    taken(written);
}

void RowSave::updateAlongWithNext(std::function<RowAsRead&()> readNow)
{
    const QVariantMap written = this->written();
    if (adding_) {
        rs_->insertAlongWithNext();
        taken(written);
        return;
    }
    // The callback can run after this RowSave is gone, so it owns copies of all it needs. `asRead`
    // is copied before taken() below alters the row, so a late conflict first puts back the row as
    // it was before the save. readNow is called only then, because the window's row may have
    // moved.
    rs_->updateAlongWithNext([readNow = std::move(readNow), asRead = read_, storedNow = storedNow_, written] {
        RowAsRead& read = readNow();
        read = asRead;
        takeChangedMeanwhile(read, storedNow, written);
    });
    taken(written);
}

void RowSave::taken(const QVariantMap& written)
{
    const QVariantMap after = rs_->rowValues();
    // With nothing read before, there is no older view to protect, so the whole row is taken from
    // the recordset.
    if (adding_ || read_.row.isEmpty()) {
        read_.row = after;
        return;
    }
    // What the window now shows: the fields this save wrote as written; the
    // others as it read them, so that another user's change the window has
    // not shown is never taken for its own and written over by its next save.
    for (auto it = read_.row.begin(); it != read_.row.end(); ++it) {
        const QVariant mine = fieldOf(written, it.key());
        // Passes only for a field this save really changed: 2 read, 2 stored, 3 set takes the
        // value after the write. With 2 read, 5 stored and 2 set, it stays 2, so a later edit of
        // that field still meets the conflict.
        if (!db::sameFieldValue(mine, it.value()) && !db::sameFieldValue(mine, fieldOf(storedNow_, it.key())))
            it.value() = fieldOf(after, it.key());
    }
}

}  // namespace zav
