// What the dialogue reads: single keys without echo (an extended key read whole, as no
// answer), and typed lines, echoed with Backspace, their letters a-z upper-cased.
#pragma once

#include <cstddef>

#include "tavimo/tavimo_state.h"

namespace tavimo {

// Keys typed before the prompt are thrown away.
void DiscardTypedAhead(TavimoState& s);

// One key; 0 for an extended key.
char ReadAnswer(TavimoState& s);

// Y or y.
constexpr bool IsYes(char key) { return key == 'Y' || key == 'y'; }

// A line, upper-cased, cut to capacity - 1 characters. Returns its length.
size_t ReadTypedLine(TavimoState& s, char* text, size_t capacity);

// Room for a line checked against a limit: a line longer than any limit of the dialogue
// still shows as too long (at most kCheckedLineLength characters are kept).
inline constexpr size_t kCheckedLineLength = 79;

}  // namespace tavimo
