/*
 * Fills pick lists with the vault's themes and events and looks up a title or details by id. The
 * two list functions write a query and name the columns of a row; fillPickList runs it, builds
 * tab-separated rows and settles which one is current. A failure while rows are read shows no
 * message: the list keeps the rows read so far, and a detail comes back empty.
 */
#include "vault/VaultThemes.h"

#include "platform/db/SqlDialect.h"
#include "platform/ui/DataCombo.h"
#include "vault/VaultFormat.h"
#include "vault/VaultRead.h"

#include <QStringList>

namespace zav {

namespace {

QString closedCondition(const QString& column, const QString& selection)
{
    if (selection == QLatin1String("ALLOPEN"))
        return column + QStringLiteral(" = 0");
    if (selection == QLatin1String("ALLCLOSED"))
        return column + QStringLiteral(" <> 0");
    // Null in the column satisfies neither half, so such rows stay out even here. The parentheses
    // keep the OR from reaching past the AND before it in the theme query.
    return QStringLiteral("(%1 = 0 OR %1 <> 0)").arg(column);
}

// Fills the list from the query: the None row first when asked, the wanted
// row (else the first) current; nothing current when the query gave none.
void fillPickList(ListControl list, const QString& sql, const QStringList& columns, const VaultPickOptions& options)
{
    list.beginFill();
    QStringList rows;
    if (options.selection == QLatin1String("ALLOPEN") && options.noneRow)
        rows << QStringLiteral("0\t\t");
    // Counting the None row apart lets the end tell a list with real rows from one that holds only
    // None.
    const qsizetype before = rows.size();
    int chosen = 0;
    vaultread::eachRowQuietly(sql, [&](const db::Recordset& rs) {
        QStringList cells;
        for (const QString& column : columns)
            cells << (column.isEmpty() ? QString() : VaultCellText(rs.value(column)));
        const QString id = cells.value(0);
        const QString title = cells.value(1);
        // rows.size() is the index this row is about to get. With a None row and ids 5 and 8, the
        // wanted id 8 is read when rows holds 2 entries, so chosen is 2. A later match, by id or
        // title, replaces an earlier one.
        if (options.wantedID.isValid() && !options.wantedID.isNull() && id == options.wantedID.toString())
            chosen = int(rows.size());
        if (options.wantedTitle.isValid() && !options.wantedTitle.isNull() && title == options.wantedTitle.toString())
            chosen = int(rows.size());
        rows << cells.join(QLatin1Char('\t'));
    });
    const bool any = rows.size() > before;
    list.endFill(rows, chosen);
    // In a combo even the None row is then deselected, although endFill has just been given row 0.
    if (!any && list.combo())
        list.combo()->setCurrentRow(-1);
}

}  // namespace

void GetVaultThemes(ListControl list, const QString& groupName, const VaultPickOptions& options)
{
    const db::SqlDialect& dialect = vaultread::vault().dialect();
    QString sql = QStringLiteral("SELECT * FROM tblDVX_ThemesList");
    if (groupName == QLatin1String("hojAdmins"))
        sql += QStringLiteral(" WHERE ") + closedCondition(QStringLiteral("Closed"), options.selection);
    else
        sql += QStringLiteral(" WHERE (HOJGroupName = %1 OR HOJGroupName = 'VISHOJ') AND ")
                   .arg(dialect.quoteLiteral(groupName))
            + closedCondition(QStringLiteral("Closed"), options.selection);
    sql += QStringLiteral(" ORDER BY ThemeTitle");
    fillPickList(list, sql,
                 {QStringLiteral("ThemeID"), QStringLiteral("ThemeTitle"), QStringLiteral("ThemeDetails"),
                  QStringLiteral("HOJGroupName")},
                 options);
}

void GetVaultEvents(ListControl list, int jobID, const VaultPickOptions& options)
{
    QString sql = QStringLiteral("SELECT * FROM tblDVX_EventsList WHERE (fJobID = 0 OR fJobID = %1)")
                      .arg(qMax(jobID, 0));
    // Any other selection adds no condition, so events whose EventClosed is Null are listed too,
    // unlike themes whose Closed is Null.
    if (options.selection == QLatin1String("ALLOPEN") || options.selection == QLatin1String("ALLCLOSED"))
        sql += QStringLiteral(" AND ") + closedCondition(QStringLiteral("EventClosed"), options.selection);
    sql += QStringLiteral(" ORDER BY EventTitle");
    // The empty name makes a blank fourth cell, which keeps fJobID in the fifth.
    fillPickList(list, sql,
                 {QStringLiteral("EventID"), QStringLiteral("EventTitle"), QStringLiteral("EventDetails"), QString(),
                  QStringLiteral("fJobID")},
                 options);
}

QString GetVaultThemeDetail(int themeID, const QString& part)
{
    const QString column = part == QLatin1String("TITLE") ? QStringLiteral("ThemeTitle")
        : part == QLatin1String("NOTE")                   ? QStringLiteral("ThemeDetails")
                                                          : QString();
    // An unknown part ends here, before the vault is asked.
    if (column.isEmpty())
        return QString();
    try {
        return VaultCellText(vaultread::firstValue(
            QStringLiteral("SELECT * FROM tblDVX_ThemesList WHERE ThemeID = %1").arg(themeID), column));
    } catch (const std::exception&) {
        return QString();
    }
}

QString GetVaultEventDetail(int eventID, const QString& part)
{
    const QString column = part == QLatin1String("TITLE") ? QStringLiteral("EventTitle")
        : part == QLatin1String("NOTE")                   ? QStringLiteral("EventDetails")
                                                          : QString();
    if (column.isEmpty())
        return QString();
    try {
        return VaultCellText(vaultread::firstValue(
            QStringLiteral("SELECT * FROM tblDVX_EventsList WHERE EventID = %1").arg(eventID), column));
    } catch (const std::exception&) {
        return QString();
    }
}

}  // namespace zav
