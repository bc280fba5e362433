#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "host/tool_main.h"
#include "pcsim/board.h"
#include "pcsim/inspect.h"
#include "pcsim/machine_dir.h"
#include "pcsim/machine_error.h"
#include "host/uefi/uefi_standin.h"

namespace pit_fuzz {

void Fail(std::string_view what) {
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

const std::vector<std::string>& PresetsOf(const std::string& board) {
  static std::map<std::string, std::vector<std::string>> cache;
  auto [it, fresh] = cache.try_emplace(board);
  if (fresh) {
    const pcsim::BoardFamily* family = pcsim::FindFamily(board);
    if (!family) Fail("no board family " + board);
    for (const pcsim::Preset& p : family->presets()) it->second.push_back(p.name);
    if (it->second.empty()) Fail("board family " + board + " has no preset");
  }
  return it->second;
}

const std::string& PickPreset(const std::string& board, uint8_t selector) {
  const std::vector<std::string>& presets = PresetsOf(board);
  // With three presets, selector 7 gives index 1; PresetsOf guarantees a non-empty list, so the
  // modulo never divides by zero.
  return presets[selector % presets.size()];
}

std::unique_ptr<pcsim::Machine> FreshMachine(const std::string& preset) {
  // Making a preset builds its images (a 1 MiB or 8 MiB flash) from scratch; a copy of the
  // made setup is what MachineFromPreset would build, at a fraction of the cost per run.
  static std::map<std::string, pcsim::MachineSetup> setups;
  auto it = setups.find(preset);
  if (it == setups.end()) {
    const std::unique_ptr<pcsim::Machine> made = pcsim::MachineFromPreset(preset);
    pcsim::MachineSetup setup{made->profile(), {}};
    for (const std::string& name : made->storage().Names())
      setup.images[name] = std::vector<uint8_t>(made->storage().Image(name));
    it = setups.emplace(preset, std::move(setup)).first;
  }
  return pcsim::BuildMachine(it->second, {});
}

// The bytes 02 'a' 0A 'b' 00 'q' give selector 2, words a and b, and keys q; empty input leaves
// the defaults.
RunInput SplitRunInput(std::span<const uint8_t> data, WithArguments arguments) {
  RunInput input;
  if (data.empty()) return input;
  input.selector = data[0];
  data = data.subspan(1);
  size_t keys_from = 0;
  if (arguments == WithArguments::kYes) {
    std::string word;
    // Tells no words at all from an empty word: an immediate 0 byte adds none, while a lone
    // newline adds two empty ones.
    bool any = false;
    size_t i = 0;
    for (; i < data.size() && data[i] != 0; ++i) {
      any = true;
      if (data[i] == '\n') {
        input.args.push_back(word);
        word.clear();
      } else {
        word += static_cast<char>(data[i]);
      }
    }
    if (any) input.args.push_back(word);
    // Without a 0 byte the words take everything and the keys are empty.
    keys_from = i < data.size() ? i + 1 : i;
  }
  input.keys.assign(reinterpret_cast<const char*>(data.data()) + keys_from, data.size() - keys_from);
  return input;
}

std::map<std::string, size_t> ImageSizes(const pcsim::Machine& machine) {
  std::map<std::string, size_t> sizes;
  for (const std::string& name : machine.storage().Names())
    sizes[name] = machine.storage().Image(name).size();
  return sizes;
}

void CheckMachineAfterRun(pcsim::Machine& machine, const std::map<std::string, size_t>& sizes) {
  // Comparing the maps also catches added or missing images; changed contents are allowed.
  if (ImageSizes(machine) != sizes) Fail("a run changed the machine's images or their sizes");
  std::ostringstream shown;
  pcsim::ShowMachine(machine, shown);
}

int RunTool(pit_test::ToolRun& run, pit::ToolEntry entry, const std::vector<std::string>& args) {
  try {
    return run.Run(entry, args);
  } catch (const pcsim::MachineError&) {
    return host::kExitMachineError;
  }
}

void FuzzToolRun(std::span<const uint8_t> data, WithArguments arguments, const std::string& board,
                 pit::ToolEntry entry, const std::vector<std::string>& then) {
  const RunInput input = SplitRunInput(data, arguments);
  pit_test::ToolRun run(FreshMachine(PickPreset(board, input.selector)));
  const auto sizes = ImageSizes(run.machine());
  run.Keys(input.keys);
  RunTool(run, entry, input.args);
  CheckMachineAfterRun(run.machine(), sizes);
  RunTool(run, entry, then);
}

int RunVeltor7(pcsim::Machine& machine, const std::vector<std::string>& args) {
  std::vector<std::string> argv{"Veltor7"};
  argv.insert(argv.end(), args.begin(), args.end());
  try {
    veltor7::standin::UefiStandIn standin(machine, argv, [](std::string_view) {});
    return static_cast<int>(standin.Run() & 0xFF);
  } catch (const pcsim::MachineError&) {
    return host::kExitMachineError;
  }
}

}  // namespace pit_fuzz
