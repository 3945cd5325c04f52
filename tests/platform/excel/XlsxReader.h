#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// Reads a saved .xlsx back for the tests: the package through libzip, the
// parts through pugixml. Only what the tests look at.
namespace zavtest {

struct XStyle
{
    QString numberFormat;  // "General" for the default
    double fontSize = 11;
    bool bold = false;
    bool italic = false;
    QString underline;     // "" none, "single", "double", ...
    QString fontColor;     // "FFRRGGBB", or "" for the automatic colour
    QString pattern;       // "" none, "solid"
    QString fillColor;     // fgColor of a solid fill
    QString hAlign;        // "" general
    QString vAlign;        // "" bottom
    bool wrap = false;
    bool quotePrefix = false;
    QString left, right, top, bottom, diagonal;  // border styles, "" none
    QString leftColor, rightColor, topColor, bottomColor;
    bool diagonalUp = false;
    bool diagonalDown = false;
};

struct XCell
{
    QString type;     // "s", "str", "b", "n" ("" is a number), "inlineStr"
    QString value;    // the shown text for strings, the raw <v> otherwise
    QString formula;  // without '='
    int styleIndex = 0;
    bool exists = false;

    // A text cell, the text kept in the shared table or in the cell.
    bool isText() const { return type == QLatin1String("s") || type == QLatin1String("inlineStr"); }
};

struct XRule
{
    QString sqref;
    QString type;      // "cellIs", "expression"
    QString op;        // "equal", "greaterThan", "lessThanOrEqual", ...
    int priority = 0;
    bool stopIfTrue = false;
    QStringList formulas;
    QString fontColor;
    QString fillColor;
};

struct XColumn
{
    int min = 0, max = 0;  // 1-based
    double width = 0;
    bool hidden = false;
    int outlineLevel = 0;
    bool collapsed = false;
    int style = 0;
};

struct XRow
{
    double height = 0;  // 0: not set
    bool hidden = false;
    int style = -1;     // -1: no row format
};

struct XPicture
{
    int col = 0, row = 0;       // the anchor cell, 0-based as the file keeps it
    long colOff = 0, rowOff = 0;  // EMU
    int toCol = 0, toRow = 0;     // the cell of the bottom-right corner
    long toColOff = 0, toRowOff = 0;
    long cx = 0, cy = 0;          // the shown size, EMU
    QString media;               // the part's name
};

struct XSheet
{
    QString name;
    QMap<QString, XCell> cells;            // by reference "A1"
    QMap<QString, QString> hyperlinks;     // reference -> target
    std::vector<XRule> rules;
    QStringList merges;
    QString autoFilter;
    std::vector<XColumn> columns;
    QMap<int, XRow> rows;                  // 1-based
    QString paneTopLeft;                   // frozen pane's first cell
    QString activeCell;
    std::vector<XPicture> pictures;
    // Page setup: "landscape", "portrait" or "" (the default); the pages
    // across and down a fitted sheet takes (1 when not given, as in the
    // format), whether it is
    // fitted at all; the print area and the rows repeated on every page as
    // the workbook's names hold them ("'Sheet'!$A$1:$R$11").
    QString orientation;
    int paperSize = 0;  // 9: A4; 0: not given (the printer's own)
    int fitToWidth = 1;
    int fitToHeight = 1;
    bool fitToPage = false;
    QString printArea;
    QString printTitles;

    XCell cell(const QString& ref) const { return cells.value(ref); }
    QString text(const QString& ref) const { return cells.value(ref).value; }
    const XColumn* column(int oneBased) const;
};

class XlsxBook
{
public:
    explicit XlsxBook(const QString& path);
    bool isOpen() const { return open_; }

    QByteArray entry(const QString& name) const;
    QStringList entryNames() const { return entries_.keys(); }
    QStringList sheetNames() const { return sheetNames_; }
    int activeTab() const { return activeTab_; }
    XSheet sheet(const QString& name) const;
    XStyle style(int index) const;
    XStyle cellStyle(const XSheet& sheet, const QString& ref) const { return style(sheet.cell(ref).styleIndex); }
    int styleCount() const;

private:
    bool open_ = false;
    QMap<QString, QByteArray> entries_;
    QStringList sheetNames_;
    QStringList sheetParts_;
    QMap<QString, QString> definedNames_;  // "<sheet index>|<name>" -> formula
    QStringList sharedStrings_;
    int activeTab_ = 0;
};

}  // namespace zavtest
