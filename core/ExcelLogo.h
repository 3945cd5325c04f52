#pragma once

#include <QString>

namespace zav {

namespace excel {
class Workbook;
}

// Brings the user's local copy of the organisation's logo up to date with the
// shared one in the records graphics folder, and returns the picture a report
// shows: the local logo, else the program's default picture, else "" (a
// missing default picture is named in a box).
QString RefreshReportLogo();

// The program's default picture, among its own files.
QString DefaultReportLogo();

// Puts the logo at the top left of the workbook's active sheet, the rows
// given 60 points high. A report without any picture is left unchanged.
void InsertExcelLogo(excel::Workbook& book, const QString& rows = QStringLiteral("1:1"));

}  // namespace zav
