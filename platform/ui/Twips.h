#pragma once

#include <cmath>

// Widths and positions from the forms are in twips (1440 to the inch); the
// screen works in pixels at the widget's logical DPI.
namespace zav::ui {

inline constexpr int kTwipsPerInch = 1440;

inline int twipsToPixels(double twips, int dpi)
{
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

inline int pixelsToTwips(int pixels, int dpi)
{
    return dpi > 0 ? static_cast<int>(std::lround(static_cast<double>(pixels) * kTwipsPerInch / dpi)) : 0;
}

}  // namespace zav::ui
