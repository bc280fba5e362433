#include "nk/dmi/structures.h"

#include "nk/dmi/pnp_bios.h"

namespace nk::dmi {

namespace {

constexpr uint8_t kTypeOffset = 0;
constexpr uint8_t kLengthOffset = 1;

const uint8_t* Buffer(const DmiState& state) { return state.structureBuffer.data; }

// Where the string set starts; kStructureBufferSize when the formatted area is no area.
size_t StringSetStart(const DmiState& state) {
  const uint8_t length = Buffer(state)[kLengthOffset];
  return length < kHeaderLength ? kStructureBufferSize : length;
}

int KindOfType(uint8_t type) {
  for (size_t k = 0; k < kStructureKinds; ++k)
    if (kStructureTypes[k] == type) return static_cast<int>(k);
  return -1;
}

}  // namespace

void WalkStructures(DmiState& state) {
  for (StructureRecord& r : state.records) r = {};
  const int oemStrings = static_cast<int>(Structure::kOemStrings);
  uint16_t number = 0;
  for (uint16_t gets = 0; gets < kWalkNumberLimit; ++gets) {
    const uint16_t used = number;
    GetStructureByNumber(state, number);
    if (number == kLastStructureNumber || number == 0) break;
    const uint8_t type = Buffer(state)[kTypeOffset];
    if (type == kEndOfTableType) break;
    const int kind = KindOfType(type);
    if (kind >= 0 && !(kind == oemStrings && state.records[kind].found))
      state.records[kind] = {used, type, Buffer(state)[kLengthOffset], true};
    if (number >= kWalkNumberLimit) break;
  }
}

Text StructureString(const DmiState& state, uint8_t n) {
  const uint8_t* buffer = Buffer(state);
  size_t pos = StringSetStart(state);
  for (uint8_t i = 1; n != 0 && pos < kStructureBufferSize; ++i) {
    const size_t start = pos;
    while (pos < kStructureBufferSize && buffer[pos] != 0) ++pos;
    if (pos == kStructureBufferSize || pos == start) break;  // unterminated, or the set's end
    if (i == n) return {reinterpret_cast<const char*>(buffer + start), pos - start};
    ++pos;
  }
  return {};
}

Text StringAtField(const DmiState& state, uint8_t fieldOffset) {
  return StructureString(state, StructureByte(state, fieldOffset));
}

Text TextAfter(Text text, char mark) {
  for (size_t i = 0; i < text.length; ++i)
    if (text.chars[i] == mark) return {text.chars + i + 1, text.length - i - 1};
  return {};
}

size_t CopyText(Text text, char* to, size_t capacity) {
  if (capacity == 0) return 0;
  const size_t n = text.length < capacity - 1 ? text.length : capacity - 1;
  for (size_t i = 0; i < n; ++i) to[i] = text.chars[i];
  to[n] = '\0';
  return n;
}

// A byte offset is always inside the 256-byte buffer.
static_assert(kStructureBufferSize == 256);
uint8_t StructureByte(const DmiState& state, uint8_t offset) {
  return offset < Buffer(state)[kLengthOffset] ? Buffer(state)[offset] : 0;
}

size_t StructureSaveLength(const DmiState& state) {
  const uint8_t* buffer = Buffer(state);
  // The set ends at two consecutive zero bytes; a set without strings is those two alone.
  for (size_t pos = StringSetStart(state); pos + 1 < kStructureBufferSize; ++pos)
    if (buffer[pos] == 0 && buffer[pos + 1] == 0) return pos;
  return kStructureBufferSize;
}

}  // namespace nk::dmi
