// `pcsim run DIR PROGRAM.EXE [ARGS...]`: a shipped DOS executable on the simulated notebook
// of machine directory DIR, as a tool's host build runs on it: the machine held for the
// whole run, the console of the process (terminal, or scripted keys on standard input),
// standard output, the files of the current directory.
#pragma once

#include <string>
#include <vector>

namespace dos_runner {

// The exit status is the program's, or the runner's own: 1 when the executable cannot be
// read or loaded, 111 and 112 as a tool's host glue, kExitNotProvided and kExitRunaway
// (dos_runner.h) when the runner ended the run; each with one line on standard error.
int RunDosCommand(const std::string& machine_dir, const std::string& program, const std::vector<std::string>& args);

}  // namespace dos_runner
