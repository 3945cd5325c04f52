#pragma once

// Cell values as the file keeps them: date serial numbers, typed input, the
// length a cell holds. Shared by the model's sources.
#include "platform/excel/SheetData.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace zav::excel {

// A cell holds at most this many characters.
inline constexpr int kMaxCellText = 32767;
// What a cut text ends with.
inline const QString kCutMark = QStringLiteral("\u2026");

// The text as a cell can hold it: a longer one is cut and ends in the mark.
QString fitCellText(const QString& text);

// Excel's serial number of a date (1 = 1 January 1900, with Excel's
// 29 February 1900); nullopt for dates Excel cannot hold.
std::optional<double> dateSerial(const QDate& date);
std::optional<double> dateTimeSerial(const QDateTime& dateTime);

struct TypedValue
{
    ValueKind kind = ValueKind::Empty;
    QString text;
    double number = 0;
    Implied implied = Implied::None;
    bool quotePrefix = false;
};

// Reads typed input as Excel does, without ever making a formula.
TypedValue parseTyped(const QString& typed);

// The number format a value brings along, in Excel's codes.
QString impliedFormat(Implied implied);

}  // namespace zav::excel
