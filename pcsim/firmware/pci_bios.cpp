#include "pcsim/firmware/pci_bios.h"

#include "pcsim/bios.h"
#include "pcsim/devices/pci_bus.h"
#include "pcsim/machine.h"

namespace pcsim {

namespace {
constexpr uint16_t kLastRegister = 0xFF;
}  // namespace

void InstallPciBios(Machine& m, uint8_t last_bus) {
  BiosInterrupt pci(m, kPciBiosVector);
  pci.Function(kPciInstallationCheck, [last_bus](pit::Regs& r) {
    r.edx = kPciBiosSignature;
    r.set_al(kPciConfigMechanism1);
    r.set_bx(kPciBiosVersion);
    r.set_cl(last_bus);
    return kBiosDone;
  });
  auto read = [&m](pit::Regs& r, int width) {
    if (r.di() > kLastRegister || r.di() % width != 0) return BiosFailure(kPciBadRegister);
    const uint32_t v = m.pci().ReadConfig(r.bh(), r.bl() >> 3, r.bl() & 7, static_cast<uint8_t>(r.di()), width);
    if (width == 1)
      r.set_cl(static_cast<uint8_t>(v));
    else
      r.set_cx(static_cast<uint16_t>(v));
    return kBiosDone;
  };
  pci.Function(kPciReadConfigByte, [read](pit::Regs& r) { return read(r, 1); });
  pci.Function(kPciReadConfigWord, [read](pit::Regs& r) { return read(r, 2); });
}

}  // namespace pcsim
