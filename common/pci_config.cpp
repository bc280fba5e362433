#include "common/pci_config.h"

namespace pit {

void SelectPciConfig(Firmware& firmware, uint32_t address) {
  firmware.Out32(kPciConfigAddressPort, address);
}

uint32_t ReadPciConfig32(Firmware& firmware, uint32_t address) {
  SelectPciConfig(firmware, address);
  return firmware.In32(kPciConfigDataPort);
}

uint16_t ReadSelectedPciConfig16(Firmware& firmware, uint8_t reg) {
  return firmware.In16(static_cast<uint16_t>(kPciConfigDataPort + (reg & 0x02u)));
}

uint16_t ReadPciConfig16(Firmware& firmware, uint8_t bus, uint8_t device, uint8_t function,
                         uint8_t reg) {
  SelectPciConfig(firmware, PciConfigAddress(bus, device, function, reg));
  return ReadSelectedPciConfig16(firmware, reg);
}

}  // namespace pit
