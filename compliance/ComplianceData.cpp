/*
 * Loads the ISO requirements with their clause numbers and documents into a grid, and saves,
 * deletes and links them. For an edit the caller takes the rows as stored from
 * ReadISORequirementRows and hands them to SaveISORequirement or DeleteISORequirement, which
 * compare them with the database within one transaction. Document links are kept apart from that:
 * they are listed and changed one at a time, with gISOLinksBusy raised meanwhile. Errors are shown
 * in a box and end in a plain return value, except in ReadISORequirementRows, which gives an empty
 * result without a box.
 */
#include "compliance/ComplianceData.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/RegisterLoader.h"
#include "core/TextHelpers.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"
#include "vault/VaultCompliance.h"

#include <cstdlib>
#include <memory>

namespace zav {

bool gISOLinksBusy = false;

namespace {

// A text as a cell of a TAB-separated row.
QString rowField(const QString& text)
{
    // A TAB inside a title would be taken for the end of its cell and push the cells after it one
    // column to the right.
    QString out = text;
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return out;
}

// A stored text as a requirement holds it.
QString storedText(const QString& text)
{
    return ReplaceTabs(text, QStringLiteral(" "));
}

// Sets gISOLinksBusy for the life of the object.
class LinksBusy
{
public:
    // A plain flag and not a count: an inner object would lower it at its end while the outer one
    // still runs, so functions that hold a LinksBusy must not call each other.
    LinksBusy() { gISOLinksBusy = true; }
    ~LinksBusy() { gISOLinksBusy = false; }
    // A copy would lower the flag when it dies, too early for the original.
    LinksBusy(const LinksBusy&) = delete;
    LinksBusy& operator=(const LinksBusy&) = delete;
};

const QString kSaveTitle = QStringLiteral("ZAV - Save ISO Requirement");
const QString kDeleteTitle = QStringLiteral("ZAV - Delete ISO Requirement");
const QString kLinkTitle = QStringLiteral("ZAV - Update ISO Compliance Document");

const LevelLimit kSaveISORequirement{"SaveISORequirement", kLevelAdministrator, Writes{"tblZAV_ISOClauses", "tblZAV_ISORequirements"}};
// The links are listed here as well, because a requirement takes its rows in tblZAV_ISOResponse
// with it.
const LevelLimit kDeleteISORequirement{"DeleteISORequirement", kLevelAdministrator, Writes{"tblZAV_ISOClauses", "tblZAV_ISORequirements", "tblZAV_ISOResponse"}.deletingFrom({"tblZAV_ISOClauses", "tblZAV_ISORequirements", "tblZAV_ISOResponse"})};
const LevelLimit kUpdateISOComplianceDocument{"UpdateISOComplianceDocument", kLevelAdministrator,
                                              Writes{"tblZAV_ISOResponse"}.deletingFrom({"tblZAV_ISOResponse"})};

}  // namespace

// Gives two statements that GetISOComplianceMatrix takes by position: the requirements at 0, their
// documents at 1. The left joins keep a requirement that has clauses for one system alone, with
// null for the other two, while the EXISTS drops one without a clause row. Its location comes from
// the first of the three clause rows that holds one. The second statement has other columns in
// each mode, so its reader must branch in the same way.
QStringList ComplianceMatrixSql(bool vault, const db::SqlDialect& d)
{
    // The requirements with their three clause rows side by side, and apart
    // from them each requirement's candidate documents, joined in code: as
    // one statement the ranking of the documents per requirement left
    // SQLite scanning all of them for every requirement.
    const QString requirements =
        QStringLiteral("SELECT r.ISORequirementID, r.RequirementTitle, r.HowImplemented,"
                       " c1.ISOClauseNos AS ISO9001Clauses, c2.ISOClauseNos AS ISO45001Clauses,"
                       " c3.ISOClauseNos AS ISO14001Clauses, loc.Location"
                       " FROM tblZAV_ISORequirements r"
                       " LEFT JOIN tblZAV_ISOClauses c1 ON c1.fRequirementID = r.ISORequirementID AND c1.fZAVSystemID = 1"
                       " LEFT JOIN tblZAV_ISOClauses c2 ON c2.fRequirementID = r.ISORequirementID AND c2.fZAVSystemID = 2"
                       " LEFT JOIN tblZAV_ISOClauses c3 ON c3.fRequirementID = r.ISORequirementID AND c3.fZAVSystemID = 3"
                       " LEFT JOIN tblZAV_OfficeLocations loc"
                       " ON loc.LocationID = COALESCE(c1.fOfficeLocationID, c2.fOfficeLocationID, c3.fOfficeLocationID)"
                       " WHERE %1 AND EXISTS (SELECT 1 FROM tblZAV_ISOClauses c"
                       " WHERE c.fRequirementID = r.ISORequirementID)"
                       " ORDER BY %2, r.ISORequirementID")
            .arg(d.flagTrue(QStringLiteral("r.Active")), d.orderAsc(QStringLiteral("r.RequirementTitle")));
    // Links to vault documents are stored as negative ids. MAX picks the one nearest to zero: of
    // -40 and -12 it takes -12, which is document 12.
    if (vault) {
        // The vault's own lookup decides per requirement whether the link
        // still has an approved version.
        return {requirements,
                QStringLiteral("SELECT fISORequirementID, MAX(fDocInfoID) AS fDocInfoID FROM tblZAV_ISOResponse"
                               " WHERE fDocInfoID < 0 GROUP BY fISORequirementID")};
    }
    // Every approved link of every requirement at the document's highest
    // approved variant; a requirement's first row is its document.
    return {requirements,
            QStringLiteral("SELECT l.fISORequirementID, d.CatalogueID, d.fDocTypeID, d.DocCode, d.DocTitle, v.VariantLevel"
                           " FROM (SELECT fCatalogueID, MAX(fVariantLevelID) AS VariantLevel"
                           " FROM tblZAV_DocInfoRegisterVersions WHERE fWorkStatusID = 4 OR fWorkStatusID = 6"
                           " GROUP BY fCatalogueID) v"
                           " INNER JOIN tblZAV_DocInfoRegister d ON d.CatalogueID = v.fCatalogueID"
                           " INNER JOIN tblZAV_ISOResponse l ON l.fDocInfoID = d.CatalogueID"
                           " ORDER BY l.fISORequirementID, %1, %2, d.CatalogueID")
                .arg(d.orderAsc(QStringLiteral("d.DocCode")), d.orderAsc(QStringLiteral("d.DocTitle")))};
}

// Fills the grid and returns the row of requirementID, row 0 when that requirement is not listed,
// or -1 when the list is empty or could not be read. Both statements are read in full first; the
// cell texts are made later, from the recordset and the list of documents that the grid's rows
// keep.
int GetISOComplianceMatrix(ui::GridModel& grid, int requirementID)
{
    ListControl list(grid);
    // Each way out below has to end the fill, the failure too.
    list.beginFill();
    std::unique_ptr<db::Recordset> rs;
    // The shown document of each row.
    auto shown = std::make_shared<QList<VaultComplianceDocument>>();
    int chosen = 0;
    try {
        db::Connection& conn = gMainConnection();
        const bool vault = gUseNRVDocInfo;
        const QStringList statements = ComplianceMatrixSql(vault, conn.dialect());

        // Each requirement's document, by requirement.
        QHash<int, VaultComplianceDocument> documents;
        {
            db::Recordset docs;
            docs.open(conn, statements.at(1));
            const auto field = [&docs](const char* name) { return docs.fieldIndex(QLatin1String(name)); };
            // Columns are looked up once, ahead of the loop. The vault statement has just the
            // requirement and fDocInfoID, the other one lacks fDocInfoID, so each branch below
            // reads its own columns.
            const int requirement = field("fISORequirementID");
            const int link = field("fDocInfoID"), catalogue = field("CatalogueID"), type = field("fDocTypeID"),
                      code = field("DocCode"), title = field("DocTitle"), level = field("VariantLevel");
            const int count = docs.recordCount();
            documents.reserve(count);
            for (int row = 0; row < count; ++row) {
                const int id = docs.valueAt(row, requirement).toInt();
                // The first row of a requirement wins. Outside the vault the rows are sorted by
                // code, so one linked to QP-02 and QP-05 shows QP-02.
                if (documents.contains(id))
                    continue;
                VaultComplianceDocument doc;
                if (vault) {
                    // The stored link -12 becomes the vault's document 12.
                    doc.id = std::abs(docs.valueAt(row, link).toInt());
                } else {
                    doc.id = docs.valueAt(row, catalogue).toInt();
                    doc.categoryID = docs.valueAt(row, type).toInt();
                    doc.code = docs.valueAt(row, code).toString();
                    doc.title = docs.valueAt(row, title).toString();
                    doc.variantLevel = docs.valueAt(row, level).toInt();
                }
                documents.insert(id, doc);
            }
        }

        rs = std::make_unique<db::Recordset>();
        rs->open(conn, statements.at(0));
        const int id = rs->fieldIndex(QStringLiteral("ISORequirementID"));
        const int count = rs->recordCount();
        shown->reserve(count);
        for (int row = 0; row < count; ++row) {
            const int requirement = rs->valueAt(row, id).toInt();
            VaultComplianceDocument doc = documents.value(requirement);
            // A vault document has no more than its id up to here; the lookup works on doc itself,
            // once for each linked requirement.
            if (vault && doc.id > 0)
                GetVaultISOComplianceDocument(doc);
            if (requirement == requirementID)
                chosen = row;
            // One entry for each row, also for a requirement without a document: the cells below
            // find their document by row number, and a skipped entry would shift those after it.
            shown->append(doc);
        }
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get ISO Compliance Matrix"), error);
        ClearConnectionErrors();
        // Without the recordset the code below knows that the load failed, and a half-read matrix
        // is not shown.
        rs.reset();
    }
    if (!rs) {
        list.endFill({}, -1);
        return -1;
    }

    // The first twelve columns, made as a cell is shown.
    const auto field = [&rs](const char* name) {
        // The column is looked up now and the cell keeps its number alone. The cell must not hold
        // on to rs, which is moved away at the end of this function.
        const int column = rs->fieldIndex(QLatin1String(name));
        return RowCell([column](const db::Recordset& r, int row) { return GridText(r.valueAt(row, column)); });
    };
    const auto document = [shown](QString (*text)(const VaultComplianceDocument&)) {
        // Each cell holds a share of the list, which therefore lives on after this function as
        // long as the grid's rows need it.
        return RowCell([shown, text](const db::Recordset&, int row) { return text(shown->at(row)); });
    };
    // The order of these cells is the order of the grid's columns.
    QList<RowCell> cells{
        field("ISORequirementID"),
        field("RequirementTitle"),
        field("HowImplemented"),
        document([](const VaultComplianceDocument& d) { return QString::number(d.id); }),
        document([](const VaultComplianceDocument& d) { return rowField(d.code); }),
        document([](const VaultComplianceDocument& d) {
            // A document without a variant level leaves its cell blank instead of showing 0.
            return d.variantLevel > 0 ? QString::number(d.variantLevel) : QString();
        }),
        field("ISO9001Clauses"),
        field("ISO45001Clauses"),
        field("ISO14001Clauses"),
        field("Location"),
        document([](const VaultComplianceDocument& d) { return rowField(d.title); }),
        document([](const VaultComplianceDocument& d) { return QString::number(d.categoryID); }),
    };
    // chosen starts at 0, so the first row is taken when the requirement asked for is not among
    // the rows.
    const int position = shown->isEmpty() ? -1 : chosen;
    // The rows take over the recordset and the cells; neither may be used here after this.
    list.endFillFrom(std::make_unique<RecordsetRows>(std::move(rs), std::move(cells)), position);
    return position;
}

// Lists the approved documents linked to a requirement, one row for each, and returns the position
// chosen for catalogueID. The statement puts the highest variant of a document first, and among
// equal variants the newest, so the loop keeps the first row it meets and passes over the rest.
int GetISOComplianceResponse(ListControl dropDown, int requirementID, int catalogueID, int variantLevel)
{
    dropDown.beginFill();
    QStringList rows;
    int chosen = -1;
    try {
        db::Connection& conn = gMainConnection();
        const db::SqlDialect& d = conn.dialect();
        db::Recordset rs;
        rs.open(conn,
                QStringLiteral("SELECT d.CatalogueID, d.fDocTypeID, d.DocCode, d.DocTitle, v.fVariantLevelID,"
                               " v.FileType, v.FileVerExtension, v.WinFolderID, v.RepositoryPath, v.ExternalPath"
                               " FROM tblZAV_ISOResponse l"
                               " INNER JOIN tblZAV_DocInfoRegister d ON d.CatalogueID = l.fDocInfoID"
                               " INNER JOIN tblZAV_DocInfoRegisterVersions v ON v.fCatalogueID = d.CatalogueID"
                               " WHERE l.fISORequirementID = ? AND (v.fWorkStatusID = 4 OR v.fWorkStatusID = 6)"
                               " ORDER BY %1, %2, d.CatalogueID, v.fVariantLevelID DESC, %3")
                    .arg(d.orderAsc(QStringLiteral("d.DocCode")), d.orderAsc(QStringLiteral("d.DocTitle")),
                         d.orderDesc(QStringLiteral("v.DateCreated"))),
                {requirementID});
        int previous = 0;
        // Needed beside previous, whose starting value 0 could otherwise hide a first document
        // with the id 0.
        bool first = true;
        for (; !rs.eof(); rs.moveNext()) {
            const int id = rs.value(QStringLiteral("CatalogueID")).toInt();
            // Comparing with the row before is enough, because CatalogueID is part of the sort
            // order: two documents with the same code and title do not mix their rows.
            if (!first && id == previous)
                continue;
            first = false;
            previous = id;
            const int level = rs.value(QStringLiteral("fVariantLevelID")).toInt();
            // The document is chosen at another level as well: when level 2 is asked for and the
            // listed row is at level 3, that row is still the choice.
            if (id == catalogueID && (level == variantLevel || chosen < 0))
                chosen = int(rows.size());
            const auto text = [&rs](const char* name) { return rowField(rs.text(QLatin1String(name))); };
            rows << QStringList{QString::number(id),
                                text("DocCode"),
                                text("DocTitle"),
                                text("FileVerExtension"),
                                text("FileType"),
                                text("RepositoryPath"),
                                text("WinFolderID"),
                                text("ExternalPath"),
                                text("fVariantLevelID"),
                                text("fDocTypeID")}
                        .join(QLatin1Char('\t'));
        }
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get ISO Compliance Response"), error);
        ClearConnectionErrors();
    }
    // Without a match the first row is chosen. Rows read before an error stay in the list, so the
    // position can be valid after a box.
    const int position = rows.isEmpty() ? -1 : std::max(chosen, 0);
    dropDown.endFill(rows, position);
    return position;
}

RequirementInput RequirementInputOf(const ui::GridModel& grid, int row, int sortIndex)
{
    RequirementInput input;
    // Kept as the cell's text; SaveISORequirement decides whether it is a number it can use.
    input.requirementID = grid.cell(row, QStringLiteral("RequirementID"));
    input.title = grid.cell(row, QStringLiteral("RequirementTitle"));
    input.howImplemented = grid.cell(row, QStringLiteral("HowImplemented"));
    input.iso9001Clauses = grid.cell(row, QStringLiteral("ISO9001Clauses"));
    input.iso45001Clauses = grid.cell(row, QStringLiteral("ISO45001Clauses"));
    input.iso14001Clauses = grid.cell(row, QStringLiteral("ISO14001Clauses"));
    input.sortIndex = sortIndex;
    return input;
}

// Reads both tables whole and sorts their rows by requirement id. A requirement without clauses
// has empty clause rows in its entry, and a clause without its requirement makes an entry with an
// empty requirement row; the save and the delete take an empty row as one that was not there.
QHash<int, RequirementRowsAsRead> ReadISORequirementRows()
{
    QHash<int, RequirementRowsAsRead> rows;
    try {
        db::Connection& conn = gMainConnection();
        db::Recordset requirements;
        requirements.open(conn, QStringLiteral("SELECT * FROM tblZAV_ISORequirements"));
        for (; !requirements.eof(); requirements.moveNext())
            rows[requirements.value(QStringLiteral("ISORequirementID")).toInt()].requirement.row =
                requirements.rowValues();
        db::Recordset clauses;
        clauses.open(conn, QStringLiteral("SELECT * FROM tblZAV_ISOClauses"));
        for (; !clauses.eof(); clauses.moveNext()) {
            const int system = clauses.value(QStringLiteral("fZAVSystemID")).toInt();
            // The three places of clauses belong to systems 1 to 3, at index 0 to 2. Another
            // system has no place there, and DeleteISORequirement removes its rows by requirement
            // id.
            if (system >= 1 && system <= 3)
                rows[clauses.value(QStringLiteral("fRequirementID")).toInt()].clauses[size_t(system - 1)].row =
                    clauses.rowValues();
        }
    } catch (const std::exception&) {
        // No half-filled result: a row missing from it would look like one that does not exist in
        // the database.
        rows.clear();
    }
    return rows;
}

// Writes the requirement and its three clause rows together and returns the id it is stored under,
// or 0 when nothing was saved. The rows in read are compared with the database and then brought up
// to date, so the caller keeps them for its next save.
int SaveISORequirement(const RequirementInput& input, RequirementRowsAsRead& read)
{
    const QString title = storedText(input.title);
    // Checked before the permit and the transaction, so that there is nothing to undo.
    if (title.isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter the ISO Requirement."), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   kSaveTitle);
        return 0;
    }
    const Permit permit = kSaveISORequirement.open(kSaveTitle);
    if (!permit)
        return 0;
    const QString table = QStringLiteral("tblZAV_ISORequirements");
    // Undone with the transaction: the rows stay as the matrix read them.
    const RequirementRowsAsRead before = read;
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction transaction(conn);
        bool numeric = false;
        // " 12 " is taken as 12. An empty text, "abc", "0", "-3" or a number too large for an int
        // leads to the next free key, and so to a new requirement.
        const int given = input.requirementID.trimmed().toInt(&numeric);
        const int id = numeric && given > 0 ? given : int(db::nextKey(conn, table, QStringLiteral("ISORequirementID")));
        // A requirement deleted meanwhile is written again under its id.
        RowSave save(conn, table, {{QStringLiteral("ISORequirementID"), id}}, read.requirement);
        db::Recordset& rs = save.rs();
        rs.setValue(QStringLiteral("RequirementTitle"), title);
        save.setText(QStringLiteral("HowImplemented"), storedText(input.howImplemented));
        rs.setValue(QStringLiteral("SortIndex"), input.sortIndex);
        // Set at every save, because the matrix lists active requirements alone.
        rs.setValue(QStringLiteral("Active"), 1);
        save.update();
        // The layer may have taken the next free number for a new row.
        const int saved = rs.value(QStringLiteral("ISORequirementID")).toInt();

        // In the order of the system ids 1, 2 and 3, the same as c1, c2 and c3 in
        // ComplianceMatrixSql; a change to one needs the same change in the other.
        const QString texts[] = {input.iso9001Clauses, input.iso45001Clauses, input.iso14001Clauses};
        for (int system = 1; system <= 3; ++system) {
            RowAsRead& clauseRead = read.clauses[size_t(system - 1)];
            // A clause row the matrix did not find showed no clause numbers:
            // one added meanwhile without them is no other user's change.
            if (clauseRead.row.isEmpty())
                clauseRead.row = {{QStringLiteral("fRequirementID"), saved},
                                  {QStringLiteral("fZAVSystemID"), system},
                                  {QStringLiteral("fOfficeLocationID"), 0},
                                  {QStringLiteral("ISOClauseNos"), QStringLiteral("")}};
            // Keyed by saved and not by id: if the new row got another number, clauses under id
            // would belong to no requirement or to a wrong one.
            RowSave clause(conn, QStringLiteral("tblZAV_ISOClauses"),
                           {{QStringLiteral("fRequirementID"), saved}, {QStringLiteral("fZAVSystemID"), system}},
                           clauseRead);
            // Just a new clause row gets location 0; an existing one keeps the location it has.
            if (clause.adding())
                clause.rs().setValue(QStringLiteral("fOfficeLocationID"), 0);
            // Done for an empty text as well. The matrix leaves out a requirement that has no
            // clause row at all, so one saved without clause numbers needs its rows to be listed.
            clause.setText(QStringLiteral("ISOClauseNos"), storedText(texts[system - 1]));
            clause.update();
        }
        transaction.commit();
        return saved;
    } catch (const std::exception& error) {
        // A newer change met keeps its row as RowSave left it, for the next save.
        if (!read.requirement.changedMeanwhile)
            read.requirement = before.requirement;
        // Each row is judged by itself: with a newer change met in the second clause row, the
        // first and the third go back to their copies and the second keeps the newer values.
        for (size_t i = 0; i < read.clauses.size(); ++i)
            if (!read.clauses[i].changedMeanwhile)
                read.clauses[i] = before.clauses[i];
        ShowError(kSaveTitle, error);
        ClearConnectionErrors();
        return 0;
    }
}

// Deletes the requirement, its clauses and its document links in one transaction, so an exception
// at any step leaves all of them in place. The requirement row and the clauses of systems 1 to 3
// are checked against what the matrix showed before they go.
bool DeleteISORequirement(int requirementID, const RequirementRowsAsRead& read)
{
    // A row without an id was not stored yet; true lets the caller drop it from the grid.
    if (requirementID <= 0)
        return true;
    const Permit permit = kDeleteISORequirement.open(kDeleteTitle);
    if (!permit)
        return false;
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction transaction(conn);
        // The title as the matrix showed it, so that the user knows the name in the message even
        // when the stored one has been changed since.
        const QString title = read.requirement.value(QStringLiteral("RequirementTitle")).toString().trimmed();
        const QString changed = ChangedBeforeDeleteText(title.isEmpty() ? QStringLiteral("The ISO requirement")
                                                                        : QStringLiteral("The ISO requirement \"%1\"").arg(title));
        DeleteRowAsRead(conn, QStringLiteral("tblZAV_ISORequirements"),
                        {{QStringLiteral("ISORequirementID"), requirementID}}, read.requirement, changed);
        // Its clause numbers as the matrix showed them; one the matrix did
        // not show is another user's.
        for (int system = 1; system <= 3; ++system) {
            const QVariantMap key{{QStringLiteral("fRequirementID"), requirementID},
                                  {QStringLiteral("fZAVSystemID"), system}};
            // A copy, because read is const and an empty row is filled with its key below.
            RowAsRead clause = read.clauses[size_t(system - 1)];
            if (clause.row.isEmpty())
                clause.row = key;
            DeleteRowAsRead(conn, QStringLiteral("tblZAV_ISOClauses"), key, clause, changed);
        }
        // What is left of its clauses (none of systems 1 to 3) and its
        // document links go with it.
        conn.exec(QStringLiteral("DELETE FROM tblZAV_ISOClauses WHERE fRequirementID = ?"), {requirementID});
        // Without this the links would stay behind, and a requirement written again under the same
        // id would take them over.
        conn.exec(QStringLiteral("DELETE FROM tblZAV_ISOResponse WHERE fISORequirementID = ?"), {requirementID});
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        ShowError(kDeleteTitle, error);
        ClearConnectionErrors();
        return false;
    }
}

// Lists the documents for the link window: with showAll the whole register, each marked as linked
// to this requirement or not, otherwise the linked ones alone. The filter narrows either list to
// documents with the text in their code or title. After an error the items read so far are
// returned.
QList<ComplianceDocumentItem> GetISOComplianceDocuments(int requirementID, bool showAll, const QString& filter)
{
    LinksBusy busy;
    QList<ComplianceDocumentItem> items;
    try {
        db::Connection& conn = gMainConnection();
        const db::SqlDialect& d = conn.dialect();
        QueryParams bound;
        QString sql;
        if (showAll) {
            // The requirement is tested in the ON part of the join. In the WHERE part it would
            // drop the documents that are not linked, which this list has to show. "WHERE 1 = 1"
            // gives the filter's AND something to follow.
            sql = QStringLiteral("SELECT t.DocType, d.CatalogueID, d.DocCode, d.DocTitle, l.fISORequirementID"
                                 " FROM tblZAV_DocInfoRegister d"
                                 " INNER JOIN tblZAV_DocInfoTypes t ON t.DocTypeID = d.fDocTypeID"
                                 " LEFT JOIN tblZAV_ISOResponse l ON l.fDocInfoID = d.CatalogueID"
                                 " AND l.fISORequirementID = ")
                + bound.bind(requirementID) + QStringLiteral(" WHERE 1 = 1");
        } else {
            // Starts from the links, so every row read here is a linked document.
            sql = QStringLiteral("SELECT t.DocType, d.CatalogueID, d.DocCode, d.DocTitle, l.fISORequirementID"
                                 " FROM tblZAV_ISOResponse l"
                                 " INNER JOIN tblZAV_DocInfoRegister d ON d.CatalogueID = l.fDocInfoID"
                                 " INNER JOIN tblZAV_DocInfoTypes t ON t.DocTypeID = d.fDocTypeID"
                                 " WHERE l.fISORequirementID = ")
                + bound.bind(requirementID);
        }
        if (!filter.isEmpty()) {
            // Bound, and refused in words when it cannot be looked for.
            const QString inCode = ContainsCondition(d, QStringLiteral("d.DocCode"), filter, bound);
            const QString inTitle = ContainsCondition(d, QStringLiteral("d.DocTitle"), filter, bound);
            // The brackets keep the OR inside the filter; without them a match in the title would
            // bring in documents of other requirements.
            sql += QStringLiteral(" AND (%1 OR %2)").arg(inCode, inTitle);
        }
        sql += QStringLiteral(" ORDER BY %1, %2, %3, d.CatalogueID")
                   .arg(d.orderAsc(QStringLiteral("t.DocType")), d.orderAsc(QStringLiteral("d.DocCode")),
                        d.orderAsc(QStringLiteral("d.DocTitle")));
        QVariantList params;
        // Called after the last piece was added, as it takes the whole statement and fills params
        // for it.
        sql = bound.finish(sql, params);
        db::Recordset rs;
        rs.open(conn, sql, params);
        for (; !rs.eof(); rs.moveNext()) {
            const int id = rs.value(QStringLiteral("CatalogueID")).toInt();
            // A null converts to 0, so without the null test a document that is not linked would
            // count as linked for a requirement id of 0.
            const bool linked = rs.value(QStringLiteral("fISORequirementID")).toInt() == requirementID
                                && !rs.isNull(QStringLiteral("fISORequirementID"));
            // Two links to the same document give two rows, which the sort by CatalogueID puts
            // next to each other. They become one item, linked if either row is.
            if (!items.isEmpty() && items.last().catalogueID == id) {
                items.last().linked = items.last().linked || linked;
                continue;
            }
            const QString code = rs.text(QStringLiteral("DocCode"));
            const QString docTitle = rs.text(QStringLiteral("DocTitle"));
            // For example "QP-02 - Purchasing", or the title alone where there is no code.
            items.append({code.isEmpty() ? docTitle : code + QStringLiteral(" - ") + docTitle, id, linked});
        }
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get ISO Compliance Documents"), error);
        ClearConnectionErrors();
    }
    return items;
}

// Adds the link for the action "ADD", spelled exactly so, and removes it for any other action.
// Adding a link that exists or removing one that does not changes nothing and still gives true, so
// a repeated call does no harm.
bool UpdateISOComplianceDocument(int requirementID, int documentID, const QString& action)
{
    LinksBusy busy;
    const Permit permit = kUpdateISOComplianceDocument.open(kLinkTitle);
    if (!permit)
        return false;
    try {
        db::Connection& conn = gMainConnection();
        db::Recordset rs;
        // The same recordset answers whether the link exists and then serves to add or delete it.
        rs.open(conn, QStringLiteral("SELECT * FROM tblZAV_ISOResponse WHERE fISORequirementID = ? AND fDocInfoID = ?"),
                {requirementID, documentID});
        if (action == QLatin1String("ADD")) {
            if (rs.eof()) {
                rs.addNew();
                rs.setValue(QStringLiteral("fISORequirementID"), requirementID);
                rs.setValue(QStringLiteral("fDocInfoID"), documentID);
                rs.update();
            }
        } else if (!rs.eof()) {
            rs.deleteCurrent();
        }
        return true;
    } catch (const std::exception& error) {
        ShowError(kLinkTitle, error);
        ClearConnectionErrors();
        return false;
    }
}

}  // namespace zav
