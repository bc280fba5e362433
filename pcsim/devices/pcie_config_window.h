// Memory-mapped PCI configuration space (PCI Express enhanced configuration): 4 KiB per
// function, 1 MiB per bus from bus 0 on. The first 256 bytes of a function are its
// configuration space on the PCI bus; the extended space reads zero where the function
// exists, and all ones where it does not.
#pragma once

#include <cstdint>

#include "pcsim/devices/pci_bus.h"
#include "pcsim/memory_map.h"

namespace pcsim {

class Machine;

class PcieConfigWindow : public MemoryRegion {
 public:
  struct Properties {
    uint32_t base = 0;
    uint32_t size = 0;  // 1 MiB a bus
  };
  // Maps itself over the machine's PCI bus.
  PcieConfigWindow(Machine& machine, const Properties& properties);
  uint8_t Read8(uint32_t offset) override;
  void Write8(uint32_t offset, uint8_t value) override;

 private:
  struct Location {
    uint8_t bus, device, function;
    uint32_t reg;
  };
  static Location Decode(uint32_t offset);
  PciBus& bus_;
};

}  // namespace pcsim
