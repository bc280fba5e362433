/*
 * Formats printf-style text into a bounded buffer in one pass over the format. FormatText parses
 * each conversion into a Conversion, fetches the argument in the size its modifier names, and
 * hands it to PutNumber or PutText for padding and layout. Output goes through one Sink, which
 * goes on counting after the buffer is full, so the result is the full length even when the text
 * is cut. The helpers take the format pointer and the va_list by reference, so width, precision
 * and value must be fetched in exactly that order.
 */
#include "dos/print_format.h"

#include <cstdint>

namespace dos {

namespace {

// The text under construction: counts every byte, keeps those that fit.
class Sink {
 public:
  Sink(char* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}
  void Put(char c) {
    // The last byte stays reserved for the terminator. With capacity 4, "hello" stores "hel",
    // length_ still reaches 5, and Finish puts the zero at index 3 and returns 5.
    if (length_ + 1 < capacity_) buffer_[length_] = c;
    ++length_;
  }
  void Repeat(char c, int count) {
    for (int i = 0; i < count; ++i) Put(c);
  }
  size_t Finish() {
    if (capacity_ > 0) buffer_[length_ < capacity_ ? length_ : capacity_ - 1] = '\0';
    return length_;
  }

 private:
  char* buffer_;
  size_t capacity_;
  // Bytes offered so far, which may exceed capacity_.
  size_t length_ = 0;
};

// What stands between '%' and the conversion letter, apart from the length modifier. Precision 0
// and no precision differ: the first suppresses the digit of a zero value and empties a string.
struct Conversion {
  bool left = false;   // '-'
  bool zero = false;   // '0'
  bool plus = false;   // '+'
  bool space = false;  // ' '
  bool alternate = false;  // '#'
  int width = 0;
  int precision = -1;  // -1: none given
};

// Argument widths. kLongLong also serves the modifier j, and kSize serves both z and t.
enum class Size { kInt, kChar, kShort, kLong, kLongLong, kSize };

// The largest value is 64 bits: 22 octal digits.
constexpr int kDigitsCapacity = 24;

// Digits of `value` in `base`, lowest first; the value is divided 16 bits at a time, so no
// 64-bit division is needed.
int Digits(uint64_t value, unsigned base, bool upper, char* digits) {
  const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  int n = 0;
  // Runs at least once, so 0 yields the digit "0".
  do {
    uint32_t remainder = 0;
    uint64_t quotient = 0;
    for (int shift = 48; shift >= 0; shift -= 16) {
      // The remainder is below the base (at most 16), so part fits 32 bits and each partial
      // quotient fits its 16-bit place. For 70000 in base 10, the chunk 1 leaves remainder 1, then
      // 65536 + 4464 gives quotient 7000 and digit 0.
      const uint32_t part = (remainder << 16) | static_cast<uint32_t>((value >> shift) & 0xFFFFu);
      quotient |= static_cast<uint64_t>(part / base) << shift;
      remainder = part % base;
    }
    digits[n++] = symbols[remainder];
    value = quotient;
  } while (value != 0);
  return n;
}

// Lays a number out as spaces, sign, prefix, zeros, digits, with the spaces last when
// left-aligned. The sign comes in separately, so the magnitude is unsigned.
void PutNumber(Sink& out, const Conversion& conversion, uint64_t magnitude, bool negative, unsigned base,
               bool upper, bool pointer) {
  char digits[kDigitsCapacity];
  int count = Digits(magnitude, base, upper, digits);
  if (conversion.precision == 0 && magnitude == 0) count = 0;  // "%.0d" of 0 prints no digit
  const char sign = negative ? '-' : conversion.plus ? '+' : conversion.space ? ' ' : '\0';
  const char* prefix = "";
  // "%#x" of 0 has no prefix, but a pointer always shows one: a null pointer prints as 0x0.
  if ((conversion.alternate || pointer) && base == 16 && (magnitude != 0 || pointer))
    prefix = upper ? "0X" : "0x";
  // Precision is a minimum count of digits: "%.5d" of 42 adds three zeros and prints 00042.
  int zeros = conversion.precision > count ? conversion.precision - count : 0;
  // Adds a zero only where none leads already: 8 prints as 010, 0 stays a single 0, and "%#.0o" of
  // 0, which has no digits left, still prints 0.
  if (conversion.alternate && base == 8 && zeros == 0 && (count == 0 || digits[count - 1] != '0'))
    zeros = 1;  // "%#o" always starts with 0
  int prefix_length = 0;
  while (prefix[prefix_length]) ++prefix_length;
  const int body = (sign ? 1 : 0) + prefix_length + zeros + count;
  int padding = conversion.width > body ? conversion.width - body : 0;
  // Left alignment or a given precision switches zero fill off. "%08d" of -42 has body 3 and
  // padding 5, so it prints -0000042.
  if (conversion.zero && !conversion.left && conversion.precision < 0) {
    zeros += padding;  // zero fill goes between the sign or prefix and the digits
    padding = 0;
  }
  if (!conversion.left) out.Repeat(' ', padding);
  if (sign) out.Put(sign);
  for (int i = 0; i < prefix_length; ++i) out.Put(prefix[i]);
  out.Repeat('0', zeros);
  while (count > 0) out.Put(digits[--count]);
  if (conversion.left) out.Repeat(' ', padding);
}

// Takes an explicit length instead of stopping at a zero byte, so that "%c" can emit 0. The zero
// flag has no effect here; "%5.2s" of "abc" gives three spaces and ab.
void PutText(Sink& out, const Conversion& conversion, const char* text, int length) {
  const int padding = conversion.width > length ? conversion.width - length : 0;
  if (!conversion.left) out.Repeat(' ', padding);
  for (int i = 0; i < length; ++i) out.Put(text[i]);
  if (conversion.left) out.Repeat(' ', padding);
}

int64_t SignedArgument(Size size, va_list& args) {
  switch (size) {
    // Variadic arguments narrower than int arrive promoted to int, so they are fetched as int and
    // cut back: "%hhd" of 300 prints 44.
    case Size::kChar: return static_cast<signed char>(va_arg(args, int));
    case Size::kShort: return static_cast<short>(va_arg(args, int));
    case Size::kLong: return va_arg(args, long);
    case Size::kLongLong: return va_arg(args, long long);
    case Size::kSize: return static_cast<int64_t>(va_arg(args, ptrdiff_t));
    case Size::kInt: break;
  }
  return va_arg(args, int);
}

uint64_t UnsignedArgument(Size size, va_list& args) {
  switch (size) {
    // The cut also removes sign extension: "%hhx" of -1 prints ff, not ffffffff.
    case Size::kChar: return static_cast<unsigned char>(va_arg(args, unsigned));
    case Size::kShort: return static_cast<unsigned short>(va_arg(args, unsigned));
    case Size::kLong: return va_arg(args, unsigned long);
    case Size::kLongLong: return va_arg(args, unsigned long long);
    case Size::kSize: return va_arg(args, size_t);
    case Size::kInt: break;
  }
  return va_arg(args, unsigned);
}

// A width or precision: digits, or "*" taken from the arguments.
int Amount(const char*& p, va_list& args) {
  if (*p == '*') {
    ++p;
    return va_arg(args, int);
  }
  // Without digits the result is 0, so "%.d" means precision 0 and "%d" means width 0.
  int n = 0;
  while (*p >= '0' && *p <= '9') n = n * 10 + (*p++ - '0');
  return n;
}

// Moves p past the modifier onto the conversion letter; without a modifier p stays where it is.
Size LengthModifier(const char*& p) {
  switch (*p) {
    case 'h':
      ++p;
      if (*p == 'h') {
        ++p;
        return Size::kChar;
      }
      return Size::kShort;
    case 'l':
      ++p;
      if (*p == 'l') {
        ++p;
        return Size::kLongLong;
      }
      return Size::kLong;
    case 'j': ++p; return Size::kLongLong;
    case 'z':
    case 't': ++p; return Size::kSize;
    default: return Size::kInt;
  }
}

}  // namespace

size_t FormatText(char* buffer, size_t capacity, const char* format, va_list args) {
  Sink out(buffer, capacity);
  va_list ap;
  // The copy leaves the caller's list where it was. It is also a true va_list object that the
  // helpers can take by reference, which a parameter is not where va_list is an array type.
  va_copy(ap, args);
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out.Put(*p);
      continue;
    }
    const char* start = p++;
    Conversion conversion;
    // Flags may come in any order and repeat. A leading 0 is consumed here as a flag, so "%08d"
    // leaves 8 as the width.
    for (;; ++p) {
      if (*p == '-') conversion.left = true;
      else if (*p == '0') conversion.zero = true;
      else if (*p == '+') conversion.plus = true;
      else if (*p == ' ') conversion.space = true;
      else if (*p == '#') conversion.alternate = true;
      else break;
    }
    conversion.width = Amount(p, ap);
    if (conversion.width < 0) {  // a negative "*" width means left alignment
      conversion.left = true;
      conversion.width = -conversion.width;
    }
    if (*p == '.') {
      ++p;
      conversion.precision = Amount(p, ap);
      // A negative "*" precision counts as none given.
      if (conversion.precision < 0) conversion.precision = -1;
    }
    const Size size = LengthModifier(p);
    switch (*p) {
      case 'd':
      case 'i': {
        const int64_t v = SignedArgument(size, ap);
        // Negating in unsigned arithmetic also covers the lowest 64-bit value, whose magnitude
        // 2^63 does not fit int64_t.
        const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        PutNumber(out, conversion, magnitude, v < 0, 10, false, false);
        break;
      }
      case 'u': PutNumber(out, conversion, UnsignedArgument(size, ap), false, 10, false, false); break;
      case 'o': PutNumber(out, conversion, UnsignedArgument(size, ap), false, 8, false, false); break;
      case 'x': PutNumber(out, conversion, UnsignedArgument(size, ap), false, 16, false, false); break;
      case 'X': PutNumber(out, conversion, UnsignedArgument(size, ap), false, 16, true, false); break;
      case 'p': {
        const auto address = reinterpret_cast<uintptr_t>(va_arg(ap, void*));
        PutNumber(out, conversion, address, false, 16, false, true);
        break;
      }
      case 'c': {
        const char c = static_cast<char>(va_arg(ap, int));
        PutText(out, conversion, &c, 1);
        break;
      }
      case 's': {
        const char* text = va_arg(ap, const char*);
        if (!text) text = "(null)";
        int length = 0;
        while (text[length] && (conversion.precision < 0 || length < conversion.precision)) ++length;
        PutText(out, conversion, text, length);
        break;
      }
      case '%': out.Put('%'); break;
      default:  // not a conversion: the text stands as written
        // Copies from the '%' through the letter that was not recognised.
        for (const char* q = start; q <= p && *q; ++q) out.Put(*q);
        // At the end of the format p steps back, so that the loop's ++p lands on the terminator
        // again instead of running past it. A text ending in a lone '%' prints that '%' and stops.
        if (!*p) --p;
        break;
    }
  }
  va_end(ap);
  return out.Finish();
}

}  // namespace dos
