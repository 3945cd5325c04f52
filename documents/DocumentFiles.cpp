/*
 * Finds the file behind a row of the document grid and hands it out: opened, printed, saved
 * elsewhere or put on the clipboard. A file is resolved either from the row's external path or
 * from the repository folder. Controlled documents are opened through a read-only local copy, made
 * as PDF where the document type asks for it, and reused while recorded digests still match.
 * Printing, saving and clipboard copying first gather what they need from the tagged rows, then
 * start LibreOffice, because the grid may change meanwhile. Saving uses gClipCopyPath for scratch
 * copies, and clipboard copying empties that same folder before filling it.
 */
#include "documents/DocumentFiles.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/FileOps.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentFormat.h"
#include "documents/DocumentsShared.h"
#include "documents/HandOutNames.h"
#include "documents/PdfConversion.h"
#include "platform/db/Recordset.h"
#include "platform/excel/Report.h"
#include "platform/excel/Workbook.h"
#include "platform/sys/Clipboard.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/sys/Folders.h"
#include "platform/ui/BesideWork.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QLocale>
#include <QMimeData>
#include <QSet>
#include <QSettings>
#include <QStorageInfo>
#include <QTextBoundaryFinder>

#include <cmath>
#include <cstdio>

namespace zav {

// Set by SaveTaggedDocumentsAs to the folder chosen, ending in a slash. It is cleared when a save
// starts, so it stays empty if the dialog is cancelled before a first choice.
QString gSavedDocumentsFolder;

namespace {

using docshared::cell;
using docshared::cleanHandOutName;
using docshared::HandOutNames;
using docshared::copyOver;
using docshared::localPath;
using docshared::makeWritable;

bool tagged(const ui::GridModel& grid, int row)
{
    return ui::GridModel::isCheckedText(cell(grid, row, "Tag"));
}

// Looks for a forward slash only, so a path with backslashes has to go through localPath first. An
// empty folder becomes "/".
QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The stored file of a version: <repository>Folder <n>/<catalogue name><suffix><type>,
// its extension looked up on disk when the type is no extension.
QString storedFile(const QString& repository, const QString& folderNo, const QString& catalogueName,
                   const QString& suffix, const QString& fileType)
{
    // With repository "D:/Docs" (taking localPath to leave it alone), folder number " 12 ", name
    // "00045", suffix "-A" and type ".docx", the result is "D:/Docs/Folder 12/00045-A.docx".
    const QString base = withSlash(localPath(repository)) + QStringLiteral("Folder ") + folderNo.trimmed()
        + QLatin1Char('/') + catalogueName + suffix;
    QString candidate;
    if (fileType.startsWith(QLatin1Char('.'))) {
        candidate = base + fileType;
    } else {
        // A type without a leading dot says nothing about the extension, so the folder is searched
        // for "00045-A.*". Matches are sorted by name and the first one wins: with a .docx and a
        // .pdf present, the .docx is taken.
        const QFileInfo info(base);
        const QStringList found = QDir(info.path()).entryList({info.fileName() + QStringLiteral(".*")},
                                                              QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        if (found.isEmpty())
            return QString();
        candidate = info.path() + QLatin1Char('/') + found.first();
    }
    // An empty result stands for "no such file" here, so callers can use a non-empty path without
    // testing for the file again.
    return QFileInfo(candidate).isFile() ? candidate : QString();
}

void information(const QString& text, const QString& title)
{
    ui::msgBox(text, ui::Buttons::OKOnly, ui::Icon::Information, title);
}

// SHA-256 of the file's bytes; empty when it cannot be read.
QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result();
}

// The tests run from cheap to dear: the copy is read and hashed only when its size equals that of
// the source. The check for an empty source digest matters because two unreadable files would both
// give an empty digest and so compare as equal.
bool sameFile(const QString& copy, const QString& source, const QByteArray& sourceDigest)
{
    return QFileInfo(copy).isFile() && !sourceDigest.isEmpty() && QFileInfo(copy).size() == QFileInfo(source).size()
        && fileDigest(copy) == sourceDigest;
}

// The PDFs this user's program made, each with the digests of its source
// and of itself, in the user's own store: a PDF cannot be compared with its
// source, and the local folder is shared by every user of the computer.
QSettings madeCopies()
{
    // QSettings cannot be copied. Returning it by value works because the temporary is built
    // directly in the caller's object, so this has to stay a plain return of a new object.
    return QSettings(sys::appData() + QStringLiteral("/ORX/Zavora/Local Copies.ini"), QSettings::IniFormat);
}

// The absolute path is hashed because a slash in a QSettings key would open a group. The hash
// serves only as a name of plain characters; whether the content matches is decided by the digests
// stored under it.
QString madeKey(const QString& path)
{
    return QString::fromLatin1(QCryptographicHash::hash(QFileInfo(path).absoluteFilePath().toUtf8(),
                                                        QCryptographicHash::Sha1).toHex());
}

// Call this once the PDF's bytes are final, since its digest is taken here from the file on disk.
// The list order, source digest first and PDF digest second, is what madeFrom reads back.
void recordMade(const QString& pdf, const QByteArray& sourceDigest)
{
    QSettings store = madeCopies();
    store.setValue(madeKey(pdf), QStringList{QString::fromLatin1(sourceDigest.toHex()),
                                             QString::fromLatin1(fileDigest(pdf).toHex())});
}

// True when the PDF is whole, was recorded for exactly these source bytes, and has not changed
// since. A new source version fails the first digest and an altered PDF fails the second; either
// way the caller makes the PDF again. A missing record gives an empty list, which the size test
// turns down before the elements are touched.
bool madeFrom(const QString& pdf, const QByteArray& sourceDigest)
{
    if (!IsWholePdf(pdf) || sourceDigest.isEmpty())
        return false;
    const QStringList made = madeCopies().value(madeKey(pdf)).toStringList();
    return made.size() == 2 && made[0] == QString::fromLatin1(sourceDigest.toHex())
        && made[1] == QString::fromLatin1(fileDigest(pdf).toHex());
}

// Clears the four write bits and leaves the other permissions as they are. Code that later
// replaces or deletes such a file calls makeWritable first.
void makeReadOnly(const QString& path)
{
    QFile::setPermissions(path, QFile::permissions(path) & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser
                                                             | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

bool wantsPdfHandOut(const QString& typeID)
{
    return IsPdfHandOut(gDocTypeIDList, typeID);
}

// Decides when saving and clipboard copying prefer a PDF. It is narrower than IsControlledRow,
// which also counts superseded and obsolete documents, and it compares the exact upper-case text.
bool approvedStatus(const QString& status)
{
    return status == QLatin1String("APPROVED") || status == QLatin1String("CERT FINAL");
}

// The "-p" switch makes LibreOffice print the file on the default printer. The cancel flag is
// handed on so that the progress dialog can end the run.
OfficeRun printWithLibreOffice(const QString& path, const std::atomic<bool>& cancel)
{
    return RunLibreOffice({QStringLiteral("-p"), path}, &cancel);
}

// Holds the replaceable print command in a function-local static, so it is initialised on first
// use and does not depend on the initialisation order of other globals.
PrintCommand& printCommand()
{
    static PrintCommand command = printWithLibreOffice;
    return command;
}

}  // namespace

// Turns a grid row into a path that exists, or an empty string. An external path takes precedence
// over the repository, and a web address is returned only with allowWeb. With tellUser the message
// is shown for a stored file that cannot be found; a missing external file or a refused web
// address returns empty without one.
QString GetDocumentFilePath(const ui::GridModel& grid, int row, bool allowWeb, bool tellUser)
{
    if (row < 0 || row >= grid.count())
        return QString();
    const QString external = cell(grid, row, "ExternalPath");
    if (!external.isEmpty()) {
        if (IsInternetAddress(external))
            return allowWeb ? external : QString();
        const QString path = localPath(external);
        // Existence is all that is asked, so a folder passes too. SaveTaggedDocumentsAs and
        // ClipCopyTaggedDocuments therefore test for a file themselves.
        return QFileInfo::exists(path) ? path : QString();
    }
    QString result;
    bool numeric = false;
    // The number itself is dropped; what counts is whether the folder number is one. Without it,
    // or with the repository, name or suffix missing, no path is built and the row counts as
    // having no file.
    cell(grid, row, "FolderNo").trimmed().toInt(&numeric);
    const QString repository = cell(grid, row, "FileRepository");
    const QString name = cell(grid, row, "CatalogueName");
    const QString suffix = cell(grid, row, "FileNameExt");
    if (numeric && !repository.isEmpty() && !name.isEmpty() && !suffix.isEmpty())
        result = storedFile(repository, cell(grid, row, "FolderNo"), name, suffix, cell(grid, row, "FileType"));
    if (result.isEmpty() && tellUser) {
        const int id = cell(grid, row, "CatalogueID").toInt();
        // Catalogue entries 1 to 4 at variant level 1 get their own text, which tells the user to
        // supply the standard. Other rows, and an ID that is not a number and so reads as 0, get
        // the general message.
        if (cell(grid, row, "VariantLevel").toInt() == 1 && id >= 1 && id <= 4)
            information(QStringLiteral("The requested Standard could not be accessed because there is no associated "
                                       "file.\r\n\r\nYou must overwrite it with your copy of the ISO Standard and set "
                                       "its Work Status to APPROVED."),
                        QStringLiteral("ZAV - Open ISO Standard"));
        else
            information(QStringLiteral("The requested Document could not be accessed because there is no associated "
                                       "file.\r\n\r\nIt may be a Reference Certificate or a broken external link."),
                        QStringLiteral("ZAV - Documented Information"));
    }
    return result;
}

// True when OpenDocumentFile must go through a read-only local copy instead of opening the file
// itself. One of the four statuses is enough, and so is an ordinary user's access level or
// gUseNRVDocInfo, whatever the status.
bool IsControlledRow(const ui::GridModel& grid, int row)
{
    const QString status = cell(grid, row, "WorkStatus");
    return status == QLatin1String("APPROVED") || status == QLatin1String("SUPERSEDED")
        || status == QLatin1String("CERT FINAL") || status == QLatin1String("OBSOLETE")
        || gCurrentUser.ZAVAccessLevel == kLevelUser || gUseNRVDocInfo;
}

// Chooses how a row is opened: a web address straight away, a ZIP file directly, a controlled
// document through MakeLocalDocumentCopy, and anything else in place. Modes 0 and 1 act alike;
// another mode still opens web addresses but no files.
void OpenDocumentFile(const ui::GridModel& grid, int row, short mode, QWidget* owner)
{
    if (row < 0 || row >= grid.count())
        return;
    const QString external = cell(grid, row, "ExternalPath").trimmed();
    if (!external.isEmpty() && IsInternetAddress(external)) {
        ShellOpenFile(owner, external, kShowNormal);
        return;
    }
    if (mode != 0 && mode != 1)
        return;
    // For a repository file GetDocumentFilePath tells the user when nothing is found, so an empty
    // path needs no further message here. An external path is taken without a test for existence.
    const QString path = external.isEmpty() ? GetDocumentFilePath(grid, row, false, true) : localPath(external);
    if (path.isEmpty())
        return;
    // Tested before the controlled status, so an archive is opened as it is and no local copy is
    // made of it.
    if (path.right(4).compare(QLatin1String(".ZIP"), Qt::CaseInsensitive) == 0) {
        ShellOpenFile(owner, path, kShowNormal);
    } else if (IsControlledRow(grid, row)) {
        MakeLocalDocumentCopy(cell(grid, row, "CategoryID"), path, cell(grid, row, "CatalogueName"),
                              cell(grid, row, "Number"), cell(grid, row, "Title"), cell(grid, row, "FileNameExt"),
                              cell(grid, row, "FileType"), owner);
    } else {
        ShellOpenFile(owner, path);
    }
}

// Opens a read-only copy of the source from the shared local folder and returns its path, or an
// empty string when nothing was opened. An earlier copy or PDF is reused if the digests prove it
// belongs to the present source. Otherwise the source is copied, converted where a PDF is wanted,
// and given the source's modification time. gCommonDocumentsPath must end in a slash, because the
// folder name is appended directly.
QString MakeLocalDocumentCopy(const QString& typeID, const QString& source, const QString& catalogueName,
                              const QString& code, const QString& title, const QString& suffix,
                              const QString& fileType, QWidget* owner)
{
    if (!QFileInfo(source).isFile())
        return QString();
    ui::WaitCursor wait;
    const QDateTime copyTime = QFileInfo(source).lastModified();
    // Each document's copies in a folder of its own: names that clean to
    // one never meet.
    const QString folder = gCommonDocumentsPath + QStringLiteral("ZAV Local Documents/")
        + cleanHandOutName(catalogueName.trimmed().isEmpty() ? QStringLiteral("Unnumbered") : catalogueName.trimmed());
    // Catalogue entries without a name share the folder "Unnumbered".
    if (!QFileInfo(folder).isDir())
        CreateFolderPath(folder);
    // When the type has no leading dot, the extension is taken from the file that storedFile found
    // on disk.
    const QString extension = fileType.startsWith(QLatin1Char('.')) ? fileType : GetPathPart(source, QStringLiteral("FILETYPE"));
    // A new HandOutNames is used for each call, so no name from an earlier call plays a part.
    // Reuse relies on this: the same document has to arrive at the same path next time for its old
    // copy to be found. Both extensions are passed because the copy and its PDF share this base.
    const QString base =
        folder + QLatin1Char('/') + HandOutNames().take(code, title, suffix, {extension, QStringLiteral(".pdf")});
    const QString copyPath = base + extension;
    const QString pdfPath = base + QStringLiteral(".pdf");
    // The PDF route needs both a type handed out as PDF and a source that can be converted. If
    // either is missing, the copy keeps its own format.
    const bool pdf = wantsPdfHandOut(typeID) && CanConvertToPDF(source);
    const QString tellTitle = QStringLiteral("ZAV - Documented Information");

    // Reused only when it is the source's own copy (or the PDF made of it).
    const QByteArray sourceDigest = fileDigest(source);
    QString open;
    // A native copy is compared with the source byte for byte through its digest. For a PDF that
    // would say nothing, so the recorded pair of digests is asked instead.
    if (pdf ? madeFrom(pdfPath, sourceDigest) : sameFile(copyPath, source, sourceDigest))
        open = pdf ? pdfPath : copyPath;
    if (open.isEmpty()) {
        if (!copyOver(source, copyPath)) {
            ui::msgBox(QStringLiteral("The read-only copy of the document could not be made in\r\n") + folder,
                       ui::Buttons::OKOnly, ui::Icon::Exclamation, tellTitle);
            return QString();
        }
        open = copyPath;
        if (pdf) {
            // Starts as NotAsked, so a copy that cannot be converted takes the failure branch
            // below, just as a failed run does.
            OfficeRun run = OfficeRun::NotAsked;
            if (CanConvertToPDF(copyPath))
                ConvertToPDF(copyPath, pdfPath, true, &run, owner);
            if (run == OfficeRun::Done) {
                open = pdfPath;
                // The time is set while the file is still writable, and the record is written
                // last, once the finished PDF is in place.
                SetFileTimes(open, copyTime);
                makeReadOnly(open);
                recordMade(pdfPath, sourceDigest);
            } else {
                // An ordinary user is never handed the editable file of a
                // document given out as PDF only.
                const bool user = gCurrentUser.ZAVAccessLevel == kLevelUser;
                ui::msgBox(ConversionFailureText(run, QFileInfo(pdfPath).fileName())
                               + (user ? QStringLiteral("\r\n\r\nThis document is handed out only as PDF.")
                                       : QStringLiteral("\r\n\r\nA read-only copy in its own format is opened "
                                                        "instead.")),
                           ui::Buttons::OKOnly, ui::Icon::Exclamation, tellTitle);
                // The native copy was made only as input for the PDF, so it is removed before
                // returning. The empty result tells the caller that nothing was opened.
                if (user) {
                    makeWritable(copyPath);
                    QFile::remove(copyPath);
                    return QString();
                }
            }
        }
        // Reached with a copy made in this call, either because no PDF was wanted or because a
        // failed one fell back to the native file. A finished PDF was already treated above, and a
        // reused file skips this whole block.
        if (open == copyPath) {
            SetFileTimes(open, copyTime);
            makeReadOnly(open);
        }
    }
    ShellOpenFile(owner, open);
    return open;
}

// Looks the document up in the database instead of the grid and opens its newest version with an
// accepted status. A web address is opened at once; a stored file goes the same way as in
// OpenDocumentFile, with ZIP files direct and the rest through MakeLocalDocumentCopy.
void OpenDocumentLatestApproved(int catalogueID, QWidget* owner)
{
    // Records that a file was found, not that it was opened. It is set before the opening starts,
    // so a later failure there does not bring up the message that no approved version exists.
    bool opened = false;
    try {
        db::Recordset rs;
        // The join needs both the catalogue ID and the variant level, or versions would be paired
        // with the wrong variants. Rows come newest first and just the first is read, so the
        // descending order is what makes this the latest version.
        rs.open(gMainConnection(),
                QStringLiteral(
                    "SELECT tblZAV_DocInfoRegister.fDocTypeID, tblZAV_DocInfoRegister.DocCode,"
                    " tblZAV_DocInfoRegister.DocTitle, tblZAV_DocInfoRegister.CatalogueID,"
                    " tblZAV_DocInfoRegisterVariants.VariantLevel, tblZAV_DocInfoRegisterVersions.DateCreated,"
                    " tblZAV_DocInfoRegisterVersions.FileType, tblZAV_DocInfoRegisterVersions.FileVerExtension,"
                    " tblZAV_DocInfoRegisterVersions.WinFolderID, tblZAV_DocInfoRegisterVersions.RepositoryPath,"
                    " tblZAV_DocInfoRegisterVersions.ExternalPath"
                    " FROM (tblZAV_DocInfoRegister INNER JOIN tblZAV_DocInfoRegisterVariants"
                    " ON tblZAV_DocInfoRegister.CatalogueID = tblZAV_DocInfoRegisterVariants.fCatalogueID)"
                    " INNER JOIN tblZAV_DocInfoRegisterVersions"
                    " ON tblZAV_DocInfoRegisterVariants.fCatalogueID = tblZAV_DocInfoRegisterVersions.fCatalogueID"
                    " AND tblZAV_DocInfoRegisterVariants.VariantLevel = tblZAV_DocInfoRegisterVersions.fVariantLevelID"
                    " WHERE tblZAV_DocInfoRegister.CatalogueID = ?"
                    " AND tblZAV_DocInfoRegisterVersions.fWorkStatusID IN (4, 6)"
                    " ORDER BY tblZAV_DocInfoRegisterVersions.DateCreated DESC"),
                {catalogueID});
        if (!rs.eof()) {
            const QString external = rs.text(QStringLiteral("ExternalPath"));
            if (!external.isEmpty() && IsInternetAddress(external)) {
                ShellOpenFile(owner, external, kShowNormal);
                return;
            }
            const QString fileType = rs.text(QStringLiteral("FileType"));
            const QString path =
                storedFile(rs.text(QStringLiteral("RepositoryPath")), rs.text(QStringLiteral("WinFolderID")),
                           RetrieveCatalogFileName(rs.value(QStringLiteral("CatalogueID"))),
                           rs.text(QStringLiteral("FileVerExtension")), fileType);
            if (!path.isEmpty()) {
                opened = true;
                if (fileType.toUpper() == QLatin1String(".ZIP"))
                    ShellOpenFile(owner, path, kShowNormal);
                else
                    MakeLocalDocumentCopy(rs.text(QStringLiteral("fDocTypeID")), path,
                                          RetrieveCatalogFileName(rs.value(QStringLiteral("CatalogueID"))),
                                          rs.text(QStringLiteral("DocCode")),
                                          rs.text(QStringLiteral("DocTitle")), rs.text(QStringLiteral("FileVerExtension")),
                                          fileType, owner);
            }
        }
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Open Document Latest Approved"), error);
        // The error is shown before the connection's error list is emptied. If the failure came
        // before a file was found, the message below follows as well.
        ClearConnectionErrors();
    }
    if (!opened)
        information(QStringLiteral("There is no Approved Version of this Document to open."),
                    QStringLiteral("ZAV - Open Document Latest Approved"));
}


// Replaces the command that PrintTaggedDocuments runs for each file. An empty command restores
// printing with LibreOffice, so printCommand() always holds something that can be called.
void SetPrintCommand(PrintCommand command)
{
    printCommand() = command ? std::move(command) : PrintCommand(printWithLibreOffice);
}

// Prints the tagged documents one after another. Paths are resolved first, and then each file gets
// its own run with a progress dialog. A missing LibreOffice or a cancel ends the batch, while a
// single failure is noted and the next file is tried.
void PrintTaggedDocuments(const ui::GridModel& grid, QWidget* owner)
{
    if (ui::msgBox(QStringLiteral("Please ensure no Tagged Documents are currently open and being used by others."),
                   ui::Buttons::OKCancel, ui::Icon::Information, QStringLiteral("ZAV - Print Tagged Documents"))
        != ui::Answer::OK)
        return;
    const QString title = QStringLiteral("ZAV - Print Documented Information");
    // The files first: the grid may be loaded anew while a file prints.
    QStringList paths;
    bool notAll = false;
    for (int row = 0; row < grid.count(); ++row) {
        if (!tagged(grid, row))
            continue;
        const QString path = GetDocumentFilePath(grid, row, false, true);
        if (path.isEmpty())
            notAll = true;
        else
            paths << path;
    }
    for (qsizetype i = 0; i < paths.size(); ++i) {
        OfficeRun run = OfficeRun::Failed;
        // The work captures run and i by reference, so runBeside must not return before the work
        // has ended; the result is read straight afterwards.
        ui::runBeside(
            [&](const std::atomic<bool>& cancel) {
                try {
                    // An exception from the command is caught inside the work and turned into a
                    // failure of this one document, so the remaining files still get their turn.
                    run = printCommand()(paths[i], cancel);
                } catch (...) {
                    run = OfficeRun::Failed;
                }
            },
                      {title, QStringLiteral("Printing %1 ...").arg(QFileInfo(paths[i]).fileName()),
                       QStringLiteral("dlgPrintProgress")},
                      owner);
        // The remaining files would fail for the same reason, so the batch stops here instead of
        // repeating the message for each.
        if (run == OfficeRun::NoLibreOffice) {
            ui::msgBox(QStringLiteral("Nothing was printed: LibreOffice, which prints the documents, is not installed "
                                      "on this computer."),
                       ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
            return;
        }
        // The count includes the document being printed: with 5 files and a cancel at i = 2, it
        // reports 5 - 2 = 3. Tagged rows whose file was not found are not part of it.
        if (run == OfficeRun::Cancelled) {
            information(QStringLiteral("Printing was cancelled: %1 of the tagged documents were not printed.")
                            .arg(paths.size() - i),
                        title);
            return;
        }
        if (run != OfficeRun::Done)
            notAll = true;
    }
    if (notAll)
        information(QStringLiteral("Not all documents could be printed!"), title);
}

namespace {

// A tagged row's file and what names it, taken before any long work: the
// grid may be loaded anew while LibreOffice runs.
struct HandOut
{
    // As returned by GetDocumentFilePath. It may be empty in an item that exists only to name a
    // failure.
    QString source;
    QString number;
    QString title;
    // Part of the file name, not the extension; the extension is fileType.
    QString suffix;
    QString fileType;
    // Read from the grid's CategoryID column and matched against gDocTypeIDList by pdfOnly.
    QString typeID;
    QString status;

    // The name used in messages, for example "QP-01 Purchasing", or just "Purchasing" when there
    // is no number.
    QString shownName() const { return number.isEmpty() ? title : number + QLatin1Char(' ') + title; }
    bool pdfOnly() const { return wantsPdfHandOut(typeID); }
};

// The values are matched to the fields by position, and the fields are all QString. Reordering
// either side alone would still compile and silently swap them.
HandOut handOutOf(const ui::GridModel& grid, int row, const QString& source)
{
    return {source,
            cell(grid, row, "Number"),
            cell(grid, row, "Title"),
            cell(grid, row, "FileNameExt"),
            cell(grid, row, "FileType"),
            cell(grid, row, "CategoryID"),
            cell(grid, row, "WorkStatus")};
}

bool isUser()
{
    return gCurrentUser.ZAVAccessLevel == kLevelUser;
}

// The typed path without the extension the file will have, so that "Plan"
// and "Plan.pdf" both give "Plan.pdf".
QString withoutExtension(const QString& path, const QString& extension)
{
    return !extension.isEmpty() && path.endsWith(extension, Qt::CaseInsensitive) ? path.chopped(extension.size())
                                                                                 : path;
}

}  // namespace


// Saves the tagged documents in three steps: collect the items, choose targets while copying
// native files and queuing PDFs, then convert the queue in one run. Names that could not be saved
// gather in failures and are shown together at the end. A file the user declines to overwrite is
// left out without counting as a failure.
void SaveTaggedDocumentsAs(const ui::GridModel& grid)
{
    gSavedDocumentsFolder.clear();
    QStringList failures;
    std::vector<HandOut> items;
    for (int row = 0; row < grid.count(); ++row) {
        if (!tagged(grid, row))
            continue;
        const QString source = GetDocumentFilePath(grid, row, false, true);
        // Built before the source is tested, so that a row without a file can still be named among
        // the failures.
        const HandOut item = handOutOf(grid, row, source);
        if (source.isEmpty()) {
            const QString name = item.shownName();
            failures << (name.size() > 50 ? name.left(50) + QStringLiteral(" ...") : name);
        } else if (!QFileInfo(source).isFile()) {
            failures << item.shownName();
        } else {
            items.push_back(item);
        }
    }
    // One file is saved under the name typed for it; several go into the
    // folder chosen, each under its own name.
    const bool one = items.size() == 1;
    HandOutNames names;
    QString folder;
    QString typed;
    qint64 freeKB = 0;
    bool ask = true;
    // Created when the first target is settled, so the wait cursor does not cover the first
    // dialog, and released before the closing message.
    std::unique_ptr<ui::WaitCursor> wait;
    // True means the target may be written: it does not exist, or the user agreed to replace it.
    // An existing file is then made writable, since a read-only one would block the replacement.
    // No is the default button.
    const auto overwrite = [&](const QString& target) {
        if (!QFileInfo::exists(target))
            return true;
        const ui::Answer answer =
            ui::msgBox(QStringLiteral("The Document file ") + QFileInfo(target).fileName()
                           + QStringLiteral(" already exists.\r\n\r\nDo you wish to overwrite the existing file?"),
                       ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("ZAV - File Exists"),
                       ui::DefaultButton::Second);
        if (answer != ui::Answer::Yes)
            return false;
        makeWritable(target);
        return true;
    };
    // The native file, when no PDF was wanted or none could be made; an
    // existing one is never replaced without asking.
    const auto saveNative = [&](const HandOut& item, const QString& nativeTarget) {
        if (!overwrite(nativeTarget))
            return;
        if (copyOver(item.source, nativeTarget))
            makeWritable(nativeTarget);
        else
            failures << item.shownName();
    };
    // A PDF that could not be made: said, and the native file saved in its
    // place for all but an ordinary user, who is never handed the editable
    // file of a document given out as PDF only. True when the saving ends.
    const auto notMade = [&](const HandOut& item, OfficeRun run, const QString& pdfTarget,
                             const QString& nativeTarget) {
        ui::msgBox(ConversionFailureText(run, QFileInfo(pdfTarget).fileName())
                       + (isUser() ? QStringLiteral("\r\n\r\nThis document is handed out only as PDF, so "
                                                    "it was not saved.")
                                   : QStringLiteral("\r\n\r\nIt is saved in its own format instead.")),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("ZAV - Save Document"));
        if (run == OfficeRun::Cancelled) {
            failures << item.shownName();
            return true;
        }
        if (isUser())
            failures << item.shownName();
        else
            saveNative(item, nativeTarget);
        return false;
    };
    struct Conversion
    {
        // Index into items, which must not change once conversions are queued.
        size_t item;
        // The source is the scratch copy in gClipCopyPath and the target is the PDF at its final
        // place.
        PdfJob job;
        // Where the document goes in its own format if the PDF cannot be made.
        QString nativeTarget;
    };
    std::vector<Conversion> conversions;
    for (size_t i = 0; i < items.size(); ++i) {
        const HandOut& item = items[i];
        const QString& source = item.source;
        const QString& fileType = item.fileType;
        const QString name = names.take(item.number, item.title, item.suffix, {fileType, QStringLiteral(".pdf")});
        bool pdf = false;
        // A source that is already a PDF is copied as it stands. For types handed out as PDF, an
        // ordinary user gets a PDF whatever the status, while others get one only for approved
        // documents and the native file otherwise.
        if (!source.endsWith(QLatin1String(".PDF"), Qt::CaseInsensitive) && item.pdfOnly())
            pdf = isUser() || approvedStatus(item.status);
        // Rounded to whole kilobytes plus one: 2560 bytes give 2.5, rounded to 3, so 4 KB are
        // asked for. The result is at least 1, so a full disk is refused even for an empty file.
        const qint64 neededKB = std::llround(double(QFileInfo(source).size()) / 1024.0) + 1;
        // Runs until the item fits or the dialog is cancelled. The place is asked for once and
        // then kept for the following items; a lack of space sets ask again, so the next pass
        // brings the dialog back.
        for (;;) {
            if (ask) {
                if (one) {
                    const ui::SaveFileChoice choice =
                        ui::saveFileChoiceBox(QStringLiteral("Save Document As..."), gLastSaveFolder,
                                              name + (pdf ? QStringLiteral(".pdf") : fileType),
                                              QStringLiteral("All Files (*.*)|*.*"));
                    // A cancel with a single item simply ends the saving. Nothing is queued yet,
                    // and the document is not listed as a failure.
                    if (choice.path.isEmpty())
                        goto converting;
                    typed = withoutExtension(choice.path, pdf ? QStringLiteral(".pdf") : fileType);
                    folder = withSlash(QFileInfo(choice.path).absolutePath());
                } else {
                    const QString chosen =
                        ui::chooseFolderBox(QStringLiteral("Save Documents In..."), gLastSaveFolder);
                    // Cancelling the folder choice gives up this item and those after it, which
                    // are listed as failures. PDFs queued before, under an earlier folder, are
                    // still converted after the jump.
                    if (chosen.isEmpty()) {
                        for (size_t j = i; j < items.size(); ++j)
                            failures << items[j].shownName();
                        goto converting;
                    }
                    folder = withSlash(chosen);
                }
                freeKB = std::llround(double(QStorageInfo(folder).bytesAvailable()) / 1024.0);
                gLastSaveFolder = folder;
                gSavedDocumentsFolder = folder;
                ask = false;
            }
            if (neededKB <= freeKB)
                break;
            ui::msgBox(QStringLiteral("Insufficient disk space!"), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                       QStringLiteral("ZAV - Save Document"));
            ask = true;
        }
        if (!wait)
            wait = std::make_unique<ui::WaitCursor>();
        // For a single file typed is already a full path without its extension; for several the
        // folder ends in a slash. With "D:/Out/Plan" and ".docx" the two targets are
        // "D:/Out/Plan.docx" and "D:/Out/Plan.pdf".
        const QString base = one ? typed : folder + name;
        const QString nativeTarget = base + fileType;
        const QString pdfTarget = base + QStringLiteral(".pdf");
        if (pdf && CanConvertToPDF(source)) {
            // Asked before any copying, so a refusal costs nothing and leaves no scratch file
            // behind.
            if (!overwrite(pdfTarget))
                continue;
            // Converted with the others once every file is named.
            const QString scratch = gClipCopyPath + QLatin1Char('/') + name + fileType;
            // LibreOffice works on a copy in this folder, so the conversion does not touch the
            // repository file.
            CreateFolderPath(gClipCopyPath);
            if (copyOver(source, scratch)) {
                conversions.push_back({i, {scratch, pdfTarget}, nativeTarget});
                continue;
            }
            if (notMade(item, OfficeRun::Failed, pdfTarget, nativeTarget))
                goto converting;
            continue;
        }
        saveNative(item, nativeTarget);
    }
// The jumps above land here so that PDFs already queued are still made. A variable with an
// initialiser must not be declared at function level between the loop and this label, or the jumps
// would no longer compile.
converting:
    if (!conversions.empty()) {
        // One LibreOffice run for the lot, each PDF checked on its own.
        std::vector<PdfJob> jobs;
        for (const Conversion& c : conversions)
            jobs.push_back(c.job);
        // The outcomes are written into jobs, while the job kept in each Conversion is an earlier
        // copy. Results must therefore be read from jobs[n], which has the same order as
        // conversions.
        ConvertToPDFs(jobs, true);
        for (size_t n = 0; n < conversions.size(); ++n) {
            const Conversion& c = conversions[n];
            const HandOut& item = items[c.item];
            const QString& scratch = c.job.source;
            if (jobs[n].outcome == OfficeRun::Done) {
                makeWritable(c.job.target);
                // The scratch copy may already be gone after the conversion, so its existence is
                // tested before it is removed.
                if (QFileInfo::exists(scratch)) {
                    makeWritable(scratch);
                    QFile::remove(scratch);
                }
                continue;
            }
            // Removing the scratch copy first does not harm the fallback, because saveNative
            // copies from the item's own source.
            if (QFileInfo::exists(scratch)) {
                makeWritable(scratch);
                QFile::remove(scratch);
            }
            // PDFs finished earlier in this loop stay where they were saved. notMade lists the
            // cancelled document itself, and the loop adds those after it.
            if (jobs[n].outcome == OfficeRun::Cancelled) {
                // Cancelling ends the saving; what is left is named.
                notMade(item, OfficeRun::Cancelled, c.job.target, c.nativeTarget);
                for (size_t m = n + 1; m < conversions.size(); ++m)
                    failures << items[conversions[m].item].shownName();
                break;
            }
            notMade(item, jobs[n].outcome, c.job.target, c.nativeTarget);
        }
    }
    wait.reset();
    if (!failures.isEmpty())
        information(QStringLiteral("Not all documents could be saved!\r\n") + failures.join(QStringLiteral("\r\n")),
                    QStringLiteral("ZAV - Save Documented Information"));
}

// Copies the tagged documents into an emptied gClipCopyPath, converts those wanted as PDF in one
// run, and puts the resulting files on the clipboard. Returns the paths in row order. An empty
// list also results when the folder cannot be cleared or created, and in that case the clipboard
// keeps its former content.
QStringList ClipCopyTaggedDocuments(const ui::GridModel& grid, bool allAsPDF)
{
    QStringList made;
    if (QFileInfo(gClipCopyPath).isDir()) {
        QDir dir(gClipCopyPath);
        // Native copies from an earlier call were left read-only, and Windows refuses to delete
        // read-only files, so they are made writable before the folder is removed.
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            makeWritable(f.absoluteFilePath());
        if (!dir.removeRecursively())
            return made;
    }
    if (!QDir().mkpath(gClipCopyPath))
        return made;
    QGuiApplication::clipboard()->clear();
    bool notConverted = false;
    bool cannotCopy = false;
    QStringList withheld;
    QString whyNotConverted;
    std::vector<HandOut> items;
    for (int row = 0; row < grid.count(); ++row) {
        if (!tagged(grid, row))
            continue;
        // Called without messages, so that missing files lead to one notice at the end instead of
        // a box for each row.
        const QString source = GetDocumentFilePath(grid, row, false, false);
        if (source.isEmpty() || !QFileInfo(source).isFile())
            cannotCopy = true;
        else
            items.push_back(handOutOf(grid, row, source));
    }
    {
        // The block ends the wait cursor before the message boxes below appear.
        ui::WaitCursor wait;
        HandOutNames names;
        // Each item's file on the clipboard, in the items' order; the PDFs
        // are made together once every file is copied.
        std::vector<QString> onClipboard(items.size());
        // Runs parallel to jobs: converted[n] is the index in items of the document that jobs[n]
        // converts.
        std::vector<size_t> converted;
        std::vector<PdfJob> jobs;
        // Settles an item on its native copy. The pdf argument says that a PDF was wanted, which
        // leads to the notice about native format at the end.
        const auto native = [&](size_t i, const QString& copyPath, bool pdf) {
            if (pdf)
                notConverted = true;
            makeReadOnly(copyPath);
            onClipboard[i] = copyPath;
        };
        for (size_t i = 0; i < items.size(); ++i) {
            const HandOut& item = items[i];
            const QString name = names.take(item.number, item.title, item.suffix, {item.fileType, QStringLiteral(".pdf")});
            const QString copyPath = gClipCopyPath + QLatin1Char('/') + name + item.fileType;
            const QString pdfPath = gClipCopyPath + QLatin1Char('/') + name + QStringLiteral(".pdf");
            if (!copyOver(item.source, copyPath)) {
                cannotCopy = true;
                continue;
            }
            // Unlike in SaveTaggedDocumentsAs, an approved document is wanted as PDF whatever its
            // type, and allAsPDF asks for it regardless of status. Otherwise only ordinary users
            // get a PDF, for types handed out that way.
            const bool pdf = approvedStatus(item.status) || allAsPDF || (item.pdfOnly() && isUser());
            if (pdf && CanConvertToPDF(copyPath)) {
                converted.push_back(i);
                jobs.push_back({copyPath, pdfPath});
                continue;
            }
            native(i, copyPath, pdf);
        }
        if (!jobs.empty())
            ConvertToPDFs(jobs, true);
        for (size_t n = 0; n < jobs.size(); ++n) {
            const size_t i = converted[n];
            const HandOut& item = items[i];
            const OfficeRun run = jobs[n].outcome;
            const QString& copyPath = jobs[n].source;
            if (run == OfficeRun::Done) {
                makeWritable(jobs[n].target);
                onClipboard[i] = jobs[n].target;
                continue;
            }
            // Only the first failure is explained, since a common cause would otherwise bring the
            // same text for each document. An outcome of NotAsked carries no explanation.
            if (run != OfficeRun::NotAsked && whyNotConverted.isEmpty())
                whyNotConverted = ConversionFailureText(run, QFileInfo(jobs[n].target).fileName());
            // An ordinary user is never handed the editable file of a
            // document given out as PDF only; cancelling ends the copying.
            if ((item.pdfOnly() && isUser()) || run == OfficeRun::Cancelled) {
                makeWritable(copyPath);
                QFile::remove(copyPath);
                withheld << item.shownName();
                continue;
            }
            // What is left is a failed conversion where the native file may be handed out, so it
            // takes the PDF's slot on the clipboard.
            native(i, copyPath, true);
        }
        // Empty slots belong to documents that were withheld or could not be copied. Skipping them
        // keeps the others in row order.
        for (const QString& path : onClipboard)
            if (!path.isEmpty())
                made << path;
        // A clipboard failure is reported below, but the list is still returned, because the files
        // do exist in the folder.
        if (!made.isEmpty() && !CopyFilesToClipboard(made))
            cannotCopy = true;
    }
    const QString title = QStringLiteral("DVX - Clip Copy File");
    if (!whyNotConverted.isEmpty())
        ui::msgBox(whyNotConverted, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
    if (!withheld.isEmpty())
        ui::msgBox(QStringLiteral("These tagged Documents have no PDF copy and were left off the Clipboard:\r\n")
                       + withheld.join(QStringLiteral("\r\n")),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
    // The combined case has to be tested first, or one of the two notices would be lost. Withheld
    // documents have already had a message of their own.
    if (cannotCopy && notConverted)
        ui::msgBox(QStringLiteral("You do not have permission to copy some tagged Documents onto the Clipboard!\r\n"
                                  "Also, some tagged Documents could not be converted to .PDF and have been copied to "
                                  "the Clipboard as native format."),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
    else if (notConverted)
        information(QStringLiteral("Some tagged Documents could not be converted to .PDF and have been copied to the "
                                   "Clipboard as native format."),
                    title);
    else if (cannotCopy)
        ui::msgBox(QStringLiteral("Some of the tagged Documents cannot be copied onto the Clipboard!"),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
    return made;
}

// Tells what a path is, testing only the kinds asked for. It gives 5 for a web address, 4 for a
// folder with a multi-file marker, 3 for a root, 2 for another folder and 1 for a file; -999 means
// nothing matched. With testInUse or testCopy a file's result is a state instead, and 0 means the
// trial copy worked.
short ClassifyPath(const QString& path, bool testFile, bool testFolder, bool testMultiFolder, bool testWeb,
                   bool testInUse, bool testCopy)
{
    short result = -999;
    if (path.isEmpty())
        return result;
    QString p = path;
    if (p.endsWith(QLatin1Char('\\')) || (p.endsWith(QLatin1Char('/')) && p.size() > 1))
        p.chop(1);
    const QString upper = p.toUpper();
    if (testWeb && (upper.startsWith(QLatin1String("WWW.")) || upper.startsWith(QLatin1String("HTTP://"))
                    || upper.startsWith(QLatin1String("HTTPS://"))))
        result = 5;
    p = localPath(p);
    if ((testFolder || testMultiFolder) && result < 0) {
        const QFileInfo info(p);
        if (info.isDir() && !info.isRoot()) {
            bool marker = false;
            const QStringList names = QDir(p).entryList(QDir::Files | QDir::Hidden | QDir::System);
            // One marker file, such as "_Multi-File Images.txt" in any letter case, is enough. A
            // marked folder is not reported as an ordinary one: without testMultiFolder the result
            // stays at -999.
            for (const char* kind : {"Images", "Mixed", "Movies", "Audio"})
                marker = marker
                    || names.contains(QStringLiteral("_Multi-File %1.txt").arg(QLatin1String(kind)), Qt::CaseInsensitive);
            if (marker) {
                if (testMultiFolder)
                    result = 4;
            } else if (testFolder) {
                result = 2;
            }
        } else if (info.isRoot() || QStorageInfo(p).rootPath() == p) {
            // A root gives 3 when either of the two folder tests was asked for.
            result = 3;
        }
    }
    if (testFile && result < 0 && QFileInfo(p).isFile()) {
        result = 1;
        int inUse = 0;
        if (testInUse) {
            // The state replaces the 1 set above, so with testInUse the caller gets the state from
            // GetFileInUseState, not the kind of path.
            inUse = GetFileInUseState(p);
            result = short(inUse);
        }
        // A state of -999 rules out the trial copy. Without testInUse the state counts as 0, and
        // the copy is tried.
        if (testCopy && inUse != -999) {
            CreateFolderPath(gTempPath);
            const QString copy = gTempPath + QLatin1Char('/') + QFileInfo(p).fileName();
            // A copy that succeeds proves the file can be read, and 0 is returned even if another
            // in-use state was found before. The trial copy is deleted at once.
            if (copyOver(p, copy)) {
                QFile::remove(copy);
                return 0;
            }
            // The copy failed although no use was reported, so the state is asked again: -999 is
            // passed on and anything else becomes -1. If the first state was already something
            // other than 0, that state is kept.
            if (inUse == 0)
                result = GetFileInUseState(p) == -999 ? -999 : -1;
        }
    }
    return result;
}

// Replaces the clipboard's content with the files and reads it back, because success is judged by
// whether a file list is really there afterwards. Without a clipboard the result is false.
bool CopyFilesToClipboard(const QStringList& paths)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->clear();
    sys::putFilesOnClipboard(paths);
    const QMimeData* data = clipboard->mimeData();
    return data && !sys::fileListFromMimeData(data).isEmpty();
}

}  // namespace zav
