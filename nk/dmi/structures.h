// The SMBIOS structures as the engine finds and reads them: the walk that records the
// numbers of the structures of type 0, 1, 2, 3 and 11, and the reads of the structure in the
// buffer (bytes of the formatted area, strings by number). Every read stays inside the
// 256-byte buffer and the structure's own parts: a byte past the formatted area reads 0; a
// string number of 0 or beyond the string set, or a string that runs to the end of the
// buffer without its zero, is no string.
#pragma once

#include <cstddef>
#include <cstdint>

#include "nk/dmi/dmi_state.h"

namespace nk::dmi {

inline constexpr uint16_t kLastStructureNumber = 0xFFFF;
inline constexpr uint16_t kWalkNumberLimit = 30;  // the walk fetches no structure from 30 on
inline constexpr uint8_t kEndOfTableType = 127;
inline constexpr uint8_t kHeaderLength = 4;  // type, length, handle

// Walks the table from structure number 0 and records what it finds. It stops when a get
// returns FFFFh or 0 as the next number (that structure is not recorded), at the end-of-table
// structure, and before a number of 30 or more; it makes at most 30 gets, so a firmware whose
// numbers do not advance cannot hold it.
void WalkStructures(DmiState& state);

// A text inside the structure buffer (not zero-terminated); length 0 when there is none.
struct Text {
  const char* chars = nullptr;
  size_t length = 0;
  bool empty() const { return length == 0; }
};

// String n (counting from 1) of the structure in the buffer.
Text StructureString(const DmiState& state, uint8_t n);
// The string whose number stands at `fieldOffset` of the formatted area.
Text StringAtField(const DmiState& state, uint8_t fieldOffset);
// What follows the first `mark` in `text` (the PCID after "KTW1 ", the code after "#");
// nothing when `text` has no `mark`.
Text TextAfter(Text text, char mark);
// Copies `text` into `to` (capacity bytes, zero-terminated, cut to fit); returns its length.
size_t CopyText(Text text, char* to, size_t capacity);

// Byte `offset` of the buffered structure's formatted area, 0 past its end.
uint8_t StructureByte(const DmiState& state, uint8_t offset);
// How many bytes of the buffer a save file records before the structure's two closing zero
// bytes: the formatted area and its strings up to the first two consecutive zeros. A
// structure that runs past the buffer is recorded as far as the buffer holds it.
size_t StructureSaveLength(const DmiState& state);

}  // namespace nk::dmi
