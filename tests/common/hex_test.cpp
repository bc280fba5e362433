#include "common/hex.h"

#include <gtest/gtest.h>

namespace pit {
namespace {

TEST(ChartoHex, DigitsAndLettersUpToZ) {
  struct Case {
    char c;
    uint8_t value;
  };
  constexpr Case kCases[] = {
      {'0', 0},  {'9', 9},  {'A', 10}, {'F', 15}, {'G', 16},           {'Z', 35},
      {'a', 10}, {'f', 15}, {'z', 35}, {'/', kNotHexDigit},            {':', kNotHexDigit},
      {'@', kNotHexDigit},  {'[', kNotHexDigit}, {'`', kNotHexDigit}, {'{', kNotHexDigit},
      {' ', kNotHexDigit},  {'\0', kNotHexDigit},
  };
  for (const Case& c : kCases) EXPECT_EQ(ChartoHex(c.c), c.value) << c.c;
}

TEST(HexPairValue, IsHighTimesSixteenPlusLowWithoutWrapping) {
  EXPECT_EQ(HexPairValue('0', 'G'), 16);
  EXPECT_EQ(HexPairValue('1', 'F'), 0x1F);
  EXPECT_EQ(HexPairValue('4', '9'), 0x49);
  // "G0" is 256: cut to 8 bits it would read as 00 and pass every range test.
  EXPECT_EQ(HexPairValue('G', '0'), 256);
  EXPECT_GT(HexPairValue('0', ' '), 0x49);
}

TEST(PutHexByte, WritesTwoUpperCaseDigitsHighFirst) {
  char two[3] = {'x', 'x', 'x'};
  PutHexByte(two, 0x8A);
  EXPECT_EQ(two[0], '8');
  EXPECT_EQ(two[1], 'A');
  EXPECT_EQ(two[2], 'x');  // nothing written past the two digits
  PutHexByte(two, 0x0F);
  EXPECT_EQ(two[0], '0');
  EXPECT_EQ(two[1], 'F');
  EXPECT_EQ(HexDigitChar(11), 'B');
}

TEST(FlashBlockDigits, LargeValuesBecomeSpaceAndOtherCharactersRead20h) {
  EXPECT_EQ(DigitOrSpace(0), '0');
  EXPECT_EQ(DigitOrSpace(15), 'F');
  EXPECT_EQ(DigitOrSpace(16), ' ');
  EXPECT_EQ(DigitOrSpace(0xFF), ' ');
  EXPECT_EQ(HexValueOr20('7'), 7);
  EXPECT_EQ(HexValueOr20('c'), 12);
  EXPECT_EQ(HexValueOr20('C'), 12);
  EXPECT_EQ(HexValueOr20('G'), kNotDigitValue);
  EXPECT_EQ(HexValueOr20(' '), kNotDigitValue);
}

TEST(WrappingDigits, RefuseNothingAndLargeValuesBecomeF) {
  EXPECT_EQ(WrappingDigitValue('5'), 5);
  EXPECT_EQ(WrappingDigitValue('E'), 14);
  EXPECT_EQ(WrappingDigitValue('e'), 14);
  EXPECT_EQ(WrappingDigitValue('G'), static_cast<uint8_t>('G' - 0x57));
  EXPECT_EQ(WrappingDigitValue(' '), static_cast<uint8_t>(' ' - 0x30));
  EXPECT_EQ(WrappingByteValue('1', 'f'), 0x1F);
  EXPECT_EQ(WrappingByteValue('4', 'C'), 0x4C);
  // Only the low four bits of the second digit count.
  EXPECT_EQ(WrappingByteValue('0', 'G'), ('G' - 0x57) & 0x0F);
  EXPECT_EQ(DigitOrF(9), '9');
  EXPECT_EQ(DigitOrF(16), 'F');
}

}  // namespace
}  // namespace pit
