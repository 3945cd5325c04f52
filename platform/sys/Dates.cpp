#include "platform/sys/Dates.h"

#include <QLocale>
#include <QRegularExpression>

#include <optional>

namespace zav::sys {

namespace {

const QString kFallbackFormat = QStringLiteral("dd/MM/yyyy");

// Walks a Qt date format, calling `visit` for every pattern letter outside
// quoted literal text with the length of its run.
template <typename Visit>
void forEachField(const QString& format, Visit visit)
{
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (!quoted)
            visit(i, run, c);
        i += run;
    }
}

// The order of day, month and year in the short-date format, as "dMy" etc.
QString fieldOrder(const QString& format)
{
    QString order;
    forEachField(format, [&](qsizetype, qsizetype, QChar c) {
        if ((c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) && !order.contains(c))
            order.append(c);
    });
    return order;
}

QDate makeDate(int year, int month, int day)
{
    if (year < 1 || year > 9999)
        return {};
    return QDate(year, month, day);  // invalid when the day does not exist
}

// Day, month and year typed as numbers in the given order: three runs of one
// to four digits parted by blanks, dots, slashes or dashes, a dot after them
// allowed. Read by hand: a pattern match took much of a long list's time.
QDate parseNumericDate(const QString& text, const QString& order)
{
    const QChar* s = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto blank = [&] {
        while (i < n && s[i].isSpace())
            ++i;
    };
    const auto separator = [](QChar c) {
        return c.isSpace() || c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('-');
    };
    int values[3] = {0, 0, 0};
    qsizetype sizes[3] = {0, 0, 0};
    blank();
    for (int part = 0; part < 3; ++part) {
        if (part > 0) {
            const qsizetype from = i;
            while (i < n && separator(s[i]))
                ++i;
            if (i == from)
                return {};
        }
        const qsizetype from = i;
        while (i < n && i - from < 5 && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'))
            values[part] = values[part] * 10 + (s[i++].unicode() - u'0');
        sizes[part] = i - from;
        if (sizes[part] < 1 || sizes[part] > 4)
            return {};
    }
    if (i < n && s[i] == QLatin1Char('.'))
        ++i;
    blank();
    if (i != n)
        return {};
    QString use = order;
    // A typed ISO date leads with its four-digit year.
    if (sizes[0] == 4 && order.at(0) != QLatin1Char('y'))
        use = QStringLiteral("yMd");
    int day = 0, month = 0, year = 0;
    for (int k = 0; k < 3; ++k) {
        const int value = values[k];
        switch (use.at(k).toLatin1()) {
        case 'd':
            if (sizes[k] > 2)
                return {};
            day = value;
            break;
        case 'M':
            if (sizes[k] > 2)
                return {};
            month = value;
            break;
        case 'y':
            if (sizes[k] == 2)
                year = expandTwoDigitYear(value);
            else if (sizes[k] == 4)
                year = value;
            else
                return {};
            break;
        default:
            return {};
        }
    }
    return makeDate(year, month, day);
}

// The short-date format and its field order for the default locale, made
// again only when the default locale changes: building them from the locale
// was most of the cost of reading a typed date.
struct ShortFormat
{
    QString format;
    QString order;
};

QString makeShortDateFormat(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return kFallbackFormat;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (fieldOrder(format).size() != 3)
        return kFallbackFormat;
    // Every year field becomes four digits, so no two-digit year is shown.
    QString result;
    qsizetype done = 0;
    forEachField(format, [&](qsizetype at, qsizetype run, QChar c) {
        if (c != QLatin1Char('y'))
            return;
        result += format.mid(done, at - done);
        result += QStringLiteral("yyyy");
        done = at + run;
    });
    result += format.mid(done);
    return result;
}

const ShortFormat& currentShortFormat()
{
    thread_local std::optional<QLocale> madeFor;
    thread_local ShortFormat made;
    const QLocale locale;
    if (!madeFor || !(*madeFor == locale)) {
        made.format = makeShortDateFormat(locale);
        made.order = fieldOrder(made.format);
        if (made.order.size() != 3)
            made.order = QStringLiteral("dMy");
        madeFor = locale;
    }
    return made;
}

QDate parseTypedDate(const QString& typed)
{
    const ShortFormat& shortFormat = currentShortFormat();
    const QString& format = shortFormat.format;
    QDate date = parseNumericDate(typed, shortFormat.order);
    // Formats with month names are read by the locale itself.
    if (!date.isValid() && format.contains(QLatin1String("MMM")))
        date = QLocale().toDate(typed.trimmed(), format);
    return date;
}

}  // namespace

int expandTwoDigitYear(int year)
{
    if (year < 0 || year > 99)
        return year;
    return year < 50 ? 2000 + year : 1900 + year;
}

QString shortDateFormat()
{
    return currentShortFormat().format;
}

QString isoDate(const QDate& date)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (!date.isValid() || year < 1 || year > 9999)
        return QStringLiteral("");
    // "yyyy-MM-dd" written out: plans and batches format many dates.
    QString text(10, QLatin1Char('-'));
    QChar* out = text.data();
    const auto digits = [](QChar* at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            at[i] = QLatin1Char(char('0' + value % 10));
    };
    digits(out, year, 4);
    digits(out + 5, month, 2);
    digits(out + 8, day, 2);
    return text;
}

QString isoDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return QStringLiteral("");
    const QDateTime local = dateTime.toLocalTime();
    const QString date = isoDate(local.date());
    if (date.isEmpty())
        return date;
    const QTime time = local.time();
    return date + QString::asprintf(" %02d:%02d:%02d", time.hour(), time.minute(), time.second());
}

namespace {
struct IsoParts
{
    QDate date;
    QTime time;
    bool hasTime = false;
};

IsoParts parseIso(const QString& text)
{
    IsoParts parts;
    // "yyyy-MM-dd", optionally " HH:mm:ss" or "THH:mm:ss", read by hand: a
    // pattern match took most of the time of long lists of dates. A final
    // line break is let through, as the pattern's "$" did.
    qsizetype n = text.size();
    if (n > 0 && text.at(n - 1) == u'\n')
        --n;
    if (n != 10 && n != 19)
        return parts;
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const auto number = [s](int from, int digits, int* value) {
        *value = 0;
        for (int i = from; i < from + digits; ++i) {
            if (s[i] < u'0' || s[i] > u'9')
                return false;
            *value = *value * 10 + (s[i] - u'0');
        }
        return true;
    };
    int year = 0, month = 0, day = 0;
    if (!number(0, 4, &year) || s[4] != u'-' || !number(5, 2, &month) || s[7] != u'-' || !number(8, 2, &day))
        return parts;
    int hour = 0, minute = 0, second = 0;
    if (n == 19) {
        if ((s[10] != u' ' && s[10] != u'T') || !number(11, 2, &hour) || s[13] != u':' || !number(14, 2, &minute)
            || s[16] != u':' || !number(17, 2, &second))
            return parts;
    }
    parts.date = makeDate(year, month, day);
    if (n == 19) {
        parts.hasTime = true;
        parts.time = QTime(hour, minute, second);
        if (!parts.time.isValid())
            parts.date = QDate();
    } else {
        parts.time = QTime(0, 0);
    }
    return parts;
}
}  // namespace

QDate dateFromIso(const QString& text)
{
    return parseIso(text).date;
}

QDateTime dateTimeFromIso(const QString& text)
{
    const IsoParts parts = parseIso(text);
    if (!parts.date.isValid())
        return {};
    return QDateTime(parts.date, parts.time, Qt::LocalTime);
}

QString toShortDate(const QString& isoText)
{
    const QDate date = dateFromIso(isoText);
    if (!date.isValid())
        return isoText.isNull() ? QStringLiteral("") : isoText;
    return QLocale().toString(date, shortDateFormat());
}

QString toShortDateTime(const QString& isoText)
{
    const IsoParts parts = parseIso(isoText);
    if (!parts.date.isValid())
        return isoText.isNull() ? QStringLiteral("") : isoText;
    return QLocale().toString(parts.date, shortDateFormat()) + QLatin1Char(' ')
        + parts.time.toString(QStringLiteral("HH:mm:ss"));
}

QString fromShortDate(const QString& typed)
{
    return isoDate(parseTypedDate(typed));
}

QDate dateFromShortDate(const QString& typed)
{
    const QDate date = parseTypedDate(typed);
    return date.isValid() && date.year() >= 1 && date.year() <= 9999 ? date : QDate();
}

QString fromShortDateTime(const QString& typed)
{
    static const QRegularExpression timePart(
        QStringLiteral("(?:\\s+|T)(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*$"));
    QString datePart = typed;
    QTime time(0, 0);
    const QRegularExpressionMatch match = timePart.match(typed);
    if (match.hasMatch()) {
        time = QTime(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.hasCaptured(3) ? match.captured(3).toInt() : 0);
        if (!time.isValid())
            return QStringLiteral("");
        datePart = typed.left(match.capturedStart());
    }
    const QString date = fromShortDate(datePart);
    if (date.isEmpty())
        return date;
    return date + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace zav::sys
