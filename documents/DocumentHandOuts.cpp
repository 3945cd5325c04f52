/*
 * Hands out the files of tagged grid rows, either saved under a name or in a folder the user
 * picks, or gathered in the clip folder and put on the clipboard. Both functions first turn the
 * rows into HandOut values and then leave the grid alone. They settle name and format item by
 * item, queue the PDF jobs and make one ConvertToPDFs call, whose outcomes decide for each job
 * whether the PDF, the native file or nothing is handed out. Names that failed are collected on
 * the way and shown at the end.
 */
#include "documents/DocumentFiles.h"

#include "core/AccessRights.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "documents/DocumentsShared.h"
#include "documents/HandOutNames.h"
#include "documents/PdfConversion.h"
#include "platform/sys/Folders.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <vector>

// Saving the tagged rows' files as and copying them to the clipboard: the
// hand-outs of a batch, as PDF where the rules say.
namespace zav {

using docshared::approvedStatus;
using docshared::cell;
using docshared::copyOver;
using docshared::HandOutNames;
using docshared::information;
using docshared::makeReadOnly;
using docshared::makeWritable;
using docshared::tagged;
using docshared::wantsPdfHandOut;
using docshared::withSlash;

namespace {

// A tagged row's file and what names it, taken before any long work: the
// grid may be loaded anew while LibreOffice runs.
struct HandOut
{
    QString source;
    QString number;
    QString title;
    QString suffix;
    // Appended straight to a name, as ".pdf" is, so it has to carry its own dot.
    QString fileType;
    QString typeID;
    QString status;

    // Number "Q-12" and title "Plan" give "Q-12 Plan"; without a number the title stands alone,
    // with no leading blank.
    QString shownName() const { return number.isEmpty() ? title : number + QLatin1Char(' ') + title; }
    bool pdfOnly() const { return wantsPdfHandOut(typeID); }
};

HandOut handOutOf(const ui::GridModel& grid, int row, const QString& source)
{
    // The values fill HandOut by position and all are QString, so a changed order of fields still
    // compiles but mixes them up. Change both together.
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
    // An exact match: a user of any other level counts as not ordinary and may get the native file
    // where a PDF fails.
    return gCurrentUser.ZAVAccessLevel == kLevelUser;
}

// The typed path without the extension the file will have, so that "Plan"
// and "Plan.pdf" both give "Plan.pdf".
QString withoutExtension(const QString& path, const QString& extension)
{
    // The comparison ignores case, so "Plan.PDF" with ".pdf" becomes "Plan". Another ending is
    // part of the name: "Plan.v2" stays whole and later becomes "Plan.v2.pdf".
    return !extension.isEmpty() && path.endsWith(extension, Qt::CaseInsensitive) ? path.chopped(extension.size())
                                                                                 : path;
}

}  // namespace


void SaveTaggedDocumentsAs(const ui::GridModel& grid)
{
    // Emptied first, so that it stays empty when no folder is chosen in this call and no folder of
    // an earlier save is left in it.
    gSavedDocumentsFolder.clear();
    QStringList failures;
    std::vector<HandOut> items;
    for (int row = 0; row < grid.count(); ++row) {
        if (!tagged(grid, row))
            continue;
        const QString source = GetDocumentFilePath(grid, row, false, true);
        const HandOut item = handOutOf(grid, row, source);
        if (source.isEmpty()) {
            const QString name = item.shownName();
            // Names over 50 characters are cut in this list: one of 60 shows its first 50 and "
            // ...".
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
    // True before the first file and again after a failed space check; otherwise the folder chosen
    // once serves the files that follow.
    bool ask = true;
    std::unique_ptr<ui::WaitCursor> wait;
    // True when the target may be written: it does not exist, or the user said Yes, in which case
    // a read-only flag is lifted so that it can be replaced. No is the default button. A refusal
    // is the user's choice, so callers skip the file without adding it to the failures.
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
        // After a cancel no native file is written either, and true tells the caller to stop. Any
        // other outcome returns false, and the saving goes on with the next file.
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
        // An index into items, needed later for the title and the failure list; conversions can
        // hold fewer entries than items, so the two positions differ.
        size_t item;
        PdfJob job;
        // Kept from the naming loop, since the fallback is written only after the LibreOffice run,
        // when folder and name of that pass are gone.
        QString nativeTarget;
    };
    std::vector<Conversion> conversions;
    // QTemporaryDir deletes its folder when destroyed, so it is declared outside the loop: the
    // scratch copies must last until ConvertToPDFs has read them.
    std::unique_ptr<QTemporaryDir> scratchFolder;
    for (size_t i = 0; i < items.size(); ++i) {
        const HandOut& item = items[i];
        const QString& source = item.source;
        const QString& fileType = item.fileType;
        // Both endings are passed because the same base name may end up on the native file or on
        // the PDF.
        const QString name = names.take(item.number, item.title, item.suffix, {fileType, QStringLiteral(".pdf")});
        // A PDF is wanted only for a type handed out as PDF whose file is not one already, and
        // then for an ordinary user at any status, for others once it is approved. A draft of such
        // a type is thus saved natively for an administrator and as PDF for an ordinary user.
        bool pdf = false;
        if (!source.endsWith(QLatin1String(".PDF"), Qt::CaseInsensitive) && item.pdfOnly())
            pdf = isUser() || approvedStatus(item.status);
        // In whole KB, with one added so that rounding down cannot hide a remainder: 100 bytes
        // need 0 + 1 = 1 KB, 1536 bytes need 2 + 1 = 3 KB.
        const qint64 neededKB = std::llround(double(QFileInfo(source).size()) / 1024.0) + 1;
        // Repeats until the file fits or the user cancels. A folder chosen anew halfway applies to
        // this file and the later ones; those already saved or queued keep their targets.
        for (;;) {
            if (ask) {
                if (one) {
                    const ui::SaveFileChoice choice =
                        ui::saveFileChoiceBox(QStringLiteral("Save Document As..."), gLastSaveFolder,
                                              name + (pdf ? QStringLiteral(".pdf") : fileType),
                                              QStringLiteral("All Files (*.*)|*.*"));
                    // Cancelling the single dialog is no failure and nothing is queued yet, so the
                    // function ends without a message.
                    if (choice.path.isEmpty())
                        goto converting;
                    typed = withoutExtension(choice.path, pdf ? QStringLiteral(".pdf") : fileType);
                    folder = withSlash(QFileInfo(choice.path).absolutePath());
                } else {
                    const QString chosen =
                        ui::chooseFolderBox(QStringLiteral("Save Documents In..."), gLastSaveFolder);
                    if (chosen.isEmpty()) {
                        // This file and all after it are named as not saved. The jump, rather than
                        // a return, lets the files queued before still be converted.
                        for (size_t j = i; j < items.size(); ++j)
                            failures << items[j].shownName();
                        goto converting;
                    }
                    folder = withSlash(chosen);
                }
                // QStorageInfo reports -1 bytes for a place it cannot read. That rounds to 0 KB,
                // and as neededKB is at least 1 the user is asked again.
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
        // Made only after the first dialogs have closed, then kept for the remaining files.
        if (!wait)
            wait = std::make_unique<ui::WaitCursor>();
        // The typed text already holds the full path; folder serves the single file only for the
        // space check and the remembered folder.
        const QString base = one ? typed : folder + name;
        const QString nativeTarget = base + fileType;
        const QString pdfTarget = base + QStringLiteral(".pdf");
        if (pdf && CanConvertToPDF(source)) {
            if (!overwrite(pdfTarget))
                continue;
            // Converted with the others once every file is named, each from
            // a copy of its own that no other program or user shares.
            if (!scratchFolder)
                scratchFolder = std::make_unique<QTemporaryDir>(sys::tempFolder() + QStringLiteral("/zavora-save-XXXXXX"));
            // The copy keeps the native extension, and its name is the one taken for this item.
            const QString scratch = scratchFolder->path() + QLatin1Char('/') + name + fileType;
            // A temporary folder that could not be created counts like a failed copy: the item
            // goes to notMade at once and is not queued.
            if (scratchFolder->isValid() && copyOver(source, scratch)) {
                conversions.push_back({i, {scratch, pdfTarget}, nativeTarget});
                continue;
            }
            if (notMade(item, OfficeRun::Failed, pdfTarget, nativeTarget))
                goto converting;
            continue;
        }
        saveNative(item, nativeTarget);
    }
converting:
    if (!conversions.empty()) {
        // One LibreOffice run for the lot, each PDF checked on its own.
        std::vector<PdfJob> jobs;
        // The outcomes are written to these copies, so the loop below reads jobs[n].outcome and
        // takes the paths from conversions[n]. Both lists must keep the same order.
        for (const Conversion& c : conversions)
            jobs.push_back(c.job);
        ConvertToPDFs(jobs, true);
        for (size_t n = 0; n < conversions.size(); ++n) {
            const Conversion& c = conversions[n];
            const HandOut& item = items[c.item];
            const QString& scratch = c.job.source;
            if (jobs[n].outcome == OfficeRun::Done) {
                makeWritable(c.job.target);
                if (QFileInfo::exists(scratch)) {
                    // Windows refuses to delete a read-only file, so the flag goes first.
                    makeWritable(scratch);
                    QFile::remove(scratch);
                }
                continue;
            }
            if (QFileInfo::exists(scratch)) {
                makeWritable(scratch);
                QFile::remove(scratch);
            }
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
    // The normal cursor is back before the closing message waits for a click.
    wait.reset();
    if (!failures.isEmpty())
        information(QStringLiteral("Not all documents could be saved!\r\n") + failures.join(QStringLiteral("\r\n")),
                    QStringLiteral("ZAV - Save Documented Information"));
}

QStringList ClipCopyTaggedDocuments(const ui::GridModel& grid, bool allAsPDF)
{
    QStringList made;
    if (QFileInfo(gClipCopyPath).isDir()) {
        // The clip folder is emptied by removing and recreating it. Read-only, hidden and system
        // files in it are made writable first, as Windows would otherwise keep them. If something
        // cannot be removed, for instance a file open elsewhere, the result is empty and the
        // clipboard is left as it was.
        QDir dir(gClipCopyPath);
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
    QStringList pdfNotMade;
    std::vector<HandOut> items;
    for (int row = 0; row < grid.count(); ++row) {
        if (!tagged(grid, row))
            continue;
        const QString source = GetDocumentFilePath(grid, row, false, false);
        if (source.isEmpty() || !QFileInfo(source).isFile())
            cannotCopy = true;
        else
            items.push_back(handOutOf(grid, row, source));
    }
    {
        // The block ends before the message boxes, so the wait cursor is gone when they open.
        ui::WaitCursor wait;
        HandOutNames names;
        // Each item's file on the clipboard, in the items' order; the PDFs
        // are made together once every file is copied.
        std::vector<QString> onClipboard(items.size());
        std::vector<size_t> converted;
        std::vector<PdfJob> jobs;
        // Here pdf means that a PDF was wanted and there is none, which leads to the notice about
        // native format. The native copy is set read-only, unlike a finished PDF.
        const auto native = [&](size_t i, const QString& copyPath, bool pdf) {
            if (pdf)
                notConverted = true;
            makeReadOnly(copyPath);
            onClipboard[i] = copyPath;
        };
        for (size_t i = 0; i < items.size(); ++i) {
            const HandOut& item = items[i];
            const QString name = names.take(item.number, item.title, item.suffix, {item.fileType, QStringLiteral(".pdf")});
            // The native copy is made even when a PDF is wanted: it is the source of the
            // conversion and the fallback if that fails.
            const QString copyPath = gClipCopyPath + QLatin1Char('/') + name + item.fileType;
            const QString pdfPath = gClipCopyPath + QLatin1Char('/') + name + QStringLiteral(".pdf");
            if (!copyOver(item.source, copyPath)) {
                cannotCopy = true;
                continue;
            }
            // Wider than the rule for saving: approved status or allAsPDF is enough, whatever the
            // type. An approved document of a type not given out as PDF only is converted here but
            // saved natively by SaveTaggedDocumentsAs.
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
            // jobs and converted grow together, so converted[n] leads from the job back to its
            // item and slot.
            const size_t i = converted[n];
            const HandOut& item = items[i];
            const OfficeRun run = jobs[n].outcome;
            const QString& copyPath = jobs[n].source;
            if (run == OfficeRun::Done) {
                makeWritable(jobs[n].target);
                onClipboard[i] = jobs[n].target;
                continue;
            }
            // Only the first reason is kept for the box, while each file name is collected.
            // NotAsked gives no reason, but the item still goes on to the withheld or native
            // handling below.
            if (run != OfficeRun::NotAsked && whyNotConverted.isEmpty())
                whyNotConverted = ConversionFailureText(run, QFileInfo(jobs[n].target).fileName());
            if (run != OfficeRun::NotAsked)
                pdfNotMade << QFileInfo(jobs[n].target).fileName();
            // An ordinary user is never handed the editable file of a
            // document given out as PDF only; cancelling ends the copying.
            if ((item.pdfOnly() && isUser()) || run == OfficeRun::Cancelled) {
                makeWritable(copyPath);
                QFile::remove(copyPath);
                withheld << item.shownName();
                continue;
            }
            native(i, copyPath, true);
        }
        for (const QString& path : onClipboard)
            if (!path.isEmpty())
                made << path;
        if (!made.isEmpty() && !CopyFilesToClipboard(made))
            cannotCopy = true;
    }
    const QString title = QStringLiteral("DVX - Clip Copy File");
    // Every PDF not made is named, not only the first.
    if (!whyNotConverted.isEmpty())
        ui::msgBox(whyNotConverted
                       + (pdfNotMade.size() > 1 ? QStringLiteral("\r\n\r\nThese %1 PDF files were not made:\r\n")
                                                        .arg(pdfNotMade.size())
                                                    + pdfNotMade.join(QStringLiteral("\r\n"))
                                              : QString()),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
    if (!withheld.isEmpty())
        ui::msgBox(QStringLiteral("These tagged Documents have no PDF copy and were left off the Clipboard:\r\n")
                       + withheld.join(QStringLiteral("\r\n")),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
    // Both problems together get one box instead of two in a row.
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

}  // namespace zav
