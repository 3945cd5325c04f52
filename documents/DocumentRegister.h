#pragma once

#include "core/RowAsRead.h"
#include "documents/DocumentRecord.h"

#include <QString>
#include <QVariant>

// Adding documents, variants and versions to the register, their profile
// updates, code proposals and single-field access. None of them shows a
// message: each returns its failure value and the caller reports it.
namespace zav {

// The new CatalogueID (highest + 1) with the record's type, system, code and
// title and the history line "<date> New Document created by  <user>.";
// sets the record's FolderNo. -1 when nothing was added.
int AddDocument(DocumentRecord& document);
// The new variant level of the record's document (highest + 1), or -1.
int AddDocumentVariant(const DocumentRecord& document);
// Why the last AddDocument, AddDocumentVariant or AddDocumentVersion that
// failed did so, as the database or the program said it.
QString LastDocumentAddFailure();
// The level the next variant of a document would get, or -1.
int GetNextVariantLevel(int catalogueID);
// Adds a version to the record's variant at the next level (see
// GetNextVersionLevel), with the record's dates, approver, status and
// folder, the records folder of documented information and no file; sets
// the record's FileNameExt. The level, or "" when nothing was added (a level
// another user took meanwhile fails too).
QString AddDocumentVersion(DocumentRecord& document);
// "A" for a variant without versions; after the newest version's number the
// next number; "0" once any version was approved; else the next letter.
// The newest version is the latest created; among versions created at the
// same moment a number is newer than a letter and a higher level newer than
// a lower one ("10" after "9", "AA" after "Z"). The level is always above
// every level of its kind the variant has (a "0" dated before an approved
// letter version gives "1"). "" on failure.
QString GetNextVersionLevel(int catalogueID, int variantLevel);
// The letter level after `level`: B after A, J after H, P after N, AA after
// Z, BA after AZ, IA after HZ.
QString GetNextVersionLetter(const QString& level);

// The document, variant and version rows of a profile as its window read
// them (see RowAsRead); an empty row is one the window did not find.
struct DocumentRowsAsRead
{
    RowAsRead document;
    RowAsRead variant;
    RowAsRead version;
    // The variant's name as the window shows it (see StoreVariantName).
    QString variantName;
    bool variantNameChangedMeanwhile = false;

    // Another user changed a field of one of them that the save changes too.
    bool changedMeanwhile() const;
};
DocumentRowsAsRead ReadDocumentRowsAsRead(int catalogueID, int variantLevel, const QString& versionLevel);
// The same for the record a window shows (taken from a grid row read
// earlier): where the record shows a profile field otherwise than stored,
// what it shows is taken as read, so that a change stored since the grid was
// read is another user's, never written over.
DocumentRowsAsRead ReadDocumentRowsAsRead(const DocumentRecord& shown);

// The record a window shows with the profile fields of its document,
// variant and version as stored now (names of type, system and status
// included), the rest as shown; `read` then holds the rows it was taken from,
// for the window's next save. A row that is gone leaves its fields as shown.
DocumentRecord DocumentAsStored(const DocumentRecord& shown, DocumentRowsAsRead& read);

// Stores the edited profile of the record's version: the variant's people,
// priority, theme and review date, the version's dates, approver and status,
// the document's type, system, code and title, each change (from the rows as
// read) with its dated history line, and `note` (a re-approval) dated above
// them. The lines go in front of the history log as stored, so that lines
// another user stored meanwhile stay; only a log the user edited in the
// window (the record's Subject differing from the log as read) is written
// whole, against the log as read. Written only against the rows as read,
// which then hold the rows as written and the log as stored. A status the
// window does not offer for the stored one at the user's stored level (an
// APPROVED version back to DRAFT below an Administrator) is refused. An
// APPROVED or CERT FINAL status supersedes the variant's versions created on
// earlier days. All or nothing: false when anything failed, nothing stored
// then, gLastCommandError saying why; read.changedMeanwhile() tells when it
// was another user's change to the same fields. Below ZAV Officer as stored
// nothing is written.
bool UpdateDocumentProfile(const DocumentRecord& document, DocumentRowsAsRead& read, const QString& note = QString());
// Every version of the document to OBSOLETE; false (nothing changed) on
// failure, and below ZAV Officer as stored (gLastCommandError says so).
bool SetAllVersionsWorkStatus(int catalogueID);

// The code proposed for a new document of the type: the last document of
// the type (highest CatalogueID) with its numeric tail raised, or
// CompanyCode-QA-<proforma>-01 for the first; "" on failure.
QString GetNextDocumentCode(int docTypeID, const QString& codeProforma);

// One column of one row: written when a value is given (the result is the
// value as text), else read as text. "Certificate" reads a document's code
// and title, "SizeOnDisk" a version's size text. "" for a missing row, an
// unknown column, a Null value or a failed write.
QString GetOrSetDocumentField(int catalogueID, const QString& column, const QVariant& value = QVariant());
QString GetOrSetVariantField(int catalogueID, int variantLevel, const QString& column,
                             const QVariant& value = QVariant());
QString GetOrSetVersionField(int catalogueID, int variantLevel, const QString& versionLevel, const QString& column,
                             const QVariant& value = QVariant());

// "XXX-" (any case) in every document code becomes companyCode + "-"; a
// document without a code is left as it is. Every document or none, in one
// transaction: false when it failed, nothing changed then and
// gLastCommandError saying why.
bool ApplyCompanyCodeToDocCodes(const QString& companyCode);
// Versions whose RepositoryPath begins with oldFolder (exact case) get
// newFolder in its place; nothing below Administrator as stored.
void RebaseRepositoryPaths(const QString& oldFolder, const QString& newFolder);

}  // namespace zav
