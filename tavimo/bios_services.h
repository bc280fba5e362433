// The OEM INT 15h services Tavimo reaches every item through, each called exactly as its
// register contract reads. AX selects the service; where it has sub-functions BL (or BX)
// selects get (0) or set (1), BH carries an on/off value and CX selects the item. Buffers
// live in conventional memory and are passed by their real-mode address in DS:SI. Carry
// set on return means failure with the status in AH (the asset-tag get is judged by AH
// alone).
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/firmware.h"
#include "common/layout.h"

namespace tavimo {

namespace bios {
inline constexpr uint8_t kInt15 = 0x15;
inline constexpr uint16_t kBoardId = 0xE800;
inline constexpr uint16_t kOnOffItem = 0xE845;  // also the UUID and Computrace
inline constexpr uint16_t kTextItem = 0xE860;   // ConfigID and CT number
inline constexpr uint16_t kSkuNumber = 0xE853;
inline constexpr uint16_t kAssetTagGet = 0xD820;
inline constexpr uint16_t kAssetTagSet = 0xD821;
inline constexpr uint16_t kModelGet = 0xE830;
inline constexpr uint16_t kModelSet = 0xE847;
inline constexpr uint16_t kSerialGet = 0xE819;
inline constexpr uint16_t kSerialSet = 0xE81A;

inline constexpr uint8_t kGet = 0;
inline constexpr uint8_t kSet = 1;

// CX selectors of the on/off service.
inline constexpr uint16_t kUuid = 0x0065;
inline constexpr uint16_t kSlp = 0x008C;
inline constexpr uint16_t kFactoryMode = 0x00A5;
inline constexpr uint16_t kComputrace = 0x00A6;
inline constexpr uint16_t kRiziZizide = 0x00AA;
inline constexpr uint16_t kDareRova = 0x00AC;
inline constexpr uint16_t kVudaVired = 0x00AD;
// CX selectors of the text service.
inline constexpr uint16_t kConfigId = 0x0000;
inline constexpr uint16_t kCtNumber = 0x0003;

// Passed in DI with the model set, the serial get and the serial set.
inline constexpr uint16_t kGuardWord = 0x5A4E;

// Buffer sizes of the contracts.
inline constexpr uint32_t kUuidBuffer = 16;
inline constexpr uint32_t kConfigIdGetBuffer = 26;
inline constexpr uint32_t kConfigIdSetBuffer = 28;
inline constexpr uint32_t kCtGetBuffer = 15;
inline constexpr uint32_t kCtSetBuffer = 17;
inline constexpr uint32_t kSkuGetBuffer = 22;
inline constexpr uint32_t kSkuSetBuffer = 17;
inline constexpr uint32_t kAssetTagGetBuffer = 21;
inline constexpr uint32_t kAssetTagSetBuffer = 22;
inline constexpr uint32_t kModelGetBuffer = 80;
inline constexpr uint32_t kModelSetBuffer = 33;
inline constexpr uint32_t kSerialGetBuffer = 34;
}  // namespace bios

// Item limits as Tavimo keeps them.
inline constexpr size_t kModelReadLength = 79;
inline constexpr size_t kModelWriteLength = 32;
inline constexpr size_t kSerialLength = 32;
inline constexpr size_t kSerialReadLength = bios::kSerialGetBuffer - 1;  // byte 0 is the length
inline constexpr size_t kShortSerialLength = 16;
inline constexpr size_t kAssetTagLength = 18;      // entered and written
inline constexpr size_t kAssetTagReadLength = 20;  // what the read buffer holds
inline constexpr size_t kSkuLength = 16;
inline constexpr size_t kConfigIdLength = 25;
inline constexpr size_t kMpmConfigIdLength = 8;
inline constexpr size_t kCtNumberLength = 14;
inline constexpr size_t kUuidBytes = 16;
inline constexpr size_t kUuidTextLength = 32;

// The buffers of the contracts as field tables, checked against the contracts' sizes: a
// counted text has its length in byte 0 and the text after it, a plain text stands from
// byte 0 (with room for a zero after it where the buffer has one).
namespace buffer_fields {
inline constexpr pit::Field kCount{0, 1};
inline constexpr pit::Field kUuid{0, kUuidBytes};
inline constexpr pit::Field kConfigIdText{0, kConfigIdLength};
inline constexpr pit::Field kCtText{0, kCtNumberLength};
inline constexpr pit::Field kSkuText{1, kSkuLength};  // the get takes bytes 1-16 of its 22
inline constexpr pit::Field kAssetTagGetText{1, kAssetTagReadLength};
inline constexpr pit::Field kAssetTagSetText{1, kAssetTagLength};
inline constexpr pit::Field kModelSetText{0, kModelWriteLength};
inline constexpr pit::Field kSerialGetText{1, kSerialReadLength};

inline constexpr pit::Field kUuidGet[] = {kUuid};
inline constexpr pit::Field kConfigIdGet[] = {kConfigIdText, {kConfigIdLength, 1}};
inline constexpr pit::Field kConfigIdSet[] = {kConfigIdText};
inline constexpr pit::Field kCtGet[] = {kCtText, {kCtNumberLength, 1}};
inline constexpr pit::Field kCtSet[] = {kCtText};
inline constexpr pit::Field kSku[] = {kCount, kSkuText};
inline constexpr pit::Field kAssetTagGet[] = {kCount, kAssetTagGetText};
inline constexpr pit::Field kAssetTagSet[] = {kCount, kAssetTagSetText};
inline constexpr pit::Field kModelSet[] = {kModelSetText, {kModelWriteLength, 1}};
inline constexpr pit::Field kSerialGet[] = {kCount, kSerialGetText};
static_assert(pit::FieldsInOrder(kUuidGet, bios::kUuidBuffer));
static_assert(pit::FieldsInOrder(kConfigIdGet, bios::kConfigIdGetBuffer));
static_assert(pit::FieldsInOrder(kConfigIdSet, bios::kConfigIdSetBuffer));
static_assert(pit::FieldsInOrder(kCtGet, bios::kCtGetBuffer));
static_assert(pit::FieldsInOrder(kCtSet, bios::kCtSetBuffer));
static_assert(pit::FieldsInOrder(kSku, bios::kSkuGetBuffer) && pit::FieldsInOrder(kSku, bios::kSkuSetBuffer));
static_assert(pit::FieldsInOrder(kAssetTagGet, bios::kAssetTagGetBuffer));
static_assert(pit::FieldsInOrder(kAssetTagSet, bios::kAssetTagSetBuffer));
static_assert(pit::FieldsInOrder(kModelSet, bios::kModelSetBuffer));
// The counted gets take exactly the length byte 0 gives, at most the rest of the buffer.
static_assert(kAssetTagGetText.end() == bios::kAssetTagGetBuffer);
static_assert(pit::FieldsInOrder(kSerialGet, bios::kSerialGetBuffer) && kSerialGetText.end() == bios::kSerialGetBuffer);
}  // namespace buffer_fields

// Status of a service: AH when the call failed. A BIOS that sets carry without a status
// still failed: such a call reports kNoStatus, never 0.
inline constexpr uint8_t kNoStatus = 0xFF;
struct ServiceResult {
  bool ok;
  uint8_t status;
};

// One call of the model get leaves ES:DI wherever the firmware chooses; the text is read
// from there through physical memory, at most kModelReadLength characters.
class BiosServices {
 public:
  explicit BiosServices(pit::Firmware& firmware) : firmware_(firmware) {}

  // BX of E800h; false (and the caller's FFFFh) when the service fails.
  bool ReadBoardId(uint16_t& boardId);

  ServiceResult GetOnOff(uint16_t selector, uint8_t& value);
  ServiceResult SetOnOff(uint16_t selector, uint8_t value);  // BH = value, BL = 1
  ServiceResult GetUuid(uint8_t (&uuid)[kUuidBytes]);
  ServiceResult RequestUuidReset();
  ServiceResult GetComputrace(uint8_t& state, uint8_t& lock);
  ServiceResult SetComputrace(uint8_t state);

  // Texts come back zero-terminated in the caller's buffers.
  ServiceResult GetConfigId(char (&text)[kConfigIdLength + 1]);
  ServiceResult SetConfigId(const char* text);
  ServiceResult GetCtNumber(char (&text)[kCtNumberLength + 1]);
  ServiceResult SetCtNumber(const char* text);
  ServiceResult GetSku(char (&text)[kSkuLength + 1]);
  ServiceResult SetSku(const char* text);
  ServiceResult GetAssetTag(char (&text)[kAssetTagReadLength + 1]);
  ServiceResult SetAssetTag(const char* text);
  ServiceResult GetModel(char (&text)[kModelReadLength + 1]);
  ServiceResult SetModel(const char* text);
  ServiceResult GetSerial(char (&text)[kSerialReadLength + 1]);
  // One call of the serial set with a prepared image, maskable interrupts disabled for
  // the call and restored after it.
  ServiceResult SetSerialImage(const uint8_t* image, uint32_t size);

 private:
  // Calls INT 15h with DS:SI = a zeroed conventional-memory buffer of `size` bytes that
  // `fill` may prepare and `take` reads after the call.
  template <class Fill, class Take>
  ServiceResult WithBuffer(pit::Regs& regs, uint32_t size, Fill fill, Take take);
  ServiceResult Call(pit::Regs& regs);

  pit::Firmware& firmware_;
};

}  // namespace tavimo
