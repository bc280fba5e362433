// The PnP BIOS as the DMI engine reaches it: the installation structure found by its
// "$PnP" signature in the F-segment, and the two SMBIOS functions, Get SMBIOS Structure
// (51h) and Set SMBIOS Structure (52h), called far with their 16-bit arguments pushed right
// to left, the function number last, the status coming back in AX.
#pragma once

#include <cstdint>

#include "nk/dmi/dmi_state.h"

namespace nk::dmi {

// The installation structure: "$PnP" as the words 5024h and 506Eh, on a paragraph of
// F000h-FFFFh, with the real-mode entry and the BIOS data selector.
inline constexpr uint16_t kPnpScanFirstSegment = 0xF000;
inline constexpr uint16_t kPnpScanLastSegment = 0xFFFF;
inline constexpr uint16_t kPnpSignatureLow = 0x5024;   // "$P"
inline constexpr uint16_t kPnpSignatureHigh = 0x506E;  // "nP"
inline constexpr uint8_t kPnpEntryOffsetField = 0x0D;
inline constexpr uint8_t kPnpEntrySegmentField = 0x0F;
inline constexpr uint8_t kPnpDataSelectorField = 0x1B;
inline constexpr uint8_t kPnpHeaderReadLength = 0x1D;  // up to the data selector's end

inline constexpr char kNoDmiFunctionMessage[] = "This BIOS does not support DMI function...";

// Function numbers, the control byte of every set, and the set request's commands.
inline constexpr uint16_t kGetSmbiosStructure = 0x51;
inline constexpr uint16_t kSetSmbiosStructure = 0x52;
inline constexpr uint16_t kSetControlPerform = 1;
enum SetCommand : uint8_t {
  kByteChanged = 0,
  kDwordChanged = 2,
  kStringChanged = 5,
  kBlockChanged = 6,
};

// Status codes (AX). The engine answers kDmiInvalidHandle itself, without calling the
// firmware, for a structure the walk did not find, and kDmiBadParameter for data longer
// than its request buffer.
inline constexpr uint16_t kDmiSuccess = 0x00;
inline constexpr uint16_t kDmiInvalidHandle = 0x83;
inline constexpr uint16_t kDmiBadParameter = 0x84;

// Set request offsets (the 52h data buffer).
namespace set_request {
inline constexpr uint8_t kCommand = 0;
inline constexpr uint8_t kFieldOffset = 1;
inline constexpr uint8_t kChangeMask = 2;   // 4 bytes, always 0
inline constexpr uint8_t kChangeValue = 6;  // 4 bytes
inline constexpr uint8_t kDataLength = 10;  // 2 bytes
inline constexpr uint8_t kType = 12;
inline constexpr uint8_t kLength = 13;
inline constexpr uint8_t kHandle = 14;      // 2 bytes
inline constexpr uint8_t kData = 16;
}  // namespace set_request
static_assert(set_request::kData == kSetRequestHeaderSize);

struct SetRequest {
  Structure structure;
  SetCommand command;
  uint8_t fieldOffset;
  uint32_t changeValue = 0;
  const uint8_t* data = nullptr;
  uint16_t dataLength = 0;
};

// Takes the engine's conventional-memory buffers; false when there is no room for them.
bool TakeBuffers(DmiState& state);
void ReleaseBuffers(DmiState& state);

// Scans for the installation structure and keeps its entry; prints kNoDmiFunctionMessage
// when there is none. Runs the supported-platform check as well, which may end the program
// (state.endProgram). True when the entry was found and the program goes on.
bool DiscoverPnp(DmiState& state);

// 51h on `number`: the structure lands in the structure buffer and `number` becomes the
// next structure's number. Returns the status (also kept as lastStatus).
uint16_t GetStructureByNumber(DmiState& state, uint16_t& number);

// 51h on the number the last walk recorded for `structure`. A structure the walk did not
// find is not fetched: the buffer is emptied and the answer is kDmiInvalidHandle.
uint16_t GetStructure(DmiState& state, Structure structure);

// 52h with `request`, addressed to the structure as the walk recorded it.
uint16_t SetStructure(DmiState& state, const SetRequest& request);

}  // namespace nk::dmi
