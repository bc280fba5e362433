#include "tavimo/dialogue_input.h"

#include "common/text.h"
#include "common/ui/keys.h"

namespace tavimo {

void DiscardTypedAhead(TavimoState& s) { s.platform.console.DiscardKeys(); }

char ReadAnswer(TavimoState& s) { return pit::ui::ReadKey(s.platform.console).Char(); }

size_t ReadTypedLine(TavimoState& s, char* text, size_t capacity) {
  const size_t n = s.platform.console.ReadLine(text, capacity);
  for (size_t i = 0; i < n; ++i) text[i] = pit::ToUpper(text[i]);
  return n;
}

}  // namespace tavimo
