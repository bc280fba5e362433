#include "common/console.h"

#include "common/format.h"

namespace pit {

namespace {

// The one formatter of the console and standard output: the text formatted on the stack,
// then handed whole to `write`.
template <class Write>
void FormatAndWrite(const Write& write, const char* format, va_list args) {
  char text[kFormatBufferSize];
  const size_t n = FormatV(text, sizeof text, format, args);
  write(text, n);
}

}  // namespace

void Console::VPrintf(const char* format, va_list args) {
  FormatAndWrite([this](const char* text, size_t n) { Write(text, n); }, format, args);
}

void Console::VStdPrintf(const char* format, va_list args) {
  FormatAndWrite([this](const char* text, size_t n) { StdWrite(text, n); }, format, args);
}

void StdOut::VPrintf(const char* format, va_list args) {
  FormatAndWrite([this](const char* text, size_t n) { Write(text, n); }, format, args);
}

// The variadic forms only open their arguments for the va_list forms above.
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

void StdOut::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  VPrintf(format, args);
  va_end(args);
}

}  // namespace pit
