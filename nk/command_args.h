// The command-line arguments as both engines of nk read them.
#pragma once

#include "common/text.h"
#include "nk/nk_texts.h"

namespace nk {

// Argument `index`, or an empty text when it is missing.
inline const char* CommandArg(int argc, char** argv, int index) {
  return index < argc && argv[index] ? argv[index] : "";
}

// The version override of /SetZNVer: at most kVersionOverrideLength characters of `text`
// into `area`, the flag set. False, and nothing changed, for an empty text.
inline bool StoreVersionOverride(const char* text, char (&area)[kVersionOverrideLength + 1], bool& flag) {
  if (text[0] == '\0') return false;
  const size_t n = pit::CopyText(area, text, kVersionOverrideLength);
  area[n] = '\0';
  flag = true;
  return true;
}

}  // namespace nk
