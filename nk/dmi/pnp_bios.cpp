#include "nk/dmi/pnp_bios.h"

#include "nk/dmi/messages.h"

namespace nk::dmi {

namespace {

uint16_t CallEntry(DmiState& state, const uint16_t* args, size_t count) {
  state.lastStatus = state.platform.firmware.FarCall(state.pnpEntry, args, count);
  return state.lastStatus;
}

}  // namespace

bool TakeBuffers(DmiState& state) {
  pit::Firmware& fw = state.platform.firmware;
  state.structureNumber = fw.AllocateDos(sizeof(uint16_t));
  state.setRequest = fw.AllocateDos(kSetRequestHeaderSize + kSetDataCapacity);
  state.workBuffer = fw.AllocateDos(kWorkBufferSize);
  state.structureBuffer = fw.AllocateDos(kStructureBufferSize);
  return state.buffersReady();
}

void ReleaseBuffers(DmiState& state) {
  pit::Firmware& fw = state.platform.firmware;
  fw.FreeDos(state.structureBuffer);
  fw.FreeDos(state.workBuffer);
  fw.FreeDos(state.setRequest);
  fw.FreeDos(state.structureNumber);
}

bool ScanForPnp(DmiState& state) {
  pit::Firmware& fw = state.platform.firmware;
  state.pnpFound = false;
  for (uint32_t segment = kPnpScanFirstSegment; segment <= kPnpScanLastSegment; ++segment) {
    const uint32_t linear = segment << 4;
    uint8_t signature[pnp_header::kSignatureLength];
    fw.ReadPhysical(linear, signature, sizeof signature);
    const pit::ImageView found = pit::ViewOf(signature);
    if (found.Get16(pnp_header::kSignatureLow) != kPnpSignatureLow ||
        found.Get16(pnp_header::kSignatureHigh) != kPnpSignatureHigh)
      continue;
    uint8_t bytes[pnp_header::kReadLength];
    fw.ReadPhysical(linear, bytes, sizeof bytes);
    const pit::ImageView header = pit::ViewOf(bytes);
    state.pnpEntry.offset = header.Get16(pnp_header::kEntryOffset);
    state.pnpEntry.segment = header.Get16(pnp_header::kEntrySegment);
    state.biosDataSelector = header.Get16(pnp_header::kDataSelector);
    state.pnpFound = true;
    break;
  }
  if (!state.pnpFound) Say(state, kNoDmiFunctionMessage);
  return state.pnpFound;
}

// The structure number the 51h call reads and rewrites.
constexpr pit::Field kStructureNumber{0, 2};

uint16_t GetStructureByNumber(DmiState& state, uint16_t& number) {
  const pit::ImageView numberBytes(state.structureNumber.data, kStructureNumber.width);
  numberBytes.Put16(kStructureNumber, number);
  const pit::RealPtr numberAt = state.structureNumber.address;
  const pit::RealPtr bufferAt = state.structureBuffer.address;
  const uint16_t args[] = {kGetSmbiosStructure, numberAt.offset, numberAt.segment, bufferAt.offset,
                           bufferAt.segment,    state.dmiSelector, state.biosDataSelector};
  const uint16_t status = CallEntry(state, args, sizeof args / sizeof args[0]);
  number = numberBytes.Get16(kStructureNumber);
  return status;
}

uint16_t GetStructure(DmiState& state, Structure structure) {
  const StructureRecord& record = state.Record(structure);
  if (!record.found) {
    for (size_t i = 0; i < kStructureBufferSize; ++i) state.structureBuffer.data[i] = 0;
    state.lastStatus = kDmiInvalidHandle;
    return state.lastStatus;
  }
  uint16_t number = record.number;
  return GetStructureByNumber(state, number);
}

uint16_t SetStructure(DmiState& state, const SetRequest& request) {
  const StructureRecord& record = state.Record(request.structure);
  if (!record.found) return state.lastStatus = kDmiInvalidHandle;
  if (request.dataLength > kSetDataCapacity) return state.lastStatus = kDmiBadParameter;
  const pit::ImageView r(state.setRequest.data, kSetRequestHeaderSize + kSetDataCapacity);
  r.SetByte(set_request::kCommand, request.command);
  r.SetByte(set_request::kFieldOffset, request.fieldOffset);
  r.Put32(set_request::kChangeMask, 0);
  r.Put32(set_request::kChangeValue, request.changeValue);
  r.Put16(set_request::kDataLength, request.dataLength);
  r.SetByte(set_request::kType, record.type);
  r.SetByte(set_request::kLength, record.length);
  r.Put16(set_request::kHandle, record.number);
  r.CopyIn({kSetRequestHeaderSize, request.dataLength}, request.data, request.dataLength, 0);
  const pit::RealPtr requestAt = state.setRequest.address;
  const pit::RealPtr workAt = state.workBuffer.address;
  const uint16_t args[] = {kSetSmbiosStructure, requestAt.offset, requestAt.segment, workAt.offset,
                           workAt.segment,      kSetControlPerform, state.dmiSelector,
                           state.biosDataSelector};
  return CallEntry(state, args, sizeof args / sizeof args[0]);
}

}  // namespace nk::dmi
