#include "tavimo/tavimo_state.h"

#include <cstdarg>

namespace tavimo {

void Print(TavimoState& s, const char* format, ...) {
  va_list args;
  va_start(args, format);
  s.platform.out.VPrintf(format, args);
  va_end(args);
}

}  // namespace tavimo
