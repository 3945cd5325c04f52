#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates at the edge between storage and the screen. Stored dates are ISO text,
// "YYYY-MM-DD" for dates and "YYYY-MM-DD HH:MM:SS" for date-times, the empty
// text meaning none; on screen they are shown and typed in the program's
// short-date format. Date-times are local time.
namespace zav::sys {

// The program's short-date format: the locale's short format (of the default
// QLocale) with a four-digit year; "dd/MM/yyyy" when no locale is set (the C
// locale) or the locale's format has no day, month and year.
QString shortDateFormat();

// ISO text of a date or date-time; "" for an invalid one or a year outside
// 1-9999.
QString isoDate(const QDate& date);
QString isoDateTime(const QDateTime& dateTime);

// Reads "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" ('T' may stand for the blank);
// a date-time read as a date keeps its date, a date read as a date-time is
// midnight. Invalid for "" or anything else.
QDate dateFromIso(const QString& text);
QDateTime dateTimeFromIso(const QString& text);

// Stored text for the screen: an ISO date (or the date of an ISO date-time) in
// the short-date format. "" stays ""; text that is no ISO date is shown as it
// is.
QString toShortDate(const QString& isoText);
// The same with the time: short date, a blank, "HH:mm:ss".
QString toShortDateTime(const QString& isoText);

// Typed text in the short-date order (day, month and year in the format's
// order, any separators) to ISO date text; "" when it is no valid date. A
// typed ISO date ("2024-03-05") is accepted too. A two-digit year means
// 1950-2049 (00-49 -> 2000-2049, 50-99 -> 1950-1999); one- and three-digit
// years are refused.
QString fromShortDate(const QString& typed);
// The same as a date; invalid when the text is no valid date.
QDate dateFromShortDate(const QString& typed);
// Typed short date with an optional time "H:mm" or "H:mm:ss" to ISO
// date-time text; a date without a time is midnight. "" when invalid.
QString fromShortDateTime(const QString& typed);

// Expands a typed year of two digits into the 1950-2049 window.
int expandTwoDigitYear(int year);

}  // namespace zav::sys
