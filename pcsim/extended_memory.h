// Where the memory above 1 MiB lies on every machine, and how much of it there may be: the
// machine maps it, the "extended_memory_bytes" option declares its size.
#pragma once

#include <cstdint>

namespace pcsim {

inline constexpr uint32_t kExtendedBase = 0x100000;
inline constexpr uint32_t kDefaultExtendedSize = 0x300000;  // 3 MiB above 1 MiB
// Memory above 1 MiB ends below 3.5 GiB, where the windows of the PCI devices begin.
inline constexpr uint64_t kMaxExtendedSize = 0xE0000000u - kExtendedBase;

}  // namespace pcsim
