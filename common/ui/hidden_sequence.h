// The matcher of a hidden key sequence typed at a menu prompt (the access code of a hidden
// menu): keys are fed one at a time and the matcher tells what each did to the sequence.
// Which keys reach it, and what a broken sequence does to the screen, are the menu's.
#pragma once

#include <cstddef>

namespace pit::ui {

class HiddenSequence {
 public:
  struct Rules {
    bool ignoreCase;      // letters match in either case
    bool restartOnFirst;  // a wrong key that is the first of the sequence starts it again
  };

  enum class Step : unsigned char {
    kOutside,   // no sequence was under way and the key does not start one
    kTyping,    // the key starts or continues the sequence
    kBroken,    // the key broke the sequence under way (it starts no new one)
    kComplete,  // the key completed it; the matcher starts from nothing again
  };

  constexpr HiddenSequence(const char* keys, size_t length, Rules rules)
      : keys_(keys), length_(length), rules_(rules) {}

  // One key; an extended key is fed as the character 0 and matches nothing.
  Step Feed(char c);
  bool InProgress() const { return matched_ > 0; }
  void Reset() { matched_ = 0; }

 private:
  bool Matches(char c, size_t index) const;

  const char* keys_;
  size_t length_;
  Rules rules_;
  size_t matched_ = 0;
};

}  // namespace pit::ui
