/*
 * Registers a function on the bus and keeps a reference to its stored space, so edits through
 * config() show in bus reads.
 */
#include "pcsim/devices/pci_function.h"

#include "pcsim/little_endian.h"
#include "pcsim/machine.h"

namespace pcsim {

PciFunction::PciFunction(Machine& machine, const Properties& p)
    : config_(machine.pci().AddFunction(p.bus, p.device, p.function, p.vendor_id, p.device_id)) {
  Put16(&config_[kPciSubsystemVendorRegister], p.subsystem_vendor_id);
  Put16(&config_[kPciSubsystemIdRegister], p.subsystem_id);
}

}  // namespace pcsim
