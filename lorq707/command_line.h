// The command line: argument 1 selects one option, compared as a whole word with exact
// case; the option runs and the program ends with its status.
#pragma once

#include "lorq707/lorq707_state.h"

namespace lorq707 {

// Result codes of the verified options; each is printed as a result line and returned.
inline constexpr int kResultSuccess = 0;
inline constexpr int kResultPcidInvalid = 2;
inline constexpr int kResultSerialFails = 3;
inline constexpr int kResultModelFails = 4;
inline constexpr int kResultSkuFails = 5;
inline constexpr int kResultUuidFails = 6;
inline constexpr int kResultCtFails = 7;

// Runs the option of argv[1] (argc >= 2). Returns the exit status; "/SetZNVer" opens the
// menus.
int RunCommandLine(Lorq707State& s, int argc, char** argv);

// Reads the first whitespace-free word of `arg` into `word` (capacity bytes with the
// terminator). False when the word does not fit; `word` is then empty.
bool ReadWord(const char* arg, char* word, size_t capacity);

enum class Collected : uint8_t { kValue, kMissing, kTooLong };

// The value of an option from the arguments after the argument index: words joined by one
// space, ending before the next argument that begins with "--". Into szOptionValue.
Collected CollectOptionValue(Lorq707State& s, int argc, char** argv);

// The first n characters of aEditBuffer are hex digits; otherwise the message is printed.
bool CheckHexDigits(Lorq707State& s, int n);

}  // namespace lorq707
