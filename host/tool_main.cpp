#include "host/tool_main.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/posix_files.h"
#include "host/screen_console.h"
#include "host/std_out.h"
#include "host/terminal_console.h"
#include "host/terminal_keys.h"
#include "pcsim/machine.h"
#include "pcsim/machine_dir.h"
#include "pcsim/machine_error.h"

namespace host {

namespace fs = std::filesystem;

fs::path DefaultMachineDirectory(const ToolInfo& tool) {
  return fs::path("pcsim-") += tool.name;
}

namespace {

// One line on standard error. (No iostreams: their start-up would be a good part of a short
// run of a statically linked tool.)
void Say(const ToolInfo& tool, const std::string& line) {
  const std::string text = std::string(tool.name) + ": " + line + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
}

// The directory a run of `tool` uses, as its messages name it: its machine_dir, else
// PCSIM_MACHINE when it is set (empty included), else the default.
std::string MachinePath(const ToolInfo& tool) {
  if (tool.machine_dir) return tool.machine_dir;
  const char* chosen = std::getenv(kMachineVariable);
  return chosen ? chosen : DefaultMachineDirectory(tool).string();
}

// Whether the machine is chosen (machine_dir or PCSIM_MACHINE) rather than the default one,
// made on first use. A PCSIM_MACHINE that is set but empty is refused, not taken as unset: a
// script whose variable came out empty would otherwise program the default notebook, which is
// another one than it meant.
bool MachineChosen(const ToolInfo& tool) {
  if (tool.machine_dir) return true;
  const char* chosen = std::getenv(kMachineVariable);
  if (chosen && !*chosen)
    throw pcsim::MachineError(std::string(kMachineVariable) + " is set but empty (unset it to use " +
                              DefaultMachineDirectory(tool).string() + ")");
  return chosen != nullptr;
}

}  // namespace

std::unique_ptr<pcsim::Machine> OpenToolMachine(const ToolInfo& tool) {
  const bool chosen = MachineChosen(tool);
  const std::string where = MachinePath(tool);
  pcsim::MachineOpening how;
  how.wait.bound = pcsim::MachineWaitBound();
  how.wait.notice = [&] {
    Say(tool, "machine " + where + " is in use by another run; waiting up to " + pcsim::SpokenSpan(how.wait.bound));
  };
  how.warning = [tool, where](const std::string& warning) { Say(tool, "machine " + where + ": " + warning); };
  if (!chosen) {
    how.create_preset = tool.default_preset;
    how.created = [&] {
      Say(tool, "created the simulated notebook " + where + " (preset " + tool.default_preset + ")");
    };
  }
  return pcsim::OpenMachine(where, how);
}

int RunOnToolMachine(const ToolInfo& tool, const std::function<int(pcsim::Machine&)>& body) {
  const auto fail = [&](const std::string& message) {
    const std::string where = MachinePath(tool);
    Say(tool, "machine " + (where.empty() ? "''" : where) + ": " + message);
    return kExitMachineError;
  };
  try {
    std::unique_ptr<pcsim::Machine> machine = OpenToolMachine(tool);
    machine->StartRun();
    const int status = body(*machine);
    machine->EndRun();
    return status;
  } catch (const pcsim::MachineError& e) {
    return fail(e.what());
  } catch (const std::exception& e) {
    return fail(std::string("unexpected failure: ") + e.what());
  } catch (...) {
    return fail("unexpected failure");
  }
}

namespace {

// Both descriptors are the same terminal device.
bool SameTerminal(int a, int b) {
  struct stat sa {}, sb {};
  return ::isatty(a) && ::isatty(b) && ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 &&
         S_ISCHR(sa.st_mode) && sa.st_rdev == sb.st_rdev;
}

// A descriptor that draws on the terminal of standard input, also when standard output
// goes elsewhere.
int OpenTerminalOutput() {
  if (SameTerminal(STDOUT_FILENO, STDIN_FILENO)) return STDOUT_FILENO;
  if (const char* name = ::ttyname(STDIN_FILENO))
    if (const int fd = ::open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC); fd >= 0) return fd;
  return STDIN_FILENO;  // a terminal's descriptor is normally open for reading and writing
}

}  // namespace

int RunOnProcessConsole(const ToolInfo& tool, const std::function<int(ProcessConsole&)>& body) {
  PosixFiles files(fs::current_path());
  VirtualScreen screen;
  int status = 0;
  bool completed = true;
  const auto run = [&](ProcessConsole& console) {
    try {
      status = body(console);
    } catch (const InputEnded&) {
      status = kExitInputEnded;
      completed = false;
    }
  };
  if (::isatty(STDIN_FILENO)) {
    const int tty_out = OpenTerminalOutput();
    bool clipped = false;
    TerminalSize size;
    {
      TerminalSession session(STDIN_FILENO, tty_out);
      TerminalKeySource keys(STDIN_FILENO);
      TerminalConsole console(screen, keys, tty_out);
      keys.set_on_interrupt([&console] { console.Flush(); });
      ConsoleStdOut console_out(console);
      FdStdOut fd_out(STDOUT_FILENO);
      pit::StdOut& out = tty_out == STDOUT_FILENO ? static_cast<pit::StdOut&>(console_out)
                                                  : static_cast<pit::StdOut&>(fd_out);
      ProcessConsole process{console, out, files, true};
      run(process);
      console.Finish();
      clipped = console.clipped();
      size = console.clipped_size();
    }
    if (tty_out != STDOUT_FILENO && tty_out != STDIN_FILENO) ::close(tty_out);
    if (clipped)
      Say(tool, "the terminal had " + std::to_string(size.columns) + " x " + std::to_string(size.rows) +
                    " cells; the 80 x 25 screen was shown clipped");
  } else {
    FdKeySource keys(STDIN_FILENO);
    ScreenConsole console(screen, keys);
    FdStdOut out(STDOUT_FILENO);
    ProcessConsole process{console, out, files, false};
    run(process);
  }
  if (!completed) Say(tool, "the scripted input ended while the tool was waiting for a key");
  return status;
}

int RunToolProcess(const ToolInfo& tool, int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  return RunOnToolMachine(tool, [&](pcsim::Machine& machine) {
    return RunOnProcessConsole(tool, [&](ProcessConsole& process) {
      pit::Platform platform{machine, process.console, process.out, process.files};
      return tool.entry(argc, argv, platform) & 0xFF;
    });
  });
}

}  // namespace host
