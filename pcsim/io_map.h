// The I/O port space. A device claims the port ranges it answers and nothing else;
// unclaimed ports read all ones and ignore writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
  uint32_t In(uint16_t port, int width);
  void Out(uint16_t port, int width, uint32_t value);
  IoDevice* DeviceAt(uint16_t port) const;

 private:
  struct Range {
    uint16_t first, last;
    IoDevice* device;
    std::string name;
  };
  std::vector<Range> ranges_;
};

}  // namespace pcsim
