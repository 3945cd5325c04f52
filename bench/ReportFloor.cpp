/*
 * Takes a snapshot of a finished sheet's cells and writes it out again directly through
 * libxlsxwriter. ReadFloorSheet fills the cells and row numbers of a FloorSheet, callers then add
 * column looks, rules, merges and outlines to it, and WriteFloorSheet turns the result into a
 * file. Row numbers in FloorSheet are 1-based while its cells vector and libxlsxwriter count from
 * 0, hence the many `r - 1`; column numbers are 0-based throughout the struct.
 */
#include "ReportFloor.h"
#include "BenchData.h"

#include <QDir>
#include <QFile>
#include <xlsxwriter.h>

namespace zavbench {

using zav::excel::CellValue;

// Needs a footerRow of at least 1 and one column or more, since the title test reads the first
// cell of row 2.
FloorSheet ReadFloorSheet(const zav::excel::Worksheet& sheet, int headingRow, int lastRow, int footerRow, int smallTo,
                          std::vector<FloorColumn> columns)
{
    FloorSheet d;
    d.name = sheet.name();
    d.headingRow = headingRow;
    d.firstRow = headingRow + 1;
    d.lastRow = lastRow;
    d.footerRow = footerRow;
    d.smallTo = smallTo;
    d.columns = std::move(columns);
    const int width = int(d.columns.size());
    // One row more than footerRow, for the second footer line: a footerRow of 20009 gives 20010
    // rows, the last at index 20009.
    d.cells.resize(size_t(footerRow + 1));
    for (int r = 1; r <= footerRow + 1; ++r) {
        std::vector<CellValue>& row = d.cells[size_t(r - 1)];
        row.reserve(size_t(width));
        for (int c = 1; c <= width; ++c)
            row.push_back(sheet.value(r, c));
    }
    // Only the first cell of row 2 is tested: if it is empty the title is taken from the second
    // column.
    d.titleColumn = d.cells[1][0].kind == CellValue::Kind::Empty ? 1 : 0;
    return d;
}

namespace {

// The look of a data cell of column `look`: the first data row has no line
// above it; a link adds the link's font.
lxw_format* dataFormat(lxw_workbook* wb, const FloorColumn& look, bool first, bool link)
{
    // Each call adds a new format that belongs to the workbook, so callers make formats once per
    // column and not once per cell.
    lxw_format* f = workbook_add_format(wb);
    format_set_font_size(f, 8);
    format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    if (look.wrap)
        format_set_text_wrap(f);
    if (look.date)
        format_set_num_format(f, "dd-mmm-yy");
    if (look.align != LXW_ALIGN_NONE)
        format_set_align(f, look.align);
    if (look.fill != kFloorNoColor) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, look.fill);
    }
    format_set_left(f, LXW_BORDER_THIN);
    format_set_right(f, LXW_BORDER_THIN);
    format_set_bottom(f, LXW_BORDER_THIN);
    // The first data row leaves its top edge open; later rows draw all four sides.
    if (!first)
        format_set_top(f, LXW_BORDER_THIN);
    if (link) {
        format_set_font_color(f, 0x0563C1);
        format_set_underline(f, LXW_UNDERLINE_SINGLE);
    }
    return f;
}

}  // namespace

// The formats belong to the workbook and are valid until it is closed. The order in the return
// must match the struct, because WriteFloorSheet unpacks it by position.
FloorLooks AddFloorLooks(lxw_workbook* wb)
{
    lxw_format* title = workbook_add_format(wb);
    format_set_font_size(title, 20);
    format_set_bold(title);
    lxw_format* heading = workbook_add_format(wb);
    format_set_font_color(heading, 0xFFFFFF);
    format_set_pattern(heading, LXW_PATTERN_SOLID);
    format_set_bg_color(heading, 0x808080);
    format_set_font_size(heading, 10);
    format_set_bold(heading);
    format_set_bottom(heading, LXW_BORDER_THIN);
    lxw_format* small = workbook_add_format(wb);
    format_set_font_size(small, 8);
    format_set_align(small, LXW_ALIGN_VERTICAL_TOP);
    return {title, heading, small};
}

void WriteFloorSheet(const FloorSheet& d, const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    // A named local, because options.tmpdir points into its bytes and they must still be there
    // when the workbook is made.
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, d.name.toUtf8().constData());
    const auto [title, heading, small] = AddFloorLooks(wb);
    const int columns = int(d.columns.size());
    // Per column: the first data row and the others, plain and as a link.
    const size_t n = d.columns.size();
    // Making four formats per column here leaves the cell loop with only a pointer to choose: 32
    // columns take 128 formats, however many rows follow.
    std::vector<lxw_format*> first(n), other(n), firstLink(n), otherLink(n);
    for (int c = 0; c < columns; ++c) {
        const FloorColumn& look = d.columns[size_t(c)];
        first[size_t(c)] = dataFormat(wb, look, true, false);
        other[size_t(c)] = dataFormat(wb, look, false, false);
        firstLink[size_t(c)] = dataFormat(wb, look, true, true);
        otherLink[size_t(c)] = dataFormat(wb, look, false, true);
        // The column's default for cells that are not written themselves; null leaves the plain
        // look.
        lxw_format* whole = nullptr;
        if (look.wrap || look.date) {
            whole = workbook_add_format(wb);
            if (look.wrap)
                format_set_text_wrap(whole);
            if (look.date)
                format_set_num_format(whole, "dd-mmm-yy");
        }
        if (look.width == 0) {
            lxw_row_col_options hidden{};
            hidden.hidden = 1;
            worksheet_set_column_opt(ws, lxw_col_t(c), lxw_col_t(c), 0, whole, &hidden);
        } else {
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), look.width, whole);
        }
    }
    worksheet_set_row(ws, 0, 60, nullptr);
    worksheet_insert_image(ws, 0, 0, QFile::encodeName(ReportLogo()).constData());
    worksheet_write_string(ws, 1, lxw_col_t(d.titleColumn), d.cells[1][size_t(d.titleColumn)].text.toUtf8().constData(),
                           title);
    worksheet_set_row(ws, 2, 8, nullptr);
    worksheet_set_row(ws, 3, 8, nullptr);
    // Each merge gets its own format because the fill differs. A merge of row 5, columns 0 to 6,
    // becomes A5:G5.
    for (const FloorMerge& m : d.merges) {
        lxw_format* f = workbook_add_format(wb);
        format_set_bold(f);
        format_set_align(f, LXW_ALIGN_CENTER);
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, m.fill);
        worksheet_merge_range(ws, lxw_row_t(m.row - 1), lxw_col_t(m.from), lxw_row_t(m.row - 1), lxw_col_t(m.to),
                              d.cells[size_t(m.row - 1)][size_t(m.from)].text.toUtf8().constData(), f);
    }
    const lxw_row_t headingRow = lxw_row_t(d.headingRow - 1);
    for (int c = 0; c < columns; ++c) {
        const CellValue& v = d.cells[headingRow][size_t(c)];
        // An empty heading still needs a formatted blank, or the grey band would have a gap.
        if (v.kind == CellValue::Kind::Empty)
            worksheet_write_blank(ws, headingRow, lxw_col_t(c), heading);
        else
            worksheet_write_string(ws, headingRow, lxw_col_t(c), v.text.toUtf8().constData(), heading);
    }
    for (int r = d.firstRow; r <= d.lastRow; ++r) {
        const lxw_row_t row = lxw_row_t(r - 1);
        const bool isFirst = r == d.firstRow;
        // The row's format covers the cells to the right of the last column; the cells written
        // below carry their own.
        worksheet_set_row(ws, row, d.rowHeight > 0 ? d.rowHeight : LXW_DEF_ROW_HEIGHT, small);
        for (int c = 0; c < columns; ++c) {
            const CellValue& v = d.cells[size_t(r - 1)][size_t(c)];
            // Tested before the kind, so a cell with a link is written as a link showing its text,
            // whatever its kind.
            if (!v.hyperlink.isEmpty()) {
                worksheet_write_url_opt(ws, row, lxw_col_t(c), v.hyperlink.toUtf8().constData(),
                                        (isFirst ? firstLink : otherLink)[size_t(c)], v.text.toUtf8().constData(),
                                        nullptr);
                continue;
            }
            lxw_format* f = (isFirst ? first : other)[size_t(c)];
            switch (v.kind) {
            case CellValue::Kind::Number:
                worksheet_write_number(ws, row, lxw_col_t(c), v.number, f);
                break;
            case CellValue::Kind::Text:
                worksheet_write_string(ws, row, lxw_col_t(c), v.text.toUtf8().constData(), f);
                break;
            // Every other kind is written as a blank with the format, which keeps the borders and
            // the fill.
            default:
                worksheet_write_blank(ws, row, lxw_col_t(c), f);
                break;
            }
        }
    }
    for (int r = d.lastRow + 1; r <= d.smallTo; ++r)
        worksheet_set_row(ws, lxw_row_t(r - 1), LXW_DEF_ROW_HEIGHT, small);
    // Both footer lines are taken from the first column only.
    for (int r = d.footerRow; r <= d.footerRow + 1; ++r)
        worksheet_write_string(ws, lxw_row_t(r - 1), 0, d.cells[size_t(r - 1)][0].text.toUtf8().constData(), small);
    const lxw_row_t last = lxw_row_t(d.lastRow - 1);
    // The order of d.rules matters: rules are tested in the order they are added, and stop_if_true
    // ends the test at the first match.
    for (const FloorRule& rule : d.rules) {
        lxw_format* dxf = workbook_add_format(wb);
        if (rule.font != kFloorNoColor)
            format_set_font_color(dxf, rule.font);
        format_set_bg_color(dxf, rule.fill);
        lxw_conditional_format cf{};
        cf.type = rule.expression ? LXW_CONDITIONAL_TYPE_FORMULA : LXW_CONDITIONAL_TYPE_CELL;
        if (!rule.expression)
            cf.criteria = rule.criteria;
        // The pointer is borrowed from the rule, so the text must live until this call; the rules
        // in this program use string literals.
        cf.value_string = const_cast<char*>(rule.value);
        cf.format = dxf;
        cf.stop_if_true = 1;
        worksheet_conditional_format_range(ws, lxw_row_t(d.firstRow - 1), lxw_col_t(rule.column), last,
                                           lxw_col_t(rule.column), &cf);
    }
    worksheet_autofilter(ws, headingRow, 0, last, lxw_col_t(columns - 1));
    // This second call for the same columns replaces the settings made above, so the width is
    // passed again. The span {3, 5} folds columns D to F out of sight.
    for (const auto& [from, to] : d.outlines) {
        lxw_row_col_options outline{};
        outline.level = 1;
        outline.hidden = 1;
        for (int c = from; c <= to; ++c)
            worksheet_set_column_opt(ws, lxw_col_t(c), lxw_col_t(c), d.columns[size_t(c)].width, nullptr, &outline);
    }
    // The counts serve directly as the 0-based first scrolling cell: 6 rows and 7 columns leave H7
    // as the first cell that moves.
    if (d.freezeRow > 0 || d.freezeColumn > 0)
        worksheet_freeze_panes(ws, lxw_row_t(d.freezeRow), lxw_col_t(d.freezeColumn));
    worksheet_set_selection(ws, lxw_row_t(d.firstRow - 1), 0, lxw_row_t(d.firstRow - 1), 0);
    // Writes the file and frees the workbook with its sheet and formats, so none of those pointers
    // may be used after it.
    workbook_close(wb);
}

// The three arrays run in parallel, one entry per level. The names carry their own quotes because
// the rule compares the cell with a formula, and a bare word would not be read as text.
void LevelRules(FloorSheet& d, int column)
{
    const char* const names[] = {"=\"Catastrophic\"", "=\"Major\"", "=\"Moderate\"", "=\"Minor\"", "=\"Insignificant\""};
    const uint32_t fills[] = {0xFF6666, 0xFF9933, 0xFFB266, 0xFFFF00, 0xFFFF95};
    const uint32_t fonts[] = {0x9C0006, kFloorNoColor, kFloorNoColor, kFloorNoColor, 0x006100};
    for (int n = 0; n < 5; ++n)
        d.rules.push_back({column, LXW_CONDITIONAL_CRITERIA_EQUAL_TO, names[n], fonts[n], fills[n]});
}

// The two rules split the dates at now(), which includes the time of day, so a date of today
// without a time already counts as due.
void OverdueRules(FloorSheet& d, int column)
{
    d.rules.push_back({column, LXW_CONDITIONAL_CRITERIA_LESS_THAN_OR_EQUAL_TO, "=now()", 0x9C0006, 0xFFC7CE});
    d.rules.push_back({column, LXW_CONDITIONAL_CRITERIA_GREATER_THAN, "=now()", 0x006100, 0xC6EFCE});
}

}  // namespace zavbench
