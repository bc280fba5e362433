#include "pcsim/boards/bare_pc.h"

#include "pcsim/devices/cmos.h"
#include "pcsim/devices/pci_function.h"
#include "pcsim/machine.h"
#include "pcsim/show_format.h"

namespace pcsim {

namespace {

constexpr uint16_t kHostBridge = 0x0100;

const std::vector<Preset>& Presets() {
  static const std::vector<Preset> presets = {
      {"bare-pc", "a PC without product-information storage of any tool", [] {
         MachineSetup setup;
         setup.profile.board = kBarePcBoard;
         setup.images[kCmosImage] = std::vector<uint8_t>(kCmosSize, 0);
         return setup;
       }}};
  return presets;
}

}  // namespace

BoardFamily BarePcFamily() {
  BoardFamily family;
  family.board = kBarePcBoard;
  family.summary = "plain PC: timer, PCI host bridge, CMOS";
  family.images = {{kCmosImage, kCmosSize}};
  family.build = [](Machine& m) {
    m.Add<PciFunction>(PciFunction::Properties{.vendor_id = kIntelVendor, .device_id = kHostBridge});
    m.Add<CmosNvram>();
  };
  family.show = [](Machine& m, std::ostream& out) {
    const auto& cmos = m.storage().Image(kCmosImage);
    out << "CMOS bytes that are not zero:\n";
    bool any = false;
    for (size_t i = 0; i < cmos.size(); ++i) {
      if (!cmos[i]) continue;
      out << Format("  %02zx: %02x\n", i, cmos[i]);
      any = true;
    }
    if (!any) out << "  (none)\n";
  };
  family.presets = Presets;
  return family;
}

}  // namespace pcsim
