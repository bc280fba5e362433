// A network controller's I/O range: the station address (MAC) in its first six bytes, the
// rest reads zero. AddLanController puts it on a machine the way a notebook has it: behind
// a PCI-to-PCI bridge on bus 0, its I/O BAR naming the range.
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
  LanController(uint16_t base, StationAddress station) : base_(base), station_(station) {}
  uint32_t In(uint16_t port, int width) override;
  void Out(uint16_t, int, uint32_t) override {}
  uint16_t base() const { return base_; }
  const StationAddress& station() const { return station_; }

 private:
  uint16_t base_;
  StationAddress station_;
};

// The bridge at bus 0 device/function `root_port` (secondary and subordinate bus `bus`),
// the controller at `bus`:0.0 with its I/O BAR = `io_base`, and the I/O range claimed.
LanController& AddLanController(Machine& machine, uint8_t root_port, uint8_t bus, uint16_t io_base,
                                StationAddress station);

// Twelve hex digits ("0016D3A4B5C6"), or nothing.
std::optional<StationAddress> ParseStationAddress(std::string_view text);

}  // namespace pcsim
