/*
 * Gives the set-up tests their files, their server database and their ways of reading back what
 * was stored. The ini helpers build and place the exact bytes a start reads, so that a test can
 * later compare the file byte for byte. ZavDatabaseLock brackets a server test: it takes the
 * advisory lock, drops the databases, and at the end drops them again before its session goes. The
 * dump and key-mark functions query a database through the dialect of the connection they are
 * given.
 */
#include "SetupFixture.h"

#include "lists/KeysGiven.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include "setup/NewDatabase.h"

#include "support/CoreState.h"

#include "core/Connections.h"
#include "platform/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace setuptest {

using namespace zav;

void resetState()
{
    zavtest::resetCoreState();
}

QString home()
{
    return zavtest::currentHome().path();
}

QString iniPath()
{
    return zavtest::currentHome().dataHome() + QStringLiteral("/ORX/Zavora/ZAV.ini");
}

QByteArray iniText(const QByteArray& dbsql, const QString& serverName)
{
    // The tests compare this text with the whole file the program writes, so the CRLF line ends,
    // the empty MirrorName and the two blank lines at the end all count.
    return "DBSQL:" + dbsql + "\r\nServerName:" + serverName.toLocal8Bit() + "\r\nMirrorName:\r\n\r\n\r\n";
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A fatal assertion leaves only this function: the test is marked as failed, but its caller
    // runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString makePicture(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(path, "PNG");
    return path;
}

QString serverEntry()
{
    const db::ConnectionParams p = zavtest::testServer(QStringLiteral("postgres"));
    return p.host.isEmpty() ? QString() : QStringLiteral("%1:%2").arg(p.host).arg(p.port);
}

ZavDatabaseLock::ZavDatabaseLock()
{
    // held_ stays false without a server or a connection, and the destructor then drops nothing.
    // Callers have to check isHeld() before they rely on the database.
    if (serverEntry().isEmpty() || !admin_.open(zavtest::testServer(QStringLiteral("postgres"))))
        return;
    // Waits until no other session holds the lock. It belongs to the session, so admin_ has to
    // stay open for as long as the test uses the database.
    admin_.select(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(0x5A4156));
    held_ = true;
    dropZav();
}

ZavDatabaseLock::~ZavDatabaseLock()
{
    if (!held_)
        return;
    // Closing comes before the drop, because FORCE ends whatever sessions are still on the
    // database.
    db::closeAll();
    dropZav();
    admin_.close();  // ends the session and its lock
}

bool ZavDatabaseLock::zavExists()
{
    return !admin_.select(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = 'zav'")).cells.empty();
}

void ZavDatabaseLock::dropZav()
{
    zavtest::FixtureConnection(admin_).exec(QStringLiteral("DROP DATABASE IF EXISTS zav WITH (FORCE)"));
    zavtest::FixtureConnection(admin_).exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QLatin1String(kBuildingDatabase)));
}

namespace {

QString cellText(const QVariant& v)
{
    // Nulls are sorted out before the type is looked at, since a null of a known type would
    // otherwise print as '' or n:0.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("<null>");
    switch (v.typeId()) {
    case QMetaType::QByteArray: return QStringLiteral("x'") + QString::fromLatin1(v.toByteArray().toHex()) + QLatin1Char('\'');
    // 17 significant digits tell any two different doubles apart.
    case QMetaType::Double: return QStringLiteral("d:") + QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QString: return QStringLiteral("'") + v.toString() + QLatin1Char('\'');
    default: return QStringLiteral("n:") + QString::number(v.toLongLong());
    }
}

}  // namespace

QStringList dumpTable(db::Connection& connection, const QString& table, const QStringList& columns)
{
    const db::SqlDialect& d = connection.dialect();
    QStringList quoted;
    for (const QString& c : columns)
        quoted << d.quoteIdentifier(c);
    const db::RowSet rows =
        connection.select(QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(QLatin1String(", ")), d.quoteIdentifier(table)));
    QStringList out;
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        // Cells lie row after row in one list: with 3 columns, row 2 column 1 is cell 2 * 3 + 1 =
        // 7.
        for (int c = 0; c < columns.size(); ++c)
            cells << cellText(rows.cells[size_t(r * columns.size() + c)]);
        out << cells.join(QLatin1Char('|'));
    }
    // The query has no ORDER BY, so sorting makes two dumps comparable whatever order the rows
    // came in.
    out.sort();
    return out;
}

QStringList dumpDatabase(db::Connection& connection)
{
    QStringList out;
    for (const QString& table : connection.tableNames()) {
        QStringList columns;
        for (const auto& c : connection.tableInfo(table).columns)
            columns << c.name;
        out << QStringLiteral("== ") + table + QLatin1Char(' ') + columns.join(QLatin1Char(','));
        out << dumpTable(connection, table, columns);
    }
    return out;
}

void expectKeysMarked(zav::db::Connection& connection)
{
    const zav::db::SqlDialect& d = connection.dialect();
    int marked = 0;
    for (const zav::GridKeyedTable& t : zav::GridKeyedTables()) {
        SCOPED_TRACE(t.table.toStdString());
        const QString key = d.quoteIdentifier(t.key), table = d.quoteIdentifier(t.table);
        // Both forms give two columns, group and highest key. An ungrouped table gives one row
        // even when empty, its MAX null and read as 0 below; an empty grouped table gives no row.
        const zav::db::RowSet rows = connection.select(
            t.group.isEmpty() ? QStringLiteral("SELECT '', MAX(%1) FROM %2").arg(key, table)
                              : QStringLiteral("SELECT %1, MAX(%2) FROM %3 GROUP BY %1")
                                    .arg(d.quoteIdentifier(t.group), key, table));
        for (qsizetype r = 0; r < rows.rowCount(); ++r) {
            const QString name = zav::KeyGroupName(t.group, rows.cells[size_t(r * 2)]);
            EXPECT_GE(zav::KeyGivenMark(connection, t.table, name), rows.cells[size_t(r * 2 + 1)].toLongLong()) << name.toStdString();
            ++marked;
        }
        if (t.group.isEmpty()) {
            EXPECT_EQ(zav::db::scalar(connection, QStringLiteral("SELECT COUNT(*) FROM tblZAV_KeysGiven WHERE TableName = ? "
                                                                 "AND KeyGroup = ''"),
                                      {t.table.toLower()})
                          .toInt(),
                      1);
        }
    }
    // Without this the test would pass if the loops had checked nothing.
    EXPECT_GT(marked, 0);
}

}  // namespace setuptest
