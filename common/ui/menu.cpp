#include "common/ui/menu.h"

namespace pit::ui {

namespace {

// Steps back one cell and blanks it (the echo of Backspace).
void EraseBefore(Console& console) {
  int column = 0, row = 0;
  console.GetCursor(column, row);
  console.SetCursor(column - 1, row);
  console.BlankCell();
}

}  // namespace

bool ReadRestOfSequence(Console& console, HiddenSequence& sequence, Key (*readKey)(Console&)) {
  for (;;) {
    switch (sequence.Feed(readKey(console).Char())) {
      case HiddenSequence::Step::kComplete:
        return true;
      case HiddenSequence::Step::kTyping:
        continue;
      default:
        return false;
    }
  }
}

MenuChoice ReadMenuChoice(Console& console, const char* allowed, HiddenSequence* hidden) {
  MenuChoice result;
  char choice = 0;
  for (int keys = 0; keys < kMenuChoiceKeyLimit; ++keys) {
    const Key k = ReadKey(console);
    // Fed before the other tests, so the key that completes the sequence is not also taken as a
    // choice.
    if (hidden != nullptr && hidden->Feed(k.Char()) == HiddenSequence::Step::kComplete) {
      result.answer = MenuAnswer::kHiddenSequence;
      return result;
    }
    if (k.extended) continue;
    if (k.Is(key::kEsc)) {
      result.answer = MenuAnswer::kEscape;
      return result;
    }
    if (k.Is(key::kEnter)) {
      if (choice == 0) continue;
      result.answer = MenuAnswer::kChosen;
      result.choice = choice;
      return result;
    }
    if (k.Is(key::kBackspace)) {
      // Only an echoed choice is erased; otherwise the cursor would back into the prompt.
      if (choice != 0) EraseBefore(console);
      choice = 0;
      continue;
    }
    if (choice == 0 && Contains(allowed, k.Char())) {
      choice = ToUpper(k.Char());
      console.PutChar(choice);
    }
  }
  // Ignored keys count towards the limit too; a choice not yet confirmed is dropped.
  return result;
}

}  // namespace pit::ui
