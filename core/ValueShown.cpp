/*
 * Decides whether two field values would look the same to the user, though they may be stored in
 * different forms. The comparison tries tick, blank, number and moment in that order and falls
 * back on the text as shown; the small readers before it return an empty optional when a value is
 * not of their kind. The functions at the end apply the comparison to a row as read and to lists
 * of boxes to be written.
 */
#include "core/ValueShown.h"

#include "core/AccessRights.h"
#include "core/RowAsRead.h"
#include "platform/db/Recordset.h"
#include "core/schema/ZavSchema.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace zav {

namespace {

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString;
}

// As a box or a grid cell shows a text: tabs as blanks, no outer blanks.
QString shownText(const QVariant& v)
{
    return v.toString().replace(QLatin1Char('\t'), QLatin1Char(' ')).trimmed();
}

bool isBlank(const QVariant& v)
{
    return isNull(v) || (isText(v) && shownText(v).isEmpty());
}

std::optional<bool> tickWord(const QVariant& v)
{
    if (!isText(v))
        return std::nullopt;
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<double> numberOf(const QVariant& v)
{
    if (isNumber(v))
        return v.toDouble();
    if (isText(v)) {
        bool ok = false;
        const double n = shownText(v).toDouble(&ok);
        if (ok && std::isfinite(n))
            return n;
    }
    return std::nullopt;
}

// Blank counts as unticked and any number but 0 as ticked, so -1 and 1 agree. A text such as
// "maybe" gives no answer rather than false.
std::optional<bool> truthOf(const QVariant& v)
{
    if (isBlank(v))
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (const std::optional<bool> word = tickWord(v))
        return word;
    if (const std::optional<double> n = numberOf(v))
        return *n != 0;
    return std::nullopt;
}

// A date or date-time as its day and time of day; a date is its midnight.
std::optional<std::pair<QDate, QTime>> momentOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return std::pair{v.toDate(), QTime(0, 0)};
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime at = v.toDateTime();
        return std::pair{at.date(), at.time()};
    }
    if (!isText(v))
        return std::nullopt;
    const QString text = v.toString();
    const qsizetype lead = text.size() - QStringView(text).trimmed().size();
    // A cheap test ahead of the pattern: ten characters are the shortest date and make at(4) and
    // at(7) valid. With outer blanks the hyphens may sit elsewhere, so the pattern decides on the
    // trimmed text.
    if (text.size() < 10 || lead < 0 || (lead == 0 && (text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))))
        return std::nullopt;
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d{4}-\d\d-\d\d)(?:[T ](\d\d):(\d\d)(?::(\d\d)(?:\.(\d{1,9}))?)?)?$)"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(m.captured(1), Qt::ISODate);
    if (!day.isValid())
        return std::nullopt;
    int ms = 0;
    // A fraction of ".25" gives 250 ms; ".9996" rounds to 1000, and the text is then refused as a
    // moment below.
    if (m.hasCaptured(5))
        ms = int(std::lround(QStringLiteral("0.%1").arg(m.captured(5)).toDouble() * 1000));
    // Parts not captured read as 0, so a text with the day alone equals that day's midnight.
    const QTime time(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), 0);
    if (!time.isValid() || ms > 999)
        return std::nullopt;
    return std::pair{day, time.addMSecs(ms)};
}

}  // namespace

// A text a box shows as it stands: not blank, no tab, no outer blank, no
// tick word, no date.
bool plainText(const QString& t)
{
    if (t.isEmpty() || t.front().isSpace() || t.back().isSpace() || t.contains(QLatin1Char('\t')))
        return false;
    // Longer texts with a hyphen there are left to the full comparison; calling too many of them
    // not plain costs only the shortcut, not the result.
    if (t.size() >= 10 && t.at(4) == QLatin1Char('-'))
        return false;
    const qsizetype n = t.size();
    return !((n == 4 || n == 5) && tickWord(t));
}

bool SameValueShown(const QVariant& a, const QVariant& b, ShownAs shown)
{
    if (db::sameFieldValue(a, b))
        return true;
    // Two different texts of the common kind: nothing to fold.
    if (shown == ShownAs::AsItStands && isText(a) && isText(b) && plainText(a.toString()) && plainText(b.toString()))
        return false;
    // The optional is tested for holding a word, not for its value, so "false" makes this a tick
    // comparison as well.
    const bool tick = shown == ShownAs::Tick || a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool
        || tickWord(a) || tickWord(b);
    if (tick) {
        const std::optional<bool> ta = truthOf(a), tb = truthOf(b);
        if (ta && tb)
            return *ta == *tb;
    }
    const bool blankA = isBlank(a), blankB = isBlank(b);
    if (blankA || blankB) {
        if (blankA && blankB)
            return true;
        // A number left empty is shown as none, and stored as 0.
        const QVariant& other = blankA ? b : a;
        // Only a typed number counts here: empty equals the number 0 but not the text "0".
        return isNumber(other) && other.toDouble() == 0;
    }
    // One typed number is enough: 5 equals the text "5.0", while 5 against "abc" is a difference.
    // Two texts skip this rule, so "5" and "5.0" differ.
    if (isNumber(a) || isNumber(b)) {
        const std::optional<double> na = numberOf(a), nb = numberOf(b);
        return na && nb && *na == *nb;
    }
    const auto ma = momentOf(a), mb = momentOf(b);
    if (ma && mb)
        return *ma == *mb;
    if (ma || mb)
        return false;
    return shownText(a) == shownText(b);
}

ShownAs ShownAsIn(const QString& table, const QString& column)
{
    const db::TableDef* def = ZavSchema().table(table);
    const db::ColumnDef* c = def ? def->findColumn(column) : nullptr;
    // An unknown table or column leaves c null and is compared as it stands.
    return c && c->type == db::ColumnType::Flag ? ShownAs::Tick : ShownAs::AsItStands;
}

bool ChangesFieldAsRead(const RowAsRead& read, const QString& field, const QVariant& value)
{
    return !SameValueShown(read.value(field), value);
}

QStringList ChangedBoxesAsRead(const RowAsRead& read, const QList<std::pair<QString, QVariant>>& writes,
                               const std::function<bool(const QString& column)>& placeList)
{
    QStringList boxes;
    for (const auto& [boxAndColumn, value] : writes) {
        // "txtCity|City" splits into the box "txtCity" and the column "City"; an entry without "|"
        // has an empty column.
        const QString column = boxAndColumn.section(QLatin1Char('|'), 1);
        if (!ChangesFieldAsRead(read, column, value))
            continue;
        // In such a column all values of 0 or less, null included, count alike, so -1 over 0 is no
        // change. placeList is tested first because calling an empty std::function throws.
        if (placeList && placeList(column) && value.toInt() <= 0 && read.value(column).toInt() <= 0)
            continue;
        boxes << boxAndColumn.section(QLatin1Char('|'), 0, 0);
    }
    return boxes;
}

}  // namespace zav
