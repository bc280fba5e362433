#include "pelm/ui/editors.h"

#include "common/text.h"

namespace pelm {

namespace {

constexpr char kHighestPrintable = 0x7E;

using pit::IsDigit;
using pit::IsUpper;
constexpr char Upper(char c) { return pit::ToUpper(c); }
constexpr bool OneOf(const char* set, char c) { return pit::Contains(set, c); }

// Platform Revision typing rules, position by position.
constexpr char kRevisionFirst[] = "123";
constexpr char kRevisionSecond[] = "01";
constexpr char kRevisionOnlyZeroAfter = '3';  // "3" takes only "0" as second character
constexpr char kRevisionThirdDefault = '0';
struct RevisionLetter {
  char first, second, third;  // "10" takes "A", "11" takes "B"
};
constexpr RevisionLetter kRevisionLetters[] = {{'1', '0', 'A'}, {'1', '1', 'B'}};

}  // namespace

bool AnyCharacter(const char*, size_t, char&) { return true; }

bool PcidCharacter(const char*, size_t, char& c) {
  if (c >= 'a' && c <= 'f') c = Upper(c);
  return true;
}

bool RevisionCharacter(const char* value, size_t position, char& c) {
  c = Upper(c);
  switch (position) {
    case 0:
      return OneOf(kRevisionFirst, c);
    case 1:
      if (!OneOf(kRevisionSecond, c)) return false;
      return c == '0' || value[0] != kRevisionOnlyZeroAfter;
    case 2:
      if (c == kRevisionThirdDefault) return true;
      for (const RevisionLetter& l : kRevisionLetters) {
        if (value[0] == l.first && value[1] == l.second && c == l.third) return true;
      }
      return false;
    default:
      return false;
  }
}

bool RevisionComplete(const char* value, size_t length) {
  if (length != pit::kPlatformRevisionLength) return false;
  for (size_t i = 0; i < length; ++i) {
    char c = value[i];
    if (!RevisionCharacter(value, i, c) || c != value[i]) return false;
  }
  return true;
}

void StartTextEditor(TextEditor& ed, char* buffer, const char* old, size_t width, char lowest,
                     CharFilter filter) {
  ed.value = buffer;
  ed.width = width;
  ed.filter = filter;
  ed.typed = false;
  RestartTextEditor(ed, old, lowest);
}

void RestartTextEditor(TextEditor& ed, const char* old, char lowest) {
  size_t n = 0;
  while (n < ed.width && old[n] >= lowest && old[n] <= kHighestPrintable) {
    ed.value[n] = old[n];
    ++n;
  }
  ed.value[n] = '\0';
  ed.length = n;
  ed.loaded = n;
  ed.cursor = 0;
}

EditResult TextEditorKey(TextEditor& ed, const Key& k) {
  if (k.Is(pit::key::kEnter)) return EditResult::kEnter;
  if (k.Is(pit::key::kEsc)) return EditResult::kEsc;
  if (k.Printable()) {
    char c = static_cast<char>(k.code);
    if (ed.cursor < ed.width && ed.filter(ed.value, ed.cursor, c)) {
      ed.value[ed.cursor++] = c;
      if (ed.cursor > ed.length) ed.length = ed.cursor;
      ed.typed = true;
    }
  } else if (k.IsExtended(pit::key::kLeft)) {
    if (ed.cursor > 0) --ed.cursor;
  } else if (k.IsExtended(pit::key::kRight)) {
    if (ed.cursor < ed.length) ++ed.cursor;
  } else if (k.Is(pit::key::kBackspace)) {
    if (ed.cursor > 0) {
      for (size_t i = ed.cursor - 1; i + 1 < ed.length; ++i) ed.value[i] = ed.value[i + 1];
      ed.value[ed.length - 1] = kEmptyMark;
      --ed.length;
      --ed.cursor;
      ed.typed = true;
    }
  }
  return EditResult::kContinue;
}

bool ChannelIdSecond(char, char& c) {
  c = (c >= 'a' && c <= 'f') ? Upper(c) : c;
  return IsDigit(c) || (c >= 'A' && c <= 'F');
}

bool WallPaperSecond(char first, char& c) {
  switch (first) {
    case '0':
      c = (c >= 'a' && c <= 'f') ? Upper(c) : c;
      return c == '0' || (c >= 'C' && c <= 'F');
    case '1':
    case '2':
    case '3':
      c = Upper(c);
      return IsDigit(c) || IsUpper(c);
    case '4':
      return IsDigit(c);
    default:
      return false;
  }
}

void StartCodeEditor(CodeEditor& ed, const CodeRules& rules, char hi, char lo) {
  ed.rules = &rules;
  ed.cursor = 0;
  const auto printable = [](char c) { return c >= 0x21 && c <= kHighestPrintable; };
  if (printable(hi) && printable(lo)) {
    ed.value[0] = hi;
    ed.value[1] = lo;
    ed.length = kCodeWidth;
  } else {
    ed.value[0] = ed.value[1] = kEmptyMark;
    ed.length = 0;
  }
}

EditResult CodeEditorKey(CodeEditor& ed, const Key& k) {
  if (k.Is(pit::key::kEnter)) return EditResult::kEnter;
  if (k.Is(pit::key::kEsc)) return EditResult::kEsc;
  if (k.Printable()) {
    char c = static_cast<char>(k.code);
    if (ed.cursor == 0 && OneOf(ed.rules->firstCharacters, c)) {
      ed.value[0] = c;
      ed.value[1] = kEmptyMark;
      ed.length = 1;
      ed.cursor = 1;
    } else if (ed.cursor == 1 && ed.length >= 1 && ed.rules->second(ed.value[0], c)) {
      ed.value[1] = c;
      ed.length = kCodeWidth;
      ed.cursor = kCodeWidth;
    }
  } else if (k.IsExtended(pit::key::kLeft)) {
    if (ed.cursor > 0) --ed.cursor;
  } else if (k.IsExtended(pit::key::kRight)) {
    if (ed.cursor < ed.length) ++ed.cursor;
  } else if (k.Is(pit::key::kBackspace)) {
    if (ed.cursor == 1) {
      ed.value[0] = ed.value[1];
      ed.value[1] = kEmptyMark;
      --ed.length;
      ed.cursor = 0;
    } else if (ed.cursor == kCodeWidth) {
      ed.value[1] = kEmptyMark;
      --ed.length;
      ed.cursor = 1;
    }
  }
  return EditResult::kContinue;
}

}  // namespace pelm
