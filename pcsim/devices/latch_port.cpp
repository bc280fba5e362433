/*
 * Puts a one-byte latch on a single I/O port, preset to its configured value.
 */
#include "pcsim/devices/latch_port.h"

#include "pcsim/machine.h"

namespace pcsim {

LatchPort::LatchPort(Machine& machine, const Properties& properties) : value_(properties.initial) {
  machine.io().Claim(properties.port, properties.port, this, properties.name);
}

}  // namespace pcsim
