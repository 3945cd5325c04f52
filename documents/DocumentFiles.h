#pragma once

#include "documents/PdfConversion.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

class QWidget;

// The files behind the rows of a documents grid: their paths, opening in
// place or as read-only local (or PDF) copies, printing, saving as, copying
// to the clipboard and the approved-documents workbook. Rows are read by
// column name (DocumentsGrid.h); the walks act on the rows whose Tag is true.
namespace zav {

namespace ui {
class GridModel;
}

// The folder the last Save As wrote into, for the panel to open.
extern QString gSavedDocumentsFolder;

// The path of the row's file, or of the file or folder it links to (a web
// address only when allowWeb); "" when there is none, after a box naming
// the missing file when tellUser (none for a link).
QString GetDocumentFilePath(const ui::GridModel& grid, int row, bool allowWeb, bool tellUser);

// Whether the row opens only through a read-only local copy: a controlled
// status, a user of level 0, or a vault row.
bool IsControlledRow(const ui::GridModel& grid, int row);

// "Open" (mode 0) and "Open With" (mode 1, which opens as "Open" does): a
// web link in the browser, a ZIP archive in place, a controlled row as a
// local copy, any other in place. Other modes open nothing.
void OpenDocumentFile(const ui::GridModel& grid, int row, short mode, QWidget* owner);

// Makes (or reuses, while it is the source's own copy: same size and
// digest, or for a PDF the one this user's program made of that very
// source) the read-only copy "<catalogue name>/<code> <title>_0001_A.<ext>"
// in the shared "ZAV Local Documents" folder, a PDF for a type marked for
// PDF hand-out, and opens it. A PDF that cannot be made is said; an
// ordinary user then gets nothing, others the read-only native copy. Returns
// the file opened, "" when none.
QString MakeLocalDocumentCopy(const QString& typeID, const QString& source, const QString& catalogueName,
                              const QString& code, const QString& title, const QString& suffix,
                              const QString& fileType, QWidget* owner);

// Opens the newest APPROVED or CERT FINAL version of the document, or says
// there is none.
void OpenDocumentLatestApproved(int catalogueID, QWidget* owner);

// Sends the tagged rows' files to the printer, after the user confirmed
// that none is open, one at a time beside the window thread behind a box
// that names the file and can be cancelled; says once when a row has no
// file or did not print, and says so when LibreOffice is missing.
void PrintTaggedDocuments(const ui::GridModel& grid, QWidget* owner);
// What prints a file (by default LibreOffice headless, waited for); it runs
// beside the window thread and reads `cancel`. Tests put their own; an
// empty one puts LibreOffice back.
using PrintCommand = std::function<OfficeRun(const QString& path, const std::atomic<bool>& cancel)>;
void SetPrintCommand(PrintCommand command);

// The tagged rows as the approved-documents register workbook, saved in the
// reports folder and opened; the path saved, "" when it failed.
QString SendDocInfoToExcel(const ui::GridModel& grid);

// Copies the tagged rows' files, as PDF where the hand-out rules say: one
// file under the name typed in a save dialog, several into a folder chosen,
// each under a name of its own; asks before overwriting and reports every
// row it could not save. A PDF that cannot be made is said; an ordinary
// user then gets no file of a type handed out as PDF only.
void SaveTaggedDocumentsAs(const ui::GridModel& grid);

// Rebuilds the clip-copy folder with copies of the tagged rows' files (PDF
// where the rules or allAsPDF say), each under a name of its own, and puts
// exactly those files on the clipboard; says what it left out. Returns them.
QStringList ClipCopyTaggedDocuments(const ui::GridModel& grid, bool allAsPDF);

// What a path names: 5 web address, 4 folder with a multi-file marker, 3
// drive, 2 folder, 1 file, 0 a free (or copyable) file, -1 a file in use,
// -999 nothing asked for.
short ClassifyPath(const QString& path, bool testFile, bool testFolder, bool testMultiFolder, bool testWeb,
                   bool testInUse, bool testCopy);
// The files on the clipboard as a file list; true when it took them.
bool CopyFilesToClipboard(const QStringList& paths);

}  // namespace zav
