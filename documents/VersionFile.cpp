#include "documents/VersionFile.h"

#include "core/AccessRights.h"
#include "core/FileOps.h"
#include "core/FileServices.h"
#include "core/Connections.h"
#include "core/Globals.h"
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
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"
#include "users/UserAccounts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace zav {

namespace {

void warn(const QString& text, const QString& title)
{
    ui::msgBox(text, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
}

bool isControlledStatus(const QString& status)
{
    return status == QLatin1String("APPROVED") || status == QLatin1String("CERT FINAL");
}

// Bytes in a folder and everything under it; what cannot be read counts
// nothing.
qint64 folderBytes(const QString& folder)
{
    qint64 total = 0;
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
    if (!QFileInfo::exists(target))
        return true;
    return ui::msgBox(QStringLiteral("A filename already exists for this Document.\r\nDo you wish to overwrite it?"),
                      ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("ZAV - Document File Exists"))
        == ui::Answer::Yes;
}

class Recorder
{
public:
    Recorder(DocumentRecord& document, QWidget* owner) : d_(document), owner_(owner) {}

    // The file put in place and its record on the version row are one: when
    // the row cannot take it, the file goes again and the user is told.
    bool file(const QString& path)
    {
        const QString type = GetPathPart(path, QStringLiteral("FILETYPE"));
        const double size = double(QFileInfo(path).size()) / 1000.0;
        if (!record(QString(), type, size)) {
            SetDocumentFileAttributes(path, kAttrNormal);
            QFile::remove(path);
            return false;
        }
        d_.FileType = type;
        d_.FileSize = QVariant(size).toString();
        return true;
    }
    bool link(const QString& target, const QString& kind)
    {
        const QFileInfo info(target);
        QVariant size;
        if (kind == QLatin1String("FLDR"))
            size = double(folderBytes(target)) / 1000.0;
        else if (info.isFile())
            size = double(info.size()) / 1000.0;
        if (!record(target, kind, size))
            return false;
        d_.ExternalPath = target;
        d_.FileType = kind;
        if (size.isValid())
            d_.FileSize = size.toString();
        return true;
    }
    void open(const QString& target) { ShellOpenFile(owner_, target, kShowMaximized); }

private:
    bool record(const QString& external, const QString& type, const QVariant& size)
    {
        if (docshared::storeVersionFile(d_.CatalogueID, d_.VariantLevel, d_.VersionLevel, external, type, size))
            return true;
        warn(QStringLiteral("The file of this Version could not be recorded in the register, so it was not kept:"
                            " the Version has no file yet."),
             QStringLiteral("ZAV - Create Document"));
        return false;
    }

    DocumentRecord& d_;
    QWidget* owner_;
};

// A copy of a file into the version's place: asked about first when the
// target exists; attributes by the status; the profile written when asked.
void copyIn(DocumentRecord& d, Recorder& record, const QString& source, const QString& base, int controlledAttributes,
            bool writeProfile, const QString& failure, const QString& failureTitle)
{
    const QString target = base + GetPathPart(source, QStringLiteral("FILETYPE"));
    if (!mayOverwrite(target))
        return;
    // The old file stays until a whole, checked copy takes its place; the
    // profile goes into the copy before that, so that what is renamed in is
    // the file the row will name.
    sys::FileReplacement copy;
    if (!copy.prepare(source, target)) {
        warn(failure + QStringLiteral("\r\n\r\n") + copy.error(), failureTitle);
        return;
    }
    if (writeProfile)
        WriteDocumentOfficeProperties(d, copy.stagedPath(), target);
    SetDocumentFileAttributes(copy.stagedPath(),
                              isControlledStatus(d.WorkStatus) ? controlledAttributes : kAttrNormal);
    if (!copy.commit()) {
        warn(failure + QStringLiteral("\r\n\r\n") + copy.error(), failureTitle);
        return;
    }
    if (record.file(target))
        record.open(target);
}

QString cleanTypedPath(const QString& typed)
{
    return ReplaceTabs(typed.trimmed(), QString());
}

}  // namespace


void SetDocumentFileAttributes(const QString& path, int attributes)
{
    QFile::Permissions mode =
        QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    if (attributes & kAttrReadOnly)
        mode &= ~(QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    else
        mode |= QFileDevice::WriteOwner | QFileDevice::ReadOwner;
    QFile::setPermissions(path, mode);
}

QString VersionFileBase(const DocumentRecord& d)
{
    return gDocInfoRecordsPath + QStringLiteral("Folder %1/").arg(d.FolderNo) + RetrieveCatalogFileName(d.CatalogueID)
        + d.FileNameExt;
}

QString VersionFilePath(const DocumentRecord& d)
{
    QString repository = d.FileRepository;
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
    try {
        const QVariant status =
            db::scalar(gMainConnection(),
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
    SetDocumentFileAttributes(path, kAttrNormal);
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
    r.AuthorsTitle = GetUserField(QStringLiteral("UserRole"), std::nullopt, std::nullopt, d.Author);
    r.Variant = QString::number(d.VariantLevel);
    r.Version = d.VersionLevel;
    r.VersionDate = d.DateCreated;
    r.ApprovalDate = d.DateApproved;
    r.Category = d.CategoryName;
    r.CatalogNo = RetrieveCatalogFileName(d.CatalogueID);
    UpdateOfficeProperties(r);
}

void CreateVersionFile(DocumentRecord& d, const VersionFileSource& source, QWidget* owner)
{
    const Permit permit = (versionStoredApproved(d) ? kCreateApprovedVersionFile : kCreateVersionFile)
                              .open(QStringLiteral("ZAV - Create Document"));
    if (!permit)
        return;
    const QString folder = gDocInfoRecordsPath + QStringLiteral("Folder %1").arg(d.FolderNo);
    if (!QFileInfo(folder).isDir())
        CreateFolderPath(folder);
    const QString base = VersionFileBase(d);
    Recorder record(d, owner);
    const QString importTitle = QStringLiteral("ZAV - Import Document");

    switch (source.option) {
    case kSourceNewOffice: {
        const QString path = CreateOfficeDocument(source.officeKind, base);
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            WriteDocumentOfficeProperties(d, path);
            if (record.file(path))
                record.open(path);
        } else {
            warn(QStringLiteral("The new ZAV Document was created ok but the Office file was not created!"),
                 QStringLiteral("ZAV - Create Office Document File"));
        }
        return;
    }
    case kSourceTemplate: {
        const QString title = QStringLiteral("ZAV - New Document");
        if (!QFileInfo(source.templatePath).isFile()) {
            warn(QStringLiteral("The Template file for this Document Type could not be found."), title);
            return;
        }
        SetDocumentFileAttributes(source.templatePath, kAttrHiddenReadOnly);
        copyIn(d, record, source.templatePath, base, kAttrHiddenReadOnly, true,
               QStringLiteral("The Template file for this Document Type could not be copied."), title);
        return;
    }
    case kSourceCopy: {
        const QString external = source.selectedExternalPath;
        if (IsWebAddress(external)) {
            if (record.link(external, QStringLiteral("URL")))
                record.open(external);
            return;
        }
        if (!external.isEmpty()) {
            const QFileInfo info(external);
            if (info.isFile()) {
                copyIn(d, record, external, base, kAttrReadOnly, false, QStringLiteral("Source file could not be copied."),
                       importTitle);
            } else if (info.isDir()) {
                if (record.link(external, QStringLiteral("FLDR")))
                    record.open(external);
            } else {
                warn(QStringLiteral("Please select a valid file or Folder."), importTitle);
            }
            return;
        }
        const QString own = source.selectedFilePath ? source.selectedFilePath() : QString();
        const QFileInfo info(own);
        if (!own.isEmpty() && info.isFile()) {
            copyIn(d, record, own, base, kAttrHiddenReadOnly, true, QStringLiteral("Source file could not be copied."),
                   importTitle);
        } else if (!own.isEmpty() && info.isDir()) {
            if (record.link(own, QStringLiteral("FLDR")))
                record.open(own);
        } else {
            warn(QStringLiteral("The selected ZAV Document is not valid."), QStringLiteral("ZAV - Copy Document"));
        }
        return;
    }
    case kSourceImport: {
        const QString path = cleanTypedPath(source.typedPath);
        const QFileInfo info(path);
        if (!path.isEmpty() && info.isFile()) {
            copyIn(d, record, path, base, kAttrReadOnly, true, QStringLiteral("Source file could not be copied."),
                   importTitle);
        } else if (!path.isEmpty() && info.isDir()) {
            if (record.link(path, QStringLiteral("FLDR")))
                record.open(path);
        } else {
            warn(QStringLiteral("Please select a valid file or Folder."), importTitle);
        }
        return;
    }
    case kSourceLink: {
        const QString path = cleanTypedPath(source.typedPath);
        const QFileInfo info(path);
        bool recorded = false;
        if (IsWebAddress(path)) {
            recorded = record.link(path, QStringLiteral("URL"));
        } else if (!path.isEmpty() && info.isFile()) {
            recorded = record.link(path, GetPathPart(path, QStringLiteral("FILETYPE")));
        } else if (!path.isEmpty() && info.isDir()) {
            recorded = record.link(path, QStringLiteral("FLDR"));
        } else {
            warn(QStringLiteral("Please select a valid file or Folder."), QStringLiteral("ZAV - Link Document"));
            return;
        }
        if (recorded)
            record.open(path);
        return;
    }
    default:
        warn(QStringLiteral("Please select a valid file, Folder or Web address."), QStringLiteral("ZAV - Create Document"));
        return;
    }
}

void PreviewTemplate(const QString& templatePath, QWidget* owner)
{
    if (!QFileInfo(templatePath).isFile())
        return;
    ui::WaitCursor wait;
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
        rs.setValue(QStringLiteral("ExternalPath"), externalPath);
        rs.setValue(QStringLiteral("FileType"), fileType);
        if (sizeKB.isValid())
            rs.setValue(QStringLiteral("SizeOnDisk"), sizeKB);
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
