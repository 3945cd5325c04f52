#pragma once

// The inside of a worksheet: shared by the model's sources, not by callers.
#include "platform/excel/Workbook.h"

#include <QByteArray>
#include <algorithm>
#include <map>
#include <memory>

namespace zav::excel {

enum class ValueKind : std::uint8_t { Empty, Text, Number, Boolean, FormulaNumber, FormulaText };

// A number format a value brings along when its cell has none of its own.
enum class Implied : std::uint8_t { None, Date, DateTime, Percent, PercentDecimals, Thousands, ThousandsDecimals };

// A sheet's texts as UTF-8, each ended by a NUL, converted once when set and
// handed to libxlsxwriter as they lie: a cell keeps only where its text
// begins. Texts go into blocks that never move, so a sheet of texts is not
// copied as it grows, and one text set on many cells is kept once. Each block
// knows the last row that uses it, so that a sheet being closed lets go of
// its texts as its rows are written.
class CellTexts
{
public:
    CellTexts() = default;
    CellTexts(CellTexts&&) noexcept = default;
    CellTexts& operator=(CellTexts&&) noexcept = default;

    // Where the text is kept; 0 for the empty text.
    std::uint32_t add(QStringView text);
    const char* at(std::uint32_t where) const
    {
        return where == 0 ? "" : blocks_[where >> kBlockBits].block.get() + (where & kBlockMask);
    }
    QString text(std::uint32_t where) const { return where == 0 ? QString() : QString::fromUtf8(at(where)); }

    // A cell of the row (0-based) keeps the text.
    void use(std::uint32_t where, int row)
    {
        if (where != 0) {
            Block& b = blocks_[where >> kBlockBits];
            b.lastRow = std::max(b.lastRow, row);
        }
    }
    // Cells of rows up to `row` may since hold any text (they were moved).
    void useAll(int row);
    // Frees the blocks no row after `row` uses; called for rows in
    // increasing order once no text is added any more.
    void releaseThrough(int row);

private:
    // A block is found from the top bits of a place. Blocks are small enough
    // to come from the heap, where what a freed one leaves is used again.
    static constexpr unsigned kBlockBits = 16;
    static constexpr std::uint32_t kBlockMask = (1u << kBlockBits) - 1;
    struct Block
    {
        std::unique_ptr<char[]> block;
        int lastRow = -1;
    };
    std::vector<Block> blocks_;
    std::uint32_t used_ = 0;      // in the last block
    std::uint32_t capacity_ = 0;  // of the last block
    std::vector<std::uint32_t> releaseOrder_;  // blocks by their last row
    size_t released_ = 0;
};

struct Cell
{
    union {
        double number = 0;        // a number, date serial, boolean or a formula's numeric result
        std::uint32_t text;       // a text's or a formula's text result's place in SheetData::texts
    };
    std::int32_t col = 0;
    std::int32_t link = -1;     // into SheetData::links
    std::int32_t formula = -1;  // into SheetData::formulas
    ValueKind kind = ValueKind::Empty;
    Implied implied = Implied::None;
    bool quotePrefix = false;

    bool hasText() const { return kind == ValueKind::Text || kind == ValueKind::FormulaText; }
    void setText(std::uint32_t where)
    {
        number = 0;
        text = where;
    }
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
    int width = 0;  // pixels
    int height = 0;
    double leftPoints = 0;
    double topPoints = 0;
    double scale = 1;
};

// How the sheet prints.
struct PageSetup
{
    std::optional<Area> printArea;
    bool landscape = false;
    int pagesWide = 0;  // 0: printed at its own size
    std::optional<std::pair<int, int>> titleRows;  // first, last row repeated on every page
};

struct SheetData
{
    QString name;
    bool deleted = false;
    std::vector<RowCells> rows;
    std::vector<StyleOp> ops;
    CellTexts texts;
    std::vector<std::uint32_t> links;  // places in texts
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
    PageSetup page;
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
