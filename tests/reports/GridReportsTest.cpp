// The reports copied from a dashboard grid, each workbook read back from the
// file handed to the desktop: frame, fixed column letters, values and their
// types, formats, borders, filter, conditional formats with their
// priorities, small print, footer; an empty grid, one row, a failed save and
// the grid's current row afterwards.
#include "ReportsFixture.h"

#include "core/Globals.h"
#include "platform/excel/Address.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataGrid.h"
#include "reports/IMTERegisterReport.h"
#include "reports/IncidentsRegisterReport.h"
#include "reports/RegisterReports.h"

#include <QDate>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace zav::reports;
using zavtest::XSheet;

namespace {

// Day of the first sample row; row r holds this day plus r. The year is 30 in two digits, which
// Excel by default reads as 1930, so a date handed over as short text and read that way would miss
// the serial number the tests expect.
const QDate kSampleDate(2030, 3, 5);

// The text a grid cell holds for row r (from 0) of a column of that kind.
QString sample(const GridReportColumn& column, int r)
{
    // The text of row r is numbered from 1: a Text column named ADIType gives "ADIType 1" in row
    // 0. Project, JobAndName and MailTo columns also take the default branch; their second text is
    // filled in by gridFor.
    switch (column.kind) {
    case CellKind::Date: return zav::sys::toShortDate(zav::sys::isoDate(kSampleDate.addDays(r)));
    // Row 0 is the true one and every later row false, so a grid of two rows shows both outcomes.
    case CellKind::YesNo: return r == 0 ? QStringLiteral("True") : QStringLiteral("False");
    // This kind gets its flag as a number in text, -1 for true, where YesNo gets a word.
    case CellKind::UpperYesNo: return r == 0 ? QStringLiteral("-1") : QStringLiteral("0");
    // Row 0 gives "0012" and row 1 "0013". A cell written as a number would lose the leading
    // zeros, and the comparison with this text would fail.
    case CellKind::Reference: return QStringLiteral("00%1").arg(r + 12);
    default: return column.name + QLatin1Char(' ') + QString::number(r + 1);
    }
}

// The grid as the dashboard holds it: the register's design, rows in order.
std::unique_ptr<zav::ui::DataGrid> gridFor(const GridReport& report, int rows)
{
    // Built from the report's own grid name and design, so that the report finds its columns by
    // name as it would in a live grid.
    auto grid = std::make_unique<zav::ui::DataGrid>(report.gridName);
    grid->setColumns(report.design);
    for (int r = 0; r < rows; ++r) {
        // One cell per design column, not per report column: grid columns that the report doesn't
        // name stay blank, and the row still lines up with the design.
        QStringList cells(report.design.size());
        for (const GridReportColumn& column : report.columns) {
            // The index is used unchecked, so each column name of the report must also stand in
            // the design.
            cells[grid->columnIndex(column.name)] = sample(column, r);
            // A column with a second source, such as a project's name or a holder's address, gets
            // the same "Bridge" in every row. Tests that need blanks or other values overwrite it
            // with setCell.
            if (!column.second.isEmpty())
                cells[grid->columnIndex(column.second)] = QStringLiteral("Bridge");
        }
        // The row goes in as one text with tabs between cells, so a sample text must not contain a
        // tab; it would push the later cells one column on.
        grid->addItem(cells.join(QLatin1Char('\t')));
    }
    return grid;
}

// Excel's serial number of a date.
QString serial(const QDate& date)
{
    // Excel counts a leap day in 1900 that never was, hence a base two days before the start of
    // that year. The result is right for days from March 1900 on. The sample date gives 47547 and
    // the day after it 47548.
    return QString::number(QDate(1899, 12, 30).daysTo(date));
}

// One conditional format as the workbook must hold it. The comparison operator isn't part of it,
// so two cellIs rules on now() are told apart by their fill and their place in the order.
struct Rule
{
    const char* range;  // for rows 6 to 7
    const char* type;
    // The first formula of the rule as stored in the file, so a compared text keeps its own
    // quotation marks.
    const char* formula;
    const char* fill;
};

// Eight hex digits: opacity first, then red, green and blue, as the workbook stores a colour.
constexpr const char* kRedFill = "FFFFC7CE";
constexpr const char* kGreenFill = "FFC6EFCE";

// What one register must look like. The parameterised tests read everything specific to a report
// from here, so a new register needs a new entry and no new test code.
struct Case
{
    // Becomes the suffix of the test's name through caseName.
    const char* name;
    // A function, not a finished report, so each test builds its own copy.
    GridReport (*make)();
    // Also the start of the saved file's name, and part of the print area and print titles.
    const char* sheetName;
    const char* title;
    // Title of the box shown when the workbook can't be saved; the empty grid's box has its title
    // from the report's frame.
    const char* boxTitle;
    // Fixes the number of columns too: "Y" means 25. The filter, the print area and the right
    // border are expected to end here.
    const char* lastColumn;
    // Key columns at their fixed letters: letter, heading.
    std::vector<std::pair<const char*, const char*>> letters;
    std::vector<Rule> rules;  // in priority order within each range
};

// Five risk levels from worst to mildest, compared as quoted texts. The order is the expected
// priority order.
std::vector<Rule> levelRules(const char* range)
{
    return {{range, "cellIs", "\"Catastrophic\"", "FFFF6666"}, {range, "cellIs", "\"Major\"", "FFFF9933"},
            {range, "cellIs", "\"Moderate\"", "FFFFB266"},     {range, "cellIs", "\"Minor\"", "FFFFFF00"},
            {range, "cellIs", "\"Insignificant\"", "FFFFFF95"}};
}

// Red has the higher priority and green follows. Both compare with now(), so swapping them would
// swap the expected fills.
std::vector<Rule> overdueRules(const char* range)
{
    return {{range, "cellIs", "now()", kRedFill}, {range, "cellIs", "now()", kGreenFill}};
}

// Puts the parts one after another without sorting. That is enough, because the order matters only
// among rules with the same range.
std::vector<Rule> join(std::initializer_list<std::vector<Rule>> parts)
{
    std::vector<Rule> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The tests refer to a case by its index here, and the suite at the end runs indexes 0 to 7. A
// case added or removed needs that bound changed as well.
const std::vector<Case>& cases()
{
    // Built on first use, which may be while the test names are made, before any test runs. Being
    // static, it keeps the references that c() hands out valid.
    static const std::vector<Case> all = {
        {"improvements", ImprovementsRegisterReport, "NCR & Improvements Register", "NCR & IMPROVEMENTS REGISTER",
         "ZAV - NCR & Improvements Register Report", "Y",
         {{"A", "Identifier"}, {"D", "Date Raised"}, {"I", "Risk Level"}, {"O", "Respond By"}},
         join({levelRules("I6:I7"), overdueRules("O6:O7")})},
        {"actions", CorrectiveActionsReport, "Corrective Actions Register", "CORRECTIVE ACTIONS REGISTER",
         "ZAV - Corrective Actions Register Report", "P",
         {{"A", "Reference"}, {"J", "Priority"}, {"K", "For Action By"}},
         join({{{"J6:J7", "cellIs", "\"Critical\"", "FFFF6666"},
                {"J6:J7", "cellIs", "\"High\"", "FFFF9933"},
                {"J6:J7", "cellIs", "\"Medium\"", "FFFFB266"},
                {"J6:J7", "cellIs", "\"Low\"", "FFFFFF95"}},
               overdueRules("K6:K7")})},
        {"plan", SurveillancePlanReport, "Surveillance Plan", "SURVEILLANCE PLAN", "ZAV - Surveillance Plan Report",
         "R",
         {{"A", "Identifier"}, {"D", "Risk Level"}, {"E", "Planned Start"}, {"H", "Actual End"}, {"I", "Cancelled"},
          {"J", "Discontinued"}},
         join({levelRules("D6:D7"),
               {{"E6:E7", "expression", "OR($E6>NOW(), $H6<>\"\")", kGreenFill},
                {"E6:E7", "expression", "AND($E6<=NOW(), $H6=\"\")", kRedFill},
                {"I6:I7", "cellIs", "\"No\"", kGreenFill},
                {"I6:I7", "cellIs", "\"Yes\"", kRedFill},
                {"J6:J7", "cellIs", "\"Yes\"", kRedFill}}})},
        {"findings", SurveillanceFindingsReport, "Surveillance Findings", "SURVEILLANCE FINDINGS",
         "ZAV - Surveillance Findings Report", "H",
         {{"A", "ADI Identifier"}, {"E", "Result"}, {"H", "Resolved"}},
         {{"E6:E7", "cellIs", "\"Passed\"", kGreenFill},
          {"E6:E7", "cellIs", "\"Failed\"", kRedFill},
          {"H6:H7", "cellIs", "\"YES\"", kGreenFill},
          {"H6:H7", "cellIs", "\"NO\"", kRedFill}}},
        {"objectives", ObjectivesReport, "Objectives & Targets", "OBJECTIVES & TARGETS",
         "ZAV - Objectives & Targets Report", "G", {{"B", "Objective"}, {"C", "Target"}, {"E", "Completed"}}, {}},
        {"review actions", ReviewActionsReport, "Review Actions Register", "REVIEW ACTIONS REGISTER",
         "ZAV - Review Actions Register Report", "N", {{"A", "Meeting Reference"}, {"H", "Priority"}, {"I", "For Action By"}},
         {}},
        {"incidents", IncidentsRegisterReport, "Accidents and Hazards", "ACCIDENTS, INCIDENTS & HAZARDS REGISTER",
         "ZAV - Accident, Incidents & Hazards Register Report", "AD",
         {{"A", "Identifier"}, {"D", "Occurred On"}, {"K", "Classification 1"}, {"O", "Notifiable"},
          {"Q", "Risk Level"}, {"S", "Target Close"}, {"AB", "Project"}, {"AD", "Tracking History"}},
         join({levelRules("Q6:Q7"), overdueRules("S6:S7"),
               {{"O6:O7", "cellIs", "\"No\"", kGreenFill}, {"O6:O7", "cellIs", "\"Yes\"", kRedFill}}})},
        {"equipment", IMTERegisterReport, "IMTE Register", "INSPECTION, TEST & MEASURING EQUIPMENT REGISTER",
         "ZAV - IMTE Register Report", "R",
         {{"A", "Item Type"}, {"B", "Identifier"}, {"E", "Description"}, {"K", "Last Service"}, {"L", "Next Service"},
          {"M", "Life Expires"}, {"N", "Alerts"}, {"O", "Holder Name"}, {"Q", "Project"}, {"R", "Controlling Document"}},
         join({overdueRules("L6:L7"),
               {{"M6:M7", "expression", "LEN(TRIM(M6))=0", kGreenFill},
                {"M6:M7", "cellIs", "now()", kGreenFill},
                {"M6:M7", "cellIs", "now()", kRedFill}}})},
    };
    return all;
}

// The parameter is an index into cases(). GoogleTest makes a new fixture for every test, so each
// one starts with its own setting and no boxes or files left from the one before.
class GridReportsTest : public ::testing::TestWithParam<size_t>
{
protected:
    const Case& c() const { return cases()[GetParam()]; }
    reportstest::ReportSetting setting;
};

// GoogleTest wants letters, digits and underscores in a parameter's name, so "review actions"
// becomes "review_actions". The names must also differ from each other.
std::string caseName(const ::testing::TestParamInfo<size_t>& info)
{
    std::string name = cases()[info.param].name;
    for (char& ch : name)
        if (ch == ' ')
            ch = '_';
    return name;
}

// Two rows put the frame in rows 1 to 4, the headings in row 5, the data in rows 6 and 7 and the
// small print in rows 11 and 12. The expected ranges and cell names below rest on that layout.
TEST_P(GridReportsTest, TheWorkbookHoldsTheGridUnderTheFrame)
{
    const GridReport report = c().make();
    auto grid = gridFor(report, 2);
    ASSERT_TRUE(RunGridReport(grid.get(), report));
    // A report that succeeds must not show any box; if one was shown, its text is printed with the
    // failure.
    EXPECT_TRUE(setting.boxes().isEmpty()) << setting.boxes().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(setting.savedFiles().size(), 1);
    const zavtest::XlsxBook book = setting.opened();
    // Everything after this reads from the opened workbook, so the test stops here if there is
    // none.
    ASSERT_TRUE(book.isOpen()) << setting.openedPath().toStdString();
    EXPECT_TRUE(setting.savedFiles().front().startsWith(QLatin1String(c().sheetName)));
    ASSERT_EQ(book.sheetNames().value(0), QLatin1String(c().sheetName));
    const XSheet sheet = book.sheet(QLatin1String(c().sheetName));

    // Logo, title, thin rows.
    EXPECT_EQ(sheet.pictures.size(), 1u);
    EXPECT_EQ(sheet.rows.value(1).height, 60);
    EXPECT_EQ(sheet.text(QStringLiteral("A2")), QLatin1String(c().title));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("A2")).fontSize, 20);
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("A2")).bold);
    EXPECT_EQ(sheet.rows.value(2).height, 26) << "the title's row fits its 20 points";
    EXPECT_EQ(sheet.rows.value(3).height, 8);
    EXPECT_EQ(sheet.rows.value(4).height, 8);

    // The key columns at their letters; the heading style.
    for (const auto& [letter, heading] : c().letters)
        EXPECT_EQ(sheet.text(QLatin1String(letter) + QStringLiteral("5")), QLatin1String(heading)) << letter;
    const QString last = QLatin1String(c().lastColumn);
    // columnNumber counts from 0, so "Y" is 24 and the report must have 25 columns.
    EXPECT_EQ(zav::excel::columnNumber(last) + 1, report.columns.size());
    // The first and the last heading stand for the whole row; a style that stops short of the last
    // column would show here.
    for (const QString& ref : {QStringLiteral("A5"), last + QStringLiteral("5")}) {
        const zavtest::XStyle heading = book.cellStyle(sheet, ref);
        EXPECT_EQ(heading.fontColor, QStringLiteral("FFFFFFFF")) << ref.toStdString();
        EXPECT_EQ(heading.fillColor, QStringLiteral("FF808080"));
        EXPECT_EQ(heading.fontSize, 10);
        EXPECT_TRUE(heading.bold);
        EXPECT_EQ(heading.bottom, QStringLiteral("thin"));
    }

    // Every cell of both rows, as its kind writes it.
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < report.columns.size(); ++col) {
            const GridReportColumn& column = report.columns[col];
            // Row and column both count from 0 here: row 5 and column 0 name the cell A6, the
            // first one under the headings.
            const QString ref = zav::excel::cellName(5 + r, col);
            SCOPED_TRACE(ref.toStdString() + " " + column.name.toStdString());
            const zavtest::XCell cell = sheet.cell(ref);
            // The expected value is worked out from the column's kind, so a column given another
            // kind in its report changes both the sample text and this check.
            switch (column.kind) {
            case CellKind::Date:
                // In the workbook's XML a cell without a type is a number, as is one marked "n". A
                // date written as text would have another type and would not sort as a date.
                EXPECT_TRUE(cell.type.isEmpty() || cell.type == QLatin1String("n")) << cell.type.toStdString();
                EXPECT_EQ(cell.value, serial(kSampleDate.addDays(r)));
                EXPECT_EQ(book.cellStyle(sheet, ref).numberFormat, QStringLiteral("dd-mmm-yy"));
                break;
            case CellKind::YesNo:
                // The grid's "True" must come out as "Yes", not be copied as it stands.
                EXPECT_EQ(cell.value, r == 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
                break;
            case CellKind::UpperYesNo:
                // The grid's "-1" must come out as "YES" and "0" as "NO", in capitals.
                EXPECT_EQ(cell.value, r == 0 ? QStringLiteral("YES") : QStringLiteral("NO"));
                break;
            case CellKind::Reference:
                EXPECT_EQ(cell.value, sample(column, r));
                // The mark Excel keeps for text entered with a leading apostrophe; with it "0012"
                // stays text even after someone edits the cell.
                EXPECT_TRUE(book.cellStyle(sheet, ref).quotePrefix);
                break;
            case CellKind::Project:
            case CellKind::JobAndName:
                // The column's own text and its second one are joined, as in "ProjectNumber 1 -
                // Bridge". Blank parts are covered by the incident and equipment tests.
                EXPECT_EQ(cell.value, sample(column, r) + QStringLiteral(" - Bridge"));
                break;
            case CellKind::MailTo:
                // The cell shows the first text, and the second one goes into the link as the
                // address.
                EXPECT_EQ(cell.value, sample(column, r));
                EXPECT_EQ(sheet.hyperlinks.value(ref), QStringLiteral("mailto:Bridge"));
                break;
            case CellKind::Text:
                EXPECT_EQ(cell.value, sample(column, r));
                EXPECT_TRUE(cell.isText());
                break;
            }
            EXPECT_EQ(book.cellStyle(sheet, ref).fontSize, 8);
            EXPECT_EQ(book.cellStyle(sheet, ref).vAlign, QStringLiteral("top"));
        }

    // Data-area borders, filter, footer, small print, selection.
    const zavtest::XStyle corner = book.cellStyle(sheet, last + QStringLiteral("7"));
    // The corner must carry both the right and the bottom edge of the data area; A6 below stands
    // for the left edge.
    EXPECT_EQ(corner.right, QStringLiteral("thin"));
    EXPECT_EQ(corner.bottom, QStringLiteral("thin"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("A6")).left, QStringLiteral("thin"));
    // The filter starts at the heading row and ends at the last data row, so the small print is
    // left out when the register is sorted or filtered.
    EXPECT_EQ(sheet.autoFilter, QStringLiteral("A5:") + last + QStringLiteral("7"));
    // Four rows below the last data row: 7 + 4 = 11. The expected moment is fixed, so the report's
    // clock has to read that time during the test.
    EXPECT_TRUE(sheet.text(QStringLiteral("A11")).startsWith(QStringLiteral("Printed on ") +
                                                             zav::sys::toShortDate(QStringLiteral("2026-12-16")) +
                                                             QStringLiteral(" 10:30")))
        << sheet.text(QStringLiteral("A11")).toStdString();
    EXPECT_EQ(sheet.text(QStringLiteral("A12")), QStringLiteral("Copyright © 2026"));
    for (int row = 6; row <= 12; ++row) {
        const zavtest::XRow format = sheet.rows.value(row);
        // A row must have a style of its own before that style can be looked up by its index.
        ASSERT_GE(format.style, 0) << row;
        EXPECT_EQ(book.style(format.style).fontSize, 8) << row;
        EXPECT_EQ(book.style(format.style).vAlign, QStringLiteral("top")) << row;
    }
    // The register opens with the first data cell selected.
    EXPECT_EQ(sheet.activeCell, QStringLiteral("A6"));

    // Printed as it reads: the frame down to the year row, landscape, the
    // width on one page, the headings on every page.
    EXPECT_EQ(QString(sheet.printArea).remove(QLatin1Char('\'')),
              QLatin1String(c().sheetName) + QStringLiteral("!$A$1:$") + last + QStringLiteral("$12"));
    // The heading row repeats on each page. Sheet names with spaces are quoted in such references,
    // so the quotation marks are removed before comparing.
    EXPECT_EQ(QString(sheet.printTitles).remove(QLatin1Char('\'')),
              QLatin1String(c().sheetName) + QStringLiteral("!$5:$5"));
    EXPECT_EQ(sheet.orientation, QStringLiteral("landscape"));
    EXPECT_EQ(sheet.paperSize, 9) << "A4";
    // Without this switch the page counts of the fit have no effect.
    EXPECT_TRUE(sheet.fitToPage);
    // Zero leaves the number of pages downwards open, so a long register isn't squeezed to fit.
    EXPECT_EQ(sheet.fitToHeight, 0);
    // Across as few pages as keep the text at four fifths of its size or more.
    reportstest::ExpectReadableAcross(sheet, zav::excel::columnNumber(last) + 1);

    // The conditional formats: their ranges, in table order by priority.
    std::map<QString, std::vector<zavtest::XRule>> byRange;
    // Gathered over the whole sheet, because a priority has to be unique across ranges too, not
    // just within one.
    std::set<int> priorities;
    for (const zavtest::XRule& rule : sheet.rules) {
        // Grouped by range, since the table of expected rules gives an order within a range but
        // none between ranges.
        byRange[rule.sqref].push_back(rule);
        EXPECT_TRUE(priorities.insert(rule.priority).second) << "priority taken twice";
        // The first rule that matches ends the search, so the fill depends on the priorities
        // checked below.
        EXPECT_TRUE(rule.stopIfTrue);
    }
    // The order in the file need not be the order of priority, so each group is sorted before it
    // is compared.
    for (auto& [range, rules] : byRange)
        std::sort(rules.begin(), rules.end(), [](const auto& a, const auto& b) { return a.priority < b.priority; });
    // Catches surplus rules, which the loop below would miss because it looks up just the expected
    // ones.
    EXPECT_EQ(sheet.rules.size(), c().rules.size());
    std::map<QString, size_t> seen;
    for (const Rule& expected : c().rules) {
        const QString range = QLatin1String(expected.range);
        // The position of this rule within its range: of the two rules for O6:O7, red is number 0
        // and green number 1.
        const size_t n = seen[range]++;
        // Looking up a range that the sheet lacks adds an empty group, so the test stops here and
        // doesn't read past its end.
        ASSERT_LT(n, byRange[range].size()) << expected.range;
        const zavtest::XRule& rule = byRange[range][n];
        SCOPED_TRACE(std::string(expected.range) + " " + expected.formula);
        EXPECT_EQ(rule.type, QLatin1String(expected.type));
        EXPECT_EQ(rule.formulas.value(0), QLatin1String(expected.formula));
        EXPECT_EQ(rule.fillColor, QLatin1String(expected.fill));
    }
}

// Uses a single data row, so that a second page downwards could come only from the frame or the
// logo, not from the length of the register.
TEST_P(GridReportsTest, AOneRowRegisterPrintsOnOnePageBelowItsLogo)
{
    // A logo much taller than row 1, as an organisation's own may be.
    QImage logo(300, 240, QImage::Format_RGB32);
    logo.fill(Qt::darkRed);
    // The logo must be in place before the report runs. Path and name are joined without a
    // separator, so the path has to end with one.
    ASSERT_TRUE(logo.save(zav::gGraphicFilesPath + QStringLiteral("MyLogo.png"), "PNG"));
    const GridReport report = c().make();
    auto grid = gridFor(report, 1);
    ASSERT_TRUE(RunGridReport(grid.get(), report));
    const zavtest::XlsxBook book = setting.opened();
    ASSERT_TRUE(book.isOpen()) << setting.openedPath().toStdString();
    const XSheet sheet = book.sheet(QLatin1String(c().sheetName));
    // The first picture is read next, so there must be one.
    ASSERT_EQ(sheet.pictures.size(), 1u);
    const zavtest::XPicture& picture = sheet.pictures.front();
    // Inside row 1 (60 points of 12,700 EMU), so the title in row 2 shows
    // whole; the picture keeps its proportions.
    EXPECT_EQ(picture.toRow, 0) << "the logo reaches into the title's row";
    // Offset plus height is the logo's lower edge; it may reach 762,000 EMU, the full 60 points of
    // the row.
    EXPECT_LE(picture.rowOff + picture.cy, 60 * 12700);
    // More than 50 of the 60 points, so a logo shrunk far below the row's height fails as well.
    EXPECT_GT(picture.cy, 50 * 12700);
    // The image is 300 by 240, a ratio of 1.25. At a height of 720,000 EMU the width may lie
    // between about 885,600 and 914,400.
    EXPECT_NEAR(double(picture.cx) / double(picture.cy), 300.0 / 240.0, 0.02);

    // One row: as many pages as the register takes across, and no more.
    QString pdf;
    // LibreOffice prints the workbook and the pages are counted. If the sheet is set to two pages
    // across, the result must be exactly two; a third would mean that something spilled downwards.
    EXPECT_EQ(reportstest::LibreOfficePdfPages(setting.openedPath(), &pdf), sheet.fitToWidth)
        << "a one-row register printed on more pages than it takes across: " << pdf.toStdString();
}

// The report must stop before a workbook is made: it returns false, shows one information box and
// neither saves nor opens a file.
TEST_P(GridReportsTest, AnEmptyGridOnlySaysThereIsNothingToReport)
{
    const GridReport report = c().make();
    auto grid = gridFor(report, 0);
    EXPECT_FALSE(RunGridReport(grid.get(), report));
    const QString emptyTitle = report.frame.emptyTitle;
    // A box is recorded as its title, a bar and its text. Comparing the whole list also rules out
    // a second box.
    EXPECT_EQ(setting.boxes(), QStringList{emptyTitle + QStringLiteral("|There are no items to report.")});
    EXPECT_EQ(setting.prompt().lastBox().icon, zav::ui::Icon::Information);
    EXPECT_TRUE(setting.savedFiles().isEmpty());
    EXPECT_TRUE(setting.openedPath().isEmpty());
}

// The small print follows the data: with row 6 as the last data row it moves up to rows 10 and 11,
// and the filter and the conditional formats end at row 6.
TEST_P(GridReportsTest, OneRowClosesFourRowsBelowAndTheGridKeepsItsRow)
{
    const GridReport report = c().make();
    auto grid = gridFor(report, 1);
    // The report reads through the grid's rows, so the current row is set first and compared
    // afterwards.
    grid->setCurrentRow(0);
    ASSERT_TRUE(RunGridReport(grid.get(), report));
    EXPECT_EQ(grid->currentRow(), 0);
    const XSheet sheet = setting.opened().sheet(QLatin1String(c().sheetName));
    EXPECT_EQ(sheet.autoFilter, QStringLiteral("A5:") + QLatin1String(c().lastColumn) + QStringLiteral("6"));
    EXPECT_TRUE(sheet.text(QStringLiteral("A10")).startsWith(QLatin1String("Printed on ")));
    EXPECT_EQ(sheet.text(QStringLiteral("A11")), QStringLiteral("Copyright © 2026"));
    // The row after the data stays empty, so no second data row was written.
    EXPECT_TRUE(sheet.text(QStringLiteral("A7")).isEmpty());
    // Holds for a range written as one cell or as a pair, "I6" or "I6:I6". A report without rules
    // passes with nothing to check.
    for (const zavtest::XRule& rule : sheet.rules)
        EXPECT_TRUE(rule.sqref.endsWith(QLatin1Char('6'))) << rule.sqref.toStdString();
}

TEST_P(GridReportsTest, AFailedSaveShowsTheFailureBoxAndLeavesNoFile)
{
    const GridReport report = c().make();
    auto grid = gridFor(report, 3);
    // The last of three rows, so a grid left on its first row after the failure would be noticed.
    grid->setCurrentRow(2);
    // Comes after the grid is built and before the report runs, so that saving is the step that
    // fails.
    reportstest::BlockReportsFolder();
    // The answer has to be waiting before the report runs, because the failure box opens during
    // the call.
    setting.prompt().queueAnswer(zav::ui::Answer::OK);
    // True even though nothing was saved. False is for a missing or an empty grid, so a caller
    // can't tell from the result that a workbook exists.
    EXPECT_TRUE(RunGridReport(grid.get(), report)) << "the main window steps back as after any report";
    EXPECT_EQ(setting.boxes(), QStringList{QLatin1String(c().boxTitle) + QStringLiteral("|Excel report could not be generated.")});
    EXPECT_EQ(setting.prompt().lastBox().icon, zav::ui::Icon::Exclamation);
    EXPECT_TRUE(setting.openedPath().isEmpty());
    EXPECT_EQ(grid->currentRow(), 2);
}

// The upper bound is left out, so this runs indexes 0 to 7, one for each entry of cases(). A
// higher bound than the table's size would read past its end.
INSTANTIATE_TEST_SUITE_P(Reports, GridReportsTest, ::testing::Range<size_t>(0, 8), caseName);

// --- what holds for every grid report alike ----------------------------------

TEST(GridReport, UserTextStaysTextAndDatesFrom2030SortAsDates)
{
    reportstest::ReportSetting setting;
    GridReport report = ImprovementsRegisterReport();
    auto grid = gridFor(report, 2);
    // Text that Excel would run as a formula if it were written as one; it must arrive in C6
    // letter for letter, with no formula in the cell.
    grid->setCell(0, QStringLiteral("SIRDetails"), QStringLiteral("=HYPERLINK(\"http://x\")"));
    // Digits in a plain text column: converted to a number they would turn into 12.
    grid->setCell(1, QStringLiteral("SIRDetails"), QStringLiteral("0012"));
    grid->setCell(0, QStringLiteral("ResponseDue"), zav::sys::toShortDate(QStringLiteral("2031-01-02")));
    // The cell must stay empty. Copying the text into a date column would mix texts with serial
    // numbers and spoil the sorting.
    grid->setCell(1, QStringLiteral("ResponseDue"), QStringLiteral("not a date"));
    // A blank date is treated like an unreadable one: nothing is written, not a serial number of
    // 0.
    grid->setCell(0, QStringLiteral("IssuedDate"), QString());
    ASSERT_TRUE(RunGridReport(grid.get(), report));
    const XSheet sheet = setting.opened().sheet(QStringLiteral("NCR & Improvements Register"));
    EXPECT_TRUE(sheet.cell(QStringLiteral("C6")).isText());
    EXPECT_EQ(sheet.text(QStringLiteral("C6")), QStringLiteral("=HYPERLINK(\"http://x\")"));
    EXPECT_TRUE(sheet.cell(QStringLiteral("C6")).formula.isEmpty());
    EXPECT_TRUE(sheet.cell(QStringLiteral("C7")).isText());
    EXPECT_EQ(sheet.text(QStringLiteral("C7")), QStringLiteral("0012"));
    // The serial number 47850, which shows that the short date was read as a year in the 2030s and
    // not a century earlier.
    EXPECT_EQ(sheet.text(QStringLiteral("O6")), serial(QDate(2031, 1, 2)));
    EXPECT_TRUE(sheet.text(QStringLiteral("O7")).isEmpty()) << "no date, nothing written";
    EXPECT_TRUE(sheet.text(QStringLiteral("N6")).isEmpty());
}

// Unlike an empty grid, a missing one gives no message: both calls return false and no box
// appears.
TEST(GridReport, NoDashboardNoReport)
{
    reportstest::ReportSetting setting;
    EXPECT_FALSE(RunGridReport(nullptr, ImprovementsRegisterReport()));
    EXPECT_FALSE(ReportImprovementsRegister()) << "no dashboard is open";
    EXPECT_TRUE(setting.boxes().isEmpty());
}

// Three rows cover the gaps: no number gives the name alone, no name leaves the number with its
// separator, and neither leaves the cell empty.
TEST(GridReport, IncidentProjectsNameTheJobAloneWithoutANumber)
{
    reportstest::ReportSetting setting;
    GridReport report = IncidentsRegisterReport();
    auto grid = gridFor(report, 3);
    grid->setCell(0, QStringLiteral("ProjectNumber"), QString());
    grid->setCell(1, QStringLiteral("ProjectName"), QString());
    grid->setCell(2, QStringLiteral("ProjectNumber"), QString());
    grid->setCell(2, QStringLiteral("ProjectName"), QString());
    ASSERT_TRUE(RunGridReport(grid.get(), report));
    const zavtest::XlsxBook book = setting.opened();
    const XSheet sheet = book.sheet(QStringLiteral("Accidents and Hazards"));
    EXPECT_EQ(sheet.text(QStringLiteral("AB6")), QStringLiteral("Bridge"));
    // The separator stays even when no name follows it.
    EXPECT_EQ(sheet.text(QStringLiteral("AB7")), QStringLiteral("ProjectNumber 2 - "));
    EXPECT_TRUE(sheet.text(QStringLiteral("AB8")).isEmpty());
    // The second and third classification in hidden columns without heading.
    EXPECT_TRUE(sheet.text(QStringLiteral("L5")).isEmpty());
    // The values are still written under the blank heading; the column is hidden, not left out.
    EXPECT_EQ(sheet.text(QStringLiteral("L6")), QStringLiteral("Classification2 1"));
    // Columns count from 1 here, so 12 is L and 13 is M. The pointer is checked before it is used.
    ASSERT_NE(sheet.column(12), nullptr);
    EXPECT_TRUE(sheet.column(12)->hidden);
    ASSERT_NE(sheet.column(13), nullptr);
    EXPECT_TRUE(sheet.column(13)->hidden);
    // The fills and alignments of the data rows.
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("D8")).fillColor, QStringLiteral("FFDAEEF3"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("I6")).fillColor, QStringLiteral("FFDAEEF3"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("U6")).fillColor, QStringLiteral("FFE4DFEC"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("X6")).fillColor, QStringLiteral("FFEBF1DE"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("AC6")).fillColor, QStringLiteral("FFFFFFB3"));
    // A column without a fill of its own must have none, so the colours of its neighbours don't
    // spread.
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("C6")).fillColor.isEmpty());
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("B6")).hAlign, QStringLiteral("center"));
    EXPECT_EQ(book.cellStyle(sheet, QStringLiteral("S6")).hAlign, QStringLiteral("right"));
    // An empty alignment means the cell has none set and Excel aligns it by its content.
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("A6")).hAlign.isEmpty());
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("C6")).wrap);
    ASSERT_NE(sheet.column(3), nullptr);
    // A range and not an exact number, because Excel's stored widths include a fraction for cell
    // padding: a column set to 50 may be stored as a little over 50.
    EXPECT_GE(sheet.column(3)->width, 50);
    EXPECT_LT(sheet.column(3)->width, 51);
}

// A second program reads the file, so a mistake shared by the writer and the tests' own reader
// would show up here.
TEST(GridReport, LibreOfficeReadsTheRegisterAsWritten)
{
    reportstest::ReportSetting setting;
    GridReport report = SurveillancePlanReport();
    auto grid = gridFor(report, 2);
    ASSERT_TRUE(RunGridReport(grid.get(), report));
    const QStringList lines = reportstest::LibreOfficeCsv(setting.openedPath(), QStringLiteral("Surveillance Plan"));
    ASSERT_GE(lines.size(), 12) << "LibreOffice (libreoffice-calc-nogui) did not convert the workbook";
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("SURVEILLANCE PLAN,"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[4].startsWith(QLatin1String("Identifier,Type,ZAV System,Risk Level,Planned Start,Planned End,"
                                                  "Actual Start,Actual End,Cancelled,Discontinued,")))
        << lines[4].toStdString();
    // As displayed, not as stored: the reference keeps its zeros and the serial number appears
    // through the date format.
    EXPECT_TRUE(lines[5].startsWith(QLatin1String("0012,ADIType 1,ZAVSystem 1,RiskLevel 1,05-Mar-30,05-Mar-30,"
                                                  "05-Mar-30,05-Mar-30,Yes,Yes,")))
        << lines[5].toStdString();
    EXPECT_TRUE(lines[6].startsWith(QLatin1String("0013,ADIType 2,ZAVSystem 2,RiskLevel 2,06-Mar-30,")))
        << lines[6].toStdString();
    EXPECT_TRUE(lines[10].startsWith(QLatin1String("Printed on "))) << lines[10].toStdString();
    EXPECT_TRUE(lines[11].startsWith(QStringLiteral("Copyright © 2026"))) << lines[11].toStdString();
}

}  // namespace

namespace {

// Four rows pair each form of the job text with a different gap in the holder's name, address or
// expiry date.
TEST(GridReport, EquipmentRowsNameTheJobOnceAndLinkOnlyHoldersWithAnAddress)
{
    reportstest::ReportSetting setting;
    GridReport report = IMTERegisterReport();
    auto grid = gridFor(report, 4);
    // The loader's job texts: number and name, the name alone, the number
    // alone, no job.
    const char* const jobs[][2] = {{"J-7 Bridge", "Bridge"}, {"Bridge", "Bridge"}, {"J-9 ", ""}, {"", ""}};
    for (int r = 0; r < 4; ++r) {
        grid->setCell(r, QStringLiteral("ProjectNo"), QLatin1String(jobs[r][0]));
        grid->setCell(r, QStringLiteral("ProjectName"), QLatin1String(jobs[r][1]));
    }
    // Row 1 keeps its name but loses its address, and row 2 the reverse, so the link can be seen
    // to depend on the address and not on the name.
    grid->setCell(1, QStringLiteral("HolderContact"), QString());
    grid->setCell(2, QStringLiteral("HolderName"), QString());
    grid->setCell(2, QStringLiteral("HolderContact"), QStringLiteral("kim@example.com"));
    grid->setCell(3, QStringLiteral("LifeExpiryDate"), QString());
    ASSERT_TRUE(RunGridReport(grid.get(), report));
    const zavtest::XlsxBook book = setting.opened();
    const XSheet sheet = book.sheet(QStringLiteral("IMTE Register"));
    // The job text already ends with the name. It is taken off before the two are joined,
    // otherwise the cell would read "J-7 Bridge - Bridge".
    EXPECT_EQ(sheet.text(QStringLiteral("Q6")), QStringLiteral("J-7 - Bridge"));
    // Job text and name are the same, so the name stands once and without a separator.
    EXPECT_EQ(sheet.text(QStringLiteral("Q7")), QStringLiteral("Bridge"));
    EXPECT_EQ(sheet.text(QStringLiteral("Q8")), QStringLiteral("J-9 - "));
    EXPECT_TRUE(sheet.text(QStringLiteral("Q9")).isEmpty());
    EXPECT_EQ(sheet.text(QStringLiteral("O6")), QStringLiteral("HolderName 1"));
    EXPECT_EQ(sheet.hyperlinks.value(QStringLiteral("O6")), QStringLiteral("mailto:Bridge"));
    EXPECT_EQ(sheet.text(QStringLiteral("O7")), QStringLiteral("HolderName 2"));
    EXPECT_FALSE(sheet.hyperlinks.contains(QStringLiteral("O7"))) << "no address, no link";
    // The link is set even though the holder's name is blank.
    EXPECT_EQ(sheet.hyperlinks.value(QStringLiteral("O8")), QStringLiteral("mailto:kim@example.com"));
    EXPECT_TRUE(sheet.text(QStringLiteral("M9")).isEmpty());
    // Alignments, widths and wraps of the column table.
    for (const char* ref : {"B6", "C6", "D6", "G6", "H6", "I6", "J6", "N6", "O7"})
        EXPECT_EQ(book.cellStyle(sheet, QLatin1String(ref)).hAlign, QStringLiteral("center")) << ref;
    for (const char* ref : {"K6", "L6", "M6"})
        EXPECT_EQ(book.cellStyle(sheet, QLatin1String(ref)).hAlign, QStringLiteral("right")) << ref;
    for (const char* ref : {"A6", "E6", "F6", "P6", "Q6", "R6"})
        EXPECT_TRUE(book.cellStyle(sheet, QLatin1String(ref)).hAlign.isEmpty()) << ref;
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("E6")).wrap);
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("R6")).wrap);
    EXPECT_FALSE(book.cellStyle(sheet, QStringLiteral("F6")).wrap);
    // One width for each column from A to R, in order; a column added to the register needs its
    // entry here and a higher loop bound.
    const double widths[] = {20, 14, 14, 13, 30, 15, 15, 9, 15, 15, 11, 11, 11, 10, 15, 15, 25, 25};
    for (int c = 0; c < 18; ++c) {
        ASSERT_NE(sheet.column(c + 1), nullptr) << c;
        EXPECT_GE(sheet.column(c + 1)->width, widths[c]) << c;
        // Each stored width may exceed the set one by less than 1, which leaves room for the
        // padding fraction.
        EXPECT_LT(sheet.column(c + 1)->width, widths[c] + 1) << c;
    }
}

// 32,767 is the largest signed 16-bit number. A row counter of that size would overflow before the
// last of the 32,800 rows.
TEST(GridReport, AnEquipmentGridBeyond32767RowsIsWrittenWhole)
{
    reportstest::ReportSetting setting;
    GridReport report = IMTERegisterReport();
    constexpr int kRows = 32'800;
    auto grid = gridFor(report, kRows);
    ASSERT_TRUE(RunGridReport(grid.get(), report));
    const XSheet sheet = setting.opened().sheet(QStringLiteral("IMTE Register"));
    // The last data row is 5 + 32,800 = 32805, and its text must carry the number 32800. A
    // register cut short would have nothing there.
    EXPECT_EQ(sheet.text(QStringLiteral("A%1").arg(5 + kRows)), QStringLiteral("TypeName %1").arg(kRows));
    EXPECT_EQ(sheet.autoFilter, QStringLiteral("A5:R%1").arg(5 + kRows));
    // The small print keeps its distance of four rows, which puts it in row 32809.
    EXPECT_TRUE(sheet.text(QStringLiteral("A%1").arg(9 + kRows)).startsWith(QLatin1String("Printed on ")));
}

}  // namespace
