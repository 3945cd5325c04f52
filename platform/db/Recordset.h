#pragma once

#include "platform/db/Connection.h"
#include "platform/db/RecordFilter.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace zav::db {

struct ColumnDef;

// The result of a SELECT with a client-side cursor, as ADO's client cursor
// works: all rows are read on open; the cursor moves over them; fields are
// read by name without regard to case; NULL is an invalid QVariant, distinct
// from "".
//
// Writes go to the table after FROM when the SELECT reads one table only (or
// to the table named by setTable()), on its primary key as the catalog gives
// it: addNew() + setValue() + update() inserts, setValue() + update() on a
// row updates it, deleteCurrent() deletes it by its key and every field as
// read, so that a row another user changed meanwhile is refused as an
// update is (DbError 3021 on both).
//
// An update writes only the fields whose new value differs from the value
// read, and finds the row by its key as read AND those fields' values as read
// (NULL equal to NULL, letter case counting), as ADO's update did: when
// another writer changed one of them meanwhile, or removed the row, nothing
// is written and update() throws DbError (isRowChanged()) "Row cannot be
// located for updating. Some values may have been changed since it was last
// read.". Fields set to the value they held, and fields not set, are left as
// the other writer left them. A window that read the row earlier than this
// recordset passes what it read with setReadValues().
// As in ADO, moving to another row (or filtering, or finding) saves a pending
// edit first. Every statement is built with bound parameters and quoted
// names from the catalog. Every failure throws DbError.
//
// New keys: when the insert of a new row fails because another writer took
// its key, the layer takes the next free number and tries again (bounded), and
// the row then holds the key used. On PostgreSQL a number that another
// writer's open transaction is adding is skipped before the insert (each
// insert reserves its number until its transaction ends), so that writers
// adding at once never wait for nor collide with each other. The number it changes is the key counter:
// by default the key column of a one-column integer key; for a composite key
// name it with setKeyCounter() (the other key columns then group the numbers,
// as in nextKey()). A counter left NULL on a new row is given nextKey().
class Recordset
{
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Runs the SELECT and loads all rows; the cursor is on the first row (or
    // BOF and EOF when there is none).
    void open(Connection& connection, const QString& sql, const QVariantList& params = {});
    // Drops the rows; a pending edit is discarded.
    void close();
    bool isOpen() const { return open_; }
    // Runs the SELECT again (the filter stays).
    void requery();

    // --- cursor (over the rows that pass the filter) ---
    bool bof() const;
    bool eof() const;
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();
    int recordCount() const;
    // 1-based position of the current row; -2 at BOF, -3 at EOF (as ADO).
    int absolutePosition() const;
    void setAbsolutePosition(int position);

    // --- fields ---
    int fieldCount() const { return int(names_.size()); }
    // The names as the engine spells them. A field read by one of these very
    // strings (or of a copy of the list) is found without comparing names.
    const QStringList& fieldNames() const { return names_; }
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    // The column of a field (case-insensitive), -1 when there is none.
    int fieldIndex(const QString& name) const;
    // Throws DbError 3265 for an unknown field, 3021 without a current row.
    QVariant value(const QString& name) const;
    QVariant value(int column) const;
    QString text(const QString& name) const;  // as value().toString() writes it; "" for NULL
    // A field of the row at a 0-based position among the rows that pass the
    // filter, without moving the cursor; throws DbError 3021 out of range.
    QVariant valueAt(int position, int column) const;
    bool isNull(const QString& name) const;
    // Changes a field of the current row (starting an edit of it). QDate and
    // QDateTime become ISO text, bool 1/0; an invalid QVariant is NULL. A
    // text holding a NUL character is refused (DbError 3001): PostgreSQL
    // cannot store it and would cut it off.
    void setValue(const QString& name, const QVariant& value);
    // Puts a field of the row being edited back to the value read; it is then
    // not written. Nothing without an edit of an existing row.
    void revertValue(const QString& name);
    // Of the row being edited: whether a field now holds a value other than
    // the one read (sameFieldValue), so that update() writes it, and the
    // value read. False, and an invalid value, without an edit of an
    // existing row.
    bool changedFromRead(int field) const;
    QVariant valueAsRead(int field) const;
    // The fields of the current row by name as the engine spells it (the
    // first of equal names).
    QVariantMap rowValues() const;
    // The current row as a window read it earlier (rowValues() of its own
    // read): the fields named stand as read with these values, so that a
    // field is written only when its new value differs from them and the
    // update matches them (see above). Call before setValue(); names that
    // are not fields are ignored; nothing on a row being added.
    void setReadValues(const QVariantMap& values);

    // --- writes ---
    // The table that writes go to; by default the single table after FROM.
    void setTable(const QString& table);
    QString table() const { return table_; }
    // The key column that the layer may renumber on a new row (see above);
    // "" turns renumbering off. Throws DbError (3001) on an open recordset
    // when the column is not an integer column of the table's key.
    void setKeyCounter(const QString& column);
    void addNew();
    void update();
    // As update(), but a stored row's UPDATE costs no exchange of its own:
    // it goes with the next one (Connection::execAlongWithNext), and when it
    // finds no row as read, `refused` runs then (it throws; else the DbError
    // of update() is thrown). A new row is inserted at once.
    void updateAlongWithNext(std::function<void()> refused = {});
    // A new row whose key counter holds a key reserved by reserveNewKeys in
    // the open transaction (or whose key has no counter): its INSERT costs
    // no exchange of its own either (no reservation, savepoint or retry of
    // its own), and a clash on any unique index fails the exchange that
    // sends it. Anything else, and SQLite, as update().
    void insertAlongWithNext();
    void cancelUpdate();
    void deleteCurrent();
    // As deleteCurrent(), but the DELETE costs no exchange of its own: it
    // goes with the next one (Connection::execAlongWithNext), and when it
    // finds no row as read, `refused` runs then (it throws; else the DbError
    // of deleteCurrent() is thrown). The row leaves the recordset at once.
    void deleteAlongWithNext(std::function<void()> refused = {});
    bool editPending() const { return editMode_ != EditMode::None; }

    // --- filter and find ---
    // Shows only the rows that pass the expression (see RecordFilter); ""
    // shows all rows again. The cursor goes to the first row that passes.
    void setFilter(const QString& expression, FilterCase mode = CaseInsensitive);
    QString filter() const { return filter_.text(); }
    // Moves from the current row forward to the first row that passes the
    // expression; at EOF when none does. Returns !eof().
    bool find(const QString& expression, FilterCase mode = CaseInsensitive);

private:
    enum class EditMode { None, Edit, Add };

    int indexOf(const QString& name) const;
    int indexOfText(const QString& name) const;   // not one of names_ itself
    int indexOfAsked(const QString& name) const;  // past the last one found and the next
    int requireField(const QString& name) const;
    const RowStore::Cell& cellNamed(const QString& name) const;  // of the current row
    const RowStore::Cell* currentCells() const;                  // or throws 3021
    int currentRow() const;  // storage row of the cursor, or throws 3021
    bool passes(const RecordFilter& filter, int row) const;
    void rebuildVisible();
    void savePending();
    void requireOpen() const;
    void prepareWrites();
    void refreshChecks();  // the column checks, when they changed
    void insertRow(int row);
    QString insertText(int row, QVariantList& params) const;  // of the touched fields
    void updateRow(int row, const std::vector<char>& written);
    const QString& updateText(const std::vector<char>& written);
    void beginEdit(int row);
    QVariant readValue(int field) const;  // of the row being edited
    bool changed(int field) const;        // written by update()
    bool keyTaken(const std::vector<QVariant>& key);
    void reserveKey(int row, const QVariantMap& group);
    QString keyWhere() const;
    void deleteRow(bool along, std::function<void()> refused);  // deleteCurrent, deleteAlongWithNext
    // Runs an UPDATE or DELETE matched on the row as read, sent along when
    // `along` and the connection sends along; a row no longer as read runs
    // `refused`, then throws `changedText`.
    void writeAsRead(const QString& sql, const QVariantList& params, bool along, const std::function<void()>& refused,
                     const char* changedText);

    Connection* connection_ = nullptr;
    QString sql_;
    QVariantList params_;
    bool open_ = false;

    QStringList names_;
    RowStore store_;
    int rowCount_ = 0;           // rows in store_ (deleted ones too)
    std::vector<char> deleted_;  // per row

    RecordFilter filter_;
    FilterCase filterMode_ = CaseInsensitive;
    std::vector<int> visible_;  // rows not deleted that pass the filter, in order
    int pos_ = -1;              // cursor over visible_; -1 BOF, size() EOF
    bool onDeleted_ = false;    // the cursor stays on a row just deleted
    int posBeforeAdd_ = -1;
    mutable QHash<QString, int> asked_;  // names as callers spell them -> column
    mutable int hint_ = 0;               // the column found last

    EditMode editMode_ = EditMode::None;
    int editRow_ = -1;
    std::vector<RowStore::Cell> original_;  // the edited row as read
    std::vector<char> touched_;             // per column: set by setValue()
    std::vector<QVariant> readOverride_;    // per column: given by setReadValues()
    std::vector<char> hasOverride_;

    // write target
    QString table_;
    bool tableExplicit_ = false;
    bool writesReady_ = false;
    QString keyCounter_;
    bool keyCounterSet_ = false;
    TableInfo info_;
    std::vector<int> fieldToColumn_;  // recordset field -> table column, or -1
    std::vector<int> keyFields_;      // recordset fields of the key columns
    int counterField_ = -1;
    // Statement pieces, made once per write target: an update of many rows
    // builds the same text again and again.
    QString quotedTable_;
    QString keyWhere_;
    std::vector<QString> quotedColumns_;  // per field, "" when not a column
    std::vector<QString> matchClauses_;   // per field: " AND " the column the same as ?
    std::vector<const ColumnDef*> checkedDefs_;  // per field, as checkedColumn() gives it
    int checkedGeneration_ = -1;
    std::vector<char> written_;  // per field: written by the update being made
    bool updateWaits_ = false;   // the update being made goes with the next exchange
    std::function<void()> refused_;
    QHash<QByteArray, QString> updateTexts_;  // UPDATE statements by the fields they write
    std::vector<char> lastWritten_;           // the fields of the statement made last
    QString lastUpdateText_;
};

// The next key of a table: the highest existing value of keyColumn + 1, or 1
// when there is none; among the rows equal to groupColumns when given (for
// composite keys such as (RecordTypeID, RecordsFolderID)).
qint64 nextKey(Connection& connection, const QString& table, const QString& keyColumn,
               const QVariantMap& groupColumns = {});

// Reserves `key` for a new row of `table` (within `group`, the other key
// columns of a composite key, as nextKey() takes them) until the open
// transaction ends, as a recordset's insert does on PostgreSQL; false when
// another writer's open transaction holds it. Always true on SQLite, which
// has one writer at a time.
bool reserveNewKey(Connection& connection, const QString& table, const QVariantMap& group, qint64 key);
// The keys of many new rows reserved as reserveNewKey reserves one, in one
// exchange when nothing clashes: per wanted key (ascending, distinct) the key
// itself when no other writer's open transaction holds it, no stored row of
// the group has it and it is above what `given` (optional; a query run after
// the reservation, in its exchange) says was given; else a free key above
// every wanted one. SQLite: the wanted keys.
std::vector<qint64> reserveNewKeys(Connection& connection, const QString& table, const QVariantMap& group,
                                   const std::vector<qint64>& wanted, const std::function<qint64()>& given = {});

// A text holding a NUL character, refused for `field` as setValue() refuses
// it (DbError 3001): PostgreSQL cannot store it and would cut it off.
void refuseNulText(const QString& field, const QVariant& value);

// Whether two field values are the same value: NULL only equals NULL, numbers
// compare by value, texts exactly (letter case counting), other values of the
// same type by their content.
bool sameFieldValue(const QVariant& a, const QVariant& b);

// The first field of the first row of a query; an invalid QVariant when the
// query gives no row (or NULL).
QVariant scalar(Connection& connection, const QString& sql, const QVariantList& params = {});

}  // namespace zav::db
