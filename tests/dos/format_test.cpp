// The DOS run-time's formatter against the host C library's vsnprintf, conversion by
// conversion, and its own contract where the two may differ.
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "dos/print_format.h"
#include "tests/support/param_name.h"

namespace {

using Formatter = std::string (*)(const char*, ...);

// FormatText takes a va_list, so this wrapper gives it the same variadic shape as Libc; both then
// fit the Formatter pointer that a case calls through.
std::string Ours(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  const size_t n = dos::FormatText(text, sizeof text, format, args);
  va_end(args);
  // FormatText returns the length of the whole text even when it was cut, so the count is held to
  // 255, the characters that fit before the terminator. Building from pointer and length keeps
  // zero bytes inside the text.
  return std::string(text, n < sizeof text ? n : sizeof text - 1);
}

// The buffer size and the clamping match Ours, so a text too long for 256 bytes is cut at the same
// place on both sides and a difference comes from the formatter.
std::string Libc(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // The sign is tested before the cast: vsnprintf reports an error as a negative number, which as
  // size_t would be huge and would take 255 characters of the buffer as text.
  return std::string(text, n < 0 ? 0 : static_cast<size_t>(n) < sizeof text ? n : sizeof text - 1);
}

// Variadic arguments cannot be kept in a table, so a case holds the whole call as a function and
// gets the formatter handed in. The argument types stay as written in the lambda and must match
// its conversions.
struct FormatCase {
  const char* name;
  std::function<std::string(Formatter)> run;
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

class FormatMatchesLibc : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatMatchesLibc, SameText) { EXPECT_EQ(GetParam().run(&Ours), GetParam().run(&Libc)); }

// A case whose result the C standard leaves open, such as the null string, is held to whatever the
// host library prints.
const FormatCase kCases[] = {
    {"strings and characters", [](Formatter f) { return f("[%s] [%c%c] %%", "PELM", 'o', 'k'); }},
    {"string width and precision", [](Formatter f) { return f("[%8s][%-8s][%.3s][%5.2s]", "ab", "ab", "abcdef", "xyz"); }},
    {"star width and precision", [](Formatter f) { return f("[%-*.*s][%*d][%.*s]", 12, 5, "Serial Number", 6, 42, 2, "abc"); }},
    {"negative star width is left aligned", [](Formatter f) { return f("[%*d]", -6, 42); }},
    {"decimal signs and zero fill", [](Formatter f) { return f("%d %+d % d %05d %-5d| %05d", -7, 7, 7, -42, -42, 42); }},
    {"precision of integers", [](Formatter f) { return f("[%.3d][%5.3d][%.0d][%.0x]", 7, -7, 0, 0u); }},
    {"hex of the tools' texts", [](Formatter f) { return f("%04X %02X %02x %X %x", 0xBEEFu, 5u, 0xABu, 0u, 0xDEADu); }},
    {"alternate forms", [](Formatter f) { return f("%#x %#X %#o %#o %#x", 0x1Fu, 0x1Fu, 8u, 0u, 0u); }},
    {"unsigned and octal", [](Formatter f) { return f("%u %o %u", 4000000000u, 511u, 0u); }},
    {"int extremes", [](Formatter f) { return f("%d %d %u", INT_MIN, INT_MAX, UINT_MAX); }},
    {"long", [](Formatter f) { return f("%ld %lu %lx %08lX", LONG_MIN, ULONG_MAX, 0x12345678ul, 0xABCDul); }},
    {"long long without 64-bit division", [](Formatter f) {
       // LLONG_MIN has no positive counterpart in long long, so its digits have to come from the
       // unsigned magnitude 9223372036854775808.
       return f("%lld %llu %llx %llo", LLONG_MIN, ULLONG_MAX, 0x0123456789ABCDEFull, 01777777777777777777777ull);
     }},
    {"long long decimal digits", [](Formatter f) { return f("%llu %lld", 10000000000000000000ull, -1234567890123456789ll); }},
    {"char and short sizes", [](Formatter f) { return f("%hhx %hhd %hx %hd %hu", 0x1FF, 200, 0x12345, 70000, 70000); }},
    {"size_t and intmax", [](Formatter f) { return f("%zu %zx %jd %td", size_t{123456}, size_t{0xFF}, intmax_t{-5}, ptrdiff_t{-9}); }},
    {"character width", [](Formatter f) { return f("[%3c][%-3c]", 'x', 'y'); }},
    {"null string", [](Formatter f) { return f("[%s]", static_cast<const char*>(nullptr)); }},
};

INSTANTIATE_TEST_SUITE_P(Conversions, FormatMatchesLibc, ::testing::ValuesIn(kCases),
                         pit_test::NameFrom<&FormatCase::name>());

// Passes the caller's buffer and capacity through and returns the count unclamped, so a test can
// see what Ours hides: the full length and the bytes left alone.
size_t Format(char* buffer, size_t capacity, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const size_t n = dos::FormatText(buffer, capacity, format, args);
  va_end(args);
  return n;
}

TEST(Format, ZeroByteOfPercentCIsPartOfTheText) {
  char text[16];
  ASSERT_EQ(Format(text, sizeof text, "a%cb", 0), 3u);
  EXPECT_EQ(std::string(text, 3), std::string("a\0b", 3));
}

// "abcdef-12" has 9 characters; a capacity of 6 leaves room for "abcde" and the terminator.
TEST(Format, CutTextIsTerminatedAndTheWholeLengthReturned) {
  char text[6] = "xxxxx";
  EXPECT_EQ(Format(text, sizeof text, "%s-%d", "abcdef", 12), 9u);
  EXPECT_STREQ(text, "abcde");
  char untouched[2] = {'q', 'q'};
  // With capacity 0 there is no room even for a terminator, yet the count is still the 5 digits of
  // 12345.
  EXPECT_EQ(Format(untouched, 0, "%d", 12345), 5u);
  EXPECT_EQ(untouched[0], 'q');
}

TEST(Format, UnknownConversionStandsAsWritten) {
  char text[32];
  const size_t n = Format(text, sizeof text, "100%y done %", 1);
  EXPECT_EQ(std::string(text, n), "100%y done %");
}

// The C standard leaves the form of %p to the library, so the text is fixed here instead of being
// compared with the host.
TEST(Format, PointerIsHexWithPrefix) {
  char text[32];
  const size_t n = Format(text, sizeof text, "%p", reinterpret_cast<void*>(0x1234));
  EXPECT_EQ(std::string(text, n), "0x1234");
}

}  // namespace
