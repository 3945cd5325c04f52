#include "vault/VaultCategories.h"

#include "core/Connections.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Slots.h"
#include "platform/db/SqlDialect.h"
#include "platform/ui/Prompt.h"

#include <QHash>

namespace zav {

namespace {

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

void GetAllNRVCategoriesList(ListControl grid, const QString& filterText)
{
    grid.beginFill();
    QStringList rows;
    try {
        QHash<qint64, Link> links;
        db::Recordset linked;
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
            params << QStringLiteral("%") + db::SqlDialect::escapeLike(filterText) + QStringLiteral("%");
        }
        sql += QStringLiteral(" ORDER BY ") + dialect.orderAsc(QStringLiteral("CategoryName"));
        const db::RowSet found = vault.select(sql, params);
        for (qsizetype r = 0; r < found.rowCount(); ++r) {
            const qint64 id = found.cells[size_t(r * found.names.size())].toLongLong();
            QString name = found.cells[size_t(r * found.names.size() + 1)].toString();
            name.replace(QLatin1Char('\t'), QLatin1Char(' '));
            const auto link = links.constFind(id);
            const bool isLinked = link != links.constEnd();
            rows << QStringList{QString::number(id), flag(isLinked), name, flag(isLinked && link->approvedOnly),
                                flag(isLinked && link->pdf)}
                        .join(QLatin1Char('\t'));
        }
    } catch (const db::DbError& error) {
        ui::msgBox(QStringLiteral("[Error %1] %2").arg(error.code(), error.description()), ui::Buttons::OKOnly,
                   ui::Icon::Exclamation, QStringLiteral("ZAV - All NRV Categories List"));
        ClearConnectionErrors();
    }
    grid.endFill(rows, rows.isEmpty() ? -1 : 0);
}

}  // namespace zav
