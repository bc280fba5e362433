// A PCI function that is its identity and nothing more (a host bridge, an integrated
// graphics device): it takes its place on the machine's PCI bus itself, its configuration
// space zero but for the IDs.
#pragma once

#include <cstdint>

#include "pcsim/devices/pci_bus.h"

namespace pcsim {

class Machine;

inline constexpr uint16_t kIntelVendor = 0x8086;
inline constexpr uint8_t kPciSubsystemVendorRegister = 0x2C;
inline constexpr uint8_t kPciSubsystemIdRegister = 0x2E;

class PciFunction {
 public:
  struct Properties {
    uint8_t bus = 0, device = 0, function = 0;
    uint16_t vendor_id = 0, device_id = 0;
    uint16_t subsystem_vendor_id = 0, subsystem_id = 0;
  };
  PciFunction(Machine& machine, const Properties& properties);
  PciBus::ConfigSpace& config() { return config_; }

 private:
  PciBus::ConfigSpace& config_;
};

}  // namespace pcsim
