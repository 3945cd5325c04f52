/*
 * Converts between QString and Windows-1252 bytes through one table, which both directions read.
 * Encoding searches it by character and decoding indexes it by byte, so every byte decodes to a
 * character that encodes back to the same byte. The check and the encoder share byteFor(), so they
 * agree on what fits.
 */
#include "platform/config/Ansi.h"

#include <array>
#include <optional>

namespace zav::ansi {

namespace {
// 0x80-0x9F of Windows-1252; 0 marks the five unassigned bytes, which map to
// the C1 control of the same value as Windows does.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<char> byteFor(char16_t c)
{
    // These ranges have the same number in Unicode and in the code page.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t k = 0; k < kHigh.size(); ++k) {
        // U+20AC is found at k = 0 and gives 0x80; entry 1 is 0, so U+0081 gives 0x81.
        const char16_t mapped = kHigh[k] ? kHigh[k] : static_cast<char16_t>(0x80 + k);
        if (mapped == c)
            return static_cast<char>(0x80 + k);
    }
    return std::nullopt;
}
}  // namespace

QByteArray encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A surrogate pair is one character that the code page lacks.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        out.append(byteFor(c).value_or('?'));
    }
    return out;
}

QString decode(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // Where char is signed, 0x80 and above would be negative and miss the range below.
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F) {
            const char16_t mapped = kHigh[b - 0x80];
            out.append(QChar(mapped ? mapped : static_cast<char16_t>(b)));
        } else {
            out.append(QChar(static_cast<char16_t>(b)));
        }
    }
    return out;
}

bool canEncode(const QString& text)
{
    for (const QChar ch : text) {
        if (!byteFor(ch.unicode()))
            return false;
    }
    return true;
}

}  // namespace zav::ansi
