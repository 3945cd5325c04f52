/*
 * Moves the SQLite database into a newly made PostgreSQL database and switches the program to it.
 * MigrateToServer checks the right and the inputs, lists the file's tables and derives the
 * server's schema. copyTable then reads each table whole, checks and digests its values and sends
 * them by COPY. Afterwards the digests of both sides are compared, and only when they all agree
 * are the main connection and ZAV.ini changed. Until then the SQLite file stays in use, and a
 * failure or cancellation has the new database removed. The copy and the digest must turn texts
 * and numbers into bytes alike.
 */
#include "setup/Migration.h"

#include "core/AccessRights.h"
#include "core/ConfigStores.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "platform/config/ZavIni.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/db/Slots.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "setup/NewDatabase.h"
#include "core/schema/ZavSchema.h"
#include "lists/KeysGiven.h"
#include "users/UserAdmin.h"

#include <QCryptographicHash>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <vector>

namespace zav {

namespace {

// Rows per statement.
constexpr qsizetype kBatchRows = 5000;

// Lies in the folder of ZAV.ini; a copy left there by an earlier migration is overwritten.
const QString kBackupIniName = QStringLiteral("ZAV_.ini");

// The log never stops a migration: if its file cannot be opened, line() does nothing. Entries are
// appended, so earlier migrations stay readable.
class MigrationLog
{
public:
    MigrationLog() : file_(MigrationLogPath())
    {
        // Opening a file does not create its folder, so the folder is made first.
        QDir().mkpath(QFileInfo(file_.fileName()).absolutePath());
        file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    }
    void line(const QString& text)
    {
        if (!file_.isOpen())
            return;
        file_.write((sys::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") +
                     text + QLatin1Char('\n'))
                        .toUtf8());
        // Each line leaves the buffer at once, so the log shows how far the migration came even if
        // the program ends midway.
        file_.flush();
    }

private:
    QFile file_;
};

// Gives the code in brackets before the description, such as "[22001] The value of the column ..."
// for a value refused by requireFittingValues.
QString describeMigrationError(const db::DbError& error)
{
    logEngineText(error);
    return QStringLiteral("[%1] %2").arg(error.code(), error.description());
}

// The column type a column of the file's own catalog gets on the server, by
// SQLite's rules of type affinity; what is neither number nor blob is text.
db::ColumnType typeOfDeclared(const QString& declared)
{
    // The order of the tests decides: a type containing INT is a whole number whatever else it
    // contains, so POINT becomes BigInt. VARCHAR(20) becomes Memo and loses its length, and
    // DATETIME, which matches no test, ends as Memo too.
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return db::ColumnType::BigInt;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return db::ColumnType::Memo;
    if (t.contains(QLatin1String("BLOB")))
        return db::ColumnType::Blob;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return db::ColumnType::Double;
    return db::ColumnType::Memo;
}

// A table as found in the SQLite file. The count is taken before copying and feeds the progress
// total; copyTable later reports the number of rows it really read.
struct SourceTable
{
    QString name;        // as the file spells it
    QStringList columns; // as the file spells them
    qint64 rows = 0;
};

// The server's tables: the program's definitions, widened by the columns
// that only the file has, and the file's own tables after them. Tables the
// file lacks are created with their first rows, as an upgrade would.
db::Schema targetSchema(db::Connection& source, const std::vector<SourceTable>& tables)
{
    const db::Schema& program = ZavSchema();
    db::Schema target;
    // The definition is taken by copy, so widening it below leaves the program's own schema as it
    // is.
    for (db::TableDef def : program.tables()) {
        auto it = std::find_if(tables.begin(), tables.end(), [&](const SourceTable& t) {
            return t.name.compare(def.name, Qt::CaseInsensitive) == 0;
        });
        // A table the file lacks keeps its first rows, since nothing will be copied into it.
        if (it == tables.end()) {
            target.add(def);
            continue;
        }
        // The file brings its own rows for this table. First rows left here would stand beside
        // them and show up as differences in the comparison of the contents.
        def.seedRows.clear();
        const db::TableInfo& info = source.tableInfo(it->name);
        for (const db::TableInfo::Column& c : info.columns)
            if (!def.findColumn(c.name))
                def.column(c.name, typeOfDeclared(c.type));
        target.add(def);
    }
    for (const SourceTable& t : tables) {
        // Tables known to the program were added by the loop above; adding them here again would
        // double them.
        if (program.table(t.name))
            continue;
        const db::TableInfo& info = source.tableInfo(t.name);
        db::TableDef def(t.name);
        for (const db::TableInfo::Column& c : info.columns)
            def.column(c.name, typeOfDeclared(c.type));
        // primaryKey holds positions in the column list, which are turned into names in the order
        // of the key. A table without a primary key gets an empty list.
        QStringList key;
        for (int k : info.primaryKey)
            key << info.columns[size_t(k)].name;
        def.key(key);
        target.add(def);
    }
    return target;
}

qint64 countRows(db::Connection& connection, const QString& quotedTable)
{
    return db::scalar(connection, QStringLiteral("SELECT COUNT(*) FROM ") + quotedTable).toLongLong();
}

// The flag tells an unreadable file from an empty one, as both give empty bytes.
QByteArray readFile(const QString& path, bool* ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

// True only when every byte was taken and flushed. The old content is gone as soon as the file is
// opened, so a false result can leave a shortened file.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

bool isAscii(const char* bytes, qsizetype size);

// Rows of a table in COPY's text form: fields between tabs, a newline after
// each row, NULL as \N, a blob as bytea's hex form; in a text, backslash,
// tab, newline and carriage return escaped. A text other than ASCII goes as
// the text the layer gives (through its decoding), as its digest does.
void appendCopyRows(QByteArray& out, const db::RowStore& rows, qsizetype first, qsizetype count)
{
    const auto escaped = [&out](const char* bytes, qsizetype size) {
        // Going byte by byte suits UTF-8: every byte of a multi-byte character is 0x80 or above
        // and cannot be mistaken for one of the four escaped characters.
        for (qsizetype i = 0; i < size; ++i) {
            const char ch = bytes[i];
            switch (ch) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += ch; break;
            }
        }
    };
    const auto text = [&](const char* bytes, qsizetype size) {
        if (isAscii(bytes, size)) {
            escaped(bytes, size);
        } else {
            // Decoding replaces invalid UTF-8 by the replacement character, so the server gets
            // valid text. rowDigest does the same; if only one of them did, such rows would count
            // as different.
            const QByteArray decoded = QString::fromUtf8(bytes, size).toUtf8();
            escaped(decoded.constData(), decoded.size());
        }
    };
    const auto blob = [&out](const char* bytes, qsizetype size) {
        // Two backslashes are written because COPY takes one away, leaving bytea's own \x prefix.
        // The bytes 01 FF go out as \\x01ff.
        out += "\\\\x";
        out += QByteArray::fromRawData(bytes, size).toHex();
    };
    for (qsizetype r = first; r < first + count; ++r) {
        const db::RowStore::Cell* cells = rows.row(r);
        for (int c = 0; c < rows.columnCount(); ++c) {
            if (c)
                out += '\t';
            const db::RowStore::Cell& cell = cells[c];
            switch (cell.kind) {
            case db::RowStore::Cell::Null: out += "\\N"; break;
            case db::RowStore::Cell::Int: out += QByteArray::number(cell.i); break;
            // 17 significant digits bring any finite double back unchanged; 0.1 goes out as
            // 0.10000000000000001.
            case db::RowStore::Cell::Double: out += QByteArray::number(cell.d, 'g', 17); break;
            case db::RowStore::Cell::Blob: blob(cell.bytes, qsizetype(cell.size)); break;
            case db::RowStore::Cell::Text: text(cell.bytes, qsizetype(cell.size)); break;
            default: {
                const QVariant v = rows.value(cell);
                // The remaining kind holds a QVariant and is written by the type found in it, with
                // whatever is neither blob nor double going as its text.
                if (!v.isValid()) {
                    out += "\\N";
                } else if (v.typeId() == QMetaType::QByteArray) {
                    const QByteArray b = v.toByteArray();
                    blob(b.constData(), b.size());
                } else if (v.typeId() == QMetaType::Double) {
                    out += QByteArray::number(v.toDouble(), 'g', 17);
                } else {
                    const QByteArray t = v.toString().toUtf8();
                    escaped(t.constData(), t.size());
                }
                break;
            }
            }
        }
        out += '\n';
    }
}

// The rows of the file's table whose value in a column the server's column
// cannot hold as it is: a number column takes whole numbers or numbers only,
// a text column no blob and, when it has a length, no longer text; a blob
// column blobs only. Throws, naming the table, the row by its key and the
// column, at the first such value.
void requireFittingValues(db::Connection& source, const db::TableInfo& target, const SourceTable& table)
{
    // Builds one SQL condition per column that is true for a value that does not fit, and lets
    // SQLite find the first offending row. Every column must exist in the target, which copyTable
    // checks before calling, because its index is used unchecked.
    static const QRegularExpression varchar(QStringLiteral("^character varying\\((\\d+)\\)$"));
    QStringList tests, names;
    for (const QString& c : table.columns) {
        const db::TableInfo::Column& column = target.columns[size_t(target.indexOf(c))];
        const QString v = db::Connection::quoteExact(c);
        const QString type = column.type;
        QString test;
        if (type == QLatin1String("smallint"))
            test = QStringLiteral("typeof(%1) NOT IN ('integer', 'null') OR %1 NOT BETWEEN -32768 AND 32767");
        else if (type == QLatin1String("integer"))
            test = QStringLiteral("typeof(%1) NOT IN ('integer', 'null') OR %1 NOT BETWEEN -2147483648 AND 2147483647");
        else if (type == QLatin1String("bigint"))
            test = QStringLiteral("typeof(%1) NOT IN ('integer', 'null')");
        else if (type == QLatin1String("double precision") || type == QLatin1String("real")
                 || type.startsWith(QLatin1String("numeric")))
            test = QStringLiteral("typeof(%1) NOT IN ('integer', 'real', 'null')");
        else if (type == QLatin1String("bytea"))
            test = QStringLiteral("typeof(%1) NOT IN ('blob', 'null')");
        else if (const QRegularExpressionMatch m = varchar.match(type); m.hasMatch())
            test = QStringLiteral("typeof(%1) = 'blob' OR length(%1) > ") + m.captured(1);
        else
            test = QStringLiteral("typeof(%1) = 'blob'");
        // Puts the quoted column name into each place of the test. For a column Name of type
        // character varying(50) the result is (typeof("Name") = 'blob' OR length("Name") > 50). A
        // NULL passes all of the tests.
        tests << QStringLiteral("(%1)").arg(test.arg(v));
        names << c;
    }
    if (tests.isEmpty())
        return;
    const db::TableInfo& info = source.tableInfo(table.name);
    QStringList key;
    for (int k : info.primaryKey)
        key << db::Connection::quoteExact(info.columns[size_t(k)].name);
    // Without a primary key the row is named by SQLite's rowid, which such a table has, as only
    // tables with a primary key can do without it.
    if (key.isEmpty())
        key << QStringLiteral("rowid");
    QStringList which;
    // The CASE gives the index of the first test that is true, which is also the index in names.
    // If the second and fourth columns both fail, the result is 1.
    for (int i = 0; i < tests.size(); ++i)
        which << QStringLiteral("WHEN %1 THEN %2").arg(tests.at(i)).arg(i);
    const db::RowSet bad = source.select(QStringLiteral("SELECT CASE %1 END, %2 FROM %3 WHERE %4 LIMIT 1")
                                             .arg(which.join(QLatin1Char(' ')), key.join(QLatin1String(", ")),
                                                  db::Connection::quoteExact(table.name),
                                                  tests.join(QLatin1String(" OR "))));
    // The caller's check only suspects a value; when SQLite finds no offending row, the copy goes
    // on.
    if (bad.rowCount() == 0)
        return;
    // The first cell is the number of the test and the key values follow it, hence k + 1 below.
    const int column = bad.cells.front().toInt();
    QStringList row;
    for (int k = 0; k < key.size(); ++k)
        row << QStringLiteral("%1 = %2").arg(info.primaryKey.empty() ? QStringLiteral("row")
                                                                      : info.columns[size_t(info.primaryKey[size_t(k)])].name,
                                             bad.cells[size_t(k + 1)].toString());
    const QString& name = names.at(column);
    throw db::DbError(QStringLiteral("22001"),
                      QStringLiteral("The value of the column %1 in the row %2 of the table %3 does not fit the "
                                     "server's column (%4).")
                          .arg(name, row.join(QLatin1String(", ")), table.name,
                               target.columns[size_t(target.indexOf(name))].type));
}

// What a server column takes, for the check of the values read for the copy.
struct ColumnFit
{
    enum Kind { SmallInt, Integer, BigInt, Number, Bytes, Varchar, Other } kind = Other;
    qint64 length = 0;  // Varchar
};

// Sorts the server's type names into the same groups as the tests of requireFittingValues, so a
// type added to one must be added to the other. "character varying(50)" gives Varchar with length
// 50; a type not listed gives Other, which refuses blobs only.
ColumnFit columnFit(const QString& type)
{
    static const QRegularExpression varchar(QStringLiteral("^character varying\\((\\d+)\\)$"));
    if (type == QLatin1String("smallint"))
        return {ColumnFit::SmallInt};
    if (type == QLatin1String("integer"))
        return {ColumnFit::Integer};
    if (type == QLatin1String("bigint"))
        return {ColumnFit::BigInt};
    if (type == QLatin1String("double precision") || type == QLatin1String("real") || type.startsWith(QLatin1String("numeric")))
        return {ColumnFit::Number};
    if (type == QLatin1String("bytea"))
        return {ColumnFit::Bytes};
    if (const QRegularExpressionMatch m = varchar.match(type); m.hasMatch())
        return {ColumnFit::Varchar, m.captured(1).toLongLong()};
    return {};
}

// SQLite's length() of a text: its characters before the first NUL.
qint64 sqliteLength(const char* bytes, qsizetype size)
{
    // Counts lead bytes and steps over the continuation bytes (10xxxxxx) after them. "Zoé" has the
    // bytes 5A 6F C3 A9 and counts 3: the byte C3 is counted and A9 is skipped.
    const auto* z = reinterpret_cast<const unsigned char*>(bytes);
    const auto* end = z + size;
    qint64 n = 0;
    while (z < end && *z) {
        ++n;
        if (*z++ >= 0xc0)
            while (z < end && (*z & 0xc0) == 0x80)
                ++z;
    }
    return n;
}

// Whether a value read from the file may not fit its server column as
// requireFittingValues tells it (a real number in a text column is left to
// it: only SQLite knows the length of its text).
bool mayNotFit(const db::RowStore::Cell& cell, const ColumnFit& fit)
{
    using Cell = db::RowStore::Cell;
    // May answer true for a value that fits, which costs only the slower check in SQLite, but must
    // not answer false for one that does not. NULL fits here whatever the column's type.
    if (cell.kind == Cell::Null)
        return false;
    // The plain fields do not tell what a Variant holds, so it is left to SQLite's check.
    if (cell.kind == Cell::Variant)
        return true;
    switch (fit.kind) {
    case ColumnFit::SmallInt: return cell.kind != Cell::Int || cell.i < -32768 || cell.i > 32767;
    case ColumnFit::Integer: return cell.kind != Cell::Int || cell.i < -2147483648LL || cell.i > 2147483647LL;
    case ColumnFit::BigInt: return cell.kind != Cell::Int;
    case ColumnFit::Number: return cell.kind != Cell::Int && cell.kind != Cell::Double;
    case ColumnFit::Bytes: return cell.kind != Cell::Blob;
    case ColumnFit::Varchar:
        switch (cell.kind) {
        // A text has no more characters than bytes, so counting is needed only when the bytes
        // exceed the length. With length 3, "Zoé" has 4 bytes but 3 characters and fits.
        case Cell::Text: return qint64(cell.size) > fit.length && sqliteLength(cell.bytes, qsizetype(cell.size)) > fit.length;
        // A whole number in a text column takes its decimal digits and sign as length: -12 needs 3
        // characters.
        case Cell::Int: return QByteArray::number(cell.i).size() > fit.length;
        default: return true;
        }
    case ColumnFit::Other: return cell.kind == Cell::Blob;
    }
    return true;
}

// Both appendCopyRows and rowDigest ask this before decoding, so they treat the same text alike.
// An empty text counts as ASCII.
bool isAscii(const char* bytes, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    return true;
}

// A row's digest from its values as the layer reads them (their kind, size
// and bytes), alike for the file and the server exactly when they hold the
// same values.
QByteArray rowDigest(const db::RowStore& rows, qsizetype r, QCryptographicHash& hash, QByteArray& row)
{
    // The hash and the buffer belong to the caller and are reused for each row, so both are
    // emptied first.
    hash.reset();
    // The row's cells in one piece, digested at once.
    row.clear();
    const db::RowStore::Cell* cells = rows.row(r);
    for (int c = 0; c < rows.columnCount(); ++c) {
        const db::RowStore::Cell& cell = cells[c];
        // The kind goes into the digest, so the number 1 and the text "1" differ, and so do NULL
        // and an empty text. A NULL keeps 'n' and no bytes.
        char kind = 'n';
        // data only views bytes. Where they are made here, owned must keep them until they are
        // appended to the row below.
        QByteArray owned;
        QByteArrayView data;
        switch (cell.kind) {
        case db::RowStore::Cell::Null: break;
        case db::RowStore::Cell::Int:
            kind = 'i';
            owned = QByteArray::number(cell.i);
            data = owned;
            break;
        case db::RowStore::Cell::Double:
            kind = 'd';
            // The same 17 digits as in appendCopyRows, so a double that went through the server
            // gives the same bytes again.
            owned = QByteArray::number(cell.d, 'g', 17);
            data = owned;
            break;
        case db::RowStore::Cell::Text:
            kind = 't';
            // As the text the layer gives: other than ASCII, through its decoding.
            if (isAscii(cell.bytes, qsizetype(cell.size)))
                data = QByteArrayView(cell.bytes, qsizetype(cell.size));
            else
                data = owned = QString::fromUtf8(cell.bytes, qsizetype(cell.size)).toUtf8();
            break;
        case db::RowStore::Cell::Blob:
            kind = 'b';
            data = QByteArrayView(cell.bytes, qsizetype(cell.size));
            break;
        case db::RowStore::Cell::Variant: {
            // A Variant is reduced to the kinds used above, so a value gives the same digest
            // whether a side delivers it as a plain cell or as a QVariant.
            const QVariant v = rows.value(cell);
            if (!v.isValid()) {
                kind = 'n';
            } else if (v.typeId() == QMetaType::QByteArray) {
                kind = 'b';
                owned = v.toByteArray();
            } else if (v.typeId() == QMetaType::Double) {
                kind = 'd';
                owned = QByteArray::number(v.toDouble(), 'g', 17);
            } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
                kind = 'i';
                owned = QByteArray::number(v.toLongLong());
            } else {
                kind = 't';
                owned = v.toString().toUtf8();
            }
            data = owned;
            break;
        }
        }
        // The size before the bytes marks where each cell ends. Without it, the cells "ab" and "c"
        // would give the same text bytes as "a" and "bc".
        const qint64 size = data.size();
        row.append(kind);
        row.append(reinterpret_cast<const char*>(&size), sizeof size);
        row.append(data);
    }
    hash.addData(row);
    return hash.result();
}

// A table's content as a sorted list of one digest per row.
std::vector<QByteArray> rowDigests(const db::RowStore& rows)
{
    // Sorting makes the order in which the two databases return their rows irrelevant, and
    // set_symmetric_difference requires it. Equal rows keep one entry each, so a missing duplicate
    // is noticed.
    std::vector<QByteArray> out;
    out.reserve(size_t(rows.rowCount()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray row;
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        out.push_back(rowDigest(rows, r, hash, row));
    std::sort(out.begin(), out.end());
    return out;
}

// Reads a table anew from either side. The columns must be given in the same order for both sides,
// because a row's digest depends on it.
std::vector<QByteArray> rowDigests(db::Connection& connection, const QString& quotedTable, const QStringList& columns)
{
    QStringList selected;
    for (const QString& c : columns)
        selected << (connection.engine() == db::Engine::SQLite ? db::Connection::quoteExact(c)
                                                               : connection.dialect().quoteIdentifier(c));
    db::RowStore rows;
    connection.select(QStringLiteral("SELECT %1 FROM %2").arg(selected.join(QLatin1String(", ")), quotedTable), {},
                      rows);
    return rowDigests(rows);
}

// SQLite's count of the changes other connections committed to the file.
qint64 fileDataVersion(db::Connection& source)
{
    // The number means something only when compared with an earlier one from the same connection.
    return source.select(QStringLiteral("PRAGMA data_version")).cells.front().toLongLong();
}

// Copies one table into the server database in one transaction, through
// one COPY (the server's own bulk load, which refuses a value that does not
// fit its column). False when the progress callback cancelled (the
// transaction is then rolled back).
bool copyTable(db::Connection& source, db::Connection& target, const SourceTable& table, MigrationProgress& progress,
               const MigrationCallback& callback, std::vector<QByteArray>* digests)
{
    const db::SqlDialect& out = target.dialect();
    const db::TableInfo& info = target.tableInfo(table.name);
    QStringList selected, inserted;
    for (const QString& c : table.columns) {
        selected << db::Connection::quoteExact(c);
        inserted << out.quoteIdentifier(c);
        const int at = info.indexOf(c);
        // Found before any row is read. The index look-ups further down and in
        // requireFittingValues rely on every column being there.
        if (at < 0)
            throw db::DbError(QString::fromLatin1(db::errc::kNoSuchField),
                              QStringLiteral("The column %1 is missing on the server.").arg(c));
    }
    // The whole table is held in memory until the copy ends; the batches below limit what is
    // formatted at a time, not what is read.
    db::RowStore rows;
    source.select(QStringLiteral("SELECT %1 FROM %2").arg(selected.join(QLatin1String(", ")),
                                                            db::Connection::quoteExact(table.name)),
                  {}, rows);
    // The values are checked as read; one that may not fit is told by the
    // file's own check, which names its row.
    std::vector<ColumnFit> fits;
    // fits runs parallel to the selected columns, so cell c of a row is checked against fits[c].
    for (const QString& c : table.columns)
        fits.push_back(columnFit(info.columns[size_t(info.indexOf(c))].type));
    const auto anyMayNotFit = [&] {
        for (qsizetype r = 0; r < rows.rowCount(); ++r) {
            const db::RowStore::Cell* cells = rows.row(r);
            for (int c = 0; c < rows.columnCount(); ++c)
                if (mayNotFit(cells[c], fits[size_t(c)]))
                    return true;
        }
        return false;
    };
    if (anyMayNotFit())
        requireFittingValues(source, info, table);
    *digests = rowDigests(rows);
    // The rows really read, which may be more or fewer than were counted before the migration
    // began.
    progress.tableRows = rows.rowCount();

    // The rows go in one COPY, a batch at a time, the progress told after
    // each batch.
    struct Cancelled
    {
    };
    // Begun only after reading and checking, so a value that does not fit is refused before
    // anything is written to this table.
    db::Transaction tx(target);
    qsizetype first = 0;
    try {
        // copyIn asks for one batch at a time until the function returns false. 12000 rows go as
        // 5000, 5000 and 2000. An empty table yields one empty batch, for which the progress
        // callback is not called.
        target.copyIn(out.quoteIdentifier(table.name), inserted, [&](QByteArray& batch) {
            const qsizetype n = std::min<qsizetype>(kBatchRows, rows.rowCount() - first);
            appendCopyRows(batch, rows, first, n);
            first += n;
            progress.tableDone += n;
            progress.totalDone += n;
            // The exception is the way out of copyIn in the middle of the stream. Its type is
            // local to this function, so a database error is not taken for a cancellation and
            // passes on to the caller.
            if (n > 0 && callback && !callback(progress))
                throw Cancelled();
            return first < rows.rowCount();
        });
    } catch (const Cancelled&) {
        // The return destroys tx without a commit, so none of this table's rows stay.
        return false;
    }
    tx.commit();
    return true;
}

}  // namespace

QString MigrationLogPath()
{
    // Without a local data path the log goes to the default database folder. cleanPath drops a
    // trailing slash before the file name is added.
    const QString folder = gLocalDataPath.isEmpty() ? DefaultDatabaseFolder() : gLocalDataPath;
    return QDir::cleanPath(folder) + QStringLiteral("/SQLMigrationLog.log");
}

const OpenRoutine kMigrateToServer{"MigrateToServer", "an Administrator moves the database to the server", Writes::wholeSchema(),
                                   AdministratorStored, "Only an administrator may migrate the database."};

// Works in three stages: checks that change nothing, the copy into a new database with its
// comparison, and the switch. Every return but the last goes through end(), which removes the new
// database if there is one and logs the reason. From the switch on, a failure must also call
// putBack() before end().
MigrationOutcome MigrateToServer(const QString& givenServer, const MigrationCallback& callback)
{
    MigrationLog log;
    const QString server = givenServer.trimmed();
    db::Connection& source = gMainConnection();
    // Kept as a copy, because the main connection is later opened on the server and these
    // parameters are then needed to go back to the file.
    const db::ConnectionParams sourceParams = source.params();
    log.line(QStringLiteral("Migration of %1 to the PostgreSQL server %2 started by %3.")
                 .arg(sourceParams.sqliteFile, server, gCurrentUser.UserName));

    NewServerDatabase target;
    auto end = [&](MigrationResult result, const QString& why) {
        log.line((result == MigrationResult::Cancelled ? QStringLiteral("Cancelled: ") : QStringLiteral("Failed: ")) + why);
        QString dropFailure;
        // Before the new database has a name there is nothing to remove. A failed removal is only
        // logged; the caller still gets the original reason.
        if (!target.databaseName().isEmpty()) {
            if (target.abandon(&dropFailure))
                log.line(QStringLiteral("The new database %1 was removed again.").arg(target.databaseName()));
            else
                log.line(QStringLiteral("The new database %1 could not be removed: %2").arg(target.databaseName(), dropFailure));
        }
        log.line(QStringLiteral("Zavora goes on with the SQLite database %1.").arg(sourceParams.sqliteFile));
        return MigrationOutcome{result, why};
    };

    // The level as stored now, not as it was at the login.
    Permit permit = source.isOpen() ? kMigrateToServer.open() : Permit();
    // A closed main connection yields an empty permit and is refused here as well.
    if (!permit)
        return end(MigrationResult::Failed, QStringLiteral("Only an administrator may migrate the database."));
    permit.cover(db::slot(db::kMasterSlot));
    permit.cover(db::slot(db::kMigrateSlot));
    if (gIsSqlServer == 1 || !source.isOpen() || source.engine() != db::Engine::SQLite)
        return end(MigrationResult::Failed, QStringLiteral("The database in use is not the SQLite file."));
    if (server.isEmpty())
        return end(MigrationResult::Failed, QStringLiteral("Please give the name of the PostgreSQL server."));
    const QString iniPath = gIniPath;
    bool iniRead = false;
    // These bytes serve twice, for the backup copy and for restoring ZAV.ini. Reading them now
    // stops the migration before a database is made if the file is unreadable.
    const QByteArray iniBytes = iniPath.isEmpty() ? QByteArray() : readFile(iniPath, &iniRead);
    if (!iniRead)
        return end(MigrationResult::Failed, QStringLiteral("The ZAV.ini file %1 could not be read.").arg(iniPath));

    MigrationProgress progress;
    std::vector<SourceTable> tables;
    db::Schema schema;
    QString current;  // the table being worked on, for the log
    try {
        QStringList names = source.tableNames();
        // The program's tables in their creation order, then the file's own.
        QStringList ordered;
        for (const db::TableDef& def : ZavSchema().tables())
            for (const QString& name : names)
                if (name.compare(def.name, Qt::CaseInsensitive) == 0)
                    ordered << name;
        // ordered holds the names in the file's spelling, so the exact comparison finds those
        // already taken.
        for (const QString& name : names)
            if (!ordered.contains(name))
                ordered << name;
        for (const QString& name : ordered) {
            SourceTable t;
            t.name = name;
            for (const db::TableInfo::Column& c : source.tableInfo(name).columns)
                t.columns << c.name;
            // The counts add up to the total for the progress display; they are not used to judge
            // whether the copy is complete.
            t.rows = countRows(source, db::Connection::quoteExact(name));
            progress.totalRows += t.rows;
            tables.push_back(t);
        }
        schema = targetSchema(source, tables);
    } catch (const db::DbError& error) {
        return end(MigrationResult::Failed, QStringLiteral("The SQLite database could not be read: ") + describeMigrationError(error));
    }
    log.line(QStringLiteral("%1 tables with %2 rows to copy.").arg(tables.size()).arg(progress.totalRows));

    QString why;
    if (!target.create(server, &why)) {
        log.line(QStringLiteral("The new database could not be made on the server."));
        return end(MigrationResult::Failed, why);
    }
    log.line(QStringLiteral("The database %1 was created on %2.").arg(target.databaseName(), server));

    try {
        current = QStringLiteral("(tables)");
        // The file's rows are digested as they are copied; a change another
        // user commits to the file meanwhile has them read again.
        const qint64 fileVersion = fileDataVersion(source);
        // One sorted digest list per table, at the same index as in tables; copyTable fills it
        // from the rows it sends.
        std::vector<std::vector<QByteArray>> copied(tables.size());
        target.createTables(schema, true);
        target.grantGroups();
        progress.tableCount = int(tables.size());
        for (size_t t = 0; t < tables.size(); ++t) {
            const SourceTable& table = tables[t];
            current = table.name;
            ++progress.tableIndex;
            progress.table = table.name;
            progress.tableRows = table.rows;
            progress.tableDone = 0;
            // Asked before each table, so the user can also cancel at empty tables, for which
            // copyTable does not call back.
            if (callback && !callback(progress))
                return end(MigrationResult::Cancelled,
                           QStringLiteral("The migration was cancelled before the table %1.").arg(table.name));
            if (!copyTable(source, target.connection(), table, progress, callback, &copied[t]))
                return end(MigrationResult::Cancelled,
                           QStringLiteral("The migration was cancelled while copying the table %1.").arg(table.name));
            log.line(QStringLiteral("%1: %2 rows copied.").arg(table.name).arg(progress.tableDone));
        }

        // Every row of every table, compared by content on both sides.
        QStringList differing;
        // Asked once after the last table. If another connection changed the file since the
        // copying began, the kept digests no longer describe it and all tables are read again.
        const bool fileChanged = fileDataVersion(source) != fileVersion;
        for (size_t t = 0; t < tables.size(); ++t) {
            const SourceTable& table = tables[t];
            current = table.name;
            const std::vector<QByteArray> inFile =
                fileChanged ? rowDigests(source, db::Connection::quoteExact(table.name), table.columns) : copied[t];
            const std::vector<QByteArray> onServer = rowDigests(
                target.connection(), target.connection().dialect().quoteIdentifier(table.name), table.columns);
            std::vector<QByteArray> mismatched;
            // Collects the digests found on one side only. A row edited in the file after it was
            // copied counts twice, once with its old content on the server and once with its new
            // content in the file.
            std::set_symmetric_difference(inFile.begin(), inFile.end(), onServer.begin(), onServer.end(),
                                          std::back_inserter(mismatched));
            log.line(QStringLiteral("%1: %2 rows in the SQLite file, %3 on the server, %4 rows differ.")
                         .arg(table.name)
                         .arg(inFile.size())
                         .arg(onServer.size())
                         .arg(mismatched.size()));
            if (!mismatched.empty())
                differing << QStringLiteral("%1 (%2 rows in the file, %3 on the server, %4 differ)")
                                 .arg(table.name)
                                 .arg(inFile.size())
                                 .arg(onServer.size())
                                 .arg(mismatched.size());
        }
        // A single differing row fails the whole migration, but only after all tables were
        // compared, so the message and the log name each one affected.
        if (!differing.isEmpty())
            return end(MigrationResult::Failed,
                       QStringLiteral("The content of the SQLite file and the server differs in: %1.")
                           .arg(differing.join(QLatin1String(", "))));
        // The file's rows keep their keys when deleted, marked or not there.
        current = QStringLiteral("tblZAV_KeysGiven");
        // Comes after the comparison, so that what it writes on the server is not counted as a
        // difference.
        MarkKeysGiven(target.connection());
    } catch (const db::DbError& error) {
        return end(MigrationResult::Failed, QStringLiteral("%1: %2").arg(current, describeMigrationError(error)));
    }

    // The switch: the old ZAV.ini kept, the main connection moved, ZAV.ini
    // rewritten; any step that fails puts everything back.
    target.closeDatabase();
    // The database gets its final name only now that its content was found equal; a failure up to
    // here never leaves an incomplete one under that name.
    if (!target.giveFinalName(&why))
        return end(MigrationResult::Failed, why);
    const QString backup = QFileInfo(iniPath).absolutePath() + QLatin1Char('/') + kBackupIniName;
    // The backup must be on disk before anything is switched. Nothing has been changed yet, so
    // end() alone is enough here.
    if (!writeFile(backup, iniBytes))
        return end(MigrationResult::Failed, QStringLiteral("The copy %1 of ZAV.ini could not be written.").arg(backup));

    const int oldIsSqlServer = gIsSqlServer;
    const QString oldServerName = gServerName;
    // Restores the globals and reopens the SQLite file in the main slot. It must run before end(),
    // because PostgreSQL does not drop a database that still has connections.
    auto putBack = [&] {
        gIsSqlServer = oldIsSqlServer;
        gServerName = oldServerName;
        db::slot(db::kMainSlot).open(sourceParams);
    };
    gIsSqlServer = 1;
    QString s = server, catalog = QLatin1String(kDatabaseCatalog), workgroup = server;
    if (!OpenConnection(db::kMainSlot, s, catalog, workgroup, true)) {
        // The error is read before putBack(), which opens the same slot again and could replace
        // it.
        const QString reason = describeMigrationError(db::slot(db::kMainSlot).lastError());
        putBack();
        return end(MigrationResult::Failed, QStringLiteral("The new database could not be opened: ") + reason);
    }
    SaveConfigValue(QStringLiteral("HKLM"), QStringLiteral("1"), QStringLiteral("DBSQL"));
    UpdateServerList(server, QStringLiteral("ADD"));
    const QString list = config::readZavIniValue(iniPath, QStringLiteral("ServerName")).trimmed();
    // Both values are read back from the file to make sure they arrived. The server must stand
    // first in the list: for SRV1, "|SRV1|SRV2|" passes and "|SRV2|SRV1|" does not. The closing
    // bar keeps SRV10 from passing for SRV1.
    if (config::readZavIniValue(iniPath, QStringLiteral("DBSQL")).trimmed() != QLatin1String("1")
        || !list.startsWith(QLatin1Char('|') + server + QLatin1Char('|'))) {
        // Puts the original bytes back as they were read, which undoes both entries whichever of
        // them was written.
        writeFile(iniPath, iniBytes);
        putBack();
        return end(MigrationResult::Failed, QStringLiteral("ZAV.ini could not be rewritten."));
    }
    // Set only after ZAV.ini was confirmed, when no failing return is left.
    gServerName = server;
    target.finish();
    log.line(QStringLiteral("Done: Zavora now uses the database %1 on %2; the old ZAV.ini is kept as %3.")
                 .arg(serverDatabaseName(QLatin1String(kDatabaseCatalog)), server, backup));
    return MigrationOutcome{MigrationResult::Done, QString()};
}

}  // namespace zav
