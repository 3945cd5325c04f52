/*
 * Checks conditional formats as they stand in the saved workbook, not in the model. The tests put
 * rules on ranges through FormatConditions, save the book through Saved and compare the XRule list
 * read back. Formulas go in with a leading equals sign and come back without it, so the two sides
 * of a check are spelled differently.
 */
#include "ExcelTestSupport.h"

using namespace zav::excel;
using zavtest::Saved;
using zavtest::XRule;

namespace {

// Colours are numbers with red in the lowest byte, the reverse of the RRGGBB text read back. Since
// 0 means no font colour, a black font can't be asked for here.
struct Look
{
    qint64 font;  // 0: none set
    qint64 fill;
};
// Negative numbers count by their low 24 bits: -16383844 is 06009C there, so red 9C, green 00,
// blue 06, which comes back as FF9C0006. The fill 13551615 is CEC7FF and comes back as FFFFC7CE.
const Look kRed{-16383844, 13551615};
const Look kGreen{-16752384, 13561798};

// The reports' way of adding the rules of one range: the first one moved to
// first priority, each given its look through its position.
void addRules(Range range, const QList<std::tuple<ConditionType, ConditionOperator, QString, Look>>& rules)
{
    // The range must have no rules yet, because n counts from 1 and is used as the position within
    // the range.
    FormatConditions conditions = range.formatConditions();
    int n = 0;
    for (const auto& [type, op, formula, look] : rules) {
        conditions.add(type, op, formula);
        ++n;
        if (n == 1)
            conditions.item(conditions.count()).setFirstPriority();
        // Position n is the rule just added: the first was moved to position 1 and later ones
        // queue behind it.
        FormatCondition c = conditions.item(n);
        if (look.font)
            c.setFontColor(look.font);
        c.setFontTintAndShade(0);
        c.setInteriorPatternColorIndex(xlAutomatic);
        c.setInteriorColor(look.fill);
        c.setInteriorTintAndShade(0);
        c.setStopIfTrue(true);
    }
}

const XRule* ruleWith(const std::vector<XRule>& rules, const QString& sqref, const QString& formula)
{
    for (const XRule& r : rules)
        if (r.sqref == sqref && r.formulas.value(0) == formula)
            return &r;
    return nullptr;
}

}  // namespace

TEST(ExcelConditional, RulesKeepTheirOrderLooksAndStop)
{
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    const auto cell = ConditionType::CellValue;
    addRules(sheet.range(QStringLiteral("L6:L20")),
             {{cell, ConditionOperator::LessEqual, QStringLiteral("=now()"), kRed},
              {cell, ConditionOperator::Greater, QStringLiteral("=now()"), kGreen}});
    addRules(sheet.range(QStringLiteral("M6:M20")),
             {{ConditionType::Expression, ConditionOperator::Equal, QStringLiteral("=LEN(TRIM(M6))=0"), kGreen},
              {cell, ConditionOperator::Greater, QStringLiteral("=now()"), kGreen},
              {cell, ConditionOperator::LessEqual, QStringLiteral("=now()"), kRed}});
    addRules(sheet.range(QStringLiteral("D6:D20")),
             {{cell, ConditionOperator::Equal, QStringLiteral("=\"Catastrophic\""), Look{-16383844, 6711039}},
              {cell, ConditionOperator::Equal, QStringLiteral("=\"Major\""), Look{0, 3381759}}});
    EXPECT_EQ(sheet.range(QStringLiteral("M6:M20")).formatConditions().count(), 3);
    EXPECT_EQ(sheet.range(QStringLiteral("L10")).formatConditions().count(), 2);
    EXPECT_EQ(sheet.range(QStringLiteral("A1")).formatConditions().count(), 0);
    EXPECT_THROW(sheet.range(QStringLiteral("A1")).formatConditions().item(1), ExcelError);

    Saved saved(book);
    const std::vector<XRule> rules = saved.sheet().rules;
    ASSERT_EQ(rules.size(), 7u);
    // Each range's first rule went before every other; the rest follow in the
    // order added.
    const auto priority = [&](const char* sqref, const char* formula) {
        const XRule* r = ruleWith(rules, QString::fromLatin1(sqref), QString::fromLatin1(formula));
        return r ? r->priority : -1;
    };
    // Each addRules() call pushes its first rule ahead of the earlier ranges. After the three
    // calls the order is D first, M first, L first, L second, M second, M third, D second,
    // numbered 1 to 7.
    EXPECT_EQ(priority("D6:D20", "\"Catastrophic\""), 1);
    EXPECT_LT(priority("D6:D20", "\"Catastrophic\""), priority("D6:D20", "\"Major\""));
    EXPECT_LT(priority("M6:M20", "LEN(TRIM(M6))=0"), priority("M6:M20", "now()"));
    // Both now() rules of L (3 and 4) come before both of M (5 and 6), so the check holds
    // whichever of each pair ruleWith() returns.
    EXPECT_LT(priority("L6:L20", "now()"), priority("M6:M20", "now()"));
    std::vector<int> seen;
    for (const XRule& r : rules)
        seen.push_back(r.priority);
    // Sorted because the order of the list is not under test; the priorities must be unique and
    // without gaps.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

    std::vector<XRule> m;
    for (const XRule& r : rules)
        if (r.sqref == QLatin1String("M6:M20"))
            m.push_back(r);
    std::sort(m.begin(), m.end(), [](const XRule& a, const XRule& b) { return a.priority < b.priority; });
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].type, QStringLiteral("expression"));
    EXPECT_EQ(m[1].op, QStringLiteral("greaterThan"));
    EXPECT_EQ(m[2].op, QStringLiteral("lessThanOrEqual"));
    EXPECT_EQ(m[2].fontColor, QStringLiteral("FF9C0006"));
    EXPECT_EQ(m[2].fillColor, QStringLiteral("FFFFC7CE"));
    EXPECT_EQ(m[1].fontColor, QStringLiteral("FF006100"));
    EXPECT_EQ(m[1].fillColor, QStringLiteral("FFC6EFCE"));
    for (const XRule& r : rules)
        EXPECT_TRUE(r.stopIfTrue) << r.sqref.toStdString();
    const XRule* major = ruleWith(rules, QStringLiteral("D6:D20"), QStringLiteral("\"Major\""));
    ASSERT_NE(major, nullptr);
    EXPECT_EQ(major->fontColor, QString());  // a look without a font colour leaves the cell's
    EXPECT_EQ(major->fillColor, QStringLiteral("FFFF9933"));
}

TEST(ExcelConditional, SeveralAreasAndBetween)
{
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    FormatConditions c = sheet.range(QStringLiteral("A7:A20,E7:E20")).formatConditions();
    c.add(ConditionType::CellValue, ConditionOperator::Between, QStringLiteral("=1"), QStringLiteral("=5"))
        .setInteriorColor(excelRgb(255, 255, 0));
    // Both calls must fail without leaving a rule behind: the saved sheet is expected to hold just
    // the one added above.
    EXPECT_THROW(c.add(ConditionType::CellValue, ConditionOperator::Between, QStringLiteral("=1")), ExcelError);
    EXPECT_THROW(c.add(ConditionType::Expression, ConditionOperator::Equal, QString()), ExcelError);
    Saved saved(book);
    const std::vector<XRule> rules = saved.sheet().rules;
    ASSERT_EQ(rules.size(), 1u);
    // The areas are separated by a comma in the model and by a space in the file.
    EXPECT_EQ(rules[0].sqref, QStringLiteral("A7:A20 E7:E20"));
    EXPECT_EQ(rules[0].op, QStringLiteral("between"));
    EXPECT_EQ(rules[0].formulas, (QStringList{QStringLiteral("1"), QStringLiteral("5")}));
    EXPECT_EQ(rules[0].fillColor, QStringLiteral("FFFFFF00"));
    EXPECT_FALSE(rules[0].stopIfTrue);
}
