#include "nk/dmi/item_access.h"

#include "nk/dmi/pnp_bios.h"

namespace nk::dmi {

namespace {
constexpr uint8_t kDwordBytes = 4;
}  // namespace

uint8_t BitsOf(const DmiState& state, const BitsItem& item) {
  return static_cast<uint8_t>((StructureByte(state, item.offset) >> item.shift) & item.mask);
}

uint32_t DwordOf(const DmiState& state, uint8_t offset) {
  uint32_t value = 0;
  for (uint8_t i = 0; i < kDwordBytes; ++i)
    value |= uint32_t{StructureByte(state, static_cast<uint8_t>(offset + i))} << (8 * i);
  return value;
}

uint8_t GetBits(DmiState& state, const BitsItem& item) {
  GetStructure(state, item.structure);
  return BitsOf(state, item);
}

Text GetString(DmiState& state, const StringItem& item) {
  GetStructure(state, item.structure);
  return StringAtField(state, item.offset);
}

Text GetOemString(DmiState& state, uint8_t n) {
  GetStructure(state, Structure::kOemStrings);
  return StructureString(state, n);
}

uint16_t WriteStringData(DmiState& state, Structure structure, uint8_t fieldOffset, const uint8_t* data,
                         uint16_t dataLength, uint32_t changeValue) {
  GetStructure(state, structure);
  SetRequest request{structure, kStringChanged, fieldOffset};
  request.changeValue = changeValue;
  request.data = data;
  request.dataLength = dataLength;
  return SetStructure(state, request);
}

uint16_t WriteText(DmiState& state, Structure structure, uint8_t fieldOffset, const char* text, size_t length) {
  uint8_t data[kSetDataCapacity];
  if (length + 1 > kSetDataCapacity) return kDmiBadParameter;
  for (size_t i = 0; i < length; ++i) data[i] = static_cast<uint8_t>(text[i]);
  data[length] = 0;
  return WriteStringData(state, structure, fieldOffset, data, static_cast<uint16_t>(length + 1));
}

uint16_t WriteStringItem(DmiState& state, const StringItem& item, const char* text, size_t length) {
  return WriteText(state, item.structure, item.offset, text, length);
}

uint16_t WriteByte(DmiState& state, Structure structure, uint8_t offset, uint8_t value) {
  GetStructure(state, structure);
  SetRequest request{structure, kByteChanged, offset};
  request.changeValue = value;
  return SetStructure(state, request);
}

uint16_t WriteDword(DmiState& state, Structure structure, uint8_t offset, uint32_t value) {
  GetStructure(state, structure);
  SetRequest request{structure, kDwordChanged, offset};
  request.changeValue = value;
  return SetStructure(state, request);
}

uint16_t WriteBlock(DmiState& state, Structure structure, uint8_t offset, const uint8_t* data, uint16_t length) {
  GetStructure(state, structure);
  SetRequest request{structure, kBlockChanged, offset};
  request.data = data;
  request.dataLength = length;
  return SetStructure(state, request);
}

uint16_t WriteBits(DmiState& state, const BitsItem& item, uint8_t value, BitsWrite how) {
  GetStructure(state, item.structure);
  const uint8_t bits = item.Bits();
  const uint8_t merged = static_cast<uint8_t>((StructureByte(state, item.offset) & ~bits) |
                                              ((value << item.shift) & bits));
  uint8_t dwordOffset = 0;
  if (how == BitsWrite::kBiosDword) dwordOffset = kBiosVendorDwordOffset;
  if (how == BitsWrite::kChassisByLayout && state.flags.olderLayout) dwordOffset = kChassisOemDwordOffset;
  SetRequest request{item.structure, kByteChanged, item.offset};
  request.changeValue = merged;
  if (dwordOffset != 0 && item.offset >= dwordOffset && item.offset < dwordOffset + kDwordBytes) {
    const unsigned shift = 8u * (item.offset - dwordOffset);
    const uint32_t dword = DwordOf(state, dwordOffset);
    request.command = kDwordChanged;
    request.fieldOffset = dwordOffset;
    request.changeValue = (dword & ~(uint32_t{0xFF} << shift)) | (uint32_t{merged} << shift);
  }
  return SetStructure(state, request);
}

uint16_t SetOemStringCount(DmiState& state, uint8_t count) {
  return WriteByte(state, Structure::kOemStrings, kOemStringCountOffset, count);
}

uint16_t WriteOemStringByCount(DmiState& state, uint8_t n, const uint8_t* data, uint16_t dataLength,
                               uint32_t changeValue) {
  uint16_t status = SetOemStringCount(state, n);
  if (status != kDmiSuccess) return status;
  status = WriteStringData(state, Structure::kOemStrings, kOemStringFieldBase, data, dataLength, changeValue);
  const uint16_t restored = SetOemStringCount(state, kOemStringCount);
  return status != kDmiSuccess ? status : restored;
}

uint16_t WriteOemString(DmiState& state, uint8_t n, const uint8_t* data, uint16_t dataLength,
                        uint32_t changeValue) {
  if (state.flags.olderLayout) return WriteOemStringByCount(state, n, data, dataLength, changeValue);
  return WriteStringData(state, Structure::kOemStrings, static_cast<uint8_t>(kOemStringFieldBase + n), data,
                         dataLength, changeValue);
}

}  // namespace nk::dmi
