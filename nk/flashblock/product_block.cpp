#include "nk/flashblock/product_block.h"

#include "nk/flashblock/soft_smi.h"

namespace nk {

namespace {

// One read of the flat access: a 16-bit word, of which the low byte is used.
uint8_t ReadFlatByte(pit::Firmware& firmware, uint32_t address) {
  uint8_t word[2] = {};
  firmware.ReadPhysical(address, word, sizeof word);
  return word[0];
}

void EnableA20(pit::Firmware& firmware) {
  const uint8_t gate = firmware.In8(kA20GatePort);
  firmware.Out8(kA20GatePort, static_cast<uint8_t>(gate | kA20EnableBit));
}

bool SignatureAt(pit::Firmware& firmware, uint32_t address) {
  for (uint8_t i = 0; i < kBlockSignatureLength; ++i)
    if (ReadFlatByte(firmware, address + i) != static_cast<uint8_t>(kBlockSignature[i]))
      return false;
  return true;
}

}  // namespace

BlockSearch FindProductBlock(NkState& state, pit::Firmware& firmware) {
  if (!state.workBuffer.valid()) state.workBuffer = firmware.AllocateDos(kWorkBufferSize);
  if (!state.workBuffer.valid()) return BlockSearch::kNoWorkBuffer;
  for (uint32_t i = 0; i < kWorkBufferSize; ++i) state.workBuffer.data[i] = 0;
  EnableA20(firmware);

  for (uint32_t n = 0; n < kScanAddressCount; ++n) {
    const uint32_t address = kScanFirstAddress + n * kScanStep;
    if (!SignatureAt(firmware, address)) continue;
    state.blockAddress = address;
    // The bytes come through the edit line, as every other text of the engine does.
    for (uint16_t i = 0; i < kBlockSize; ++i)
      state.aEditLine[i] = static_cast<char>(ReadFlatByte(firmware, address + i));
    uint8_t* block = state.Block();
    for (uint16_t i = 0; i < kBlockSize; ++i) block[i] = static_cast<uint8_t>(state.aEditLine[i]);
    for (uint8_t i = 0; i < kBlockSignatureLength; ++i)
      block[kSignature.offset + i] = static_cast<uint8_t>(kBlockSignature[i]);
    StartSoftSmiService(firmware);
    return BlockSearch::kFound;
  }
  return BlockSearch::kNotFound;
}

void CommitProductBlock(NkState& state, pit::Firmware& firmware) {
  pit::Regs regs;
  regs.ecx = kBlockSize;
  regs.esi = state.workBuffer.Linear();
  regs.edi = state.blockAddress;
  SoftSmiRequest(firmware, kSmiWriteBlock, regs);
  regs.ecx = 0;
  SoftSmiRequest(firmware, kSmiCommitBlock, regs);
}

void StoreString(uint8_t* field, size_t width, const char* value) {
  size_t i = 0;
  for (; i < width; ++i) {
    field[i] = static_cast<uint8_t>(value[i]);
    if (value[i] == '\0') break;
  }
  for (; i < width; ++i) field[i] = 0;
}

void StoreString(NkState& state, pit::Field field, const char* value) {
  StoreString(state.Field(field), field.width, value);
}

void ClearWarrantyArea(NkState& state, pit::Firmware& firmware) {
  uint8_t* area = state.Field(kWarrantyArea);
  for (uint8_t i = 0; i < kWarrantyArea.width; ++i) area[i] = 0;
  CommitProductBlock(state, firmware);
}

void ReleaseWorkBuffer(NkState& state, pit::Firmware& firmware) {
  firmware.FreeDos(state.workBuffer);
}

}  // namespace nk
