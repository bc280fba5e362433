#include "pcsim/board_options.h"

#include "pcsim/extended_memory.h"
#include "pcsim/machine_error.h"
#include "pcsim/show_format.h"

namespace pcsim {

const NumberOption kExtendedMemoryOption{"extended_memory_bytes", kDefaultExtendedSize,
                                         static_cast<uint32_t>(kMaxExtendedSize),
                                         NumberOption::Shown::kDecimal,
                                         "size of the memory above 1 MiB in bytes"};

namespace {

// Joins one lambda per option type into a single visitor. A type added to BoardOption without a
// lambda in each visit fails to compile, which points to the places to extend.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

const char* NameOf(const BoardOption& option) {
  return std::visit([](const auto* o) { return o->name; }, option);
}

// Counts the hex digits of the largest value: FFh gives 2, 100h gives 3, and 0 still gives 1.
int HexDigits(uint32_t max) {
  int digits = 1;
  while (max >>= 4) ++digits;
  return digits;
}

std::string NumberText(const NumberOption& o, uint64_t value) {
  if (o.shown == NumberOption::Shown::kDecimal) return std::to_string(value);
  // The width comes from the maximum, not the value, so with a maximum of FFFFh the value 1Fh is
  // shown as 001Fh.
  return Format("%0*llXh", HexDigits(o.max), static_cast<unsigned long long>(value));
}

std::string Quoted(const std::string& text) {
  std::string quoted(1, '"');
  quoted += EscapedText(text);
  quoted += '"';
  return quoted;
}

// The values column: what the option accepts.
std::string ValuesText(const BoardOption& option) {
  return std::visit(Overloaded{[](const FlagOption*) { return std::string("true, false"); },
                               [](const NumberOption* o) { return "0-" + NumberText(*o, o->max); },
                               [](const TextOption*) { return std::string("text"); }},
                    option);
}

std::string DefaultText(const BoardOption& option) {
  return std::visit(
      Overloaded{[](const FlagOption* o) { return std::string(o->fallback ? "true" : "false"); },
                 [](const NumberOption* o) {
                   // A default the builder works out has no fixed number to show, so its text
                   // takes precedence over the fallback.
                   return o->fallback_text ? std::string(o->fallback_text) : NumberText(*o, o->fallback);
                 },
                 [](const TextOption* o) { return Quoted(o->fallback); }},
      option);
}

std::string HelpOf(const BoardOption& option) {
  return std::visit([](const auto* o) { return std::string(o->help); }, option);
}

// The profile's value as the listing shows it.
std::string ValueText(const BoardOption& option, const nlohmann::json& value) {
  // The conversions throw a JSON error on a value of another type, so the value must have passed
  // CheckValue.
  return std::visit(
      Overloaded{[&](const FlagOption*) { return std::string(value.get<bool>() ? "true" : "false"); },
                 [&](const NumberOption* o) { return NumberText(*o, value.get<uint64_t>()); },
                 [&](const TextOption*) { return Quoted(value.get<std::string>()); }},
      option);
}

MachineError Wrong(const std::string& name, const std::string& what) {
  return MachineError("profile.json: firmware." + EscapedText(name) + " " + what);
}

void CheckValue(const BoardOption& option, const nlohmann::json& value) {
  const std::string name = NameOf(option);
  std::visit(Overloaded{[&](const FlagOption*) {
                          if (!value.is_boolean()) throw Wrong(name, "has the wrong type");
                        },
                        [&](const NumberOption* o) {
                          if (!value.is_number_integer()) throw Wrong(name, "has the wrong type");
                          // JSON keeps signed and unsigned integers apart. Each is compared in its
                          // own type, so that -1 is refused as negative instead of turning into a
                          // huge unsigned number.
                          if (value.is_number_unsigned() ? value.get<uint64_t>() > o->max
                                                         : value.get<int64_t>() < 0 ||
                                                               value.get<int64_t>() > int64_t{o->max})
                            throw Wrong(name, "must be a number from 0 to " + NumberText(*o, o->max));
                        },
                        [&](const TextOption*) {
                          if (!value.is_string()) throw Wrong(name, "has the wrong type");
                        }},
             option);
}

// The machine's options are searched first, so a family option with the same name would never be
// found here.
const BoardOption* Find(const std::vector<BoardOption>& options, const std::string& name) {
  for (const std::vector<BoardOption>* list : {&MachineOptions(), &options})
    for (const BoardOption& option : *list)
      if (name == NameOf(option)) return &option;
  return nullptr;
}

}  // namespace

bool OptionValue(const Profile& profile, const FlagOption& option) {
  return profile.Option<bool>(option.name, option.fallback);
}

uint32_t OptionValue(const Profile& profile, const NumberOption& option) {
  // Read as 64 bits and then narrowed; nothing is lost because CheckValue has held the value to
  // the 32-bit maximum.
  return static_cast<uint32_t>(profile.Option<uint64_t>(option.name, option.fallback));
}

std::string OptionValue(const Profile& profile, const TextOption& option) {
  return profile.Option<std::string>(option.name, option.fallback);
}

std::optional<uint32_t> OptionIfSet(const Profile& profile, const NumberOption& option) {
  // Tells an option that is absent from one set to its default value, which OptionValue alone
  // cannot do.
  if (!profile.firmware.contains(option.name)) return std::nullopt;
  return OptionValue(profile, option);
}

const std::vector<BoardOption>& MachineOptions() {
  static const std::vector<BoardOption> options = {&kExtendedMemoryOption};
  return options;
}

void CheckOptions(const std::vector<BoardOption>& options, const Profile& profile) {
  for (const auto& [name, value] : profile.firmware.items()) {
    const BoardOption* option = Find(options, name);
    if (!option) {
      // The message names the accepted options, the family's own before the machine's, so that a
      // misspelt name can be put right from the error alone.
      std::string known;
      for (const std::vector<BoardOption>* list : {&options, &MachineOptions()})
        for (const BoardOption& o : *list) known += (known.empty() ? "" : ", ") + std::string(NameOf(o));
      throw Wrong(name, "is not an option of board \"" + profile.board + "\" (its options: " + known + ")");
    }
    CheckValue(*option, value);
  }
}

void ShowOptions(const std::vector<BoardOption>& options, const Profile& profile, std::ostream& out) {
  // The widths are minimums: a longer name or value pushes the rest of its row to the right and is
  // not cut.
  constexpr const char* kRow = "  %-23s %-17s %-17s %s\n";
  out << "\nboard options (the \"firmware\" object of profile.json):\n"
      << Format(kRow, "option", "this machine", "default", "meaning");
  for (const std::vector<BoardOption>* list : {&MachineOptions(), &options})
    for (const BoardOption& option : *list) {
      const char* name = NameOf(option);
      const auto set = profile.firmware.find(name);
      // "(default)" means that the profile has no such entry; a value that is set is shown even
      // when it equals the default.
      const std::string value = set == profile.firmware.end() ? "(default)" : ValueText(option, *set);
      out << Format(kRow, name, value.c_str(), DefaultText(option).c_str(), HelpOf(option).c_str());
    }
}

std::string OptionsMarkdown(const std::vector<BoardOption>& options) {
  std::string text = "| option | values | default | meaning |\n|---|---|---|---|\n";
  for (const BoardOption& option : options)
    text += "| `" + std::string(NameOf(option)) + "` | " + ValuesText(option) + " | " +
            DefaultText(option) + " | " + HelpOf(option) + " |\n";
  return text;
}

}  // namespace pcsim
