// The argument vector of a DOS program, cut from the command tail that DOS leaves in the
// program segment prefix (a length byte at 80h, the text from 81h, ended by CR).
#pragma once

#include <cstddef>

namespace dos {

// The tail holds at most 127 characters: 64 words of one character and a blank each.
inline constexpr int kMaxArguments = 64;
inline constexpr size_t kTailCapacity = 128;

struct Arguments {
  int argc = 0;
  char* argv[kMaxArguments + 2] = {};  // the program name, the words, a null pointer
  char text[kTailCapacity + 1] = {};   // the words, each zero-terminated
};

// Splits `tail` (`length` bytes; a CR or zero byte ends it early) as the DOS C run-times
// do: blanks and tabs separate words, a pair of double quotes keeps blanks inside a word
// and is not part of it. argv[0] is `program` (the program's path from its environment, or
// "" when DOS gives none); argv[argc] is null.
void SplitCommandTail(const char* tail, size_t length, const char* program, Arguments& out);

}  // namespace dos
