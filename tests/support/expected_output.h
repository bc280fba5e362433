// Expected-output files: the bytes a tool prints, kept in the source tree (for example
// tests/lorq707/expected/help.txt) rather than copied into a test's source.
#pragma once

#include <string>

namespace pit_test {

// The whole file at `path`, relative to the top of the source tree. A missing file reads as
// a text that names it, so every comparison with it fails and says why.
std::string ExpectedOutput(const std::string& path);

// `actual` compared with the file at `path`. With PIT_UPDATE_EXPECTED=1 in the environment
// the file is written with `actual` first (then read the diff before committing it).
bool MatchesExpectedOutput(const std::string& actual, const std::string& path);

}  // namespace pit_test
