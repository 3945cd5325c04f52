#pragma once

#include <QString>

class QWidget;

// The kinds of new document a version's file can start as, and the empty
// documents made of them: Word, Excel and PowerPoint (each also macro
// enabled) copied from the blank packages the program ships in its
// "Templates" folder, an empty text file for Notepad. Publisher documents
// cannot be made.
namespace zav {

namespace ui {
class DataCombo;
}

// The formats new documents are written in; empty until
// DetectOfficeVersions has run.
extern int gWordVersion;
extern int gExcelVersion;
extern int gPowerPointVersion;
extern QString gWordExtension;
extern QString gWordMacroExtension;
extern QString gExcelExtension;
extern QString gExcelMacroExtension;
extern QString gPowerPointExtension;
extern QString gPowerPointMacroExtension;
extern QString gPublisherExtension;
extern QString gNotepadExtension;

// Sets the current formats (version 16: .docx/.docm, .xlsx/.xlsm,
// .pptx/.pptm, .pub, .txt); no application is started or looked for.
void DetectOfficeVersions();

// The eight kinds (ID, Title, Details) in the list's order; the row of the
// id (the first row, "Word", when none has it) chosen.
void FillOfficeTemplateTypes(ui::DataCombo& combo, int preselectID);

// The extension a new document of the kind gets ("" for an unknown kind, a
// kind without a current format, and Publisher).
QString OfficeKindExtension(const QString& kind);

// basePath + the kind's extension: a new empty document of the kind, or the
// file already there, untouched. "" when nothing could be made, after a box
// that is shown once in a run of the program.
QString CreateOfficeDocument(const QString& kind, const QString& basePath);
// The blank document of the kind shipped with the program ("" for Notepad,
// whose new file is empty); it may be missing.
QString BlankOfficeDocumentPath(const QString& kind);
// For tests: the next failure shows its box again.
void ResetOfficeDocumentMessages();

// Opens an existing workbook (GetOfficeAppKind "EXCEL") with the desktop's
// spreadsheet program; false, opening nothing, for a missing or other file.
bool OpenWorkbookInExcel(const QString& path, QWidget* owner = nullptr);

}  // namespace zav
