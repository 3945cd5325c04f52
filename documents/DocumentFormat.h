#pragma once

#include <QString>
#include <QVariant>

// The small conversions every list, query and dialog of the documents
// register shares: work statuses, priorities, catalogue file names,
// certificate texts, file sizes and kinds, folder numbers and the dates a
// document row shows. They hold no state and touch no database.
namespace zav {

namespace ui {
class DataCombo;
}

// Work statuses of a version.
inline constexpr int kDraft = 0;
inline constexpr int kApproved = 4;
inline constexpr int kSuperseded = 5;
inline constexpr int kCertFinal = 6;
inline constexpr int kObsolete = 7;

// "DRAFT" ... "OBSOLETE" for 0-7, "" for any other id.
QString GetWorkStatusName(int id);
// The name in capitals compared with the eight names; 0 for any other text.
int GetWorkStatusID(const QString& name);

// Given a number: 1 "Low", 2 "Medium", 3 "High", 4 "Critical", any other
// "Low". Given only a name (any case): its number as text, "1" for any
// other name. Given neither: "".
QString GetPriorityName(const QVariant& number, const QVariant& name = QVariant());
// The number of a priority name, as stored in fPriorityID.
int PriorityNumber(const QString& name);

// "Z" and the id in nine digits, one blank more when withVersionPart; ""
// without an id (an invalid or non-numeric value, the latter after a box).
QString RetrieveCatalogFileName(const QVariant& catalogueID, bool withVersionPart = false);

// Trimmed code, a blank and the trimmed title, cut to 255; the trimmed title
// alone for a Null or blank code; "" for a Null title.
QString MakeCertificateText(const QVariant& code, const QVariant& title);

// A size in thousands of bytes as "700 KB", "0.7 MB", "0.7 GB" (decimal
// separator of the locale); "" for kinds -2 and -4 and negative sizes.
QString FormatFileSize(double sizeKB, int fileKind = 0);

// "FLDR" "URL" "MID" "REFC" to "-1".."-4" ("0" for another code), or with
// only a number the number back to its word ("" for another).
QString GetFileKindCode(const QVariant& code, const QVariant& number = QVariant());

// The folder of a new document: CatalogueID / 2000 rounded half to even, + 1.
int DocumentFolderNumber(qint64 catalogueID);
// The file-name part of a version: " 0001 A" (variant in at least 4 digits).
QString FileVersionSuffix(int variantLevel, const QString& versionLevel);

// A stored date-time as a document row shows it: short date, a blank and
// "hh:mm:ss AM/PM"; "" for none.
QString DocumentDateTimeText(const QVariant& stored);
// A date as the record and the grid write it (short date, optionally a blank
// and a time in 24 or 12-hour form) to the ISO text stored; "" when it is no
// valid date.
QString DocumentDateToIso(const QString& text);

// The four priorities (id, Name), the row of `priority` (a number 1-4 or an
// exact name) chosen, else "Low".
void FillPriorityCombo(ui::DataCombo& combo, const QVariant& priority = QVariant());

// Whether the type-id list ("1;2*;5") marks a type for PDF hand-out.
bool IsPdfHandOut(const QString& typeIdList, const QString& typeID);

}  // namespace zav
