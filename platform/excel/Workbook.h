#pragma once

#include "platform/excel/Address.h"
#include "platform/excel/Color.h"
#include "platform/excel/ExcelError.h"
#include "platform/excel/Style.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// The workbook model behind every spreadsheet report. Report code drives it in
// the terms of Excel's object model (sheets, ranges by A1 address, values,
// fonts, interiors, borders, widths, merges, filters, conditional formats,
// pictures); the model keeps every cell's value and the formats set on the
// cell, its rows, its columns and its ranges in the order of the calls, and
// writes the .xlsx file with libxlsxwriter when it is saved, row after row
// (libxlsxwriter's constant-memory mode: texts are kept in their cells, not
// in a shared table, and what the library holds stays one row).
//
// Every call that Excel would refuse (a bad address, sheet name or value, the
// last sheet deleted, a sheet that is gone) throws ExcelError.
//
//     Workbook book;                                   // "Sheet1", active
//     Worksheet& sheet = book.sheet(QStringLiteral("Sheet1"));
//     sheet.setName(QStringLiteral("Document Review"));
//     sheet.range(QStringLiteral("A2")).setText(title);
//     sheet.range(QStringLiteral("A2")).font().setSize(20);
//     Range heading = sheet.range(QStringLiteral("A5:O5"));
//     heading.interior().setColor(excelRgb(128, 128, 128));
//     sheet.cell(row, 3).setQuotedText(code);          // "'" & code
//     sheet.range(QStringLiteral("E6:E") + last).formatConditions()
//         .add(ConditionType::CellValue, ConditionOperator::LessEqual, QStringLiteral("=now()"));
//     showReport(book, title, failureText, failureTitle);   // Report.h
namespace zav::excel {

class Workbook;
class Worksheet;
class Range;
class Font;
class Interior;
class Border;
class FormatConditions;
struct SheetData;
struct Rule;

// What a cell holds, as read back.
struct CellValue
{
    enum class Kind { Empty, Text, Number, Boolean, Formula };
    Kind kind = Kind::Empty;
    QString text;          // a text, or a formula's text result
    double number = 0;     // a number, a date's serial number, 1/0 for a boolean, a formula's numeric result
    QString formula;       // with its leading '='
    bool quotePrefix = false;
    bool isDate = false;   // a date or date-time value
    QString hyperlink;     // the link's address as written into the file
};

enum class ConditionType : int { CellValue = 1, Expression = 2 };

enum class ConditionOperator : int {
    Between = 1,
    NotBetween = 2,
    Equal = 3,
    NotEqual = 4,
    Greater = 5,
    Less = 6,
    GreaterEqual = 7,
    LessEqual = 8,
};

enum class SortOrder : int { Ascending = 1, Descending = 2 };
enum class SortHeader : int { Guess = 0, Yes = 1, No = 2 };

// The blocks of cells of a range. Most ranges are one block, kept without a
// heap block of its own: a report makes a range for nearly every cell.
class Areas
{
public:
    Areas(const Area& area) : one_(area) {}
    explicit Areas(QList<Area> areas)
    {
        if (areas.size() == 1)
            one_ = areas.front();
        else if (!areas.isEmpty())
            more_ = std::move(areas);
    }
    const Area* begin() const { return more_.isEmpty() ? &one_ : more_.constData(); }
    const Area* end() const { return begin() + size(); }
    qsizetype size() const { return more_.isEmpty() ? 1 : more_.size(); }
    const Area& front() const { return *begin(); }
    QList<Area> toList() const { return more_.isEmpty() ? QList<Area>{one_} : more_; }

private:
    Area one_;
    QList<Area> more_;  // two or more blocks
};

// Worksheet.Range(address): one or more blocks of cells of one sheet.
class Range
{
public:
    Worksheet& worksheet() const;
    QList<Area> areas() const { return areas_.toList(); }
    QString address() const { return areasName(areas_.toList()); }

    // Values, written into every cell of the range.
    // A text cell, whatever the text looks like (never a number, date or
    // formula). Texts longer than a cell holds are cut and end in a mark.
    void setText(const QString& text);
    // A text cell that keeps the quote prefix (an apostrophe typed before it).
    void setQuotedText(const QString& text);
    void setNumber(double value);
    void setBoolean(bool value);
    // Date values; a cell without a number format of its own shows them in
    // the program's short-date form.
    void setDate(const QDate& date);
    void setDateTime(const QDateTime& dateTime);
    // The value as Excel takes typed input: a number-looking text becomes a
    // number, a date-looking one (the program's short date, ISO, or
    // "dd-mmm-yy") a date, TRUE/FALSE a boolean, a leading apostrophe a text
    // with the quote prefix, anything else text. Never a formula.
    void setTyped(const QString& text);
    // A formula written by the program with the result it computed.
    void setFormula(const QString& formula, double result);
    void setFormula(const QString& formula, const QString& result);
    void clearContents();
    // The first cell's value.
    CellValue value() const;

    // Hyperlinks.Add with this range's first cell as the anchor: a mailto:,
    // http(s) or file address, or a local path. The cell keeps its value, or
    // shows the text given (or the address when it is empty). A link the file
    // cannot hold is left out and the text kept; false then.
    bool addHyperlink(const QString& address, const QString& textToDisplay = {});

    Font font() const;
    Interior interior() const;
    Border borders(BorderIndex index) const;
    Border borders() const;
    void setNumberFormat(const QString& format);
    void setHorizontalAlignment(HAlign align);
    void setVerticalAlignment(VAlign align);
    void setWrapText(bool on);
    // Merging keeps the first cell's value and clears the others.
    void setMergeCells(bool on);
    // Widths in Excel's character units; 0 hides the column.
    void setColumnWidth(double width);
    // Heights in points; 0 hides the row.
    void setRowHeight(double height);
    // Columns(...).Group: one outline level more for the range's columns.
    void group();
    // AutoFilter without arguments: filter buttons on the first row over the range.
    void autoFilter();
    // Makes the range the sheet's selection, its first cell the active cell.
    void select();
    FormatConditions formatConditions() const;

    // PasteSpecial xlPasteFormats: the formats of this range's cells (and its
    // conditional formats) onto the target, from its first cell, repeated
    // when the target is a whole multiple of this range.
    void copyFormatsTo(const Range& target) const;

    // Sorts the rows of this range by the key's column: values, the cells'
    // own formats and hyperlinks move with their row. Numbers and dates come
    // before texts, then booleans; empty keys always last. Stable.
    void sort(const Range& key, SortOrder order = SortOrder::Ascending, SortHeader header = SortHeader::No,
              bool matchCase = false) const;

private:
    friend class Worksheet;
    friend class Font;
    friend class Interior;
    friend class Border;
    friend class FormatConditions;
    Range(Worksheet* sheet, Areas areas) : sheet_(sheet), areas_(std::move(areas)) {}
    void setProp(Prop prop, std::int32_t value, double number = 0) const;
    Worksheet* sheet_;
    Areas areas_;
};

// Range.Font
class Font
{
public:
    void setSize(double points);
    void setBold(bool on = true);
    void setItalic(bool on = true);
    void setUnderline(Underline underline);
    // An Excel colour Long (16777215 white, RGB(128, 128, 128), -16383844).
    void setColor(qint64 excelColor);
    // A palette index 1 to 56, or xlAutomatic.
    void setColorIndex(int colorIndex);
    void setTintAndShade(double tint);
    // "Regular", "Bold", "Italic" or "Bold Italic".
    void setFontStyle(const QString& style);

private:
    friend class Range;
    explicit Font(const Range& range);
    Range range_;
};

// Range.Interior
class Interior
{
public:
    void setPattern(Pattern pattern);
    // Accepted as Excel takes it; a solid fill has no pattern colour to show.
    void setPatternColorIndex(int colorIndex);
    void setColor(qint64 excelColor);
    // A palette index 1 to 56, or xlNone to remove the fill.
    void setColorIndex(int colorIndex);
    void setTintAndShade(double tint);
    // Accepted as Excel takes it; no effect on a solid fill.
    void setPatternTintAndShade(double tint);

private:
    friend class Range;
    explicit Interior(const Range& range);
    Range range_;
};

// Range.Borders(index), or Range.Borders for the four edges and the inside
// lines together. An edge applies to the cells of the range on that edge; the
// inside lines to the lines between the range's cells.
class Border
{
public:
    void setLineStyle(LineStyle style);
    void setWeight(BorderWeight weight);
    void setColor(qint64 excelColor);
    void setColorIndex(int colorIndex);

private:
    friend class Range;
    Border(const Range& range, QList<BorderIndex> indexes);
    Range range_;
    QList<BorderIndex> indexes_;
};

// One conditional format of a sheet.
class FormatCondition
{
public:
    ConditionType type() const;
    ConditionOperator conditionOperator() const;
    QString formula1() const;
    int priority() const;  // 1 first
    void setFontColor(qint64 excelColor);
    void setFontTintAndShade(double tint);
    // Accepted as Excel takes it; the rule's fill is solid.
    void setInteriorPatternColorIndex(int colorIndex);
    void setInteriorColor(qint64 excelColor);
    void setInteriorTintAndShade(double tint);
    void setStopIfTrue(bool on = true);
    // Moves the rule before every other rule of the sheet.
    void setFirstPriority();

private:
    friend class FormatConditions;
    FormatCondition(Worksheet* sheet, int id) : sheet_(sheet), id_(id) {}
    Rule& rule() const;
    Worksheet* sheet_;
    int id_;
};

// Range.FormatConditions: the rules that apply to any cell of the range, in
// priority order.
class FormatConditions
{
public:
    // Type xlCellValue with an operator, or xlExpression (the operator is
    // ignored); formulas as Excel takes them ("=now()", "=\"Major\"",
    // "=LEN(TRIM(M6))=0", relative to the range's first cell).
    FormatCondition add(ConditionType type, ConditionOperator op, const QString& formula1,
                        const QString& formula2 = {});
    FormatCondition addExpression(const QString& formula);
    int count() const;
    FormatCondition item(int n) const;  // 1-based

private:
    friend class Range;
    explicit FormatConditions(const Range& range);
    Range range_;
};

class Worksheet
{
public:
    ~Worksheet();
    Worksheet(const Worksheet&) = delete;
    Worksheet& operator=(const Worksheet&) = delete;

    Workbook& workbook() const { return *workbook_; }
    QString name() const;
    // A name Excel accepts: 1 to 31 characters, none of : \ / ? * [ ], not
    // beginning or ending with an apostrophe, not "History", and no other
    // sheet of the workbook so named (letter case aside).
    void setName(const QString& name);
    bool isDeleted() const;

    // Range(address), Rows(address), Columns(address), Cells(row, column):
    // rows and columns counted from 1 as in Excel.
    Range range(const QString& address);
    Range rows(const QString& address);
    Range columns(const QString& address);
    Range cell(int row, int column);
    Range cells(int firstRow, int firstColumn, int lastRow, int lastColumn);

    void activate();
    // Delete; refused for the workbook's last sheet.
    void remove();
    // FreezePanes at a cell: the rows above it and the columns left of it
    // stay in view.
    void freezePanes(const QString& cell);
    // Outline.ShowLevels: column groups deeper than the level shown are
    // collapsed (their columns hidden behind the outline button).
    void showOutlineLevels(int rowLevels, int columnLevels);
    // Pictures.Insert: any picture Qt reads, stored as PNG in its own size
    // (a pixel a pixel at 96 per inch), its top-left corner at the given
    // offset in points from the cell's. With maxHeightPoints above 0 a taller
    // picture is shown scaled down to that height, so that it stays in the
    // rows meant for it.
    void insertPicture(const QString& file, const QString& cell, double leftPoints, double topPoints,
                       double maxHeightPoints = 0);

    // PageSetup: the cells printed (PrintArea), landscape, the width fitted
    // to that many pages (as many pages down as it takes; 0 prints at its
    // own size) and the rows printed at the top of every page ("5:6").
    // Every sheet prints on A4 with the default margins.
    void setPrintArea(const QString& address);
    void setLandscape(bool landscape);
    void fitToPagesWide(int pages);
    void setPrintTitleRows(const QString& rows);
    // The width in points a column (1-based) prints at, at full size: 0 when
    // hidden or behind a collapsed outline.
    double columnWidthPoints(int column) const;

    // Read back.
    CellValue value(int row, int column) const;  // 1-based
    // The last row that holds a value (1-based), 0 when none.
    int lastRow() const;

private:
    friend class Workbook;
    friend class Range;
    friend class Font;
    friend class Interior;
    friend class Border;
    friend class FormatCondition;
    friend class FormatConditions;
    friend class SheetWriter;
    Worksheet(Workbook* workbook, QString name);
    void checkAlive() const;
    Workbook* workbook_;
    std::unique_ptr<SheetData> d;
};

class Workbook
{
public:
    // Workbooks.Add: one worksheet, "Sheet1", active.
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    int sheetCount() const;
    // In tab order, from 1.
    Worksheet& sheet(int index);
    // Worksheets(name), letter case aside.
    Worksheet& sheet(const QString& name);
    Worksheet* findSheet(const QString& name);
    // Sheets.Add: a new sheet before the active one, which it replaces as the
    // active sheet; named "Sheet" and the next number.
    Worksheet& addSheet();
    Worksheet& activeSheet();

    // Writes the .xlsx file (replacing one of the same name); the file
    // appears whole or not at all.
    void saveAs(const QString& path);
    // Workbook.Close with SaveChanges: writes the file as saveAs does, but
    // lets go of each row's cells as soon as they are written, so that a
    // large report is not held while the file is made. The workbook is
    // closed afterwards, saved or not: any further change or save fails, and
    // its cells read back empty.
    void close(const QString& path);
    bool isClosed() const { return closed_; }

    // The workbook's interned formats (used by the layer itself).
    StyleTable& styles() { return styles_; }

private:
    friend class Worksheet;
    friend class Range;
    int indexOf(const Worksheet* sheet) const;
    void write(const QString& path, bool release);
    std::vector<std::unique_ptr<Worksheet>> sheets_;
    std::vector<std::unique_ptr<Worksheet>> deleted_;
    Worksheet* active_ = nullptr;
    int nextSheetNumber_ = 2;
    bool closed_ = false;
    StyleTable styles_;
};

}  // namespace zav::excel
