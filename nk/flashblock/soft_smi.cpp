#include "nk/flashblock/soft_smi.h"

#include "common/pci_config.h"

namespace nk {

namespace {
// Vendor and device ID of bus 0, device 0, function 0: the host bridge.
constexpr uint32_t kHostBridgeIdDword = pit::PciConfigAddress(0, 0, 0, 0);
static_assert(kHostBridgeIdDword == 0x80000000u);
constexpr uint32_t kVendorIdMask = 0xFFFFu;
}  // namespace

uint16_t ChooseSmiPort(pit::Firmware& firmware) {
  const uint32_t id = pit::ReadPciConfig32(firmware, kHostBridgeIdDword);
  return (id & kVendorIdMask) == kAmdVendorId ? kSmiPortAmd : kSmiPortOther;
}

void SoftSmiRequest(pit::Firmware& firmware, uint8_t function, pit::Regs& regs) {
  const uint16_t port = ChooseSmiPort(firmware);
  regs.ebx = kSmiSignature;
  regs.set_ah(function);
  regs.set_al(kSmiCommandByte);
  firmware.SoftSmi(port, regs);
}

void StartSoftSmiService(pit::Firmware& firmware) {
  pit::Regs regs;
  SoftSmiRequest(firmware, kSmiStart, regs);
  SoftSmiRequest(firmware, kSmiStartSecond, regs);
}

}  // namespace nk
