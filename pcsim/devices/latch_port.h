// A port that keeps the last byte written (the A20 gate at 92h, the POST code at 81h ...).
#pragma once

#include <cstdint>

#include "pcsim/io_map.h"

namespace pcsim {

class Machine;

class LatchPort : public IoDevice {
 public:
  struct Properties {
    uint16_t port = 0;
    uint8_t initial = 0;  // what it reads before the first write
    const char* name = "latch";
  };
  // Claims its port.
  LatchPort(Machine& machine, const Properties& properties);
  uint32_t In(uint16_t, int) override { return value_; }
  void Out(uint16_t, int, uint32_t value) override { value_ = static_cast<uint8_t>(value); }
  uint8_t value() const { return value_; }

 private:
  uint8_t value_;
};

}  // namespace pcsim
