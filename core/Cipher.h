#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <stdexcept>

// The text cipher of the enciphered user columns: Blowfish (16 rounds, ECB)
// over the text's Windows-1252 bytes padded with n bytes of value n
// (n = 8 - length mod 8), written out as standard Base64. It is deterministic,
// so a user can be found by comparing enciphered texts.
//
// The Blowfish tables are process-wide and every EncipherText/DecipherText
// call rebuilds them from the key; one call at a time, from one thread.
namespace zav {

// A failure of the cipher with the run-time error number and text that the
// calling routine shows in its warning box.
class CipherError : public std::runtime_error
{
public:
    CipherError(int number, const QString& description);

    int number() const noexcept { return number_; }
    QString description() const { return description_; }

private:
    int number_;
    QString description_;
};

inline constexpr int kCipherErrorInvalidCall = 5;  // "Invalid procedure call or argument"
inline constexpr int kCipherErrorOverflow = 6;     // "Overflow"

// The longest key the key schedule accepts, in bytes.
inline constexpr int kMaxCipherKeyBytes = 56;

using CipherBlock = std::array<std::uint8_t, 8>;

// "" for "", else the Base64 cipher text of the text under the key. Throws
// CipherError 5 for an empty key or one longer than 56 bytes.
QString EncipherText(const QString& text, const QString& key);

// "" for "", else the plain text of a cipher text under the key. Throws
// CipherError 6 for a character outside the Base64 alphabet and "=", 5 when
// the cipher text decodes to nothing (1-3 characters) and 5 for a bad key.
QString DecipherText(const QString& text, const QString& key);

// One byte per character, its code in the Windows-1252 code page.
QByteArray TextToBytes(const QString& text);

// Restores the P-array and S-boxes to the standard initial values.
void InitBlowfishTables();
// Runs the key schedule for 0 to 56 key bytes and gives true; a longer key
// gives false and leaves the tables as they are.
bool BlowfishSetKey(const QByteArray& keyBytes);
// The standard key schedule over the given bytes (no length check).
void BlowfishKeySchedule(const QByteArray& keyBytes);

std::uint32_t BlowfishF(std::uint32_t x);
void BlowfishEncipher(std::uint32_t& left, std::uint32_t& right);
void BlowfishDecipher(std::uint32_t& left, std::uint32_t& right);

// One block in place, its halves read and written big-endian.
void EncipherBlock(CipherBlock& block);
void DecipherBlock(CipherBlock& block);

// Pads and enciphers block by block under the current tables.
QByteArray EncryptString(const QByteArray& plain);
// Deciphers the whole blocks (a shorter tail stays blanks) and drops the pad
// named by the last byte (1-8). Throws CipherError 5 for an empty input.
QByteArray DecryptString(const QByteArray& cipher);

// Standard Base64 with "=" fill and no line breaks.
QString Base64Encode(const QByteArray& bytes);
// Base64 decoding of complete groups of four; characters after the last
// complete group are ignored. Throws CipherError 6 for a character outside
// the alphabet and "=".
QByteArray Base64Decode(const QString& text);

}  // namespace zav
