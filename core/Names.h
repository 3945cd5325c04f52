#pragma once

#include <QString>

#include <optional>

class QListWidget;

// The fixed names of access levels, action priorities, risk and opportunity
// levels and modules, and the frequencies kept as counts of weeks or days.
namespace zav {

// The enabled modules, each number between two ";". Also the full tab list
// of an Administrator.
inline const QString EnabledZAVTabs = QStringLiteral(";0;2;3;4;5;6;8;9;12;");

// True when ";" + number + ";" stands in EnabledZAVTabs.
bool IsModuleEnabled(int moduleNo);

// With a name: its number as a digit text (exact case), else the map's
// default. With only a number: its name, else the default name. With neither:
// "". A number given with a name is ignored.
QString MapAccessLevel(const std::optional<QString>& name = std::nullopt, std::optional<int> number = std::nullopt);
QString MapPriority(const std::optional<QString>& name = std::nullopt, std::optional<int> number = std::nullopt);
// Non-zero opportunity selects the opportunity names, zero the risk names.
QString MapRiskLevel(int opportunity, const std::optional<QString>& name = std::nullopt,
                     std::optional<int> number = std::nullopt);

// The display name of modules 0-12; no value for any other number.
std::optional<QString> GetModuleName(int moduleNo);

// Adds the enabled modules that can be granted (12 never), in the order
// 0, 1, 3, 2, 4, ... 11, each item carrying its module number as its
// Qt::UserRole data. The list is not cleared first.
void FillModuleTabList(QListWidget& list);

// A positive count of weeks becomes number and unit ("Years", "Months",
// "Weeks"); a count of zero or less is set from number and unit. Throws
// std::overflow_error when that count does not fit.
void ConvertWeeksPeriod(int& weeks, QString& number, QString& unit);
// A positive count of days becomes number and unit ("Years", "Months",
// "Weeks", "Days"); zero gives "0" and no unit; a negative count is set from
// number and unit. Throws std::overflow_error when that count does not fit.
void ConvertDaysPeriod(int& days, QString& number, QString& unit);

}  // namespace zav
