#pragma once

#include <QString>

// The data side of the setup options: the checks of what is typed and the
// test of the sibling product's vault.
namespace zav {

// The days before an equipment due date from which it counts as impending
// are kept as a 16-bit number.
inline constexpr int kMaxPreNotifyDays = 32767;

// A typed option text as stored: every TAB removed, blanks at the ends
// trimmed.
QString CleanOptionText(const QString& text);

// The pre-notice days typed: false for an empty or non-numeric text; a
// number above kMaxPreNotifyDays reads as such (the caller refuses it).
bool ReadPreNotifyDays(const QString& text, int& days);

// The active equipment item type whose service interval (in days, above 0)
// is the shortest, and that interval; days 0 when there is none or the
// types cannot be read.
struct ShortestServiceInterval
{
    QString itemType;
    int days = 0;
};
ShortestServiceInterval GetShortestServiceInterval();

// The question a pre-notice longer than that interval is saved after (its
// items would always count as impending); "" when it is not longer.
QString PreNoticeQuestion(int days, const ShortestServiceInterval& shortest);

// A server name: a host name (letters, digits, "-", "_" and "." labels), an
// IPv4 address or an IPv6 address, optionally followed by ":port" (1-65535)
// for the first two; at most 255 characters.
bool IsValidServerName(const QString& server);

// A database (vault) name: 1-63 characters of letters, digits, blanks, "_",
// "-", "." and "$", beginning with a letter, a digit or "_".
bool IsValidVaultName(const QString& vault);

// Opens the vault connection (slot 5) on the server and vault, quietly; the
// connection stays open when it succeeds. False for names that fail the
// checks above, without trying.
bool TestVaultConnection(const QString& server, const QString& vault);

}  // namespace zav
