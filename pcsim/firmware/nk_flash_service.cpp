#include "pcsim/firmware/nk_flash_service.h"

#include <algorithm>
#include <vector>

#include "pcsim/machine.h"

namespace pcsim::nk_firmware {

namespace {

class BlockService {
 public:
  BlockService(Machine& machine, NvArea& block, uint32_t block_address)
      : machine_(machine), block_(block), block_address_(block_address) {}

  void Request(pit::Regs& regs) {
    if (regs.ebx != kSmiSignature) return;
    switch (regs.ah()) {
      case kStart:
        first_start_ = true;
        break;
      case kStartSecond:
        started_ = started_ || first_start_;
        break;
      case kWrite:
        if (!started_) return;
        pending_.assign(std::min<uint32_t>(regs.ecx, kMaxTransfer), 0);
        machine_.memory().Read(regs.esi, pending_.data(), static_cast<uint32_t>(pending_.size()));
        target_ = regs.edi;
        break;
      case kCommit:
        if (started_ && target_ == block_address_ && pending_.size() == block_.size()) block_.Store(0, pending_);
        pending_.clear();
        break;
      default:
        break;
    }
  }

 private:
  static constexpr uint32_t kMaxTransfer = 0x10000;
  Machine& machine_;
  NvArea& block_;
  uint32_t block_address_;
  bool first_start_ = false;
  bool started_ = false;
  std::vector<uint8_t> pending_;
  uint32_t target_ = 0;
};

}  // namespace

void InstallFlashService(Machine& m, NvArea& block, uint32_t block_address, uint16_t smi_port) {
  auto& service = m.Own<BlockService>(m, block, block_address);
  m.RegisterSmi(smi_port, kSmiCommand, [&service](pit::Regs& regs) { service.Request(regs); });
}

}  // namespace pcsim::nk_firmware
