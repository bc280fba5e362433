#include "pelm/CMDFUNC.h"

#include "common/catalogue.h"
#include "common/hex.h"
#include "common/pcid.h"
#include "common/text.h"
#include "pelm/ECFUNC.h"
#include "pelm/SR.h"
#include "pelm/int15_signature.h"
#include "pelm/platform_class.h"

namespace pelm {

namespace {

using pit::ProductItems;

// Which packings carry a field.
enum FormMask : uint8_t { kPcidForm = 1, kDmiForm = 2, kBothForms = kPcidForm | kDmiForm };

// A field that is a plain copy between the image and one item buffer. Text buffers are one
// byte longer than their field and are terminated after a read.
struct PlainField {
  uint32_t offset;
  uint8_t width;
  bool terminate;
  uint8_t forms;
  char* (*buffer)(ProductItems&);
};

constexpr PlainField kPlainFields[] = {
    {kOffSerialNumber, 10, true, kBothForms, [](ProductItems& i) { return i.aOldSerialNumber; }},
    {kOffNotebookModel, 32, true, kBothForms, [](ProductItems& i) { return i.aOldNotebookModel; }},
    {kOffGUIDNumber, 16, true, kBothForms, [](ProductItems& i) { return i.aOldGUIDNumber; }},
    {kOffUUIDNumber, 32, true, kBothForms, [](ProductItems& i) { return i.aOldUUIDNumber; }},
    {kOffKeyboardType, 1, false, kBothForms, [](ProductItems& i) { return &i.bOldKeyboardType; }},
    {kOffChannelIDImage, 1, false, kBothForms,
     [](ProductItems& i) { return &i.bOldChannelIDImage; }},
    {kOffChannelIDImage + 1, 1, false, kBothForms,
     [](ProductItems& i) { return &i.bOldChannelIDImage2; }},
    {kOffSKUNumber, 12, true, kBothForms, [](ProductItems& i) { return i.aOldSKUNumber; }},
    {kOffOSSKU, 1, false, kBothForms, [](ProductItems& i) { return &i.bOldOSSKU; }},
    {kOffZoomdeckMode, 1, false, kBothForms, [](ProductItems& i) { return &i.bOldZoomdeckMode; }},
    {kOffWallPaper, 1, false, kBothForms, [](ProductItems& i) { return &i.bOldWallPaper; }},
    {kOffWallPaper + 1, 1, false, kBothForms, [](ProductItems& i) { return &i.bOldWallPaper2; }},
    {kOffCTOCode, 3, true, kBothForms, [](ProductItems& i) { return i.aOldCTOCode; }},
    {kOffBurningSWVersion, 1, false, kBothForms,
     [](ProductItems& i) { return &i.bOldBurningSWVersion; }},
    {kOffWWANUNDP, 1, false, kBothForms, [](ProductItems& i) { return &i.bOldWWANUNDP; }},
    {kOffWWANConfig, 1, false, kBothForms, [](ProductItems& i) { return &i.bOldWWANConfig; }},
    {kOffGPSConfig, 1, false, kBothForms, [](ProductItems& i) { return &i.bOldGPSConfig; }},
    {kOffLumaplexConfig, 1, false, kBothForms,
     [](ProductItems& i) { return &i.bOldLumaplexConfig; }},
    {kOffPlatformRevision, 3, true, kBothForms,
     [](ProductItems& i) { return i.aOldPlatformRevision; }},
    {kOffChecksumCopy, 2, false, kPcidForm, [](ProductItems& i) { return i.aOldChecksum; }},
    {kOffODDConfig, 1, false, kBothForms, [](ProductItems& i) { return &i.bOldODDConfig; }},
    {kOffWIN7Config, 1, false, kPcidForm, [](ProductItems& i) { return &i.bOldWIN7Config; }},
    {kOffWLANID, 18, true, kPcidForm, [](ProductItems& i) { return i.aOldWLANID; }},
    {kOffBluetoothID, 18, true, kPcidForm, [](ProductItems& i) { return i.aOldBluetoothID; }},
    {kOffWarrantyStartDate, 8, true, kPcidForm,
     [](ProductItems& i) { return i.aOldWarrantyStartDate; }},
};

uint8_t* Image(PelmState& s) { return s.SPIBuffer.data; }

void CopyIn(char* dest, const uint8_t* src, uint32_t width, bool terminate) {
  for (uint32_t i = 0; i < width; ++i) dest[i] = static_cast<char>(src[i]);
  if (terminate) dest[width] = '\0';
}

void CopyOut(uint8_t* dest, const char* src, uint32_t width) {
  for (uint32_t i = 0; i < width; ++i) dest[i] = static_cast<uint8_t>(src[i]);
}

void ReadPlainFields(PelmState& s, uint8_t form) {
  for (const PlainField& f : kPlainFields) {
    if (f.forms & form) CopyIn(f.buffer(s.items), Image(s) + f.offset, f.width, f.terminate);
  }
}

void WritePlainFields(PelmState& s, uint8_t form) {
  for (const PlainField& f : kPlainFields) {
    if (f.forms & form) CopyOut(Image(s) + f.offset, f.buffer(s.items), f.width);
  }
}

// The PCID text (25 characters) or the DMI string (18) into the image.
void WriteStringField(PelmState& s, size_t length) {
  CopyOut(Image(s) + kOffPCID, s.items.aOldDMIString, static_cast<uint32_t>(length));
}

// Passes the buffer as segment:offset in BX:DI and the byte count in CX. The registers are local,
// so a read hands back its data through the buffer alone.
void CallService(PelmState& s, uint16_t function, uint16_t count, const pit::DosBuffer& buffer) {
  pit::Regs regs;
  regs.set_ax(function);
  regs.set_cx(count);
  regs.set_bx(buffer.address.segment);
  regs.set_di(buffer.address.offset);
  regs.set_dx(0);
  s.firmware().Interrupt(kProductInfoVector, regs);
}

constexpr int kProgressSteps = 50;
constexpr int kProgressFirstColumn = 12;
constexpr int kProgressBarColumn = 63;
constexpr int kProgressPercentColumn = 65;
constexpr uint32_t kProgressStepMs = 2;
constexpr uint32_t kProgressEndMs = 100;
constexpr char kFullBlock = '\xDB';

// The run-time library's linear generator (the C standard's example constants).
constexpr uint32_t kRandomMultiplier = 1103515245u;
constexpr uint32_t kRandomIncrement = 12345u;
constexpr uint16_t kRandomMask = 0x7FFF;
constexpr unsigned kHexDigitShift = 11;  // r x 16 / 32768
constexpr uint32_t kMsPerSecond = 1000;

}  // namespace

void vClearSPIBuffer(PelmState& s) {
  for (uint32_t i = 0; i < kSPIBufferSize; ++i) Image(s)[i] = kClearedImageByte;
}

void vMappingPCIDReadData(PelmState& s) {
  ProductItems& it = s.items;
  const uint8_t* img = Image(s);
  ReadPlainFields(s, kPcidForm);
  CopyIn(it.aOldDMIString, img + kOffPCID, pit::kPcidLength, true);
  CopyIn(it.aOldReservedBytes, img + kOffReservedBytes, kReservedBytesLength, true);
  if (ClassTraits(it.bCheckPlatform).imageIdInReservedBytes) {
    it.bOldImageIDConfig = static_cast<char>(img[kOffImageID]);
    it.bOldEStar = static_cast<char>(img[kOffEStar]);
  }
  CopyIn(it.aOldCTNumber, img + kOffCTNumber, kCTNumberStoredLength, true);
  const uint8_t last = img[kOffSKULongLast];
  if (last != 0x00 && last != 0xFF) {
    CopyIn(it.aOldSKUNumber, img + kOffSKULong, pit::kSKUNumberLength, true);
  } else {
    it.aOldSKUNumber[pit::kSKUNumberLength] = '\0';
  }
}

void vMappingDMIReadData(PelmState& s) {
  ProductItems& it = s.items;
  ReadPlainFields(s, kDmiForm);
  it.aOldSKUNumber[pit::kSKUNumberLength] = '\0';
  CopyIn(it.aOldDMIString, Image(s) + kOffPCID, pit::kDmiStringLength, false);
  for (size_t i = pit::kDmiStringLength; i < pit::kPCIDBufferSize; ++i) it.aOldDMIString[i] = '\0';
}

void vMappingPCIDWriteData(PelmState& s) {
  ProductItems& it = s.items;
  uint8_t* img = Image(s);
  WritePlainFields(s, kPcidForm);
  WriteStringField(s, pit::kPcidLength);
  img[kOffPCIDChecksum] = static_cast<uint8_t>(it.aOldChecksum[0]);
  img[kOffPCIDChecksum + 1] = static_cast<uint8_t>(it.aOldChecksum[1]);
  img[kOffPCID + pit::kPcidFixedPos] = pit::kPcidFixedChar;
  img[kOffPCID + pit::kPcidFixedPos + 1] = pit::kPcidFixedChar;
  for (uint32_t i = 0; i < kReservedBytesLength; ++i) img[kOffReservedBytes + i] = '0';
  img[kOffImageID] = static_cast<uint8_t>(it.bOldImageIDConfig);
  img[kOffEStar] = static_cast<uint8_t>(it.bOldEStar);
  for (uint32_t i = 0; i < kCTNumberStoredLength; ++i) {
    const char c = it.aOldCTNumber[i];
    img[kOffCTNumber + i] = pit::IsLetterOrDigit(c) ? static_cast<uint8_t>(c) : 0x00;
  }
  CopyOut(img + kOffSKULong, it.aOldSKUNumber, pit::kSKUNumberLength);
}

void vMappingDMIWriteData(PelmState& s) {
  WritePlainFields(s, kDmiForm);
  WriteStringField(s, pit::kDmiStringLength);
  Image(s)[kOffPCID + pit::kDmiStringLength - 1] = static_cast<uint8_t>(s.items.bOldODDConfig);
}

void vPrepareImageForWrite(PelmState& s, bool keepVersion) {
  ProductItems& it = s.items;
  if (!keepVersion) {
    if (const char* version = ClassTraits(it.bCheckPlatform).pcidVersion) {
      it.aOldDMIString[pit::kPcidVersionPos] = version[0];
      it.aOldDMIString[pit::kPcidVersionPos + 1] = version[1];
    }
  }
  if (DmiFormClass(it.bCheckPlatform)) {
    vMappingDMIWriteData(s);
    pit::SyncDMIStringData(it);
    // The image carries the string as synchronised, not the one held before.
    WriteStringField(s, pit::kDmiStringLength);
    return;
  }
  vMappingPCIDWriteData(s);
  pit::SyncPCIDData(it);
  const uint8_t checksum = pit::vChecksumCtrl(it);
  WriteStringField(s, pit::kPcidLength);
  pit::PutHexByte(reinterpret_cast<char*>(Image(s) + kOffChecksumCopy), checksum);
  pit::PutHexByte(reinterpret_cast<char*>(Image(s) + kOffPCIDChecksum), checksum);
}

void remove_blank(char* text, size_t capacity) {
  if (capacity == 0) return;
  // `to` never gets ahead of `from`, so copying within the same buffer overwrites only characters
  // already read.
  size_t to = 0;
  size_t from = 0;
  for (; from < capacity && text[from] != '\0'; ++from) {
    if (text[from] != ' ') text[to++] = text[from];
  }
  // Clears the places the spaces gave up: "A B C" becomes "ABC" followed by zeros over the old
  // tail.
  for (; to < from; ++to) text[to] = '\0';
  // Terminates a text that filled the whole buffer, at the cost of its last character when no
  // space was removed.
  text[capacity - 1] = '\0';
}

void vAutoUpdateCTNumber(PelmState& s) {
  remove_blank(s.items.aOldCTNumber, sizeof s.items.aOldCTNumber);
  vQuietWriteBlock(s);
}

void RandomSeed(PelmState& s, uint16_t seed) { s.randomState = seed; }

// Steps the state modulo 2^32 and returns bits 16 to 30. Seed 1 gives the state 41C67EA6h, so the
// first draw is 41C6h (16838), which the shift by 11 turns into hex digit 8.
uint16_t RandomNext(PelmState& s) {
  s.randomState = s.randomState * kRandomMultiplier + kRandomIncrement;
  return static_cast<uint16_t>((s.randomState >> 16) & kRandomMask);
}

bool FindLanIoBase(PelmState& s) {
  // Cleared first, so that a failed PCI read leaves no base from an earlier call.
  s.wLanIoBase = 0;
  uint8_t bus = 0;
  if (!SMBUSPCI_Read(s.platform, s.bLanRootPort, kBridgeSecondaryBusRegister, bus)) return false;
  uint16_t bar = 0;
  if (!SMBUSPCI_ReadWORD(s.platform, bus, 0, kLanIoBarRegister, bar)) return false;
  // Bit 0 of the register marks I/O space and is not part of the address: 3001h gives the base
  // 3000h.
  s.wLanIoBase = static_cast<uint16_t>(bar & ~kIoBarSpaceBit);
  return true;
}

bool vGenerateUUID(PelmState& s, bool waitEachStep) {
  ProductItems& it = s.items;
  // Done before the item is cleared, so a failure leaves the previous new UUID untouched.
  if (!FindLanIoBase(s)) return false;
  for (char& c : it.aNewUUIDNumber) c = '\0';
  RandomSeed(s, static_cast<uint16_t>(s.firmware().ClockMs() / kMsPerSecond));
  const bool binary = ClassTraits(it.bCheckPlatform).binaryUuid;
  for (uint32_t i = 0; i < kGeneratedUUIDLength; ++i) {
    const uint16_t r = RandomNext(s);
    if (!binary) {
      it.aNewUUIDNumber[i] = pit::HexDigitChar(static_cast<uint8_t>(r >> kHexDigitShift));
    } else {
      // The binary form draws twice per index and uses the low byte of the second draw. The
      // station address bytes use up their draws too, before the port value replaces them.
      uint8_t byte = static_cast<uint8_t>(RandomNext(s));
      if (i >= kStationAddressIndex && i < kStationAddressIndex + kStationAddressLength) {
        // Indexes 10 to 15 read the ports at base+0 to base+5, so index 13 reads base+3.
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
  // Has to come before the call, because the service takes its bytes from SPIBuffer.
  vPrepareImageForWrite(s, false);
  CallService(s, kInt15WriteImage, kInt15ImageBytes, s.SPIBuffer);
  vShowProgress(s, kProgressRow);
  vProgressKeys(s);
}

void vCleanSPIRomINT15(PelmState& s) {
  for (uint32_t i = 0; i < kSPIBufferSize; ++i) Image(s)[i] = kCleanImageByte;
  CallService(s, kInt15WriteImage, kInt15ImageBytes, s.SPIBuffer);
  vShowProgress(s, kProgressRow);
  vProgressKeys(s);
}

void vWritetoWarrantyStartDateINT15(PelmState& s) {
  ProductItems& it = s.items;
  for (uint32_t i = 0; i < kWarrantyBufferSize; ++i) {
    // Uses a buffer of its own, so the image in SPIBuffer is not disturbed.
    s.warrantyBuffer.data[i] = static_cast<uint8_t>(it.aNewWarrantyStartDate[i]);
  }
  CallService(s, kInt15WriteWarrantyDate, kInt15WarrantyBytes, s.warrantyBuffer);
  size_t i = 0;
  // Stops at the first unprintable character: "2024" followed by a zero copies four characters,
  // and the loop below clears the rest of the old date.
  for (; i < pit::kWarrantyStartDateLength; ++i) {
    const char c = it.aNewWarrantyStartDate[i];
    if (c < 0x20 || c > 0x7E) break;
    it.aOldWarrantyStartDate[i] = c;
  }
  for (; i < sizeof it.aOldWarrantyStartDate; ++i) it.aOldWarrantyStartDate[i] = '\0';
}

void vShowProgress(PelmState& s, int row) {
  pit::Console& con = s.console();
  for (int i = 0; i < kProgressSteps; ++i) {
    con.SetCursor(kProgressFirstColumn + i, row);
    con.Printf("%c", kFullBlock);
    con.SetCursor(kProgressBarColumn, row);
    con.Printf("%c", (i % 2 == 0) ? '\\' : '/');
    con.SetCursor(kProgressPercentColumn, row);
    // The percentage is followed by " %"; a lone "%" would end the format undefined.
    con.Printf("%d %%", 2 * i);
    s.firmware().WaitMs(kProgressStepMs);
  }
  con.SetCursor(kProgressPercentColumn, row);
  con.Printf("100 %%");
  s.firmware().WaitMs(kProgressEndMs);
}

void vProgressKeys(PelmState& s) {
  pit::Console& con = s.console();
  if (con.KeyAvailable()) {
    const uint8_t key = con.ReadKey();
    if (key != pit::key::kEnter && con.KeyAvailable()) con.ReadKey();
  }
  con.SetTextColor(pit::color::kWhite);
}

void vReadBlock(PelmState& s) {
  if (s.int15Support) {
    vReadFromSPIRomINT15(s);
  } else {
    vReadFromSPIRom(s);
  }
}

void vWriteBlock(PelmState& s) {
  if (s.int15Support) {
    vWritetoSPIRomINT15(s);
  } else {
    vWritetoSPIRom(s);
  }
}

void vQuietWriteBlock(PelmState& s) {
  if (s.int15Support) {
    vWritetoSPIRomINT15(s);
  } else {
    vHiWritetoSPIRom(s);
  }
}

}  // namespace pelm
