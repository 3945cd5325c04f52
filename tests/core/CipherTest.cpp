/*
 * Checks Blowfish on single blocks, the text encipherment built on it, and the Base64 step that
 * turns the result into text. A text passes through the one-byte code page, is padded to whole
 * blocks of eight bytes, enciphered block by block and written as Base64; deciphering goes the
 * other way. The expected values come from published vectors, stored cipher texts and Qt's own
 * Base64, or from a second route through the block functions. Those block functions take no key:
 * they work from tables that BlowfishSetKey fills, so a test that calls them directly sets the key
 * first. Bad keys and bad cipher texts surface as CipherError with a number.
 */
#include "core/Cipher.h"

#include "platform/config/Ansi.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace {

using zav::CipherBlock;
using zav::CipherError;

// The stored cipher texts further down were made with this key, so changing it invalidates them.
const QString kKey = QStringLiteral("Diroredu");

// Needs at least 16 hex digits, as eight bytes are read without a length check. "0123456789ABCDEF"
// gives 0x01 in block[0] and 0xEF in block[7].
CipherBlock blockFromHex(const char* hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    CipherBlock block{};
    for (int i = 0; i < 8; ++i)
        block[i] = static_cast<std::uint8_t>(bytes.at(i));
    return block;
}

// Copies the block, so the result stays valid when the block is enciphered again in place.
QByteArray toBytes(const CipherBlock& block)
{
    return QByteArray(reinterpret_cast<const char*>(block.data()), 8);
}

// Blowfish-ECB of the padded bytes, block by block through the block
// function alone.
QByteArray ecbOverPadded(QByteArray bytes, const QString& key)
{
    // The pad is 1 to 8 bytes long and each pad byte holds that length. Six bytes get two bytes of
    // value 2; eight bytes get a further eight of value 8, because 8 % 8 is 0. There is thus a
    // last byte to read the pad from in every case.
    const int pad = 8 - static_cast<int>(bytes.size() % 8);
    bytes.append(pad, static_cast<char>(pad));
    // Replaces the key in the shared tables and leaves it there, so a caller that goes on with
    // another key must set it again.
    EXPECT_TRUE(zav::BlowfishSetKey(zav::TextToBytes(key)));
    QByteArray out;
    // The padded size is a multiple of eight, so `at + k` stays inside the array.
    for (qsizetype at = 0; at < bytes.size(); at += 8) {
        CipherBlock block{};
        for (int k = 0; k < 8; ++k)
            block[k] = static_cast<std::uint8_t>(bytes.at(at + k));
        zav::EncipherBlock(block);
        out.append(toBytes(block));
    }
    return out;
}

// Gives 0 when no CipherError is thrown, which differs from the numbers 5 and 6 the tests expect.
// The deciphered text itself is dropped.
int errorNumberOf(const QString& cipherText, const QString& key)
{
    try {
        zav::DecipherText(cipherText, key);
    } catch (const CipherError& e) {
        return e.number();
    }
    return 0;
}

// Each field is 16 hex digits, one block or an eight-byte key. `cipher` and `plain` must be in
// upper case, as the results are compared after toUpper().
struct Vector
{
    const char* key;
    const char* plain;
    const char* cipher;
};

// Eric Young's published ECB vectors.
const Vector kEcbVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

// Both directions work on the same block in place: deciphering starts from what enciphering left
// and must bring back the plain block.
TEST(Blowfish, PublishedEcbVectorsBothWays)
{
    for (const Vector& v : kEcbVectors) {
        SCOPED_TRACE(std::string("key ") + v.key + " plain " + v.plain);
        // An ASSERT ends the test here, since without the key the block results would mean
        // nothing.
        ASSERT_TRUE(zav::BlowfishSetKey(QByteArray::fromHex(v.key)));
        CipherBlock block = blockFromHex(v.plain);
        zav::EncipherBlock(block);
        EXPECT_EQ(toBytes(block).toHex().toUpper(), QByteArray(v.cipher));
        zav::DecipherBlock(block);
        EXPECT_EQ(toBytes(block).toHex().toUpper(), QByteArray(v.plain));
    }
}

// The published vectors for keys of 1 to 24 bytes, the prefixes of one key.
TEST(Blowfish, PublishedVariableKeyLengthVectors)
{
    // Holds 24 bytes. Round `length` uses its first `length` bytes and compares with
    // expected[length - 1], so F0 alone belongs to the first entry and the whole key to the last.
    const QByteArray fullKey = QByteArray::fromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    const char* expected[] = {
        "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05", "B39E44481BDB1E6E",
        "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82", "15750E7A4F4EC577", "122BA70B3AB64AE0",
        "3A833C9AFFC537F6", "9409DA87A90F6BF2", "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F",
        "93142887EE3BE15C", "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
        "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080"};
    for (int length = 1; length <= 24; ++length) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(zav::BlowfishSetKey(fullKey.left(length)));
        CipherBlock block = blockFromHex("FEDCBA9876543210");
        zav::EncipherBlock(block);
        EXPECT_EQ(toBytes(block).toHex().toUpper(), QByteArray(expected[length - 1]));
    }
}

// Takes a known vector as the mark of the first key: as long as the same plain block gives the
// same cipher block, the tables are unchanged.
TEST(Blowfish, KeyOver56BytesIsRefusedAndLeavesTheTables)
{
    ASSERT_TRUE(zav::BlowfishSetKey(QByteArray::fromHex("0123456789ABCDEF")));
    CipherBlock block = blockFromHex("1111111111111111");
    zav::EncipherBlock(block);
    ASSERT_EQ(toBytes(block).toHex().toUpper(), QByteArray("61F9C3802281B096"));

    // 57 bytes is one over the limit. The call must report false before it touches the tables, or
    // the earlier key would be lost.
    EXPECT_FALSE(zav::BlowfishSetKey(QByteArray(57, 'k')));
    block = blockFromHex("1111111111111111");
    zav::EncipherBlock(block);
    EXPECT_EQ(toBytes(block).toHex().toUpper(), QByteArray("61F9C3802281B096"));

    // 56 bytes is the longest key accepted. The changed cipher block shows that the new key really
    // took effect.
    EXPECT_TRUE(zav::BlowfishSetKey(QByteArray(56, 'k')));
    block = blockFromHex("1111111111111111");
    zav::EncipherBlock(block);
    EXPECT_NE(toBytes(block).toHex().toUpper(), QByteArray("61F9C3802281B096"));
}

// A key schedule starts from the initial tables, so an earlier key leaves
// no trace.
TEST(Blowfish, EachKeyScheduleStartsAfresh)
{
    // This key serves just to alter the tables. The second must then give the cipher block listed
    // for it among the vectors, as if it had been the first.
    ASSERT_TRUE(zav::BlowfishSetKey(QByteArray::fromHex("FEDCBA9876543210")));
    ASSERT_TRUE(zav::BlowfishSetKey(QByteArray::fromHex("0000000000000000")));
    CipherBlock block = blockFromHex("0000000000000000");
    zav::EncipherBlock(block);
    EXPECT_EQ(toBytes(block).toHex().toUpper(), QByteArray("4EF997456198DD78"));
}

// Cipher texts made by OpenSSL's bf-ecb with PKCS#7 padding, the same pad.
TEST(EncipherText, MatchesAnIndependentBlowfishEcb)
{
    struct Case
    {
        QString text;
        QString key;
        QString cipher;
    };
    // The text with umlauts and a euro sign shows the one-byte code page at work: its 15
    // characters are 15 bytes, padded to 16, which make 24 Base64 characters. UTF-8 would need 19
    // bytes, so three blocks and 32 characters.
    const Case cases[] = {
        {QStringLiteral("jsmith"), kKey, QStringLiteral("7PdcRvpjRm8=")},
        {QStringLiteral("JSMITH"), kKey, QStringLiteral("m4GBvqej9dk=")},
        {QStringLiteral("ABCDEFGH"), kKey, QStringLiteral("dpb3p31WKNU6BVYS+REx5g==")},
        {QStringLiteral("Administrator"), kKey, QStringLiteral("7iT+MXM+3M90f96PKufyfA==")},
        {QStringLiteral("john.smith@example.com"), kKey, QStringLiteral("RDifKygYVk4QjmiU7AU5Qizue3vX3AwF")},
        {QStringLiteral(u"Jürgen Müller €"), kKey, QStringLiteral("J5MAW5mvFj86N+62yHC5Pg==")},
        {QStringLiteral("jsmith"), QStringLiteral("abcd"), QStringLiteral("EKOQieE2Nz8=")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(zav::EncipherText(c.text, c.key), c.cipher);
        EXPECT_EQ(zav::DecipherText(c.cipher, c.key), c.text);
    }
}

// Compares the text function with the separate route of code page, padding, block function and
// Qt's Base64, for lengths on both sides of four block boundaries.
TEST(EncipherText, EqualsStandardBase64OfEcbOverPaddedBytes)
{
    for (int length = 0; length <= 33; ++length) {
        SCOPED_TRACE(length);
        QString text;
        // The step of 7 modulo 90 keeps the characters between '!' and 'z' and repeats none within
        // 33, so a block mixed up with another would show.
        for (int i = 0; i < length; ++i)
            text.append(QChar(u'!' + (i * 7) % 90));
        // An empty text enciphers to an empty text, whereas the helper would return a block of
        // padding, so the two cannot be compared.
        if (text.isEmpty())
            continue;
        const QByteArray expected = ecbOverPadded(zav::ansi::encode(text), kKey).toBase64();
        EXPECT_EQ(zav::EncipherText(text, kKey), QString::fromLatin1(expected));
    }
}

// The lengths lie in pairs around block boundaries. Seven characters fill one block, 8 bytes or 12
// Base64 characters; eight need a second block for the pad, 16 bytes or 24 characters.
TEST(EncipherText, CipherTextLengthFollowsTheBlocks)
{
    const struct
    {
        int textLength;
        int cipherLength;
    } cases[] = {{1, 12}, {7, 12}, {8, 24}, {15, 24}, {16, 32}, {23, 32}, {24, 44}, {31, 44}, {32, 56}, {40, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.textLength);
        const QString cipher = zav::EncipherText(QString(c.textLength, QLatin1Char('x')), kKey);
        EXPECT_EQ(cipher.size(), c.cipherLength);
        const QByteArray decoded = QByteArray::fromBase64(cipher.toLatin1());
        EXPECT_EQ(decoded.size() % 8, 0);
        // Integer division: 15 / 8 + 1 is 2 blocks, and 16 / 8 + 1 is 3, since a full last block
        // is followed by one of padding.
        EXPECT_EQ(decoded.size(), (c.textLength / 8 + 1) * 8);
    }
    // Eight bytes leave two over after two groups of three, so the last Base64 group ends in one
    // '='.
    EXPECT_TRUE(zav::EncipherText(QStringLiteral("1234567"), kKey).endsWith(QLatin1Char('=')));
}

// Only the 65 Base64 characters occur, so the text stands between
// apostrophes in SQL as it is.
TEST(EncipherText, UsesOnlyBase64Characters)
{
    // The 64 digits of the alphabet and the fill character. The texts tried hold an apostrophe, a
    // tab and line ends, none of which may show through.
    const QString allowed = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=");
    for (const QString& text : {QStringLiteral("O'Brien"), QStringLiteral("a b\tc\r\n"), QStringLiteral("x")}) {
        for (const QChar c : zav::EncipherText(text, kKey))
            EXPECT_TRUE(allowed.contains(c)) << text.toStdString();
    }
}

// DecipherText removes the pad, so the second block is deciphered with the block function to see
// it.
TEST(EncipherText, EightCharactersGetAWholeBlockOfPadEights)
{
    const QString cipher = zav::EncipherText(QStringLiteral("ABCDEFGH"), kKey);
    const QByteArray bytes = QByteArray::fromBase64(cipher.toLatin1());
    ASSERT_EQ(bytes.size(), 16);
    // Sets the key outright instead of relying on whatever EncipherText left in the tables.
    ASSERT_TRUE(zav::BlowfishSetKey(zav::TextToBytes(kKey)));
    CipherBlock last{};
    for (int k = 0; k < 8; ++k)
        last[k] = static_cast<std::uint8_t>(bytes.at(8 + k));
    zav::DecipherBlock(last);
    EXPECT_EQ(toBytes(last), QByteArray(8, '\x08'));
}

// An empty key and one of 80 characters are errors for a non-empty text, so getting an empty
// result here shows that the empty text is dealt with before the key.
TEST(EncipherText, EmptyTextStaysEmptyWithoutUsingTheKey)
{
    EXPECT_EQ(zav::EncipherText(QString(), QString()), QString());
    EXPECT_EQ(zav::DecipherText(QString(), QString()), QString());
    EXPECT_EQ(zav::EncipherText(QString(), QString(80, QLatin1Char('k'))), QString());
}

// A text may end in characters that look like padding. Six letters and code 1 make seven bytes,
// and the pad adds another 1; deciphering must take off that one byte and keep the 1 before it.
TEST(EncipherText, RoundTripsAllLengthsAndTextsEndingInPadCodes)
{
    for (int length = 0; length <= 40; ++length) {
        const QString text = QString(length, QLatin1Char('m'));
        EXPECT_EQ(zav::DecipherText(zav::EncipherText(text, kKey), kKey), text) << length;
    }
    for (int code = 1; code <= 8; ++code) {
        // The fillers put the code at the start of a block, next to its end, at its end and in a
        // second block.
        for (const int filler : {0, 6, 7, 8, 15}) {
            SCOPED_TRACE(::testing::Message() << "code " << code << " after " << filler);
            const QString text = QString(filler, QLatin1Char('a')) + QChar(code);
            EXPECT_EQ(zav::DecipherText(zav::EncipherText(text, kKey), kKey), text);
            const QString twice = text + QChar(code);
            EXPECT_EQ(zav::DecipherText(zav::EncipherText(twice, kKey), kKey), twice);
        }
    }
}

// Needs a code page that maps all 256 bytes to characters and back without loss; otherwise binary
// values would change on the way through a QString.
TEST(EncipherText, AllByteValuesSurviveTheCodePage)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = zav::ansi::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(zav::TextToBytes(text), all);
    const QString cipher = zav::EncipherText(text, kKey);
    EXPECT_EQ(QByteArray::fromBase64(cipher.toLatin1()), ecbOverPadded(all, kKey));
    EXPECT_EQ(zav::DecipherText(cipher, kKey), text);

    // A key may hold any of them too.
    const QString key = zav::ansi::decode(all.mid(200, 56));
    // This key is bytes 200 to 255, exactly the 56 allowed, so it tests high byte values and the
    // greatest length at once.
    EXPECT_EQ(zav::DecipherText(zav::EncipherText(text, key), key), text);
}

// The replacement happens before enciphering and cannot be undone: deciphering gives the question
// mark, not the letter. Two texts that differ in such letters alone can therefore share a cipher
// text.
TEST(EncipherText, CharacterOutsideTheCodePageEnciphersAsQuestionMark)
{
    EXPECT_EQ(zav::EncipherText(QStringLiteral(u"Ωmega"), kKey), zav::EncipherText(QStringLiteral("?mega"), kKey));
    EXPECT_EQ(zav::DecipherText(zav::EncipherText(QStringLiteral(u"Ωmega"), kKey), kKey), QStringLiteral("?mega"));
}

// The same text and key give the same cipher text each time, so cipher texts can be compared for
// equality, but that comparison is case-sensitive. Keys that differ in one letter, or just in its
// case, also give other results.
TEST(EncipherText, LetterCaseAndKeyGiveUnrelatedCipherTexts)
{
    const QString lower = zav::EncipherText(QStringLiteral("jsmith"), kKey);
    EXPECT_EQ(zav::EncipherText(QStringLiteral("jsmith"), kKey), lower);
    EXPECT_NE(zav::EncipherText(QStringLiteral("JSmith"), kKey), lower);
    EXPECT_NE(zav::EncipherText(QStringLiteral("jsmith"), QStringLiteral("Diroredv")), lower);
    EXPECT_NE(zav::EncipherText(QStringLiteral("jsmith"), QStringLiteral("diroredu")), lower);
}

// Equal blocks in equal places give equal cipher blocks. The shared first eight characters fix 64
// bits, which is ten whole Base64 characters and four bits of the next. Character index 10 mixes
// both blocks, so it is left out of both comparisons.
TEST(EncipherText, BlocksAreEncipheredOneByOne)
{
    const QString a = zav::EncipherText(QStringLiteral("firstblkSecond"), kKey);
    const QString b = zav::EncipherText(QStringLiteral("firstblkOther text"), kKey);
    EXPECT_EQ(a.left(10), b.left(10));
    EXPECT_NE(a.mid(11), b.mid(11));
}

// The text is not empty and the cipher text is well formed, so the key is the one thing left to
// cause an error.
TEST(EncipherText, KeyOutsideOneTo56BytesIsAnError)
{
    for (const QString& key : {QString(), QString(57, QLatin1Char('k'))}) {
        SCOPED_TRACE(key.size());
        try {
            zav::EncipherText(QStringLiteral("jsmith"), key);
            // Reached when the call returns normally, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const CipherError& e) {
            EXPECT_EQ(e.number(), 5);
        }
        try {
            zav::DecipherText(QStringLiteral("7PdcRvpjRm8="), key);
            ADD_FAILURE() << "no error";
        } catch (const CipherError& e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
    // 56 is the longest key and still works after a refused one.
    const QString longest(56, QLatin1Char('k'));
    EXPECT_EQ(zav::DecipherText(zav::EncipherText(QStringLiteral("jsmith"), longest), longest),
              QStringLiteral("jsmith"));
}

// Number 6 stands for a character outside the Base64 alphabet, number 5 for fewer than four
// characters. A single blank is both and gives 6, so the characters are checked before the length.
TEST(DecipherText, BadCipherTextsAreErrorsForTheCaller)
{
    const struct
    {
        QString cipher;
        int number;
    } cases[] = {
        {QStringLiteral("john.smith@example.com"), 6},  // a plain address
        {QStringLiteral("7PdcRvpj Rm8="), 6},
        {QStringLiteral("7PdcRvpjRm8=\r\n"), 6},
        {QStringLiteral(u"7PdcRvpjRm8€"), 6},
        {QStringLiteral(" "), 6},
        {QStringLiteral("A"), 5},
        {QStringLiteral("AB"), 5},
        {QStringLiteral("ABC"), 5},
        {QStringLiteral("==="), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cipher.toStdString());
        EXPECT_EQ(errorNumberOf(c.cipher, kKey), c.number);
    }
    try {
        zav::DecipherText(QStringLiteral("a@b"), kKey);
    } catch (const CipherError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Overflow"));
    }
    try {
        zav::DecipherText(QStringLiteral("ab"), kKey);
    } catch (const CipherError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Invalid procedure call or argument"));
    }
}

// Deciphers whole blocks and fills any bytes after them with blanks. The pad is read from the last
// character alone: with 16 + 3 bytes that is a blank, so the eight pad characters of the second
// block stay in the text.
TEST(DecipherText, PartialBlockGivesBlanksAndNoError)
{
    const QString cipher = zav::EncipherText(QStringLiteral("ABCDEFGH"), kKey);
    ASSERT_EQ(cipher.size(), 24);
    // 16 bytes and 3 more: both blocks deciphered, the tail stays blanks, and
    // the blank at the end names no pad.
    const QByteArray longer = QByteArray::fromBase64(cipher.toLatin1()) + QByteArray("xyz");
    const QString plain = zav::DecipherText(QString::fromLatin1(longer.toBase64()), kKey);
    EXPECT_EQ(plain, QStringLiteral("ABCDEFGH") + QString(8, QChar(8)) + QStringLiteral("   "));
    // Fewer than eight bytes: nothing is deciphered.
    EXPECT_EQ(zav::DecipherText(QStringLiteral("AAAA"), kKey), QStringLiteral("   "));
    // Characters after the last group of four are ignored.
    EXPECT_EQ(zav::DecipherText(cipher + QStringLiteral("AB"), kKey), QStringLiteral("ABCDEFGH"));
}

// The 22 characters fill 24 bytes. Under a wrong key the last byte is arbitrary: if it happens to
// lie in 1 to 8 that many characters are cut, otherwise none, hence a length from 16 to 24.
// Callers get no error to tell them the key was wrong.
TEST(DecipherText, WrongKeyGivesAMeaninglessTextWithoutError)
{
    const QString cipher = zav::EncipherText(QStringLiteral("john.smith@example.com"), kKey);
    QString plain;
    EXPECT_NO_THROW(plain = zav::DecipherText(cipher, QStringLiteral("another key")));
    EXPECT_NE(plain, QStringLiteral("john.smith@example.com"));
    EXPECT_GE(plain.size(), 24 - 8);
    EXPECT_LE(plain.size(), 24);
}

// Lengths 0 to 24 pass through each remainder modulo 3, so groups with no, one and two fill
// characters all occur.
TEST(Base64, EncodeAndDecodeMatchTheStandard)
{
    QByteArray bytes;
    for (int length = 0; length <= 24; ++length) {
        SCOPED_TRACE(length);
        EXPECT_EQ(zav::Base64Encode(bytes), QString::fromLatin1(bytes.toBase64()));
        EXPECT_EQ(zav::Base64Decode(QString::fromLatin1(bytes.toBase64())), bytes);
        // Appended after the checks, so each round begins with exactly `length` bytes, the first
        // with none.
        bytes.append(static_cast<char>(255 - length * 11));
    }
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(zav::Base64Encode(all), QString::fromLatin1(all.toBase64()));
    EXPECT_EQ(zav::Base64Decode(zav::Base64Encode(all)), all);
}

// Fill characters inside the text must neither throw nor give more than three bytes for each group
// of four: "AB=CAAAA" has two groups and may give at most six.
TEST(Base64, FillMidwayNeverReadsOrWritesOutOfRange)
{
    for (const QString& text : {QStringLiteral("===="), QStringLiteral("AB==CDEF"), QStringLiteral("A===B===C==="),
                                QStringLiteral("AB=CAAAA"), QStringLiteral("========")}) {
        SCOPED_TRACE(text.toStdString());
        QByteArray decoded;
        EXPECT_NO_THROW(decoded = zav::Base64Decode(text));
        EXPECT_LE(decoded.size(), text.size() / 4 * 3);
    }
    // A group of nothing but fill still gives one byte, as many as a group with two fills.
    EXPECT_EQ(zav::Base64Decode(QStringLiteral("====")).size(), 1);
}

}  // namespace
