#pragma once

#include "documents/DocumentRecord.h"

#include <QString>
#include <functional>

class QWidget;

// The file of a new version: made from a new Office document, the type's
// approved template, a copy of the selected document, an imported file, or
// a link to an outside file, folder or web address; recorded on the version
// row, given its read-only state by the version's status, and opened.
namespace zav {

// Where the file comes from: the details dialog's source options.
enum DocSourceOption : int {
    kSourceNone = -1,
    kSourceNewOffice = 0,
    kSourceTemplate = 1,
    kSourceCopy = 2,
    kSourceImport = 3,
    kSourceLink = 4,
};

struct VersionFileSource
{
    int option = kSourceNone;
    QString officeKind = {};    // the kinds list's text
    QString templatePath = {};  // the type's TemplatePath
    // The document selected in the documents grid: its ExternalPath, and
    // its own file (GetDocumentFilePath with its message, no web address).
    QString selectedExternalPath = {};
    std::function<QString()> selectedFilePath = {};
    QString typedPath = {};  // the path box, as typed
};

// Read-only when the bit 1 is set (the system keeps no hidden flag apart
// from the name).
inline constexpr int kAttrHiddenReadOnly = 3;
void SetDocumentFileAttributes(const QString& path, int attributes);

// "<records>/Folder <n>/<catalogue file name><FileNameExt>", without an
// extension.
QString VersionFileBase(const DocumentRecord& document);
// The version's own file in its repository: FileRepository + "Folder <n>/"
// + catalogue file name + FileNameExt + FileType.
QString VersionFilePath(const DocumentRecord& document);

// Why the version's file cannot be kept in its folder: the records folder
// cannot be reached, or this account cannot write the version's folder (or,
// not made yet, the folder it would be made in); "" when it can.
QString VersionFolderFault(const DocumentRecord& document);
// The same said in a box titled `title`; else the folder made when missing.
// True when the version's folder is there to take its file.
bool VersionFolderReady(const DocumentRecord& document, const QString& title);

// Puts the file of the version the record names in place (or links it),
// records FileType, SizeOnDisk and ExternalPath on the version row (in one
// write) and in the record, and opens the result. Failures are warned about
// and leave the version without a file: a file the row cannot record is
// removed again; a No to the overwrite question ends it quietly.
void CreateVersionFile(DocumentRecord& document, const VersionFileSource& source, QWidget* owner);

// The record's profile into an Office file (nothing for other files); the
// file is left writable. A staged copy names the file it will become in
// namedAs, whose kind counts.
void WriteDocumentOfficeProperties(const DocumentRecord& document, const QString& path,
                                   const QString& namedAs = QString());

// Opens a read-only copy of the template from "ZAV Local Documents".
void PreviewTemplate(const QString& templatePath, QWidget* owner);

}  // namespace zav
