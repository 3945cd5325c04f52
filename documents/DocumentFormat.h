#pragma once

#include "vault/VaultFormat.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

// The small conversions every list, query and dialog of the documents
// register shares (those it has in common with the vault come with
// VaultFormat.h): work statuses, priorities, catalogue file names,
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

// The name in capitals compared with the eight names; 0 for any other text.
int GetWorkStatusID(const QString& name);


// "Z" and the id in nine digits, one blank more when withVersionPart; ""
// without an id (an invalid or non-numeric value, the latter after a box).
QString RetrieveCatalogFileName(const QVariant& catalogueID, bool withVersionPart = false);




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
// The same text read into its date and time (midnight without a time);
// false, both left as they were, when it is no valid date.
bool ReadDocumentDateTime(const QString& text, QDate* date, QTime* time);
// The date part of such a text; invalid when it is no valid date.
QDate DocumentDate(const QString& text);

// The four priorities (id, Name), the row of `priority` (a number 1-4 or an
// exact name) chosen, else "Low".
void FillPriorityCombo(ui::DataCombo& combo, const QVariant& priority = QVariant());

// Whether the type-id list ("1;2*;5") marks a type for PDF hand-out.
bool IsPdfHandOut(const QString& typeIdList, const QString& typeID);

}  // namespace zav
