#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

// How a register's save writes a stored row: only against the row as the
// window read it. Every details dialog and every in-place update (tracking
// boxes, in-grid edits, status changes) saves through RowSave, which refuses
// to write a stored row without it.
namespace zav {

class OpenRoutine;

namespace db {
class Connection;
class Recordset;
}  // namespace db

// A register row as a window read it (every column of its table, named as
// the engine spells them). A save writes only the fields whose value differs
// from the row as read, and only while the stored row still holds the row as
// read in those fields. When another user changed one of them meanwhile
// nothing is written, changedMeanwhile is set, and the fields both changed
// are taken as stored now; fields only the other user changed stay theirs.
// A details dialog then reads the row again and shows it as stored now
// (DetailsDialogCycle), so that its next save is held against what it shows. After a save `row` is the row as written, for the
// window's next save.
struct RowAsRead
{
    QVariantMap row;  // empty: nothing read (a new item)
    bool changedMeanwhile = false;

    // A field as read (any letter case); invalid when not read or NULL.
    QVariant value(const QString& field) const;
    // Sets a field as read, for a window that wrote it by other means.
    void setValue(const QString& field, const QVariant& value);
};

// Every column of the stored row of `table` whose keyColumn holds key; an
// empty map when there is none. Throws DbError.
QVariantMap ReadStoredRow(db::Connection& connection, const QString& table, const QString& keyColumn, qint64 key);
// The same on the main connection, for a window about to show the row; an
// empty map when it cannot be read (its save then fails, saying so).
RowAsRead ReadRowAsRead(const QString& table, const QString& keyColumn, qint64 key);
// The same for a row of a composite key (column -> value: whole numbers, or
// texts matched exactly, letter case included).
RowAsRead ReadRowAsRead(const QString& table, const QVariantMap& key);
// The row of `table` as a details query read it with its lookups, so that
// the window fills its boxes and saves from one read: every column of the
// table, taken from the recordset's current row: from the run of fields that
// "<table>.*" gives (its columns in table order), else each column where its
// name first stands. Empty when the recordset holds no row or lacks a column
// of the table (its save then refuses to write, saying so).
RowAsRead RowAsReadOf(db::Connection& connection, const db::Recordset& rs, const QString& table);

// An in-place change of one column of the row whose key columns hold `key`
// (a level chosen in a grid, a status): written only while the stored row
// still holds `read` there, so that another user's change meanwhile is never
// overwritten (DbError, isRowChanged()); a column another user set meanwhile
// to this very value is no conflict. False when there is no such row.
bool UpdateColumnAsRead(db::Connection& connection, const QString& table, const QVariantMap& key,
                        const QString& column, const QVariant& read, const QVariant& value);
// The same under the permit of `routine`, opened once the row is read, so
// that the look at the user's row rides with that read. Refused, nothing is
// written, `refused` is set and the result is false.
bool UpdateColumnAsRead(const OpenRoutine& routine, db::Connection& connection, const QString& table,
                        const QVariantMap& key, const QString& column, const QVariant& read, const QVariant& value,
                        bool& refused);

// Deletes the row of `table` whose key columns hold `key` only while it is
// stored as `read` shows it: a row another user changed meanwhile is kept
// and DbError (isRowChanged()) is thrown with `changedText`, words that name
// the record. False when no such row is stored (removed already); a row
// never read is not deleted (DbError 3001).
bool DeleteRowAsRead(db::Connection& connection, const QString& table, const QVariantMap& key, const RowAsRead& read,
                     const QString& changedText);
// The words of that refusal for `record` (its register's words: "The impact
// on Safety"): not deleted, shown again as stored.
QString ChangedBeforeDeleteText(const QString& record);

// How many saves of this process met another user's change meanwhile
// (refused, isRowChanged()): a window compares it before and after its save
// to tell a refusal for a newer change from any other failure.
int NewerChangesMet();

// Whether a save holds the stored row from its read to its end: a save that
// adds to a log (appendToLog) holds it, inside a transaction, so that
// another user's line stored meanwhile is read and kept.
enum class RowHold { Free, Held };

// One save of one register row. A key below 1 adds a row. A stored row is
// written only against read.row: without it the save throws DbError 3001
// and nothing is written; a row that no longer exists throws DbError 3021
// with `goneText`. Set the values on rs(), then update().
class RowSave
{
public:
    RowSave(db::Connection& connection, const QString& table, const QString& keyColumn, qint64 key, RowAsRead& read,
            const QString& goneText, RowHold hold = RowHold::Free);
    // A row of a composite key (as for ReadRowAsRead): added when there is
    // none, else written against read.row as above. With a goneText a
    // missing row is never added: the save throws DbError 3021 with it.
    RowSave(db::Connection& connection, const QString& table, const QVariantMap& key, RowAsRead& read,
            const QString& goneText = QString());
    // Over `rs`, which read every column of the stored rows of the table
    // (as the saver of many rows reads them at once), with no read of its
    // own: on its current row, the stored row of `key`, or with a key below
    // 1 on a row added to it. `rs` outlives the save.
    RowSave(db::Recordset& rs, const QString& keyColumn, qint64 key, RowAsRead& read);
    ~RowSave();
    RowSave(const RowSave&) = delete;
    RowSave& operator=(const RowSave&) = delete;

    db::Recordset& rs() { return *rs_; }
    bool adding() const { return adding_; }
    // A field as the window read it (a new row: as the recordset holds it),
    // for decisions such as "did the user change the status".
    QVariant asRead(const QString& field) const;
    bool asReadIsNull(const QString& field) const;
    // Sets a text field; an empty text over a field read as Null is nothing
    // typed, and the field stays as it is.
    void setText(const QString& field, const QString& text);
    // A log that only grows (tracking notes, core/TrackingLog.h): the lines
    // `shown` adds to the log as read go on top of the log as stored now;
    // nothing is written when it adds none. A new row takes `shown` whole.
    void appendToLog(const QString& field, const QString& shown);
    // Writes the row (see RowAsRead); throws DbError, isRowChanged() when
    // another user changed a field this save changes too.
    void update();
    // As update(), but the write costs no exchange of its own: it goes with
    // the next one (a new row under a key the caller reserved, see
    // Recordset::insertAlongWithNext). When another user changed a field
    // this save changes too, then the row as read where it stands then
    // (`readNow`) is taken as update() takes it and DbError isRowChanged()
    // fails that exchange; until then `read` holds the row as written.
    void updateAlongWithNext(std::function<RowAsRead&()> readNow);

private:
    static bool sameFieldKey(const QVariant& value, qint64 key);
    void takeStoredNow();  // a stored row: held against read.row
    QVariantMap written();  // what update() writes, less what another user set alike
    void taken(const QVariantMap& written);  // read.row after the write

    std::unique_ptr<db::Recordset> owned_;
    db::Recordset* rs_ = nullptr;
    RowAsRead& read_;
    bool adding_ = false;
    QVariantMap storedNow_;
};

}  // namespace zav
