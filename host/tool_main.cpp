#include "host/tool_main.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "host/posix_files.h"
#include "host/screen_console.h"
#include "host/std_out.h"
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

int RunToolProcess(const ToolInfo& tool, int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  const char* chosen = std::getenv(kMachineVariable);
  const std::string where = chosen && *chosen ? chosen : DefaultMachineDirectory(tool).string();
  try {
    std::unique_ptr<pcsim::Machine> machine = OpenToolMachine(tool);
    VirtualScreen screen;
    FdKeySource keys(STDIN_FILENO);
    ScreenConsole console(screen, keys);
    FdStdOut out(STDOUT_FILENO);
    PosixFiles files(fs::current_path());
    pit::Platform platform{*machine, console, out, files};
    try {
      return tool.entry(argc, argv, platform) & 0xFF;
    } catch (const InputEnded&) {
      std::cerr << tool.name << ": the scripted input ended while the tool was waiting for a key\n";
      return kExitInputEnded;
    }
  } catch (const pcsim::MachineError& e) {
    std::cerr << tool.name << ": machine " << where << ": " << e.what() << '\n';
    return kExitMachineError;
  }
}

}  // namespace host
