#include "core/Names.h"

#include <QListWidget>

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace zav {

namespace {

struct LevelMap
{
    const char* const* names;
    int count;
    const char* defaultDigit;
    const char* defaultName;
};

constexpr const char* kAccessLevels[] = {"User", "ZAV Officer", "Administrator"};
constexpr const char* kPriorities[] = {"Low", "Medium", "High", "Critical"};
constexpr const char* kRiskNames[] = {"Insignificant", "Minor", "Moderate", "Major", "Catastrophic"};
constexpr const char* kOpportunityNames[] = {"Negligible", "Minimal", "Significant", "Compelling",
                                             "Transformative"};

constexpr LevelMap kAccessLevelMap{kAccessLevels, 3, "0", "User"};
constexpr LevelMap kPriorityMap{kPriorities, 4, "0", "Low"};
constexpr LevelMap kRiskMap{kRiskNames, 5, "1", "Minor"};
constexpr LevelMap kOpportunityMap{kOpportunityNames, 5, "1", "Minimal"};

QString mapLevel(const LevelMap& map, const std::optional<QString>& name, std::optional<int> number)
{
    if (name) {
        for (int i = 0; i < map.count; ++i) {
            if (*name == QLatin1String(map.names[i]))
                return QString::number(i);
        }
        return QLatin1String(map.defaultDigit);
    }
    if (number) {
        if (*number >= 0 && *number < map.count)
            return QLatin1String(map.names[*number]);
        return QLatin1String(map.defaultName);
    }
    return QString();
}

constexpr std::array<const char*, 13> kModuleNames = {
    "ISO Standards Compliance",
    "Roles & Responsibilities",
    "Leadership & Commitment",
    "Risk & Opportunity",
    "NCRs & Improvement",
    "Audit, Inspection & Readiness",
    "Accidents, Incidents & Hazards",
    "Customer Focus",
    "Corrective Actions",
    "IMTE",
    "Competence & Awareness",
    "External Providers",
    "Documented Information",
};

// The leading number of a text, "." as the decimal separator, blanks, TABs
// and line breaks ignored; an empty or non-numeric text reads as 0.
double leadingNumber(const QString& text)
{
    QString digits;
    bool seenDigit = false;
    bool seenDot = false;
    bool inExponent = false;
    bool exponentDigit = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        const bool atSignPlace = digits.isEmpty() || (inExponent && (digits.endsWith(QLatin1Char('e'))));
        if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && atSignPlace) {
            digits.append(c);
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(c);
            (inExponent ? exponentDigit : seenDigit) = true;
        } else if (c == QLatin1Char('.') && !seenDot && !inExponent) {
            digits.append(c);
            seenDot = true;
        } else if ((c.toLower() == QLatin1Char('e') || c.toLower() == QLatin1Char('d')) && seenDigit
                   && !inExponent) {
            digits.append(QLatin1Char('e'));
            inExponent = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0.0;
    // An exponent without digits is not part of the number.
    if (inExponent && !exponentDigit)
        digits.truncate(digits.indexOf(QLatin1Char('e')));
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? value : 0.0;
}

// The nearest whole number, halves to the even neighbour.
int roundedCount(double value)
{
    const double rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()))
        throw std::overflow_error("Overflow");
    return static_cast<int>(rounded);
}

}  // namespace

bool IsModuleEnabled(int moduleNo)
{
    return EnabledZAVTabs.contains(QLatin1Char(';') + QString::number(moduleNo) + QLatin1Char(';'),
                                   Qt::CaseInsensitive);
}

QString MapAccessLevel(const std::optional<QString>& name, std::optional<int> number)
{
    return mapLevel(kAccessLevelMap, name, number);
}

QString MapPriority(const std::optional<QString>& name, std::optional<int> number)
{
    return mapLevel(kPriorityMap, name, number);
}

QString MapRiskLevel(int opportunity, const std::optional<QString>& name, std::optional<int> number)
{
    return mapLevel(opportunity != 0 ? kOpportunityMap : kRiskMap, name, number);
}

std::optional<QString> GetModuleName(int moduleNo)
{
    if (moduleNo < 0 || moduleNo >= static_cast<int>(kModuleNames.size()))
        return std::nullopt;
    return QString::fromLatin1(kModuleNames[moduleNo]);
}

void FillModuleTabList(QListWidget& list)
{
    static constexpr int kOrder[] = {0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11};
    for (const int moduleNo : kOrder) {
        if (!IsModuleEnabled(moduleNo))
            continue;
        auto* item = new QListWidgetItem(*GetModuleName(moduleNo), &list);
        item->setData(Qt::UserRole, moduleNo);
    }
}

void ConvertWeeksPeriod(int& weeks, QString& number, QString& unit)
{
    if (weeks > 0) {
        if (weeks % 52 == 0) {
            number = QString::number(weeks / 52);
            unit = QStringLiteral("Years");
        } else if (weeks % 4 == 0) {
            number = QString::number(weeks / 4);
            unit = QStringLiteral("Months");
        } else {
            number = QString::number(weeks);
            unit = QStringLiteral("Weeks");
        }
        return;
    }
    double factor = 1;
    if (unit == QLatin1String("Years"))
        factor = 52;
    else if (unit == QLatin1String("Months"))
        factor = 4;
    weeks = roundedCount(leadingNumber(number) * factor);
}

void ConvertDaysPeriod(int& days, QString& number, QString& unit)
{
    if (days == 0) {
        number = QStringLiteral("0");
        unit.clear();
        return;
    }
    if (days > 0) {
        static constexpr struct
        {
            int days;
            const char* unit;
        } kUnits[] = {{365, "Years"}, {30, "Months"}, {7, "Weeks"}, {1, "Days"}};
        for (const auto& u : kUnits) {
            if (days % u.days == 0) {
                number = QString::number(days / u.days);
                unit = QLatin1String(u.unit);
                return;
            }
        }
    }
    double factor = 1;
    if (unit == QLatin1String("Years"))
        factor = 365;
    else if (unit == QLatin1String("Months"))
        factor = 30;
    else if (unit == QLatin1String("Weeks"))
        factor = 7;
    days = roundedCount(leadingNumber(number) * factor);
}

}  // namespace zav
