#include "common/hex.h"

namespace pit {

namespace {
constexpr char kDigits[] = "0123456789ABCDEF";
constexpr uint8_t kDigitCount = 16;
constexpr uint8_t kLetterBase = 10;  // value of "A" / "a"
}  // namespace

uint8_t ChartoHex(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c - 'A' + kLetterBase);
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + kLetterBase);
  return kNotHexDigit;
}

uint16_t HexPairValue(char hi, char lo) {
  return static_cast<uint16_t>(ChartoHex(hi) * kDigitCount + ChartoHex(lo));
}

char HexDigitChar(uint8_t v) { return kDigits[v & 0x0F]; }

void PutHexByte(char* two, uint8_t v) {
  two[0] = HexDigitChar(static_cast<uint8_t>(v >> 4));
  two[1] = HexDigitChar(v);
}

char DigitOrSpace(uint8_t v) { return v < kDigitCount ? kDigits[v] : ' '; }

uint8_t HexValueOr20(char c) {
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + kLetterBase);
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + kLetterBase);
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  return kNotDigitValue;
}

uint8_t WrappingDigitValue(char c) {
  const auto b = static_cast<uint8_t>(c);
  if (b <= '9') return static_cast<uint8_t>(b - 0x30);
  if (b <= 'F') return static_cast<uint8_t>(b - 0x37);
  return static_cast<uint8_t>(b - 0x57);
}

uint8_t WrappingByteValue(char hi, char lo) {
  return static_cast<uint8_t>(WrappingDigitValue(hi) * kDigitCount +
                              (WrappingDigitValue(lo) & 0x0F));
}

char DigitOrF(uint8_t v) { return v < kDigitCount ? kDigits[v] : 'F'; }

}  // namespace pit
