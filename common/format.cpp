#include "common/format.h"

#include <cstdio>

namespace pit {

size_t FormatV(char* buffer, size_t capacity, const char* format, va_list args) {
  if (capacity == 0) return 0;
  const int n = std::vsnprintf(buffer, capacity, format, args);
  if (n < 0) {
    buffer[0] = '\0';
    return 0;
  }
  const size_t length = static_cast<size_t>(n);
  return length < capacity ? length : capacity - 1;
}

}  // namespace pit
