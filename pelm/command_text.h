// Small text helpers of the command line: word comparison without regard to letter case and
// bounded copies of command-line values into the fixed item buffers.
#pragma once

#include <cstddef>

namespace pelm {

// ASCII letters compared without case; true when both texts are equal to their ends.
bool WordIs(const char* word, const char* command);

// Compares `value` with the zero-terminated text in `stored` (at most `capacity` bytes are
// looked at) without regard to letter case, as the compare commands do.
bool TextMatches(const char* value, const char* stored, size_t capacity);

// All `capacity` bytes of `buffer` become zero.
void ClearText(char* buffer, size_t capacity);

// Copies at most `width` characters of `value` into `buffer`, stopping at its end; the
// bytes after the copy keep their value (the caller clears first).
void CopyValue(char* buffer, const char* value, size_t width);

}  // namespace pelm
