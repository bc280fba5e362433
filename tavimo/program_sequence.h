// Program mode: the dialogue that programs a notebook's identity. Table boards choose the
// model from the model table by board ID; P/N boards find it by the typed product number.
#pragma once

#include <cstdint>

#include "tavimo/tavimo_state.h"

namespace tavimo {

// How a sequence ends: with its verdict for the main flow, or by ending the program at once
// with a status (a failed model, serial or asset-tag write on a table board; verify).
struct SequenceEnd {
  enum Kind : uint8_t { kSuccess, kFailure, kEndProgram };
  Kind kind;
  uint8_t exitStatus;
};

SequenceEnd ProgramTableBoard(TavimoState& s);
SequenceEnd ProgramPnBoard(TavimoState& s);

// The search key of a typed product number: the text up to its first "#" after any
// leading "#" characters. Empty when there is none.
void ProductNumberKey(const char* typed, char* key, size_t capacity);

}  // namespace tavimo
