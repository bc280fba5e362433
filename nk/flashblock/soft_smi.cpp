#include "nk/flashblock/soft_smi.h"

namespace nk {

namespace {
constexpr uint16_t kPciAddressPort = 0xCF8;
constexpr uint16_t kPciDataPort = 0xCFC;
constexpr uint32_t kHostBridgeVendorDword = 0x80000000u;  // enable, bus 0, dev 0, fn 0, reg 0
constexpr uint32_t kVendorIdMask = 0xFFFFu;
}  // namespace

uint16_t ChooseSmiPort(pit::Firmware& firmware) {
  firmware.Out32(kPciAddressPort, kHostBridgeVendorDword);
  const uint32_t id = firmware.In32(kPciDataPort);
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
