// The risk and opportunity register from the dashboard's risk panel on both
// engines: each risk with the impacts the panel shows for it, continuation
// rows in grey, the column groups, the formats, the outline and panes, and
// the risk grid back on its row.
#include "ReportsFixture.h"
#include "riskmodel/RiskFixture.h"

#include "platform/ui/DataGrid.h"
#include "reports/RiskRegisterReport.h"
#include "risk/RiskFilter.h"
#include "risk/RiskGrid.h"
#include "risk/RiskPanel.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <map>

using namespace zav::reports;

namespace {

// Runs each test on a risk database with the dashboard's risk panel installed. A test changes the
// records first, then calls open() to build the board, and passes the panel's controls to the
// report.
class RiskRegisterReportTest : public risktest::RiskTest
{
protected:
    void SetUp() override
    {
        RiskTest::SetUp();
        // Returning from the base set-up only leaves that method, so a skip or a fatal failure
        // there has to be checked here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        zav::ClearShellRegistry();
        zav::ResetShellGlobals();
        // The sort orders are globals, so they are set back before the panel reads its rows; an
        // order left by another test would change which item comes first.
        zav::gRiskSortOrder = zav::kDefaultSortOrder;
        zav::gRiskImpactsSortOrder = zav::kDefaultSortOrder;
        // The panel is installed after the registry was cleared, which would otherwise drop it
        // again, and before open() builds the board.
        zav::InstallRiskPanel();
        setting = std::make_unique<reportstest::ReportSetting>();
    }

    void TearDown() override
    {
        // The board goes first, while the registry and the report setting it was used with still
        // exist. After a skipped set-up both pointers are null and reset() does nothing.
        board.reset();
        setting.reset();
        zav::ClearShellRegistry();
        RiskTest::TearDown();
    }

    // Call this after the test's records are in place. The assertions return from this method
    // only, not from the test that called it.
    void open()
    {
        board = std::make_unique<zav::frmZAV>();
        board->ShowPanel(3);
        panel = DashboardRiskPanel();
        ASSERT_NE(panel.risks, nullptr);
        ASSERT_NE(panel.impacts, nullptr);
        ASSERT_NE(panel.details, nullptr);
        ASSERT_NE(panel.count, nullptr);
    }

    std::unique_ptr<reportstest::ReportSetting> setting;
    std::unique_ptr<zav::frmZAV> board;
    RiskPanelControls panel;
};

TEST_P(RiskRegisterReportTest, EachRiskWithItsImpactsUnderTheColumnGroups)
{
    // Item 9 gets a value for each column checked further down: the confidential flag becomes YES
    // in F, the date a serial number in D, and the tracking text fills AF.
    conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET Confidential = 1, DateRaised = '2030-03-05',"
                               " ROTracking = 'Raised by the audit' WHERE ROItemID = 9"));
    // Three impacts on one item make it take three rows in the sheet. Item 10 gets none, which
    // covers the single row of a risk without impacts.
    addImpact(9, 1, 5, true, 5, QStringLiteral("money"));
    addImpact(9, 2, 3, false, 0, QStringLiteral("people"));
    addImpact(9, 3, 1, false, 0, QStringLiteral("name"));
    open();
    ASSERT_EQ(panel.risks->rowCount(), 2);
    // The test does not assume which item the grid puts first; the row found here decides the
    // expected sheet rows.
    const int nine = panel.risks->cell(0, QStringLiteral("ROID")) == QLatin1String("9") ? 0 : 1;
    // The second row is made current so that a report which left the grid on its first row, or on
    // no row, would be noticed.
    panel.risks->setCurrentRow(1);
    ASSERT_TRUE(ReportRORegister(panel));
    EXPECT_TRUE(setting->boxes().isEmpty()) << setting->boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(panel.risks->currentRow(), 1);
    EXPECT_TRUE(panel.risks->selectedRows().contains(1));
    EXPECT_EQ(panel.count->text(), QStringLiteral("Item 2 of 2")) << "the panel followed the walk";
    // The text boxes follow the current row, so they too must show the second risk again after the
    // report has walked the grid.
    EXPECT_EQ(panel.details->toPlainText(), panel.risks->cell(1, QStringLiteral("RODetails")));
    ASSERT_NE(panel.tracking, nullptr);
    EXPECT_EQ(panel.tracking->toPlainText(), panel.risks->cell(1, QStringLiteral("ROTracking")));

    const zavtest::XlsxBook book = setting->opened();
    ASSERT_TRUE(book.isOpen());
    const zavtest::XSheet sheet = book.sheet(QStringLiteral("Risks and Opportunities"));
    EXPECT_EQ(sheet.text(QStringLiteral("A2")), QStringLiteral("RISKS & OPPORTUNITIES REGISTER"));
    EXPECT_EQ(sheet.text(QStringLiteral("A5")), QStringLiteral("IDENTIFY"));
    EXPECT_EQ(sheet.text(QStringLiteral("H5")), QStringLiteral("ASSESS & EVALUATE"));
    EXPECT_EQ(sheet.text(QStringLiteral("R5")), QStringLiteral("TREAT"));
    EXPECT_EQ(sheet.text(QStringLiteral("V5")), QStringLiteral("MONITOR"));
    EXPECT_TRUE(sheet.merges.contains(QStringLiteral("V5:AF5"))) << sheet.merges.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("H5")).fillColor, QStringLiteral("FFDAEEF3"));
    EXPECT_EQ(sheet.text(QStringLiteral("C6")), QStringLiteral("Details (What May or May Not Occur)"));
    EXPECT_EQ(sheet.text(QStringLiteral("AF6")), QStringLiteral("Tracking History"));
    EXPECT_TRUE(sheet.text(QStringLiteral("X6")).isEmpty());
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("AF6")).fillColor, QStringLiteral("FF808080"));

    // Item 9 takes three rows, item 10 one.
    const int first = nine == 0 ? 7 : 8;
    // With item 9 first, it fills rows 7 to 9 and item 10 row 10. Otherwise item 10 is in row 7
    // and item 9 in rows 8 to 10. Both ways the data ends at row 10, so the range checks below
    // need no case of their own.
    const int ten = nine == 0 ? 10 : 7;
    EXPECT_EQ(sheet.text(QStringLiteral("A%1").arg(first)), QStringLiteral("RO-9"));
    // The quote prefix marks the reference as text in Excel.
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("A%1").arg(first)).quotePrefix);
    // Excel stores a date as days counted from 30 December 1899, so 5 March 2030 is expected as
    // 47547.
    EXPECT_EQ(sheet.text(QStringLiteral("D%1").arg(first)), QString::number(QDate(1899, 12, 30).daysTo(QDate(2030, 3, 5))));
    EXPECT_EQ(sheet.text(QStringLiteral("F%1").arg(first)), QStringLiteral("YES"));
    EXPECT_EQ(sheet.text(QStringLiteral("AF%1").arg(first)), QStringLiteral("Raised by the audit"));
    QStringList impacts;
    // The impacts are collected and looked up by content, as their order within the item is left
    // open. The reference must stand in each of the three rows, not just in the first.
    for (int row = first; row < first + 3; ++row) {
        impacts << sheet.text(QStringLiteral("I%1").arg(row)) + QLatin1Char('|') + sheet.text(QStringLiteral("J%1").arg(row)) +
                       QLatin1Char('|') + sheet.text(QStringLiteral("K%1").arg(row));
        EXPECT_EQ(sheet.text(QStringLiteral("A%1").arg(row)), QStringLiteral("RO-9")) << row;
    }
    EXPECT_EQ(impacts.size(), 3);
    EXPECT_TRUE(impacts.contains(QStringLiteral("Cost|money|Yes"))) << impacts.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(impacts.contains(QStringLiteral("People|people|No")));
    EXPECT_TRUE(sheet.text(QStringLiteral("AF%1").arg(first + 1)).isEmpty()) << "the tracking once";
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("B%1").arg(first + 1)).fontColor, QStringLiteral("FFA1A1A1"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("P%1").arg(first + 2)).fontColor, QStringLiteral("FFA1A1A1"));
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("I%1").arg(first + 1)).fontColor.isEmpty());
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("B%1").arg(first)).fontColor.isEmpty());
    EXPECT_EQ(sheet.text(QStringLiteral("A%1").arg(ten)), QStringLiteral("RO-10"));
    EXPECT_EQ(sheet.text(QStringLiteral("F%1").arg(ten)), QStringLiteral("NO"));
    // A risk without impacts still gets its row, with the impact cells left empty.
    EXPECT_TRUE(sheet.text(QStringLiteral("I%1").arg(ten)).isEmpty());
    EXPECT_TRUE(sheet.text(QStringLiteral("A11")).isEmpty());

    // Finishing over rows 7 to 10.
    EXPECT_EQ(sheet.autoFilter, QStringLiteral("A6:AF10"));
    // The first and the last data row are checked, so formatting that stops short of either end
    // shows up.
    EXPECT_EQ(sheet.rows.value(7).height, 46);
    EXPECT_EQ(sheet.rows.value(10).height, 46);
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("A7")).fillColor, QStringLiteral("FFE4DFEC"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("T10")).fillColor, QStringLiteral("FFFDE9D9"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("B7")).hAlign, QStringLiteral("center"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("D7")).hAlign, QStringLiteral("right"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("AF10")).right, QStringLiteral("thin"));
    // The scrolling pane starts at H7, so columns A to G and the rows down to the headings stay in
    // view.
    EXPECT_EQ(sheet.paneTopLeft, QStringLiteral("H7"));
    EXPECT_EQ(sheet.activeCell, QStringLiteral("A7"));
    EXPECT_TRUE(sheet.text(QStringLiteral("A14")).startsWith(QLatin1String("Printed on ")));
    EXPECT_EQ(sheet.text(QStringLiteral("A15")), QStringLiteral("Copyright © 2026"));
    // Printed as it reads: down to the year row, landscape, one page across,
    // the column groups and headings on every page.
    EXPECT_EQ(QString(sheet.printArea).remove(QLatin1Char('\'')), QStringLiteral("Risks and Opportunities!$A$1:$AF$15"));
    // Excel puts quotes around sheet names with spaces in such references; they are removed so
    // that the comparison covers the name and the range alone.
    EXPECT_EQ(QString(sheet.printTitles).remove(QLatin1Char('\'')), QStringLiteral("Risks and Opportunities!$5:$6"));
    EXPECT_EQ(sheet.orientation, QStringLiteral("landscape"));
    EXPECT_TRUE(sheet.fitToPage);
    // Zero leaves the number of pages down open, so a long register is not shrunk to a fixed
    // height.
    EXPECT_EQ(sheet.fitToHeight, 0);
    EXPECT_EQ(sheet.paperSize, 9) << "A4";
    // Column 32 is AF, the last one of the register.
    reportstest::ExpectReadableAcross(sheet, 32);
    // These are D, E, F, J, Q, T, U, AA and AE. Each must be in the outline at level 1 and hidden,
    // which is how a collapsed group is stored.
    for (int column : {4, 5, 6, 10, 17, 20, 21, 27, 31}) {
        const zavtest::XColumn* c = sheet.column(column);
        ASSERT_NE(c, nullptr) << column;
        EXPECT_EQ(c->outlineLevel, 1) << column;
        EXPECT_TRUE(c->hidden) << column << " collapsed";
    }
    ASSERT_NE(sheet.column(24), nullptr);
    EXPECT_TRUE(sheet.column(24)->hidden) << "X";
    // G stays outside the outline, which ends the group of D to F.
    EXPECT_EQ(sheet.column(7)->outlineLevel, 0);

    // Gathers the conditional formats by the range they cover, each as "priority formula fill
    // font", so that a whole rule can be compared as one text.
    std::map<QString, QStringList> rules;
    for (const zavtest::XRule& rule : sheet.rules)
        rules[rule.sqref] << QString::number(rule.priority) + QLatin1Char(' ') + rule.formulas.value(0) +
                                 QLatin1Char(' ') + rule.fillColor + QLatin1Char(' ') + rule.fontColor;
    ASSERT_EQ(rules.size(), 4u);
    EXPECT_EQ(rules[QStringLiteral("M7:M10")].size(), 10);
    EXPECT_EQ(rules[QStringLiteral("W7:W10")].size(), 5);
    ASSERT_EQ(rules[QStringLiteral("Y7:Y10")].size(), 3);
    ASSERT_EQ(rules[QStringLiteral("Z7:Z10")].size(), 3);
    // Rules need not be stored in order of priority. They are sorted by number, since as text 10
    // would come before 2.
    for (auto& [range, list] : rules)
        std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
            return a.section(QLatin1Char(' '), 0, 0).toInt() < b.section(QLatin1Char(' '), 0, 0).toInt();
        });
    // Drops the text up to the first space, so "3 now() FFC6EFCE FF000000" becomes "now() FFC6EFCE
    // FF000000". Only the order of the rules within a range counts, not their numbers.
    const auto withoutPriority = [](const QString& rule) { return rule.section(QLatin1Char(' '), 1); };
    // Index 0 is the rule with the lowest number, which Excel applies first: the one for blank
    // cells has to come ahead of the comparison with now().
    EXPECT_EQ(withoutPriority(rules[QStringLiteral("Y7:Y10")][0]), QStringLiteral("\"\" FFFFFFFF FF9C0006"));
    EXPECT_EQ(withoutPriority(rules[QStringLiteral("Y7:Y10")][1]), QStringLiteral("now() FFFFC7CE FF000000"));
    // Y and Z compare with the same now(), and only the fill tells their rules apart.
    EXPECT_EQ(withoutPriority(rules[QStringLiteral("Z7:Z10")][1]), QStringLiteral("now() FFC6EFCE FF000000"));
    EXPECT_EQ(withoutPriority(rules[QStringLiteral("M7:M10")][1]), QStringLiteral("\"Transformative\" FF3EFF3E FF006100"));
    // The space at the end stays because this rule sets no font colour.
    EXPECT_EQ(withoutPriority(rules[QStringLiteral("W7:W10")][2]), QStringLiteral("\"Moderate\" FFFFFF93 "));
}

TEST_P(RiskRegisterReportTest, AnEmptyRiskGridOnlySaysSo)
{
    // The risks are deleted before open(), so the panel starts with an empty grid.
    conn().exec(QStringLiteral("DELETE FROM tblRisk_ItemsRegister"));
    open();
    ASSERT_EQ(panel.risks->rowCount(), 0);
    EXPECT_FALSE(ReportRORegister(panel));
    // The whole list is compared, so a second box would fail the test as well.
    EXPECT_EQ(setting->boxes(), QStringList{QStringLiteral("ZAV - Risk & Opportunities Register Report|There are no items to report.")});
    EXPECT_TRUE(setting->savedFiles().isEmpty());
}

// TEST_P only defines the tests; without an instantiation none of them would run.
ZAV_INSTANTIATE_DB_TEST(RiskRegisterReportTest);

}  // namespace
