#pragma once

#include "../platform/excel/XlsxReader.h"
#include "support/QtPrinters.h"
#include "support/UrlCatcher.h"

#include "platform/ui/ScriptedPrompt.h"

#include <QString>
#include <QStringList>
#include <memory>

// What the report tests share: a logo in the user's graphics folder, the
// workbooks the reports hand to the desktop caught and read back, and a
// scripted prompt.
namespace reportstest {

// Sets up the logo and the catcher for the life of the object.
class ReportSetting
{
public:
    ReportSetting();
    ~ReportSetting();

    zav::ui::ScriptedPrompt& prompt() { return prompt_.get(); }
    QStringList boxes() const;  // "title|text" per box
    // The workbooks saved into the reports folder.
    QStringList savedFiles() const;
    // The last workbook handed to the desktop.
    QString openedPath() const;
    zavtest::XlsxBook opened() const { return zavtest::XlsxBook(openedPath()); }

private:
    zav::ui::ScopedScriptedPrompt prompt_;
    std::unique_ptr<zavtest::UrlCatcher> catcher_;
};

// Blocks the reports folder (a file stands in its place), so that no
// workbook can be saved.
void BlockReportsFolder();

// The converted sheet's lines, as LibreOffice shows the cells (its CSV
// export of every sheet); empty when the conversion failed.
QStringList LibreOfficeCsv(const QString& xlsx, const QString& sheetName);

// The pages LibreOffice prints the workbook on (its PDF export of the
// sheets as their page setup lays them out); 0 when the conversion failed.
// The PDF is left in `pdf` when one is given.
int LibreOfficePdfPages(const QString& xlsx, QString* pdf = nullptr);

// The sheet's columns A to lastColumn print on landscape A4 at four fifths
// of their size or more, across no more pages than that takes (widths as
// Excel draws them: 7 pixels a character and 5 more).
void ExpectReadableAcross(const zavtest::XSheet& sheet, int lastColumn);

}  // namespace reportstest
