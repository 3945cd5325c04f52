#pragma once

#include "platform/sys/Clock.h"

#include <QDateTime>
#include <QString>

// "Show Excel": a finished report workbook is saved in the user's reports
// folder under the report's title and the time, and opened with the
// desktop's spreadsheet handler.
namespace zav::excel {

class Workbook;

// <Documents>/Zavora Reports
QString reportsFolder();

// "<title> <yyyy-MM-dd HHmmss>.xlsx"; a '/' or a control character in the
// title becomes '-'.
QString reportFileName(const QString& title, const QDateTime& when);

// Saves into the reports folder (made when missing) and returns the path.
// A name already taken gets " (2)", " (3)", ... before ".xlsx", so an earlier
// report is never overwritten. The workbook is closed by it (Workbook::close):
// a report is saved once, and not held twice while its file is made. Throws
// ExcelError when it cannot be saved.
QString saveReport(Workbook& workbook, const QString& title, const QDateTime& when = sys::now());

enum class ShowResult {
    Opened,     // saved and handed to the desktop's handler
    SavedOnly,  // saved, but nothing opens it (the user was told where it is)
    Failed,     // not saved; the report's failure box was shown
};

struct Shown
{
    ShowResult result = ShowResult::Failed;
    QString path;
};

// How many report workbooks were handed to a program that opened them, since
// the program started: a caller compares it before and after a report to
// know whether a workbook came into view.
int openedReportCount();

// Saves and opens the report. A failed save shows the report's failure text
// under its failure title (exclamation icon, OK).
Shown showReport(Workbook& workbook, const QString& title, const QString& failureText, const QString& failureTitle);

}  // namespace zav::excel
