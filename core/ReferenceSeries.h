#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The reference numbers of the registers: a prefix setting in which "%YY%"
// stands for the two-digit year of the item's date, followed by a counter of
// 4 digits with the year token (a series per year) or 6 without it.
namespace zav {

namespace db {
class Connection;
}

struct ReferenceSeries
{
    QString prefix;  // the expanded prefix
    int width = 6;   // the counter's digits
};

// The prefix with every "%YY%" (upper case only) replaced by the two-digit
// year, and the width of the counter: 4 with the token, else 6.
ReferenceSeries ExpandReferencePrefix(const QString& prefix, const QDate& date);

// The next reference of the series after the given references: the highest
// counter among those that are the prefix (without regard to case) followed
// by digits only, read as a number, plus one, written with at least `width`
// digits (10000 follows 9999); the first reference of the series when none
// is of that form.
QString NextSeriesReference(const ReferenceSeries& series, const QStringList& references);

// The next reference of the series among the values of a register's
// reference column that begin with the prefix. Throws on a database
// failure; table and column are the register's own names, never user text.
QString NextStoredReference(db::Connection& connection, const ReferenceSeries& series, const QString& table,
                            const QString& column);

}  // namespace zav
