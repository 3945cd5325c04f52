/*
 * Adds the colour rules to the register sheets. Each sheet's function maps a kind to a column and
 * a first data row and passes a list of rule specs on to AddRules, which writes them to Excel in
 * list order. The rule lists for due dates and risk levels are shared, so a change to them shows
 * on several reports. A kind that a function does not know adds nothing.
 */
#include "reports/RegisterFormats.h"
#include "core/AccessRights.h"

namespace zav::reports {

using namespace excel;

namespace {

// A kind's column and first data row.
void addKind(Worksheet& sheet, const QString& column, int firstRow, int lastRow, const QList<RuleSpec>& rules)
{
    // An empty list would give an address such as N5:N4, which Excel reads as N4:N5, and the
    // heading would get the rules.
    if (lastRow < firstRow)
        return;
    AddRules(sheet.range(QStringLiteral("%1%2:%1%3").arg(column).arg(firstRow).arg(lastRow)), rules);
}

}  // namespace


void AddRules(const Range& range, const QList<RuleSpec>& rules)
{
    FormatConditions conditions = range.formatConditions();
    for (int i = 0; i < rules.size(); ++i) {
        const RuleSpec& spec = rules[i];
        // An expression carries its whole test in the formula, so spec.op is not used for it.
        if (spec.type == ConditionType::Expression)
            conditions.addExpression(spec.formula);
        else
            conditions.add(spec.type, spec.op, spec.formula);
        if (i == 0)
            conditions.item(conditions.count()).setFirstPriority();
        // Items count from 1. This is the rule just added only if the range had no rules before,
        // so call AddRules once for a range.
        FormatCondition rule = conditions.item(i + 1);
        // A look without a font colour leaves the cell's own; the fill is set in either case.
        if (spec.look.fontColor)
            rule.setFontColor(*spec.look.fontColor);
        rule.setFontTintAndShade(0);
        rule.setInteriorPatternColorIndex(-4105);
        rule.setInteriorColor(spec.look.fillColor);
        rule.setInteriorTintAndShade(0);
        rule.setStopIfTrue(true);
    }
}

RuleSpec EqualRule(const QString& text, RuleLook look)
{
    // Yes becomes ="Yes". The text goes in as it is, so it must not contain a double quote.
    return {ConditionType::CellValue, ConditionOperator::Equal, QStringLiteral("=\"%1\"").arg(text), look};
}

QList<RuleSpec> OverdueRules()
{
    // Excel works out now() itself, so the colours move on when the workbook is opened later. A
    // date without a time means midnight, so an item due today is already red.
    return {{ConditionType::CellValue, ConditionOperator::LessEqual, QStringLiteral("=now()"), kRedLook},
            {ConditionType::CellValue, ConditionOperator::Greater, QStringLiteral("=now()"), kGreenLook}};
}

QList<RuleSpec> RiskLevelRules()
{
    // The order ties each name to its entry in kLevelLooks, and the names must match the cell
    // text.
    const char* const names[] = {"Catastrophic", "Major", "Moderate", "Minor", "Insignificant"};
    QList<RuleSpec> rules;
    for (int i = 0; i < 5; ++i)
        rules << EqualRule(QLatin1String(names[i]), kLevelLooks[i]);
    return rules;
}

void FormatSurveillanceReport(Worksheet& sheet, int lastRow, const QString& kind)
{
    // Overdue and Result both colour E, and RiskLevels, Cancelled and the others have fixed
    // columns too, so the caller must pick the kinds that fit its sheet. The formulas are written
    // for row 6, the first of the range; Excel shifts them, so row 7 tests $E7 and $H7. A filled H
    // makes a past date green.
    if (kind == QLatin1String("Overdue"))
        addKind(sheet, QStringLiteral("E"), 6, lastRow,
                {{ConditionType::Expression, ConditionOperator::Equal, QStringLiteral("=OR($E6>NOW(), $H6<>\"\")"),
                  kGreenLook},
                 {ConditionType::Expression, ConditionOperator::Equal, QStringLiteral("=AND($E6<=NOW(), $H6=\"\")"),
                  kRedLook}});
    else if (kind == QLatin1String("RiskLevels"))
        addKind(sheet, QStringLiteral("D"), 6, lastRow, RiskLevelRules());
    else if (kind == QLatin1String("Cancelled"))
        addKind(sheet, QStringLiteral("I"), 6, lastRow,
                {EqualRule(QStringLiteral("No"), kGreenLook), EqualRule(QStringLiteral("Yes"), kRedLook)});
    else if (kind == QLatin1String("Discontinued"))
        addKind(sheet, QStringLiteral("J"), 6, lastRow, {EqualRule(QStringLiteral("Yes"), kRedLook)});
    else if (kind == QLatin1String("Result"))
        addKind(sheet, QStringLiteral("E"), 6, lastRow,
                {EqualRule(QStringLiteral("Passed"), kGreenLook), EqualRule(QStringLiteral("Failed"), kRedLook)});
    else if (kind == QLatin1String("Resolved"))
        addKind(sheet, QStringLiteral("H"), 6, lastRow,
                {EqualRule(QStringLiteral("YES"), kGreenLook), EqualRule(QStringLiteral("NO"), kRedLook)});
}

void FormatImprovementsRegister(Worksheet& sheet, int lastRow, const QString& kind)
{
    if (kind == QLatin1String("Overdue"))
        addKind(sheet, QStringLiteral("O"), 6, lastRow, OverdueRules());
    else if (kind == QLatin1String("RiskLevels"))
        addKind(sheet, QStringLiteral("I"), 6, lastRow, RiskLevelRules());
}

void FormatMonthlyOutstandingList(Worksheet& sheet, int lastRow, const QString& kind)
{
    if (kind == QLatin1String("Overdue"))
        addKind(sheet, QStringLiteral("N"), 5, lastRow, OverdueRules());
    else if (kind == QLatin1String("RiskLevels"))
        addKind(sheet, QStringLiteral("H"), 5, lastRow, RiskLevelRules());
}

void FormatCorrectiveActionsRegister(Worksheet& sheet, int lastRow, const QString& kind)
{
    // Four priorities share the five level looks: index 3, which RiskLevelRules gives to Minor, is
    // left out, and Low takes the last.
    if (kind == QLatin1String("Overdue"))
        addKind(sheet, QStringLiteral("K"), 6, lastRow, OverdueRules());
    else if (kind == QLatin1String("PriorityLevels"))
        addKind(sheet, QStringLiteral("J"), 6, lastRow,
                {EqualRule(QStringLiteral("Critical"), kLevelLooks[0]), EqualRule(QStringLiteral("High"), kLevelLooks[1]),
                 EqualRule(QStringLiteral("Medium"), kLevelLooks[2]), EqualRule(QStringLiteral("Low"), kLevelLooks[4])});
}

}  // namespace zav::reports
