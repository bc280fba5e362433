// The small text helpers every tool needs: ASCII character classes and case, lengths of
// zero-terminated texts (bounded where a buffer may have no terminator), sets of characters
// and bounded copies. Header-only and freestanding; no locale, nothing allocated.
#pragma once

#include <cstddef>

namespace pit {

inline constexpr char kFirstPrintable = 0x20;
inline constexpr char kLastPrintable = 0x7E;

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsLetterOrDigit(char c) { return IsDigit(c) || IsUpper(c) || IsLower(c); }
// "0"-"9", "A"-"F", "a"-"f".
constexpr bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// 20h-7Eh, the space included.
constexpr bool IsPrintable(char c) { return c >= kFirstPrintable && c <= kLastPrintable; }

constexpr char ToUpper(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char ToLower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
// "a"-"f" as "A"-"F"; every other character as it is.
constexpr char HexToUpper(char c) { return (c >= 'a' && c <= 'f') ? ToUpper(c) : c; }

// Characters before the terminating zero.
constexpr size_t Length(const char* text) {
  size_t n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

// Characters before the terminating zero, at most `limit` (for buffers that may be full).
constexpr size_t BoundedLength(const char* text, size_t limit) {
  size_t n = 0;
  while (n < limit && text[n] != '\0') ++n;
  return n;
}

// Whether `c` is one of the characters of `set`; never for the zero byte.
constexpr bool Contains(const char* set, char c) {
  if (c == '\0') return false;
  for (; *set != '\0'; ++set)
    if (*set == c) return true;
  return false;
}

// Both texts equal up to and including their terminating zeros.
constexpr bool SameText(const char* a, const char* b) {
  for (; *a != '\0' || *b != '\0'; ++a, ++b)
    if (*a != *b) return false;
  return true;
}

// Both texts equal to their ends, ASCII letters compared without case.
constexpr bool SameTextIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' || *b != '\0'; ++a, ++b)
    if (ToLower(*a) != ToLower(*b)) return false;
  return true;
}

// `text` begins with `prefix` (letters without case when `ignoreCase`).
constexpr bool StartsWith(const char* text, const char* prefix, bool ignoreCase = false) {
  for (; *prefix != '\0'; ++text, ++prefix) {
    if (*text == '\0') return false;
    if (ignoreCase ? ToLower(*text) != ToLower(*prefix) : *text != *prefix) return false;
  }
  return true;
}

constexpr void CopyBytes(char* to, const char* from, size_t count) {
  for (size_t i = 0; i < count; ++i) to[i] = from[i];
}

constexpr void FillBytes(char* to, char value, size_t count) {
  for (size_t i = 0; i < count; ++i) to[i] = value;
}

// Every byte of a fixed buffer becomes zero: ClearBuffer(items.aOldSerialNumber).
template <size_t N>
constexpr void ClearBuffer(char (&buffer)[N]) {
  FillBytes(buffer, '\0', N);
}

// Copies `value` into `buffer` up to its terminating zero and at most `count` characters;
// the bytes after the copy keep their value. Returns the number of characters copied.
constexpr size_t CopyText(char* buffer, const char* value, size_t count) {
  size_t i = 0;
  for (; i < count && value[i] != '\0'; ++i) buffer[i] = value[i];
  return i;
}

}  // namespace pit
