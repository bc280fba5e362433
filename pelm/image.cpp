#include "pelm/image.h"

#include "common/hex.h"
#include "common/pcid_pack.h"
#include "common/text.h"
#include "pelm/platform_class.h"

namespace pelm {

namespace {

using pit::Field;
using pit::ProductItems;

// Which packings carry a field.
enum FormMask : uint8_t { kPcidForm = 1, kDmiForm = 2, kBothForms = kPcidForm | kDmiForm };

// A field that is a plain copy between the image and one item buffer. Text buffers are one
// byte longer than their field and are terminated after a read.
struct PlainField {
  Field field;
  bool terminate;
  uint8_t forms;
  char* (*buffer)(ProductItems&);
};

constexpr Field Byte(Field f, uint16_t index) { return {static_cast<uint16_t>(f.offset + index), 1}; }

constexpr PlainField kPlainFields[] = {
    {image::kSerialNumber, true, kBothForms, [](ProductItems& i) { return i.aOldSerialNumber; }},
    {image::kNotebookModel, true, kBothForms, [](ProductItems& i) { return i.aOldNotebookModel; }},
    {image::kGUIDNumber, true, kBothForms, [](ProductItems& i) { return i.aOldGUIDNumber; }},
    {image::kUUIDNumber, true, kBothForms, [](ProductItems& i) { return i.aOldUUIDNumber; }},
    {image::kKeyboardType, false, kBothForms, [](ProductItems& i) { return &i.bOldKeyboardType; }},
    {Byte(image::kChannelIDImage, 0), false, kBothForms,
     [](ProductItems& i) { return &i.bOldChannelIDImage; }},
    {Byte(image::kChannelIDImage, 1), false, kBothForms,
     [](ProductItems& i) { return &i.bOldChannelIDImage2; }},
    {image::kSKUNumber, true, kBothForms, [](ProductItems& i) { return i.aOldSKUNumber; }},
    {image::kOSSKU, false, kBothForms, [](ProductItems& i) { return &i.bOldOSSKU; }},
    {image::kZoomdeckMode, false, kBothForms, [](ProductItems& i) { return &i.bOldZoomdeckMode; }},
    {Byte(image::kWallPaper, 0), false, kBothForms, [](ProductItems& i) { return &i.bOldWallPaper; }},
    {Byte(image::kWallPaper, 1), false, kBothForms,
     [](ProductItems& i) { return &i.bOldWallPaper2; }},
    {image::kCTOCode, true, kBothForms, [](ProductItems& i) { return i.aOldCTOCode; }},
    {image::kBurningSWVersion, false, kBothForms,
     [](ProductItems& i) { return &i.bOldBurningSWVersion; }},
    {image::kWWANUNDP, false, kBothForms, [](ProductItems& i) { return &i.bOldWWANUNDP; }},
    {image::kWWANConfig, false, kBothForms, [](ProductItems& i) { return &i.bOldWWANConfig; }},
    {image::kGPSConfig, false, kBothForms, [](ProductItems& i) { return &i.bOldGPSConfig; }},
    {image::kLumaplexConfig, false, kBothForms,
     [](ProductItems& i) { return &i.bOldLumaplexConfig; }},
    {image::kPlatformRevision, true, kBothForms,
     [](ProductItems& i) { return i.aOldPlatformRevision; }},
    {image::kChecksumCopy, false, kPcidForm, [](ProductItems& i) { return i.aOldChecksum; }},
    {image::kODDConfig, false, kBothForms, [](ProductItems& i) { return &i.bOldODDConfig; }},
    {image::kWIN7Config, false, kPcidForm, [](ProductItems& i) { return &i.bOldWIN7Config; }},
    {image::kWLANID, true, kPcidForm, [](ProductItems& i) { return i.aOldWLANID; }},
    {image::kBluetoothID, true, kPcidForm, [](ProductItems& i) { return i.aOldBluetoothID; }},
    {image::kWarrantyStartDate, true, kPcidForm,
     [](ProductItems& i) { return i.aOldWarrantyStartDate; }},
};

// The PCID form's fixed bytes: "00" at PCID positions 23-24, "0" in the reserved bytes.
constexpr Field kPcidFixedTail{image::kPCID.offset + pit::kPcidFixedPos, 2};
constexpr uint8_t kReservedFill = '0';
// The DMI form carries the ODD value again in the last position of its string.
constexpr Field kDmiStringLast{image::kPCID.offset + pit::kDmiStringLength - 1, 1};

// Field bytes into an item buffer, terminated after the field when asked.
void Read(const pit::ImageView& img, Field f, char* dest, bool terminate) {
  img.CopyOut(f, dest, f.width);
  if (terminate) dest[f.width] = '\0';
}

// An item buffer's first `width` bytes into a field (at most the field's width).
void Write(const pit::ImageView& img, Field f, const char* src, uint16_t width) {
  img.CopyIn(f, src, width, 0);
}

void ReadPlainFields(PelmState& s, uint8_t form) {
  const pit::ImageView img = ImageOf(s);
  for (const PlainField& f : kPlainFields) {
    if (f.forms & form) Read(img, f.field, f.buffer(s.items), f.terminate);
  }
}

void WritePlainFields(PelmState& s, uint8_t form) {
  const pit::ImageView img = ImageOf(s);
  for (const PlainField& f : kPlainFields) {
    if (f.forms & form) Write(img, f.field, f.buffer(s.items), f.field.width);
  }
}

// The PCID text (25 characters) or the DMI string (18) into the image; the bytes of the
// field after a DMI string keep their value.
void WriteStringField(PelmState& s, uint16_t length) {
  const Field text{image::kPCID.offset, length};
  Write(ImageOf(s), text, s.items.aOldDMIString, length);
}

}  // namespace

void vClearSPIBuffer(PelmState& s) {
  ImageOf(s).Fill({0, static_cast<uint16_t>(kImageSize)}, kClearedImageByte);
}

void vMappingPCIDReadData(PelmState& s) {
  ProductItems& it = s.items;
  const pit::ImageView img = ImageOf(s);
  ReadPlainFields(s, kPcidForm);
  Read(img, image::kPCID, it.aOldDMIString, true);
  Read(img, image::kReservedBytes, it.aOldReservedBytes, true);
  if (ClassTraits(it.bCheckPlatform).imageIdInReservedBytes) {
    it.bOldImageIDConfig = static_cast<char>(img.Byte(image::kImageID));
    it.bOldEStar = static_cast<char>(img.Byte(image::kEStar));
  }
  Read(img, image::kCTNumber, it.aOldCTNumber, true);
  const uint8_t last = img.Byte(image::kSKULongLast);
  if (last != 0x00 && last != 0xFF) {
    Read(img, image::kSKULong, it.aOldSKUNumber, true);
  } else {
    it.aOldSKUNumber[pit::kSKUNumberLength] = '\0';
  }
}

void vMappingDMIReadData(PelmState& s) {
  ProductItems& it = s.items;
  ReadPlainFields(s, kDmiForm);
  it.aOldSKUNumber[pit::kSKUNumberLength] = '\0';
  Read(ImageOf(s), {image::kPCID.offset, pit::kDmiStringLength}, it.aOldDMIString, false);
  pit::FillBytes(it.aOldDMIString + pit::kDmiStringLength, '\0',
                 pit::kPCIDBufferSize - pit::kDmiStringLength);
}

void vMappingPCIDWriteData(PelmState& s) {
  ProductItems& it = s.items;
  const pit::ImageView img = ImageOf(s);
  WritePlainFields(s, kPcidForm);
  WriteStringField(s, pit::kPcidLength);
  Write(img, image::kPCIDChecksum, it.aOldChecksum, image::kPCIDChecksum.width);
  img.Fill(kPcidFixedTail, pit::kPcidFixedChar);
  img.Fill(image::kReservedBytes, kReservedFill);
  img.SetByte(image::kImageID, static_cast<uint8_t>(it.bOldImageIDConfig));
  img.SetByte(image::kEStar, static_cast<uint8_t>(it.bOldEStar));
  // Only letters and digits of the CT Number survive; everything else becomes a zero byte.
  for (uint16_t i = 0; i < image::kCTNumber.width; ++i) {
    const char c = it.aOldCTNumber[i];
    img.SetByte(Byte(image::kCTNumber, i), pit::IsLetterOrDigit(c) ? static_cast<uint8_t>(c) : 0x00);
  }
  Write(img, image::kSKULong, it.aOldSKUNumber, image::kSKULong.width);
}

void vMappingDMIWriteData(PelmState& s) {
  WritePlainFields(s, kDmiForm);
  WriteStringField(s, pit::kDmiStringLength);
  ImageOf(s).SetByte(kDmiStringLast, static_cast<uint8_t>(s.items.bOldODDConfig));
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
  char digits[2];
  pit::PutHexByte(digits, checksum);
  const pit::ImageView img = ImageOf(s);
  Write(img, image::kChecksumCopy, digits, sizeof digits);
  Write(img, image::kPCIDChecksum, digits, sizeof digits);
}

}  // namespace pelm
