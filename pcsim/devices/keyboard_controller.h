// The keyboard controller's host interface (data 60h, command/status 64h): takes command
// bytes at once, notes whether the keyboard interface is on (ADh off, AEh on), and offers
// the bytes it was given (keys, controller answers) to read on 60h with OBF set meanwhile.
#pragma once

#include <cstdint>
#include <deque>

#include "pcsim/io_map.h"

namespace pcsim {

class Machine;

inline constexpr uint16_t kKbcDataPort = 0x60;
inline constexpr uint16_t kKbcCommandPort = 0x64;  // write: command; read: status
inline constexpr uint8_t kKbcStatusOutputFull = 0x01;
inline constexpr uint8_t kKbcDisableKeyboard = 0xAD;
inline constexpr uint8_t kKbcEnableKeyboard = 0xAE;

class KeyboardController : public IoDevice {
 public:
  struct Properties {
    uint16_t data_port = kKbcDataPort;
    uint16_t command_port = kKbcCommandPort;
  };
  // Claims its two ports.
  KeyboardController(Machine& machine, const Properties& properties);
  explicit KeyboardController(Machine& machine) : KeyboardController(machine, Properties{}) {}
  uint32_t In(uint16_t port, int width) override;
  void Out(uint16_t port, int width, uint32_t value) override;

  bool keyboard_enabled() const { return enabled_; }
  void Offer(uint8_t byte) { output_.push_back(byte); }
  size_t pending_output() const { return output_.size(); }

 private:
  Properties ports_;
  bool enabled_ = true;
  std::deque<uint8_t> output_;
};

}  // namespace pcsim
