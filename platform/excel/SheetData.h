#pragma once

// The inside of a worksheet: shared by the model's sources, not by callers.
#include "platform/excel/Workbook.h"

#include <QByteArray>
#include <map>

namespace zav::excel {

enum class ValueKind : std::uint8_t { Empty, Text, Number, Boolean, FormulaNumber, FormulaText };

// A number format a value brings along when its cell has none of its own.
enum class Implied : std::uint8_t { None, Date, DateTime, Percent, PercentDecimals, Thousands, ThousandsDecimals };

struct Cell
{
    QString text;            // a text, or a formula's text result
    double number = 0;       // a number, date serial, boolean or a formula's numeric result
    std::int32_t col = 0;
    std::int32_t link = -1;  // into SheetData::links
    std::int32_t formula = -1;  // into SheetData::formulas
    ValueKind kind = ValueKind::Empty;
    Implied implied = Implied::None;
    bool quotePrefix = false;
};

// The cells of one row, ordered by column.
using RowCells = std::vector<Cell>;

struct ColumnInfo
{
    double width = -1;  // -1: the default width
    int level = 0;      // outline level
    bool outlineHidden = false;
    bool collapsed = false;
};

struct Rule
{
    int id = 0;
    QList<Area> areas;
    ConditionType type = ConditionType::CellValue;
    ConditionOperator op = ConditionOperator::Equal;
    QString formula1;
    QString formula2;
    Rgb fontColor = kAutomaticColor;
    double fontTint = 0;
    Rgb fillColor = kAutomaticColor;
    double fillTint = 0;
    bool stopIfTrue = false;
};

struct Picture
{
    QByteArray png;
    QString name;
    int row = 0;
    int col = 0;
    double leftPoints = 0;
    double topPoints = 0;
};

struct SheetData
{
    QString name;
    bool deleted = false;
    std::vector<RowCells> rows;
    std::vector<StyleOp> ops;
    QStringList links;
    QStringList formulas;
    std::map<int, ColumnInfo> columns;
    std::map<int, double> rowHeights;  // 0 hides the row
    double defaultRowHeight = -1;
    std::vector<Area> merges;
    std::optional<Area> autoFilter;
    std::optional<std::pair<int, int>> freeze;  // row, column of the first unfrozen cell
    Area selection = Area::cell(0, 0);
    std::vector<Rule> rules;  // in priority order
    int nextRuleId = 1;
    std::vector<Picture> pictures;
    size_t widestRow = 1;  // the most cells a row has held

    Cell* find(int row, int col);
    const Cell* find(int row, int col) const;
    Cell& touch(int row, int col);
    void addOp(const Area& area, Prop prop, std::int32_t value, double number = 0, std::uint8_t edge = 0);
    // addOp, or an earlier call with the same effect on the cells just above
    // grown over these cells, when no call in between touches them: what the
    // cells end up with is the same, and a report that formats a column cell
    // by cell keeps a few calls instead of some for every row.
    void addOrExtendOp(const Area& area, Prop prop, std::int32_t value, double number = 0);
};

}  // namespace zav::excel
