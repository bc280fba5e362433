// PCI configuration space through mechanism #1: the address dword goes to CF8h, the data
// is read or written at CFCh-CFFh. Absent functions read all ones. Every machine has the bus;
// the functions on it are devices of the board (pci_function.h, lan_controller.h).
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "pcsim/io_map.h"

namespace pcsim {

class Machine;

inline constexpr uint16_t kPciConfigAddressPort = 0xCF8;  // CF8h-CFBh
inline constexpr uint16_t kPciConfigDataPort = 0xCFC;     // CFCh-CFFh
inline constexpr uint16_t kPciConfigLastPort = 0xCFF;

class PciBus : public IoDevice {
 public:
  using ConfigSpace = std::array<uint8_t, 256>;

  // Claims CF8h-CFFh.
  explicit PciBus(Machine& machine);

  // Adds a function with its vendor and device ID; the rest of its space is zero.
  ConfigSpace& AddFunction(uint8_t bus, uint8_t device, uint8_t function, uint16_t vendor,
                           uint16_t device_id);
  ConfigSpace* Find(uint8_t bus, uint8_t device, uint8_t function);

  uint32_t ReadConfig(uint8_t bus, uint8_t device, uint8_t function, uint8_t offset, int width);
  void WriteConfig(uint8_t bus, uint8_t device, uint8_t function, uint8_t offset, int width,
                   uint32_t value);

  uint32_t In(uint16_t port, int width) override;
  void Out(uint16_t port, int width, uint32_t value) override;

  static uint32_t Key(uint8_t bus, uint8_t device, uint8_t function) {
    return (uint32_t{bus} << 8) | (uint32_t{device} << 3) | function;
  }

 private:
  std::map<uint32_t, ConfigSpace> functions_;
  uint32_t address_ = 0;
};

}  // namespace pcsim
