// printf-style formatting into a fixed buffer, shared by the console and file writers.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace pit {

// Longest text one formatted write produces; longer output is cut.
inline constexpr size_t kFormatBufferSize = 1024;

// Formats into `buffer` (at most capacity - 1 bytes, always zero-terminated) and returns
// the length of the text kept. Zero bytes produced by "%c" are kept and counted.
size_t FormatV(char* buffer, size_t capacity, const char* format, va_list args);

}  // namespace pit
