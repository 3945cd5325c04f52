/*
 * Lists a document's variants, and the versions of one variant, as tab-separated rows in a list
 * control. Both functions go the same way: beginFill, a query narrowed by the criteria through
 * helpers that give a term or nothing, one row for each distinct variant or version, then finish,
 * which ends the fill and returns the current row's index. Texts to look for gather in a
 * QueryParams and become bound values once the statement is complete. A read failure shows no
 * message: the rows read before it stay listed, with none current and -1 returned.
 */
#include "vault/VaultVariants.h"

#include "core/RegisterLoader.h"
#include "platform/db/SqlDialect.h"
#include "platform/ui/DataCombo.h"
#include "vault/VaultDocumentFields.h"
#include "vault/VaultFormat.h"
#include "vault/VaultRead.h"

#include <QDate>
#include <QSet>
#include <QStringList>

namespace zav {

namespace {

// Above 0 means archived in that box, 0 means not archived, and a negative number sets no limit.
// The term begins with AND, so it can only follow a WHERE that already has a condition.
QString archiveTerm(int archiveBox)
{
    if (archiveBox > 0)
        return QStringLiteral(" AND (UtblDVX_Versions.Archived <> 0 AND UtblDVX_Versions.fArchiveBoxID = %1)")
            .arg(archiveBox);
    if (archiveBox == 0)
        return QStringLiteral(" AND UtblDVX_Versions.Archived = 0");
    return QString();
}

QString dateRangeTerm(const VaultDocumentCriteria& c, const db::SqlDialect& dialect)
{
    if (!c.useDateRange)
        return QString();
    return QStringLiteral(" AND (UtblDVX_Versions.DateCreated >= %1 AND UtblDVX_Versions.DateCreated <= %2)")
        .arg(dialect.dateTimeLiteral(c.createdFrom), dialect.dateTimeLiteral(c.createdTo));
}

QString optionalTerm(const QString& term)
{
    return term.isEmpty() ? QString() : QStringLiteral(" AND ") + term;
}

// Ends a fill: the row current (none for -1), a combo showing it.
int finish(ListControl& target, const QStringList& rows, int current)
{
    target.endFill(rows, current);
    if (current < 0 && target.combo())
        target.combo()->setCurrentRow(-1);
    // A current of -1 is passed on even when there are rows, as after a read that failed halfway.
    return rows.isEmpty() ? -1 : current;
}

}  // namespace

// The query gives a row for each version that passes; a variant is listed if at least one of its
// versions meets the version terms together, and a variant without versions does not appear. The
// highest level comes first. The wanted level's row becomes current, or row 0 when that level is
// not listed or none was asked for.
int GetVaultDocumentVariants(ListControl target, int categoryID, int catalogueID,
                             const VaultDocumentCriteria& criteria, std::optional<int> selectVariant)
{
    target.beginFill();
    QStringList rows;
    int current = -1;
    try {
        const db::SqlDialect& dialect = vaultread::vault().dialect();
        QueryParams bound;
        QString sql = QStringLiteral(
            "SELECT UtblDVX_Variants.VariantLevel, UtblDVX_Variants.fCatalogueID, UtblDVX_Variants.VariantNote,"
            " UtblDVX_Variants.Author, UtblDVX_Variants.Priority, UtblDVX_Variants.DateCreated,"
            " UtblDVX_Variants.fEventID, UtblDVX_Variants.fThemeID, UtblDVX_Variants.Complete,"
            " UtblDVX_Variants.Budget, UtblDVX_Variants.Actual, UtblDVX_Variants.Forecast, UtblDVX_Variants.OfficeLoc"
            " FROM UtblDVX_Documents"
            " INNER JOIN UtblDVX_Variants ON UtblDVX_Documents.CatalogueID = UtblDVX_Variants.fCatalogueID"
            " INNER JOIN UtblDVX_Versions ON UtblDVX_Variants.VariantLevel = UtblDVX_Versions.fVariantLevel"
            " AND UtblDVX_Variants.fCatalogueID = UtblDVX_Versions.fCatalogueID"
            " WHERE (UtblDVX_Documents.CatalogueID = %1)")
                          .arg(catalogueID);
        // The catalogue id was put in before these terms are appended, so a percent sign in a term
        // is not read as a placeholder.
        sql += dateRangeTerm(criteria, dialect);
        sql += optionalTerm(VaultWorkStatusTerm(criteria.workStatusSet));
        // The keywords narrow the variants only when one of the note switches is 1; with both off
        // they have no effect on this list.
        if (criteria.searchVariantNote == 1 || criteria.searchVersionNote == 1)
            sql += optionalTerm(VaultKeywordTerm(criteria, dialect, bound));
        if (!criteria.authorLike.isEmpty())
            sql += optionalTerm(
                VaultContainsTerm(dialect, QStringLiteral("UtblDVX_Variants.Author"), criteria.authorLike, bound));
        if (criteria.minPriority > 0)
            sql += QStringLiteral(" AND UtblDVX_Variants.Priority >= %1").arg(criteria.minPriority);
        // 0 and -1 both stand for no filter, here and for events.
        if (criteria.themeFilter != 0 && criteria.themeFilter != -1)
            sql += QStringLiteral(" AND UtblDVX_Variants.fThemeID = %1").arg(criteria.themeFilter);
        if (criteria.eventFilter != 0 && criteria.eventFilter != -1)
            sql += QStringLiteral(" AND UtblDVX_Variants.fEventID = %1").arg(criteria.eventFilter);
        if (!criteria.transmittalLike.isEmpty())
            sql += optionalTerm(
                VaultContainsTerm(dialect, QStringLiteral("UtblDVX_Versions.Transmittal"), criteria.transmittalLike,
                                  bound));
        // simplified folds runs of blanks, so "north  site" gives two words. A variant passes if
        // its OfficeLoc contains either of them or is empty: three tests joined by OR, which the
        // parentheses keep apart from the other terms.
        const QStringList words = criteria.officeWords.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!words.isEmpty()) {
            QStringList terms;
            for (const QString& word : words)
                terms << VaultContainsTerm(dialect, QStringLiteral("UtblDVX_Variants.OfficeLoc"), word, bound);
            terms << dialect.isEmptyText(QStringLiteral("UtblDVX_Variants.OfficeLoc"));
            sql += QStringLiteral(" AND (") + terms.join(QLatin1String(" OR ")) + QLatin1Char(')');
        }
        sql += archiveTerm(criteria.archiveBox);
        sql += QStringLiteral(" ORDER BY UtblDVX_Variants.VariantLevel DESC");

        QVariantList values;
        // finish comes after the last term: it yields the final text together with the values that
        // belong to it, and open needs both from the same call.
        sql = bound.finish(sql, values);
        db::Recordset variants;
        variants.open(vaultread::vault(), sql, values);
        // Level names: the rows of one owner only, the smaller fCategoryID.
        QHash<int, QString> definitions;
        if (!variants.eof()) {
            bool first = true;
            QVariant owner;
            vaultread::eachRow(QStringLiteral("SELECT * FROM tblDVX_VariantDefinitions WHERE fCategoryID = %1"
                                              " OR fCatalogueID = %2 ORDER BY fCategoryID, VariantLevel")
                                   .arg(categoryID)
                                   .arg(catalogueID),
                               [&](const db::Recordset& rs) {
                                   // The query sorts by fCategoryID, so its first row fixes the
                                   // owner. With rows under 0 and 7 only those under 0 count, and
                                   // a level named only under 7 gets a blank name.
                                   if (first)
                                       owner = rs.value(QStringLiteral("fCategoryID"));
                                   first = false;
                                   const int level = rs.value(QStringLiteral("VariantLevel")).toInt();
                                   if (rs.value(QStringLiteral("fCategoryID")) == owner && !definitions.contains(level))
                                       definitions.insert(level, VaultCellText(rs.value(QStringLiteral("VariantDefinition"))));
                               });
        }
        int lastLevel = -1;
        int chosen = -1;
        for (; !variants.eof(); variants.moveNext()) {
            const int level = variants.value(QStringLiteral("VariantLevel")).toInt();
            // The ORDER BY puts the versions of one variant next to each other, so comparing with
            // the previous level is enough to drop the repeats. Another sort order would bring
            // duplicates back.
            if (level == lastLevel)
                continue;
            const auto v = [&variants](const char* name) { return VaultCellText(variants.value(QString::fromLatin1(name))); };
            // Levels 3, 3, 2, 1 make three rows; when 2 is read, rows holds one entry, so a wanted
            // level 2 gives chosen 1.
            if (selectVariant && *selectVariant == level)
                chosen = int(rows.size());
            // Three blank cells fill the row up to 16, as many as a version row has.
            rows << QStringList{v("VariantLevel"), v("VariantNote"), v("Author"),
                                VaultGeneralDateText(variants.value(QStringLiteral("DateCreated"))), v("Priority"),
                                v("fEventID"), v("fThemeID"), definitions.value(level), v("Complete"), v("Budget"),
                                v("Actual"), v("Forecast"), v("OfficeLoc"), QString(), QString(), QString()}
                        .join(QLatin1Char('\t'));
            lastLevel = level;
        }
        current = rows.isEmpty() ? -1 : qMax(chosen, 0);
    } catch (const std::exception&) {
        current = -1;
    }
    return finish(target, rows, current);
}

int GetVaultDocumentVersions(ListControl target, int catalogueID, int variantLevel,
                             const VaultDocumentCriteria& criteria, bool newestFirst,
                             const std::optional<QString>& selectVersion)
{
    target.beginFill();
    QStringList rows;
    int current = -1;
    try {
        // A negative category number is looked up under its absolute value.
        const int category = qAbs(GetVaultDocumentCategory(catalogueID));
        db::Recordset preambles;
        preambles.open(vaultread::vault(),
                       QStringLiteral("SELECT VerMajorPreamble, VerMinorPreamble, VerMicroPreamble"
                                      " FROM tblDVX_CategoriesList WHERE CategoryID = %1")
                           .arg(category));
        // Each version's label is built with the category's preambles, so without that row no
        // version is listed. finish still runs, because the fill has already begun.
        if (preambles.eof())
            return finish(target, rows, -1);
        const QVariant majorPreamble = preambles.value(QStringLiteral("VerMajorPreamble"));
        const QVariant minorPreamble = preambles.value(QStringLiteral("VerMinorPreamble"));
        const QVariant microPreamble = preambles.value(QStringLiteral("VerMicroPreamble"));

        const db::SqlDialect& dialect = vaultread::vault().dialect();
        QueryParams bound;
        // The variants are joined by catalogue id alone, so a document with three variants yields
        // each version three times; the extension check below drops the repeats. The LEFT JOINs
        // keep versions that have no external link or provider row.
        QString sql = QStringLiteral(
            "SELECT UtblDVX_Versions.fVariantLevel, UtblDVX_Versions.DateCreated, UtblDVX_Versions.MajorVerState,"
            " UtblDVX_Versions.MinorVerState, UtblDVX_Versions.MicroVerState, UtblDVX_Versions.ApprovedBy,"
            " UtblDVX_Versions.DateApproved, UtblDVX_Versions.VersionNote, UtblDVX_Versions.VerFileExtension,"
            " UtblDVX_Versions.fDocProvider, UtblDVX_Versions.WorkStatus, UtblDVX_Versions.fArchiveBoxID,"
            " UtblDVX_Versions.Transmittal, UtblDVX_Versions.DateReceived, UtblDVX_Versions.FileSize,"
            " tblDVX_ProvidersList.ProviderExtension, tblDVX_ExternalLinks.LinkedPath"
            " FROM UtblDVX_Documents"
            " INNER JOIN UtblDVX_Variants ON UtblDVX_Documents.CatalogueID = UtblDVX_Variants.fCatalogueID"
            " INNER JOIN UtblDVX_Versions ON UtblDVX_Documents.CatalogueID = UtblDVX_Versions.fCatalogueID"
            " LEFT JOIN tblDVX_ExternalLinks ON UtblDVX_Versions.fCatalogueID = tblDVX_ExternalLinks.fCatalogueID"
            " AND UtblDVX_Versions.VerFileExtension = tblDVX_ExternalLinks.FileVersionExt"
            " LEFT JOIN tblDVX_ProvidersList ON UtblDVX_Versions.fDocProvider = tblDVX_ProvidersList.ProviderID"
            " WHERE UtblDVX_Documents.CatalogueID = %1 AND UtblDVX_Versions.fVariantLevel = %2")
                          .arg(catalogueID)
                          .arg(variantLevel);
        sql += dateRangeTerm(criteria, dialect);
        sql += optionalTerm(VaultWorkStatusTerm(criteria.workStatusSet));
        // Here only the version note switch brings the keywords in; a search in variant notes
        // alone does not narrow the versions.
        if (criteria.searchVersionNote == 1)
            sql += optionalTerm(VaultKeywordTerm(criteria, dialect, bound));
        if (!criteria.transmittalLike.isEmpty())
            sql += optionalTerm(
                VaultContainsTerm(dialect, QStringLiteral("UtblDVX_Versions.Transmittal"), criteria.transmittalLike,
                                  bound));
        sql += archiveTerm(criteria.archiveBox);
        // With newestFirst, the version states settle the order of equal dates; without it, dates
        // play no part in the order.
        sql += newestFirst ? QStringLiteral(" ORDER BY UtblDVX_Versions.DateCreated DESC,"
                                            " UtblDVX_Versions.MajorVerState DESC, UtblDVX_Versions.MinorVerState DESC,"
                                            " UtblDVX_Versions.MicroVerState DESC")
                           : QStringLiteral(" ORDER BY UtblDVX_Versions.MajorVerState DESC,"
                                            " UtblDVX_Versions.MinorVerState DESC, UtblDVX_Versions.MicroVerState DESC");

        QSet<QString> extensions;
        int chosen = -1;
        QVariantList values;
        sql = bound.finish(sql, values);
        vaultread::eachRow(sql, values, [&](const db::Recordset& rs) {
            const auto v = [&rs](const char* name) { return rs.value(QString::fromLatin1(name)); };
            // VerFileExtension serves as the version's key within this document and level: the
            // first row with a given value wins, also when several external links match it.
            const QString extension = VaultCellText(v("VerFileExtension"));
            // The join gives a version once per variant of the document.
            if (extensions.contains(extension))
                return;
            extensions.insert(extension);
            const QString label = VaultVersionLabel(majorPreamble, v("MajorVerState"), minorPreamble,
                                                    v("MinorVerState"), microPreamble, v("MicroVerState"));
            const QVariant approved = v("DateApproved");
            // 1930-01-01 00:00:00 stands for no approval date.
            static const QString none = VaultDateTimeText(QDateTime(QDate(1930, 1, 1), QTime(0, 0)));
            // Both texts come from the same function, so the placeholder date is recognised in
            // whatever form that function writes.
            QString issued = VaultDateTimeText(approved);
            if (issued == none)
                issued.clear();
            const int provider = v("fDocProvider").toInt();
            const QVariant linked = v("LinkedPath");
            // The provider's extension is preferred; when it is Null, as when no provider row
            // matched, the kind is derived from the provider number.
            const QString fileType = v("ProviderExtension").isNull() ? GetFileKindCode(QVariant(), provider)
                                                                     : VaultCellText(v("ProviderExtension"));
            // The wanted version is matched by its finished label, the text of the second cell; if
            // two rows share a label, the later one is chosen.
            if (selectVersion && *selectVersion == label)
                chosen = int(rows.size());
            rows << QStringList{QStringLiteral("0"), label, VaultCellText(v("VersionNote")),
                                VaultGeneralDateText(v("DateCreated")), issued, extension, fileType,
                                VaultCellText(v("WorkStatus")), VaultCellText(v("fArchiveBoxID")),
                                VaultCellText(v("Transmittal")), VaultDateTimeText(v("DateReceived")),
                                VaultCellText(v("fDocProvider")), VaultCellText(v("ApprovedBy")),
                                FormatFileSize(v("FileSize").toDouble(), provider),
                                linked.isNull() ? QStringLiteral("False") : QStringLiteral("True"),
                                VaultCellText(linked)}
                        .join(QLatin1Char('\t'));
        });
        current = rows.isEmpty() ? -1 : qMax(chosen, 0);
    } catch (const std::exception&) {
        current = -1;
    }
    return finish(target, rows, current);
}

}  // namespace zav
