#include "vault/VaultCompliance.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "lists/DocumentLists.h"
#include "platform/db/Recordset.h"
#include "platform/db/Slots.h"
#include "platform/db/SqlDialect.h"
#include "platform/sys/Clock.h"
#include "platform/ui/GridModel.h"
#include "vault/VaultDocumentQuery.h"

#include <QSet>

namespace zav {

namespace {

// The in-force documents with their variants; versions join the document
// alone, so a document in force carries its highest variant first.
const QString kInForceSelect = QStringLiteral(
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

const QString kInForce = QStringLiteral(
    " AND (UtblDVX_Versions.WorkStatus = 4 OR UtblDVX_Versions.WorkStatus = 6) AND UtblDVX_Versions.Deleted = 0");

QString rowField(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return out;
}

}  // namespace

void GetVaultISOComplianceDocument(VaultComplianceDocument& doc)
{
    if (doc.id < 1)
        return;
    try {
        db::Connection& vault = db::slot(db::kVaultSlot);
        db::Recordset rs;
        rs.open(vault,
                kInForceSelect + QStringLiteral(" WHERE UtblDVX_Documents.CatalogueID = ?") + kInForce
                    + QStringLiteral(" ORDER BY UtblDVX_Variants.VariantLevel DESC"),
                {doc.id});
        if (rs.eof()) {
            doc.id = 0;
            return;
        }
        doc.categoryID = rs.value(QStringLiteral("fCategoryID")).toInt();
        doc.variantLevel = rs.value(QStringLiteral("VariantLevel")).toInt();
        doc.code = rs.text(QStringLiteral("DocCode"));
        doc.title = rs.text(QStringLiteral("DocTitle"));
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get NRV ISO Compliance Document"), error);
        ClearConnectionErrors();
    }
}

int GetVaultISOComplianceResponse(ListControl dropDown, int requirementID, int catalogueID, int variantLevel)
{
    dropDown.beginFill();
    QStringList rows;
    int chosen = 0;
    const QString linked = GetControllingDocumentsString(requirementID);
    QVariantList ids;
    for (const QString& part : linked.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        ids << part.toInt();
    if (ids.isEmpty()) {
        dropDown.endFill(rows, -1);
        return -1;
    }
    try {
        db::Connection& vault = db::slot(db::kVaultSlot);
        const db::SqlDialect& d = vault.dialect();
        QStringList marks;
        for (qsizetype i = 0; i < ids.size(); ++i)
            marks << QStringLiteral("?");
        db::Recordset rs;
        rs.open(vault,
                kInForceSelect
                    + QStringLiteral(" WHERE UtblDVX_Documents.CatalogueID IN (%1)").arg(marks.join(QLatin1Char(',')))
                    + kInForce
                    + QStringLiteral(" ORDER BY UtblDVX_Documents.fCategoryID, %1, %2, UtblDVX_Documents.CatalogueID,"
                                     " UtblDVX_Variants.VariantLevel DESC")
                          .arg(d.orderAsc(QStringLiteral("UtblDVX_Documents.DocCode")),
                               d.orderAsc(QStringLiteral("UtblDVX_Documents.DocTitle"))),
                ids);
        int previous = 0;
        for (; !rs.eof(); rs.moveNext()) {
            const int id = rs.value(QStringLiteral("CatalogueID")).toInt();
            if (!rows.isEmpty() && id == previous)
                continue;
            previous = id;
            const int level = rs.value(QStringLiteral("VariantLevel")).toInt();
            if (id == catalogueID && (level == variantLevel || chosen == 0))
                chosen = int(rows.size());
            const auto text = [&rs](const char* name) { return rowField(rs.text(QLatin1String(name))); };
            rows << QStringList{QString::number(id),
                                text("DocCode"),
                                text("DocTitle"),
                                text("VerFileExtension"),
                                text("fDocProvider"),
                                text("DriveName") + text("PathName"),
                                text("WinFolderID"),
                                text("LinkedPath"),
                                QString::number(level),
                                text("fCategoryID")}
                        .join(QLatin1Char('\t'));
        }
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get NRV ISO Compliance Response"), error);
        ClearConnectionErrors();
    }
    const int position = rows.isEmpty() ? -1 : chosen;
    dropDown.endFill(rows, position);
    return position;
}

void GetVaultDocumentVariants(ListControl list, int categoryID, int catalogueID, const QString& workStatuses,
                              int minPriority)
{
    QStringList statuses;
    for (int status = 0; status <= 7; ++status)
        if (workStatuses.contains(QChar(u'0' + status)))
            statuses << QString::number(status);
    if (statuses.isEmpty())
        statuses << QStringLiteral("-1");
    list.beginFill();
    QStringList rows;
    try {
        db::Connection& vault = db::slot(db::kVaultSlot);
        db::Recordset rs;
        rs.open(vault,
                QStringLiteral("SELECT UtblDVX_Variants.VariantLevel, UtblDVX_Variants.VariantNote, UtblDVX_Variants.Author,"
                               " UtblDVX_Variants.Priority, UtblDVX_Variants.DateCreated, UtblDVX_Variants.fEventID,"
                               " UtblDVX_Variants.fThemeID, UtblDVX_Variants.Complete, UtblDVX_Variants.Budget,"
                               " UtblDVX_Variants.Actual, UtblDVX_Variants.Forecast, UtblDVX_Variants.OfficeLoc"
                               " FROM UtblDVX_Documents"
                               " INNER JOIN UtblDVX_Variants ON UtblDVX_Documents.CatalogueID = UtblDVX_Variants.fCatalogueID"
                               " INNER JOIN UtblDVX_Versions ON UtblDVX_Variants.VariantLevel = UtblDVX_Versions.fVariantLevel"
                               " AND UtblDVX_Variants.fCatalogueID = UtblDVX_Versions.fCatalogueID"
                               " WHERE UtblDVX_Documents.CatalogueID = ?"
                               " AND UtblDVX_Versions.WorkStatus IN (%1)"
                               " AND UtblDVX_Variants.Priority >= ?"
                               " ORDER BY UtblDVX_Variants.VariantLevel DESC")
                    .arg(statuses.join(QLatin1Char(','))),
                {catalogueID, minPriority});
        // The names of the levels: those of the owner with the lowest id.
        QHash<int, QString> names;
        if (!rs.eof() && vault.tableExists(QStringLiteral("tblDVX_VariantDefinitions"))) {
            db::Recordset defs;
            defs.open(vault,
                      QStringLiteral("SELECT * FROM tblDVX_VariantDefinitions WHERE fCategoryID = ? OR fCatalogueID = ?"
                                     " ORDER BY fCategoryID, VariantLevel"),
                      {categoryID, catalogueID});
            const QVariant owner = defs.eof() ? QVariant() : defs.value(QStringLiteral("fCategoryID"));
            for (; !defs.eof(); defs.moveNext()) {
                const int level = defs.value(QStringLiteral("VariantLevel")).toInt();
                if (db::sameFieldValue(defs.value(QStringLiteral("fCategoryID")), owner) && !names.contains(level))
                    names.insert(level, defs.text(QStringLiteral("VariantDefinition")));
            }
        }
        int last = -1;
        for (; !rs.eof(); rs.moveNext()) {
            const int level = rs.value(QStringLiteral("VariantLevel")).toInt();
            if (level == last)
                continue;
            last = level;
            const auto text = [&rs](const char* name) { return rowField(rs.text(QLatin1String(name))); };
            rows << QStringList{QString::number(level), text("VariantNote"), text("Author"), text("DateCreated"),
                                text("Priority"), text("fEventID"), text("fThemeID"), rowField(names.value(level)),
                                text("Complete"), text("Budget"), text("Actual"), text("Forecast"), text("OfficeLoc"),
                                QString(), QString(), QString()}
                        .join(QLatin1Char('\t'));
        }
    } catch (const std::exception& error) {
        ShowErrorOld(QStringLiteral("DVX - Get Document Variants"), error);
        ClearConnectionErrors();
    }
    list.endFill(rows, rows.isEmpty() ? -1 : 0);
}

void RetrieveVaultLinkDocuments(ui::GridModel& grid, const QString& categories, const QString& linked, bool showAll,
                                const QString& search)
{
    grid.removeAll();
    VaultDocumentCriteria criteria;
    criteria.categories = categories;
    criteria.createdFrom = QDateTime(QDate(1930, 1, 1), QTime(0, 0));
    criteria.createdTo = sys::now();
    criteria.workStatusSet = QStringLiteral("0123456");
    criteria.archiveBox = 0;
    QSet<int> linkedIDs;
    for (const QString& part : linked.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        linkedIDs.insert(part.toInt());
    const QString wanted = search.simplified();
    const char* const statusNames[] = {"DRAFT",      "IN REVIEW", "FOR APPROVAL", "NOT APPROVED",
                                       "APPROVED",   "SUPERSEDED", "CERT FINAL",  "OBSOLETE"};
    QStringList rows;
    try {
        db::Connection& vault = db::slot(db::kVaultSlot);
        const QString sql = VaultDocumentListSql(criteria, vault.dialect());
        if (sql.isEmpty()) {
            grid.addItems(rows);
            return;
        }
        db::Recordset rs;
        rs.open(vault, sql);
        QSet<int> listed;
        for (; !rs.eof(); rs.moveNext()) {
            const int id = rs.value(QStringLiteral("CatalogueID")).toInt();
            if (listed.contains(id) || (!showAll && !linkedIDs.contains(id)))
                continue;
            const QString code = rs.text(QStringLiteral("DocCode")).trimmed();
            const QString title = rs.text(QStringLiteral("DocTitle"));
            if (!wanted.isEmpty() && !code.contains(wanted, Qt::CaseInsensitive)
                && !title.contains(wanted, Qt::CaseInsensitive))
                continue;
            listed.insert(id);
            const int status = rs.value(QStringLiteral("WorkStatus")).toInt();
            QStringList cells(grid.columnCount());
            const auto set = [&](const char* column, const QString& text) {
                const int c = grid.columnIndex(QLatin1String(column));
                if (c >= 0)
                    cells[c] = rowField(text);
            };
            set("Tag", linkedIDs.contains(id) ? QStringLiteral("-1") : QStringLiteral("0"));
            set("CategoryID", rs.text(QStringLiteral("fCategoryID")));
            set("CategoryName", rs.text(QStringLiteral("CategoryName")));
            set("CatalogueID", QString::number(id));
            set("CatalogueName", QStringLiteral("D%1").arg(id, 9, 10, QLatin1Char('0')));
            set("Certificate", VaultCertificateText(code, title));
            set("Number", code);
            set("Title", title);
            set("VariantLevel", rs.text(QStringLiteral("VariantLevel")));
            set("WorkStatus", status >= 0 && status <= 7 ? QLatin1String(statusNames[status]) : QString());
            set("FileNameExt", rs.text(QStringLiteral("VerFileExtension")));
            set("FileType", rs.text(QStringLiteral("ProviderExtension")));
            set("FolderNo", rs.text(QStringLiteral("WinFolderID")));
            set("FileRepository", rs.text(QStringLiteral("DriveName")) + rs.text(QStringLiteral("PathName")));
            set("ExternalPath", rs.text(QStringLiteral("LinkedPath")));
            rows << cells.join(QLatin1Char('\t'));
        }
    } catch (const std::exception& error) {
        ShowErrorOld(QStringLiteral("DVX - Retrieve Document List"), error);
        ClearConnectionErrors();
    }
    grid.addItems(rows);
}

}  // namespace zav
