/*
 * Reads keys for the menu prompts, the short character fields and the string editor, echoing on
 * the console as it goes. ReadOneKey folds the two codes of an extended key into one Key, and the
 * three input loops are built on it. Each loop changes the caller's buffer or its own result key
 * by key, and hands back an answer that tells how the input ended. Leaving with ESC does not undo
 * what was typed, so a caller that wants the old value must edit a copy.
 */
#include "nk/flashblock/menu_input.h"

#include "common/pcid.h"
#include "common/text.h"

namespace nk {

namespace {

// One key press: the character, or the scan code of an extended key.
struct Key {
  uint8_t code = 0;
  bool extended = false;
};

// PgDn, for example, arrives as kExtended followed by 51h and comes back as code 51h with
// `extended` set, which is what tells it from a typed "Q".
Key ReadOneKey(pit::Console& console) {
  Key k;
  k.code = console.ReadKey();
  if (k.code == pit::key::kExtended) {
    k.extended = true;
    k.code = console.ReadKey();
  }
  return k;
}

using pit::Length;

char UpperCase(char c) { return pit::ToUpper(c); }
bool InSet(const char* set, char c) { return pit::Contains(set, c); }

// Steps back one cell and blanks it (the echo of Backspace).
void EraseBefore(pit::Console& console) {
  int column = 0, row = 0;
  console.GetCursor(column, row);
  console.SetCursor(column - 1, row);
  console.BlankCell();
}

// Follows the keys typed at a prompt against kHiddenSequence.
class SequenceWatch {
 public:
  bool Complete(const Key& k) {
    const char c = k.extended ? 0 : UpperCase(static_cast<char>(k.code));
    if (c != 0 && c == kHiddenSequence[matched_]) {
      ++matched_;
    } else {
      // The key that breaks a run may itself start a new one, so typing the first character twice
      // still leaves one match. An extended key has c = 0 and resets the count.
      matched_ = (c != 0 && c == kHiddenSequence[0]) ? 1 : 0;
    }
    if (matched_ < kHiddenSequenceLength) return false;
    matched_ = 0;
    return true;
  }

 private:
  size_t matched_ = 0;
};

}  // namespace

MenuChoice ReadMenuChoice(pit::Console& console, const char* allowed, bool hiddenSequence) {
  MenuChoice result;
  SequenceWatch watch;
  char choice = 0;
  // Ignored keys count towards the limit as well; an extended key counts once although it sends
  // two codes.
  for (int keys = 0; keys < kMenuChoiceKeyLimit; ++keys) {
    const Key k = ReadOneKey(console);
    // The watch sees the key before any other test, so extended keys reach it and break a run. A
    // key that does not complete the sequence is still handled as normal input below.
    if (hiddenSequence && watch.Complete(k)) {
      result.answer = MenuAnswer::kAdvanceMenu;
      return result;
    }
    if (k.extended) continue;
    const char c = static_cast<char>(k.code);
    if (k.code == pit::key::kEsc) {
      result.answer = MenuAnswer::kEscape;
      return result;
    }
    if (k.code == pit::key::kEnter) {
      if (choice == 0) continue;
      result.answer = MenuAnswer::kChosen;
      result.choice = choice;
      return result;
    }
    if (k.code == pit::key::kBackspace) {
      if (choice != 0) EraseBefore(console);
      choice = 0;
      continue;
    }
    // Once a choice is present, further characters are ignored until Backspace clears it.
    if (choice == 0 && InSet(allowed, c)) {
      choice = UpperCase(c);
      console.PutChar(choice);
    }
  }
  // The key limit was reached, and the answer is still its default, kNoChoice.
  return result;
}

// Only the characters within the width count; the screen positions are not compared.
bool SameChoiceText(const ChoiceField& a, const ChoiceField& b) {
  if (a.width != b.width) return false;
  for (int i = 0; i < a.width; ++i)
    if (a.text[i] != b.text[i]) return false;
  return true;
}

ChoiceAnswer ReadCharacterChoice(pit::Console& console, ChoiceField& field, const char* allowed,
                                 PageKey pageKey, const CodeRule* rule) {
  // Typing starts at the first position although the field is pre-filled, so with "12" stored, "3"
  // and Enter give "32".
  int pos = 0;
  console.SetCursor(field.column, field.row);
  for (;;) {
    const Key k = ReadOneKey(console);
    // The page codes stand for PgDn / PgUp and for the letters that share them.
    if (pageKey == PageKey::kNext && k.code == kNextPageCode) return ChoiceAnswer::kNextPage;
    // The page tests come before extended keys are dropped, because PgUp and PgDn arrive as such.
    // Only the code is compared: "I" (49h) turns the page, while "i" (69h) goes on to the test
    // against `allowed`.
    if (pageKey == PageKey::kPrevious && k.code == kPreviousPageCode) return ChoiceAnswer::kPreviousPage;
    if (k.extended) continue;
    const char c = static_cast<char>(k.code);
    if (k.code == pit::key::kEsc) return ChoiceAnswer::kEscape;
    if (k.code == pit::key::kEnter) {
      bool complete = true;
      // Backspace leaves a zero in the position it erased, so Enter is ignored until that position
      // is typed again.
      for (int i = 0; i < field.width; ++i) complete = complete && field.text[i] != 0;
      if (complete && rule && rule->item && !SameChoiceText(field, rule->kept))
        complete = pit::CodeAccepted(*rule->item, field.text[0], field.text[1], pit::kPcidLayout);
      if (complete) return ChoiceAnswer::kAccepted;
      continue;
    }
    if (k.code == pit::key::kBackspace) {
      if (pos == 0) continue;
      field.text[--pos] = 0;
      EraseBefore(console);
      continue;
    }
    if (pos < field.width && InSet(allowed, c)) {
      field.text[pos++] = UpperCase(c);
      console.PutChar(UpperCase(c));
    }
  }
}

int PcidEditLimit(const char* text) {
  // Version "01" texts have 17 characters, "02" texts 18, every later version 25.
  constexpr int kVersion1Length = 17, kVersion2Length = 18, kFullLength = 25;
  // Tested first so that text[1] is not read behind the terminator of an empty text.
  if (text[0] == 0) return kFullLength;
  if (text[1] == '1') return kVersion1Length;
  if (text[1] == '2') return kVersion2Length;
  return kFullLength;
}

EditAnswer EditString(pit::Console& console, char* text, size_t capacity, int max, int column,
                      int row, bool pcid) {
  if (capacity == 0) return EditAnswer::kEscape;
  // Keeps one byte for the terminator: with capacity 26, a `max` of 34 becomes 25.
  if (static_cast<size_t>(max) >= capacity) max = static_cast<int>(capacity - 1);
  // From here on pos <= length holds and text[length] is the terminating zero; each branch below
  // must keep both true.
  size_t length = Length(text);
  size_t pos = 0;
  console.SetCursor(column, row);
  for (;;) {
    const Key k = ReadOneKey(console);
    // Worked out again for each key, because editing the second character of a PCID changes its
    // limit. A lower limit stops further typing but does not shorten the text.
    const int limit = pcid ? PcidEditLimit(text) : max;
    if (k.extended) {
      if (k.code == pit::key::kLeft && pos > 0) --pos;
      if (k.code == pit::key::kRight && pos < length) ++pos;
      if (k.code == pit::key::kDel && pos < length) {
        // The last step copies text[length], so the terminator moves down with the rest.
        for (size_t i = pos; i < length; ++i) text[i] = text[i + 1];
        --length;
      }
    } else if (k.code == pit::key::kEsc) {
      // ESC is 27 in ASCII and lies inside the typed range 26 to 122, so it has to be tested
      // before that range.
      return EditAnswer::kEscape;
    } else if (k.code == pit::key::kEnter) {
      if (text[0] != 0) return EditAnswer::kAccepted;
    } else if (k.code == pit::key::kBackspace) {
      if (pos > 0) {
        for (size_t i = pos - 1; i < length; ++i) text[i] = text[i + 1];
        --length;
        --pos;
      }
    } else if (k.code >= kFirstTypedCode && k.code <= kLastTypedCode) {
      const int cap = limit < max ? limit : max;
      if (static_cast<int>(pos) < cap && pos + 1 < capacity) {
        text[pos] = static_cast<char>(k.code);
        // Only typing at the end lengthens the text. In "ABC" with the cursor on "B", an "X" gives
        // "AXC" and the length stays 3.
        if (pos == length) text[++length] = 0;
        ++pos;
      }
    }
    // The field again, its trailer wiping what a deletion left, the cursor back in place.
    console.SetCursor(column, row);
    console.StdWrite(text, length);
    console.StdWrite(kFieldTrailer, sizeof kFieldTrailer - 1);
    if (pcid) {
      console.SetCursor(kPcidLiveColumn, kPcidLiveRow);
      // The limit is computed again after the edit: a text starting "02" with the cursor on its
      // third character shows "18(3) ".
      console.StdPrintf("%d(%d) ", PcidEditLimit(text), static_cast<int>(pos) + 1);
    }
    console.SetCursor(column + static_cast<int>(pos), row);
  }
}

}  // namespace nk
