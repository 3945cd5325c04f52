/*
 * Looks up palette colours and lightens or darkens a colour. A tint is applied by taking the
 * colour apart into hue, luminance and saturation, moving only the luminance, and putting the
 * channels together again. Colours are 0xRRGGBB throughout, not the red-low order of an Excel
 * Long.
 */
#include "platform/excel/Color.h"

#include <algorithm>
#include <cmath>

namespace zav::excel {

std::optional<Rgb> paletteColor(int colorIndex)
{
    static constexpr Rgb kPalette[56] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
        0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
        0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
        0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
        0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
        0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
    };
    if (colorIndex < 1 || colorIndex > 56)
        return std::nullopt;
    return kPalette[colorIndex - 1];
}

namespace {

// Hue, luminance and saturation on a 0..1 scale.
struct Hls
{
    double h = 0, l = 0, s = 0;
};

Hls toHls(Rgb color)
{
    const double r = ((color >> 16) & 0xFF) / 255.0;
    const double g = ((color >> 8) & 0xFF) / 255.0;
    const double b = (color & 0xFF) / 255.0;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    Hls hls;
    hls.l = (mx + mn) / 2;
    // Greys stop here with hue and saturation 0; going on would divide by d = 0.
    if (mx == mn)
        return hls;
    const double d = mx - mn;
    hls.s = hls.l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    if (mx == r)
        hls.h = (g - b) / d + (g < b ? 6 : 0);
    else if (mx == g)
        hls.h = (b - r) / d + 2;
    else
        hls.h = (r - g) / d + 4;
    // The hue was counted in sixths of the colour circle, 0 to 6, with red at 0, green at 2 and
    // blue at 4.
    hls.h /= 6;
    return hls;
}

double hueToChannel(double p, double q, double t)
{
    // The caller shifts the hue by a third either way, so t can leave 0..1 by less than one turn,
    // and one step brings it back.
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

Rgb fromHls(const Hls& hls)
{
    double r = hls.l, g = hls.l, b = hls.l;
    if (hls.s > 0) {
        const double q = hls.l < 0.5 ? hls.l * (1 + hls.s) : hls.l + hls.s - hls.l * hls.s;
        const double p = 2 * hls.l - q;
        r = hueToChannel(p, q, hls.h + 1.0 / 3);
        g = hueToChannel(p, q, hls.h);
        b = hueToChannel(p, q, hls.h - 1.0 / 3);
    }
    const auto channel = [](double v) { return Rgb(std::clamp(std::lround(v * 255), 0L, 255L)); };
    return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

}  // namespace

Rgb applyTintAndShade(Rgb color, double tint)
{
    tint = std::clamp(tint, -1.0, 1.0);
    if (tint == 0)
        return color & 0xFFFFFF;
    Hls hls = toHls(color);
    // Darkening scales the luminance towards 0, lightening closes the gap to 1. Black with tint
    // 0.5 gets luminance 0.5, and 127.5 rounds to 0x808080.
    if (tint < 0)
        hls.l = hls.l * (1 + tint);
    else
        hls.l = hls.l * (1 - tint) + tint;
    return fromHls(hls);
}

}  // namespace zav::excel
