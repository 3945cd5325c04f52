#pragma once

#include "core/RowAsRead.h"
#include "lists/ListControl.h"

#include <QHash>
#include <array>

#include <QList>
#include <QString>
#include <QStringList>

// The compliance matrix: requirements, their clause numbers in ISO 9001,
// ISO 45001 and ISO 14001 (systems 1, 2 and 3) and the controlling
// documents that answer them. Every routine works on the main connection
// and reports its own failures.
namespace zav {

namespace db {
class SqlDialect;
}

namespace ui {
class GridModel;
}

// True while the link list is filled or a link is written: the link
// dialog's tick handlers then write nothing.
extern bool gISOLinksBusy;

// The first twelve columns of the matrix grid, as GetISOComplianceMatrix
// fills them.
inline constexpr int kMatrixRowFields = 12;

// Refills the matrix: one row per active requirement that has clause rows,
// by title, with one controlling document (own register: the linked
// document with an APPROVED or CERT FINAL version of lowest code, then
// title, at its highest such variant; vault: the vault document of the
// lowest linked id while it has such a version). Returns the row of
// `requirementID`, else 0, -1 for an empty grid.
int GetISOComplianceMatrix(ui::GridModel& grid, int requirementID);
// The statements of the matrix, in the dialect given: the requirements in
// the grid's order, then their documents by requirement (a requirement's
// first row is its document).
QStringList ComplianceMatrixSql(bool vault, const db::SqlDialect& dialect);

// Refills the controlling-document drop-down of a requirement with its
// linked documents of the own register that have an APPROVED or CERT FINAL
// version, each once at its highest such variant, by code and title; the
// row of catalogueID (and variantLevel when it matches) current, else the
// first. Columns CatalogueID, DocCode, DocTitle, FileNameExt, FileType,
// FileRepository, FolderNo, ExternalPath, VariantLevel, CategoryID.
// Returns the current row, -1 for none.
int GetISOComplianceResponse(ListControl dropDown, int requirementID, int catalogueID, int variantLevel);

// A matrix row as a save takes it from the grid.
struct RequirementInput
{
    QString requirementID;  // the cell: "" or 0 for a new requirement
    QString title;
    QString howImplemented;
    QString iso9001Clauses;
    QString iso45001Clauses;
    QString iso14001Clauses;
    int sortIndex = 0;  // the row's place below the first visible row
};
RequirementInput RequirementInputOf(const ui::GridModel& grid, int row, int sortIndex);

// A requirement's row and its clause rows of systems 1, 2 and 3 as the
// matrix read them (see RowAsRead); empty ones were not there.
struct RequirementRowsAsRead
{
    RowAsRead requirement;
    std::array<RowAsRead, 3> clauses;
};
// Every requirement's rows as stored, by ISORequirementID: read before the
// matrix is filled, so that a change stored in between is another user's.
// Empty on a failure (a save then refuses to write, saying so).
QHash<int, RequirementRowsAsRead> ReadISORequirementRows();

// Stores the requirement and its three clause rows in one transaction; a
// new one gets the highest id + 1. Stored rows are written only against
// `read` (then the rows as written): what another user changed meanwhile is
// never overwritten; a save that meets it is refused (read tells which with
// changedMeanwhile). Administrators only; a requirement needs its title.
// Returns the id, 0 when nothing was stored (after a box).
int SaveISORequirement(const RequirementInput& input, RequirementRowsAsRead& read);
// Deletes a requirement with its clause rows and links, all or nothing,
// against its rows as the matrix read them: one another user changed
// meanwhile stays, and a box names it by its title. Administrators only.
// False after a box.
bool DeleteISORequirement(int requirementID, const RequirementRowsAsRead& read);

// One document of the link dialog's list.
struct ComplianceDocumentItem
{
    QString text;  // "<code> - <title>", the title alone without a code
    int catalogueID = 0;
    bool linked = false;  // linked to the requirement asked for
};
// The own register's documents for the link dialog: with showAll every
// document (any work status), ticked where linked to the requirement;
// otherwise the requirement's linked ones. The filter text, as typed,
// narrows to codes or titles that contain it. By type, code and title.
// A failure shows its box and returns the items read so far.
QList<ComplianceDocumentItem> GetISOComplianceDocuments(int requirementID, bool showAll, const QString& filter);

// "ADD" makes sure the link exists, anything else removes it. documentID
// is an own CatalogueID or a negated vault one. Administrators only. False
// when the link could not be changed (after a box).
bool UpdateISOComplianceDocument(int requirementID, int documentID, const QString& action);

}  // namespace zav
