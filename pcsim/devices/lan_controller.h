// A network controller the way a notebook has it: behind a PCI-to-PCI bridge on bus 0, its
// I/O BAR naming its I/O range, which holds the station address (MAC) in its first six bytes
// and reads zero beyond. The controller puts its two functions on the PCI bus and claims its
// range itself.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "pcsim/io_map.h"

namespace pcsim {

class Machine;

inline constexpr uint16_t kLanIoRangeSize = 0x20;
using StationAddress = std::array<uint8_t, 6>;

class LanController : public IoDevice {
 public:
  struct Properties {
    uint8_t root_port = 0;  // the bridge's bus-0 device/function
    uint8_t bus = 0;        // the bridge's secondary and subordinate bus; the controller is bus:0.0
    uint16_t io_base = 0;
    StationAddress station{};
  };
  LanController(Machine& machine, const Properties& properties);
  uint32_t In(uint16_t port, int width) override;
  void Out(uint16_t, int, uint32_t) override {}
  uint16_t base() const { return base_; }
  const StationAddress& station() const { return station_; }

 private:
  uint16_t base_;
  StationAddress station_;
};

// Twelve hex digits ("0016D3A4B5C6"), or nothing.
std::optional<StationAddress> ParseStationAddress(std::string_view text);

}  // namespace pcsim
