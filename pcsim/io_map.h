// The I/O port space. A device claims the port ranges it answers and nothing else;
// unclaimed ports read all ones and ignore writes. Tools poll status ports thousands of
// times, so a port finds its device in one table look-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pcsim/zero_pages.h"

namespace pcsim {

class IoDevice {
 public:
  virtual ~IoDevice() = default;
  // width is 1, 2 or 4 bytes; the value is in the low bytes.
  virtual uint32_t In(uint16_t port, int width) = 0;
  virtual void Out(uint16_t port, int width, uint32_t value) = 0;
};

class IoMap {
 public:
  // Returns false (and claims nothing) when the range overlaps a claimed one.
  bool Claim(uint16_t first, uint16_t last, IoDevice* device, std::string name);
  uint32_t In(uint16_t port, int width) {
    if (IoDevice* d = DeviceAt(port)) return d->In(port, width);
    return width == 4 ? 0xFFFFFFFFu : width == 2 ? 0xFFFFu : 0xFFu;
  }
  void Out(uint16_t port, int width, uint32_t value) {
    if (IoDevice* d = DeviceAt(port)) d->Out(port, width, value);
  }
  IoDevice* DeviceAt(uint16_t port) const { return devices()[port]; }

 private:
  static constexpr size_t kPorts = 0x10000;
  struct Range {
    uint16_t first, last;
    std::string name;
  };
  IoDevice** devices() const { return reinterpret_cast<IoDevice**>(device_pages_.data()); }
  std::vector<Range> ranges_;
  // Per port: the device that claimed it, or null. Only the pages of claimed ports are ever
  // touched.
  ZeroPages device_pages_{kPorts * sizeof(IoDevice*)};
};

}  // namespace pcsim
