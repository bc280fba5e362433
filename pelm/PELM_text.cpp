#include "pelm/PELM_text.h"

namespace pelm {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool WordIs(const char* word, const char* command) {
  size_t i = 0;
  for (; word[i] != '\0' && command[i] != '\0'; ++i) {
    if (Lower(word[i]) != Lower(command[i])) return false;
  }
  return word[i] == '\0' && command[i] == '\0';
}

bool TextMatches(const char* value, const char* stored, size_t capacity) {
  size_t i = 0;
  for (; i < capacity && stored[i] != '\0'; ++i) {
    if (value[i] == '\0' || Lower(value[i]) != Lower(stored[i])) return false;
  }
  return value[i] == '\0';
}

void ClearText(char* buffer, size_t capacity) {
  for (size_t i = 0; i < capacity; ++i) buffer[i] = '\0';
}

void CopyValue(char* buffer, const char* value, size_t width) {
  for (size_t i = 0; i < width && value[i] != '\0'; ++i) buffer[i] = value[i];
}

size_t BoundedLength(const char* text, size_t limit) {
  size_t n = 0;
  while (n < limit && text[n] != '\0') ++n;
  return n;
}

}  // namespace pelm
