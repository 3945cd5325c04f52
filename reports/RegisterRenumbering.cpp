#include "reports/RegisterRenumbering.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/ReferenceSeries.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Dates.h"
#include "platform/ui/Prompt.h"

#include <QHash>
#include <QSet>

namespace zav::reports {

namespace {

struct RenumberedRegister
{
    const char* table;
    const char* reference;
    const char* date;
    const char* prefix;
};

const RenumberedRegister kRegisters[] = {
    {"tblHSE_IncidentsHazardsRegister", "IHReference", "DateReported", "ORX-AIH-"},
    {"tblZAV_ImprovementsRegister", "SIRReference", "DateRaised", "ORX-SIR-"},
    {"tblRisk_ItemsRegister", "ROReference", "DateRaised", "ORX-RO-"},
    {"tblADI_Register", "ADIReference", "PlannedStart", "ORX-ADI-"},
};

// "19" for a date in 2019, "" for none. Rows come in date order, so the
// last date's year is kept rather than read again for each row.
class YearText
{
public:
    const QString& of(const QVariant& stored)
    {
        const QString text = stored.toString();
        if (text != date_) {
            date_ = text;
            const QDate date = sys::dateFromIso(text);
            year_ = date.isValid() ? QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0')) : QString();
        }
        return year_;
    }

private:
    QString date_;
    QString year_;
};

// Renumbers one register; its counter starts at 1 within each year, as the
// register's own references do.
void renumber(db::Connection& connection, const RenumberedRegister& r)
{
    const db::SqlDialect& d = connection.dialect();
    const QString table = QLatin1String(r.table);
    const db::TableInfo& info = connection.tableInfo(table);
    if (info.primaryKey.empty())
        throw db::DbError(QLatin1String(db::errc::kNotUpdatable), QStringLiteral("%1 has no key.").arg(table));
    QStringList keys;
    QStringList where;
    for (int k : info.primaryKey) {
        const QString key = d.quoteIdentifier(info.columns[size_t(k)].name);
        keys << key;
        where << key + QStringLiteral(" = ?");
    }
    const QString date = d.quoteIdentifier(QLatin1String(r.date));
    // Rows of one date keep the order of their keys.
    QStringList order{d.orderAsc(date)};
    order += keys;
    const QString reference = d.quoteIdentifier(QLatin1String(r.reference));
    // The reference is read last, after the keys.
    const QString select = QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %5")
                               .arg(date, keys.join(QStringLiteral(", ")), reference, d.quoteIdentifier(table),
                                    order.join(QStringLiteral(", ")));
    const QString prefix = QLatin1String(r.prefix);
    db::RowStore rows;
    connection.select(select, {}, rows);
    // The series written are held, and read again once held, so that no
    // user adding to them meanwhile is left out or takes one of them (on
    // SQLite the transaction holds them all already).
    QSet<QString> held;
    if (connection.engine() == db::Engine::PostgreSQL) {
        YearText heldYears;
        for (qsizetype i = 0; i < rows.rowCount(); ++i) {
            const QString& year = heldYears.of(rows.value(rows.row(i)[0]));
            if (!held.contains(year)) {
                held.insert(year);
                HoldReferencePrefix(connection, table, prefix + year);
            }
        }
        connection.select(select, {}, rows);
    }
    const int width = rows.columnCount();
    const int referenceColumn = width - 1;
    // The new references, in the order of the rows.
    QStringList renumbered;
    renumbered.reserve(rows.rowCount());
    {
        QString year;
        qint64 counter = 0;
        YearText years;
        for (qsizetype i = 0; i < rows.rowCount(); ++i) {
            const QString& rowYear = years.of(rows.value(rows.row(i)[0]));
            if (rowYear != year) {
                // A year first dated meanwhile.
                if (!held.contains(rowYear)) {
                    held.insert(rowYear);
                    HoldReferencePrefix(connection, table, prefix + rowYear);
                }
                year = rowYear;
                counter = 1;
            } else {
                ++counter;
            }
            renumbered << prefix + year + QStringLiteral("%1").arg(counter, 4, 10, QLatin1Char('0'));
        }
    }
    // References are unique: a row that still holds the new reference of a
    // row renumbered before it lets it go first. The writes go to the server
    // in one exchange with the transaction's next.
    QHash<QString, qsizetype> takenBy;
    const auto takenAt = [&](const QString& current, qsizetype i) {
        // Made once a row holds a reference of the series.
        if (takenBy.isEmpty()) {
            takenBy.reserve(renumbered.size());
            for (qsizetype k = 0; k < renumbered.size(); ++k)
                takenBy.insert(renumbered.at(k).toLower(), k);
        }
        return takenBy.value(current.toLower(), i);
    };
    const QString release = QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3")
                                .arg(d.quoteIdentifier(table), reference, where.join(QStringLiteral(" AND ")));
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                               .arg(d.quoteIdentifier(table), reference, where.join(QStringLiteral(" AND ")));
    QVariantList params;
    for (qsizetype i = 0; i < rows.rowCount(); ++i) {
        const db::RowStore::Cell* row = rows.row(i);
        const QString current = rows.value(row[referenceColumn]).toString();
        if (!current.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        if (current == renumbered.at(i) || takenAt(current, i) >= i)
            continue;
        params.clear();
        for (int k = 1; k < referenceColumn; ++k)
            params << rows.value(row[k]);
        connection.execAlongWithNext(release, params);
    }
    for (qsizetype i = 0; i < rows.rowCount(); ++i) {
        const db::RowStore::Cell* row = rows.row(i);
        // A reference already in its place stays: no row lets it go.
        if (rows.value(row[referenceColumn]).toString() == renumbered.at(i))
            continue;
        params.clear();
        params << renumbered.at(i);
        for (int k = 1; k < referenceColumn; ++k)
            params << rows.value(row[k]);
        connection.execAlongWithNext(update, params);
    }
}

}  // namespace

// The main window offers it to an Administrator alone.
const LevelLimit kRenumberRegisterReferences{"RenumberRegisterReferences", kLevelAdministrator, Writes{"tblADI_Register", "tblHSE_IncidentsHazardsRegister", "tblRisk_ItemsRegister", "tblZAV_ImprovementsRegister"}};

bool RenumberRegisterReferences(db::Connection& connection)
{
    Permit permit = kRenumberRegisterReferences.open(kRenumberTitle);
    if (!permit)
        return false;
    permit.cover(connection);
    try {
        db::Transaction transaction(connection);
        for (const RenumberedRegister& r : kRegisters)
            renumber(connection, r);
        transaction.commit();
        return true;
    } catch (const std::exception& e) {
        ui::msgBox(describeError(e).description, ui::Buttons::OKOnly, ui::Icon::Exclamation, kRenumberTitle);
        return false;
    }
}

bool RenumberRegisterReferences()
{
    return RenumberRegisterReferences(gMainConnection());
}

}  // namespace zav::reports
