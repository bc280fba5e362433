/*
 * Turns LF-ended text into CR LF lines on the way out and reads such lines back one character at a
 * time. A write that goes wrong sets failed_, which stays set, so a caller can check once after
 * its last write. On reading, RawByte decides where the file ends and GetChar folds line ends on
 * top of it. SkipPast, GetText and GetLine take characters only from GetChar, so they can be mixed
 * on one file.
 */
#include "common/text_file.h"

#include "common/format.h"
#include "common/text.h"

namespace pit {

namespace {
constexpr int kCtrlZ = 0x1A;
// Must differ from kEnd, because pending_ holds kEnd after a CR that is the file's last byte.
constexpr int kNone = -2;
}  // namespace

void TextWriter::Write(const char* text, size_t length) {
  static constexpr char kCrLf[2] = {'\r', '\n'};
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] != '\n') continue;
    if (i > start && files_.Write(handle_, text + start, static_cast<uint32_t>(i - start)) < 0)
      failed_ = true;
    if (files_.Write(handle_, kCrLf, 2) != 2) failed_ = true;
    start = i + 1;
  }
  if (length > start &&
      files_.Write(handle_, text + start, static_cast<uint32_t>(length - start)) < 0)
    failed_ = true;
}

void TextWriter::Puts(const char* text) { Write(text, Length(text)); }

void TextWriter::Printf(const char* format, ...) {
  char text[kFormatBufferSize];
  va_list args;
  va_start(args, format);
  const size_t n = FormatV(text, sizeof text, format, args);
  va_end(args);
  Write(text, n);
}

int TextReader::RawByte() {
  if (ended_) return kEnd;
  const int c = bytes_.Next();
  if (c == kEnd || (c == kCtrlZ && ctrlZEndsFile_)) {
    ended_ = true;
    return kEnd;
  }
  return c;
}

int TextReader::GetChar() {
  int c;
  if (pending_ != kNone) {
    c = pending_;
    pending_ = kNone;
  } else {
    c = RawByte();
  }
  if (c != '\r') return c;
  const int next = RawByte();
  if (next == '\n') return '\n';
  // CR CR LF comes out as CR, then LF: the second CR waits here and meets the LF on the next call.
  pending_ = next;  // a lone CR stays a CR
  return '\r';
}

bool TextReader::SkipPast(char separator) {
  for (;;) {
    const int c = GetChar();
    if (c == kEnd) return false;
    if (c == static_cast<uint8_t>(separator)) return true;
  }
}

size_t TextReader::GetText(char* field, size_t width, size_t keep, size_t capacity) {
  if (keep > capacity) keep = capacity;
  size_t n = 0;
  for (size_t taken = 0; taken < width; ++taken) {
    const int c = GetChar();
    if (c == kEnd || c == '\n') break;
    // Characters past `keep` still count towards `width` and are consumed, so the next read starts
    // after the whole field.
    if (n < keep) field[n++] = static_cast<char>(c);
  }
  for (size_t i = n; i < capacity; ++i) field[i] = '\0';
  return n;
}

bool TextReader::GetLine(char* buffer, size_t capacity) {
  size_t n = 0;
  int c = GetChar();
  if (c == kEnd) {
    if (capacity > 0) buffer[0] = '\0';
    return false;
  }
  while (c != kEnd && c != '\n') {
    if (n + 1 < capacity) buffer[n++] = static_cast<char>(c);
    c = GetChar();
  }
  if (capacity > 0) buffer[n] = '\0';
  return true;
}

}  // namespace pit
