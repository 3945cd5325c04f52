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

// A vault priority number's name: 1 "Low" .. 4 "Critical", "Low" for any
// other value, Null included.
QString VaultPriorityName(const QVariant& number);
// "DRAFT" .. "OBSOLETE" for the work statuses 0-7, "" otherwise.
QString VaultWorkStatusName(int status);

// A version label: the three preambles and the three states joined with
// nothing between them; Null parts add nothing, nothing is trimmed.
QString VaultVersionLabel(const QVariant& majorPreamble, const QVariant& major, const QVariant& minorPreamble,
                          const QVariant& minor, const QVariant& microPreamble, const QVariant& micro);

// "700 KB", "0.7 MB", "0.7 GB" for a size in kilobytes; "" for the
// providers -2 and -4 and for a negative size.
QString VaultFileSizeText(qint64 sizeKB, int provider);
// "FLDR", "URL", "MID", "REFC" for the providers -1 .. -4; "" otherwise.
QString VaultFileKindCode(int provider);

// A stored date-time as short date, a blank and "hh:mm:ss AM/PM"; "" for
// Null or text that is no date.
QString VaultDateTimeText(const QVariant& stored);
// The general form: short date, and the time "HH:mm:ss" when not midnight.
QString VaultGeneralDateText(const QVariant& stored);

// A value as a vault row shows it: "" for Null, whole numbers as digits.
QString VaultCellText(const QVariant& value);

}  // namespace zav
