// Finding, editing and committing the product-information block in the work buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/firmware.h"
#include "nk/flashblock/nk_state.h"

namespace nk {

// The window below 4 GB that FindProductBlock scans, one address per 4 KB.
inline constexpr uint32_t kScanFirstAddress = 0xFED80000u;
inline constexpr uint32_t kScanLastAddress = 0xFFFFE000u;  // FFFFF000h is not examined
inline constexpr uint32_t kScanStep = 0x1000u;
inline constexpr uint32_t kScanAddressCount = (kScanLastAddress - kScanFirstAddress) / kScanStep + 1;
static_assert(kScanAddressCount == 4735);

inline constexpr uint16_t kA20GatePort = 0x92;
inline constexpr uint8_t kA20EnableBit = 0x02;

enum class BlockSearch {
  kFound,         // the work buffer holds the block; the soft-SMI service is started
  kNotFound,      // no "$EPR" signature in the window
  kNoWorkBuffer,  // the 4096-byte work buffer could not be taken
};

// Takes and zeroes the work buffer, enables A20, scans the window for "$EPR" (bytes +0 to +3
// compared in order, stopping at the first mismatch), copies the 576 bytes of the first
// block found into the work buffer and starts the soft-SMI service (40h, 46h).
BlockSearch FindProductBlock(NkState& state, pit::Firmware& firmware);

// Writes the 576 bytes of the work buffer back: request 15h (ECX = 576, ESI = the work
// buffer's linear address, EDI = the block address), then request 16h (ECX = 0, ESI and
// EDI as 15h left them). Nothing is checked afterwards.
void CommitProductBlock(NkState& state, pit::Firmware& firmware);

// The string store of every string setter: copies `value` into the field up to its width,
// stops after the first zero byte (stored too) and fills the rest with zero bytes.
void StoreString(uint8_t* field, size_t width, const char* value);
void StoreString(NkState& state, pit::Field field, const char* value);

// Zeroes the three warranty slots (bytes 400-447) and commits.
void ClearWarrantyArea(NkState& state, pit::Firmware& firmware);

// Gives the work buffer back (end of a run).
void ReleaseWorkBuffer(NkState& state, pit::Firmware& firmware);

}  // namespace nk
