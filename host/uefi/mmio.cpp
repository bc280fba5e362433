// The host build's MMIO reads: the simulated notebook's memory map. Addresses above 4 GiB
// are not decoded and read all ones.
#include "veltor7/mmio.h"

#include "host/uefi/uefi_standin.h"

namespace veltor7 {

namespace {

template <typename T>
T ReadMachine(UINT64 address) {
  T value = static_cast<T>(~T{0});
  if (address + sizeof(T) - 1 <= 0xFFFFFFFFu)
    standin::UefiStandIn::Current().machine().memory().Read(static_cast<uint32_t>(address), &value,
                                                           sizeof value);
  return value;
}

}  // namespace

UINT32 MmioRead32(UINT64 address) { return ReadMachine<UINT32>(address); }
UINT16 MmioRead16(UINT64 address) { return ReadMachine<UINT16>(address); }

}  // namespace veltor7
