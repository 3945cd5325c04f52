/*
 * Saves a workbook as an .xlsx file in the reports folder and opens it on the desktop. showReport
 * drives the work: saveReport makes the folder, finds a free name and closes the workbook into it,
 * and the result is then handed to the shell. Failures to save end as a message box and not as an
 * exception. A process-wide counter keeps the number of reports that did open.
 */
#include "platform/excel/Report.h"

#include "platform/excel/Workbook.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Shell.h"
#include "platform/ui/Prompt.h"

#include <QDir>
#include <QFileInfo>

namespace zav::excel {

namespace {
int gOpenedReports = 0;
}

int openedReportCount()
{
    return gOpenedReports;
}

QString reportsFolder()
{
    return zav::sys::documents() + QStringLiteral("/Zavora Reports");
}

QString reportFileName(const QString& title, const QDateTime& when)
{
    QString name = title;
    // A slash would be read as a folder separator, so "Q1/Q2" becomes "Q1-Q2".
    for (QChar& ch : name)
        if (ch == QLatin1Char('/') || ch.category() == QChar::Other_Control)
            ch = QLatin1Char('-');
    return name + QLatin1Char(' ') + when.toString(QStringLiteral("yyyy-MM-dd HHmmss")) + QStringLiteral(".xlsx");
}

QString saveReport(Workbook& workbook, const QString& title, const QDateTime& when)
{
    if (zav::sys::documents().isEmpty())
        throw ExcelError(QStringLiteral("There is no documents folder to save the report in."));
    const QString folder = reportsFolder();
    if (!QDir().mkpath(folder))
        throw ExcelError(QStringLiteral("The folder \"%1\" cannot be made.").arg(folder));
    const QString name = reportFileName(title, when);
    QString path = folder + QLatin1Char('/') + name;
    // Drops the five characters of ".xlsx", so the number goes before the extension: a taken name
    // is tried as "name (2).xlsx", then "name (3).xlsx".
    const QString stem = name.chopped(5);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + QLatin1Char('/') + stem + QStringLiteral(" (%1).xlsx").arg(n);
    workbook.close(path);
    return path;
}

Shown showReport(Workbook& workbook, const QString& title, const QString& failureText, const QString& failureTitle)
{
    Shown shown;
    try {
        shown.path = saveReport(workbook, title);
    } catch (const ExcelError&) {
        zav::ui::msgBox(failureText, zav::ui::Buttons::OKOnly, zav::ui::Icon::Exclamation, failureTitle);
        // The path is still empty here, as saveReport threw before it was assigned.
        return shown;
    }
    if (zav::sys::shellOpen(shown.path) == zav::sys::OpenResult::Opened) {
        shown.result = ShowResult::Opened;
        ++gOpenedReports;
        return shown;
    }
    // Saved, but the desktop has nothing that opens it: say where it is.
    shown.result = ShowResult::SavedOnly;
    zav::ui::msgBox(QStringLiteral("The spreadsheet was saved as \"%1\", but no program to open it was found.")
                        .arg(QDir::toNativeSeparators(shown.path)),
                    zav::ui::Buttons::OKOnly, zav::ui::Icon::Information, failureTitle);
    return shown;
}

}  // namespace zav::excel
