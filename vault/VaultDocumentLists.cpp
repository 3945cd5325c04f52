/*
 * Fills a pick list or combo with vault documents, one tab-separated row per document, and makes
 * the wanted one current. The criteria come from the caller's query, with the linked categories
 * from the main database standing in when it names none. The rows are gathered first and handed to
 * the control in one endFill, which each path through the code reaches after beginFill, also after
 * a database error.
 */
#include "vault/VaultDocumentLists.h"

#include "core/Connections.h"
#include "core/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/db/Slots.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Prompt.h"
#include "vault/VaultDocumentQuery.h"
#include "vault/VaultFormat.h"
#include "vault/VaultRead.h"

#include <QSet>

namespace zav {

namespace {

QString cellText(const db::RowSet& rows, qsizetype row, int column)
{
    // The cells lie in one flat run, row after row: with 4 columns, row 2 and column 1 is cell 2 *
    // 4 + 1 = 9.
    return rows.cells[size_t(row * rows.names.size() + column)].toString();
}

int columnOf(const db::RowSet& rows, const QString& name)
{
    for (qsizetype i = 0; i < rows.names.size(); ++i) {
        if (rows.names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    // Thrown as a database error so that the caller's catch reports it like a failed read.
    throw db::DbError(QStringLiteral("-1"), QStringLiteral("Column not found: ") + name);
}

}  // namespace

QString LinkedVaultCategories()
{
    QStringList ids;
    try {
        db::Recordset links;
        links.open(gMainConnection(),
                   QStringLiteral("SELECT fNRVCategoryID FROM tblZAV_DocInfoNRVSourced ORDER BY fNRVCategoryID"));
        for (; !links.eof(); links.moveNext())
            ids << links.text(QStringLiteral("fNRVCategoryID"));
    } catch (const std::exception&) {
        ClearConnectionErrors();
        // Ids already read are dropped, so a failure looks the same as no linked categories.
        return QString();
    }
    return ids.join(QLatin1Char(';'));
}

void RetrieveVaultDocumentList(ListControl list, const VaultDocumentListQuery& query)
{
    list.beginFill();
    if (list.combo())
        list.combo()->setText(QString());

    VaultDocumentCriteria criteria;
    criteria.categories = query.categories.isEmpty() ? LinkedVaultCategories() : query.categories;
    criteria.createdFrom = QDateTime(query.createdFrom, QTime(0, 0));
    // The end day counts in full, up to 23:59:59; without a valid end date the present moment is
    // the limit.
    criteria.createdTo = query.createdTo.isValid() ? QDateTime(query.createdTo, QTime(23, 59, 59)) : sys::now();
    criteria.workStatusSet = query.workStatuses;
    criteria.sortName = query.sort;
    criteria.pickListColumns = true;

    QStringList rows;
    int selRow = 0;
    db::Connection& vault = db::slot(db::kVaultSlot);
    QVariantList params;
    const QString sql = VaultDocumentListSql(criteria, vault.dialect(), params);
    // No statement means there is nothing to ask for, so the list ends empty and without a box.
    if (sql.isEmpty()) {
        list.endFill(rows, -1);
        return;
    }
    try {
        const db::RowSet found = vault.select(sql, params);
        const int idColumn = columnOf(found, QStringLiteral("CatalogueID"));
        const int codeColumn = columnOf(found, QStringLiteral("DocCode"));
        const int titleColumn = columnOf(found, QStringLiteral("DocTitle"));
        // The blank row has id 0 and is added only when something was found, so an empty result
        // stays empty.
        if (found.rowCount() > 0 && query.addBlank)
            rows << QStringLiteral("0\t\t\t");
        QSet<int> listed;
        for (qsizetype r = 0; r < found.rowCount(); ++r) {
            const int id = cellText(found, r, idColumn).toInt();
            // Further rows of the same document are skipped; the first in sort order supplies code
            // and title.
            if (listed.contains(id))
                continue;
            listed.insert(id);
            const QString code = cellText(found, r, codeColumn).trimmed();
            const QString title = cellText(found, r, titleColumn);
            // Taken before the row is appended, so the size is its index: the first document gets
            // 0, or 1 after a blank row.
            if (query.documentID != 0 && id == query.documentID)
                selRow = int(rows.size());
            rows << QStringList{QString::number(id), VaultRowField(code), VaultRowField(title),
                                VaultRowField(MakeCertificateText(code, title))}
                        .join(QLatin1Char('\t'));
        }
    } catch (const db::DbError& error) {
        vaultread::showFailure(QStringLiteral("DVX - Retrieve Document List"), error);
        ClearConnectionErrors();
    }
    // Without a match the first row is current, which is the blank one if it was added.
    list.endFill(rows, rows.isEmpty() ? -1 : selRow);
}

}  // namespace zav
