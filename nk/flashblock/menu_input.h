// The input routines of the flash-block menus: menu choice, character choice (also paged)
// and the string editor (also the PCID editor with its live limit). They read keys from
// the console and echo on it; what is typed lands in the caller's buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/catalogue.h"
#include "common/console.h"

namespace nk {

// The hidden sequence that opens the Advance Menu from the Basic Menu prompt: one
// punctuation character, then three letters (either case), typed one after another. An
// access code is no constant of the source: it is the build setting
// PIT_NK_ADVANCE_SEQUENCE (CMake cache, default "*ADV", see the README's operator notes).
#ifndef PIT_NK_ADVANCE_SEQUENCE
#error "PIT_NK_ADVANCE_SEQUENCE is set by the build (nk/CMakeLists.txt)"
#endif
inline constexpr char kHiddenSequence[] = PIT_NK_ADVANCE_SEQUENCE;
inline constexpr size_t kHiddenSequenceLength = sizeof kHiddenSequence - 1;
static_assert(kHiddenSequenceLength == 4);

// A menu prompt gives up after this many keys without a choice (the menu redraws).
inline constexpr int kMenuChoiceKeyLimit = 100;

enum class MenuAnswer { kChosen, kEscape, kAdvanceMenu, kNoChoice };

struct MenuChoice {
  MenuAnswer answer = MenuAnswer::kNoChoice;
  char choice = 0;  // upper case, when chosen
};

// Menu choice at the cursor: a character of `allowed` is echoed upper-cased and becomes
// the choice (one at most; Backspace erases it), Enter accepts a present choice, ESC
// leaves. With `hiddenSequence` set, kHiddenSequence typed at the prompt answers kAdvanceMenu.
// Extended keys are no characters here and are ignored.
MenuChoice ReadMenuChoice(pit::Console& console, const char* allowed, bool hiddenSequence);

// A character field of up to 3 positions at (column, row), pre-filled with the current
// value, typed over from its first position.
inline constexpr int kMaxChoiceWidth = 3;
struct ChoiceField {
  char text[kMaxChoiceWidth + 1] = {};
  int width = 1;
  int column = 1;
  int row = 1;
};

enum class ChoiceAnswer { kAccepted, kEscape, kNextPage, kPreviousPage };

// The page key a paged choice answers: PgDn on the first page, PgUp on the second. The
// other one has no page to show and is ignored like any key outside the set.
enum class PageKey : uint8_t { kNone, kNext, kPrevious };

// Key codes of the paged choice: PgDn's scan code, which the letter "Q" shares, and
// PgUp's, which "I" shares.
inline constexpr uint8_t kNextPageCode = 0x51;
inline constexpr uint8_t kPreviousPageCode = 0x49;
static_assert(kNextPageCode == pit::key::kPgDn && kNextPageCode == 'Q');
static_assert(kPreviousPageCode == pit::key::kPgUp && kPreviousPageCode == 'I');

// A two-character code's rule for Enter: a code the catalogue accepts for `item`, or the
// pre-filled one (`kept`) unchanged, so Enter alone always keeps what is stored.
struct CodeRule {
  const pit::FeatureItem* item = nullptr;
  ChoiceField kept;
};

bool SameChoiceText(const ChoiceField& a, const ChoiceField& b);

// Character choice: characters of `allowed` overwrite the field from its first position
// (echoed upper-cased), Backspace erases the one before the cursor, Enter accepts once
// every position holds a character and `rule` (when given) agrees, ESC leaves.
// The page code of `pageKey` is answered as kNextPage / kPreviousPage.
ChoiceAnswer ReadCharacterChoice(pit::Console& console, ChoiceField& field, const char* allowed,
                                 PageKey pageKey, const CodeRule* rule = nullptr);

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
