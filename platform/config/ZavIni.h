#pragma once

#include <QString>

// ZAV.ini: the small file that says which database to open. It is no
// sectioned INI file but up to five lines "Name:value" in the single-byte code
// page (zav::ansi) with CR LF line ends:
//
//     DBSQL:<digit>
//     ServerName:<value>
//     MirrorName:<value>
//     <line 4, kept as found>
//     <line 5, kept as found>
//
// A line's name is the text before its first ':', compared without regard to
// case; the value is everything after that ':', not trimmed.
namespace zav::config {

inline constexpr int kZavIniLineCount = 5;  // lines the writer always writes
inline constexpr int kZavIniReadLines = 4;  // lines the reader looks at

// The value of the first of the first four lines whose name is `name`.
// A missing or unreadable file, a missing line or an empty value read "".
QString readZavIniValue(const QString& path, const QString& name);

// Rewrites the file whole as exactly five lines: the file's first five lines
// (the defaults "DBSQL:", "ServerName:", "MirrorName:", "", "" where the file
// is shorter or missing), with every line named `name` set to `value`. Later
// lines are dropped. When no line carries the name, DBSQL, ServerName and
// MirrorName take their own line (1, 2, 3) unless that line holds another of
// those names. Returns false, leaving the file as it was, when the value
// holds a line break or a character the code page lacks, when the name has no
// line to go to, when an existing file cannot be read, or when writing fails.
bool writeZavIniValue(const QString& path, const QString& name, const QString& value);

}  // namespace zav::config
