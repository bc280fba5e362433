// The lorq707 notebooks: two 256-byte BIOS areas (the product-information area and a second
// area) behind OEM INT 15h services, and a board signature in the BIOS ROM
// (firmware/lorq707_bios.h), and the BIOS keyboard buffer with keys typed ahead
// (firmware/bios_keyboard.h). The board options are those of the two firmware modules and
// the timer's counter-2 stall (devices/system_timer.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/layout.h"
#include "pcsim/board.h"
#include "pcsim/firmware/lorq707_bios.h"

namespace pcsim {

inline constexpr char kLorq707Board[] = "lorq707";
inline constexpr char kLorq707ProductArea[] = "lorq707-product-area";
inline constexpr char kLorq707SecondArea[] = "lorq707-second-area";
inline constexpr uint32_t kLorq707AreaSize = 256;

namespace lorq707_area {
inline constexpr pit::Field kSerialNumber{0x00, 10};
inline constexpr pit::Field kMacAddress{0x20, 6};
inline constexpr pit::Field kCtNumber{0x70, 14};
inline constexpr pit::Field kWin7{0x86, 1};
inline constexpr pit::Field kPcidVersion{0x87, 2};
inline constexpr pit::Field kPlatformRevision{0x89, 3};
inline constexpr pit::Field kWwanCarrier{0x8C, 1};
inline constexpr pit::Field kWwanAntenna{0x8D, 1};
inline constexpr pit::Field kGps{0x8E, 1};
inline constexpr pit::Field kKeyboardType{0x8F, 1};
inline constexpr pit::Field kWarrantyStartDate{0x90, 4};
inline constexpr pit::Field kCtoCode{0x94, 3};
inline constexpr pit::Field kPcidChecksum{0x97, 1};
inline constexpr pit::Field kGuid{0x98, 8};
inline constexpr pit::Field kUuid{0xA0, 16};
inline constexpr pit::Field kAssetTag{0xB0, 20};
inline constexpr pit::Field kSkuNumber{0xC4, 14};
inline constexpr pit::Field kNotebookModel{0xD2, 32};
inline constexpr pit::Field kEStar{0xF2, 1};
inline constexpr pit::Field kImageId{0xF3, 1};
inline constexpr pit::Field kOdd{0xF4, 1};
inline constexpr pit::Field kZoomdeck1{0xF6, 1};
inline constexpr pit::Field kZoomdeck2{0xF7, 1};
inline constexpr pit::Field kChannelId{0xF8, 1};
inline constexpr pit::Field kOsSku{0xF9, 1};
inline constexpr pit::Field kWallPaper{0xFA, 1};
inline constexpr pit::Field kBurningSw{0xFB, 1};
inline constexpr pit::Field kLumaplex{0xFD, 1};
inline constexpr pit::Field kAll[] = {
    kSerialNumber, kMacAddress, kCtNumber, kWin7, kPcidVersion, kPlatformRevision, kWwanCarrier,
    kWwanAntenna, kGps, kKeyboardType, kWarrantyStartDate, kCtoCode, kPcidChecksum, kGuid, kUuid,
    kAssetTag, kSkuNumber, kNotebookModel, kEStar, kImageId, kOdd, kZoomdeck1, kZoomdeck2,
    kChannelId, kOsSku, kWallPaper, kBurningSw, kLumaplex};
static_assert(pit::FieldsInOrder(kAll, kLorq707AreaSize));
// The old spaced CT number over 70h-82h: C AAAA RR SS WW XXX, one separator between groups.
inline constexpr pit::Field kSpacedCtNumber{0x70, 19};
// Second area: the Warranty Start Date of the groups that keep it there.
inline constexpr pit::Field kSecondWarrantyStartDate{0x00, 4};
}  // namespace lorq707_area

// A preset board: its signature and what its areas hold, by item.
struct Lorq707PresetSettings {
  std::string description;
  std::string signature;             // 3 characters (2 for a group R prefix board)
  std::string serial = "5CB0217QX4";
  std::string mac = "001F16A2B3C4";  // 12 hex digits
  std::string model = "Aurel X6000 Notebook PC";
  std::string sku = "MR905KT#XQL";
  std::string cto = "XQL";
  std::string ct = "2Y7X4AA3HT0AK1";  // 14 characters, compact form
  bool ct_spaced = false;             // stored in the old spaced form over 70h-82h
  std::string pcid_version = "04";
  std::string platform_revision = "110";
  // PCID characters from the Keyboard Type on: keyboard, channel (2), OS SKU, Zoomdeck,
  // wall paper (2), burning, WWAN carrier, WWAN antenna, GPS, Lumaplex, ODD, Win 7, Image ID,
  // e-Star.
  std::string features = "001200C100003200";
  std::vector<uint8_t> warranty = {0x20, 0x10, 0x01, 0x05};  // product area 90h-93h
  std::vector<uint8_t> second_warranty;                        // second area 00h-03h
};

// The product-information area of these settings; its checksum byte 97h agrees with the PCID
// text built from the items (long form, versions "03" to "05").
std::vector<uint8_t> Lorq707ProductArea(const Lorq707PresetSettings& s);
MachineSetup Lorq707MachineSetup(const Lorq707PresetSettings& s);

// The group presets' settings, for tests: "lorq707-group-a" ... "lorq707-group-s",
// "lorq707-group-r-prefix", "lorq707-no-group".
const Lorq707PresetSettings& Lorq707Preset(const std::string& name);

BoardFamily Lorq707Family();

}  // namespace pcsim
