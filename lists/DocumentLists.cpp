#include "lists/DocumentLists.h"

#include "core/Globals.h"
#include "lists/ListQuery.h"
#include "platform/db/Recordset.h"

namespace zav {

namespace {

// The register and its column that name a document, by module.
struct Referrer
{
    int moduleNo;
    const char* table;
    const char* column;
};

const Referrer kReferrers[] = {{4, "tblZAV_ImprovementsRegister", "fQADocID"},
                               {6, "tblHSE_IncidentsHazardsRegister", "fQADocID"}};

QString documentRow(const db::Recordset& rs)
{
    const QString code = rs.text(QStringLiteral("DocCode"));
    const QString title = rs.text(QStringLiteral("DocTitle"));
    const QString shown = code.isEmpty() ? title : code + QLatin1Char(' ') + title;
    return QStringList{rs.text(QStringLiteral("CatalogueID")), code, title, shown}.join(QLatin1Char('\t'));
}

}  // namespace

void GetReferencedDocumentsList(ListControl list, int moduleNo, int documentID, bool addBlank)
{
    ListQuery q;
    q.title = QStringLiteral("ZAV - Get Documents List 2");
    if (addBlank)
        q.firstRows << QStringLiteral("0\t\t\t");
    const Referrer* referrer = nullptr;
    for (const Referrer& r : kReferrers)
        if (r.moduleNo == moduleNo)
            referrer = &r;
    if (gUseNRVDocInfo || !referrer) {
        list.beginFill();
        list.endFill(q.firstRows, 0);
        return;
    }
    q.sql = QStringLiteral("SELECT CatalogueID, DocCode, DocTitle FROM tblZAV_DocInfoRegister WHERE CatalogueID IN "
                           "(SELECT %2 FROM %1 WHERE %2 > 0) ORDER BY CatalogueID, DocCode, DocTitle")
                .arg(QString::fromLatin1(referrer->table), QString::fromLatin1(referrer->column));
    q.row = documentRow;
    q.matches = [documentID](const db::Recordset& rs) {
        return rs.value(QStringLiteral("CatalogueID")).toInt() == documentID;
    };
    FillList(list, q);
}

void GetLinkableDocumentsList(ListControl list, int documentID, bool addBlank, bool /*approvedOnly*/)
{
    ListQuery q;
    q.title = QStringLiteral("ZAV - Get Documents List 1");
    q.clearComboText = true;
    if (addBlank)
        q.firstRows << QStringLiteral("0\t\t\t");
    if (gUseNRVDocInfo) {
        list.beginFill();
        list.endFill(q.firstRows, 0);
        return;
    }
    // The register keeps no versions yet, so no document has an approved or
    // current one: the list offers the linked document alone.
    q.sql = QStringLiteral("SELECT CatalogueID, DocCode, DocTitle FROM tblZAV_DocInfoRegister WHERE CatalogueID = ?"
                           " AND CatalogueID > 0 ORDER BY DocCode, DocTitle");
    q.params = {documentID};
    q.row = documentRow;
    q.matches = [documentID](const db::Recordset& rs) {
        return rs.value(QStringLiteral("CatalogueID")).toInt() == documentID;
    };
    FillList(list, q);
}

}  // namespace zav
