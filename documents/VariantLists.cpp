/*
 * Lists a document's variants and a variant's versions, keeps the definition texts of variants,
 * and carries a picked list row over into a document grid. Both lists are read through one helper
 * that brackets the fill and turns a database failure into a shorter list, and both take the same
 * date and work status conditions. A row travels as one text with TABs between its cells, so the
 * order of the cells is part of the contract with the list. The copy functions work on grid models
 * instead, reading and writing cells by column name, and touch no row when an index is out of
 * range.
 */
#include "documents/VariantLists.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/Globals.h"
#include "core/RegisterLoader.h"
#include "documents/DocumentConditions.h"
#include "documents/DocumentFormat.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentsShared.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/sys/Dates.h"
#include "platform/ui/GridModel.h"
#include "vault/VaultThemes.h"

#include <functional>


namespace zav {

namespace {

// The text is joined straight onto a WHERE clause that already holds a condition, so each piece
// has to bring its own leading AND. The version list selects from the versions table alone, so
// nothing added here may refer to a column of the variants table.
QString conditions(const VariantListArgs& a, const db::SqlDialect& d)
{
    QString sql;
    if (a.dateRange)
        sql += CreatedCondition(d, a.createdFrom, a.createdTo);
    sql += WorkStatusCondition(a.workStatusDigits);
    return sql;
}

// Every stored text that goes into a row passes through here: the cells are joined with TABs, and
// a TAB inside a value would push all later cells one column to the right.
QString field(const db::Recordset& rs, const char* name)
{
    return rs.text(QLatin1String(name)).replace(QLatin1Char('\t'), QLatin1Char(' '));
}

// "" also for the stand-in for no date, 1 January 1930 00:00.
QString issuedText(const QVariant& stored)
{
    if (stored.isNull() || stored.toString().startsWith(QLatin1String("1930-01-01 00:00")))
        return QString();
    return DocumentDateTimeText(stored);
}

// Fills a list with the rows `read` makes, choosing the row it names; on a
// failure the rows read so far stand, none chosen.
void fillRows(ListControl list, const std::function<void(QStringList& rows, int& chosen)>& read)
{
    list.beginFill();
    QStringList rows;
    // Starts at the first row, so a list in which `read` finds no match still opens with its top
    // row chosen.
    int chosen = 0;
    try {
        read(rows, chosen);
    } catch (const std::exception&) {
        ClearConnectionErrors();
        list.endFill(rows, -1);
        return;
    }
    list.endFill(rows, rows.isEmpty() ? -1 : chosen);
}

}  // namespace

// The inner join gives one record per version, so a variant is listed only when at least one of
// its versions meets the date and work status conditions. The author, priority, theme and office
// conditions look at the variant itself.
void GetDocumentVariants(ListControl list, int typeID, int catalogueID, const VariantListArgs& a,
                         std::optional<int> variantToChoose)
{
    fillRows(list, [&](QStringList& rows, int& chosen) {
        db::Connection& conn = gMainConnection();
        const db::SqlDialect& d = conn.dialect();
        QueryParams params;
        QString sql = QStringLiteral(
                          "SELECT tblZAV_DocInfoRegisterVariants.VariantLevel, tblZAV_DocInfoRegisterVariants.Author,"
                          " tblZAV_DocInfoRegisterVariants.OfficeLocation, tblZAV_DocInfoRegisterVariants.fPriorityID,"
                          " tblZAV_DocInfoRegisterVariants.fThemeID, tblZAV_DocInfoRegisterVersions.DateCreated,"
                          " tblZAV_DocInfoRegisterVersions.FileVerExtension, tblZAV_DocInfoRegisterVersions.FileType,"
                          " tblZAV_DocInfoRegisterVersions.ExternalPath"
                          " FROM (tblZAV_DocInfoRegisterVariants INNER JOIN tblZAV_DocInfoRegisterVersions"
                          " ON tblZAV_DocInfoRegisterVariants.VariantLevel = tblZAV_DocInfoRegisterVersions.fVariantLevelID"
                          " AND tblZAV_DocInfoRegisterVariants.fCatalogueID = tblZAV_DocInfoRegisterVersions.fCatalogueID)"
                          " LEFT JOIN tblZAV_DocInfoThemesList"
                          " ON tblZAV_DocInfoRegisterVariants.fThemeID = tblZAV_DocInfoThemesList.ThemeID"
                          " WHERE (tblZAV_DocInfoRegisterVariants.fCatalogueID = %1)")
                          .arg(catalogueID)
            + conditions(a, d);
        // The text conditions put their values into `params` while the SQL grows; the statement
        // can be opened only after `finish` has given the final text together with its values.
        sql += TextCondition(d, QStringLiteral("tblZAV_DocInfoRegisterVariants.Author"), a.authorText, params);
        if (a.minPriority > 0)
            sql += QStringLiteral(" AND tblZAV_DocInfoRegisterVariants.fPriorityID >= %1").arg(a.minPriority);
        // Both 0 and -1 stand for no choice of theme, and then variants of every theme, or of
        // none, are listed.
        if (a.themeID != 0 && a.themeID != -1)
            sql += QStringLiteral(" AND tblZAV_DocInfoRegisterVariants.fThemeID = %1").arg(a.themeID);
        sql += OfficeCondition(d, QStringLiteral("tblZAV_DocInfoRegisterVariants.OfficeLocation"), a.officeText, params);
        sql += QStringLiteral(" ORDER BY tblZAV_DocInfoRegisterVariants.VariantLevel DESC");
        QVariantList values;
        // Has to come after the last condition that takes `params`, or that condition's value
        // would be absent from `values`.
        sql = params.finish(sql, values);
        db::Recordset rs;
        rs.open(conn, sql, values);
        db::Recordset names;
        // The definitions are fetched once for all variants. With no variants the loop below does
        // not run, so the unopened recordset is never moved.
        if (!rs.eof())
            names.open(conn,
                       QStringLiteral("SELECT * FROM tblZAV_DocInfoVariantDefinitions WHERE (DocTypeID = 0 OR DocTypeID = ?)"
                                      " AND (CatalogueID = 0 OR CatalogueID = ?)"
                                      " ORDER BY CatalogueID DESC, DocTypeID DESC, VariantLevel DESC"),
                       {typeID, catalogueID});
        int last = -1;
        for (; !rs.eof(); rs.moveNext()) {
            const int level = rs.value(QStringLiteral("VariantLevel")).toInt();
            // Skips the further versions of a variant already listed. This relies on the order by
            // VariantLevel, which puts equal levels next to each other: levels 3, 3, 2, 1, 1 give
            // the three rows 3, 2 and 1.
            if (level == last)
                continue;
            last = level;
            QString definition = kVariantNotDefined;
            // The first match wins, and the sort order makes it the most specific one: a row with
            // the document's CatalogueID comes before one with CatalogueID 0, and among those the
            // document type's row before the one with DocTypeID 0. For document 57 of type 4, a
            // level 2 row stored for 57 hides the level 2 row stored for type 4.
            for (names.moveFirst(); !names.eof(); names.moveNext())
                if (names.value(QStringLiteral("VariantLevel")).toInt() == level) {
                    definition = field(names, "Definition");
                    break;
                }
            // Taken before the row is appended, when the size of `rows` is still the index this
            // row will get.
            if (variantToChoose && *variantToChoose == level)
                chosen = int(rows.size());
            // The cells go by position. The fixed "0" and empty cells hold the places of columns
            // this query does not fill; leaving one out would shift everything after it.
            rows << QStringList{QString::number(level),
                                QString(),
                                field(rs, "Author"),
                                DocumentDateTimeText(rs.value(QStringLiteral("DateCreated"))),
                                field(rs, "fPriorityID"),
                                QStringLiteral("0"),
                                field(rs, "fThemeID"),
                                definition,
                                QStringLiteral("0"),
                                QStringLiteral("0"),
                                QStringLiteral("0"),
                                QStringLiteral("0"),
                                field(rs, "OfficeLocation"),
                                field(rs, "FileVerExtension"),
                                field(rs, "FileType"),
                                field(rs, "ExternalPath")}
                        .join(QLatin1Char('\t'));
        }
    });
}

// Gives one row for each different FileVerExtension, not for each record. `orderByDate` therefore
// decides both the order shown and which of several records with the same extension text is kept.
void GetDocumentVersions(ListControl list, int catalogueID, int variantLevel, const VariantListArgs& a,
                         bool orderByDate, const std::optional<QString>& versionToChoose)
{
    fillRows(list, [&](QStringList& rows, int& chosen) {
        db::Connection& conn = gMainConnection();
        // The ids are filled in before the conditions are appended, so a per cent sign inside a
        // condition is not taken for a placeholder.
        QString sql = QStringLiteral("SELECT * FROM tblZAV_DocInfoRegisterVersions"
                                     " WHERE tblZAV_DocInfoRegisterVersions.fCatalogueID = %1"
                                     " AND tblZAV_DocInfoRegisterVersions.fVariantLevelID = %2")
                          .arg(catalogueID)
                          .arg(variantLevel)
            + conditions(a, conn.dialect());
        // VersionLevel settles the order of versions created at the same moment.
        sql += orderByDate ? QStringLiteral(" ORDER BY tblZAV_DocInfoRegisterVersions.DateCreated DESC,"
                                            " tblZAV_DocInfoRegisterVersions.VersionLevel DESC")
                           : QStringLiteral(" ORDER BY tblZAV_DocInfoRegisterVersions.VersionLevel DESC");
        db::Recordset rs;
        rs.open(conn, sql);
        QSet<QString> listed;
        for (; !rs.eof(); rs.moveNext()) {
            const QString suffix = field(rs, "FileVerExtension");
            // Records with equal suffixes need not be neighbours in this order, so all suffixes
            // seen are remembered rather than just the last one.
            if (listed.contains(suffix))
                continue;
            listed.insert(suffix);
            const QString level = field(rs, "VersionLevel");
            const QString external = field(rs, "ExternalPath");
            // Compared as text, and only for records that are kept: when the wanted level belongs
            // to a skipped record, the first row stays chosen.
            if (versionToChoose && *versionToChoose == level)
                chosen = int(rows.size());
            // As in the variant list, the position of a cell is its meaning. The "True" or "False"
            // cell is derived from whether there is an external path, not from a column of its
            // own.
            rows << QStringList{QStringLiteral("0"),
                                level,
                                QString(),
                                DocumentDateTimeText(rs.value(QStringLiteral("DateCreated"))),
                                issuedText(rs.value(QStringLiteral("DateApproved"))),
                                suffix,
                                field(rs, "FileType"),
                                field(rs, "fWorkStatusID"),
                                QStringLiteral("0"),
                                QString(),
                                QString(),
                                QString(),
                                field(rs, "ApprovedBy"),
                                FormatFileSize(double(std::llround(rs.value(QStringLiteral("SizeOnDisk")).toDouble())), 0),
                                external.isEmpty() ? QStringLiteral("False") : QStringLiteral("True"),
                                external,
                                docshared::repositoryFolder(field(rs, "RepositoryPath"))}
                        .join(QLatin1Char('\t'));
        }
    });
}

// A definition given is stored, as the variant's name is, from ZAV Officer.
const LevelLimit kStoreVariantDefinition{"GetVariantDefinition (a definition stored)", kLevelOfficer, Writes{"tblZAV_DocInfoVariantDefinitions"}};

// An invalid `definition` asks for the stored text; a valid one, even an empty string, is stored
// instead. Storing returns an empty string whether it succeeded, was not permitted or failed, so
// the result tells a caller nothing about the write.
QString GetVariantDefinition(int typeID, int catalogueID, int variantLevel, const QVariant& definition)
{
    // Declared outside the condition so that a permit obtained there lives until the function
    // returns, past the writes below.
    Permit permit;
    if (definition.isValid() && !(permit = kStoreVariantDefinition.openQuietly()))
        return QString();
    try {
        db::Recordset rs;
        // Sorted from the document's own row down to the most general one, so looking at the first
        // record is enough both for reading and for deciding what to overwrite.
        rs.open(gMainConnection(),
                QStringLiteral("SELECT * FROM tblZAV_DocInfoVariantDefinitions WHERE (DocTypeID = 0 OR DocTypeID = ?)"
                               " AND (CatalogueID = 0 OR CatalogueID = ?) AND VariantLevel = ?"
                               " ORDER BY CatalogueID DESC, DocTypeID DESC, VariantLevel DESC"),
                {typeID, catalogueID, variantLevel});
        if (!definition.isValid())
            return rs.eof() ? QString() : rs.text(QStringLiteral("Definition"));
        const auto add = [&](int type, int document) {
            rs.addNew();
            rs.setValue(QStringLiteral("DocTypeID"), type);
            rs.setValue(QStringLiteral("CatalogueID"), document);
            rs.setValue(QStringLiteral("VariantLevel"), variantLevel);
            rs.setValue(QStringLiteral("Definition"), definition.toString());
            rs.update();
        };
        // Nothing applies to this level yet, so the new row carries both ids as given.
        if (rs.eof()) {
            add(typeID, catalogueID);
        } else if (catalogueID > 0) {
            // Only the document's own row is overwritten. If the first record is a shared one, the
            // document gets a row of its own and other documents keep the shared text: storing for
            // document 57 of type 4 over a row with DocTypeID 4 and CatalogueID 0 adds one with
            // DocTypeID 0 and CatalogueID 57, which sorts first from then on.
            if (rs.value(QStringLiteral("CatalogueID")).toInt() == catalogueID) {
                rs.setValue(QStringLiteral("Definition"), definition.toString());
                rs.update();
            } else {
                add(0, catalogueID);
            }
        } else if (typeID > 0) {
            // The same rule one step up, for a type without a document: a general row with
            // DocTypeID 0 is left alone and the type gets its own.
            if (rs.value(QStringLiteral("DocTypeID")).toInt() == typeID) {
                rs.setValue(QStringLiteral("Definition"), definition.toString());
                rs.update();
            } else {
                add(typeID, 0);
            }
        }
    } catch (const std::exception&) {
        ClearConnectionErrors();
    }
    return QString();
}

// Ids are copied as they stand, while the priority and the titles are looked up from them, so the
// grid row shows names without a query of its own.
void CopyVariantToGridRow(ui::GridModel& grid, int row, const ui::GridModel& variants, int variantRow)
{
    if (row < 0 || row >= grid.count() || variantRow < 0 || variantRow >= variants.count())
        return;
    const auto from = [&](const char* name) { return variants.cell(variantRow, QLatin1String(name)); };
    const auto to = [&](const char* name, const QString& text) { grid.setCell(row, QLatin1String(name), text); };
    to("VariantLevel", from("Level"));
    to("VariantDefinition", from("Definition"));
    to("Author", from("Author"));
    to("Priority", GetPriorityName(from("Priority")));
    to("VariantNote", from("Note"));
    to("OfficeLoc", from("OfficeLoc"));
    to("ThemeID", from("fThemeID"));
    to("EventID", from("fEventID"));
    bool ok = false;
    // A theme cell that is empty or not a number clears the title, so the row cannot keep the
    // title of a variant picked before.
    const int theme = from("fThemeID").trimmed().toInt(&ok);
    // The flag decides where titles come from. Without it the theme is looked up among the
    // document themes and the row's EventTitle is left untouched; with it both theme and event
    // come from the vault.
    if (!gUseNRVDocInfo) {
        to("ThemeTitle", ok ? GetDocumentThemeDetail(theme, QStringLiteral("TITLE")) : QString());
        return;
    }
    to("ThemeTitle", ok ? GetVaultThemeDetail(theme, QStringLiteral("TITLE")) : QString());
    const int event = from("fEventID").trimmed().toInt(&ok);
    to("EventTitle", ok ? GetVaultEventDetail(event, QStringLiteral("TITLE")) : QString());
}

// Returns whether the copied version is a linked one; false also stands for a row index out of
// range, in which case nothing was copied.
bool CopyVersionToGridRow(ui::GridModel& grid, int row, const ui::GridModel& versions, int versionRow)
{
    if (row < 0 || row >= grid.count() || versionRow < 0 || versionRow >= versions.count())
        return false;
    const auto from = [&](const char* name) { return versions.cell(versionRow, QLatin1String(name)); };
    const auto to = [&](const char* name, const QString& text) { grid.setCell(row, QLatin1String(name), text); };
    to("VersionLevel", from("Level"));
    to("VersionNote", from("Note"));
    bool ok = false;
    // A status that is not a number gives an empty name instead of a lookup with 0.
    const int status = from("WorkStatus").trimmed().toInt(&ok);
    to("WorkStatus", ok ? GetWorkStatusName(status) : QString());
    to("FileNameExt", from("FileNameExt"));
    to("FileSize", from("SizeOnDisk"));
    to("Linked", from("Linked"));
    to("ArchiveBoxID", from("ArchiveRef"));
    to("FileType", from("FileType"));
    to("ArchiveRef", QString());
    to("DateCreated", from("Created"));
    to("ApprovedBy", from("ApprovedBy"));
    to("DateApproved", from("Issued"));
    to("Transmittal", from("Transmittal"));
    to("Received", from("Received"));
    // Decided by the list's Linked cell, not by whether a path is present, so a path in an
    // unchecked row is not taken over.
    const bool linked = ui::GridModel::isCheckedText(from("Linked"));
    // The row must not keep the path of a version picked before.
    to("ExternalPath", linked ? from("ExternalPath") : QString());
    // A linked version's row shows no folder: a stored version picked after
    // it brings its own back (lists that give none leave the row's).
    const QString repository = from("FileRepository");
    if (!linked && !repository.isEmpty())
        to("FileRepository", repository);
    return linked;
}

// With `clearOthers` the given row ends as the only tagged one; without it the tag is added to
// those already set.
void TagDocumentRow(ui::GridModel& grid, int row, bool clearOthers)
{
    if (grid.count() < 1 || row < 0 || row >= grid.count())
        return;
    const int tag = grid.columnIndex(QStringLiteral("Tag"));
    // Only rows that are tagged now are written, so the other cells are not set again for nothing,
    // and the given row is left out because it is set below in either case.
    if (clearOthers)
        for (int r = 0; r < grid.count(); ++r)
            if (r != row && ui::GridModel::isCheckedText(grid.cell(r, tag)))
                grid.setCell(r, tag, QStringLiteral("False"));
    grid.setCell(row, tag, QStringLiteral("True"));
}

}  // namespace zav
