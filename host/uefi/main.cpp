// bin/Veltor7: the application on a simulated notebook. The machine is PCSIM_MACHINE or
// ./pcsim-Veltor7, created from the "veltor7" preset on first use. Console output goes to
// standard output; the exit status is the low byte of the application's result.
#include <cstdio>

#include "host/tool_main.h"
#include "pcsim/machine.h"
#include "host/uefi/uefi_standin.h"

int main(int argc, char** argv) {
  static const host::ToolInfo tool{"Veltor7", nullptr, "veltor7"};
  return host::RunOnToolMachine(tool, [&](pcsim::Machine& machine) {
    const std::vector<std::string> arguments(argv, argv + argc);
    veltor7::standin::UefiStandIn standin(machine, arguments, [](std::string_view text) {
      std::fwrite(text.data(), 1, text.size(), stdout);
    });
    const EFI_STATUS status = standin.Run();
    std::fflush(stdout);
    return static_cast<int>(status & 0xFF);
  });
}
