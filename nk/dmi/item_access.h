// Reading and writing the items of the item map through 51h and 52h. Every read gets its
// structure first; every write gets it too and, since a change mask of 0 replaces the whole
// field, merges its change into the current value, so a write carries all bits of its
// field. Writes return the firmware's status (0: success).
#pragma once

#include <cstddef>
#include <cstdint>

#include "nk/dmi/dmi_state.h"
#include "nk/dmi/item_map.h"
#include "nk/dmi/structures.h"

namespace nk::dmi {

// The item's bits from the structure now in the buffer.
uint8_t BitsOf(const DmiState& state, const BitsItem& item);
// The four bytes from `offset` of the buffered structure, little-endian.
uint32_t DwordOf(const DmiState& state, uint8_t offset);

// Get, then read. A Text points into the structure buffer and lasts until the next get.
uint8_t GetBits(DmiState& state, const BitsItem& item);
Text GetString(DmiState& state, const StringItem& item);
Text GetOemString(DmiState& state, uint8_t n);

// String change (command 5) at `fieldOffset`: `dataLength` bytes of `data` (a text with its
// zero, or more zeros after it).
uint16_t WriteStringData(DmiState& state, Structure structure, uint8_t fieldOffset, const uint8_t* data,
                         uint16_t dataLength, uint32_t changeValue = 0);
// A text written whole with its zero (data length = length + 1).
uint16_t WriteText(DmiState& state, Structure structure, uint8_t fieldOffset, const char* text, size_t length);
uint16_t WriteStringItem(DmiState& state, const StringItem& item, const char* text, size_t length);

// Byte change (command 0), double-word change (command 2) and block change (command 6).
uint16_t WriteByte(DmiState& state, Structure structure, uint8_t offset, uint8_t value);
uint16_t WriteDword(DmiState& state, Structure structure, uint8_t offset, uint32_t value);
uint16_t WriteBlock(DmiState& state, Structure structure, uint8_t offset, const uint8_t* data, uint16_t length);

// How a change of some bits reaches the firmware.
enum class BitsWrite : uint8_t {
  kByte,            // a byte change of the item's byte
  kChassisByLayout, // a byte change on current-layout boards; on older-layout boards the
                    // chassis OEM double word at 13 with all four bytes
  kBiosDword,       // the type 0 double word at 14, its other bytes as read
};
uint16_t WriteBits(DmiState& state, const BitsItem& item, uint8_t value, BitsWrite how);

// OEM string n: on current-layout boards a string change at field offset 4 + n; on
// older-layout boards, whose firmware changes only the last OEM string, the count protocol
// (count n, string change at field offset 4, count 5). `changeValue` travels with the
// string change.
uint16_t WriteOemString(DmiState& state, uint8_t n, const uint8_t* data, uint16_t dataLength,
                        uint32_t changeValue = 0);
// The OEM-strings structure's count byte (offset 4), a byte change.
uint16_t SetOemStringCount(DmiState& state, uint8_t count);
// The older-layout protocol on its own: count n, string change at field offset 4, count 5.
// A count that cannot be set stops it before the string change, which would otherwise
// replace another string.
uint16_t WriteOemStringByCount(DmiState& state, uint8_t n, const uint8_t* data, uint16_t dataLength,
                               uint32_t changeValue = 0);

}  // namespace nk::dmi
