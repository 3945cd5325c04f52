/*
 * Builds the text of one SELECT over the vault's documents, variants and versions from a set of
 * criteria, and never runs it. VaultDocumentListSql leads: it reads the category ids, collects
 * conditions from the term helpers, joins them with AND and appends the sort order. A helper with
 * nothing to ask returns an empty text, and the caller then leaves that condition out. Typed texts
 * go through one QueryParams shared by the helpers, while ids, priorities and statuses are
 * integers written straight into the SQL.
 */
#include "vault/VaultDocumentQuery.h"

#include "core/RegisterLoader.h"
#include "vault/VaultKeywords.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace zav {

namespace {

// A key list: "-" before a key makes it descending.
using Keys = QStringList;

// The first key turned round.
Keys flipFirst(Keys keys)
{
    // "-A" becomes "A" and "A" becomes "-A"; the list must hold at least one key. It is passed by
    // value, so the caller's own list stays as it was.
    keys[0] = keys[0].startsWith(QLatin1Char('-')) ? keys[0].mid(1) : QLatin1Char('-') + keys[0];
    return keys;
}

// Sort name to key list. The names are matched exactly, letter case included, and every column
// stands with its table, as the keys are placed in a query that joins many tables.
const QHash<QString, Keys>& vaultOrders()
{
    // Built on the first call and only read afterwards, so the returned reference stays valid for
    // the whole run.
    static const QHash<QString, Keys> orders = [] {
        const QString R = QStringLiteral("UtblDVX_Documents."), V = QStringLiteral("UtblDVX_Variants."),
                      W = QStringLiteral("UtblDVX_Versions.");
        // These two carry their "-" already: wherever they are used, the highest variant and the
        // newest version come first.
        const QString title = R + "DocTitle", code = R + "DocCode", id = R + "CatalogueID",
                      variant = "-" + V + "VariantLevel", created = "-" + W + "DateCreated";
        // A version number has three parts; the major one decides, the others only break ties.
        const Keys states{"-" + W + "MajorVerState", "-" + W + "MinorVerState", "-" + W + "MicroVerState"};
        QHash<QString, Keys> o;
        // Adds a name and its " Descending" twin, in which only the first key is turned. "Title
        // Descending" is thus title descending, but code still ascending and variants still
        // highest first.
        const auto both = [&o](const char* name, const Keys& keys) {
            o.insert(QLatin1String(name), keys);
            o.insert(QLatin1String(name) + QStringLiteral(" Descending"), flipFirst(keys));
        };
        // The id stands before the variant, so two documents with the same title and code do not
        // get their versions mixed.
        const Keys tail = Keys{title, code, id, variant, created} + states;
        const Keys byCode = Keys{code, title, id, variant, created} + states;
        both("Category", Keys{QStringLiteral("tblDVX_CategoriesList.CategoryName")} + tail);
        both("Owner", Keys{R + "OwnerName"} + tail);
        both("Author", Keys{V + "Author", variant, title, code, id, created} + states);
        both("Catalog", Keys{id, variant, created} + states);
        // Written out because the descending form turns both code and title, which flipFirst would
        // not do.
        o.insert(QStringLiteral("Code"), Keys{code, title, variant, created, id} + states);
        o.insert(QStringLiteral("Code Descending"), Keys{"-" + code, "-" + title, variant, created, id} + states);
        both("Title", Keys{title, code, variant, created, id} + states);
        both("Priority", Keys{V + "Priority"} + tail);
        both("WorkStatus", Keys{W + "WorkStatus"} + tail);
        both("Themes", Keys{QStringLiteral("tblDVX_ThemesList.ThemeTitle"), title, code, id, created} + states);
        both("Events", Keys{QStringLiteral("tblDVX_EventsList.EventTitle"), title, code, id, created} + states);
        both("Archive", Keys{QStringLiteral("tblDVX_ArchiveBoxList.BoxName")} + byCode);
        both("Transmittal", Keys{W + "Transmittal", id, code, title, variant, created} + states);
        both("Office Location", Keys{V + "OfficeLoc"} + byCode);
        // The provider number settles files whose extension is the same or missing, and it is
        // turned together with the extension.
        o.insert(QStringLiteral("File Type"),
                 Keys{QStringLiteral("tblDVX_ProvidersList.ProviderExtension"), W + "fDocProvider"} + byCode);
        o.insert(QStringLiteral("File Type Descending"),
                 Keys{QStringLiteral("-tblDVX_ProvidersList.ProviderExtension"), "-" + W + "fDocProvider"} + byCode);
        both("File Size", Keys{W + "FileSize"} + byCode);
        both("Received", Keys{W + "DateReceived", W + "Transmittal"} + byCode);
        both("Approved By", Keys{W + "ApprovedBy", code, title, id, variant} + states);
        // From here the names do not follow the " Descending" pattern: "Latest ..." is the
        // descending form and "... Ascending" the plain one, so each is entered by itself.
        o.insert(QStringLiteral("Latest Approved"), Keys{"-" + W + "DateApproved", code, title, id, variant} + states);
        o.insert(QStringLiteral("Approved Ascending"), Keys{W + "DateApproved", code, title, id, variant} + states);
        o.insert(QStringLiteral("Latest Received"), Keys{"-" + W + "DateReceived", code, title, id, variant} + states);
        o.insert(QStringLiteral("Received Ascending"), Keys{W + "DateReceived", code, title, id, variant} + states);
        // No "-" is added here, since `created` brings its own.
        o.insert(QStringLiteral("Latest Date"), Keys{created, id, code, title, variant} + states);
        o.insert(QStringLiteral("Date Ascending"), Keys{W + "DateCreated", id, code, title, variant} + states);
        return o;
    }();
    return orders;
}

}  // namespace

// Looks the name up and lets the dialect write each key as a term. "Owner Descending" gives
// OwnerName through orderDesc, then DocTitle and DocCode through orderAsc, and so on down the
// list.
QString GetVaultOrderBy(const QString& sortName, const db::SqlDialect& dialect)
{
    const QString name = sortName == QLatin1String("DEFAULT") ? QStringLiteral("Category") : sortName;
    const auto it = vaultOrders().find(name);
    if (it == vaultOrders().end())
        return QString();
    QStringList terms;
    for (const QString& key : *it)
        terms << (key.startsWith(QLatin1Char('-')) ? dialect.orderDesc(key.mid(1)) : dialect.orderAsc(key));
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

QString VaultContainsTerm(const db::SqlDialect& dialect, const QString& column, const QString& text,
                          QueryParams& params)
{
    return ContainsCondition(dialect, column, text, params);
}

// Builds the condition from the digits found in the set: "46" gives "(... = 4 OR ... = 6)". The
// order and repetition of digits do not matter, and other characters are ignored.
QString VaultWorkStatusTerm(const QString& set)
{
    // Only this exact text takes the short form. Unlike seven equalities, it also lets through a
    // status number outside 0 to 7.
    if (set == QLatin1String("0123456"))
        return QStringLiteral("UtblDVX_Versions.WorkStatus <> 7");
    QStringList terms;
    for (int status = 0; status <= 7; ++status) {
        if (set.contains(QChar(u'0' + status)))
            terms << QStringLiteral("UtblDVX_Versions.WorkStatus = %1").arg(status);
    }
    // An empty result means no condition at all, so a set without usable digits lists every
    // status, not none.
    if (terms.isEmpty())
        return QString();
    return QLatin1Char('(') + terms.join(QLatin1String(" OR ")) + QLatin1Char(')');
}

// The four switches say which columns the keywords are looked for in; the expansion itself is done
// by ExpandVaultKeywords.
QString VaultKeywordTerm(const VaultDocumentCriteria& criteria, const db::SqlDialect& dialect, QueryParams& params)
{
    if (criteria.keywordText.isEmpty())
        return QString();
    const QString clause = ExpandVaultKeywords(criteria.keywordText, criteria.searchCodeTitle, criteria.searchSubject,
                                               criteria.searchVariantNote, criteria.searchVersionNote, dialect,
                                               params);
    // Without the parentheses an OR inside the clause would bind more loosely than the ANDs it is
    // joined with, and rows of other categories could slip in.
    return clause.isEmpty() ? QString() : QLatin1Char('(') + clause + QLatin1Char(')');
}

// "12; 7;;x" gives 12 and 7. A number too large for an int is dropped like a word, and a repeated
// id stays repeated, which only repeats a term in the OR.
QList<int> VaultCategoryIDs(const QString& categories)
{
    QList<int> ids;
    for (const QString& part : categories.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

QString VaultDocumentListSql(const VaultDocumentCriteria& criteria, const db::SqlDialect& dialect,
                             QVariantList& params)
{
    // Cleared before the early return, so that the caller never keeps values of an earlier query
    // beside an empty text.
    params.clear();
    const QList<int> categories = VaultCategoryIDs(criteria.categories);
    // An empty category condition would be "()", which is no SQL. The caller must test for the
    // empty text before running the query.
    if (categories.isEmpty())
        return QString();
    QueryParams bound;

    const QString pickListSelect = QStringLiteral(
        "SELECT UtblDVX_Documents.CatalogueID, UtblDVX_Documents.DocCode, UtblDVX_Documents.DocTitle");
    // Variant, version, category and repository are inner joins, so a document lacking one of them
    // is not listed. Provider, event, theme, external link and archive box are optional and
    // left-joined, so a version without them stays. The result has one row per matching version,
    // not per document.
    QString sql = QStringLiteral(
        "SELECT tblDVX_CategoriesList.CategoryName, tblDVX_CategoriesList.VerMajorPreamble,"
        " tblDVX_CategoriesList.VerMinorPreamble, tblDVX_CategoriesList.VerMicroPreamble,"
        " UtblDVX_Documents.fCategoryID, UtblDVX_Documents.fJobID, UtblDVX_Documents.CatalogueID,"
        " UtblDVX_Documents.Template, UtblDVX_Documents.CertificateID, UtblDVX_Documents.DocTitle,"
        " UtblDVX_Documents.DocCode, UtblDVX_Documents.OwnerName, UtblDVX_Documents.Subject,"
        " UtblDVX_Variants.VariantLevel, UtblDVX_Variants.Author, UtblDVX_Variants.Priority,"
        " UtblDVX_Variants.VariantNote, UtblDVX_Variants.fThemeID, UtblDVX_Variants.fEventID,"
        " UtblDVX_Variants.Complete, UtblDVX_Variants.Budget, UtblDVX_Variants.Actual, UtblDVX_Variants.Forecast,"
        " UtblDVX_Variants.OfficeLoc, UtblDVX_Versions.MajorVerState, UtblDVX_Versions.MinorVerState,"
        " UtblDVX_Versions.MicroVerState, UtblDVX_Versions.DateCreated AS VersionCreated,"
        " UtblDVX_Versions.ApprovedBy, UtblDVX_Versions.DateApproved, UtblDVX_Versions.VersionNote,"
        " UtblDVX_Versions.VerFileExtension, UtblDVX_Versions.WorkStatus, UtblDVX_Versions.fArchiveBoxID,"
        " UtblDVX_Versions.Transmittal, UtblDVX_Versions.DateReceived, UtblDVX_Versions.fDocProvider,"
        " UtblDVX_Versions.WinFolderID, UtblDVX_Versions.FileSize, tblDVX_ThemesList.ThemeTitle,"
        " tblDVX_EventsList.EventTitle, tblDVX_ArchiveBoxList.BoxName, tblDVX_ProvidersList.ProviderExtension,"
        " tblDVX_ExternalLinks.LinkedPath, tblDVX_RepositoriesList.DriveName, tblDVX_RepositoriesList.PathName"
        " FROM UtblDVX_Documents"
        " INNER JOIN UtblDVX_Variants ON UtblDVX_Variants.fCatalogueID = UtblDVX_Documents.CatalogueID"
        " INNER JOIN UtblDVX_Versions ON UtblDVX_Versions.fCatalogueID = UtblDVX_Variants.fCatalogueID"
        " AND UtblDVX_Versions.fVariantLevel = UtblDVX_Variants.VariantLevel"
        " INNER JOIN tblDVX_CategoriesList ON tblDVX_CategoriesList.CategoryID = UtblDVX_Documents.fCategoryID"
        " INNER JOIN tblDVX_RepositoriesList"
        " ON tblDVX_RepositoriesList.RepositoryID = tblDVX_CategoriesList.fRepositoryID"
        " LEFT JOIN tblDVX_ProvidersList ON tblDVX_ProvidersList.ProviderID = UtblDVX_Versions.fDocProvider"
        " LEFT JOIN tblDVX_EventsList ON tblDVX_EventsList.EventID = UtblDVX_Variants.fEventID"
        " LEFT JOIN tblDVX_ThemesList ON tblDVX_ThemesList.ThemeID = UtblDVX_Variants.fThemeID"
        " LEFT JOIN tblDVX_ExternalLinks ON tblDVX_ExternalLinks.fCatalogueID = UtblDVX_Versions.fCatalogueID"
        " AND tblDVX_ExternalLinks.FileVersionExt = UtblDVX_Versions.VerFileExtension"
        " LEFT JOIN tblDVX_ArchiveBoxList ON tblDVX_ArchiveBoxList.BoxID = UtblDVX_Versions.fArchiveBoxID");
    // Swaps the column list only; the joins stay because conditions and sort keys still name their
    // tables. The searched text must match the start of the FROM clause above, its leading blank
    // included.
    if (criteria.pickListColumns)
        sql = pickListSelect + sql.mid(sql.indexOf(QLatin1String(" FROM UtblDVX_Documents")));

    // The first condition is unconditional, so the WHERE below never stands empty. The created
    // range includes both ends and is applied here whatever useDateRange says.
    QStringList where;
    where << QStringLiteral("UtblDVX_Versions.Deleted = 0");
    QStringList categoryTerms;
    for (int id : categories)
        categoryTerms << QStringLiteral("UtblDVX_Documents.fCategoryID = %1").arg(id);
    where << QLatin1Char('(') + categoryTerms.join(QLatin1String(" OR ")) + QLatin1Char(')');
    where << QStringLiteral("UtblDVX_Versions.DateCreated >= ") + dialect.dateTimeLiteral(criteria.createdFrom);
    where << QStringLiteral("UtblDVX_Versions.DateCreated <= ") + dialect.dateTimeLiteral(criteria.createdTo);
    // A box asks for two things, archived and in that box; a negative number adds neither
    // condition.
    if (criteria.archiveBox > 0) {
        where << QStringLiteral("UtblDVX_Versions.Archived <> 0");
        where << QStringLiteral("UtblDVX_Versions.fArchiveBoxID = %1").arg(criteria.archiveBox);
    } else if (criteria.archiveBox == 0) {
        where << QStringLiteral("UtblDVX_Versions.Archived = 0");
    }
    const QString keywords = VaultKeywordTerm(criteria, dialect, bound);
    if (!keywords.isEmpty())
        where << keywords;
    const QString statuses = VaultWorkStatusTerm(criteria.workStatusSet);
    if (!statuses.isEmpty())
        where << statuses;
    if (!criteria.ownerLike.isEmpty())
        where << VaultContainsTerm(dialect, QStringLiteral("UtblDVX_Documents.OwnerName"), criteria.ownerLike, bound);
    if (!criteria.authorLike.isEmpty())
        where << VaultContainsTerm(dialect, QStringLiteral("UtblDVX_Variants.Author"), criteria.authorLike, bound);
    // At 1 or less no condition is written, so variants with a Null priority are listed too; from
    // 2 on the comparison drops them.
    if (criteria.minPriority > 1)
        where << QStringLiteral("UtblDVX_Variants.Priority >= %1").arg(criteria.minPriority);
    if (criteria.themeFilter != 0 && criteria.themeFilter != -1)
        where << QStringLiteral("UtblDVX_Variants.fThemeID = %1").arg(criteria.themeFilter);
    if (criteria.eventFilter != 0 && criteria.eventFilter != -1)
        where << QStringLiteral("UtblDVX_Variants.fEventID = %1").arg(criteria.eventFilter);
    if (!criteria.transmittalLike.isEmpty())
        where << VaultContainsTerm(dialect, QStringLiteral("UtblDVX_Versions.Transmittal"), criteria.transmittalLike,
                                   bound);
    // Splits at runs of blanks, so "North  West" gives two words, and a text of blanks gives none
    // and adds no condition.
    const QStringList words =
        criteria.officeWords.trimmed().split(QRegularExpression(QStringLiteral(" +")), Qt::SkipEmptyParts);
    if (!words.isEmpty()) {
        QStringList terms;
        for (const QString& word : words)
            terms << VaultContainsTerm(dialect, QStringLiteral("UtblDVX_Variants.OfficeLoc"), word, bound);
        // A variant without an office counts as a match for any office, so it stays in the list
        // whichever words are typed.
        terms << dialect.isEmptyText(QStringLiteral("UtblDVX_Variants.OfficeLoc"));
        where << QLatin1Char('(') + terms.join(QLatin1String(" OR ")) + QLatin1Char(')');
    }
    sql += QStringLiteral(" WHERE ") + where.join(QLatin1String(" AND "));

    sql += GetVaultOrderBy(criteria.sortName, dialect);
    // Comes last because finish takes the whole statement together with the values gathered while
    // the terms were built.
    return bound.finish(sql, params);
}

}  // namespace zav
