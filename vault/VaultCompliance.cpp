#include "vault/VaultCompliance.h"

#include "core/ErrorBox.h"
#include "vault/VaultFormat.h"
#include "vault/VaultRead.h"

#include <QStringList>

namespace zav {

namespace {

// Versions join variants on the document alone: a document is found when
// any version is in force, with every variant, the highest first.
const QString kInForceQuery = QStringLiteral(
    "SELECT UtblDVX_Documents.CatalogueID, UtblDVX_Documents.DocCode, UtblDVX_Documents.DocTitle,"
    " UtblDVX_Versions.VerFileExtension, UtblDVX_Versions.fDocProvider, tblDVX_RepositoriesList.DriveName,"
    " tblDVX_RepositoriesList.PathName, UtblDVX_Versions.WinFolderID, UtblDVX_Versions.WorkStatus,"
    " UtblDVX_Variants.VariantLevel, UtblDVX_Documents.fCategoryID, tblDVX_ExternalLinks.LinkedPath"
    " FROM UtblDVX_Variants"
    " INNER JOIN UtblDVX_Documents ON UtblDVX_Variants.fCatalogueID = UtblDVX_Documents.CatalogueID"
    " INNER JOIN tblDVX_CategoriesList ON UtblDVX_Documents.fCategoryID = tblDVX_CategoriesList.CategoryID"
    " INNER JOIN tblDVX_RepositoriesList ON tblDVX_CategoriesList.fRepositoryID = tblDVX_RepositoriesList.RepositoryID"
    " INNER JOIN UtblDVX_Versions ON UtblDVX_Variants.fCatalogueID = UtblDVX_Versions.fCatalogueID"
    " LEFT JOIN tblDVX_ExternalLinks ON tblDVX_ExternalLinks.fCatalogueID = UtblDVX_Documents.CatalogueID");

const QString kInForce =
    QStringLiteral(" AND (UtblDVX_Versions.WorkStatus = 4 OR UtblDVX_Versions.WorkStatus = 6)"
                   " AND UtblDVX_Versions.Deleted = 0");

}  // namespace

int GetVaultISOComplianceResponse(ListControl dropDown, const QString& controllingIDs, int wantedCatalogueID,
                                  int wantedVariantLevel)
{
    dropDown.beginFill();
    QStringList rows;
    int selected = 0;
    QStringList terms;
    for (const QString& part : controllingIDs.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok)
            terms << QStringLiteral("UtblDVX_Documents.CatalogueID = %1").arg(qAbs(id));
    }
    if (!terms.isEmpty()) {
        try {
            QVariant previous;
            vaultread::eachRow(
                kInForceQuery + QStringLiteral(" WHERE (") + terms.join(QLatin1String(" OR ")) + QLatin1Char(')')
                    + kInForce
                    + QStringLiteral(" ORDER BY UtblDVX_Documents.fCategoryID, UtblDVX_Documents.DocCode,"
                                     " UtblDVX_Documents.DocTitle, UtblDVX_Documents.CatalogueID,"
                                     " UtblDVX_Variants.VariantLevel DESC"),
                [&](const db::Recordset& rs) {
                    const auto v = [&rs](const char* name) { return rs.value(QString::fromLatin1(name)); };
                    if (!rows.isEmpty() && v("CatalogueID") == previous)
                        return;
                    previous = v("CatalogueID");
                    const int id = previous.toInt();
                    const int level = v("VariantLevel").toInt();
                    if (id == wantedCatalogueID && (level == wantedVariantLevel || selected == 0))
                        selected = int(rows.size());
                    rows << QStringList{VaultCellText(v("CatalogueID")), VaultCellText(v("DocCode")),
                                        VaultCellText(v("DocTitle")), VaultCellText(v("VerFileExtension")),
                                        VaultCellText(v("fDocProvider")),
                                        VaultCellText(v("DriveName")) + VaultCellText(v("PathName")),
                                        VaultCellText(v("WinFolderID")), VaultCellText(v("LinkedPath")),
                                        VaultCellText(v("VariantLevel")), VaultCellText(v("fCategoryID"))}
                                .join(QLatin1Char('\t'));
                });
        } catch (const std::exception& error) {
            ShowError(QStringLiteral("ZAV - Get NRV ISO Compliance Response"), error);
        }
    }
    dropDown.endFill(rows, selected);
    return rows.isEmpty() ? -1 : selected;
}

void GetVaultISOComplianceDocument(ControllingDocumentRecord& document)
{
    if (document.catalogueID < 1)
        return;
    try {
        bool found = false;
        vaultread::eachRow(kInForceQuery + QStringLiteral(" WHERE UtblDVX_Documents.CatalogueID = %1")
                                               .arg(document.catalogueID)
                               + kInForce + QStringLiteral(" ORDER BY UtblDVX_Variants.VariantLevel DESC"),
                           [&](const db::Recordset& rs) {
                               if (found)
                                   return;
                               found = true;
                               document.categoryID = rs.value(QStringLiteral("fCategoryID")).toInt();
                               document.variantLevel = rs.value(QStringLiteral("VariantLevel")).toInt();
                               document.code = VaultCellText(rs.value(QStringLiteral("DocCode")));
                               document.title = VaultCellText(rs.value(QStringLiteral("DocTitle")));
                           });
        if (!found)
            document.catalogueID = 0;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get NRV ISO Compliance Document"), error);
    }
}

}  // namespace zav
