// The equipment service plan from the register on both engines: the items
// still held, those whose life ends by the cutoff day in their own section,
// the plan of the others by next service, the section titles, the holder
// links, the date colours; an empty register, a failed read and a failed
// save.
#include "../equipment/EquipmentFixture.h"
#include "ReportsFixture.h"

#include "platform/sys/Clock.h"
#include "reports/IMTEServicePlan.h"

#include <gtest/gtest.h>

using namespace zav::reports;
using zavtest::XSheet;

namespace {

// Gives the text a date cell holds in the sheet: the count of days from 30 December 1899. 1
// January 2020 gives 43831 and 1 March 2027 gives 46447.
QString serialOf(const QDate& date)
{
    return QString::number(QDate(1899, 12, 30).daysTo(date));
}

// Each test starts with one job and three item types and adds its own items. Type 9 is
// deliberately not among them, so an item can point at a type that does not exist.
class IMTEServicePlanTest : public zavtest::EquipmentTest
{
protected:
    void SetUp() override
    {
        EquipmentTest::SetUp();
        // A skip or fatal failure in the base's SetUp only returns from that call, so it has to be
        // asked for here. Going on would write rows without a database; setting then stays null,
        // which TearDown accepts.
        if (IsSkipped() || HasFatalFailure())
            return;
        setting = std::make_unique<reportstest::ReportSetting>();
        addJob(6, QStringLiteral("J-100"), QStringLiteral("Bridge"));
        addType(1, QStringLiteral("Gauge"), 365);
        // The small letter shows that the sheet takes the type's name as it was entered; B11 is
        // compared with it.
        addType(2, QStringLiteral("caliper"), 180);
        addType(3, QStringLiteral("Meter"), 90);
    }

    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, so the report setting is gone before the base
        // closes what lies under it.
        setting.reset();
        EquipmentTest::TearDown();
    }

    // The plan's identifiers from row 6 on, section titles included.
    static QStringList column(const XSheet& sheet, const char* letter, int from, int to)
    {
        // Both ends are included, so rows 6 to 12 give seven strings. An empty cell stays in the
        // list as an empty string, which keeps each entry at its row's place.
        QStringList out;
        for (int row = from; row <= to; ++row)
            out << sheet.text(QLatin1String(letter) + QString::number(row));
        return out;
    }

    // Runs the report for the cases that must succeed without a message, then reads the sheet back
    // from the workbook the report opened. The checks are EXPECT because gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    XSheet run()
    {
        EXPECT_TRUE(ReportIMTEServicePlan());
        EXPECT_TRUE(setting->boxes().isEmpty()) << setting->boxes().join(QLatin1Char('\n')).toStdString();
        return setting->opened().sheet(QStringLiteral("IMTE Service Plan"));
    }

    // Held by pointer so that it can be made after the database is ready and released before the
    // base is taken down. It records the boxes and the workbook.
    std::unique_ptr<reportstest::ReportSetting> setting;
};

TEST_P(IMTEServicePlanTest, TheExpiringItemsComeFirstThenThePlanByNextService)
{
    // The clock stands on 16 Dec 2026: the cutoff day is 16 Dec 2027.
    const QDate march(2027, 3, 1);
    // The life ends on the cutoff day itself, which still counts as expiring. C-1 below ends one
    // day later and belongs to the plan.
    addItem(1, 1, QStringLiteral("G-002"), {{"NextServiceDue", march}, {"LifeExpiryDate", QDate(2027, 12, 16)}});
    // A life that ended years ago goes into the expiring section too. G-001 shares its next
    // service with G-002 and is added after it, so the expected order can only come from the
    // identifier, not from the order of entry.
    addItem(2, 1, QStringLiteral("G-001"), {{"NextServiceDue", march}, {"LifeExpiryDate", QDate(2020, 1, 1)}});
    // The next service is already past on 16 December 2026 and the item is still planned. The
    // description is made of digits with leading zeros, which a numeric cell would lose.
    addItem(3, 2, QStringLiteral("C-1"),
            {{"NextServiceDue", QDate(2026, 12, 1)}, {"LifeExpiryDate", QDate(2027, 12, 17)},
             {"ItemDescription", QStringLiteral("0012")}});
    // Has neither a next service nor a life expiry, so it belongs to the plan and comes before the
    // dated items, with A10 left empty.
    addItem(4, 3, QStringLiteral("M-1"), {{"CurrentLocation", QStringLiteral("Perth")}});
    // This item and the next differ from the listed ones by their status, 0 and 6, and neither may
    // appear in the sheet.
    addItem(5, 1, QStringLiteral("G-003"), {{"NextServiceDue", march}, {"CurrentStatusID", 0}});
    addItem(6, 1, QStringLiteral("G-004"), {{"NextServiceDue", march}, {"CurrentStatusID", 6}});
    addItem(7, 9, QStringLiteral("X-1"), {{"NextServiceDue", march}});  // its type is gone
    // Its next service is later than that of C-1, so it closes the plan in row 12 although its
    // identifier sorts first. It alone carries a holder, a contact and a job, for the checks on
    // F12 and H12.
    addItem(8, 1, QStringLiteral("G-000"),
            {{"NextServiceDue", march},
             {"HolderName", QStringLiteral("Kim Lee")},
             {"HolderContact", QStringLiteral("kim@example.com")},
             {"fProjectID", 6}});
    const XSheet sheet = run();
    // run() hands back only the sheet, while cell styles are looked up through the book, so the
    // workbook is opened once more.
    const zavtest::XlsxBook book = setting->opened();

    EXPECT_EQ(sheet.text(QStringLiteral("A2")), QStringLiteral("IMTE 12 MONTH SERVICE, INSPECTION & RE-CALIBRATION PLAN"));
    EXPECT_EQ(column(sheet, "A", 5, 5) + column(sheet, "B", 5, 5) + column(sheet, "H", 5, 5),
              (QStringList{QStringLiteral("Next Service"), QStringLiteral("Item Type"), QStringLiteral("Job/Project")}));
    EXPECT_EQ(column(sheet, "C", 6, 12),
              (QStringList{QString(), QStringLiteral("G-001"), QStringLiteral("G-002"), QString(),
                           QStringLiteral("M-1"), QStringLiteral("C-1"), QStringLiteral("G-000")}));
    EXPECT_EQ(sheet.text(QStringLiteral("A6")), QStringLiteral("ITEMS EXPIRING NEXT 12 MONTHS"));
    EXPECT_EQ(sheet.text(QStringLiteral("A9")), QStringLiteral("12 MONTH SERVICE PLAN"));
    // The row after the last item is empty, so the two items left out by status and the one
    // without a type have not slipped in below the range compared above.
    EXPECT_TRUE(sheet.text(QStringLiteral("A13")).isEmpty());

    // Item cells: dates as dates, names kept as text, the link, the job.
    EXPECT_EQ(sheet.text(QStringLiteral("A7")), serialOf(march));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("A7")).numberFormat, QStringLiteral("dd-mmm-yy"));
    EXPECT_EQ(sheet.text(QStringLiteral("E7")), serialOf(QDate(2020, 1, 1)));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("E7")).numberFormat, QStringLiteral("dd-mmm-yy"));
    EXPECT_TRUE(sheet.text(QStringLiteral("A10")).isEmpty());
    EXPECT_EQ(sheet.text(QStringLiteral("B11")), QStringLiteral("caliper"));
    // The quote prefix marks the cell as text, so that Excel does not turn a name into a number or
    // a date when the cell is edited.
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("B11")).quotePrefix);
    EXPECT_TRUE(sheet.cell(QStringLiteral("D11")).isText());
    EXPECT_EQ(sheet.text(QStringLiteral("D11")), QStringLiteral("0012"));
    EXPECT_EQ(sheet.text(QStringLiteral("G10")), QStringLiteral("Perth"));
    EXPECT_EQ(sheet.text(QStringLiteral("F12")), QStringLiteral("Kim Lee"));
    EXPECT_EQ(sheet.hyperlinks.value(QStringLiteral("F12")), QStringLiteral("mailto:kim@example.com"));
    // M-1 has no contact, so its holder cell must carry no link at all, not an empty mailto.
    EXPECT_FALSE(sheet.hyperlinks.contains(QStringLiteral("F10")));
    EXPECT_EQ(sheet.text(QStringLiteral("H12")), QStringLiteral("J-100 - Bridge"));
    EXPECT_TRUE(sheet.text(QStringLiteral("H10")).isEmpty());

    // Section titles: 10-point bold underlined on a darkened fill, the plan's
    // title as the expiry title although it lies in the small print.
    for (const char* ref : {"A6", "H6", "A9", "H9"}) {
        const zavtest::XStyle title = book.cellStyle(sheet, QLatin1String(ref));
        EXPECT_EQ(title.fontSize, 10) << ref;
        EXPECT_TRUE(title.bold) << ref;
        EXPECT_EQ(title.underline, QStringLiteral("single")) << ref;
        EXPECT_EQ(title.pattern, QStringLiteral("solid")) << ref;
        EXPECT_EQ(title.fillColor, book.cellStyle(sheet, QStringLiteral("A6")).fillColor) << ref;
    }
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("A9")).hAlign, QStringLiteral("left"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("B10")).fontSize, 8);
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("C10")).hAlign, QStringLiteral("center"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("E10")).hAlign, QStringLiteral("right"));

    // Date colours on A and E below the first section title, none on the
    // plan's title row.
    QStringList rules;
    // Each rule is flattened to column, priority, type, first formula and fill. The comparison
    // operator is not part of the string, so a change of direction alone would not show here.
    // Sorting as text works because the priorities have one digit.
    for (const zavtest::XRule& rule : sheet.rules) {
        EXPECT_FALSE(rule.sqref.contains(QLatin1String("9 ")) || rule.sqref.endsWith(QLatin1String("A9")))
            << rule.sqref.toStdString();
        rules << rule.sqref.left(1) + QLatin1Char(' ') + QString::number(rule.priority) + QLatin1Char(' ') +
                     rule.type + QLatin1Char(' ') + rule.formulas.value(0) + QLatin1Char(' ') + rule.fillColor;
    }
    rules.sort();
    // Each range's first rule goes to the top: E's blank test before A's.
    EXPECT_EQ(rules, (QStringList{QStringLiteral("A 2 cellIs now() FFFFC7CE"), QStringLiteral("A 3 cellIs now() FFC6EFCE"),
                                  QStringLiteral("E 1 expression LEN(TRIM(E7))=0 FFC6EFCE"),
                                  QStringLiteral("E 4 cellIs now() FFC6EFCE"),
                                  QStringLiteral("E 5 cellIs now() FFFFC7CE")}))
        << rules.join(QLatin1Char('\n')).toStdString();

    // The filter runs from the heading row to the last item, with the section title in row 9
    // inside it. The closing rows begin four rows below the table: 12 + 4 = 16.
    EXPECT_EQ(sheet.autoFilter, QStringLiteral("A5:H12"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("H12")).right, QStringLiteral("thin"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("H12")).bottom, QStringLiteral("thin"));
    EXPECT_TRUE(sheet.text(QStringLiteral("A16")).startsWith(QLatin1String("Printed on ")));
    EXPECT_EQ(sheet.text(QStringLiteral("A17")), QStringLiteral("Copyright © 2026"));
    EXPECT_EQ(sheet.activeCell, QStringLiteral("A7"));
    // The heading font reaches column Z; widths and wraps of the table.
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("A5")).fillColor, QStringLiteral("FF808080"));
    // A fatal check, because the next lines read through the pointer. The width is tested as a
    // range since the stored value may carry a fraction above 40.
    ASSERT_NE(sheet.column(4), nullptr);
    EXPECT_GE(sheet.column(4)->width, 40);
    EXPECT_LT(sheet.column(4)->width, 41);
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("D10")).wrap);
}

TEST_P(IMTEServicePlanTest, WithoutExpiringItemsThePlanTitleTakesRowSix)
{
    // The life ends after the cutoff of 16 December 2027, so the first section has no items. Its
    // title must then be missing too, which moves the plan up: title in row 6, item in row 7.
    addItem(1, 1, QStringLiteral("G-1"), {{"NextServiceDue", QDate(2027, 5, 1)}, {"LifeExpiryDate", QDate(2030, 1, 1)}});
    const XSheet sheet = run();
    EXPECT_EQ(sheet.text(QStringLiteral("A6")), QStringLiteral("12 MONTH SERVICE PLAN"));
    EXPECT_EQ(sheet.text(QStringLiteral("C7")), QStringLiteral("G-1"));
    EXPECT_EQ(sheet.text(QStringLiteral("E7")), serialOf(QDate(2030, 1, 1)));
    EXPECT_EQ(sheet.autoFilter, QStringLiteral("A5:H7"));
    EXPECT_EQ(setting->opened().cellStyle(sheet, QStringLiteral("A6")).fontSize, 10);
}

TEST_P(IMTEServicePlanTest, AnEmptyRegisterGivesTheHeadAndTheClosingRows)
{
    // The table holds a row, but its status keeps it out, so the report has nothing to list. The
    // closing rows keep their distance from the heading: 5 + 4 = 9.
    addItem(1, 1, QStringLiteral("G-1"), {{"CurrentStatusID", 0}});
    const XSheet sheet = run();
    EXPECT_EQ(sheet.text(QStringLiteral("A5")), QStringLiteral("Next Service"));
    EXPECT_TRUE(sheet.text(QStringLiteral("A6")).isEmpty());
    EXPECT_EQ(sheet.autoFilter, QStringLiteral("A5:H5"));
    EXPECT_TRUE(sheet.text(QStringLiteral("A9")).startsWith(QLatin1String("Printed on ")));
    EXPECT_EQ(sheet.text(QStringLiteral("A10")), QStringLiteral("Copyright © 2026"));
    EXPECT_TRUE(sheet.rules.empty());
}

TEST_P(IMTEServicePlanTest, AFailedReadIsReportedAndMakesNoWorkbook)
{
    // The report needs the item types, so without their table the read fails on either engine.
    conn().exec(QStringLiteral("DROP TABLE tblIMTE_ItemTypes"));
    EXPECT_FALSE(ReportIMTEServicePlan());
    // Fatal, because front() on an empty list is undefined. Only the title before the bar is
    // compared, which leaves the wording of the message open.
    ASSERT_EQ(setting->boxes().size(), 1);
    EXPECT_TRUE(setting->boxes().front().startsWith(QLatin1String("ZAV - IMTE Service Plan|")));
    EXPECT_TRUE(setting->savedFiles().isEmpty());
}

TEST_P(IMTEServicePlanTest, AFailedSaveShowsTheFailureBox)
{
    addItem(1, 1, QStringLiteral("G-1"), {{"NextServiceDue", QDate(2027, 5, 1)}});
    reportstest::BlockReportsFolder();
    // The answer must be queued before the report runs, since the failure box asks for it during
    // the call.
    setting->prompt().queueAnswer(zav::ui::Answer::OK);
    // A failed save still returns true, unlike the failed read above. The box and the missing
    // opened path are what tell it from a success.
    EXPECT_TRUE(ReportIMTEServicePlan());
    EXPECT_EQ(setting->boxes(), QStringList{QStringLiteral("ZAV - IMTE Service Plan|Excel report could not be generated.")});
    EXPECT_TRUE(setting->openedPath().isEmpty());
}

// The TEST_P cases run only through this instantiation, once for each engine.
ZAV_INSTANTIATE_DB_TEST(IMTEServicePlanTest);

}  // namespace
