// Board options: the settings of a board family in the "firmware" object of profile.json.
// A family declares each option once, with its name, type, default and help. The
// declarations check a profile when its machine is built (an option the family does not
// have, or a value of the wrong type or out of range, is a MachineError that names it),
// give the board builder typed values, and make the listing that `pcsim show` prints and
// the tables of docs/simulator.md (a test holds the page to them).
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "pcsim/profile.h"

namespace pcsim {

struct FlagOption {
  const char* name;
  bool fallback;
  const char* help;
};

struct NumberOption {
  enum class Shown { kHex, kDecimal };
  const char* name;
  uint32_t fallback;
  uint32_t max;  // the largest value accepted; hex values are shown with as many digits
  Shown shown;
  const char* help;
  // Listed in place of the default when the builder works the default out itself.
  const char* fallback_text = nullptr;
};

struct TextOption {
  const char* name;
  const char* fallback;
  const char* help;
};

using BoardOption = std::variant<const FlagOption*, const NumberOption*, const TextOption*>;

// The values a builder reads: the profile's, or the default. The profile has been checked
// against the declarations when the machine was built.
bool OptionValue(const Profile& profile, const FlagOption& option);
uint32_t OptionValue(const Profile& profile, const NumberOption& option);
std::string OptionValue(const Profile& profile, const TextOption& option);
// The profile's value, or nothing when the option is not set.
std::optional<uint32_t> OptionIfSet(const Profile& profile, const NumberOption& option);

// Options every machine has, whatever its board (memory size).
const std::vector<BoardOption>& MachineOptions();
extern const NumberOption kExtendedMemoryOption;

// MachineError for the first option of `firmware` that is not one of `options` or
// MachineOptions(), or whose value does not fit its declaration.
void CheckOptions(const std::vector<BoardOption>& options, const Profile& profile);

// The listing of `pcsim show`: every option with the value this machine uses and the default.
void ShowOptions(const std::vector<BoardOption>& options, const Profile& profile, std::ostream& out);
// A Markdown table of these options (option, values, default, meaning), as docs/simulator.md holds
// it; MachineOptions() have a table of their own.
std::string OptionsMarkdown(const std::vector<BoardOption>& options);

}  // namespace pcsim
