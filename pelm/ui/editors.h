// PELM's rules for the shared editors of its item screens: the text editor (identity
// strings, PCID, Platform Revision) and the short-field editor of the selection and
// two-character code screens (Channel ID, Wall Paper). The item screens draw what
// the editors hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/catalogue.h"
#include "common/ui/choice_editor.h"
#include "common/ui/text_editor.h"
#include "pelm/ui/screen.h"

namespace pelm {

using pit::ui::ChoiceEditor;
using pit::ui::EditResult;
using pit::ui::TextEditor;

// Platform Revision: "1"-"3"; then "0" or "1" ("0" only after "3"); then "0", or "A" after
// "10" and "B" after "11" (lower case taken as upper case).
bool RevisionCharacter(const char* value, size_t position, char& c);
// A complete revision that the typing rules allow.
bool RevisionComplete(const char* value, size_t length);

// Printable characters as typed; a deletion marks the freed end with FFh.
inline constexpr pit::ui::TextRules kTextRules = pit::ui::kPrintableText;
// The PCID and DMI string editors: "a"-"f" become "A"-"F".
inline constexpr pit::ui::TextRules kPcidTextRules{0x20, 0x7E, pit::ui::HexLettersUpper,
                                                   kEmptyMark, false, false, nullptr};
inline constexpr pit::ui::TextRules kRevisionTextRules{0x20, 0x7E, RevisionCharacter,
                                                       kEmptyMark, false, false, nullptr};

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

// A code editor: the stored two characters when both are 21h-7Eh, otherwise empty (FFh). A
// first character clears the second, which must then be typed again under the rules of the
// new first one: the code on screen is never one the rules refuse (say "4C"). Backspace
// moves the second character forward; Left and Right move between the two.
void StartCodeEditor(ChoiceEditor& ed, const CodeRules& rules, char hi, char lo);

// A selection editor: the item's value, replaced by every key among its values.
void StartSelectionEditor(ChoiceEditor& ed, const pit::FeatureItem& item, char value);

}  // namespace pelm
