#include "tests/e2e/probe_tool.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

// probe cmos-set INDEX VALUE | cmos-setbit INDEX BIT (read, set the bit, write back) |
// cmos-get INDEX | cut-image-then-get IMAGE INDEX (another program truncates the image of
// $PCSIM_MACHINE, then cmos-get) | keys (echo key codes until 'q') | until-esc (read keys until Esc, exit 0)
int ProbeMain(int argc, char** argv, pit::Platform& p) {
  if (argc < 2) return 2;
  const char* command = argv[1];
  if (!std::strcmp(command, "cmos-set") && argc == 4) {
    p.firmware.Out8(0x70, static_cast<uint8_t>(std::strtoul(argv[2], nullptr, 0)));
    p.firmware.Out8(0x71, static_cast<uint8_t>(std::strtoul(argv[3], nullptr, 0)));
    return 0;
  }
  if (!std::strcmp(command, "cmos-setbit") && argc == 4) {
    const auto index = static_cast<uint8_t>(std::strtoul(argv[2], nullptr, 0));
    const auto bit = static_cast<uint8_t>(1u << (std::strtoul(argv[3], nullptr, 0) & 7));
    p.firmware.Out8(0x70, index);
    const uint8_t value = p.firmware.In8(0x71);
    p.firmware.Out8(0x70, index);
    p.firmware.Out8(0x71, static_cast<uint8_t>(value | bit));
    return 0;
  }
  if (!std::strcmp(command, "cmos-get") && argc == 3) {
    p.firmware.Out8(0x70, static_cast<uint8_t>(std::strtoul(argv[2], nullptr, 0)));
    p.out.Printf("%02x\n", p.firmware.In8(0x71));
    return 0;
  }
  if (!std::strcmp(command, "cut-image-then-get") && argc == 4) {
    const char* machine = std::getenv("PCSIM_MACHINE");
    if (!machine || ::truncate((std::string(machine) + "/" + argv[2] + ".bin").c_str(), 0) != 0) return 3;
    p.firmware.Out8(0x70, static_cast<uint8_t>(std::strtoul(argv[3], nullptr, 0)));
    p.out.Printf("%02x\n", p.firmware.In8(0x71));
    return 0;
  }
  if (!std::strcmp(command, "keys")) {
    for (;;) {
      const uint8_t k = p.console.ReadKey();
      if (k == 'q') return 0;
      p.out.Printf("%02x ", k);
    }
  }
  if (!std::strcmp(command, "until-esc")) {
    while (p.console.ReadKey() != pit::key::kEsc) {
    }
    p.out.Printf("done\n");
    return 0;
  }
  return 2;
}
