// The item holder: every product-information item as an old value (as stored) and a new
// value (as edited), under the catalogue's names and sizes, plus the text forms that the
// compare command uses and the platform class. One object per tool run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/catalogue.h"

namespace pit {

// Buffer sizes (bytes) of the identity strings: the field and a terminator, or more.
inline constexpr size_t kSerialNumberBufferSize = 11;
inline constexpr size_t kNotebookModelBufferSize = 33;
inline constexpr size_t kGUIDNumberBufferSize = 17;
inline constexpr size_t kUUIDNumberBufferSize = 33;
inline constexpr size_t kSKUNumberBufferSize = 14;
inline constexpr size_t kCTOCodeBufferSize = 4;
inline constexpr size_t kCTNumberBufferSize = 20;
inline constexpr size_t kPCIDBufferSize = 26;
inline constexpr size_t kWLANIDBufferSize = 20;
inline constexpr size_t kBluetoothIDBufferSize = 20;
inline constexpr size_t kWarrantyStartDateBufferSize = 9;

inline constexpr size_t kChecksumBufferSize = 2;        // two hex digits, no terminator
inline constexpr size_t kReservedBytesBufferSize = 5;   // four bytes and a terminator
inline constexpr size_t kTextFormSize = 2;              // character and zero byte
inline constexpr size_t kCodeTextFormSize = 3;          // two characters and zero byte

struct ProductItems {
  // Identity strings.
  char aOldSerialNumber[kSerialNumberBufferSize]{};
  char aNewSerialNumber[kSerialNumberBufferSize]{};
  char aOldNotebookModel[kNotebookModelBufferSize]{};
  char aNewNotebookModel[kNotebookModelBufferSize]{};
  char aOldGUIDNumber[kGUIDNumberBufferSize]{};
  char aNewGUIDNumber[kGUIDNumberBufferSize]{};
  char aOldUUIDNumber[kUUIDNumberBufferSize]{};
  char aNewUUIDNumber[kUUIDNumberBufferSize]{};
  char aTempUUIDNumber[kUUIDNumberBufferSize]{};  // display copy of a binary-form UUID
  char aOldSKUNumber[kSKUNumberBufferSize]{};
  char aNewSKUNumber[kSKUNumberBufferSize]{};
  char aOldCTOCode[kCTOCodeBufferSize]{};
  char aNewCTOCode[kCTOCodeBufferSize]{};
  char aOldCTNumber[kCTNumberBufferSize]{};
  char aNewCTNumber[kCTNumberBufferSize]{};
  char aOldDMIString[kPCIDBufferSize]{};  // PCID or DMI string, by platform class
  char aNewDMIString[kPCIDBufferSize]{};
  char aComparePCID[kPCIDBufferSize]{};   // old PCID with "00" in place of the checksum
  char aOldWLANID[kWLANIDBufferSize]{};
  char aNewWLANID[kWLANIDBufferSize]{};
  char aOldBluetoothID[kBluetoothIDBufferSize]{};
  char aNewBluetoothID[kBluetoothIDBufferSize]{};
  char aOldWarrantyStartDate[kWarrantyStartDateBufferSize]{};
  char aNewWarrantyStartDate[kWarrantyStartDateBufferSize]{};

  // PCID checksum and the reserved bytes of the storage block.
  char aOldChecksum[kChecksumBufferSize]{};
  char aNewChecksum[kChecksumBufferSize]{};
  char aOldReservedBytes[kReservedBytesBufferSize]{};
  char aNewReservedBytes[kReservedBytesBufferSize]{};

  // Feature items: the character itself ("1"), two of them for the two-character codes.
  char aOldPlatformRevision[kPlatformRevisionBufferSize]{};
  char aNewPlatformRevision[kPlatformRevisionBufferSize]{};
  char bOldKeyboardType{}, bNewKeyboardType{};
  char aKeyboardType[kTextFormSize]{};
  char bOldChannelIDImage{}, bOldChannelIDImage2{}, bNewChannelIDImage{}, bNewChannelIDImage2{};
  char aChannelIDImage[kCodeTextFormSize]{};
  char bOldOSSKU{}, bNewOSSKU{};
  char aOSSKU[kTextFormSize]{};
  char bOldZoomdeckMode{}, bNewZoomdeckMode{};
  char aZoomdeckMode[kTextFormSize]{};
  char bOldWallPaper{}, bOldWallPaper2{}, bNewWallPaper{}, bNewWallPaper2{};
  char aWallPaper[kCodeTextFormSize]{};
  char bOldBurningSWVersion{}, bNewBurningSWVersion{};
  char aBurningSWVersion[kTextFormSize]{};
  char bOldWWANUNDP{}, bNewWWANUNDP{};
  char aWWANUNDP[kTextFormSize]{};
  char bOldWWANConfig{}, bNewWWANConfig{};
  char aWWANConfig[kTextFormSize]{};
  char bOldGPSConfig{}, bNewGPSConfig{};
  char aGPSConfig[kTextFormSize]{};
  char bOldLumaplexConfig{}, bNewLumaplexConfig{};
  char aLumaplexConfig[kTextFormSize]{};
  char bOldODDConfig{}, bNewODDConfig{};
  char aODDConfig[kTextFormSize]{};
  char bOldWIN7Config{}, bNewWIN7Config{};
  char aWIN7Config[kTextFormSize]{};
  char bOldImageIDConfig{}, bNewImageIDConfig{};
  char aImageIDConfig[kTextFormSize]{};
  char bOldEStar{}, bNewEStar{};
  char aEStar[kTextFormSize]{};

  // PELM's platform class 0-4 (FFh for a board outside its platform table,
  // pelm/platform_class.h). Starts at 0 until the platform identification sets it.
  uint8_t bCheckPlatform = 0;
};

// The characters of one feature item inside a ProductItems: old and new value, one pointer
// per character (width 1, 2 or 3), and its text form (nullptr for the Platform Revision,
// which is its own text).
struct FeatureFields {
  uint8_t width = 0;
  char* oldValue[kPlatformRevisionLength]{};
  char* newValue[kPlatformRevisionLength]{};
  char* textForm = nullptr;
};

// The fields of `id`; false for the items that the holder does not keep (PCID version,
// Image Debug Mode).
bool FeatureFieldsOf(ProductItems& items, FeatureId id, FeatureFields& fields);

// New value = old value for every feature item held as characters (after a read).
void vCopyOldFeaturesToNew(ProductItems& items);

// Fill every text form (aKeyboardType ...) from its old value.
void vFillTextForms(ProductItems& items);

// The 32 upper-case hex digits of the 16 raw bytes at `uuid`, into aTempUUIDNumber.
void displayTamskUUID(ProductItems& items, const char* uuid);

}  // namespace pit
