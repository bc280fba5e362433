#include "common/console.h"

#include "common/format.h"

namespace pit {

void Console::VPrintf(const char* format, va_list args) {
  char text[kFormatBufferSize];
  const size_t n = FormatV(text, sizeof text, format, args);
  Write(text, n);
}

void Console::VStdPrintf(const char* format, va_list args) {
  char text[kFormatBufferSize];
  const size_t n = FormatV(text, sizeof text, format, args);
  StdWrite(text, n);
}

void Console::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  VPrintf(format, args);
  va_end(args);
}

void Console::StdPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  VStdPrintf(format, args);
  va_end(args);
}

void StdOut::VPrintf(const char* format, va_list args) {
  char text[kFormatBufferSize];
  const size_t n = FormatV(text, sizeof text, format, args);
  Write(text, n);
}

void StdOut::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  VPrintf(format, args);
  va_end(args);
}

}  // namespace pit
