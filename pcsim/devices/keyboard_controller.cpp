/*
 * Hands out queued bytes in the order they were offered; reading the status leaves the queue
 * alone, while a data read removes one byte, or gives 0 when none waits.
 */
#include "pcsim/devices/keyboard_controller.h"

namespace pcsim {

uint32_t KeyboardController::In(uint16_t port, int) {
  if (port == kKbcCommandPort) return output_.empty() ? 0 : kKbcStatusOutputFull;
  if (output_.empty()) return 0;
  const uint8_t byte = output_.front();
  output_.pop_front();
  return byte;
}

void KeyboardController::Out(uint16_t port, int, uint32_t value) {
  if (port != kKbcCommandPort) return;
  if (value == kKbcDisableKeyboard) enabled_ = false;
  if (value == kKbcEnableKeyboard) enabled_ = true;
}

}  // namespace pcsim
