/*
 * Copies the formats of one range onto another with copyFormatsTo() and reads the saved file to
 * see what moved. Cell formats and conditional rules travel, while the text of the target stays.
 * The first test has a one-row source without rules and a target that already has some; the second
 * has a source with a rule, laid twice across a wider target.
 */
#include "ExcelTestSupport.h"

using namespace zav::excel;
using zavtest::Saved;

TEST(ExcelCopyFormats, TitleFormatsOntoAnotherRow)
{
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    // The expiry section title in row 6, the plan title in row 10.
    sheet.range(QStringLiteral("A6")).setText(QStringLiteral("ITEMS EXPIRING NEXT 12 MONTHS"));
    Range expiry = sheet.range(QStringLiteral("A6:H6"));
    expiry.interior().setPattern(Pattern::Solid);
    // No fill colour is set, so the tint works on white: 255 times 0.75 is about 191, or BF, which
    // gives the FFBFBFBF checked below.
    expiry.interior().setTintAndShade(-0.249977111117893);
    expiry.font().setSize(10);
    expiry.font().setBold(true);
    expiry.font().setUnderline(Underline::Single);
    sheet.range(QStringLiteral("A10")).setText(QStringLiteral("12 MONTH SERVICE PLAN"));
    sheet.range(QStringLiteral("A7")).setDate(QDate(2024, 6, 1));
    FormatConditions due = sheet.range(QStringLiteral("A7:A14")).formatConditions();
    due.add(ConditionType::CellValue, ConditionOperator::LessEqual, QStringLiteral("=now()")).setInteriorColor(13551615);
    FormatConditions blank = sheet.range(QStringLiteral("E7:E14")).formatConditions();
    blank.addExpression(QStringLiteral("=LEN(TRIM(E7))=0")).setInteriorColor(13561798);
    // Rows 6 to 14 include the title, so this later call turns its size from 10 to 8 before the
    // copy.
    sheet.range(QStringLiteral("6:14")).font().setSize(8);
    // Borders on the source row's edge cells.
    expiry.borders(BorderIndex::EdgeBottom).setLineStyle(LineStyle::Continuous);

    // One target cell is enough: the source's eight columns spread from A10 to H10. I10 is checked
    // below to stay plain.
    expiry.copyFormatsTo(sheet.range(QStringLiteral("A10")));

    Saved saved(book);
    const zavtest::XSheet s = saved.sheet();
    for (const char* ref : {"A10", "E10", "H10"}) {
        const zavtest::XStyle st = saved.style(s, QString::fromLatin1(ref));
        EXPECT_EQ(st.fillColor, QStringLiteral("FFBFBFBF")) << ref;
        EXPECT_EQ(st.fontSize, 8) << ref;  // the source's font as it stood, small print included
        EXPECT_TRUE(st.bold) << ref;
        EXPECT_EQ(st.underline, QStringLiteral("single")) << ref;
        EXPECT_EQ(st.bottom, QStringLiteral("thin")) << ref;
    }
    EXPECT_EQ(s.text(QStringLiteral("A10")), QStringLiteral("12 MONTH SERVICE PLAN"));
    EXPECT_EQ(saved.style(s, QStringLiteral("I10")).pattern, QString());
    // The target row lost the conditional formats of A and E; the rest keep
    // theirs, the expression still relative to each row.
    QStringList sqrefs;
    for (const zavtest::XRule& r : s.rules) {
        sqrefs << r.sqref;
        if (r.type == QLatin1String("expression")) {
            // A relative formula is written for the top left cell of the rule's first area. For a
            // range beginning with E7:E9 that cell is E7, and LEN(TRIM(E7))=0 is expected.
            const QString first = r.sqref.split(QLatin1Char(' ')).first();
            EXPECT_EQ(r.formulas.value(0), QStringLiteral("LEN(TRIM(%1))=0").arg(first.section(QLatin1Char(':'), 0, 0)));
        }
    }
    for (const QString& sqref : sqrefs) {
        EXPECT_FALSE(sqref.contains(QLatin1String("A10"))) << sqref.toStdString();
        EXPECT_FALSE(sqref.contains(QLatin1String("E10"))) << sqref.toStdString();
    }
    // Cutting row 10 out must not split a rule in two, and row 6 has no rules to bring along.
    EXPECT_EQ(s.rules.size(), 2u);
}

TEST(ExcelCopyFormats, SourceRulesComeAlongShifted)
{
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    // The formula is written for B2. Moved two columns to D2, B$1 becomes D$1, while $A stays
    // fixed and the row does not change.
    sheet.range(QStringLiteral("B2:B3")).formatConditions()
        .addExpression(QStringLiteral("=$A2>B$1"))
        .setFontColor(excelRgb(255, 0, 0));
    sheet.range(QStringLiteral("B2:B3")).font().setItalic(true);
    // Tiled twice across D2:E3.
    sheet.range(QStringLiteral("B2:B3")).copyFormatsTo(sheet.range(QStringLiteral("D2:E3")));
    Saved saved(book);
    const zavtest::XSheet s = saved.sheet();
    for (const char* ref : {"D2", "D3", "E2", "E3"})
        EXPECT_TRUE(saved.style(s, QString::fromLatin1(ref)).italic) << ref;
    EXPECT_FALSE(saved.style(s, QStringLiteral("C2")).italic);
    QMap<QString, QString> formulas;
    for (const zavtest::XRule& r : s.rules)
        formulas.insert(r.sqref, r.formulas.value(0));
    EXPECT_EQ(formulas.value(QStringLiteral("B2:B3")), QStringLiteral("$A2>B$1"));
    EXPECT_EQ(formulas.value(QStringLiteral("D2:D3")), QStringLiteral("$A2>D$1"));
    EXPECT_EQ(formulas.value(QStringLiteral("E2:E3")), QStringLiteral("$A2>E$1"));
}
