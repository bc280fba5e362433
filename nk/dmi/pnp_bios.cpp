#include "nk/dmi/pnp_bios.h"

#include "nk/dmi/board_rules.h"
#include "nk/dmi/messages.h"

namespace nk::dmi {

namespace {

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void PutWord(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void PutDword(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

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

bool DiscoverPnp(DmiState& state) {
  pit::Firmware& fw = state.platform.firmware;
  state.pnpFound = false;
  for (uint32_t segment = kPnpScanFirstSegment; segment <= kPnpScanLastSegment; ++segment) {
    const uint32_t linear = segment << 4;
    uint8_t signature[4];
    fw.ReadPhysical(linear, signature, sizeof signature);
    if (Word(signature) != kPnpSignatureLow || Word(signature + 2) != kPnpSignatureHigh) continue;
    uint8_t header[kPnpHeaderReadLength];
    fw.ReadPhysical(linear, header, sizeof header);
    state.pnpEntry.offset = Word(header + kPnpEntryOffsetField);
    state.pnpEntry.segment = Word(header + kPnpEntrySegmentField);
    state.biosDataSelector = Word(header + kPnpDataSelectorField);
    state.pnpFound = true;
    break;
  }
  if (!state.pnpFound) Say(state, kNoDmiFunctionMessage);
  SupportedPlatformCheck(state);
  return state.pnpFound && !state.endProgram;
}

uint16_t GetStructureByNumber(DmiState& state, uint16_t& number) {
  PutWord(state.structureNumber.data, number);
  const pit::RealPtr numberAt = state.structureNumber.address;
  const pit::RealPtr bufferAt = state.structureBuffer.address;
  const uint16_t args[] = {kGetSmbiosStructure, numberAt.offset, numberAt.segment, bufferAt.offset,
                           bufferAt.segment,    state.dmiSelector, state.biosDataSelector};
  const uint16_t status = CallEntry(state, args, sizeof args / sizeof args[0]);
  number = Word(state.structureNumber.data);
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
  uint8_t* r = state.setRequest.data;
  r[set_request::kCommand] = request.command;
  r[set_request::kFieldOffset] = request.fieldOffset;
  PutDword(r + set_request::kChangeMask, 0);
  PutDword(r + set_request::kChangeValue, request.changeValue);
  PutWord(r + set_request::kDataLength, request.dataLength);
  r[set_request::kType] = record.type;
  r[set_request::kLength] = record.length;
  PutWord(r + set_request::kHandle, record.number);
  for (uint16_t i = 0; i < request.dataLength; ++i) r[set_request::kData + i] = request.data[i];
  const pit::RealPtr requestAt = state.setRequest.address;
  const pit::RealPtr workAt = state.workBuffer.address;
  const uint16_t args[] = {kSetSmbiosStructure, requestAt.offset, requestAt.segment, workAt.offset,
                           workAt.segment,      kSetControlPerform, state.dmiSelector,
                           state.biosDataSelector};
  return CallEntry(state, args, sizeof args / sizeof args[0]);
}

}  // namespace nk::dmi
