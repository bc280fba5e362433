// The printf-style formatter of the DOS run-time (the C library's vsnprintf is not there).
// The conversions the tools' texts use and those a DOS C run-time offers: d i u x X o c s p
// and %, with the flags - 0 + space #, a width and a precision (both may be *), and the
// length modifiers hh h l ll z j t. 64-bit values are converted without 64-bit division.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace dos {

// As vsnprintf: writes at most capacity - 1 bytes and a terminating zero (nothing when
// capacity is 0) and returns the length the whole text would have. A "%c" of 0 is a byte
// of the text like any other. An unknown conversion is copied as it stands.
size_t FormatText(char* buffer, size_t capacity, const char* format, va_list args);

}  // namespace dos
