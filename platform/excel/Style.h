#pragma once

#include "platform/excel/Address.h"
#include "platform/excel/Color.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Cell formats as Excel's members set them, and the complete format a cell
// ends up with. Enumerations carry the numbers Excel gives its constants.
namespace zav::excel {

enum class HAlign : int {
    General = 1,
    Left = -4131,
    Center = -4108,
    Right = -4152,
    Fill = 5,
    Justify = -4130,
    CenterAcrossSelection = 7,
    Distributed = -4117,
};

enum class VAlign : int {
    Top = -4160,
    Center = -4108,
    Bottom = -4107,
    Justify = -4130,
    Distributed = -4117,
};

enum class LineStyle : int {
    None = -4142,
    Continuous = 1,
    Dash = -4115,
    DashDot = 4,
    DashDotDot = 5,
    Dot = -4118,
    Double = -4119,
    SlantDashDot = 13,
};

enum class BorderWeight : int {
    Hairline = 1,
    Thin = 2,
    Medium = -4138,
    Thick = 4,
};

// Borders(index) of a range.
enum class BorderIndex : int {
    DiagonalDown = 5,
    DiagonalUp = 6,
    EdgeLeft = 7,
    EdgeTop = 8,
    EdgeBottom = 9,
    EdgeRight = 10,
    InsideVertical = 11,
    InsideHorizontal = 12,
};

enum class Underline : int {
    None = -4142,
    Single = 2,
    Double = -4119,
    SingleAccounting = 4,
    DoubleAccounting = 5,
};

enum class Pattern : int {
    None = -4142,
    Solid = 1,
};

// The four edges and two diagonals a cell's own format holds.
enum Edge : std::uint8_t { EdgeLeftSide, EdgeTopSide, EdgeRightSide, EdgeBottomSide, EdgeDiagDown, EdgeDiagUp, EdgeCount };

// A colour that may be Excel's automatic one.
inline constexpr Rgb kAutomaticColor = 0xFF000000u;

struct BorderLine
{
    std::int16_t lineStyle = std::int16_t(LineStyle::None);
    std::int16_t weight = std::int16_t(BorderWeight::Thin);
    Rgb color = kAutomaticColor;
    friend bool operator==(const BorderLine&, const BorderLine&) = default;
};

// Everything of a cell's format that the layer writes. Interned in a
// StyleTable; id 0 is the default format.
struct ResolvedStyle
{
    int numberFormat = 0;  // interned text, 0 = "General"
    double fontSize = 11;
    bool bold = false;
    bool italic = false;
    std::int16_t underline = std::int16_t(Underline::None);
    Rgb fontColor = kAutomaticColor;
    double fontTint = 0;
    bool solidFill = false;
    Rgb fillColor = kAutomaticColor;
    double fillTint = 0;
    std::int16_t hAlign = std::int16_t(HAlign::General);
    std::int16_t vAlign = std::int16_t(VAlign::Bottom);
    bool wrap = false;
    BorderLine edges[EdgeCount];

    friend bool operator==(const ResolvedStyle&, const ResolvedStyle&) = default;

    // The colours shown, tints applied; kAutomaticColor when automatic.
    Rgb shownFontColor() const;
    Rgb shownFillColor() const;  // only for a solid fill
};

size_t qHash(const ResolvedStyle& style, size_t seed = 0);

// One property set on an area, in the order of the calls.
enum class Prop : std::uint8_t {
    NumberFormat,
    FontSize,
    Bold,
    Italic,
    Underline,
    FontColor,      // value: Rgb or kAutomaticColor
    FontTint,
    FillPattern,    // value: Pattern
    FillColor,      // value: Rgb; makes the fill solid, tint back to 0
    FillNone,       // ColorIndex xlNone: no fill
    FillTint,
    HAlign,
    VAlign,
    Wrap,
    BorderLineStyle,  // edge in StyleOp::edge
    BorderWeight,
    BorderColor,
    Snapshot,       // value: a complete style id (formats copied or sorted onto the cell)
};

struct StyleOp
{
    Area area;
    Prop prop = Prop::Bold;
    std::uint8_t edge = 0;
    std::int32_t value = 0;
    double number = 0;
};

// The formats of a workbook: interned styles and number-format texts.
class StyleTable
{
public:
    StyleTable();

    int intern(const ResolvedStyle& style);
    const ResolvedStyle& style(int id) const { return styles_[size_t(id)]; }
    int styleCount() const { return int(styles_.size()); }

    int numberFormatId(const QString& format);
    const QString& numberFormat(int id) const { return numberFormats_[id]; }

    // Applies one property to a style.
    void apply(ResolvedStyle& style, const StyleOp& op) const;

private:
    std::vector<ResolvedStyle> styles_;
    QHash<ResolvedStyle, int> ids_;
    QStringList numberFormats_;
    QHash<QString, int> numberFormatIds_;
};

}  // namespace zav::excel
