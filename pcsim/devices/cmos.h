// The real-time clock's CMOS memory (index port 70h, data port 71h): 128 bytes kept in the
// machine's "cmos" area, committed at every write.
#pragma once

#include <cstdint>

#include "pcsim/io_map.h"
#include "pcsim/nv_area.h"

namespace pcsim {

class Machine;

inline constexpr const char* kCmosImage = "cmos";
inline constexpr uint32_t kCmosSize = 128;
inline constexpr uint16_t kCmosIndexPort = 0x70;
inline constexpr uint16_t kCmosDataPort = 0x71;

class CmosNvram : public IoDevice {
 public:
  // Claims 70h-71h over the machine's "cmos" image, which must have kCmosSize bytes.
  explicit CmosNvram(Machine& machine);
  uint32_t In(uint16_t port, int width) override;
  void Out(uint16_t port, int width, uint32_t value) override;

 private:
  static constexpr uint8_t kIndexMask = kCmosSize - 1;
  NvArea area_;
  uint8_t index_ = 0;
};

}  // namespace pcsim
