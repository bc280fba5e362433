#include "pcsim/firmware/pelm_bios.h"

#include <algorithm>
#include <vector>

#include "pcsim/bios.h"
#include "pcsim/boards/pelm_block.h"
#include "pcsim/devices/spi_flash.h"
#include "pcsim/machine.h"

namespace pcsim::pelm_bios {

namespace {

uint32_t Buffer(const pit::Regs& r) { return RealAddress(r.bx(), r.di()); }

// CX bytes of the caller's buffer, at most `limit`.
std::vector<uint8_t> Taken(Machine& m, const pit::Regs& r, uint32_t limit) {
  std::vector<uint8_t> bytes(std::min<uint32_t>(r.cx(), limit));
  m.memory().Read(Buffer(r), bytes.data(), static_cast<uint32_t>(bytes.size()));
  return bytes;
}

}  // namespace

void Install(Machine& m, SpiFlash& flash, uint32_t block) {
  BiosInterrupt int15(m, kVector);
  int15.Function(kDetect, [](pit::Regs& r) {
    if (r.bx() != kQueryBx || r.cx() != kQueryCx) return BiosFailure(kUnsupportedFunction);
    r.set_dx(kAnswerDx);
    r.set_bx(kAnswerBx);
    r.set_cx(kAnswerCx);
    return kBiosDone;
  });
  int15.Function(kReadBlock, [&m, &flash, block](pit::Regs& r) {
    const uint32_t n = std::min<uint32_t>(r.cx(), pelm_block::kSize);
    for (uint32_t i = 0; i < n; ++i) m.memory().Write8(Buffer(r) + i, flash.Read(block + i));
    return kBiosDone;
  });
  int15.Function(kWriteBlock, [&m, &flash, block](pit::Regs& r) {
    const std::vector<uint8_t> bytes = Taken(m, r, pelm_block::kSize);
    flash.WriteBlock(block, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return kBiosDone;
  });
  int15.Function(kWriteWarrantyDate, [&m, &flash, block](pit::Regs& r) {
    const std::vector<uint8_t> bytes = Taken(m, r, kWarrantyDateBytes);
    flash.WriteBlock(block + pelm_block::kWarrantyStartDate.offset, bytes.data(),
                     static_cast<uint32_t>(bytes.size()));
    return kBiosDone;
  });
}

}  // namespace pcsim::pelm_bios
