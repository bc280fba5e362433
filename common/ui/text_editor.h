// The one-line text editor behind the item screens, as a key-by-key state machine without
// drawing: the screen draws what it holds after each key. What a tool's editor takes and how
// it deletes are its rules (TextRules); what Enter accepts is the screen's. A value either
// flows (it grows as it is typed and a deletion closes the gap) or is a field of fixed width
// overwritten in place (FixedField).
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
// Every character, letters stored upper case.
bool UpperCase(const char* value, size_t position, char& c);
// "0"-"9", "A"-"F", "a"-"f" as typed; nothing else.
bool HexDigitAsTyped(const char* value, size_t position, char& c);

// A field of fixed width edited in place: the cursor moves over the whole width, nothing
// moves up, a typed key overwrites and the last position takes every further one. Backspace
// blanks the cursor's position and then moves left, Del and the erase key blank it and move
// right.
struct FixedField {
  char eraseKey;                    // a plain key that erases as Del does; 0 for none
  char blank;                       // what Del leaves
  char (*erased)(size_t position);  // what Backspace and the erase key leave; nullptr: blank
};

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
  // A field of fixed width (the rules above about the end of the value then do not apply);
  // nullptr for a flowing value.
  const FixedField* fixed = nullptr;
};

// Typed characters are 20h-7Eh, a deletion marks the end with FFh, Del does nothing.
inline constexpr TextRules kPrintableText{0x20, 0x7E, AnyCharacter, '\xFF', false, false, nullptr};

inline constexpr size_t kNothingTyped = static_cast<size_t>(-1);

struct TextEditor {
  char* value = nullptr;  // at least width + 1 bytes (a fixed field: width)
  size_t width = 0;
  size_t length = 0;
  size_t cursor = 0;
  size_t loaded = 0;   // length taken from the stored value when the editor started
  bool typed = false;  // a key changed the value since then
  size_t typedAt = kNothingTyped;  // where the last key typed a character; kNothingTyped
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
// The `width` characters of the buffer as a fixed field (rules.fixed set), nothing added
// after them; the cursor on the first.
void EditFieldInPlace(TextEditor& ed, char* buffer, size_t width, const TextRules& rules);

// Typed keys overwrite at the cursor below the limit and extend the value; Left and Right
// move within the value; Backspace deletes before the cursor and Del (when the rules have
// it) at the cursor, the characters after moving up and the freed end marked. A fixed field
// takes the keys as FixedField says.
EditResult TextEditorKey(TextEditor& ed, const Key& k);

}  // namespace pit::ui
