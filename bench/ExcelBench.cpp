// A register-shaped report of 20,000 rows and 30 columns: title, heading row,
// per-column widths, wraps, number formats and alignments, borders on the
// data block, three conditional-format ranges, a filter and the small print,
// written through the workbook model and saved; beside it libxlsxwriter
// writing the same cells directly with formats made beforehand. Memory is the
// process's peak resident set while the model's report is built and saved.
// Each side's saved file is read back: a whole workbook with every data row.
#include "BenchData.h"
#include "ReportFloor.h"
#include "platform/excel/Workbook.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <vector>

namespace {

// Makes one large report twice and compares the cost: buildReport drives the workbook model, while
// BM_ExcelReportDirect makes the matching libxlsxwriter calls itself. Both take their rows from
// data(), their widths from widthOf and their handling of a cell from kKinds, so a layout change
// on one side has to be repeated on the other. Each round resets the peak, notes the resident
// size, builds, saves and keeps the largest growth; CheckWorkbook reads the saved file after the
// rounds. The model counts rows from 1 and libxlsxwriter from 0, so one cell has different numbers
// on the two sides.
constexpr int kRows = 20000;
constexpr int kColumns = 30;
// Both row numbers are also spelled out as text in buildReport, in ranges such as "A6:" and "A7:",
// so changing the constants alone would leave those ranges behind.
constexpr int kHeadingRow = 6;  // 1-based
constexpr int kFirstRow = 7;
const char* const kSheet = "Risks and Opportunities";

enum class Kind { Reference, Text, Long, Date, Flag, Level, Number };

// Positions matter beyond this table: the conditional formats name the Level columns at indexes 12
// and 22 as M and W, and the Date column at 24 as Y. Moving one of these kinds means changing both
// sides' ranges.
const Kind kKinds[kColumns] = {
    Kind::Reference, Kind::Text, Kind::Long, Kind::Date, Kind::Text,   Kind::Flag,  Kind::Text, Kind::Text,
    Kind::Long,      Kind::Long, Kind::Flag, Kind::Text, Kind::Level,  Kind::Long,  Kind::Text, Kind::Long,
    Kind::Text,      Kind::Text, Kind::Text, Kind::Long, Kind::Text,   Kind::Text,  Kind::Level, Kind::Text,
    Kind::Date,      Kind::Date, Kind::Text, Kind::Text, Kind::Text,   Kind::Number,
};

const char* const kLevels[] = {"Catastrophic", "Major", "Moderate", "Minor", "Insignificant"};

// The rows as the report code gets them from its records.
struct Data
{
    // One index serves the three vectors: row 1, column 2 is 1 * 30 + 2 = 32. A cell fills the
    // vector its kind needs and leaves its entry in the other two empty, null or 0.
    std::vector<QString> texts;   // row-major, kRows x kColumns
    std::vector<QDate> dates;     // the same shape; null where not a date
    std::vector<double> numbers;  // the same shape
};

const Data& data()
{
    // Built on the first call and kept until the process ends, so both benchmarks write identical
    // cells and later calls cost next to nothing.
    static const Data d = [] {
        Data d;
        const size_t n = size_t(kRows) * kColumns;
        d.texts.resize(n);
        d.dates.resize(n);
        d.numbers.resize(n);
        const QStringList words = QStringLiteral(
            "pressure gauge calibration overdue supplier audit finding corrective action ladder inspection "
            "spill kit forklift training induction contractor permit hazard review chemical storage")
                                      .split(QLatin1Char(' '));
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                const size_t i = size_t(r) * kColumns + size_t(c);
                switch (kKinds[c]) {
                case Kind::Reference:
                    // Row 0 gives ORX-AIH-190001. The four digits start again at row 10000, but
                    // the number before them is then 19 + 10000 % 6 = 23, so no two of the 20,000
                    // references are equal.
                    d.texts[i] = QStringLiteral("ORX-AIH-%1%2").arg(19 + r % 6).arg(r % 10000 + 1, 4, 10, QLatin1Char('0'));
                    break;
                case Kind::Text:
                    // Two words out of 22, picked by different steps so that neighbouring cells
                    // differ: row 0, column 1 takes words 3 and 1, "overdue gauge".
                    d.texts[i] = words[(r * 7 + c * 3) % words.size()] + QLatin1Char(' ') + words[(r + c) % words.size()];
                    break;
                case Kind::Long: {
                    QString text;
                    // Steps of 3 through 22 words do not come round within twelve picks, so a text
                    // has twelve different words. The row number at its end makes each text unique
                    // within its column.
                    for (int w = 0; w < 12; ++w)
                        text += words[(r * 13 + c * 5 + w * 3) % words.size()] + QLatin1Char(' ');
                    d.texts[i] = text + QString::number(r);
                    break;
                }
                case Kind::Date:
                    // One date in nine stays null, for instance row 6 of column 3, so both writers
                    // also meet cells without a date. The others fall within 2,500 days from the
                    // start of 2018.
                    if ((r + c) % 9 != 0)
                        d.dates[i] = QDate(2018, 1, 1).addDays((r * 37 + c * 11) % 2500);
                    break;
                case Kind::Flag:
                    d.texts[i] = (r + c) % 3 ? QStringLiteral("NO") : QStringLiteral("YES");
                    break;
                case Kind::Level:
                    d.texts[i] = QString::fromLatin1(kLevels[(r * 3 + c) % 5]);
                    break;
                case Kind::Number:
                    // Quarters from 0 to 249.75, which a double holds exactly; row 1 gives 17 / 4
                    // = 4.25.
                    d.numbers[i] = (r * 17 % 1000) / 4.0;
                    break;
                }
            }
        return d;
    }();
    return d;
}

double widthOf(Kind kind)
{
    switch (kind) {
    case Kind::Long:
        return 40;
    case Kind::Date:
    case Kind::Flag:
        return 12;
    default:
        return 15;
    }
}

// The peak growth of the resident set while a report is made, in MB: what the
// process holds before (the input rows among it) is not counted.
void resetPeak()
{
    zavbench::resetPeakMemory();
}

// An absolute figure, not a growth: callers subtract the resident size they noted after resetPeak.
double peakMB()
{
    return zavbench::peakResidentMB();
}

using zavbench::residentMB;

QString lastRowText()
{
    // The last data row, 7 + 20000 - 1 = 20006, as text to be joined into range addresses.
    return QString::number(kFirstRow + kRows - 1);
}

// Expects a new workbook, since it fills the active sheet and counts on its ranges having no
// conditional formats yet. Values go in cell by cell, while most looks are set afterwards on whole
// ranges.
void buildReport(zav::excel::Workbook& book)
{
    using namespace zav::excel;
    const Data& d = data();
    Worksheet& sheet = book.activeSheet();
    sheet.setName(QString::fromLatin1(kSheet));
    sheet.range(QStringLiteral("A2")).setText(QStringLiteral("RISKS & OPPORTUNITIES REGISTER"));
    sheet.range(QStringLiteral("A2")).font().setSize(20);
    sheet.range(QStringLiteral("A2")).font().setBold(true);
    sheet.rows(QStringLiteral("3:4")).setRowHeight(8);

    // columnName counts from 0 while sheet.cell counts columns from 1, hence the c + 1 in the
    // loops below; index 29 is column AD.
    const QString last = columnName(kColumns - 1);
    for (int c = 1; c <= kColumns; ++c)
        sheet.cell(kHeadingRow, c).setText(QStringLiteral("Heading %1").arg(c));
    Range heading = sheet.range(QStringLiteral("A6:") + last + QStringLiteral("6"));
    heading.font().setColor(16777215);
    heading.interior().setPattern(Pattern::Solid);
    heading.interior().setColor(8421504);
    heading.font().setSize(10);
    heading.font().setBold(true);
    heading.setVerticalAlignment(VAlign::Bottom);
    for (int c = 0; c < kColumns; ++c) {
        const QString col = columnName(c);
        Range column = sheet.columns(col + QLatin1Char(':') + col);
        column.setColumnWidth(widthOf(kKinds[c]));
        if (kKinds[c] == Kind::Long)
            column.setWrapText(true);
        if (kKinds[c] == Kind::Date)
            column.setNumberFormat(QStringLiteral("dd-mmm-yy"));
        sheet.cell(kHeadingRow, c + 1).borders(BorderIndex::EdgeBottom).setLineStyle(LineStyle::Continuous);
        sheet.cell(kHeadingRow, c + 1).borders(BorderIndex::EdgeBottom).setWeight(BorderWeight::Thin);
    }
    sheet.rows(QStringLiteral("6:6")).font().setBold(true);

    for (int r = 0; r < kRows; ++r) {
        const int row = kFirstRow + r;
        for (int c = 0; c < kColumns; ++c) {
            const size_t i = size_t(r) * kColumns + size_t(c);
            Range cell = sheet.cell(row, c + 1);
            switch (kKinds[c]) {
            case Kind::Reference:
                cell.setQuotedText(d.texts[i]);
                break;
            case Kind::Date:
                // A null date leaves the cell without a value; its borders still come from the
                // block below.
                if (d.dates[i].isValid())
                    cell.setDate(d.dates[i]);
                break;
            case Kind::Number:
                cell.setNumber(d.numbers[i]);
                break;
            default:
                cell.setText(d.texts[i]);
                break;
            }
        }
    }

    const QString L = lastRowText();
    Range block = sheet.range(QStringLiteral("A7:") + last + L);
    block.borders(BorderIndex::DiagonalDown).setLineStyle(LineStyle::None);
    block.borders(BorderIndex::DiagonalUp).setLineStyle(LineStyle::None);
    block.borders(BorderIndex::EdgeLeft).setLineStyle(LineStyle::Continuous);
    // The block gets no top line of its own, as the heading cells already draw a thin bottom line
    // there. The direct side keeps a separate set of formats for its first data row for this
    // reason.
    block.borders(BorderIndex::EdgeTop).setLineStyle(LineStyle::None);
    block.borders(BorderIndex::EdgeBottom).setLineStyle(LineStyle::Continuous);
    block.borders(BorderIndex::EdgeRight).setLineStyle(LineStyle::Continuous);
    block.borders(BorderIndex::InsideVertical).setLineStyle(LineStyle::Continuous);
    block.borders(BorderIndex::InsideHorizontal).setLineStyle(LineStyle::Continuous);
    for (int c = 0; c < kColumns; ++c) {
        const QString col = columnName(c);
        // This local hides the function data() inside the loop; the rows were already taken as d
        // above.
        Range data = sheet.range(col + QStringLiteral("7:") + col + L);
        if (kKinds[c] == Kind::Flag || kKinds[c] == Kind::Level)
            data.setHorizontalAlignment(HAlign::Center);
        else if (kKinds[c] == Kind::Date)
            data.setHorizontalAlignment(HAlign::Right);
    }
    // Three conditional-format ranges: two level columns, one date column.
    for (const char* col : {"M", "W"}) {
        FormatConditions levels =
            sheet.range(QString::fromLatin1(col) + QStringLiteral("7:") + QString::fromLatin1(col) + L).formatConditions();
        // These colours hold red in the lowest byte, the reverse of libxlsxwriter's order: 6711039
        // is 0x6666FF here and 0xFF6666 in the direct version's table. Entry n belongs to
        // kLevels[n] in both.
        const qint64 fills[] = {6711039, 3381759, 6730495, 65535, 9830399};
        for (int n = 0; n < 5; ++n) {
            // The level has to stand in quotes inside the formula, as in ="Major", or it would be
            // read as a name instead of a text.
            levels.add(ConditionType::CellValue, ConditionOperator::Equal,
                       QStringLiteral("=\"%1\"").arg(QString::fromLatin1(kLevels[n])));
            if (n == 0)
                levels.item(levels.count()).setFirstPriority();
            // Conditions count from 1, and the range started with none, so the one just added for
            // level n is item n + 1.
            FormatCondition c = levels.item(n + 1);
            c.setInteriorColor(fills[n]);
            c.setStopIfTrue(true);
        }
    }
    // The rules compare with now(), which the spreadsheet program works out itself, so the
    // colouring depends on when the file is opened.
    FormatConditions due = sheet.range(QStringLiteral("Y7:Y") + L).formatConditions();
    due.add(ConditionType::CellValue, ConditionOperator::LessEqual, QStringLiteral("=now()"));
    due.item(due.count()).setFirstPriority();
    // Negative because the top byte is set too; the low 24 bits are 0x06009C, which matches
    // 0x9C0006 on the direct side once the bytes are reversed.
    due.item(1).setFontColor(-16383844);
    due.item(1).setInteriorColor(13551615);
    due.add(ConditionType::CellValue, ConditionOperator::Greater, QStringLiteral("=now()"));
    due.item(2).setFontColor(-16752384);
    due.item(2).setInteriorColor(13561798);

    sheet.range(QStringLiteral("A6:") + last + L).autoFilter();
    sheet.range(QStringLiteral("7:") + L).setRowHeight(46);
    // Row 20011, one below the printed line in row 20010, so the small font covers the data, the
    // gap and the small print.
    const QString end = QString::number(kFirstRow + kRows + 4);
    sheet.range(QStringLiteral("A") + QString::number(kFirstRow + kRows + 3))
        .setText(QStringLiteral("Printed on 05/03/2024 14:05:01"));
    Range small = sheet.range(QStringLiteral("7:") + end);
    small.font().setSize(8);
    small.setVerticalAlignment(VAlign::Top);
    // Freezing at H7 keeps the six rows above and the seven columns A to G in view.
    sheet.freezePanes(QStringLiteral("H7"));
    sheet.range(QStringLiteral("A7")).select();
}

void BM_ExcelReportModel(benchmark::State& state)
{
    // Builds the shared rows before the loop, so that neither the time nor the memory growth of
    // the first round includes them.
    data();
    // The directory is removed when this object goes, so it has to outlive the CheckWorkbook call
    // at the end.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/model.xlsx");
    double peak = 0;
    for (auto _ : state) {
        resetPeak();
        // Read before the workbook exists; the growth is the peak less this figure.
        const double before = residentMB();
        {
            // The inner block ends the workbook's life within the round, so its destruction is
            // timed as well. The peak read afterwards still includes it, being a high-water mark.
            zav::excel::Workbook book;
            buildReport(book);
            // As saveReport saves a report.
            book.close(path);
        }
        peak = std::max(peak, peakMB() - before);
    }
    state.counters["peakMB"] = peak;
    // Outside the loop, so reading the file back adds nothing to the measured time. Each round
    // saved over the same path, so this is the last round's file.
    zavbench::CheckWorkbook(state, path, QString::fromLatin1(kSheet), kFirstRow, kRows);
}

// The same sheet through libxlsxwriter, every format made before the cells.
void BM_ExcelReportDirect(benchmark::State& state)
{
    const Data& d = data();
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path() + QStringLiteral("/direct.xlsx"));
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    double peak = 0;
    for (auto _ : state) {
        resetPeak();
        const double before = residentMB();
        // The braces zero the remaining options, so constant-memory mode stays off and the library
        // holds the cells until workbook_close.
        lxw_workbook_options options{};
        options.tmpdir = const_cast<char*>(tmp.constData());
        lxw_workbook* wb = workbook_new_opt(path.constData(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(wb, kSheet);
        const auto [title, heading, small] = zavbench::AddFloorLooks(wb);
        // Per column: first data row (no top line) and the others.
        std::vector<lxw_format*> first(kColumns), other(kColumns);
        for (int c = 0; c < kColumns; ++c)
            for (int k = 0; k < 2; ++k) {
                // Sixty formats, two for each column. They belong to the workbook and are freed
                // with it, so they have to be made again in each round.
                lxw_format* f = workbook_add_format(wb);
                format_set_font_size(f, 8);
                format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
                if (kKinds[c] == Kind::Long)
                    format_set_text_wrap(f);
                if (kKinds[c] == Kind::Date) {
                    format_set_num_format(f, "dd-mmm-yy");
                    // Does not undo the vertical alignment set above: libxlsxwriter keeps
                    // horizontal and vertical alignment apart, though one function sets both.
                    format_set_align(f, LXW_ALIGN_RIGHT);
                }
                if (kKinds[c] == Kind::Flag || kKinds[c] == Kind::Level)
                    format_set_align(f, LXW_ALIGN_CENTER);
                format_set_left(f, LXW_BORDER_THIN);
                format_set_right(f, LXW_BORDER_THIN);
                format_set_bottom(f, LXW_BORDER_THIN);
                if (k == 1)
                    format_set_top(f, LXW_BORDER_THIN);
                (k == 0 ? first : other)[size_t(c)] = f;
            }
        for (int c = 0; c < kColumns; ++c) {
            // A null format leaves the column with its width alone; just the Long and Date columns
            // carry a look of their own.
            lxw_format* col = nullptr;
            if (kKinds[c] == Kind::Long) {
                col = workbook_add_format(wb);
                format_set_text_wrap(col);
            } else if (kKinds[c] == Kind::Date) {
                col = workbook_add_format(wb);
                format_set_num_format(col, "dd-mmm-yy");
            }
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widthOf(kKinds[c]), col);
        }
        // Row 1, column 0 is A2 when counted from 0, and the two low rows 3 and 4 are 2 and 3
        // here.
        worksheet_write_string(ws, 1, 0, "RISKS & OPPORTUNITIES REGISTER", title);
        worksheet_set_row(ws, 2, 8, nullptr);
        worksheet_set_row(ws, 3, 8, nullptr);
        for (int c = 0; c < kColumns; ++c)
            worksheet_write_string(ws, kHeadingRow - 1, lxw_col_t(c),
                                   QStringLiteral("Heading %1").arg(c + 1).toUtf8().constData(), heading);
        for (int r = 0; r < kRows; ++r) {
            const lxw_row_t row = lxw_row_t(kFirstRow - 1 + r);
            worksheet_set_row(ws, row, 46, small);
            for (int c = 0; c < kColumns; ++c) {
                const size_t i = size_t(r) * kColumns + size_t(c);
                lxw_format* f = (r == 0 ? first : other)[size_t(c)];
                switch (kKinds[c]) {
                case Kind::Date:
                    // A date is stored as a count of days from 30 December 1899, so 1 January 2018
                    // becomes 43101 and the number format shows it as a date. Without a date, a
                    // blank cell is written so that its borders remain.
                    if (d.dates[i].isValid())
                        worksheet_write_number(ws, row, lxw_col_t(c), QDate(1899, 12, 30).daysTo(d.dates[i]), f);
                    else
                        worksheet_write_blank(ws, row, lxw_col_t(c), f);
                    break;
                case Kind::Number:
                    worksheet_write_number(ws, row, lxw_col_t(c), d.numbers[i], f);
                    break;
                default:
                    // The UTF-8 bytes live until the end of this statement, which is enough
                    // because the library keeps its own copy of the string.
                    worksheet_write_string(ws, row, lxw_col_t(c), d.texts[i].toUtf8().constData(), f);
                    break;
                }
            }
        }
        // Counted from 0: 7 - 2 + 20000 = 20005, the model's row 20006. The five rows after it get
        // the small look, and the printed line lands four below, in the model's row 20010.
        const lxw_row_t lastRow = lxw_row_t(kFirstRow - 2 + kRows);
        for (int k = 1; k <= 5; ++k)
            worksheet_set_row(ws, lastRow + lxw_row_t(k), LXW_DEF_ROW_HEIGHT, small);
        worksheet_write_string(ws, lastRow + 4, 0, "Printed on 05/03/2024 14:05:01", small);
        const lxw_color_t fills[] = {0xFF6666, 0xFF9933, 0xFFB266, 0xFFFF00, 0xFFFF95};
        for (lxw_col_t col : {lxw_col_t(12), lxw_col_t(22)})
            for (int n = 0; n < 5; ++n) {
                lxw_format* dxf = workbook_add_format(wb);
                format_set_bg_color(dxf, fills[n]);
                // Held in a named variable because cf keeps a bare pointer to these bytes until
                // the range call below; a temporary would already be gone.
                const QByteArray value = QStringLiteral("=\"%1\"").arg(QString::fromLatin1(kLevels[n])).toUtf8();
                lxw_conditional_format cf{};
                cf.type = LXW_CONDITIONAL_TYPE_CELL;
                cf.criteria = LXW_CONDITIONAL_CRITERIA_EQUAL_TO;
                cf.value_string = const_cast<char*>(value.constData());
                cf.format = dxf;
                cf.stop_if_true = 1;
                worksheet_conditional_format_range(ws, kFirstRow - 1, col, lastRow, col, &cf);
            }
        // Round 0 colours dates up to now and round 1 later ones, with the model's two colour
        // pairs.
        for (int n = 0; n < 2; ++n) {
            lxw_format* dxf = workbook_add_format(wb);
            format_set_font_color(dxf, n ? 0x006100 : 0x9C0006);
            format_set_bg_color(dxf, n ? 0xC6EFCE : 0xFFC7CE);
            lxw_conditional_format cf{};
            cf.type = LXW_CONDITIONAL_TYPE_CELL;
            cf.criteria = n ? LXW_CONDITIONAL_CRITERIA_GREATER_THAN : LXW_CONDITIONAL_CRITERIA_LESS_THAN_OR_EQUAL_TO;
            cf.value_string = const_cast<char*>("=now()");
            cf.format = dxf;
            worksheet_conditional_format_range(ws, kFirstRow - 1, 24, lastRow, 24, &cf);
        }
        worksheet_autofilter(ws, kHeadingRow - 1, 0, lastRow, kColumns - 1);
        worksheet_freeze_panes(ws, kFirstRow - 1, 7);
        worksheet_set_selection(ws, kFirstRow - 1, 0, kFirstRow - 1, 0);
        // Writes the file and frees the workbook with its sheet and formats, so no pointer taken
        // from wb may be used after it. The peak is read afterwards to include the saving.
        workbook_close(wb);
        peak = std::max(peak, peakMB() - before);
    }
    state.counters["peakMB"] = peak;
    zavbench::CheckWorkbook(state, QFile::decodeName(path), QString::fromLatin1(kSheet), kFirstRow, kRows);
}

}  // namespace

void zavbench::RegisterExcelBenchmarks()
{
    RegisterPair("BM_ExcelReportModel", BM_ExcelReportModel, "BM_ExcelReportDirect", BM_ExcelReportDirect);
}
