/*
 * Exposes the bus's configuration bytes as memory, so accesses here and through the configuration
 * ports see the same data.
 */
#include "pcsim/devices/pcie_config_window.h"

#include "pcsim/machine.h"

namespace pcsim {

PcieConfigWindow::PcieConfigWindow(Machine& machine, const Properties& properties) : bus_(machine.pci()) {
  machine.memory().Map(properties.base, properties.size, this, "PCI Express configuration");
}

// Offset 1FA02Ch, for example, is bus 1, device 31, function 2, register 2Ch.
PcieConfigWindow::Location PcieConfigWindow::Decode(uint32_t offset) {
  return {static_cast<uint8_t>(offset >> 20), static_cast<uint8_t>((offset >> 15) & 0x1F),
          static_cast<uint8_t>((offset >> 12) & 0x7), offset & 0xFFF};
}

uint8_t PcieConfigWindow::Read8(uint32_t offset) {
  const Location l = Decode(offset);
  if (l.reg >= sizeof(PciBus::ConfigSpace))  // extended space: zero when present
    return bus_.Find(l.bus, l.device, l.function) ? 0x00 : 0xFF;
  return static_cast<uint8_t>(bus_.ReadConfig(l.bus, l.device, l.function, static_cast<uint8_t>(l.reg), 1));
}

void PcieConfigWindow::Write8(uint32_t offset, uint8_t value) {
  const Location l = Decode(offset);
  // Writes to the extended space are dropped. Without this test the cast would wrap register 104h
  // onto 04h.
  if (l.reg < sizeof(PciBus::ConfigSpace))
    bus_.WriteConfig(l.bus, l.device, l.function, static_cast<uint8_t>(l.reg), 1, value);
}

}  // namespace pcsim
