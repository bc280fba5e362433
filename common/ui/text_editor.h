// The one-line text editor behind the item screens, as a key-by-key state machine without
// drawing: the screen draws what it holds after each key. What a tool's editor takes and how
// it deletes are its rules (TextRules); what Enter accepts is the screen's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/ui/keys.h"

namespace pit::ui {

enum class EditResult : uint8_t { kContinue, kEnter, kEsc };

// Decides whether the key `c` may go to `position` of `value`, and may change it
// (upper-casing); false refuses the key.
using CharFilter = bool (*)(const char* value, size_t position, char& c);

// Any character as it is.
bool AnyCharacter(const char* value, size_t position, char& c);
// "a"-"f" stored as "A"-"F" (the PCID editors).
bool HexLettersUpper(const char* value, size_t position, char& c);

struct TextRules {
  uint8_t firstTyped;  // plain key codes that are typed into the text
  uint8_t lastTyped;
  CharFilter filter;
  char endMark;        // what a deletion leaves at the freed end of the value
  bool zeroTerminated; // a zero byte follows the value whenever it grows (endMark 0 then)
  bool deleteKey;      // extended Del deletes at the cursor (the following ones move up)
  // The live limit of the text as it stands (the PCID form its version calls for), below
  // the width; nullptr when the width alone limits it.
  size_t (*limit)(const char* value);
};

// Typed characters are 20h-7Eh, a deletion marks the end with FFh, Del does nothing.
inline constexpr TextRules kPrintableText{0x20, 0x7E, AnyCharacter, '\xFF', false, false, nullptr};

struct TextEditor {
  char* value = nullptr;  // at least width + 1 bytes
  size_t width = 0;
  size_t length = 0;
  size_t cursor = 0;
  size_t loaded = 0;   // length taken from the stored value when the editor started
  bool typed = false;  // a key changed the value since then
  TextRules rules = kPrintableText;
};

// The value starts as `stored` up to its first character outside lowest-7Eh and up to the
// width, terminated; the cursor on its first character.
void StartTextEditor(TextEditor& ed, char* buffer, const char* stored, size_t width, char lowest,
                     const TextRules& rules);
// Starts again from a stored value (after a save) without forgetting that keys were typed.
void RestartTextEditor(TextEditor& ed, const char* stored, char lowest);
// The value as it stands in the buffer, zero-terminated, its length its characters up to the
// first zero byte; the cursor on its first character.
void EditTextInPlace(TextEditor& ed, char* buffer, size_t width, const TextRules& rules);

// Typed keys overwrite at the cursor below the limit and extend the value; Left and Right
// move within the value; Backspace deletes before the cursor and Del (when the rules have
// it) at the cursor, the characters after moving up and the freed end marked.
EditResult TextEditorKey(TextEditor& ed, const Key& k);

}  // namespace pit::ui
