#include "common/controller_port.h"

namespace pit {

namespace {

bool StatusBit(Firmware& firmware, ControllerPorts ports, uint8_t bit) {
  return (firmware.In8(ports.commandStatus) & bit) != 0;
}

}  // namespace

bool WaitInputEmpty(Firmware& firmware, ControllerPorts ports, uint32_t polls) {
  for (uint32_t n = 0; n < polls; ++n)
    if (!StatusBit(firmware, ports, kStatusInputFull)) return true;
  return false;
}

bool WaitOutputFull(Firmware& firmware, ControllerPorts ports, uint32_t polls) {
  for (uint32_t n = 0; n < polls; ++n)
    if (StatusBit(firmware, ports, kStatusOutputFull)) return true;
  return false;
}

bool DrainOutput(Firmware& firmware, ControllerPorts ports, uint32_t reads, uint32_t waitMs) {
  for (uint32_t n = 0; n < reads; ++n) {
    if (!StatusBit(firmware, ports, kStatusOutputFull)) return true;
    firmware.In8(ports.data);
    if (waitMs != 0) firmware.WaitMs(waitMs);
  }
  return false;
}

bool SendControllerCommand(Firmware& firmware, ControllerPorts ports, uint8_t command,
                           uint32_t polls) {
  const bool before = WaitInputEmpty(firmware, ports, polls);
  firmware.Out8(ports.commandStatus, command);
  const bool after = WaitInputEmpty(firmware, ports, polls);
  return before && after;
}

}  // namespace pit
