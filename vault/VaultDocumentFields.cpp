/*
 * Looks up single fields of vault documents and, in bulk, the certificate texts that registers
 * show for their links. The single lookup runs one fixed join and lets fieldOf turn the keyword
 * into text from the first row. The bulk path removes duplicate ids, reads them in batches into
 * one hash and then negates the keys, so that a register can look up the link value just as it
 * stores it. Both paths build a certificate through certificateOf, so the texts agree. A failed
 * read comes back as an empty result or -1.
 */
#include "vault/VaultDocumentFields.h"

#include "vault/VaultCategories.h"
#include "vault/VaultFormat.h"
#include "vault/VaultRead.h"

#include <QSet>
#include <QStringList>

namespace zav {

namespace {

// The inner joins drop a document without a category row or without the variant asked for; the
// left joins keep one without a job or stage, whose job and stage fields are then Null.
const QString kFieldQuery = QStringLiteral(
    "SELECT tblDVX_CategoriesList.CategoryName, UtblDVX_Documents.DocCode, UtblDVX_Documents.DocTitle,"
    " UtblDVX_Documents.Subject, UtblDVX_Documents.fCategoryID, UtblDVX_Documents.fDocProvider,"
    " UtblDVX_Documents.OwnerName, UtblDVX_Variants.DateCreated, UtblDVX_Variants.Author, UtblDVX_Variants.fThemeID,"
    " UtblDVX_Variants.fEventID, UtblDVX_Variants.Priority, tblHOJ_JobsList.JobID, tblHOJ_JobsList.JobNumber,"
    " tblHOJ_JobsList.JobName, tblHOJ_JobStages.JobStageID, tblHOJ_JobStages.StageCode, tblHOJ_JobStages.StageTitle"
    " FROM UtblDVX_Documents"
    " INNER JOIN tblDVX_CategoriesList ON UtblDVX_Documents.fCategoryID = tblDVX_CategoriesList.CategoryID"
    " LEFT JOIN tblHOJ_JobStages ON UtblDVX_Documents.fJobStageID = tblHOJ_JobStages.JobStageID"
    " LEFT JOIN tblHOJ_JobsList ON UtblDVX_Documents.fJobID = tblHOJ_JobsList.JobID"
    " INNER JOIN UtblDVX_Variants ON UtblDVX_Documents.CatalogueID = UtblDVX_Variants.fCatalogueID");

// A number with the blank where a minus sign would stand.
QString signedText(const QVariant& value)
{
    // Tested first because toLongLong turns Null into 0, which would come out as " 0" instead of
    // an empty text.
    if (value.isNull())
        return QString();
    const qint64 n = value.toLongLong();
    // 5 gives " 5", 0 gives " 0" and -5 gives "-5".
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

// Joins code and title with one blank: "A1" and "Plan" give "A1 Plan". Without a code the title
// stands alone, with no blank before it.
QString certificateOf(const QVariant& code, const QVariant& title)
{
    const QString c = VaultCellText(code);
    if (c.isEmpty())
        return VaultCellText(title);
    return c + QLatin1Char(' ') + VaultCellText(title);
}

// Expects the recordset to stand on a row of kFieldQuery, since values are fetched by that query's
// field names. The keyword must match in exact case; one that matches nothing falls through to the
// empty text.
QString fieldOf(const db::Recordset& rs, const QString& keyword)
{
    const auto v = [&rs](const char* name) { return rs.value(QString::fromLatin1(name)); };
    const auto text = [&v](const char* name) { return VaultCellText(v(name)); };
    if (keyword == QLatin1String("JOBID"))
        return text("JobID");
    if (keyword == QLatin1String("JOBNO"))
        return text("JobNumber");
    if (keyword == QLatin1String("JOBNAME"))
        return text("JobName");
    if (keyword == QLatin1String("STAGEID"))
        return text("JobStageID");
    if (keyword == QLatin1String("STAGECODE"))
        return text("StageCode");
    if (keyword == QLatin1String("STAGETITLE"))
        return text("StageTitle");
    if (keyword == QLatin1String("CERTIFICATE"))
        return certificateOf(v("DocCode"), v("DocTitle"));
    if (keyword == QLatin1String("CODE"))
        return text("DocCode").trimmed();
    if (keyword == QLatin1String("TITLE"))
        return text("DocTitle").trimmed();
    // Longer subjects are cut to their first 7300 characters, the same limit the documents grid
    // uses.
    if (keyword == QLatin1String("SUBJECT"))
        return text("Subject").left(7300);
    if (keyword == QLatin1String("CATEGORYNAME"))
        return text("CategoryName");
    if (keyword == QLatin1String("DOCOWNER"))
        return text("OwnerName");
    if (keyword == QLatin1String("CATEGORYID"))
        return signedText(v("fCategoryID"));
    if (keyword == QLatin1String("PROVIDER_NAME") || keyword == QLatin1String("PROVIDER_EXTENSION")) {
        // Without this test toInt would make a Null provider 0, and the lookup would ask for
        // provider 0.
        if (v("fDocProvider").isNull())
            return QString();
        return GetVaultProvider(v("fDocProvider").toInt(),
                                keyword == QLatin1String("PROVIDER_NAME") ? QStringLiteral("NAME")
                                                                          : QStringLiteral("EXTENSION"));
    }
    if (keyword == QLatin1String("DATECREATED"))
        return VaultGeneralDateText(v("DateCreated"));
    if (keyword == QLatin1String("AUTHOR"))
        return text("Author");
    if (keyword == QLatin1String("THEMEID"))
        return signedText(v("fThemeID"));
    if (keyword == QLatin1String("EVENTID"))
        return signedText(v("fEventID"));
    if (keyword == QLatin1String("PRIORITYID"))
        return signedText(v("Priority"));
    if (keyword == QLatin1String("PRIORITY"))
        return VaultPriorityName(v("Priority"));
    return QString();
}

}  // namespace

QString GetVaultDocumentField(int catalogueID, int variantLevel, const QString& keyword)
{
    QString result;
    bool first = true;
    vaultread::eachRowQuietly(kFieldQuery + QStringLiteral(" WHERE (UtblDVX_Documents.CatalogueID = %1"
                                                           " AND UtblDVX_Variants.VariantLevel = %2)")
                                                .arg(catalogueID)
                                                .arg(variantLevel),
                              [&](const db::Recordset& rs) {
                                  // The callback goes on being called for later rows, so the flag
                                  // keeps the first row's value from being overwritten.
                                  if (first)
                                      result = fieldOf(rs, keyword);
                                  first = false;
                              });
    return result;
}

int GetVaultDocumentCategory(int catalogueID)
{
    try {
        const QVariant category = vaultread::firstValue(
            QStringLiteral("SELECT fCategoryID FROM UtblDVX_Documents WHERE CatalogueID = %1").arg(catalogueID),
            QStringLiteral("fCategoryID"));
        // A Null category gives -1 too, so that it is not taken for category 0.
        return category.isNull() ? -1 : category.toInt();
    } catch (const std::exception&) {
        return -1;
    }
}

QStringList VaultCertificateTextsSql(const QList<int>& catalogueIDs)
{
    // Going through the set drops duplicates, so several rows linking to one document cost one id.
    // The set has no fixed order; sorting makes the statements the same for the same ids.
    QList<int> ids = QSet<int>(catalogueIDs.begin(), catalogueIDs.end()).values();
    std::sort(ids.begin(), ids.end());
    constexpr qsizetype kBatch = 500;
    QStringList statements;
    // 1200 different ids make three statements of 500, 500 and 200; an empty list makes none.
    for (qsizetype from = 0; from < ids.size(); from += kBatch) {
        QStringList list;
        for (qsizetype i = from; i < qMin(from + kBatch, ids.size()); ++i)
            list << QString::number(ids[i]);
        // Fixing the variant level at 1 keeps a document with several variants from coming back
        // once per variant. A document without variant 1 is absent from the result.
        statements << QStringLiteral(
                          "SELECT UtblDVX_Documents.CatalogueID, UtblDVX_Documents.DocCode,"
                          " UtblDVX_Documents.DocTitle FROM UtblDVX_Documents"
                          " INNER JOIN tblDVX_CategoriesList"
                          " ON UtblDVX_Documents.fCategoryID = tblDVX_CategoriesList.CategoryID"
                          " INNER JOIN UtblDVX_Variants ON UtblDVX_Documents.CatalogueID = UtblDVX_Variants.fCatalogueID"
                          " WHERE UtblDVX_Variants.VariantLevel = 1 AND UtblDVX_Documents.CatalogueID IN (%1)")
                          .arg(list.join(QLatin1Char(',')));
    }
    return statements;
}

QHash<int, QString> GetVaultCertificateTexts(const QList<int>& catalogueIDs)
{
    QHash<int, QString> texts;
    for (const QString& sql : VaultCertificateTextsSql(catalogueIDs)) {
        const bool read = vaultread::eachRowQuietly(sql, [&texts](const db::Recordset& rs) {
            texts.insert(rs.value(QStringLiteral("CatalogueID")).toInt(),
                         certificateOf(rs.value(QStringLiteral("DocCode")), rs.value(QStringLiteral("DocTitle"))));
        });
        // One failed batch discards the texts of the batches before it, so a caller gets the full
        // result or an empty one, not a part.
        if (!read)
            return {};
    }
    return texts;
}

std::shared_ptr<const QHash<int, QString>> VaultLinkedDocumentTexts(const db::Recordset& rows, int linkColumn)
{
    auto texts = std::make_shared<QHash<int, QString>>();
    // A negative position means the recordset has no such field. The caller still gets an empty
    // hash, not a null pointer.
    if (linkColumn < 0)
        return texts;
    QList<int> ids;
    for (int row = 0; row < rows.recordCount(); ++row) {
        const int link = rows.valueAt(row, linkColumn).toInt();
        // Only negative values are vault links: -42 asks for document 42. Zero, positive values
        // and Null (which toInt makes 0) are passed over.
        if (link < 0)
            ids << -link;
    }
    if (ids.isEmpty())
        return texts;
    const QHash<int, QString> found = GetVaultCertificateTexts(ids);
    // The key goes back to the stored form: the text found for 42 is filed under -42.
    for (auto it = found.constBegin(); it != found.constEnd(); ++it)
        texts->insert(-it.key(), it.value());
    return texts;
}

}  // namespace zav
