/*
 * Reads the vault's documents for ISO compliance and for linking them to other records. The two
 * compliance lookups share one SELECT and one in-force condition, whose joins can yield several
 * rows for a document; sorting by variant level downwards puts the wanted row first. The link grid
 * takes its statement from VaultDocumentListSql and narrows the result in memory by link and
 * search text. Failures are shown in a box, after which the connection errors are cleared and the
 * lists are still filled with the rows read so far.
 */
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
#include "vault/VaultFormat.h"
#include "vault/VaultRead.h"
#include "vault/VaultVariants.h"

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

// Begins with AND, so it must be appended to a WHERE condition. The brackets keep the OR from
// letting deleted versions with status 4 through.
const QString kInForce = QStringLiteral(
    " AND (UtblDVX_Versions.WorkStatus = 4 OR UtblDVX_Versions.WorkStatus = 6) AND UtblDVX_Versions.Deleted = 0");

}  // namespace

// The document is both question and answer: its id is read, the other fields are filled in. An id
// below 1 leaves it untouched; after a failure the id stays as given.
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
        // An id of 0 tells the caller that no version is in force; the other fields keep the
        // values they came with.
        if (rs.eof()) {
            doc.id = 0;
            return;
        }
        // Only the first row is read. With variants 0, 1 and 2 the downward sort makes that
        // variant 2.
        doc.categoryID = rs.value(QStringLiteral("fCategoryID")).toInt();
        doc.variantLevel = rs.value(QStringLiteral("VariantLevel")).toInt();
        doc.code = rs.text(QStringLiteral("DocCode"));
        doc.title = rs.text(QStringLiteral("DocTitle"));
    } catch (const std::exception& error) {
        vaultread::showFailure(QStringLiteral("ZAV - Get NRV ISO Compliance Document"), error);
        ClearConnectionErrors();
    }
}

// Fills the list with the in-force documents linked to the requirement, one row each, and returns
// the position made current, or -1 when there is no row.
int GetVaultISOComplianceResponse(ListControl dropDown, int requirementID, int catalogueID, int variantLevel)
{
    dropDown.beginFill();
    QStringList rows;
    int chosen = 0;
    const QString linked = GetControllingDocumentsString(requirementID);
    QVariantList ids;
    for (const QString& part : linked.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        ids << part.toInt();
    // An empty IN () is not valid SQL in general, so the vault is not asked. The fill already
    // begun must still be ended.
    if (ids.isEmpty()) {
        dropDown.endFill(rows, -1);
        return -1;
    }
    try {
        db::Connection& vault = db::slot(db::kVaultSlot);
        const db::SqlDialect& d = vault.dialect();
        // One question mark for each id: 5;9;12 gives "?,?,?", with the ids bound in the same
        // order.
        QStringList marks;
        for (qsizetype i = 0; i < ids.size(); ++i)
            marks << QStringLiteral("?");
        db::Recordset rs;
        // CatalogueID in the sort keeps the rows of one document together even when two share code
        // and title; the skipping below relies on that.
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
            // Later rows of the same document, from lower variants or further versions, are
            // skipped. The test for an empty list lets the first row through whatever its id,
            // since `previous` starts at 0.
            if (!rows.isEmpty() && id == previous)
                continue;
            previous = id;
            const int level = rs.value(QStringLiteral("VariantLevel")).toInt();
            // Taken before the row is appended, so the current size is its position: the third row
            // gives 2. If catalogueID is not among the rows, 0 stays and the first row is chosen.
            if (id == catalogueID && (level == variantLevel || chosen == 0))
                chosen = int(rows.size());
            // Passes each text through VaultRowField because the cells are joined with tabs. The
            // order of the cells is fixed, with drive and path sharing one.
            const auto text = [&rs](const char* name) { return VaultRowField(rs.text(QLatin1String(name))); };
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
        vaultread::showFailure(QStringLiteral("ZAV - Get NRV ISO Compliance Response"), error);
        ClearConnectionErrors();
    }
    // Also holds after a failure part way: the position then refers to the rows read before it.
    const int position = rows.isEmpty() ? -1 : chosen;
    dropDown.endFill(rows, position);
    return position;
}

// Packs the simple arguments into criteria without a date range and hands over to the overload
// that takes them.
void GetVaultDocumentVariants(ListControl list, int categoryID, int catalogueID, const QString& workStatuses,
                              int minPriority)
{
    VaultDocumentCriteria criteria;
    criteria.workStatusSet = workStatuses;
    criteria.minPriority = minPriority;
    criteria.archiveBox = -1;
    criteria.useDateRange = false;
    GetVaultDocumentVariants(list, categoryID, catalogueID, criteria);
}

// Rebuilds the grid for choosing linked documents. With showAll the unlinked ones are listed too,
// and the Tag column tells them apart: -1 for linked, 0 for not.
void RetrieveVaultLinkDocuments(ui::GridModel& grid, const QString& categories, const QString& linked, bool showAll,
                                const QString& search)
{
    grid.removeAll();
    VaultDocumentCriteria criteria;
    criteria.categories = categories;
    criteria.createdFrom = QDateTime(QDate(1930, 1, 1), QTime(0, 0));
    criteria.createdTo = sys::now();
    // Each digit is a work status, so 7, OBSOLETE in the table below, is not asked for.
    criteria.workStatusSet = QStringLiteral("0123456");
    criteria.archiveBox = 0;
    QSet<int> linkedIDs;
    for (const QString& part : linked.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        linkedIDs.insert(part.toInt());
    // Outer blanks go and inner runs shrink to one: "  fire   plan " searches for "fire plan".
    const QString wanted = search.simplified();
    // Indexed by the stored work status, so the order must not change; 4 gives APPROVED. A status
    // outside 0 to 7 leaves the cell empty.
    const char* const statusNames[] = {"DRAFT",      "IN REVIEW", "FOR APPROVAL", "NOT APPROVED",
                                       "APPROVED",   "SUPERSEDED", "CERT FINAL",  "OBSOLETE"};
    QStringList rows;
    try {
        db::Connection& vault = db::slot(db::kVaultSlot);
        QVariantList params;
        const QString sql = VaultDocumentListSql(criteria, vault.dialect(), params);
        // An empty statement means there is nothing to run; the grid, cleared at the start, stays
        // empty.
        if (sql.isEmpty()) {
            grid.addItems(rows);
            return;
        }
        db::Recordset rs;
        rs.open(vault, sql, params);
        QSet<int> listed;
        for (; !rs.eof(); rs.moveNext()) {
            const int id = rs.value(QStringLiteral("CatalogueID")).toInt();
            // The first row kept for a document wins. Its id is noted only after the search test,
            // so a row that fails the search does not block a later one.
            if (listed.contains(id) || (!showAll && !linkedIDs.contains(id)))
                continue;
            const QString code = rs.text(QStringLiteral("DocCode")).trimmed();
            const QString title = rs.text(QStringLiteral("DocTitle"));
            // The search text may be in either the code or the title, in any case; blank search
            // text lets every document through.
            if (!wanted.isEmpty() && !code.contains(wanted, Qt::CaseInsensitive)
                && !title.contains(wanted, Qt::CaseInsensitive))
                continue;
            listed.insert(id);
            const int status = rs.value(QStringLiteral("WorkStatus")).toInt();
            // Cells are placed by column name, so the grid's columns may be reordered, and a
            // column it lacks is skipped. The catalogue name pads the id to nine digits: 42
            // becomes D000000042.
            QStringList cells(grid.columnCount());
            const auto set = [&](const char* column, const QString& text) {
                const int c = grid.columnIndex(QLatin1String(column));
                if (c >= 0)
                    cells[c] = VaultRowField(text);
            };
            set("Tag", linkedIDs.contains(id) ? QStringLiteral("-1") : QStringLiteral("0"));
            set("CategoryID", rs.text(QStringLiteral("fCategoryID")));
            set("CategoryName", rs.text(QStringLiteral("CategoryName")));
            set("CatalogueID", QString::number(id));
            set("CatalogueName", QStringLiteral("D%1").arg(id, 9, 10, QLatin1Char('0')));
            set("Certificate", MakeCertificateText(code, title));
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
        vaultread::showFailure(QStringLiteral("DVX - Retrieve Document List"), error);
        ClearConnectionErrors();
    }
    // The rows go to the grid in one call, also after a failure, when they are those read up to
    // then.
    grid.addItems(rows);
}

}  // namespace zav
