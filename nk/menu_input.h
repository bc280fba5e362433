// The input routines of nk's menus (both engines) on the shared editors of common/ui, with
// nk's own rules and echo: the character choice (also paged, for the two-character
// codes) and the string editor (also the PCID editor with its live limit). The menu choice
// is pit::ui::ReadMenuChoice.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/catalogue.h"
#include "common/console.h"
#include "common/ui/choice_editor.h"
#include "common/ui/hidden_sequence.h"
#include "common/ui/label_list.h"

namespace nk {

// The hidden sequence that opens the Advance Menu from the Basic Menu prompt: one
// punctuation character, then three letters (either case), typed one after another; a wrong
// key that is the first of the sequence starts it again. An access code is no constant of
// the source: it is the build setting PIT_NK_ADVANCE_SEQUENCE (CMake cache, default "*ADV",
// see docs/tools/nk.md, "Menus and keys").
inline constexpr char kHiddenSequence[] = PIT_NK_ADVANCE_SEQUENCE;
inline constexpr size_t kHiddenSequenceLength = sizeof kHiddenSequence - 1;
static_assert(kHiddenSequenceLength == 4);
inline constexpr pit::ui::HiddenSequence::Rules kHiddenSequenceRules{true, true};

// A character field of up to three positions at (column, row), pre-filled with the current
// value and typed over from its first position.
struct ChoiceField {
  pit::ui::ChoiceEditor ed;
  int column = 1;
  int row = 1;
};

// A field of `width` positions that takes the characters of `allowed` (upper-cased).
ChoiceField CharacterField(const char* stored, int width, const char* allowed, int column, int row);

// The two-digit field of a code: a first digit empties the second, and each digit is taken
// only when the code can still be, or is, one of the item's values (after "0" a Wall Paper
// takes only "0" or "C"-"F", after "4" only a digit).
ChoiceField CodeField(const char* stored, const pit::FeatureItem& item, int column, int row);

enum class ChoiceAnswer { kAccepted, kEscape, kPageTurned };

// Reads keys into the field, writing it again after each: Enter accepts once every position
// is filled, Esc leaves, Backspace empties the position before the cursor. With `pages`, the
// page keys turn its page (kPageTurned; the cursor goes back to the first position); a page
// key with no page to show is ignored.
ChoiceAnswer ReadCharacterChoice(pit::Console& console, ChoiceField& field,
                                 pit::ui::PagedList* pages = nullptr);

// The string editor's trailer after the field: closes the bracket and wipes what a
// deletion left behind.
inline constexpr char kFieldTrailer[] = "]                      ";
// Typed characters that go into a text.
inline constexpr uint8_t kFirstTypedCode = 26;
inline constexpr uint8_t kLastTypedCode = 122;

// PCID editor: the limit follows the second character; after each key "%d(%d) " (limit,
// cursor position from 1) is shown at column 25 of row 2.
inline constexpr int kPcidLiveColumn = 25;
inline constexpr int kPcidLiveRow = 2;
int PcidEditLimit(const char* text);

enum class EditAnswer { kAccepted, kEscape };

// String editor on `text` (zero-terminated, capacity bytes) at (column, row): starts with
// the text as it is and the cursor on its first character. Typed characters (codes 26 to
// 122) overwrite at the cursor while the cursor is below the limit; Backspace deletes
// before the cursor, Del at it; Left and Right move; Enter accepts a non-empty text; ESC
// leaves. The limit is `max`, or PcidEditLimit with `pcid` set.
EditAnswer EditString(pit::Console& console, char* text, size_t capacity, int max, int column,
                      int row, bool pcid = false);

}  // namespace nk
