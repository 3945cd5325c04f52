/*
 * Checks the conversion between QString and the Windows-1252 code page in both directions. The
 * expected table covers the 32 bytes where the code page departs from Latin-1, a round trip covers
 * all 256 bytes, and a list of cases covers text that the code page cannot hold.
 */
#include "platform/config/Ansi.h"

#include <gtest/gtest.h>

namespace {

// Windows-1252 0x80-0x9F; the unassigned bytes stand for the C1 control of
// the same value.
constexpr char16_t kExpected[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

TEST(Ansi, MapsEveryByteFrom0x80To0x9FBothWays)
{
    for (int i = 0; i < 32; ++i) {
        const char byte = static_cast<char>(0x80 + i);
        const QString decoded = zav::ansi::decode(QByteArray(1, byte));
        // Fatal, because at(0) on an empty string would be out of range.
        ASSERT_EQ(decoded.size(), 1) << "byte 0x" << std::hex << (0x80 + i);
        EXPECT_EQ(decoded.at(0).unicode(), kExpected[i]) << "byte 0x" << std::hex << (0x80 + i);
        EXPECT_EQ(zav::ansi::encode(QString(QChar(kExpected[i]))), QByteArray(1, byte))
            << "character U+" << std::hex << static_cast<int>(kExpected[i]);
    }
}

TEST(Ansi, EveryByteSurvivesDecodeAndEncode)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = zav::ansi::decode(all);
    // 256 characters from 256 bytes, the zero byte included, so decoding neither stops at zero nor
    // drops unassigned bytes.
    EXPECT_EQ(text.size(), 256);
    EXPECT_TRUE(zav::ansi::canEncode(text));
    EXPECT_EQ(zav::ansi::encode(text), all);
}

TEST(Ansi, LatinOneRangeIsItsOwnByte)
{
    EXPECT_EQ(zav::ansi::encode(QStringLiteral("Café ÿ\u00A0")), QByteArray("Caf\xE9 \xFF\xA0"));
    // Byte 0x80 has to become €, where Latin-1 would give a control character.
    EXPECT_EQ(zav::ansi::decode(QByteArray("Caf\xE9 \x80")), QStringLiteral("Café €"));
}

TEST(Ansi, CharactersTheCodePageLacksBecomeQuestionMarks)
{
    struct Case
    {
        QString text;
        QByteArray bytes;
    };
    // One question mark stands for one character, not one UTF-16 unit: the emoji is two units and
    // gives a single "?".
    const Case cases[] = {
        {QStringLiteral("Ā"), "?"},                         // U+0100, just past Latin-1
        {QStringLiteral("Жук"), "???"},                     // Cyrillic
        {QString(QChar(0x0080)), "?"},                      // C1 control whose byte means €
        {QString(QChar(0x009F)), "?"},                      // byte 0x9F is Ÿ
        {QStringLiteral("a\U0001F600b"), "a?b"},            // one character in a surrogate pair
        {QString(QChar(0xD800)) + QLatin1Char('x'), "?x"},  // lone high surrogate
        {QString(QChar(0xDC00)), "?"},                      // lone low surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zav::ansi::encode(c.text), c.bytes) << c.text.toStdString();
        EXPECT_FALSE(zav::ansi::canEncode(c.text)) << c.text.toStdString();
    }
    // A question mark that belongs to the text is encodable, so looking for "?" in the encoded
    // bytes would be no substitute for canEncode.
    EXPECT_TRUE(zav::ansi::canEncode(QStringLiteral("plain? text € Š")));
}

}  // namespace
