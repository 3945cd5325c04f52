/*
 * Builds the SQL behind two document pick-lists and one semicolon-separated string of document
 * numbers. Both list functions prepare a ListQuery with an optional blank row, the statement, a
 * row formatter and a test for the row to make current, then pass it to FillList. When
 * gUseNRVDocInfo is set they run no query and end the fill with the optional blank row alone. The
 * string function reads its recordset itself and handles its own exceptions.
 */
#include "lists/DocumentLists.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "lists/ListQuery.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/ui/Prompt.h"

namespace zav {

namespace {

// The register and its column that name a document, by module.
struct Referrer
{
    int moduleNo;
    const char* table;
    bool byCatalogue;  // ordered by CatalogueID before code and title
};

// The table name goes into the SQL as text, so it is taken from here and not from the caller.
const Referrer kReferrers[] = {{3, "tblRisk_Impacts", false},
                               {4, "tblZAV_ImprovementsRegister", true},
                               {6, "tblHSE_IncidentsHazardsRegister", false}};

// Joins the four columns with tabs, so a tab inside a field first becomes a blank; otherwise it
// would push the later columns along. Number 12, code QP-1 and title Audit give the columns 12,
// QP-1, Audit and "QP-1 Audit".
QString documentRow(const db::Recordset& rs)
{
    // An empty code shows the title alone, as the documents grid's
    // certificate does, not a title behind a blank.
    const QString code = rs.text(QStringLiteral("DocCode"));
    const bool noCode = code.trimmed().isEmpty();
    const QString title = rs.text(QStringLiteral("DocTitle"));
    const QString shown = noCode ? title : code + QLatin1Char(' ') + title;
    QStringList fields{rs.text(QStringLiteral("CatalogueID")), code, title, shown};
    for (QString& f : fields)
        f.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return fields.join(QLatin1Char('\t'));
}

QString orderBy(const QStringList& columns)
{
    const db::SqlDialect& d = gMainConnection().dialect();
    QStringList terms;
    for (const QString& c : columns)
        terms << d.orderAsc(c);
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

const QString kDocType = QStringLiteral("tblZAV_DocInfoTypes.DocType");
const QString kCatalogueID = QStringLiteral("tblZAV_DocInfoRegister.CatalogueID");
const QString kDocCode = QStringLiteral("tblZAV_DocInfoRegister.DocCode");
const QString kDocTitle = QStringLiteral("tblZAV_DocInfoRegister.DocTitle");

}  // namespace

QString LinkableDocumentsQuery(int documentID, bool approvedOnly, const db::SqlDialect& dialect)
{
    // A document with a version of a qualifying status; the record's own
    // document whatever its versions' statuses.
    QString qualifies = approvedOnly ? QStringLiteral("tblZAV_DocInfoRegisterVersions.fWorkStatusID IN (4, 6)")
                                     : QStringLiteral("tblZAV_DocInfoRegisterVersions.fWorkStatusID <> 7");
    // The brackets matter because AND binds tighter than OR: without them, one version of document
    // 12 would make the EXISTS true for every document in the register. The test sits inside the
    // EXISTS, so document 12 still needs at least one version row.
    if (documentID > 0)
        qualifies = QStringLiteral("(%1 OR tblZAV_DocInfoRegisterVersions.fCatalogueID = %2)").arg(qualifies).arg(documentID);
    QStringList terms;
    for (const QString& c : {kDocType, kDocCode, kDocTitle})
        terms << dialect.orderAsc(c);
    // EXISTS instead of a join keeps a document with several qualifying versions to one row.
    return QStringLiteral("SELECT tblZAV_DocInfoTypes.DocType, tblZAV_DocInfoRegister.CatalogueID,"
                          " tblZAV_DocInfoRegister.DocCode, tblZAV_DocInfoRegister.DocTitle"
                          " FROM tblZAV_DocInfoRegister INNER JOIN tblZAV_DocInfoTypes"
                          " ON tblZAV_DocInfoRegister.fDocTypeID = tblZAV_DocInfoTypes.DocTypeID"
                          " WHERE EXISTS (SELECT 1 FROM tblZAV_DocInfoRegisterVersions"
                          " WHERE tblZAV_DocInfoRegisterVersions.fCatalogueID = tblZAV_DocInfoRegister.CatalogueID AND ")
        + qualifies + QStringLiteral(") ORDER BY ") + terms.join(QStringLiteral(", "));
}

void GetReferencedDocumentsList(ListControl list, int moduleNo, int documentID, bool addBlank)
{
    ListQuery q;
    q.title = QStringLiteral("ZAV - Get Documents List 2");
    q.clearComboText = true;
    if (addBlank)
        q.firstRows << QStringLiteral("0\t\t\t");
    const Referrer* referrer = nullptr;
    for (const Referrer& r : kReferrers)
        if (r.moduleNo == moduleNo)
            referrer = &r;
    // The box is only for an unknown module; with gUseNRVDocInfo set the list ends up just as
    // short without a message.
    if (gUseNRVDocInfo || !referrer) {
        list.beginFill();
        list.endFill(q.firstRows, 0);
        if (!gUseNRVDocInfo)
            ui::msgBox(QStringLiteral("Error (5) Invalid procedure call or argument: module %1").arg(moduleNo),
                       ui::Buttons::OKOnly, ui::Icon::Exclamation, q.title);
        return;
    }
    // The IN subquery gives a document one row however many records name it, and its "> 0" test
    // drops null and zero references.
    q.sql = QStringLiteral("SELECT tblZAV_DocInfoTypes.DocType, tblZAV_DocInfoRegister.CatalogueID,"
                           " tblZAV_DocInfoRegister.DocCode, tblZAV_DocInfoRegister.DocTitle"
                           " FROM tblZAV_DocInfoRegister INNER JOIN tblZAV_DocInfoTypes"
                           " ON tblZAV_DocInfoRegister.fDocTypeID = tblZAV_DocInfoTypes.DocTypeID"
                           " WHERE tblZAV_DocInfoRegister.CatalogueID IN (SELECT fQADocID FROM %1 WHERE fQADocID > 0)")
                .arg(QString::fromLatin1(referrer->table))
        + (referrer->byCatalogue ? orderBy({kDocType, kCatalogueID, kDocCode, kDocTitle})
                                 : orderBy({kDocType, kDocCode, kDocTitle}));
    q.row = documentRow;
    // A documentID of 0 or less matches no row here, so it cannot pick out a document.
    q.matches = [documentID](const db::Recordset& rs) {
        return documentID > 0 && rs.value(QStringLiteral("CatalogueID")).toInt() == documentID;
    };
    FillList(list, q);
}

void GetLinkableDocumentsList(ListControl list, int documentID, bool addBlank, bool approvedOnly)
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
    q.sql = LinkableDocumentsQuery(documentID, approvedOnly, gMainConnection().dialect());
    q.row = documentRow;
    q.matches = [documentID](const db::Recordset& rs) {
        return documentID > 0 && rs.value(QStringLiteral("CatalogueID")).toInt() == documentID;
    };
    FillList(list, q);
}

QString GetControllingDocumentsString(int requirementID)
{
    try {
        db::Recordset rs;
        rs.open(gMainConnection(),
                QStringLiteral("SELECT fDocInfoID FROM tblZAV_ISOResponse WHERE fISORequirementID = ? ORDER BY fDocInfoID"),
                {requirementID});
        // Starting with a separator puts one on both sides of each number, so a search for ";12;"
        // does not hit 112. The sign is dropped after the sort: -57 and 12 give ";57;12;".
        // Repeated numbers stay repeated.
        QString text = QStringLiteral(";");
        for (; !rs.eof(); rs.moveNext())
            text += QString::number(qAbs(rs.value(QStringLiteral("fDocInfoID")).toLongLong())) + QLatin1Char(';');
        return text;
    } catch (const std::exception& error) {
        // The empty result lets a caller tell a failure from a requirement without documents,
        // which gives ";".
        ShowErrorOld(QStringLiteral("ZAV - Controlling Documens String"), error, QStringLiteral(">"));
        ClearConnectionErrors();
        return QString();
    }
}

}  // namespace zav
