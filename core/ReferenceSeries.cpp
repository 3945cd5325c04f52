#include "core/ReferenceSeries.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqliteUnicode.h"

namespace zav {

namespace {

const QString kYearToken = QStringLiteral("%YY%");

// The highest counter among the digits-only endings, compared as numbers of
// any length.
QString highestCounter(const QStringList& endings)
{
    QString best;
    for (const QString& ending : endings) {
        QString digits = ending;
        while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        if (best.isEmpty() || digits.size() > best.size() || (digits.size() == best.size() && digits > best))
            best = digits;
    }
    return best;
}

// Decimal text plus one.
QString incremented(QString digits)
{
    int i = int(digits.size()) - 1;
    while (i >= 0 && digits.at(i) == QLatin1Char('9')) {
        digits[i] = QLatin1Char('0');
        --i;
    }
    if (i < 0)
        digits.prepend(QLatin1Char('1'));
    else
        digits[i] = QChar(digits.at(i).unicode() + 1);
    return digits;
}

bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

}  // namespace

ReferenceSeries ExpandReferencePrefix(const QString& prefix, const QDate& date)
{
    ReferenceSeries series{prefix, 6};
    if (prefix.contains(kYearToken)) {
        series.prefix.replace(kYearToken, QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0')));
        series.width = 4;
    }
    return series;
}

QString NextReferenceInSeries(const ReferenceSeries& series, const QStringList& references)
{
    QStringList endings;
    for (const QString& reference : references) {
        if (!reference.startsWith(series.prefix, Qt::CaseInsensitive))
            continue;
        const QString ending = reference.mid(series.prefix.size());
        if (allDigits(ending))
            endings << ending;
    }
    const QString next = endings.isEmpty() ? QStringLiteral("1") : incremented(highestCounter(endings));
    return series.prefix + next.rightJustified(series.width, QLatin1Char('0'));
}

QStringList ReferencesBeginningWith(db::Connection& connection, const QString& table, const QString& column,
                                    const QString& prefix)
{
    const db::SqlDialect& d = connection.dialect();
    const QString pattern = db::SqlDialect::escapeLike(prefix) + QLatin1Char('%');
    QString where = d.like(column, QStringLiteral("?"));
    QVariantList params{pattern};
    if (connection.engine() == db::Engine::PostgreSQL) {
        // ILIKE is LIKE over the lower-case forms; so written, an index on
        // lower(column) is searched by the prefix instead of every row read.
        where = QStringLiteral("lower(%1) LIKE lower(?) ESCAPE '\\'").arg(column);
    } else if (const QList<uint> chars = prefix.toUcs4(); !chars.isEmpty() && chars.last() < 0x10FFFF) {
        // The values that begin with the prefix in any case lie, in the order
        // that ignores case as like() does, from the prefix up to it with its
        // last character raised past every other: a range the column's index
        // is searched by. LIKE still decides.
        const char32_t top = 0x10FFFF;
        const QString upper = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), chars.size() - 1)
                            + QString::fromUcs4(&top, 1);
        const QString collated = column + QLatin1String(" COLLATE ") + QLatin1String(db::kSqliteCaseCollation);
        where = QStringLiteral("%1 >= ? AND %1 < ? AND ").arg(collated) + where;
        params = {prefix, upper, pattern};
    }
    // So searched, the unique index of the references, which leaves out the
    // empty ones, serves the search too.
    where += QStringLiteral(" AND %1 <> ''").arg(column);
    db::Recordset rs;
    rs.open(connection, QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(column, table) + where, params);
    QStringList references;
    for (; !rs.eof(); rs.moveNext())
        references << rs.text(column);
    return references;
}

std::optional<QString> GetNextReference(const ReferenceColumn& where, const QDate& raised, const QString& errorTitle)
{
    try {
        const ReferenceSeries series = ExpandReferencePrefix(ReadZAVSetting(where.prefixSetting), raised);
        return NextReferenceInSeries(
            series, ReferencesBeginningWith(gMainConnection(), where.table, where.column, series.prefix));
    } catch (const std::exception& error) {
        ShowError(errorTitle, error);
        return std::nullopt;
    }
}

namespace {

// along: the lock goes with the next statement sent on the connection, which
// the server runs once the lock is held; every statement sends it first.
void holdPrefix(db::Connection& connection, const QString& table, const QString& prefix, bool along)
{
    if (!connection.inTransaction())
        throw db::DbError(QLatin1String(db::errc::kBadArguments),
                          QStringLiteral("A reference series of %1 is held only within a transaction.").arg(table));
    if (connection.engine() != db::Engine::PostgreSQL)
        return;
    // Series are matched in any case; a lock of two keys is apart from the
    // single-key locks that reserve new keys.
    const QString sql = QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('zav reference series'), hashtext(lower(?)))");
    const QVariantList params{table.toLower() + QLatin1Char('\x1f') + prefix};
    if (along)
        connection.selectAlongWithNext(sql, params);
    else
        db::scalar(connection, sql, params);
}

void holdSeries(db::Connection& connection, const ReferenceColumn& where, const QDate& raised, bool along)
{
    if (connection.engine() != db::Engine::PostgreSQL)
        return holdPrefix(connection, where.table, QString(), along);
    holdPrefix(connection, where.table, ExpandReferencePrefix(ReadZAVSetting(where.prefixSetting), raised).prefix,
               along);
}

}  // namespace

void HoldReferencePrefix(db::Connection& connection, const QString& table, const QString& prefix)
{
    holdPrefix(connection, table, prefix, false);
}

void HoldReferenceSeries(db::Connection& connection, const ReferenceColumn& where, const QDate& raised)
{
    holdSeries(connection, where, raised, false);
}

void RefuseHeldReference(db::Connection& connection, const ReferenceColumn& where, int id, const QString& reference)
{
    if (reference.isEmpty())
        return;
    const QString folded = connection.engine() == db::Engine::PostgreSQL
        ? QStringLiteral("lower(%1) = lower(?)").arg(where.column)
        : QStringLiteral("%1 = ?").arg(where.column);
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(where.keyColumn, where.table, folded);
    QVariantList params{reference};
    if (id > 0) {
        sql += QStringLiteral(" AND %1 <> ?").arg(where.keyColumn);
        params << id;
    }
    if (db::scalar(connection, sql + connection.dialect().limit(1), params).isValid())
        throw db::DbError(QStringLiteral("3022"),
                          QStringLiteral("Another record already holds the identifier %1. Please enter another "
                                         "identifier and save again.")
                              .arg(reference));
}

std::optional<QString> ReferenceToStore(db::Connection& connection, const ReferenceColumn& where, const QDate& raised,
                                        int id, const QString& reference,
                                        const std::function<std::optional<QString>()>& next,
                                        const QString& nextTitle)
{
    const bool generated = reference.isEmpty() && next;
    // The look-ups of the series read from the main connection: the hold
    // rides with the first of them when it is taken there too.
    const bool along = &connection == &gMainConnection();
    try {
        holdSeries(connection, where, raised, along);
    } catch (const std::exception& error) {
        if (!generated)
            throw;
        ShowError(nextTitle, error);
        return std::nullopt;
    }
    if (generated) {
        const std::optional<QString> taken = next();
        // Held before the caller goes on, whatever the look-up sent.
        try {
            connection.sendAlongNow();
        } catch (const std::exception& error) {
            ShowError(nextTitle, error);
            return std::nullopt;
        }
        return taken;
    }
    RefuseHeldReference(connection, where, id, reference);
    connection.sendAlongNow();
    return reference;
}

bool IsReferenceFree(const ReferenceColumn& where, int id, const QString& reference)
{
    if (reference.isEmpty())
        return true;
    try {
        db::Recordset rs;
        if (id <= 0)
            rs.open(gMainConnection(),
                    QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(where.keyColumn, where.table, where.column),
                    {reference});
        else
            rs.open(gMainConnection(),
                    QStringLiteral("SELECT %1 FROM %2 WHERE %1 <> ? AND %3 = ?").arg(where.keyColumn, where.table,
                                                                                      where.column),
                    {id, reference});
        return rs.eof();
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<QString> TakeFreeReference(const std::function<std::optional<QString>()>& next,
                                         const std::function<bool(const QString&)>& isFree)
{
    constexpr int kTries = 5;
    for (int attempt = 0;; ++attempt) {
        const std::optional<QString> reference = next();
        if (!reference || isFree(*reference))
            return reference;
        if (attempt + 1 >= kTries)
            throw db::DbError(QStringLiteral("3022"), QStringLiteral("The reference %1 is already in use.").arg(*reference));
    }
}

}  // namespace zav
