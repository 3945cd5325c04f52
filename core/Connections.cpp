/*
 * Opens, closes and runs statements on numbered connection slots, deciding for each whether it is
 * a PostgreSQL database or an SQLite file. Apart from the slots that are always on the server, the
 * decision rests on gIsSqlServer, which must therefore be set before opening. A failed open is
 * reported through the connection's last error, while failures of closing and executing are caught
 * as DbError; all of them go to the log.
 */
#include "core/Connections.h"
#include "core/ErrorBox.h"

#include "core/Globals.h"
#include "core/schema/ZavSchema.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Slots.h"
#include "platform/ui/Prompt.h"

namespace zav {

namespace {

bool serverForm(int slot)
{
    return slot == db::kMasterSlot || slot == db::kMigrateSlot || gIsSqlServer == 1;
}

db::ConnectionParams serverParams(const QString& source, const QString& catalog)
{
    db::ConnectionParams p;
    p.engine = db::Engine::PostgreSQL;
    QString host = source.trimmed();
    // "host:port"; a bare IPv6 address keeps its colons.
    const int colon = host.lastIndexOf(QLatin1Char(':'));
    // "db1:5433" becomes host db1 and port 5433. "::1" has two colons and stays whole, and so does
    // a text whose part after the colon is no number; the port is then left at its default.
    if (colon > 0 && host.count(QLatin1Char(':')) == 1) {
        bool ok = false;
        const int port = host.mid(colon + 1).toInt(&ok);
        if (ok) {
            p.port = port;
            host = host.left(colon);
        }
    }
    p.host = host;
    p.database = serverDatabaseName(catalog);
    return p;
}

}  // namespace

QString serverDatabaseName(const QString& catalog)
{
    // The server's maintenance database stands in for "master".
    if (catalog.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("postgres");
    return catalog.toLower();
}

db::Connection& gMainConnection()
{
    return db::slot(db::kMainSlot);
}

bool OpenConnection(int slot, QString& source, QString& catalog, QString& workgroupFolder, bool quiet)
{
    // What the program writes is checked against its schema from the start.
    ZavSchema();
    if (source.isEmpty() || catalog.isEmpty() || slot < 1 || slot > 5)
        return false;
    db::Connection& connection = db::slot(slot);
    // Arguments refused above leave an open connection alone; from here on the earlier connection
    // is gone even if the new one fails.
    connection.close();

    db::ConnectionParams params;
    if (serverForm(slot)) {
        params = serverParams(source, catalog);
        // serverParams has put the name in lower case; the vault is tried first with the name
        // exactly as given.
        if (slot == db::kVaultSlot)
            params.database = catalog;
    } else if (slot == db::kVaultSlot) {
        // The vault lives on the server only.
        if (!quiet)
            ui::msgBox(QStringLiteral("[3706] The vault is reached on the server database only."), ui::Buttons::OKOnly,
                       ui::Icon::None, gWindowsUserName);
        return false;
    } else {
        // These are the caller's variables, so "C:/data" and "zav" come back as "C:/data/" and
        // "zav.db". The workgroup folder is completed too but does not enter the connection
        // parameters.
        if (!source.endsWith(QLatin1Char('/')))
            source += QLatin1Char('/');
        if (!workgroupFolder.isEmpty() && !workgroupFolder.endsWith(QLatin1Char('/')))
            workgroupFolder += QLatin1Char('/');
        if (!catalog.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
            catalog += QStringLiteral(".db");
        params.engine = db::Engine::SQLite;
        params.sqliteFile = source + catalog;
        // SQLite would otherwise create an empty database for a mistyped name, and the open would
        // seem to succeed.
        params.createIfMissing = false;
    }
    if (connection.open(params))
        return true;
    // The sibling's vault is named as its settings hold it; a server that
    // folded the name when the database was made has it in lower case.
    if (slot == db::kVaultSlot && serverForm(slot) && params.database != params.database.toLower()) {
        params.database = params.database.toLower();
        if (connection.open(params))
            return true;
    }
    if (!quiet) {
        const db::DbError& error = connection.lastError();
        logEngineText(error);
        ui::msgBox(QStringLiteral("[%1] %2").arg(error.code(), error.description()), ui::Buttons::OKOnly, ui::Icon::None,
                   gWindowsUserName);
    }
    return false;
}

bool OpenConnection(int slot, const QString& source, const QString& catalog, bool quiet)
{
    // The copies take the completed names, so the caller's strings stay unchanged; the source also
    // serves as the workgroup folder.
    QString s = source, c = catalog, w = source;
    return OpenConnection(slot, s, c, w, quiet);
}

void CloseConnection(int slot)
{
    QList<int> toClose;
    if (slot == 0)
        toClose = {db::kNRVSlot, db::kVaultSlot, db::kMainSlot};
    else if (slot >= 1 && slot <= 5)
        toClose = {slot};
    for (int n : toClose) {
        // The try block is inside the loop so that a slot failing to close does not keep the
        // following ones open.
        try {
            db::slot(n).close();
        } catch (const db::DbError& error) {
            logEngineText(error);
            ui::msgBox(QStringLiteral("[Error %1] %2").arg(error.code(), error.description()), ui::Buttons::OKOnly,
                       ui::Icon::Exclamation, QStringLiteral("ZAV - Close Database"));
        }
    }
}

void ClearConnectionErrors()
{
    // The layer keeps no error list between statements: each failure is
    // thrown to the routine that met it.
}

int ExecuteSQLCommand(const QString& sql, int slot)
{
    // Cleared first, so the text afterwards belongs to this call. A slot out of range gives -1
    // with the text still empty.
    gLastCommandError.clear();
    if (slot < 1 || slot > 4)
        return -1;
    try {
        db::slot(slot).exec(sql);
        return 1;
    } catch (const db::DbError& error) {
        logEngineText(error);
        // One arg call with all three values replaces the markers in a single pass, so a "%1"
        // inside the SQL stays as it is.
        gLastCommandError = QStringLiteral("[Error %1] %2\r\n(%3)").arg(error.code(), error.description(), sql);
        return -1;
    }
}

}  // namespace zav
