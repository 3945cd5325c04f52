/*
 * Converts Excel's colour numbers, palette indexes and tints into Rgb values, which hold red in
 * the high byte, and compares them with known results.
 */
#include "platform/excel/Color.h"

#include <gtest/gtest.h>

using namespace zav::excel;

TEST(ExcelColor, LongsShowTheirLowThreeBytes)
{
    // Excel's number holds red in the lowest byte, so red and blue change places: 13551615 is
    // 0xCEC7FF and gives 0xFFC7CE. A negative number differs only in the fourth byte, which is
    // ignored.
    const struct
    {
        qint64 value;
        Rgb rgb;
    } cases[] = {
        {16777215, 0xFFFFFF},          // white
        {8421504, 0x808080},           // RGB(128, 128, 128)
        {13551615, 0xFFC7CE},          // light red
        {13561798, 0xC6EFCE},          // light green
        {-16383844, 0x9C0006},         // dark red with 255 in the high byte
        {-16752384, 0x006100},         // dark green with 255 in the high byte
        {15986394, 0xDAEEF3},          // RGB(218, 238, 243)
        {excelRgb(228, 223, 236), 0xE4DFEC},
        {0, 0x000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromExcelColor(c.value), c.rgb) << c.value;
    EXPECT_EQ(excelRgb(255, 199, 206), 13551615);
}

TEST(ExcelColor, Palette)
{
    EXPECT_EQ(paletteColor(1), Rgb(0x000000));
    EXPECT_EQ(paletteColor(2), Rgb(0xFFFFFF));
    EXPECT_EQ(paletteColor(3), Rgb(0xFF0000));
    EXPECT_EQ(paletteColor(15), Rgb(0xC0C0C0));
    EXPECT_EQ(paletteColor(56), Rgb(0x333333));
    // The palette runs from 1 to 56; indexes outside it give no colour.
    EXPECT_FALSE(paletteColor(0).has_value());
    EXPECT_FALSE(paletteColor(57).has_value());
}

TEST(ExcelColor, TintAndShade)
{
    // Excel's "white, darker 25%".
    EXPECT_EQ(applyTintAndShade(0xFFFFFF, -0.249977111117893), Rgb(0xBFBFBF));
    // Half of 255 is 127.5, which rounds up to 128, or 0x80.
    EXPECT_EQ(applyTintAndShade(0xFFFFFF, -0.5), Rgb(0x808080));
    EXPECT_EQ(applyTintAndShade(0x000000, 0.5), Rgb(0x808080));
    EXPECT_EQ(applyTintAndShade(0x9C0006, 0), Rgb(0x9C0006));
    // A tint keeps the hue.
    const Rgb lighter = applyTintAndShade(0xFF0000, 0.4);
    EXPECT_EQ(lighter >> 16, 0xFFu);
    // Green and blue rise equally, so red only becomes paler.
    EXPECT_EQ((lighter >> 8) & 0xFF, lighter & 0xFF);
    EXPECT_GT(lighter & 0xFF, 0u);
}
