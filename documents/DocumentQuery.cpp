/*
 * Loads the document list into a grid. A filter becomes DocumentListArgs, DocumentListQuery writes
 * these as one SQL statement with bound values, and RetrieveDocumentList runs it, picks the rows
 * to list and the one to choose, and gives the grid a DocumentRows source. That source owns the
 * recordset and makes cell texts when they are asked for, so a long list costs little before it is
 * shown. For documents kept in the vault, VaultCriteriaFromFilter maps the same filter to the
 * vault's criteria instead.
 */
#include "documents/DocumentQuery.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/RegisterLoader.h"
#include "documents/DocumentConditions.h"
#include "documents/DocumentFormat.h"
#include "documents/DocumentKeywords.h"
#include "documents/DocumentsGrid.h"
#include "documents/DocumentsShared.h"
#include "documents/ListedVersionFiles.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/sys/Dates.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/WaitCursor.h"

#include <QLabel>
#include <QRegularExpression>
#include <array>
#include <functional>

namespace zav {

namespace {

// DocumentListQuery splits this text at the first " FROM " to insert a rank column, so that word
// must not occur among the selected columns. The inner joins leave out a document without a type,
// variant or version; a missing system or theme gives NULL columns instead.
const QString kSelect = QStringLiteral(
    "SELECT tblZAV_DocInfoRegister.CatalogueID, tblZAV_DocInfoRegister.fDocTypeID, tblZAV_DocInfoRegister.DocCode,"
    " tblZAV_DocInfoRegister.DocTitle, tblZAV_DocInfoRegister.HistoryLog, tblZAV_DocInfoTypes.DocType,"
    " tblZAV_DocInfoRegisterVariants.VariantLevel, tblZAV_DocInfoRegisterVariants.Author,"
    " tblZAV_DocInfoRegisterVariants.DocOwner, tblZAV_DocInfoRegisterVariants.OfficeLocation,"
    " tblZAV_DocInfoRegisterVariants.fPriorityID, tblZAV_DocInfoRegisterVariants.fThemeID,"
    " tblZAV_DocInfoRegisterVariants.NextReview, tblZAV_DocInfoThemesList.ThemeTitle,"
    " tblZAV_DocInfoRegisterVersions.VersionLevel, tblZAV_DocInfoRegisterVersions.DateCreated,"
    " tblZAV_DocInfoRegisterVersions.ApprovedBy, tblZAV_DocInfoRegisterVersions.DateApproved,"
    " tblZAV_DocInfoRegisterVersions.fWorkStatusID, tblZAV_DocInfoRegisterVersions.FileType,"
    " tblZAV_DocInfoRegisterVersions.SizeOnDisk, tblZAV_DocInfoRegisterVersions.FileVerExtension,"
    " tblZAV_DocInfoRegisterVersions.WinFolderID, tblZAV_DocInfoRegisterVersions.RepositoryPath,"
    " tblZAV_DocInfoRegisterVersions.ExternalPath, tblZAV_Systems.SystemID, tblZAV_Systems.SystemName"
    " FROM (((tblZAV_DocInfoRegister INNER JOIN tblZAV_DocInfoTypes"
    " ON tblZAV_DocInfoTypes.DocTypeID = tblZAV_DocInfoRegister.fDocTypeID)"
    " INNER JOIN tblZAV_DocInfoRegisterVariants"
    " ON tblZAV_DocInfoRegister.CatalogueID = tblZAV_DocInfoRegisterVariants.fCatalogueID)"
    " INNER JOIN tblZAV_DocInfoRegisterVersions"
    " ON tblZAV_DocInfoRegisterVariants.VariantLevel = tblZAV_DocInfoRegisterVersions.fVariantLevelID"
    " AND tblZAV_DocInfoRegisterVariants.fCatalogueID = tblZAV_DocInfoRegisterVersions.fCatalogueID)"
    " LEFT JOIN tblZAV_Systems ON tblZAV_DocInfoRegister.fSystemID = tblZAV_Systems.SystemID"
    " LEFT JOIN tblZAV_DocInfoThemesList ON tblZAV_DocInfoRegisterVariants.fThemeID = tblZAV_DocInfoThemesList.ThemeID");

// "IN (...)" of the whole numbers in a ";"-list.
QStringList idsOf(const QString& list)
{
    // Parts that are not whole numbers are dropped and the rest written anew from the number: "3;
    // 5;x;7" gives 3, 5 and 7. The results are joined into the SQL text directly, so nothing but
    // numbers may pass.
    QStringList ids;
    for (const QString& part : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok)
            ids << QString::number(id);
    }
    return ids;
}

// Names (keys, variant level) of the variant definitions, read once per load.
struct Definitions
{
    // From key() to the definition's text; a 0 in the place of type or document makes an entry
    // that holds for all of them.
    QHash<QString, QString> byKey;
    static QString key(qint64 type, qint64 doc, qint64 level)
    {
        return QStringLiteral("%1|%2|%3").arg(type).arg(doc).arg(level);
    }
    QString find(qint64 type, qint64 doc, qint64 level) const
    {
        // Goes from the closest definition to the most general. For type 4, document 120 and level
        // 2 it tries "4|120|2", "0|120|2", "4|0|2" and "0|0|2"; the first found wins, even if its
        // text is empty. The level itself has no general form.
        for (const auto& [t, c] : {std::pair{type, doc}, std::pair{qint64(0), doc}, std::pair{type, qint64(0)},
                                   std::pair{qint64(0), qint64(0)}}) {
            const auto it = byKey.find(key(t, c, level));
            if (it != byKey.end())
                return *it;
        }
        return QString();
    }
};

// The query's fields a row's cells are made of.
enum Field : int {
    // The values index kFieldNames and fields_, and kFields at the end gives their size, so a new
    // field goes before it and at the same place in kFieldNames.
    CatalogueID, fDocTypeID, DocCode, DocTitle, HistoryLog, DocType, VariantLevel, Author, DocOwner, OfficeLocation,
    fPriorityID, fThemeID, NextReview, ThemeTitle, VersionLevel, DateCreated, ApprovedBy, DateApproved, fWorkStatusID,
    FileType, SizeOnDisk, FileVerExtension, WinFolderID, RepositoryPath, ExternalPath, SystemID, SystemName, kFields
};
// Each name must also be a column of kSelect, as the constructor looks it up in the recordset.
constexpr const char* kFieldNames[kFields] = {
    "CatalogueID", "fDocTypeID", "DocCode", "DocTitle", "HistoryLog", "DocType", "VariantLevel", "Author", "DocOwner",
    "OfficeLocation", "fPriorityID", "fThemeID", "NextReview", "ThemeTitle", "VersionLevel", "DateCreated", "ApprovedBy",
    "DateApproved", "fWorkStatusID", "FileType", "SizeOnDisk", "FileVerExtension", "WinFolderID", "RepositoryPath",
    "ExternalPath", "SystemID", "SystemName"};

// The rows of a load: the query's rows as read, those listed by position,
// their cells made when shown; the cells the program sets kept aside.
class DocumentRows final : public ui::GridRowSource
{
public:
    DocumentRows(std::unique_ptr<db::Recordset> rs, std::vector<int> positions, Definitions definitions)
        : rs_(std::move(rs)), positions_(std::move(positions)), definitions_(std::move(definitions))
    {
        // Looked up once here, so that making a cell costs an array access instead of a search by
        // name.
        for (int f = 0; f < kFields; ++f)
            fields_[f] = rs_->fieldIndex(QLatin1String(kFieldNames[f]));
    }

    int rowCount() const override { return int(positions_.size()); }

    QString cell(int row, int column) const override
    {
        // Preset cells go before the query's. Row and column share one key: row 3, column 10 gives
        // 3 * 256 + 10 = 778. Columns must therefore stay below 256, or two cells would share a
        // key.
        const auto it = set_.find(qint64(row) << 8 | column);
        if (it != set_.end())
            return *it;
        return made(positions_[row], column);
    }

    // A cell the load itself sets (the chosen row's tag and levels).
    void preset(int row, int column, const QString& text) { set_.insert(qint64(row) << 8 | column, text); }

    // The cell as the query gives it.
    QString made(int pos, int column) const
    {
        const auto v = [&](Field f) { return value(pos, f); };
        const auto s = [&](Field f) { return text(pos, f); };
        // The case numbers are the column positions of the DocumentsGrid() description, so moving
        // a column there means renumbering here. Columns not listed come out empty.
        switch (column) {
        case 0: return QStringLiteral("False");
        case 1: return s(fDocTypeID);
        case 2: return s(DocType);
        case 3: return s(CatalogueID);
        case 4: return RetrieveCatalogFileName(v(CatalogueID));
        case 6: return MakeCertificateText(s(DocCode).trimmed(), v(DocTitle));
        case 7: return s(DocCode).trimmed();
        case 8: return s(DocTitle);
        case 9: return s(VariantLevel);
        case 10: return s(VersionLevel);
        case 12: return s(Author);
        case 13: return s(DocOwner);
        case 14: return DocumentDateTimeText(v(DateCreated));
        case 15: return DocumentDateTimeText(v(DateApproved));
        // A missing priority is looked up as 0, while a missing work status in the next column
        // stays blank without a lookup.
        case 16: return GetPriorityName(v(fPriorityID).isNull() ? QVariant(0) : v(fPriorityID));
        case 17: return v(fWorkStatusID).isNull() ? QString() : GetWorkStatusName(v(fWorkStatusID).toInt());
        case 19: return s(HistoryLog);
        case 22: return s(fThemeID);
        case 23: return s(ThemeTitle);
        case 5:
        case 24:
        case 26:
        case 28:
        case 29:
        case 30:
        case 31: return QStringLiteral("0");
        case 32: return s(FileVerExtension);
        case 37: return s(OfficeLocation);
        case 38: return s(FileType);
        case 39: return s(ApprovedBy);
        case 41: return FormatFileSize(double(std::llround(v(SizeOnDisk).toDouble())), 0);
        // This column and the two path columns, 44 and 45, go together: a linked document shows
        // "True" and its external path, any other "False" and its repository folder. One of the
        // two paths is thus empty at all times.
        case 42: return external(pos).isEmpty() ? QStringLiteral("False") : QStringLiteral("True");
        case 43: return s(WinFolderID);
        case 44: return external(pos).isEmpty() ? docshared::repositoryFolder(s(RepositoryPath)) : QString();
        case 45: return external(pos);
        case 46:
            return definitions_.find(v(fDocTypeID).toLongLong(), v(CatalogueID).toLongLong(), v(VariantLevel).toLongLong());
        case 47: return s(SystemID);
        case 48: {
            const QString name = s(SystemName);
            // Covers a document whose fSystemID finds no system through the left join, as well as
            // a system without a name.
            return v(SystemID).isNull() || name.isEmpty() ? QStringLiteral("All ZAV Systems") : name;
        }
        case 49: {
            // A missing or unreadable date leaves the cell blank.
            const QDate day = sys::dateFromIso(s(NextReview));
            return day.isValid() ? day.toString(sys::shortDateFormat()) : QString();
        }
        default: return QString();
        }
    }

    // The paths of the rows' version files, as ListedVersionFilePath finds
    // them from the cells, made from the values alone.
    QStringList versionFilePaths() const
    {
        // One VersionFilePaths serves all rows. Rows without a file of their own or without a path
        // are left out, so positions in the result do not match grid rows.
        VersionFilePaths paths;
        QStringList files;
        files.reserve(qsizetype(positions_.size()));
        for (const int pos : positions_) {
            const QString linked = external(pos);
            const QString type = text(pos, FileType);
            if (!VersionFilePaths::ownFile(linked, type))
                continue;
            const QString path = paths.path(linked, type, text(pos, RepositoryPath), text(pos, WinFolderID),
                                            RetrieveCatalogFileName(value(pos, CatalogueID)), text(pos, FileVerExtension));
            if (!path.isEmpty())
                files << path;
        }
        return files;
    }

    QString external(int pos) const
    {
        // A path of blanks alone counts as no link; any other is returned as stored, blanks
        // included.
        const QString path = text(pos, ExternalPath);
        return path.trimmed().isEmpty() ? QString() : path;
    }

private:
    // Takes a position in the recordset, not a grid row; cell() translates by way of positions_
    // first.
    QVariant value(int pos, Field f) const { return rs_->valueAt(pos, fields_[f]); }
    // As QVariant::toString() writes it, "" for NULL; a whole number
    // without the detour through the type conversions.
    QString text(int pos, Field f) const
    {
        const QVariant v = value(pos, f);
        if (v.typeId() == QMetaType::Int)
            return QString::number(v.toInt());
        return v.isNull() ? QString() : v.toString();
    }

    std::unique_ptr<db::Recordset> rs_;
    // Grid row to recordset position. With {0, 3, 4}, grid row 1 shows record 3, and records 1 and
    // 2 are not listed.
    std::vector<int> positions_;
    Definitions definitions_;
    std::array<int, kFields> fields_;
    // Texts set through preset(), by the combined key of row and column; the recordset itself is
    // not changed.
    QHash<qint64, QString> set_;
};

Definitions readDefinitions(db::Connection& conn)
{
    Definitions d;
    db::Recordset rs;
    rs.open(conn, QStringLiteral("SELECT DocTypeID, CatalogueID, VariantLevel, Definition"
                                 " FROM tblZAV_DocInfoVariantDefinitions"));
    // A NULL type or document reads as 0 and so becomes a general entry for find(). If a key
    // occurs twice, the later row replaces the earlier one.
    for (; !rs.eof(); rs.moveNext())
        d.byKey.insert(Definitions::key(rs.value(QStringLiteral("DocTypeID")).toLongLong(),
                                        rs.value(QStringLiteral("CatalogueID")).toLongLong(),
                                        rs.value(QStringLiteral("VariantLevel")).toLongLong()),
                       rs.text(QStringLiteral("Definition")));
    return d;
}

}  // namespace

DocumentListArgs DocumentListArgsFromFilter(const DocumentFilter& f, const QString& sortName, short view)
{
    DocumentListArgs a;
    a.typeIDs = f.TypeIDs;
    a.ownerText = f.OwnerLike.trimmed();
    a.authorText = f.AuthorLike.trimmed();
    a.themeID = f.ThemeID;
    a.createdFrom = f.DateFrom;
    a.createdTo = f.DateTo;
    // Tabs become blanks before trimming, so words separated by a tab are still separated for the
    // office condition.
    a.officeText = QString(f.OfficeLike).replace(QLatin1Char('\t'), QLatin1Char(' ')).trimmed();
    // DocumentListQuery asks only whether one of these equals 1; their order plays no part there.
    a.keywordFlags = {f.SearchCodeTitle, f.SearchSubject, f.SearchVariantNote, f.SearchVersionNote};
    a.keywordCondition = f.KeywordTemplate;
    a.workStatusDigits = f.WorkStatusSet;
    a.minPriority = f.MinPriority;
    a.systemID = f.SystemID;
    a.sortName = sortName;
    a.view = view;
    return a;
}

VaultDocumentCriteria VaultCriteriaFromFilter(const DocumentFilter& f, const QString& sortName)
{
    VaultDocumentCriteria c;
    c.categories = TypeIDsOf(f.TypeIDs);
    c.ownerLike = f.OwnerLike.trimmed();
    c.authorLike = f.AuthorLike.trimmed();
    c.themeFilter = f.ThemeID;
    // The event here and the transmittal text below go to the vault only;
    // DocumentListArgsFromFilter does not pass them on.
    c.eventFilter = f.EventID;
    c.createdFrom = f.DateFrom;
    c.createdTo = f.DateTo;
    c.transmittalLike = f.TransmittalLike;
    c.officeWords = QString(f.OfficeLike).replace(QLatin1Char('\t'), QLatin1Char(' ')).trimmed();
    c.searchCodeTitle = f.SearchCodeTitle;
    c.searchSubject = f.SearchSubject;
    c.searchVariantNote = f.SearchVariantNote;
    c.searchVersionNote = f.SearchVersionNote;
    c.keywordText = f.KeywordTemplate;
    c.workStatusSet = f.WorkStatusSet;
    c.minPriority = f.MinPriority;
    c.archiveBox = -1;
    c.sortName = sortName;
    return c;
}

QString DocumentListQuery(const DocumentListArgs& a, const db::SqlDialect& d, QVariantList& values)
{
    // Emptied before the early return, so that no values of an earlier query stay behind. Without
    // a valid type the result is an empty string, which callers must not run; RetrieveDocumentList
    // makes the same test beforehand.
    values.clear();
    const QStringList types = idsOf(a.typeIDs);
    if (types.isEmpty())
        return QString();
    QueryParams params;
    QString sql = QStringLiteral(" WHERE ") + d.flagTrue(QStringLiteral("tblZAV_DocInfoTypes.Active"))
        + QStringLiteral(" AND tblZAV_DocInfoTypes.DocTypeID IN (") + types.join(QStringLiteral(", "))
        + QLatin1Char(')');
    sql += CreatedCondition(d, a.createdFrom, a.createdTo);
    // With no search flag at 1 the keywords are ignored. Which flag is set makes no difference,
    // since the expansion tests code and title in each case.
    if (!a.keywordCondition.isEmpty() && std::find(a.keywordFlags.begin(), a.keywordFlags.end(), 1) != a.keywordFlags.end()) {
        const QString keywords = ExpandDocKeywordsClause(a.keywordCondition, d, params);
        if (!keywords.isEmpty())
            sql += QStringLiteral(" AND (") + keywords + QLatin1Char(')');
    }
    sql += WorkStatusCondition(a.workStatusDigits);
    sql += TextCondition(d, QStringLiteral("tblZAV_DocInfoRegisterVariants.DocOwner"), a.ownerText, params);
    sql += TextCondition(d, QStringLiteral("tblZAV_DocInfoRegisterVariants.Author"), a.authorText, params);
    // At 1 or below no condition is added, so variants with a NULL priority stay in the list; from
    // 2 on the comparison drops them.
    if (a.minPriority > 1)
        sql += QStringLiteral(" AND tblZAV_DocInfoRegisterVariants.fPriorityID >= ") + QString::number(a.minPriority);
    // Both 0 and -1 mean that the theme is not filtered.
    if (a.themeID != 0 && a.themeID != -1)
        sql += QStringLiteral(" AND tblZAV_DocInfoRegisterVariants.fThemeID = ") + QString::number(a.themeID);
    sql += OfficeCondition(d, QStringLiteral("tblZAV_DocInfoRegisterVariants.OfficeLocation"), a.officeText, params);
    // Documents marked -1 belong to all systems and pass with each of them: for system 7 the
    // condition accepts -1 or 7.
    if (a.systemID > 0)
        sql += QStringLiteral(" AND (tblZAV_DocInfoRegister.fSystemID = -1 OR tblZAV_DocInfoRegister.fSystemID = %1)")
                   .arg(a.systemID);
    // The first order sorts the list, the second ranks the versions within a document. View 0
    // lists one row per document; in other views the second stays empty and the plain statement
    // returns each version that passes.
    const QString order = GetDocumentsOrderBy(a.sortName, d);
    const QString rowsOrder = a.view == 0 ? GetDocumentRowsOrderBy(a.sortName, d) : QString();
    if (rowsOrder.isEmpty()) {
        sql = kSelect + sql + order;
    } else if (d.picksThroughSubquery()) {
        // One row per document: the version that comes first of those of the
        // document that pass the filter, found through the versions' index
        // for each document instead of reading every version. The inner
        // tables stand for the outer ones of the same name; the document's
        // own conditions refer to the outer row.
        const bool themes = rowsOrder.contains(QLatin1String("tblZAV_DocInfoThemesList."));
        // The filter stands in the statement twice. Inside the subquery it makes the pick fall on
        // a version that passes: if only the second and third of three do, the better placed of
        // these two is taken. The theme table is joined there only if the row order names it, as
        // the theme condition itself needs just the variant's fThemeID.
        sql = kSelect + sql
            + QStringLiteral(" AND (tblZAV_DocInfoRegisterVersions.fVariantLevelID, tblZAV_DocInfoRegisterVersions.VersionLevel)"
                             " = (SELECT tblZAV_DocInfoRegisterVersions.fVariantLevelID,"
                             " tblZAV_DocInfoRegisterVersions.VersionLevel"
                             " FROM (tblZAV_DocInfoRegisterVariants INNER JOIN tblZAV_DocInfoRegisterVersions"
                             " ON tblZAV_DocInfoRegisterVariants.VariantLevel = tblZAV_DocInfoRegisterVersions.fVariantLevelID"
                             " AND tblZAV_DocInfoRegisterVariants.fCatalogueID = tblZAV_DocInfoRegisterVersions.fCatalogueID)")
            + (themes ? QStringLiteral(" LEFT JOIN tblZAV_DocInfoThemesList"
                                       " ON tblZAV_DocInfoRegisterVariants.fThemeID = tblZAV_DocInfoThemesList.ThemeID")
                      : QString())
            + sql
            + QStringLiteral(" AND tblZAV_DocInfoRegisterVariants.fCatalogueID = tblZAV_DocInfoRegister.CatalogueID")
            + rowsOrder + QStringLiteral(" LIMIT 1)") + order;
    } else {
        // One row per document, ranked among the document's rows in the same
        // pass as the join; the outer order names the columns as selected.
        static const QRegularExpression table(QStringLiteral("\\btbl[A-Za-z_]+\\."));
        // Outside the subquery the tables are no longer known, only the columns of Ranked. The
        // pattern therefore cuts the table names from the list order:
        // "tblZAV_DocInfoRegister.DocCode" becomes "DocCode". The row order inside the window
        // keeps them.
        sql = QStringLiteral("SELECT * FROM (") + kSelect.section(QStringLiteral(" FROM "), 0, 0)
            + QStringLiteral(", ROW_NUMBER() OVER (PARTITION BY tblZAV_DocInfoRegister.CatalogueID")
            + rowsOrder + QStringLiteral(") AS DocumentRank FROM ") + kSelect.section(QStringLiteral(" FROM "), 1) + sql
            + QStringLiteral(") AS Ranked WHERE DocumentRank = 1") + QString(order).remove(table);
    }
    // Comes last, once the text is complete, because the subquery form repeats conditions that
    // carry bound terms.
    return params.finish(sql, values);
}

int RetrieveDocumentList(ui::GridModel& grid, const DocumentListArgs& a)
{
    const RegisterDescription& description = DocumentsGrid();
    // The columns are set up only when their number differs, so a reload leaves those of a
    // prepared grid as they are.
    if (grid.columnCount() != description.columns.size())
        grid.setColumns(description.gridColumns());
    // Emptied before the query, so that a failed load leaves no old rows; without clearAndChoose
    // the earlier rows stay until the new source replaces them.
    if (a.clearAndChoose)
        grid.setRows({});
    if (idsOf(a.typeIDs).isEmpty())
        return -1;
    ui::WaitCursor wait;
    if (a.progressLabel)
        a.progressLabel->clear();
    // The first row is chosen unless a later match moves this.
    int chosen = 0;
    try {
        db::Connection& conn = gMainConnection();
        QVariantList values;
        const QString sql = DocumentListQuery(a, conn.dialect(), values);
        auto rs = std::make_unique<db::Recordset>();
        rs->open(conn, sql, values);
        Definitions definitions = readDefinitions(conn);
        const int n = rs->recordCount();
        if (a.progressLabel && n > 0)
            a.progressLabel->setText(QStringLiteral("Retrieving 1 of %1 records").arg(n));
        const int idField = rs->fieldIndex(QStringLiteral("CatalogueID"));
        const int variantField = rs->fieldIndex(QStringLiteral("VariantLevel"));
        const int versionField = rs->fieldIndex(QStringLiteral("VersionLevel"));
        const int codeField = rs->fieldIndex(QStringLiteral("DocCode"));
        const int titleField = rs->fieldIndex(QStringLiteral("DocTitle"));
        std::vector<int> positions;
        positions.reserve(n);
        QSet<qint64> seen;
        // In view 0 the first record of a document is kept and its others are passed over, which
        // also covers a query that returned several versions. Since the first one counts, the
        // order of the SQL decides which version is listed.
        for (int pos = 0; pos < n; ++pos) {
            const qint64 id = rs->valueAt(pos, idField).toLongLong();
            if (a.view == 0) {
                if (seen.contains(id))
                    continue;
                seen.insert(id);
            }
            positions.push_back(pos);
            if (!a.reselectText.isEmpty()) {
                const QVariant code = rs->valueAt(pos, codeField);
                // The text may be either the catalogue file name or the code and title as the grid
                // shows them, made by the same functions as the cells.
                const bool matches = a.reselectText == RetrieveCatalogFileName(id)
                    || a.reselectText
                        == MakeCertificateText(code.isNull() ? QString() : code.toString().trimmed(),
                                               rs->valueAt(pos, titleField));
                // Levels matter only where versions are listed singly. Variant 2 without a version
                // level accepts any version of variant 2; a version level without a variant level
                // is not looked at.
                const bool levels = a.view == 0 || !a.variantLevel
                    || (rs->valueAt(pos, variantField).toInt() == *a.variantLevel
                        && (!a.versionLevel || rs->valueAt(pos, versionField).toString() == *a.versionLevel));
                if (matches && levels)
                    chosen = int(positions.size()) - 1;
            }
            if (a.progressLabel && positions.size() % 100 == 0)
                a.progressLabel->setText(QStringLiteral("Retrieving %1 of %2 records").arg(positions.size()).arg(n));
        }
        // The recordset moves into the source here, so all reading through rs must be done before
        // this line.
        auto rows = std::make_unique<DocumentRows>(std::move(rs), std::move(positions), std::move(definitions));
        if (a.clearAndChoose && rows->rowCount() > 0) {
            const RegisterDescription& d = description;
            if (a.view == 0) {
                // The row kept for a document may be of another variant or version than the one
                // asked for, so the levels asked for are written over its two cells.
                if (a.variantLevel)
                    rows->preset(chosen, d.columnIndex(QStringLiteral("VariantLevel")), QString::number(*a.variantLevel));
                if (a.versionLevel)
                    rows->preset(chosen, d.columnIndex(QStringLiteral("VersionLevel")), *a.versionLevel);
            }
            rows->preset(chosen, d.columnIndex(QStringLiteral("Tag")), QStringLiteral("True"));
        }
        // Taken while rows is still owned here; after setSource the pointer is empty.
        QStringList files = rows->versionFilePaths();
        grid.setSource(std::move(rows));
        NoteListedVersionFiles(std::move(files));
    } catch (const std::exception& error) {
        // The function goes on after the message and returns by what the grid holds: -1 if it was
        // emptied, else a row of the earlier list.
        ShowErrorOld(QStringLiteral("ZAV - Retrieve Document List"), error);
        ClearConnectionErrors();
    }
    // A caller that did not ask for a choice gets just 0 or -1, for rows or none, and the label is
    // left alone.
    if (!a.clearAndChoose)
        return grid.count() > 0 ? 0 : -1;
    // Rows count from 0 but the label from 1, so chosen row 4 of 20 reads "Document 5 of 20".
    if (a.progressLabel)
        a.progressLabel->setText(grid.count() > 0 ? QStringLiteral("Document %1 of %2").arg(chosen + 1).arg(grid.count())
                                                  : QStringLiteral("Document 0 of 0"));
    return grid.count() > 0 ? chosen : -1;
}

}  // namespace zav
