// Table-driven menus and their loops. A menu is a table of entries (a key and what it
// opens, offered always or only where a test of the session says so), a routine that draws
// it, and one of two loops:
// - the key menu acts on a single key at once (a menu of "<0> ... <ESC>" lines);
// - the choice menu reads a typed choice at its prompt, echoed and confirmed with Enter.
// Both leave with Esc, or at once when the session says the program ends. The Session type is
// the tool's own state of a menu run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/console.h"
#include "common/table.h"
#include "common/text.h"
#include "common/ui/hidden_sequence.h"
#include "common/ui/keys.h"

namespace pit::ui {

template <class Session>
struct MenuEntry {
  char key;                                   // upper case; typed letters match either case
  void (*open)(Session&);
  bool (*offered)(const Session&) = nullptr;  // nullptr: offered always
};

// The entry that `key` opens in this session; nullptr when none does.
template <class Session>
const MenuEntry<Session>* FindMenuEntry(Table<MenuEntry<Session>> entries, char key,
                                        const Session& s) {
  const char upper = ToUpper(key);
  for (const MenuEntry<Session>& e : entries)
    if (e.key == upper && (e.offered == nullptr || e.offered(s))) return &e;
  return nullptr;
}

enum class MenuExit : uint8_t { kEscape, kEnded };

// ---------------------------------------------------------------------------------------
// Key menus

template <class Session>
struct KeyMenu {
  void (*draw)(Session&);
  Table<MenuEntry<Session>> entries;
  // Sees every plain key before the entries (and the extended ones too, with
  // interceptExtended); true when it took the key (a hidden sequence).
  bool (*intercept)(Session&, const Key&) = nullptr;
  // True when the program ends: the loop returns at once.
  bool (*ended)(const Session&) = nullptr;
  // How the menu reads its keys: ReadKey, or ReadKeyWithScan where the tool takes the scan
  // code with the key.
  Key (*readKey)(Console&) = ReadKey;
  bool redrawBeforeEveryKey = false;  // drawn before each key, not only after an entry
  bool interceptExtended = false;     // a hidden sequence may start with an extended key (F1)
};

// Draws the menu, then reads keys: Esc leaves, extended keys are ignored, an offered entry
// is opened and the menu drawn again; other keys are ignored without a redraw (unless the
// menu is drawn before every key).
template <class Session>
MenuExit RunKeyMenu(Session& s, Console& console, const KeyMenu<Session>& menu) {
  const auto ended = [&] { return menu.ended != nullptr && menu.ended(s); };
  bool draw = true;
  for (;;) {
    if (draw || menu.redrawBeforeEveryKey) menu.draw(s);
    draw = false;
    const Key k = menu.readKey(console);
    if (k.Is(key::kEsc)) return MenuExit::kEscape;
    if (k.extended && !menu.interceptExtended) continue;
    if (menu.intercept != nullptr && menu.intercept(s, k)) {
      if (ended()) return MenuExit::kEnded;
      continue;
    }
    if (k.extended) continue;
    const MenuEntry<Session>* e = FindMenuEntry(menu.entries, k.Char(), s);
    if (e == nullptr) continue;
    e->open(s);
    if (ended()) return MenuExit::kEnded;
    draw = true;
  }
}

// Reads the rest of a hidden sequence the menu has begun (by a key that leads into it, or by
// feeding it its first key): each key is compared as it comes; true when the sequence is
// complete, false at the first key that is not its next one.
bool ReadRestOfSequence(Console& console, HiddenSequence& sequence, Key (*readKey)(Console&));

// ---------------------------------------------------------------------------------------
// Choice menus

// A menu prompt gives up after this many keys without a choice (the menu is drawn again).
inline constexpr int kMenuChoiceKeyLimit = 100;

enum class MenuAnswer : uint8_t { kChosen, kEscape, kHiddenSequence, kNoChoice };

struct MenuChoice {
  MenuAnswer answer = MenuAnswer::kNoChoice;
  char choice = 0;  // upper case, when chosen
};

// The choice at the cursor: a character of `allowed` is echoed upper-cased and becomes the
// choice (one at most; Backspace erases it), Enter accepts a present choice, Esc leaves.
// Every key also goes to `hidden` (when given): the sequence typed at the prompt answers
// kHiddenSequence. Extended keys are no characters here and are ignored.
MenuChoice ReadMenuChoice(Console& console, const char* allowed, HiddenSequence* hidden);

template <class Session>
struct ChoiceMenu {
  void (*draw)(Session&);                  // the whole menu, from a cleared screen
  const char* (*allowed)(const Session&);  // the characters the prompt takes
  Table<MenuEntry<Session>> entries;
  HiddenSequence* hidden = nullptr;        // the hidden sequence of this prompt, if any
  void (*openHidden)(Session&) = nullptr;  // what the hidden sequence opens
  bool (*ended)(const Session&) = nullptr;
};

// Draws the menu and reads a choice, again and again: Esc leaves, a choice opens its entry,
// the hidden sequence opens what it opens; the menu is drawn before every choice.
template <class Session>
MenuExit RunChoiceMenu(Session& s, Console& console, const ChoiceMenu<Session>& menu) {
  for (;;) {
    if (menu.ended != nullptr && menu.ended(s)) return MenuExit::kEnded;
    menu.draw(s);
    if (menu.hidden != nullptr) menu.hidden->Reset();
    const MenuChoice choice = ReadMenuChoice(console, menu.allowed(s), menu.hidden);
    switch (choice.answer) {
      case MenuAnswer::kEscape:
        return MenuExit::kEscape;
      case MenuAnswer::kHiddenSequence:
        if (menu.openHidden != nullptr) menu.openHidden(s);
        break;
      case MenuAnswer::kChosen:
        if (const MenuEntry<Session>* e = FindMenuEntry(menu.entries, choice.choice, s)) e->open(s);
        break;
      case MenuAnswer::kNoChoice:
        break;
    }
  }
}

}  // namespace pit::ui
