#pragma once

#include <QString>

// Small stateless text, path and address helpers. Paths use "/"; a "\" in a
// path read from stored values counts as a separator. Only IsFolderEmpty,
// GetActualFileType and CanConvertToPDF look at the disk.
namespace zav {

// Each TAB replaced by the replacement, then leading and trailing blanks
// (spaces only) trimmed.
QString ReplaceTabs(const QString& text, const QString& replacement);

// The text without its characters below code 32, so that pasted text cannot
// carry a template's marks or line breaks into a condition.
QString WithoutControlCharacters(const QString& text);

// Removes (or replaces by the replacement) the characters not allowed in a
// file name: control characters but backspace, " ' * . / \ : ; < > ? | and the
// Windows-1252 codes 128-200; a character outside the code page counts as
// "?". Nothing is trimmed; clean a name without its extension.
QString CleanFileName(const QString& text, const QString& replacement = QString());

// Trimmed path with "\" turned into "/", blanks around separators and doubled
// separators removed and the characters of the path set dropped (as
// CleanFileName's but keeping "/" and "."); "" for an empty or blank path.
QString CleanPath(const QString& path);

// True for an existing folder that holds no files and at most one
// sub-folder, that one itself empty by the same rule. False for "", a missing
// folder or one that cannot be read.
bool IsFolderEmpty(const QString& folder);

// "FILENAME", "FILETYPE" (with its dot) or "FILEPATH" (without a trailing
// "/") of a path, keyword in any case; "" for an empty path, an internet
// address or another keyword.
QString GetPathPart(const QString& path, const QString& keyword);

// The extension, dot included and in the case found on disk, of the file
// under that name; for a name given without its extension, of the first file
// name.* (matched without regard to case, ".ldb" skipped unless alone). ""
// when nothing is found.
QString GetActualFileType(const QString& path);

// False for files whose type is not turned into PDF (PDF, ZIP and pictures)
// and for files that cannot be found.
bool CanConvertToPDF(const QString& file);

// "Last First Second" gives "First Second Last"; no blank, or a leading one,
// gives the trimmed name unchanged.
QString SwapNameOrder(const QString& name);

// At least six characters and one "@"; a local part of ASCII letters, digits
// and !#$%&'*+-/=?^_`{|}~ with inner single dots; a domain of two or more
// dot-separated labels of letters (of any script: internationalised domains
// are sent in their ASCII form), digits and inner hyphens, the last of two or
// more letters.
bool IsValidEmailAddress(const QString& text);

// Begins with "HTTPS://", "HTTP://" or "WWW." in any case.
bool IsWebAddress(const QString& text);
// Begins with "HTTPS://", "HTTP://", "FTP://" or "WWW." in any case.
bool IsInternetAddress(const QString& text);

// Backspace (8) and the digits 48-57 pass; any other key beeps and gives 0.
int FilterDigitKey(int keyAscii);

}  // namespace zav
