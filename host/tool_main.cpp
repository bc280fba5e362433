#include "host/tool_main.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "host/posix_files.h"
#include "host/screen_console.h"
#include "host/std_out.h"
#include "host/terminal_console.h"
#include "host/terminal_keys.h"
#include "pcsim/machine.h"
#include "pcsim/machine_dir.h"

namespace host {

namespace fs = std::filesystem;

fs::path DefaultMachineDirectory(const ToolInfo& tool) {
  return fs::path("pcsim-") += tool.name;
}

std::unique_ptr<pcsim::Machine> OpenToolMachine(const ToolInfo& tool) {
  if (const char* chosen = std::getenv(kMachineVariable); chosen && *chosen)
    return pcsim::OpenMachine(chosen);
  const fs::path dir = DefaultMachineDirectory(tool);
  std::error_code ec;
  if (!fs::exists(dir, ec)) {
    pcsim::CreateMachineDirectory(dir, tool.default_preset);
    std::cerr << tool.name << ": created the simulated notebook " << dir.string()
              << " (preset " << tool.default_preset << ")\n";
  }
  return pcsim::OpenMachine(dir);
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

// Runs the entry; false when the scripted input ended while the tool kept waiting.
bool RunEntry(const ToolInfo& tool, int argc, char** argv, pit::Platform& platform, int& status) {
  try {
    status = tool.entry(argc, argv, platform) & 0xFF;
    return true;
  } catch (const InputEnded&) {
    status = kExitInputEnded;
    return false;
  }
}

}  // namespace

int RunToolProcess(const ToolInfo& tool, int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  const char* chosen = std::getenv(kMachineVariable);
  const std::string where = chosen && *chosen ? chosen : DefaultMachineDirectory(tool).string();
  try {
    std::unique_ptr<pcsim::Machine> machine = OpenToolMachine(tool);
    PosixFiles files(fs::current_path());
    VirtualScreen screen;
    int status = 0;
    bool completed = true;
    if (::isatty(STDIN_FILENO)) {
      // Keys and the screen on the terminal; result lines at the cursor when standard
      // output is that terminal, else byte for byte to wherever it goes.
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
        pit::Platform platform{*machine, console, out, files};
        completed = RunEntry(tool, argc, argv, platform, status);
        console.Finish();
        clipped = console.clipped();
        size = console.clipped_size();
      }
      if (tty_out != STDOUT_FILENO && tty_out != STDIN_FILENO) ::close(tty_out);
      if (clipped)
        std::cerr << tool.name << ": the terminal had " << size.columns << " x " << size.rows
                  << " cells; the 80 x 25 screen was shown clipped\n";
    } else {
      FdKeySource keys(STDIN_FILENO);
      ScreenConsole console(screen, keys);
      FdStdOut out(STDOUT_FILENO);
      pit::Platform platform{*machine, console, out, files};
      completed = RunEntry(tool, argc, argv, platform, status);
    }
    if (!completed)
      std::cerr << tool.name << ": the scripted input ended while the tool was waiting for a key\n";
    return status;
  } catch (const pcsim::MachineError& e) {
    std::cerr << tool.name << ": machine " << where << ": " << e.what() << '\n';
    return kExitMachineError;
  }
}

}  // namespace host
