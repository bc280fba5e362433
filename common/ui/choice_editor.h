// The editor of short fixed fields (one to three positions) behind the selection, choice and
// two-character code screens, as a key-by-key state machine without drawing. Which character
// each position takes, and how the keys move and delete, are the tool's rules (ChoiceRules).
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/catalogue.h"
#include "common/ui/keys.h"
#include "common/ui/text_editor.h"

namespace pit::ui {

inline constexpr size_t kMaxChoiceWidth = 3;

struct ChoiceRule {
  // Whether `c` may stand at `position` after the characters before it in `value` (may
  // upper-case it). `context` is the rule's own data.
  bool (*accepts)(const char* value, size_t position, char& c, const void* context);
  const void* context;
};

enum class ChoiceBackspace : uint8_t {
  kEraseBefore,  // the position before the cursor becomes empty, the cursor goes there
  kCloseGap,     // the characters after it move up, the last position becomes empty
  kIgnored,      // Backspace does nothing: what is typed can only be typed over
};

struct ChoiceRules {
  ChoiceRule rule;
  char empty;                  // what an empty position holds
  bool clearsFollowing;        // a typed character empties the positions after it
  bool stayAtLast;             // a key at the last position overwrites it again and again
  bool arrows;                 // Left and Right move between the filled positions
  ChoiceBackspace backspace;
};

struct ChoiceEditor {
  char value[kMaxChoiceWidth + 1]{};
  size_t width = 1;
  size_t cursor = 0;
  size_t typedAt = kNothingTyped;  // where the last key put a character; kNothingTyped
  ChoiceRules rules{};

  // Positions filled from the first one on, up to the first empty one.
  size_t Filled() const;
  bool Complete() const { return Filled() == width; }
};

// Starts with `stored` in the positions (empty ones as the rules mark them) and the cursor
// on the first; `value` is terminated after the width.
void StartChoiceEditor(ChoiceEditor& ed, size_t width, const char* stored, const ChoiceRules& rules);

// A character the rule takes goes to the cursor, which moves on (or stays at the last
// position); Backspace empties by the rules; with arrows, Left and Right move between the
// filled positions. Enter and Esc end the editing; every other key is ignored.
EditResult ChoiceEditorKey(ChoiceEditor& ed, const Key& k);

// Ready-made rules.
// One of the characters of the text at `context`, stored upper case.
bool CharacterOfSet(const char* value, size_t position, char& c, const void* context);
// One of the accepted characters of the feature item at `context` (pit::FeatureItem), as
// typed.
bool CatalogueCharacter(const char* value, size_t position, char& c, const void* context);
// A hex digit that keeps the code of the feature item at `context` (pit::FeatureItem) among
// the catalogue's values: the first one only when some value starts with it, the second
// only when the two make a value ("a"-"f" stored as "A"-"F"). After "0" a Wall Paper code
// takes only "0" or "C"-"F", after "4" only a digit.
bool CatalogueHexCode(const char* value, size_t position, char& c, const void* context);

}  // namespace pit::ui
