/*
 * Adds the notes typed in a window to an item's stored log. Each column object puts itself into
 * one shared list when built; the first request for the list closes it, and saving makes that
 * request, so columns must be built before the first save. A save first works out whether the
 * window added a line, and only then opens a transaction and writes.
 */
#include "core/TrackingLog.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/RowAsRead.h"
#include "core/TextHelpers.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompt.h"

#include <QHash>
#include <QStringList>

namespace zav {

namespace {

struct Declared
{
    QList<const TrackingColumn*> columns;
    bool closed = false;
};

Declared& declared()
{
    // Built on first use, so columns constructed at namespace scope in other files find it ready
    // whatever order those files are initialised in.
    static Declared d;
    return d;
}

bool failed(const QString& text)
{
    ui::msgBox(text, ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("ZAV - Update Tracking"));
    return false;
}

QStringList logLines(const QString& text)
{
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    return plain.split(QLatin1Char('\n'));
}

}  // namespace

TrackingColumn::TrackingColumn(const char* table, const char* keyColumn, const char* column, const char* goneText)
    : table_(QLatin1String(table)), keyColumn_(QLatin1String(keyColumn)), column_(QLatin1String(column)),
      goneText_(QString::fromUtf8(goneText))
{
    if (!declared().closed)
        declared().columns << this;
}

QList<const TrackingColumn*> TrackingColumns()
{
    declared().closed = true;
    return declared().columns;
}

QString AddedLogLines(const QString& asRead, const QString& shown)
{
    // Lines are counted, not just noted: if the log read holds "A" twice and the window shows it
    // three times, one "A" is added.
    QHash<QString, int> held;
    for (const QString& line : logLines(asRead))
        ++held[line];
    QString added;
    for (const QString& line : logLines(shown)) {
        if (line.trimmed().isEmpty())
            continue;
        int& count = held[line];
        if (count > 0) {
            --count;
            continue;
        }
        added += line + QLatin1String("\r\n");
    }
    return added;
}

const OpenRoutine kOpenSaveTrackingLog{"SaveTrackingLog", "every level adds his notes to the tracking log",
                                       Writes{"tblHSE_IncidentsHazardsRegister", "tblZAV_ImprovementsRegister"}};

bool SaveTrackingLog(const TrackingColumn& where, int id, const QString& shown, RowAsRead& read)
{
    if (id < 1)
        return true;
    // The list holds addresses, so another object with the same names would not pass.
    if (!TrackingColumns().contains(&where))
        return failed(QStringLiteral("%1 holds no tracking notes: nothing was stored.").arg(where.column()));
    const QString text = ReplaceTabs(shown, QStringLiteral(" "));
    if (AddedLogLines(read.value(where.column()).toString(), text).isEmpty())
        return true;
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction transaction(conn);
        const StoredLevelAlong stored(conn);
        RowSave save(conn, where.table(), where.keyColumn(), id, read, where.goneText(), RowHold::Held);
        const Permit permit = kOpenSaveTrackingLog.open(stored);
        if (!permit)
            return false;
        // The whole shown text goes in; the added lines worked out above only decide whether to
        // write at all.
        save.appendToLog(where.column(), text);
        save.update();
        transaction.commit();
        return true;
    } catch (const db::DbError& error) {
        // An item deleted meanwhile arrives as this code and counts as done, so no message
        // appears.
        if (error.code() == QLatin1String("3021"))
            return true;
        return failed(describeError(error).description);
    } catch (const std::exception& error) {
        return failed(describeError(error).description);
    }
}

}  // namespace zav
