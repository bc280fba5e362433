// The editors behind PELM's item screens, as key-by-key state machines without drawing:
// the text editor (identity strings, PCID, Platform Revision) and the two-character code
// editor (Channel ID, Wall Paper). The screens in menu_keys draw what they hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pelm/ui/screen.h"

namespace pelm {

enum class EditResult : uint8_t { kContinue, kEnter, kEsc };

// Decides whether the printable key `c` may go to `position` of `value` and may change it
// (upper-casing); false refuses the key.
using CharFilter = bool (*)(const char* value, size_t position, char& c);

// Any printable character as it is.
bool AnyCharacter(const char* value, size_t position, char& c);
// PCID and DMI string editors: "a"-"f" become "A"-"F".
bool PcidCharacter(const char* value, size_t position, char& c);
// Platform Revision: "1"-"3"; then "0" or "1" ("0" only after "3"); then "0", or "A" after
// "10" and "B" after "11" (lower case taken as upper case).
bool RevisionCharacter(const char* value, size_t position, char& c);
// A complete revision that the typing rules allow.
bool RevisionComplete(const char* value, size_t length);

struct TextEditor {
  char* value = nullptr;  // the item's new-value buffer, at least width + 1 bytes
  size_t width = 0;
  size_t length = 0;
  size_t cursor = 0;
  size_t loaded = 0;   // length taken from the old value when the screen opened
  bool typed = false;  // a key changed the value since the screen opened
  CharFilter filter = AnyCharacter;
};

// The new value starts as the old value up to its first character outside lowest-7Eh and
// up to the width; the cursor at the first character.
void StartTextEditor(TextEditor& ed, char* buffer, const char* old, size_t width, char lowest,
                     CharFilter filter);
// Starts again from the old value (after a save) without forgetting that keys were typed.
void RestartTextEditor(TextEditor& ed, const char* old, char lowest);

// Printable keys overwrite at the cursor (not at the width), Left/Right move within the
// value, Backspace deletes before the cursor and marks the new end with FFh.
EditResult TextEditorKey(TextEditor& ed, const Key& k);

// Which characters a two-character code takes.
struct CodeRules {
  const char* firstCharacters;
  // The second character after `first` (may upper-case it); false refuses it.
  bool (*second)(char first, char& c);
};

bool ChannelIdSecond(char first, char& c);
bool WallPaperSecond(char first, char& c);
inline constexpr CodeRules kChannelIdRules{"01", ChannelIdSecond};
inline constexpr CodeRules kWallPaperRules{"01234", WallPaperSecond};

inline constexpr size_t kCodeWidth = 2;

struct CodeEditor {
  char value[kCodeWidth]{kEmptyMark, kEmptyMark};
  size_t length = 0;
  size_t cursor = 0;
  const CodeRules* rules = nullptr;
};

// Starts with the stored two characters when both are 21h-7Eh, otherwise empty.
void StartCodeEditor(CodeEditor& ed, const CodeRules& rules, char hi, char lo);
// A first character clears the second, which must then be typed again under the rules of
// the new first one: the code on screen is never one the rules refuse (say "4C").
EditResult CodeEditorKey(CodeEditor& ed, const Key& k);

}  // namespace pelm
