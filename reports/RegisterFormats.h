#pragma once

#include "platform/excel/Workbook.h"

#include <QString>
#include <optional>

// The conditional formats of the register reports: each procedure colours
// one layout's key columns by a kind text (compared exactly; any other text
// adds nothing), on the rows from the layout's first data row to lastRow.
// A spreadsheet failure stops the procedure at that call (the rules added
// before it stay) and reaches the caller as ExcelError.
namespace zav::reports {

// One look of a rule: font colour (none: the cell's own) and fill.
struct RuleLook
{
    std::optional<qint64> fontColor;
    qint64 fillColor = 0;
};

inline constexpr qint64 kDarkRed = -16383844;
inline constexpr qint64 kDarkGreen = -16752384;
inline constexpr RuleLook kGreenLook{kDarkGreen, 13561798};
inline constexpr RuleLook kRedLook{kDarkRed, 13551615};
// The level fills, steps 1 to 5.
inline constexpr RuleLook kLevelLooks[5] = {
    {kDarkRed, 6711039}, {std::nullopt, 3381759}, {std::nullopt, 6730495}, {std::nullopt, 65535}, {kDarkGreen, 9830399}};

// A rule to add: a cell-value rule with its operator and formula, or an
// expression rule.
struct RuleSpec
{
    excel::ConditionType type = excel::ConditionType::CellValue;
    excel::ConditionOperator op = excel::ConditionOperator::Equal;
    QString formula;
    RuleLook look;
};

// Adds the rules to a range that holds none, the first moved to first
// priority, each with its look and Stop If True.
void AddRules(const excel::Range& range, const QList<RuleSpec>& rules);

// "="text"" rules with the looks given.
RuleSpec EqualRule(const QString& text, RuleLook look);
// The two "Overdue" rules: up to now red, after now green.
QList<RuleSpec> OverdueRules();
// Catastrophic ... Insignificant, level fills 1 to 5.
QList<RuleSpec> RiskLevelRules();

// Surveillance plan (Overdue E, RiskLevels D, Cancelled I, Discontinued J)
// and findings (Result E, Resolved H), from row 6.
void FormatSurveillanceReport(excel::Worksheet& sheet, int lastRow, const QString& kind);
// Improvements register: Overdue O, RiskLevels I, from row 6.
void FormatImprovementsRegister(excel::Worksheet& sheet, int lastRow, const QString& kind);
// The monthly outstanding list: Overdue N, RiskLevels H, from row 5.
void FormatMonthlyOutstandingList(excel::Worksheet& sheet, int lastRow, const QString& kind);
// Corrective actions: Overdue K, PriorityLevels J, from row 6.
void FormatCorrectiveActionsRegister(excel::Worksheet& sheet, int lastRow, const QString& kind);

}  // namespace zav::reports
