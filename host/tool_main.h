// The main() of every DOS tool executable: finds the machine (PCSIM_MACHINE, or the
// tool's default machine in the current directory, created on first use), wires the
// console, standard output and files of the current directory, runs the tool entry and
// turns its result into the process exit status.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "common/platform.h"

namespace pcsim {
class Machine;
}

namespace host {

inline constexpr const char* kMachineVariable = "PCSIM_MACHINE";
inline constexpr int kExitMachineError = 112;

struct ToolInfo {
  const char* name;            // "nk"
  pit::ToolEntry entry;
  const char* default_preset;  // preset of the default machine
};

// ./pcsim-<tool>, the default machine directory of a tool.
std::filesystem::path DefaultMachineDirectory(const ToolInfo& tool);

// Opens the machine a run of `tool` uses, creating the default one on first use (with a
// one-line notice on standard error). Throws pcsim::MachineError.
std::unique_ptr<pcsim::Machine> OpenToolMachine(const ToolInfo& tool);

int RunToolProcess(const ToolInfo& tool, int argc, char** argv);

}  // namespace host
