// A network controller's I/O range: the station address (MAC) in its first six bytes, the
// rest reads zero. The board maps it at the I/O BAR it puts in the controller's PCI
// configuration space.
#pragma once

#include <array>
#include <cstdint>

#include "pcsim/io_map.h"

namespace pcsim {

inline constexpr uint16_t kLanIoRangeSize = 0x20;

class LanController : public IoDevice {
 public:
  LanController(uint16_t base, std::array<uint8_t, 6> station)
      : base_(base), station_(station) {}
  uint32_t In(uint16_t port, int width) override;
  void Out(uint16_t, int, uint32_t) override {}
  uint16_t base() const { return base_; }
  const std::array<uint8_t, 6>& station() const { return station_; }

 private:
  uint16_t base_;
  std::array<uint8_t, 6> station_;
};

}  // namespace pcsim
