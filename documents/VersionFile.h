#pragma once

#include "documents/DocumentRecord.h"

#include <QString>
#include <functional>
#include <memory>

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

// The file of a version made with its rows, whole or not at all: the source
// is checked before anything is stored (prepare, which may show boxes), the
// file put in place through a checked temporary file and recorded on the
// version row inside the rows' transaction, before it commits (place, which
// shows nothing), and taken back when that transaction does not commit.
// After the commit finish() writes the profile into it, gives it its
// read-only state by the version's status and opens it.
class NewVersionFile
{
public:
    NewVersionFile(VersionFileSource source, QWidget* owner);
    ~NewVersionFile();
    NewVersionFile(const NewVersionFile&) = delete;
    NewVersionFile& operator=(const NewVersionFile&) = delete;

    // False, after a box, when the source cannot give a file or a link.
    bool prepare();
    bool isLink() const { return !linkKind_.isEmpty(); }
    // In the rows' transaction, for the version the record now names. False
    // with `why` in words naming the folder or the cause, and nothing placed.
    bool place(DocumentRecord& document, QString& why);
    // The folder the last place() was to write ("" for a link), and the
    // title of the box its failure is told in.
    const QString& folder() const { return folder_; }
    const QString& failureTitle() const { return failureTitle_; }
    // The file that stopped place() because it was there already ("" for
    // none); overwrite() lets the next place() replace that one.
    const QString& existing() const { return existing_; }
    void overwrite(const QString& path) { overwrite_ = path; }
    // The rows' transaction did not commit: the file placed goes again.
    void takeBack();
    void finish(const DocumentRecord& document);

private:
    VersionFileSource source_;
    QWidget* owner_;
    QString from_;      // the file copied in
    QString linkKind_;  // a link's FileType instead of a copy
    QString linkTo_;
    QString extension_;
    QString failure_;
    QString failureTitle_;
    QString folder_;
    int controlled_ = 0;  // attributes of a controlled status
    bool profile_ = false;
    QString existing_;
    QString overwrite_;
    QString placed_;
    std::unique_ptr<class QTemporaryFile> empty_;
};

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
