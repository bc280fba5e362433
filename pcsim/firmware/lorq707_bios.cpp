#include "pcsim/firmware/lorq707_bios.h"

#include <algorithm>
#include <string>
#include <vector>

#include "pcsim/bios.h"
#include "pcsim/machine.h"
#include "pcsim/machine_error.h"

namespace pcsim::lorq707_bios {

const TextOption kSignatureOption{"board_signature", "361",  // a group N board
                                  "the 1 to 3 characters at FFFC0h that name the board (the rest zero)"};
const FlagOption kWriteIgnoredOption{"write_ignored", false,
                                     "true: 5F04h takes the call and leaves the area as it was"};

void Install(Machine& m, NvArea& product, NvArea& second) {
  const Profile& p = m.profile();
  const std::string signature = OptionValue(p, kSignatureOption);
  if (signature.empty() || signature.size() > kSignatureBytes)
    throw MachineError("profile.json: firmware.board_signature needs 1 to 3 characters");
  std::vector<uint8_t> rom(signature.begin(), signature.end());
  rom.resize(kSignatureBytes, 0);
  PlaceInBiosRom(m, kSignatureAddress, rom, "board signature");

  BiosInterrupt int15(m, kVector);
  int15.Function(kReadProductByte, [&product](pit::Regs& r) {
    r.set_bl(product.At(r.dx()));
    return kBiosDone;
  });
  int15.Function(kReadSecondByte, [&second](pit::Regs& r) {
    r.set_bl(second.At(r.dx()));
    return kBiosDone;
  });
  const bool ignored = OptionValue(p, kWriteIgnoredOption);
  int15.Function(kWriteProductArea, [&m, &product, ignored](pit::Regs& r) {
    if (ignored) return kBiosDone;
    // CX is the last index written: 00FFh for the whole area.
    const uint32_t count = std::min<uint32_t>(uint32_t{r.cx()} + 1, product.size());
    std::vector<uint8_t> bytes(count);
    m.memory().Read(RealAddress(r.bx(), 0) + r.edi, bytes.data(), count);
    product.Store(0, bytes);
    return kBiosDone;
  });
}

}  // namespace pcsim::lorq707_bios
