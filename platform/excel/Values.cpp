/*
 * Turns typed text into the value a cell holds, and dates into Excel's serial day numbers.
 * parseTyped tries the readings in a fixed order, number before date before boolean, and keeps as
 * text what fits none of them. Numbers and dates may carry an Implied, which impliedFormat turns
 * into a format code. A reader that does not recognise its text returns nothing, which lets the
 * next one try.
 */
#include "platform/excel/Values.h"

#include "platform/sys/Dates.h"

#include <QRegularExpression>
#include <cmath>

namespace zav::excel {

QString fitCellText(const QString& text)
{
    if (text.size() <= kMaxCellText)
        return text;
    // The mark's room comes out of the text, so the result stays within kMaxCellText, counted in
    // UTF-16 units.
    qsizetype keep = kMaxCellText - kCutMark.size();
    // Never split a surrogate pair.
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + kCutMark;
}

// Counts days from 30 December 1899, which is right from 1 March 1900 on: that day is 61. Earlier
// dates go one lower, so 1 January 1900 is 1 and 28 February is 59, and 60 stays unused. Years
// outside 1900 to 9999 have no serial.
std::optional<double> dateSerial(const QDate& date)
{
    static const QDate kEpoch(1899, 12, 30);
    if (!date.isValid() || date.year() < 1900 || date.year() > 9999)
        return std::nullopt;
    double serial = double(kEpoch.daysTo(date));
    // Excel counts a 29 February 1900 that never was.
    if (date < QDate(1900, 3, 1))
        serial -= 1;
    return serial;
}

std::optional<double> dateTimeSerial(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return std::nullopt;
    // The serial holds local clock time with no zone. The time is a fraction of the day: 18:00 on
    // 1 January 2020 gives 43831.75.
    const QDateTime local = dateTime.toLocalTime();
    const auto day = dateSerial(local.date());
    if (!day)
        return std::nullopt;
    const QTime t = local.time();
    return *day + (t.msecsSinceStartOfDay() / 86400000.0);
}

QString impliedFormat(Implied implied)
{
    switch (implied) {
    case Implied::None:
        return {};
    case Implied::Date:
    case Implied::DateTime: {
        // The program's short-date form in Excel's codes.
        QString format = zav::sys::shortDateFormat();
        // Excel reads mm as minutes when it follows hh, so the time part can be appended after
        // this replacement without clashing with the month.
        format.replace(QLatin1Char('M'), QLatin1Char('m'));
        if (implied == Implied::DateTime)
            format += QStringLiteral(" hh:mm:ss");
        return format;
    }
    case Implied::Percent:
        return QStringLiteral("0%");
    case Implied::PercentDecimals:
        return QStringLiteral("0.00%");
    case Implied::Thousands:
        return QStringLiteral("#,##0");
    case Implied::ThousandsDecimals:
        return QStringLiteral("#,##0.00");
    }
    return {};
}

namespace {

std::optional<TypedValue> typedNumber(const QString& text)
{
    // Commas are accepted only in full groups of three: "1,234" is a number, "12,34" is not.
    static const QRegularExpression pattern(QStringLiteral(
        "^([+-]?)(\\d{1,3}(?:,\\d{3})+|\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?(%?)$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    // The pattern also matches a lone sign, point or percent sign, which have no digits and are
    // not numbers.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    QString plain = m.captured(1) + QString(whole).remove(QLatin1Char(',')) + QLatin1Char('.')
                    + (fraction.isEmpty() ? QStringLiteral("0") : fraction);
    if (m.hasCaptured(4) && !m.captured(4).isEmpty())
        plain += QLatin1Char('e') + m.captured(4);
    bool ok = false;
    double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    TypedValue typed;
    typed.kind = ValueKind::Number;
    const bool decimals = !fraction.isEmpty();
    // The percent sign decides before the commas do: "1,234.5%" is stored as 12.345 with
    // PercentDecimals. Decimals count as typed, so "5.0%" gets two places and "5%" none.
    if (!m.captured(5).isEmpty()) {
        value /= 100;
        typed.implied = decimals ? Implied::PercentDecimals : Implied::Percent;
    } else if (whole.contains(QLatin1Char(','))) {
        typed.implied = decimals ? Implied::ThousandsDecimals : Implied::Thousands;
    }
    typed.number = value;
    return typed;
}

// Returns 1 to 12, or 0 when the name is no month. The abbreviation only narrows the search:
// "marble" starts with "mar" but is refused because it is not "march".
int englishMonth(const QString& name)
{
    static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString lower = name.toLower();
    for (int i = 0; i < 12; ++i) {
        const QLatin1String abbreviation(kMonths[i]);
        if (lower == abbreviation)
            return i + 1;
        // Full names ("March") and "Sept".
        if (lower.size() > 3 && lower.startsWith(abbreviation)) {
            const QString full = QLocale(QLocale::English).monthName(i + 1).toLower();
            if (lower == full || (i == 8 && lower == QLatin1String("sept")))
                return i + 1;
        }
    }
    return 0;
}

// "5-Mar-20", "05 Mar 2020", "5-March-2020": the form the reports write.
QDate namedMonthDate(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2})[ -]([A-Za-z]{3,9})[ -](\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return {};
    const int month = englishMonth(m.captured(2));
    if (month == 0)
        return {};
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year = zav::sys::expandTwoDigitYear(year);
    // A day the month does not have, such as 31 February, gives an invalid date, which typedDate
    // checks for.
    return QDate(year, month, m.captured(1).toInt());
}

std::optional<TypedValue> typedDate(const QString& text)
{
    QDateTime dateTime;
    // A colon alone decides whether a time is expected. The named-month form is tried only for
    // text without one.
    const bool hasTime = text.contains(QLatin1Char(':'));
    if (hasTime) {
        dateTime = zav::sys::dateTimeFromIso(text);
        if (!dateTime.isValid())
            dateTime = zav::sys::dateTimeFromIso(zav::sys::fromShortDateTime(text));
    } else {
        QDate date = zav::sys::dateFromIso(text);
        if (!date.isValid())
            date = namedMonthDate(text);
        if (!date.isValid())
            date = zav::sys::dateFromIso(zav::sys::fromShortDate(text));
        // Midnight keeps the serial a whole number.
        if (date.isValid())
            dateTime = QDateTime(date, QTime(0, 0));
    }
    if (!dateTime.isValid())
        return std::nullopt;
    const auto serial = dateTimeSerial(dateTime);
    if (!serial)
        return std::nullopt;
    TypedValue typed;
    typed.kind = ValueKind::Number;
    typed.number = *serial;
    typed.implied = hasTime ? Implied::DateTime : Implied::Date;
    return typed;
}

}  // namespace

// The order matters: an apostrophe must be seen first, since it makes text of anything after it.
// "'007" becomes the text "007" with quotePrefix set, while "007" becomes the number 7.
TypedValue parseTyped(const QString& typed)
{
    TypedValue value;
    if (typed.isEmpty())
        return value;
    if (typed.startsWith(QLatin1Char('\''))) {
        value.kind = ValueKind::Text;
        value.text = fitCellText(typed.mid(1));
        value.quotePrefix = true;
        return value;
    }
    // Trimmed only for recognising a value: " 12 " is the number 12, but text that fits nothing is
    // stored below with its spaces.
    const QString text = typed.trimmed();
    if (auto number = typedNumber(text))
        return *number;
    if (auto date = typedDate(text))
        return *date;
    if (text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
        value.kind = ValueKind::Boolean;
        // Only TRUE and FALSE get here, so the length tells them apart.
        value.number = text.size() == 4 ? 1 : 0;
        return value;
    }
    value.kind = ValueKind::Text;
    value.text = fitCellText(typed);
    return value;
}

}  // namespace zav::excel
