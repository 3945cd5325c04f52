/*
 * Lists the vault's jobs in a grid: VaultJobsSql writes the query, GetNRVJobsList runs it and
 * fills the rows, and NextJobsSortOrder gives the order text for the next sort. VaultJobColumns
 * ties them together, as it fixes both the cells of a row and the columns that may sort.
 */
#include "vault/VaultJobs.h"

#include "core/GridHelpers.h"
#include "core/RegisterLoader.h"
#include "platform/db/SqlDialect.h"
#include "platform/ui/DataGrid.h"
#include "vault/VaultDocumentQuery.h"
#include "vault/VaultFormat.h"
#include "vault/VaultRead.h"

namespace zav {

// Shared search and sort state; the functions below do not read it but take both as arguments.
JobSearchRecord gJobSearch;
QString gJobsSortOrder;

const QStringList& VaultJobColumns()
{
    static const QStringList columns = {QStringLiteral("JobID"), QStringLiteral("JobNumber"),
                                        QStringLiteral("JobName"), QStringLiteral("ClientName"),
                                        QStringLiteral("DateStarted")};
    return columns;
}

QString VaultJobsSql(const JobSearchRecord& search, const QString& sortOrder, const db::SqlDialect& dialect,
                     QVariantList& params)
{
    QueryParams bound;
    QString sql = QStringLiteral("SELECT * FROM tblHOJ_JobsList WHERE DateStarted >= %1 AND DateStarted <= %2")
                      .arg(dialect.dateTimeLiteral(search.StartedFrom), dialect.dateTimeLiteral(search.StartedTo));
    // The column names come from this fixed table; only the typed texts are bound as values.
    const std::pair<const QString&, const char*> texts[] = {
        {search.JobNoLike, "JobNumber"}, {search.JobNameLike, "JobName"}, {search.ClientNameLike, "ClientName"}};
    for (const auto& [text, column] : texts)
        if (!text.isEmpty())
            sql += QStringLiteral(" AND ") + VaultContainsTerm(dialect, QString::fromLatin1(column), text, bound);
    if (!search.IncludeClosed)
        sql += QStringLiteral(" AND JobClosed = 0");
    // Only a column of the list sorts it.
    const QStringList parts = sortOrder.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The order goes into the SQL as text, so only "JobName" or "JobName DESC" with a known column
    // passes; anything else leaves the rows unordered.
    if (!parts.isEmpty() && VaultJobColumns().contains(parts.first()) &&
        (parts.size() == 1 || (parts.size() == 2 && parts[1] == QLatin1String("DESC"))))
        sql += QStringLiteral(" ORDER BY ")
            + (parts.size() == 2 ? dialect.orderDesc(parts.first()) : dialect.orderAsc(parts.first()));
    return bound.finish(sql, params);
}

QString NextJobsSortOrder(const QString& current, const QString& column)
{
    // Repeated calls with one column alternate: "JobName", then "JobName DESC", then "JobName"
    // again. Another column starts ascending.
    if (!current.contains(column) || current.contains(QLatin1String("DESC")))
        return column;
    return column + QStringLiteral(" DESC");
}

int GetNRVJobsList(ui::DataGrid& grid, const JobSearchRecord& search, const QString& sortOrder, QString* failure)
{
    grid.removeAll();
    QStringList rows;
    // The first row is chosen if the selected job is not among the rows.
    int chosen = 0;
    if (failure)
        failure->clear();
    try {
        QVariantList params;
        const QString sql = VaultJobsSql(search, sortOrder, vaultread::vault().dialect(), params);
        vaultread::eachRow(sql, params, [&](const db::Recordset& rs) {
            QStringList cells;
            for (const QString& column : VaultJobColumns())
                cells << (column == QLatin1String("DateStarted") ? VaultGeneralDateText(rs.value(column))
                                                                 : VaultCellText(rs.value(column)));
            // Taken before the row is appended, so the count is this row's index.
            if (rs.value(QStringLiteral("JobID")).toInt() == search.SelectedJobID)
                chosen = int(rows.size());
            rows << cells.join(QLatin1Char('\t'));
        });
    } catch (const std::exception& error) {
        // Rows read before the failure are kept and still shown below.
        if (failure)
            *failure = vaultread::failureText(error, QStringLiteral("The vault's job list"));
    }
    grid.setRows(rows);
    if (rows.isEmpty())
        return 0;
    // The old selection goes first, so that just the chosen row is selected.
    grid.clearSelection();
    grid.setCurrentRow(chosen);
    grid.addSelectedRow(chosen);
    ScrollGridToRow(grid, chosen);
    return grid.cell(chosen, QStringLiteral("JobID")).toInt();
}

}  // namespace zav
