/*
 * Compares each fed key with the next expected one and remembers only how many have matched; the
 * key text is not copied, so it must outlive the matcher.
 */
#include "common/ui/hidden_sequence.h"

#include "common/text.h"

namespace pit::ui {

bool HiddenSequence::Matches(char c, size_t index) const {
  if (c == '\0') return false;
  const char want = keys_[index];
  return rules_.ignoreCase ? ToUpper(c) == ToUpper(want) : c == want;
}

HiddenSequence::Step HiddenSequence::Feed(char c) {
  if (length_ == 0) return Step::kOutside;
  if (Matches(c, matched_)) {
    if (++matched_ < length_) return Step::kTyping;
    matched_ = 0;
    return Step::kComplete;
  }
  const bool wasTyping = matched_ > 0;
  matched_ = 0;
  // For the sequence AB typed as A, A, B, the second A restarts the match and B completes it.
  if (rules_.restartOnFirst && Matches(c, 0)) {
    matched_ = 1;
    if (matched_ == length_) {
      matched_ = 0;
      return Step::kComplete;
    }
    return Step::kTyping;
  }
  return wasTyping ? Step::kBroken : Step::kOutside;
}

}  // namespace pit::ui
