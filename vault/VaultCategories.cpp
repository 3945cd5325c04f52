#include "vault/VaultCategories.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "vault/VaultDocumentQuery.h"
#include "vault/VaultFormat.h"
#include "vault/VaultRead.h"

#include <QHash>
#include <QListWidget>
#include <QStringList>

namespace zav {

namespace {

QString boolText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace

void GetNRVCategoriesList(QListWidget& list, const QString& categoryIDs, const QString& tickedIDs)
{
    list.clear();
    const QList<int> ids = VaultCategoryIDs(categoryIDs);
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
            ShowErrorOld(QStringLiteral("ZAV - NRV Categories List"), error, QStringLiteral(">"));
        }
    }
    if (list.count() > 0)
        list.setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void GetAllNRVCategoriesList(ListControl grid, const QString& nameFilter)
{
    grid.beginFill();
    QStringList rows;
    try {
        const db::SqlDialect& dialect = vaultread::vault().dialect();
        QString sql = QStringLiteral("SELECT * FROM tblDVX_CategoriesList");
        if (!nameFilter.isEmpty())
            sql += QStringLiteral(" WHERE ")
                + dialect.like(QStringLiteral("CategoryName"),
                               dialect.quoteLiteral(QLatin1Char('%') + db::SqlDialect::escapeLike(nameFilter)
                                                    + QLatin1Char('%')));
        sql += QStringLiteral(" ORDER BY CategoryName");
        struct Link
        {
            bool approvedOnly = false;
            bool openAsPdf = false;
        };
        QHash<int, Link> links;
        bool linksRead = false;
        vaultread::eachRow(sql, [&](const db::Recordset& rs) {
            if (!linksRead) {
                linksRead = true;
                db::Recordset own;
                own.open(gMainConnection(), QStringLiteral("SELECT * FROM tblZAV_DocInfoNRVSourced"));
                for (; !own.eof(); own.moveNext())
                    links.insert(own.value(QStringLiteral("fNRVCategoryID")).toInt(),
                                 {own.value(QStringLiteral("ShowApprovedOnly")).toInt() != 0,
                                  own.value(QStringLiteral("OpenAsPDF")).toInt() != 0});
            }
            const int id = rs.value(QStringLiteral("CategoryID")).toInt();
            if (id <= 2)
                return;
            const auto link = links.constFind(id);
            const bool linked = link != links.constEnd();
            rows << QStringList{QString::number(id), boolText(linked),
                                VaultCellText(rs.value(QStringLiteral("CategoryName"))),
                                boolText(linked && link->approvedOnly), boolText(linked && link->openAsPdf)}
                        .join(QLatin1Char('\t'));
        });
    } catch (const std::exception& error) {
        ShowErrorOld(QStringLiteral("ZAV - All NRV Categories List"), error, QStringLiteral(">"));
    }
    grid.endFill(rows, 0);
}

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
