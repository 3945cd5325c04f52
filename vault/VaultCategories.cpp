/*
 * Lists the vault's document categories for two kinds of control and names its file providers. The
 * check-box list is built item by item from given ids, while the grid gets tab-separated rows that
 * join the vault's categories with link settings read first from the main database. The two lists
 * report a failure in a box and keep what was filled until then; the provider lookup answers with
 * an empty text instead.
 */
#include "vault/VaultCategories.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Slots.h"
#include "platform/db/SqlDialect.h"
#include "platform/ui/Prompt.h"
#include "vault/VaultDocumentQuery.h"
#include "vault/VaultFormat.h"
#include "vault/VaultRead.h"

#include <QHash>
#include <QListWidget>
#include <QStringList>

namespace zav {

namespace {

// The settings of one linked category. A category without an entry in the hash is unlinked, which
// differs from linked with both flags off.
struct Link
{
    bool approvedOnly = false;
    bool pdf = false;
};

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

void GetNRVCategoriesList(QListWidget& list, const QString& categoryIDs, const QString& tickedIDs)
{
    list.clear();
    const QList<int> ids = VaultCategoryIDs(categoryIDs);
    // Tests the text, not the ids read from it: a text that yields no id still gets the SELECT All
    // entry, but no query is run.
    if (!categoryIDs.isEmpty()) {
        auto* all = new QListWidgetItem(QStringLiteral("SELECT All"), &list);
        all->setData(Qt::UserRole, -1);
        all->setFlags(all->flags() | Qt::ItemIsUserCheckable);
        all->setCheckState(Qt::Unchecked);
    }
    if (!ids.isEmpty()) {
        QStringList terms;
        for (int id : ids)
            terms << QStringLiteral("CategoryID = %1").arg(id);
        // The separators around both sides make whole ids match: with 3;12 ticked, ";12;" is found
        // in ";3;12;" but ";1;" is not.
        const QString ticked = QLatin1Char(';') + tickedIDs + QLatin1Char(';');
        try {
            vaultread::eachRow(QStringLiteral("SELECT * FROM tblDVX_CategoriesList WHERE (%1) ORDER BY CategoryName")
                                   .arg(terms.join(QLatin1String(" OR "))),
                               [&](const db::Recordset& rs) {
                                   const int id = rs.value(QStringLiteral("CategoryID")).toInt();
                                   auto* item = new QListWidgetItem(rs.text(QStringLiteral("CategoryName")), &list);
                                   item->setData(Qt::UserRole, id);
                                   item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                                   item->setCheckState(ticked.contains(QLatin1Char(';') + QString::number(id)
                                                                       + QLatin1Char(';'))
                                                           ? Qt::Checked
                                                           : Qt::Unchecked);
                               });
        } catch (const std::exception& error) {
            vaultread::showFailure(QStringLiteral("ZAV - NRV Categories List"), error);
        }
    }
    // NoUpdate makes the first item current without selecting it.
    if (list.count() > 0)
        list.setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void GetAllNRVCategoriesList(ListControl grid, const QString& filterText)
{
    grid.beginFill();
    QStringList rows;
    try {
        QHash<qint64, Link> links;
        db::Recordset linked;
        // The links are in the main database and the categories in the vault, so they are matched
        // by a hash here and not by a join. If a category has several link rows, the one read last
        // counts.
        linked.open(gMainConnection(),
                    QStringLiteral("SELECT fNRVCategoryID, ShowApprovedOnly, OpenAsPDF FROM tblZAV_DocInfoNRVSourced"));
        for (; !linked.eof(); linked.moveNext())
            links.insert(linked.value(QStringLiteral("fNRVCategoryID")).toLongLong(),
                         {linked.value(QStringLiteral("ShowApprovedOnly")).toLongLong() != 0,
                          linked.value(QStringLiteral("OpenAsPDF")).toLongLong() != 0});

        db::Connection& vault = db::slot(db::kVaultSlot);
        const db::SqlDialect& dialect = vault.dialect();
        QString sql = QStringLiteral("SELECT CategoryID, CategoryName FROM tblDVX_CategoriesList WHERE CategoryID > 2");
        QVariantList params;
        if (!filterText.isEmpty()) {
            sql += QStringLiteral(" AND ") + dialect.like(QStringLiteral("CategoryName"), QStringLiteral("?"));
            // The typed text is escaped before the outer percent signs are added, so only those
            // two act as wildcards.
            params << QStringLiteral("%") + db::SqlDialect::escapeLike(filterText) + QStringLiteral("%");
        }
        sql += QStringLiteral(" ORDER BY ") + dialect.orderAsc(QStringLiteral("CategoryName"));
        const db::RowSet found = vault.select(sql, params);
        for (qsizetype r = 0; r < found.rowCount(); ++r) {
            // The cells lie in one flat list, row after row: with two columns, row 3 has its id at
            // 6 and its name at 7.
            const qint64 id = found.cells[size_t(r * found.names.size())].toLongLong();
            QString name = found.cells[size_t(r * found.names.size() + 1)].toString();
            // Tabs separate the cells of a row; one inside a name would push the flags after it
            // into the wrong columns.
            name.replace(QLatin1Char('\t'), QLatin1Char(' '));
            const auto link = links.constFind(id);
            const bool isLinked = link != links.constEnd();
            rows << QStringList{QString::number(id), flag(isLinked), name, flag(isLinked && link->approvedOnly),
                                flag(isLinked && link->pdf)}
                        .join(QLatin1Char('\t'));
        }
    } catch (const db::DbError& error) {
        vaultread::showFailure(QStringLiteral("ZAV - All NRV Categories List"), error);
        ClearConnectionErrors();
    }
    // Stands after the try block so that the fill begun above is also ended after a reported
    // failure. Row 0 becomes current, or -1 for none.
    grid.endFill(rows, rows.isEmpty() ? -1 : 0);
}

// The built-in kinds are answered first, then the other ids up to 0, and only a positive id with a
// known attribute reaches the vault.
QString GetVaultProvider(int providerID, const QString& attribute)
{
    const bool name = attribute == QLatin1String("NAME");
    const bool extension = attribute == QLatin1String("EXTENSION");
    switch (providerID) {
    case -3: return name ? QStringLiteral("Multi-File Document") : QString();
    case -4: return name ? QStringLiteral("No Template") : QString();
    case -5: return name ? QStringLiteral("Microsoft Office") : QString();
    case -6: return name ? QStringLiteral("Compressed (ZIP) File") : extension ? QStringLiteral(".zip") : QString();
    default: break;
    }
    // Must follow the switch, which has already answered -3 to -6. What is left, such as 0 or -1,
    // gets the wildcard whatever attribute was asked for.
    if (providerID <= 0)
        return QStringLiteral(".*");
    if (!name && !extension)
        return QString();
    try {
        return VaultCellText(vaultread::firstValue(
            QStringLiteral("SELECT * FROM tblDVX_ProvidersList WHERE ProviderID = %1").arg(providerID),
            name ? QStringLiteral("ProviderName") : QStringLiteral("ProviderExtension")));
    } catch (const std::exception&) {
        return QString();
    }
}

}  // namespace zav
