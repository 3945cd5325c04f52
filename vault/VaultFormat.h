#pragma once

#include <QString>
#include <QVariant>

// The small conversions the vault readers share: catalogue names, priority
// names, version labels, file sizes and kinds and the dates a vault row
// shows. They touch no database.
namespace zav {

// "D" and the id in at least nine digits; "" without an id, and after the
// box "DVX - Retrieve Catalog File Name" for a value that is no number.
QString RetrieveVaultCatalogFileName(const QVariant& catalogueID = QVariant());

// The real extension (dot included, letter case as on disk) of the file the
// path names, with or without its extension: an existing file's own, else
// that of the first file named path + ".*" that is not a ".ldb" lock file
// (".ldb" when only lock files match); "" when nothing matches.
QString GetActualFileType(const QString& path);

// "DRAFT" ... "OBSOLETE" for the work statuses 0-7, "" for any other id.
QString GetWorkStatusName(int id);

// Given a number: 1 "Low", 2 "Medium", 3 "High", 4 "Critical", any other
// "Low". Given only a name (any case): its number as text, "1" for any
// other name. Given neither: "".
QString GetPriorityName(const QVariant& number, const QVariant& name = QVariant());
// The number of a priority name, as stored in fPriorityID.
int PriorityNumber(const QString& name);
// A vault priority number's name, "Low" for Null as well.
QString VaultPriorityName(const QVariant& number);

// Trimmed code, a blank and the trimmed title, cut to 255; the trimmed title
// alone for a Null or blank code; "" for a Null title.
QString MakeCertificateText(const QVariant& code, const QVariant& title);

// A version label: the three preambles and the three states joined with
// nothing between them; Null parts add nothing, nothing is trimmed.
QString VaultVersionLabel(const QVariant& majorPreamble, const QVariant& major, const QVariant& minorPreamble,
                          const QVariant& minor, const QVariant& microPreamble, const QVariant& micro);

// A size in thousands of bytes as "700 KB", "0.7 MB", "0.7 GB" (decimal
// separator of the locale); "" for kinds -2 and -4 and negative sizes.
QString FormatFileSize(double sizeKB, int fileKind = 0);

// "FLDR" "URL" "MID" "REFC" to "-1".."-4" ("0" for another code), or with
// only a number the number back to its word ("" for another).
QString GetFileKindCode(const QVariant& code, const QVariant& number = QVariant());

// A stored date-time as short date, a blank and "hh:mm:ss AM/PM"; "" for
// Null or text that is no date.
QString VaultDateTimeText(const QVariant& stored);
// The general form: short date, and the time "HH:mm:ss" when not midnight.
QString VaultGeneralDateText(const QVariant& stored);

// A value as a vault row shows it: "" for Null, whole numbers as digits.
QString VaultCellText(const QVariant& value);

// A vault text as one field of a tab-separated pick-list row: its tabs as
// blanks, so that it cannot split the row.
QString VaultRowField(const QString& text);

}  // namespace zav
