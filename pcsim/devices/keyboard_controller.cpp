#include "pcsim/devices/keyboard_controller.h"

#include "pcsim/machine.h"

namespace pcsim {

KeyboardController::KeyboardController(Machine& machine, const Properties& properties) : ports_(properties) {
  machine.io().Claim(ports_.data_port, ports_.data_port, this, "KBC data");
  machine.io().Claim(ports_.command_port, ports_.command_port, this, "KBC command/status");
}

uint32_t KeyboardController::In(uint16_t port, int) {
  if (port == ports_.command_port) return output_.empty() ? 0 : kKbcStatusOutputFull;
  if (output_.empty()) return 0;
  const uint8_t byte = output_.front();
  output_.pop_front();
  return byte;
}

void KeyboardController::Out(uint16_t port, int, uint32_t value) {
  if (port != ports_.command_port) return;
  if (value == kKbcDisableKeyboard) enabled_ = false;
  if (value == kKbcEnableKeyboard) enabled_ = true;
}

}  // namespace pcsim
