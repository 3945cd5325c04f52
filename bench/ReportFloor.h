#pragma once

// libxlsxwriter writing a report sheet's cells with every format made
// beforehand: the floor the register reports are measured against. The
// cells are read from the report's own workbook first, outside the timing.
#include "platform/excel/Workbook.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

struct lxw_workbook;
struct lxw_format;

namespace zavbench {

// The looks every report sheet has, made in the workbook: the 20-point bold
// title, the grey heading row and the 8-point small print.
struct FloorLooks
{
    lxw_format* title;
    lxw_format* heading;
    lxw_format* small;
};
FloorLooks AddFloorLooks(lxw_workbook* wb);

// No colour set (libxlsxwriter's own "unset" is black).
inline constexpr uint32_t kFloorNoColor = 0xFFFFFFFF;

// A column's look on the data rows.
struct FloorColumn
{
    double width = 10;  // 0 hides the column
    bool date = false;  // "dd-mmm-yy"
    bool wrap = false;
    uint8_t align = 0;  // an lxw_format_alignments value; 0 for none
    uint32_t fill = kFloorNoColor;
};

// A conditional-format rule over a column's data rows, as libxlsxwriter
// takes it.
struct FloorRule
{
    int column;  // 0-based
    uint8_t criteria;
    const char* value;
    uint32_t font;  // kFloorNoColor for none
    uint32_t fill;
    bool expression = false;  // a formula rule, its formula in `value`
};

// Heading cells merged over columns `from` to `to` (0-based), bold and
// centred on a fill; the text is the sheet's at the first column.
struct FloorMerge
{
    int row;  // 1-based
    int from, to;
    uint32_t fill;
};

// A report sheet as the model wrote it: the logo, the title in row 2, thin
// rows 3 and 4, the headings, the data rows with their borders (no line
// above the first), the "Printed on" and year rows, small print from the
// first data row to smallTo, the rules, the filter and the selection.
struct FloorSheet
{
    QString name;
    int titleColumn = 0;  // 0-based
    int headingRow = 5;   // 1-based
    int firstRow = 6;
    int lastRow = 0;
    int footerRow = 0;
    int smallTo = 0;
    std::vector<std::vector<zav::excel::CellValue>> cells;  // rows 1 to footerRow + 1
    std::vector<FloorColumn> columns;
    std::vector<FloorRule> rules;
    double rowHeight = 0;  // data rows; 0 for the default
    std::vector<FloorMerge> merges;
    std::vector<std::pair<int, int>> outlines;  // column spans grouped and folded
    int freezeRow = 0, freezeColumn = 0;        // 0: no panes
};

// The sheet's cells from row 1 to the year row; the title column is the
// first of row 2 that holds one.
FloorSheet ReadFloorSheet(const zav::excel::Worksheet& sheet, int headingRow, int lastRow, int footerRow, int smallTo,
                          std::vector<FloorColumn> columns);

void WriteFloorSheet(const FloorSheet& d, const QString& path);

// The rules of a level column and of a due-date column.
void LevelRules(FloorSheet& d, int column);
void OverdueRules(FloorSheet& d, int column);

}  // namespace zavbench
