/*
 * Gives a document version its file: copies or links a source, records the result on the version's
 * database row and opens it. CreateVersionFile drives the steps: permit and folder are checked,
 * prepare() picks the source once, place() copies and records inside a transaction, and finish()
 * runs only after the commit. When place() meets a file already there, the transaction ends before
 * the user is asked, and place() then runs again. The plan made by prepare() stays in
 * NewVersionFile's members, and placed_ names the copy that takeBack() would remove. The other
 * functions build paths, set file modes, fill in Office properties and preview templates.
 */
#include "documents/VersionFile.h"

#include "core/AccessRights.h"
#include "core/FileOps.h"
#include "core/FileServices.h"
#include "core/Connections.h"
#include "core/Globals.h"
#include "core/RecordsLocation.h"
#include "core/TextHelpers.h"
#include "documents/DocumentFormat.h"
#include "documents/DocumentRegister.h"
#include "documents/DocumentsShared.h"
#include "documents/OfficeDocuments.h"
#include "documents/OfficeProperties.h"
#include "documents/PdfConversion.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"
#include "platform/sys/ReplaceFile.h"
#include "platform/sys/SharedFolder.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"
#include "users/UserAccounts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <optional>

namespace zav {

namespace {

void warn(const QString& text, const QString& title)
{
    ui::msgBox(text, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
}

// The comparison is exact and case-sensitive, so "Approved" would not count. finish() uses the
// answer to decide whether a file gets its controlled attributes or stays writable.
bool isControlledStatus(const QString& status)
{
    return status == QLatin1String("APPROVED") || status == QLatin1String("CERT FINAL");
}

// Bytes in a folder and everything under it; what cannot be read counts
// nothing.
qint64 folderBytes(const QString& folder)
{
    qint64 total = 0;
    // FollowSymlinks is not asked for, so linked folders are not entered and a link leading back
    // up the tree cannot make the walk endless. Hidden and system files are counted too.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// The Yes or No of "A filename already exists for this Document."; true
// when the copy may go ahead.
bool mayOverwrite(const QString& target)
{
    // The file may have gone since place() reported it; then there is nothing to ask about and the
    // copy may go ahead.
    if (!QFileInfo::exists(target))
        return true;
    return ui::msgBox(QStringLiteral("A filename already exists for this Document.\r\nDo you wish to overwrite it?"),
                      ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("ZAV - Document File Exists"))
        == ui::Answer::Yes;
}

QString cleanTypedPath(const QString& typed)
{
    return ReplaceTabs(typed.trimmed(), QString());
}

}  // namespace


void SetDocumentFileAttributes(const QString& path, int attributes)
{
    // A link's mode is the mode of what it leads to, maybe outside the records.
    if (IsLinkedFile(path))
        return;
    // Qt reports the current user's rights beside the owner's, and on Unix both sets map to the
    // owner bits when written back. Left in, WriteUser would keep the file writable although
    // WriteOwner is cleared below.
    QFile::Permissions mode =
        QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    // Read-only takes the write bit from everyone, while the other branch gives it back to the
    // owner alone. A file at 0664 becomes 0444 and, made normal again, 0644: the group's write
    // right does not return.
    if (attributes & kAttrReadOnly)
        mode &= ~(QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    else
        mode |= QFileDevice::WriteOwner | QFileDevice::ReadOwner;
    QFile::setPermissions(path, mode);
}

QString VersionFileBase(const DocumentRecord& d)
{
    // The records path is joined without a separator, so it must already end in a slash.
    return gDocInfoRecordsPath + QStringLiteral("Folder %1/").arg(d.FolderNo) + RetrieveCatalogFileName(d.CatalogueID)
        + d.FileNameExt;
}

QString VersionFilePath(const DocumentRecord& d)
{
    QString repository = d.FileRepository;
    // Backslashes are turned first so that the test for a closing slash sees one form:
    // "D:\Records" with folder 7 gives "D:/Records/Folder 7/...". An empty repository gets no
    // slash, which leaves a relative path instead of one from the root.
    repository.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!repository.isEmpty() && !repository.endsWith(QLatin1Char('/')))
        repository += QLatin1Char('/');
    return repository + QStringLiteral("Folder %1/").arg(d.FolderNo) + RetrieveCatalogFileName(d.CatalogueID)
        + d.FileNameExt + d.FileType;
}

// A version's file, and the properties written into it, are made in the
// document's details dialog, from ZAV Officer; an approved version's file
// is replaced by an Administrator alone.
const LevelLimit kWriteDocumentOfficeProperties{"WriteDocumentOfficeProperties", kLevelOfficer, Writes::filesOnly()};
const LevelLimit kCreateVersionFile{"CreateVersionFile", kLevelOfficer, Writes{"tblZAV_DocInfoRegisterVersions"}};
const LevelLimit kCreateApprovedVersionFile{"CreateVersionFile (an approved version)", kLevelAdministrator, Writes{"tblZAV_DocInfoRegisterVersions"}};

namespace {

// Whether the version is stored approved. Unreadable, it is not shown to
// be: the version row then takes no file either, and the file is not kept.
bool versionStoredApproved(const DocumentRecord& d)
{
    db::Connection& conn = gMainConnection();
    // Within the rows' transaction a failed read is undone alone.
    std::optional<db::Transaction> read;
    if (conn.inTransaction())
        read.emplace(conn);
    try {
        // The stored status decides which permit is needed, not the record's WorkStatus, which may
        // differ from the row. With no such row the value is invalid and the version counts as not
        // approved.
        const QVariant status =
            db::scalar(conn,
                       QStringLiteral("SELECT fWorkStatusID FROM tblZAV_DocInfoRegisterVersions WHERE fCatalogueID = ? "
                                      "AND fVariantLevelID = ? AND VersionLevel = ?"),
                       {d.CatalogueID, d.VariantLevel, d.VersionLevel});
        return status.isValid() && status.toInt() == kApproved;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void WriteDocumentOfficeProperties(const DocumentRecord& d, const QString& path, const QString& namedAs)
{
    const Permit permit = kWriteDocumentOfficeProperties.open(QStringLiteral("ZAV - Document Properties"));
    if (!permit)
        return;
    // Done before the kind is looked at, so a file that is not an Office document is left writable
    // as well. Without the permit the file's mode is not touched.
    SetDocumentFileAttributes(path, kAttrNormal);
    // A staged copy may carry a temporary name that says nothing of its kind, so the name it will
    // get is used when there is one.
    const QString kind = GetOfficeAppKind(namedAs.isEmpty() ? path : namedAs);
    if (kind.isEmpty())
        return;
    OfficePropertiesRecord r;
    r.AppKind = kind;
    r.FilePath = path;
    r.NamedAs = namedAs;
    r.Title = d.Title;
    r.DocumentCode = d.Number;
    r.Author = d.Author;
    // The role is looked up through the author's name, the only key passed here.
    r.AuthorsTitle = GetUserField(QStringLiteral("UserRole"), std::nullopt, std::nullopt, d.Author);
    r.Variant = QString::number(d.VariantLevel);
    r.Version = d.VersionLevel;
    r.VersionDate = d.DateCreated;
    r.ApprovalDate = d.DateApproved;
    r.Category = d.CategoryName;
    r.CatalogNo = RetrieveCatalogFileName(d.CatalogueID);
    UpdateOfficeProperties(r);
}

QString VersionFolderFault(const DocumentRecord& d)
{
    // The root is tested first, so an unreachable records folder is reported as such and not as a
    // fault of the version's folder beneath it.
    if (const QString fault = RecordsRootFault(); !fault.isEmpty())
        return fault;
    return sys::whyThisAccountCannotWrite(gDocInfoRecordsPath + QStringLiteral("Folder %1").arg(d.FolderNo));
}

bool VersionFolderReady(const DocumentRecord& d, const QString& title)
{
    if (const QString fault = VersionFolderFault(d); !fault.isEmpty()) {
        warn(fault, title);
        return false;
    }
    const QString folder = gDocInfoRecordsPath + QStringLiteral("Folder %1").arg(d.FolderNo);
    // CreateFolderPath gives an empty text when the folder could not be made.
    return QFileInfo(folder).isDir() || !CreateFolderPath(folder).isEmpty();
}

namespace {

const char* const kNotRecorded =
    "The file of this Version could not be recorded in the register, so it was not kept: the Version has no file yet.";

}  // namespace

NewVersionFile::NewVersionFile(VersionFileSource source, QWidget* owner) : source_(std::move(source)), owner_(owner) {}

// Defined here, where QTemporaryFile is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
NewVersionFile::~NewVersionFile() = default;

// Only fills in the plan that place() and finish() follow: either from_ with its extension,
// attributes and failure text, or linkTo_ with its kind. Nothing is copied or recorded yet, so a
// refusal leaves nothing to undo. It is called once, while place() may run several times on the
// same plan.
bool NewVersionFile::prepare()
{
    const QString importTitle = QStringLiteral("ZAV - Import Document");
    // `controlled` holds the attributes for an approved or final version, and `profile` says
    // whether finish() writes the record's properties into the copy.
    const auto copyOf = [&](const QString& path, int controlled, bool profile, const QString& failure,
                            const QString& title) {
        from_ = path;
        extension_ = GetPathPart(path, QStringLiteral("FILETYPE"));
        controlled_ = controlled;
        profile_ = profile;
        failure_ = failure;
        failureTitle_ = title;
        return true;
    };
    // A kind that is not empty is what makes isLink() true, and with it place() records the target
    // without copying and finish() opens it where it is.
    const auto linkTo = [&](const QString& target, const QString& kind) {
        linkTo_ = target;
        linkKind_ = kind;
        return true;
    };
    const auto refuse = [](const QString& text, const QString& title) {
        warn(text, title);
        return false;
    };
    const QString invalid = QStringLiteral("Please select a valid file or Folder.");
    switch (source_.option) {
    case kSourceNewOffice: {
        const QString kind = source_.officeKind;
        const QString title = QStringLiteral("ZAV - Create Blank Office Document");
        if (OfficeKindExtension(kind).isEmpty())
            return refuse(QStringLiteral("Zavora cannot create a new document of this kind (%1).").arg(kind),
                          QStringLiteral("DVX - Create Office Template"));
        const QString failure = QStringLiteral("A new %1 document could not be created.").arg(kind);
        if (kind == QLatin1String("Notepad")) {
            // An empty temporary file serves as the source. It is held in a member because
            // QTemporaryFile deletes its file when destroyed, and place() copies it only later.
            empty_ = std::make_unique<QTemporaryFile>();
            if (!empty_->open())
                return refuse(failure + QStringLiteral("\r\n\r\n") + empty_->errorString(), title);
            copyOf(empty_->fileName(), kAttrNormal, false, failure, title);
            // Must follow copyOf, which has just taken the extension from the temporary file's own
            // name.
            extension_ = QStringLiteral(".txt");
            return true;
        }
        const QString blank = BlankOfficeDocumentPath(kind);
        if (!QFileInfo(blank).isFile())
            return refuse(QStringLiteral("The blank %1 document of Zavora is not installed:\r\n%2").arg(kind, blank), title);
        // A new document stays writable whatever its status: it is yet to be written.
        return copyOf(blank, kAttrNormal, true, failure, title);
    }
    case kSourceTemplate: {
        const QString title = QStringLiteral("ZAV - New Document");
        if (!QFileInfo(source_.templatePath).isFile())
            return refuse(QStringLiteral("The Template file for this Document Type could not be found."), title);
        // This locks the template itself, not the copy, whose attributes are set in finish().
        SetDocumentFileAttributes(source_.templatePath, kAttrHiddenReadOnly);
        return copyOf(source_.templatePath, kAttrHiddenReadOnly, true,
                      QStringLiteral("The Template file for this Document Type could not be copied."), title);
    }
    case kSourceCopy: {
        // The external path goes before the document's own file. A web address or a folder becomes
        // a link, while a file is copied in without the profile. An external path that leads
        // nowhere is refused; the own file is not tried instead.
        const QString external = source_.selectedExternalPath;
        const QString failure = QStringLiteral("Source file could not be copied.");
        if (IsWebAddress(external))
            return linkTo(external, QStringLiteral("URL"));
        if (!external.isEmpty()) {
            const QFileInfo info(external);
            if (info.isFile())
                return copyOf(external, kAttrReadOnly, false, failure, importTitle);
            if (info.isDir())
                return linkTo(external, QStringLiteral("FLDR"));
            return refuse(invalid, importTitle);
        }
        // Asked for only when there is no external path, since the callback may show a message of
        // its own. A callback that was not set counts as no file.
        const QString own = source_.selectedFilePath ? source_.selectedFilePath() : QString();
        const QFileInfo info(own);
        if (!own.isEmpty() && info.isFile())
            return copyOf(own, kAttrHiddenReadOnly, true, failure, importTitle);
        if (!own.isEmpty() && info.isDir())
            return linkTo(own, QStringLiteral("FLDR"));
        return refuse(QStringLiteral("The selected ZAV Document is not valid."), QStringLiteral("ZAV - Copy Document"));
    }
    case kSourceImport: {
        const QString path = cleanTypedPath(source_.typedPath);
        const QFileInfo info(path);
        // Unlike a copy of an external file, an imported one gets the record's profile. A folder
        // cannot be copied in and is linked instead.
        if (!path.isEmpty() && info.isFile())
            return copyOf(path, kAttrReadOnly, true, QStringLiteral("Source file could not be copied."), importTitle);
        if (!path.isEmpty() && info.isDir())
            return linkTo(path, QStringLiteral("FLDR"));
        return refuse(invalid, importTitle);
    }
    case kSourceLink: {
        const QString path = cleanTypedPath(source_.typedPath);
        const QFileInfo info(path);
        // The address is tested before the file system, so a web address is not refused for being
        // neither a file nor a folder.
        if (IsWebAddress(path))
            return linkTo(path, QStringLiteral("URL"));
        if (!path.isEmpty() && info.isFile())
            return linkTo(path, GetPathPart(path, QStringLiteral("FILETYPE")));
        if (!path.isEmpty() && info.isDir())
            return linkTo(path, QStringLiteral("FLDR"));
        return refuse(invalid, QStringLiteral("ZAV - Link Document"));
    }
    default:
        return refuse(QStringLiteral("Please select a valid file, Folder or Web address."),
                      QStringLiteral("ZAV - Create Document"));
    }
}

bool NewVersionFile::place(DocumentRecord& d, QString& why)
{
    // Cleared on each call, because the caller reads existing() after a failure to tell a file in
    // the way from other causes, and an answer from an earlier attempt would mislead it.
    existing_.clear();
    folder_.clear();
    // Checked again here because place() can be called without CreateVersionFile. openTelling
    // passes the refusal to `why` in place of a box, as no question may wait on the user while the
    // transaction is open.
    const Permit permit = (versionStoredApproved(d) ? kCreateApprovedVersionFile : kCreateVersionFile).openTelling(why);
    if (!permit)
        return false;
    // A copy keeps the title chosen by prepare(), so its failures are told under the name of its
    // source; a link gets the general one.
    failureTitle_ = isLink() || failureTitle_.isEmpty() ? QStringLiteral("ZAV - Create Document") : failureTitle_;
    if (isLink()) {
        const QFileInfo info(linkTo_);
        // Sizes are in units of 1000 bytes: 2,500,000 bytes are stored as 2500. For a web address
        // the value stays invalid, and then neither the row's SizeOnDisk nor the record's FileSize
        // is changed.
        QVariant size;
        if (linkKind_ == QLatin1String("FLDR"))
            size = double(folderBytes(linkTo_)) / 1000.0;
        else if (info.isFile())
            size = double(info.size()) / 1000.0;
        if (!docshared::storeVersionFile(d.CatalogueID, d.VariantLevel, d.VersionLevel, linkTo_, linkKind_, size)) {
            why = QString::fromLatin1(kNotRecorded);
            return false;
        }
        // The record follows only once the row is written, so a failed write leaves it as it was.
        d.ExternalPath = linkTo_;
        d.FileType = linkKind_;
        if (size.isValid())
            d.FileSize = size.toString();
        return true;
    }
    folder_ = gDocInfoRecordsPath + QStringLiteral("Folder %1").arg(d.FolderNo);
    if (const QString fault = VersionFolderFault(d); !fault.isEmpty()) {
        why = fault;
        return false;
    }
    if (!QFileInfo(folder_).isDir() && CreateFolderPath(folder_).isEmpty()) {
        why = QStringLiteral("The folder %1 could not be made.").arg(folder_);
        return false;
    }
    const QString target = VersionFileBase(d) + extension_;
    // A Yes covers exactly the path that was asked about. If the target differs on the next
    // attempt, for instance through another catalogue name, the call stops here again and the user
    // is asked anew.
    if (QFileInfo::exists(target) && target != overwrite_) {
        existing_ = target;
        why = QStringLiteral("A filename already exists for this Document:\r\n%1").arg(target);
        return false;
    }
    // The old file stays until a whole, checked copy takes its place.
    sys::FileReplacement copy;
    if (!copy.prepare(from_, target) || !copy.commit()) {
        why = failure_ + QStringLiteral("\r\n\r\n") + copy.error();
        return false;
    }
    // Noted before the row is written, so that takeBack() can remove the copy if that write, or
    // later the commit, fails.
    placed_ = target;
    const QString type = GetPathPart(target, QStringLiteral("FILETYPE"));
    const double size = double(QFileInfo(target).size()) / 1000.0;
    // The empty external path replaces whatever the row held, so the version no longer counts as a
    // link.
    if (!docshared::storeVersionFile(d.CatalogueID, d.VariantLevel, d.VersionLevel, QString(), type, size)) {
        takeBack();
        failureTitle_ = QStringLiteral("ZAV - Create Document");
        why = QString::fromLatin1(kNotRecorded);
        return false;
    }
    d.FileType = type;
    d.FileSize = QVariant(size).toString();
    return true;
}

// Clearing placed_ makes a second call harmless, as when place() has already taken the file back
// itself. For a link placed_ is empty and nothing is deleted.
void NewVersionFile::takeBack()
{
    if (placed_.isEmpty())
        return;
    // Some systems will not delete a read-only file, so it is made writable first.
    SetDocumentFileAttributes(placed_, kAttrNormal);
    QFile::remove(placed_);
    placed_.clear();
}

void NewVersionFile::finish(const DocumentRecord& d)
{
    if (isLink()) {
        ShellOpenFile(owner_, linkTo_, kShowMaximized);
        return;
    }
    if (placed_.isEmpty())
        return;
    // The properties go in before the attributes are set, because writing them needs a writable
    // file and leaves it writable. In the other order an approved document would end up open to
    // changes.
    if (profile_)
        WriteDocumentOfficeProperties(d, placed_);
    // A template copy with status APPROVED gets kAttrHiddenReadOnly and so becomes read-only; with
    // any status that is not controlled it stays writable.
    SetDocumentFileAttributes(placed_, isControlledStatus(d.WorkStatus) ? controlled_ : kAttrNormal);
    ShellOpenFile(owner_, placed_, kShowMaximized);
}

void CreateVersionFile(DocumentRecord& d, const VersionFileSource& source, QWidget* owner)
{
    const QString title = QStringLiteral("ZAV - Create Document");
    // Asked before any other box, so that a user without the right is not led through the source
    // checks first.
    const Permit permit = (versionStoredApproved(d) ? kCreateApprovedVersionFile : kCreateVersionFile).open(title);
    if (!permit)
        return;
    // A link keeps nothing in the records folder; a file is kept only where
    // the records folder is there and this account can write the version's
    // folder (made under the root, never the root itself).
    if (source.option != kSourceLink && !VersionFolderReady(d, title))
        return;
    NewVersionFile file(source, owner);
    if (!file.prepare())
        return;
    // Runs until the file is placed, another fault is told or the user says No. If the target
    // exists, the first pass fails with existing() set; after a Yes, overwrite() names that path
    // and the second pass replaces it.
    for (;;) {
        QString why;
        bool placed = false;
        try {
            // Lives only inside the try block, so when place() fails it ends uncommitted before
            // any box is shown.
            db::Transaction transaction(gMainConnection());
            placed = file.place(d, why);
            if (placed)
                transaction.commit();
        } catch (const std::exception&) {
            // Reached also when the commit itself fails after a successful place(); the copy must
            // then go, since no row records it.
            ClearConnectionErrors();
            file.takeBack();
            placed = false;
            why = QString::fromLatin1(kNotRecorded);
        }
        if (placed)
            break;
        // Without a file in the way the cause cannot be settled by a question, so it is told and
        // the attempt ends.
        if (file.existing().isEmpty()) {
            warn(why, file.failureTitle());
            return;
        }
        // Asked with nothing held; a No ends it quietly.
        if (!mayOverwrite(file.existing()))
            return;
        file.overwrite(file.existing());
    }
    file.finish(d);
}

void PreviewTemplate(const QString& templatePath, QWidget* owner)
{
    if (!QFileInfo(templatePath).isFile())
        return;
    ui::WaitCursor wait;
    // The template is opened as a local copy, so nothing done in the viewer reaches the original.
    // A folder that cannot be made shows up below as a failed copy.
    const QString local = gCommonDocumentsPath + QStringLiteral("ZAV Local Documents");
    if (!QFileInfo(local).isDir())
        CreateFolderPath(local);
    const QString copy = local + QLatin1Char('/') + QFileInfo(templatePath).fileName();
    if (CopyFileOrFolder(templatePath, copy, kAttrReadOnly, true) && QFileInfo(copy).isFile()) {
        ShellOpenFile(owner, copy, kShowMaximized);
        return;
    }
    warn(QStringLiteral("Sorry. There was a problem previewing the Approved Template."),
         QStringLiteral("ZAV - Preview Template"));
}

namespace docshared {

// Writes the file's details onto an existing version row in a transaction of its own, nested when
// the caller already has one open, as in place(). A missing row or a database error gives false,
// on which the caller must drop the file it placed.
bool storeVersionFile(int catalogueID, int variantLevel, const QString& versionLevel, const QString& externalPath,
                      const QString& fileType, const QVariant& sizeKB, const QString& repository)
{
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction transaction(conn);
        db::Recordset rs;
        rs.open(conn,
                QStringLiteral("SELECT * FROM tblZAV_DocInfoRegisterVersions WHERE fCatalogueID = ?"
                               " AND fVariantLevelID = ? AND ")
                    + conn.dialect().sameValue(QStringLiteral("VersionLevel"), QStringLiteral("?")),
                {catalogueID, variantLevel, versionLevel});
        if (rs.eof())
            return false;
        // Written even when empty, which is how a stored file clears an earlier link. An invalid
        // size, by contrast, leaves the stored SizeOnDisk alone.
        rs.setValue(QStringLiteral("ExternalPath"), externalPath);
        rs.setValue(QStringLiteral("FileType"), fileType);
        if (sizeKB.isValid())
            rs.setValue(QStringLiteral("SizeOnDisk"), sizeKB);
        // Only fills a blank: a repository already on the row is kept, because it tells where that
        // version's file is looked for.
        if (!repository.isEmpty() && rs.text(QStringLiteral("RepositoryPath")).trimmed().isEmpty())
            rs.setValue(QStringLiteral("RepositoryPath"), repository);
        rs.update();
        transaction.commit();
        return true;
    } catch (const std::exception&) {
        ClearConnectionErrors();
        return false;
    }
}

}  // namespace docshared

}  // namespace zav
