// What the fuzz targets share: fresh machines of a board family, the layout of a tool-run
// input (preset, argument words, keys), in-process runs of nk, PELM and Veltor7, and the
// checks every run is held to.
//
// A target is one file defining LLVMFuzzerTestOneInput. It returns 0 for every input; a
// fault is a crash, a sanitizer report, an exception escaping (the tools' process glue
// turns only pcsim::MachineError into a message), or Fail() when a check does not hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform.h"
#include "pcsim/machine.h"
#include "tests/support/tool_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace pit_fuzz {

// Ends the run as a finding: the reason on standard error, then abort().
[[noreturn]] void Fail(std::string_view what);

// The presets of a board family, in the simulator's order ("pelm", "nk-flashblock",
// "veltor7"). A selector byte picks one, so new presets are fuzzed without a change here.
const std::vector<std::string>& PresetsOf(const std::string& board);
const std::string& PickPreset(const std::string& board, uint8_t selector);

// A fresh in-memory machine of a preset (its setup is made once and copied).
std::unique_ptr<pcsim::Machine> FreshMachine(const std::string& preset);

// The input of a tool run:
//   byte 0             selects the preset of the family
//   words              argument words separated by '\n', up to the first 0 byte
//   after the 0 byte   the scripted keys (PC key bytes)
// Without words (WithArguments::kNo) everything after byte 0 is keys.
struct RunInput {
  uint8_t selector = 0;
  std::vector<std::string> args;
  std::string keys;
};
enum class WithArguments : bool { kNo, kYes };
RunInput SplitRunInput(std::span<const uint8_t> data, WithArguments arguments);

// The images of a machine and their sizes, to hold a run to them.
std::map<std::string, size_t> ImageSizes(const pcsim::Machine& machine);

// After a run: every image keeps its size, and `pcsim show` decodes what the tool left.
void CheckMachineAfterRun(pcsim::Machine& machine, const std::map<std::string, size_t>& sizes);

// Runs the tool entry like a process does (the scripted input ending while the tool waits is
// exit status 111; a pcsim::MachineError is the machine error, 112). Any status is accepted;
// the run must simply end.
int RunTool(pit_test::ToolRun& run, pit::ToolEntry entry, const std::vector<std::string>& args);

// The whole run of a command-line or menu-keys target: the input split as above, a fresh
// machine of `board`'s preset, the run, the checks after it, and a second run with
// `then` on the same machine, so what the first one committed is read back at start.
void FuzzToolRun(std::span<const uint8_t> data, WithArguments arguments, const std::string& board,
                 pit::ToolEntry entry, const std::vector<std::string>& then);

// Veltor7 on `machine` through the UEFI stand-in, argv[0] "Veltor7" and then `args`; returns
// the low byte of its result. The console text is dropped.
int RunVeltor7(pcsim::Machine& machine, const std::vector<std::string>& args);

}  // namespace pit_fuzz
