// The real-time clock's CMOS memory (index port 70h, data port 71h): 128 bytes kept in the
// machine's "cmos" image, persisted at every write.
#pragma once

#include <cstdint>

#include "pcsim/io_map.h"
#include "pcsim/storage.h"

namespace pcsim {

inline constexpr const char* kCmosImage = "cmos";
inline constexpr uint32_t kCmosSize = 128;

class CmosNvram : public IoDevice {
 public:
  explicit CmosNvram(Storage& storage) : storage_(storage) {}
  uint32_t In(uint16_t port, int width) override;
  void Out(uint16_t port, int width, uint32_t value) override;

 private:
  Storage& storage_;
  uint8_t index_ = 0;
};

}  // namespace pcsim
