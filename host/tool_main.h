// The main() of every DOS tool executable: finds the machine (PCSIM_MACHINE, or the
// tool's default machine in the current directory, created on first use), wires the
// console, standard output and files of the current directory, runs the tool entry and
// turns its result into the process exit status.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "common/platform.h"
#include "pcsim/locked_directory.h"

namespace pcsim {
class Machine;
}

namespace host {

inline constexpr const char* kMachineVariable = "PCSIM_MACHINE";
// Seconds a run waits for a machine another run holds (pcsim/locked_directory.h).
inline constexpr const char* kMachineWaitVariable = pcsim::kMachineWaitVariable;
inline constexpr int kMaxMachineWaitSeconds = pcsim::kMaxMachineWaitSeconds;
inline constexpr int kExitMachineError = 112;

struct ToolInfo {
  const char* name;            // "nk"
  pit::ToolEntry entry;
  const char* default_preset;  // preset of the default machine
  // The machine directory of the run; null: PCSIM_MACHINE, or the default machine.
  const char* machine_dir = nullptr;
};

class ScreenConsole;
class PosixFiles;

// What a run as a process talks to: the terminal when standard input is one (keys and
// screen there; result lines at the cursor when standard output is that terminal, else
// to standard output byte for byte), otherwise the scripted keys of standard input, a
// virtual screen and standard output; the files of the current directory.
struct ProcessConsole {
  ScreenConsole& console;
  pit::StdOut& out;
  PosixFiles& files;
  bool terminal;
};

// ./pcsim-<tool>, the default machine directory of a tool.
std::filesystem::path DefaultMachineDirectory(const ToolInfo& tool);

// Opens the machine a run of `tool` uses (its machine_dir, PCSIM_MACHINE, or the default
// one, created on first use with a one-line notice on standard error; a PCSIM_MACHINE that is
// set but empty is a machine error), held by this run alone. When another
// run holds it, a one-line notice says so and the run waits as PCSIM_MACHINE_WAIT says.
// Throws pcsim::MachineError.
std::unique_ptr<pcsim::Machine> OpenToolMachine(const ToolInfo& tool);

// One run of a program on its machine: opens it, starts the run, calls `body`, ends the
// run (the clock kept for the next one) and returns body's status. A machine that cannot be used,
// and anything unexpected, becomes one line on standard error and kExitMachineError.
int RunOnToolMachine(const ToolInfo& tool, const std::function<int(pcsim::Machine&)>& body);

// Calls `body` with the process's console and returns its status. When the scripted input
// ended while the program kept waiting for a key (InputEnded), a line on standard error
// says so and the status is kExitInputEnded.
int RunOnProcessConsole(const ToolInfo& tool, const std::function<int(ProcessConsole&)>& body);

int RunToolProcess(const ToolInfo& tool, int argc, char** argv);

}  // namespace host
