// Where each product-information item lives in the SMBIOS structures (offsets decimal, bits
// counted from 0 = least significant). Type 3 offsets 13-16 are the chassis structure's
// OEM-defined double word; type 0 offsets 14-17 the vendor-reserved bytes of the BIOS
// characteristics.
#pragma once

#include <cstdint>

#include "nk/dmi/dmi_state.h"

namespace nk::dmi {

// A string item: the string whose number stands at `offset`.
struct StringItem {
  Structure structure;
  uint8_t offset;
};

inline constexpr StringItem kSerialNumberItem{Structure::kSystem, 7};
inline constexpr StringItem kNotebookModelItem{Structure::kSystem, 5};
inline constexpr StringItem kVersionItem{Structure::kSystem, 6};  // carries a copy of the PCID
inline constexpr StringItem kSkuNumberItem{Structure::kSystem, 25};
inline constexpr StringItem kCtNumberItem{Structure::kBaseBoard, 7};
inline constexpr StringItem kAssetTagItem{Structure::kChassis, 8};

// A value in some bits of one byte: (byte >> shift) & mask.
struct BitsItem {
  Structure structure;
  uint8_t offset;
  uint8_t shift;
  uint8_t mask;
  constexpr uint8_t Bits() const { return static_cast<uint8_t>(mask << shift); }
};

inline constexpr BitsItem kWallpaperItem{Structure::kChassis, 13, 0, 0xFF};
inline constexpr BitsItem kBurningItem{Structure::kChassis, 14, 0, 0x07};
inline constexpr BitsItem kImageDebugItem{Structure::kChassis, 14, 3, 0x01};
inline constexpr BitsItem kOsSkuItem{Structure::kChassis, 15, 0, 0x07};
inline constexpr BitsItem kKeyboardTypeItem{Structure::kChassis, 15, 3, 0x03};
inline constexpr BitsItem kUndpItem{Structure::kChassis, 15, 5, 0x07};
inline constexpr BitsItem kAntennaItem{Structure::kChassis, 16, 0, 0x01};
inline constexpr BitsItem kGpsItem{Structure::kChassis, 16, 1, 0x01};
inline constexpr BitsItem kOddItem{Structure::kBios, 15, 0, 0x07};
inline constexpr BitsItem kWin7Item{Structure::kBios, 15, 3, 0x07};
inline constexpr BitsItem kImageIdItem{Structure::kBios, 15, 6, 0x03};
inline constexpr BitsItem kZoomdeckItem{Structure::kBios, 16, 0, 0x07};
inline constexpr BitsItem kLumaplexItem{Structure::kBios, 16, 5, 0x07};
inline constexpr BitsItem kChannelIdItem{Structure::kBios, 17, 0, 0xFF};
// The Keyboard Type bit that /s writes on current-layout boards (older-layout: bits 3-4).
inline constexpr BitsItem kKeyboardTypeBitItem{Structure::kChassis, 15, 3, 0x01};
// No-WWAN boards keep the Platform Revision in the chassis OEM bytes: the third digit in the
// high nibble of offset 15, the first two digits in the nibbles of offset 16.
inline constexpr BitsItem kRevisionThirdDigitItem{Structure::kChassis, 15, 4, 0x0F};
inline constexpr BitsItem kRevisionFirstDigitsItem{Structure::kChassis, 16, 0, 0xFF};

// The UUID: 16 bytes of type 1 from offset 8.
inline constexpr uint8_t kUuidOffset = 8;
inline constexpr uint8_t kUuidBytes = 16;

// The double words older-layout boards and the type 0 rows write whole.
inline constexpr uint8_t kChassisOemDwordOffset = 13;
inline constexpr uint8_t kBiosVendorDwordOffset = 14;

// OEM strings (type 11): the count at offset 4; string n is addressed by field offset 4 + n
// on current-layout boards.
inline constexpr uint8_t kOemStringCountOffset = 4;
inline constexpr uint8_t kOemStringFieldBase = 4;
inline constexpr uint8_t kOemStringCount = 5;
inline constexpr uint8_t kCtoOemString = 2;       // "...#" + the CTO Localization Code
inline constexpr uint8_t kPcidOemString = 4;      // "KTW1 " + the PCID
inline constexpr uint8_t kRevisionOemString = 5;  // the Platform Revision (its second character
                                                  // also names the class digit)
inline constexpr char kPcidStringPrefix[] = "KTW1 ";
inline constexpr uint8_t kPcidPrefixLength = sizeof kPcidStringPrefix - 1;
inline constexpr uint8_t kEStarCharacter = 27;    // of OEM string 4: PCID position 22
inline constexpr char kCtoMark = '#';
inline constexpr char kPcidMark = ' ';
inline constexpr char kCtoPrefix[] = "LOC#";

}  // namespace nk::dmi
