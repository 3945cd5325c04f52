#pragma once

#include <QtGlobal>
#include <optional>

// Colours as the reports give them. Excel receives a colour as a Long whose
// low three bytes are red, green and blue (RGB(r, g, b) = r + 256 g + 65536 b);
// a value with 255 in the high byte (-16383844) shows as its low three bytes.
// Inside the layer a colour is 0xRRGGBB.
namespace zav::excel {

using Rgb = quint32;

// Excel's RGB() function: the Long that Excel receives.
constexpr qint64 excelRgb(int red, int green, int blue)
{
    return qint64(red & 0xFF) + 256 * qint64(green & 0xFF) + 65536 * qint64(blue & 0xFF);
}

// The colour an Excel Long shows.
constexpr Rgb fromExcelColor(qint64 value)
{
    const quint32 v = quint32(value);
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// Excel's standard palette of 56 colours (ColorIndex 1 black, 2 white, 3 red,
// ...); nullopt outside 1 to 56.
std::optional<Rgb> paletteColor(int colorIndex);

// A colour lightened (tint > 0) or darkened (tint < 0) by a fraction between
// -1 and 1, as Excel's TintAndShade does it.
Rgb applyTintAndShade(Rgb color, double tint);

// Excel's special values.
inline constexpr int xlAutomatic = -4105;
inline constexpr int xlNone = -4142;

}  // namespace zav::excel
