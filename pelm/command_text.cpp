#include "pelm/command_text.h"

#include "common/text.h"

namespace pelm {

using pit::ToLower;

bool WordIs(const char* word, const char* command) { return pit::SameTextIgnoringCase(word, command); }

bool TextMatches(const char* value, const char* stored, size_t capacity) {
  size_t i = 0;
  for (; i < capacity && stored[i] != '\0'; ++i) {
    if (value[i] == '\0' || ToLower(value[i]) != ToLower(stored[i])) return false;
  }
  return value[i] == '\0';
}

void ClearText(char* buffer, size_t capacity) { pit::FillBytes(buffer, '\0', capacity); }

void CopyValue(char* buffer, const char* value, size_t width) { pit::CopyText(buffer, value, width); }

}  // namespace pelm
