// The PnP BIOS as the DMI engine reaches it: the installation structure found by its
// "$PnP" signature in the F-segment, and the two SMBIOS functions, Get SMBIOS Structure
// (51h) and Set SMBIOS Structure (52h), called far with their 16-bit arguments pushed right
// to left, the function number last, the status coming back in AX.
#pragma once

#include <cstdint>

#include "common/layout.h"
#include "nk/dmi/dmi_state.h"

namespace nk::dmi {

// The installation structure: "$PnP" as the words 5024h and 506Eh, on a paragraph of
// F000h-FFFFh, with the real-mode entry and the BIOS data selector.
inline constexpr uint16_t kPnpScanFirstSegment = 0xF000;
inline constexpr uint16_t kPnpScanLastSegment = 0xFFFF;
inline constexpr uint16_t kPnpSignatureLow = 0x5024;   // "$P"
inline constexpr uint16_t kPnpSignatureHigh = 0x506E;  // "nP"
namespace pnp_header {
inline constexpr pit::Field kSignatureLow{0x00, 2};
inline constexpr pit::Field kSignatureHigh{0x02, 2};
inline constexpr pit::Field kEntryOffset{0x0D, 2};
inline constexpr pit::Field kEntrySegment{0x0F, 2};
inline constexpr pit::Field kDataSelector{0x1B, 2};
inline constexpr pit::Field kRead[] = {kSignatureLow, kSignatureHigh, kEntryOffset, kEntrySegment, kDataSelector};
// What the engine reads of it: up to the data selector's end.
inline constexpr uint8_t kReadLength = kDataSelector.end();
static_assert(pit::FieldsInOrder(kRead, kReadLength));
inline constexpr uint8_t kSignatureLength = kSignatureHigh.end();
}  // namespace pnp_header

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

// The set request (the 52h data buffer): its header, then the data.
namespace set_request {
inline constexpr pit::Field kCommand{0, 1};
inline constexpr pit::Field kFieldOffset{1, 1};
inline constexpr pit::Field kChangeMask{2, 4};   // always 0
inline constexpr pit::Field kChangeValue{6, 4};
inline constexpr pit::Field kDataLength{10, 2};
inline constexpr pit::Field kType{12, 1};
inline constexpr pit::Field kLength{13, 1};
inline constexpr pit::Field kHandle{14, 2};
inline constexpr pit::Field kHeader[] = {kCommand, kFieldOffset, kChangeMask, kChangeValue,
                                         kDataLength, kType, kLength, kHandle};
static_assert(pit::FieldsInOrder(kHeader, kSetRequestHeaderSize));
static_assert(kHandle.end() == kSetRequestHeaderSize, "the data follows the header");
}  // namespace set_request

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
// when there is none. True when the entry was found. (DiscoverPnp, board_rules.h, adds the
// supported-platform check.)
bool ScanForPnp(DmiState& state);

// 51h on `number`: the structure lands in the structure buffer and `number` becomes the
// next structure's number. Returns the status (also kept as lastStatus).
uint16_t GetStructureByNumber(DmiState& state, uint16_t& number);

// 51h on the number the last walk recorded for `structure`. A structure the walk did not
// find is not fetched: the buffer is emptied and the answer is kDmiInvalidHandle.
uint16_t GetStructure(DmiState& state, Structure structure);

// 52h with `request`, addressed to the structure as the walk recorded it.
uint16_t SetStructure(DmiState& state, const SetRequest& request);

}  // namespace nk::dmi
