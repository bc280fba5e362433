#include "pelm/bios_path.h"

#include "common/catalogue.h"
#include "common/hex.h"
#include "common/pcid.h"
#include "common/text.h"
#include "pelm/smbios_reader.h"
#include "pelm/image.h"
#include "pelm/int15_signature.h"
#include "pelm/platform_class.h"
#include "pelm/progress.h"

namespace pelm {

namespace {

using pit::ProductItems;

void CallService(PelmState& s, uint16_t function, uint16_t count, const pit::DosBuffer& buffer) {
  pit::Regs regs;
  regs.set_ax(function);
  regs.set_cx(count);
  regs.set_bx(buffer.address.segment);
  regs.set_di(buffer.address.offset);
  regs.set_dx(0);
  s.firmware().Interrupt(kProductInfoVector, regs);
}

// The run-time library's linear generator (the C standard's example constants).
constexpr uint32_t kRandomMultiplier = 1103515245u;
constexpr uint32_t kRandomIncrement = 12345u;
constexpr uint16_t kRandomMask = 0x7FFF;
constexpr unsigned kHexDigitShift = 11;  // r x 16 / 32768
constexpr uint32_t kMsPerSecond = 1000;

}  // namespace

void remove_blank(char* text, size_t capacity) {
  if (capacity == 0) return;
  size_t to = 0;
  size_t from = 0;
  for (; from < capacity && text[from] != '\0'; ++from) {
    if (text[from] != ' ') text[to++] = text[from];
  }
  for (; to < from; ++to) text[to] = '\0';
  text[capacity - 1] = '\0';
}

void RandomSeed(PelmState& s, uint16_t seed) { s.randomState = seed; }

uint16_t RandomNext(PelmState& s) {
  s.randomState = s.randomState * kRandomMultiplier + kRandomIncrement;
  return static_cast<uint16_t>((s.randomState >> 16) & kRandomMask);
}

bool FindLanIoBase(PelmState& s) {
  s.wLanIoBase = 0;
  uint8_t bus = 0;
  if (!SMBUSPCI_Read(s.platform, s.bLanRootPort, kBridgeSecondaryBusRegister, bus)) return false;
  uint16_t bar = 0;
  if (!SMBUSPCI_ReadWORD(s.platform, bus, 0, kLanIoBarRegister, bar)) return false;
  s.wLanIoBase = static_cast<uint16_t>(bar & ~kIoBarSpaceBit);
  return true;
}

bool vGenerateUUID(PelmState& s, bool waitEachStep) {
  ProductItems& it = s.items;
  if (!FindLanIoBase(s)) return false;
  for (char& c : it.aNewUUIDNumber) c = '\0';
  RandomSeed(s, static_cast<uint16_t>(s.firmware().ClockMs() / kMsPerSecond));
  const bool binary = ClassTraits(it.bCheckPlatform).binaryUuid;
  for (uint32_t i = 0; i < kGeneratedUUIDLength; ++i) {
    const uint16_t r = RandomNext(s);
    if (!binary) {
      it.aNewUUIDNumber[i] = pit::HexDigitChar(static_cast<uint8_t>(r >> kHexDigitShift));
    } else {
      uint8_t byte = static_cast<uint8_t>(RandomNext(s));
      if (i >= kStationAddressIndex && i < kStationAddressIndex + kStationAddressLength) {
        byte = s.firmware().In8(static_cast<uint16_t>(s.wLanIoBase + (i - kStationAddressIndex)));
      }
      it.aNewUUIDNumber[i] = static_cast<char>(byte);
    }
    if (waitEachStep) s.firmware().WaitMs(kUUIDStepWaitMs);
  }
  return true;
}

void vDetectINT15(PelmState& s) {
  pit::Regs regs;
  regs.set_ax(kInt15Detect);
  regs.set_bx(kInt15QueryBX);
  regs.set_cx(kInt15QueryCX);
  regs.set_dx(0);
  s.firmware().Interrupt(kProductInfoVector, regs);
  s.int15Support = (regs.dx() == kInt15AnswerDX && regs.bx() == kInt15AnswerBX &&
                    regs.cx() == kInt15AnswerCX)
                       ? 1
                       : 0;
}

void vReadFromSPIRomINT15(PelmState& s) {
  CallService(s, kInt15ReadImage, kInt15ImageBytes, s.SPIBuffer);
  vMappingPCIDReadData(s);
  pit::vCopyOldFeaturesToNew(s.items);
}

void vWritetoSPIRomINT15(PelmState& s) {
  vPrepareImageForWrite(s, false);
  CallService(s, kInt15WriteImage, kInt15ImageBytes, s.SPIBuffer);
  vShowProgress(s, kProgressRow);
  vProgressKeys(s);
}

void vCleanSPIRomINT15(PelmState& s) {
  ImageOf(s).Fill({0, static_cast<uint16_t>(kImageSize)}, kCleanImageByte);
  CallService(s, kInt15WriteImage, kInt15ImageBytes, s.SPIBuffer);
  vShowProgress(s, kProgressRow);
  vProgressKeys(s);
}

void vWritetoWarrantyStartDateINT15(PelmState& s) {
  ProductItems& it = s.items;
  for (uint32_t i = 0; i < kWarrantyBufferSize; ++i) {
    s.warrantyBuffer.data[i] = static_cast<uint8_t>(it.aNewWarrantyStartDate[i]);
  }
  CallService(s, kInt15WriteWarrantyDate, kInt15WarrantyBytes, s.warrantyBuffer);
  size_t i = 0;
  for (; i < pit::kWarrantyStartDateLength; ++i) {
    const char c = it.aNewWarrantyStartDate[i];
    if (c < 0x20 || c > 0x7E) break;
    it.aOldWarrantyStartDate[i] = c;
  }
  for (; i < sizeof it.aOldWarrantyStartDate; ++i) it.aOldWarrantyStartDate[i] = '\0';
}

}  // namespace pelm
