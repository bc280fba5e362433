#include "pcsim/boards/nk_flashblock.h"

#include <array>
#include <memory>
#include <string>

#include "pcsim/boards/pcid_text.h"
#include "pcsim/devices/flash_window.h"
#include "pcsim/devices/latch_port.h"
#include "pcsim/devices/pci_function.h"
#include "pcsim/field_image.h"
#include "pcsim/machine.h"
#include "pcsim/nv_area.h"
#include "pcsim/show_format.h"

namespace pcsim {

namespace {

using namespace nk_firmware;
using namespace nk_block;

constexpr uint16_t kIntelHostBridge = 0x2A40;
constexpr uint16_t kAmdHostBridge = 0x1705;
constexpr uint32_t kDefaultBlockAddress = 0xFFF10000u;
// nk uses no memory above 1 MiB; a small extended memory keeps a run's start-up cheap.
constexpr uint32_t kExtendedMemoryBytes = 0x10000;
constexpr uint64_t kWindowEnd = uint64_t{1} << 32;
constexpr uint32_t kBlockAlignment = 0x1000;

using Shown = NumberOption::Shown;
const NumberOption kHostBridgeVendor{"host_bridge_vendor", kIntelVendor, 0xFFFF, Shown::kHex,
                                     "vendor ID of the host bridge; 1022h (AMD) puts the soft SMI on B0h"};
const NumberOption kHostBridgeDevice{"host_bridge_device", kIntelHostBridge, 0xFFFF, Shown::kHex,
                                     "device ID of the host bridge; by default 2A40h, 1705h with an AMD vendor",
                                     "by vendor"};
const NumberOption kBlockAddress{"block_address", kDefaultBlockAddress, 0xFFFFFFFFu, Shown::kHex,
                                 "the block's address: 4 KiB aligned, FED80000h-FFFFF000h"};

// ---- the block as this BIOS lays it out

inline constexpr pit::Field kLayout[] = {
    kSignature, kSerialNumber, kNotebookModel, kUuid, kSkuNumber, kCtoCode, kKeyboardType,
    kChannelId, kOsSku, kZoomdeckMode, kWallpaper, kBurningSwVersion, kWwanUndp, kWwanAntenna,
    kGpsAntenna, kLumaplexEdition, kPlatformRevision, kOddConfig, kWin7Config, kImageId,
    kWarrantyArea, kCtNumber, kEStarLogo, kPcidText, kImageDebugMode, kAssetTag};
static_assert(pit::FieldsInOrder(kLayout, kNkBlockSize));

// Chooses the branch of Decoded for a field. kValue prints the first byte alone, and kSlots cuts
// the field into 16-byte texts.
enum class Form { kText, kRaw, kValue, kRevision, kSlots };

struct ShownField {
  const char* name;
  pit::Field field;
  Form form;
};

constexpr ShownField kShown[] = {
    {"signature", kSignature, Form::kText},
    {"Serial Number", kSerialNumber, Form::kText},
    {"Notebook Model", kNotebookModel, Form::kText},
    {"UUID", kUuid, Form::kRaw},
    {"SKU Number", kSkuNumber, Form::kText},
    {"CTO Localization Code", kCtoCode, Form::kText},
    {"Keyboard Type", kKeyboardType, Form::kValue},
    {"Channel ID Image Configuration", kChannelId, Form::kValue},
    {"OS SKU", kOsSku, Form::kValue},
    {"Zoomdeck Mode", kZoomdeckMode, Form::kValue},
    {"Wallpaper", kWallpaper, Form::kValue},
    {"Data Burning SW Version", kBurningSwVersion, Form::kValue},
    {"WWAN Preferred Carrier for UNDP", kWwanUndp, Form::kValue},
    {"WWAN Internal Antenna Configuration", kWwanAntenna, Form::kValue},
    {"GPS Capable Antenna Configuration", kGpsAntenna, Form::kValue},
    {"Lumaplex Edition Configuration", kLumaplexEdition, Form::kValue},
    {"Platform Revision", kPlatformRevision, Form::kRevision},
    {"ODD Configuration", kOddConfig, Form::kValue},
    {"Win 7 Configuration", kWin7Config, Form::kValue},
    {"Image ID", kImageId, Form::kValue},
    {"warranty area", kWarrantyArea, Form::kSlots},
    {"System Board CT Number", kCtNumber, Form::kText},
    {"e-Star Logo", kEStarLogo, Form::kValue},
    {"PCID text", kPcidText, Form::kText},
    {"Image Debug Mode", kImageDebugMode, Form::kValue},
    {"asset tag", kAssetTag, Form::kText},
};
// The longest name in kShown has 35 characters, so 37 leaves two columns before the values; a
// longer name needs a larger number here.
constexpr size_t kShownNameColumn = 37;

// PCID positions 4-22 and the block bytes they come from (two digits: one byte as two hex
// digits).
struct PcidSource {
  uint8_t position;
  uint8_t digits;
  pit::Field field;
};
// Positions 0-3 are filled in separately, and 23-24 keep the '0' the text starts with. The
// revision is one field of three bytes, so it is split here into one-byte fields at offsets 336,
// 337 and 338. A two-digit entry also takes the next position, which is why 8 is followed by 10
// and 12 by 14.
constexpr PcidSource kPcidSources[] = {
    {4, 1, {kPlatformRevision.offset, 1}},
    {5, 1, {kPlatformRevision.offset + 1, 1}},
    {6, 1, {kPlatformRevision.offset + 2, 1}},
    {7, 1, kKeyboardType},
    {8, 2, kChannelId},
    {10, 1, kOsSku},
    {11, 1, kZoomdeckMode},
    {12, 2, kWallpaper},
    {14, 1, kBurningSwVersion},
    {15, 1, kWwanUndp},
    {16, 1, kWwanAntenna},
    {17, 1, kGpsAntenna},
    {18, 1, kLumaplexEdition},
    {19, 1, kOddConfig},
    {20, 1, kWin7Config},
    {21, 1, kImageId},
    {22, 1, kEStarLogo},
};
constexpr char kPresetPcidVersion[] = "05";

uint32_t BlockAddress(const Machine& m) {
  const uint64_t address = OptionValue(m.profile(), kBlockAddress);
  // The sum is taken in 64 bits so that it cannot wrap past 4 GB. The highest aligned address
  // passes: FFFFF000h + 240h = FFFFF240h.
  if (address < kNkFlashWindowBase || address + kNkBlockSize > kWindowEnd || address % kBlockAlignment)
    throw MachineError("profile.json: firmware.block_address must be a 4 KiB aligned address "
                       "of the flash window FED80000h-FFFFFFFFh");
  return static_cast<uint32_t>(address);
}

uint16_t HostBridgeVendor(const Machine& m) {
  return static_cast<uint16_t>(OptionValue(m.profile(), kHostBridgeVendor));
}

void Build(Machine& m) {
  const uint32_t block_address = BlockAddress(m);
  const uint16_t vendor = HostBridgeVendor(m);
  auto& block = m.Own<NvArea>(m.storage(), kNkBlockImage, kNkBlockSize);
  const uint16_t device = static_cast<uint16_t>(OptionIfSet(m.profile(), kHostBridgeDevice)
                                                    .value_or(vendor == kAmdVendor ? kAmdHostBridge : kIntelHostBridge));
  m.Add<PciFunction>(PciFunction::Properties{.vendor_id = vendor, .device_id = device});
  auto& a20 = m.Add<LatchPort>(LatchPort::Properties{.port = kA20GatePort, .name = "A20 gate"});
  m.Add<FlashWindow>(block, a20, FlashWindow::Properties{.base = kNkFlashWindowBase, .block_address = block_address});
  InstallFlashService(m, block, block_address, SmiPort(vendor));
}

// ---- pcsim show

std::string Decoded(std::span<const uint8_t> bytes, Form form) {
  switch (form) {
    case Form::kText: return QuotedText(bytes, kZeroPaddedText);
    case Form::kRaw: return HexBytes(bytes);
    case Form::kValue: return HexBytes(bytes.first(1)) + "h";
    case Form::kRevision: return HexBytes(bytes, " ") + "h";
    case Form::kSlots: {
      std::string value;
      // The field length has to be a multiple of the slot size, or the last subspan would run past
      // the end. The 48 bytes give slots at 0, 16 and 32.
      for (size_t s = 0; s < bytes.size(); s += kWarrantySlot) {
        if (s) value += ' ';
        value += QuotedText(bytes.subspan(s, kWarrantySlot), kZeroPaddedText);
      }
      return value;
    }
  }
  return {};
}

void Show(Machine& m, std::ostream& out) {
  const std::vector<uint8_t>& block = m.storage().Image(kNkBlockImage);
  const uint16_t vendor = HostBridgeVendor(m);
  out << Format("product-information block at %08Xh (host bridge %04Xh, soft SMI on port %02Xh)\n",
                BlockAddress(m), vendor, SmiPort(vendor));
  for (const ShownField& f : kShown) {
    const ItemPlace place = PlaceOf(kNkBlockImage, f.field);
    ColumnLine(out, f.name, Decoded(FieldBytes(block, f.field), f.form), kShownNameColumn, &place);
  }
}

// A value of 16 or more does not fit one hex digit and becomes a space.
char Digit(uint8_t value) { return value < 16 ? "0123456789ABCDEF"[value] : ' '; }

}  // namespace

std::vector<uint8_t> NkPresetBlock() {
  // Bytes no item names hold BIOS data of its own; a counting pattern makes any byte a
  // tool moves or loses visible.
  std::vector<uint8_t> pattern(kNkBlockSize);
  // Since 7 is odd, no value repeats within 256 bytes. Byte 4, the first after the signature,
  // becomes 4 * 7 + 5Ah = 76h.
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>(i * 7 + 0x5A);
  constexpr std::array<uint8_t, 16> kUuidBytes = {0x3A, 0x91, 0x5C, 0x07, 0xE2, 0x44, 0x18, 0xB6,
                                                  0x70, 0x2D, 0xC9, 0x05, 0x8F, 0x63, 0x1E, 0xA4};
  FieldImage block(std::move(pattern));
  block.Set({{kSignature, "$EPR"},
             {kSerialNumber, "CND9241XQ7"},
             {kNotebookModel, "Compact 6720s"},
             {kUuid, kUuidBytes},
             {kSkuNumber, "KE128ET#ABB"},
             {kCtoCode, "ABB"},
             {kKeyboardType, {1}},
             {kChannelId, {0x01}},
             {kOsSku, {1}},
             {kZoomdeckMode, {0}},
             {kWallpaper, {0x0C}},
             {kBurningSwVersion, {1}},
             {kWwanUndp, {0}},
             {kWwanAntenna, {1}},
             {kGpsAntenna, {0}},
             {kLumaplexEdition, {0}},
             {kPlatformRevision, {1, 0, 0}},
             {kOddConfig, {2}},
             {kWin7Config, {1}},
             {kImageId, {0}},
             {kWarrantyArea, "20100113"},  // first slot: the warranty start date
             {kCtNumber, "PB0F8KX1A401KP"},
             {kEStarLogo, {0}},
             {kImageDebugMode, {0}},
             {kAssetTag, ""}});

  // A version-5 PCID that matches the items, with its checksum.
  std::string pcid(kPcidText.width, '0');
  pcid.replace(0, 2, kPresetPcidVersion);
  // With the values above the text becomes 0500100101100C10100210000. Its characters, without
  // positions 2 and 3, add up to 1137, which is 71h in 8 bits, so the checksum is 100h - 71h =
  // 8Fh.
  for (const PcidSource& s : kPcidSources) {
    const uint8_t v = block.Field(s.field)[0];
    if (s.digits == 2) {
      pcid[s.position] = Digit(v >> 4);
      pcid[s.position + 1] = Digit(v & 0xF);
    } else {
      pcid[s.position] = Digit(v);
    }
  }
  // The PCID goes in last because it is built from fields already set. Take moves the bytes out,
  // so the image is not used after this.
  return std::move(block.Set({kPcidText, WithPcidChecksum(pcid)})).Take();
}

namespace {

const std::vector<Preset>& Presets() {
  struct Variant {
    const char* name;
    const char* description;
    uint16_t vendor;
    uint32_t address;
  };
  static constexpr Variant kVariants[] = {
      {"nk-intel", "nk flash-block board, Intel host bridge (soft SMI on B2h)", kIntelVendor,
       kDefaultBlockAddress},
      {"nk-amd", "nk flash-block board, AMD host bridge (soft SMI on B0h)", kAmdVendor,
       kDefaultBlockAddress},
      {"nk-block-fed80000", "nk flash-block board with the block at FED80000h, the first address scanned",
       kIntelVendor, kNkFlashWindowBase},
      {"nk-signature-fffff000", "nk flash-block board whose only \"$EPR\" lies at FFFFF000h (not scanned: no block)",
       kIntelVendor, 0xFFFFF000u},
  };
  static const std::vector<Preset> presets = [] {
    std::vector<Preset> p;
    for (const Variant& v : kVariants) {
      p.push_back({v.name, v.description, [v] {
                     MachineSetup setup;
                     setup.profile.board = kNkFlashBlockBoard;
                     setup.profile.firmware[kHostBridgeVendor.name] = v.vendor;
                     setup.profile.firmware[kBlockAddress.name] = v.address;
                     setup.profile.firmware[kExtendedMemoryOption.name] = kExtendedMemoryBytes;
                     setup.images[kNkBlockImage] = NkPresetBlock();
                     return setup;
                   }});
    }
    return p;
  }();
  return presets;
}

}  // namespace

BoardFamily NkFlashBlockFamily() {
  BoardFamily family;
  family.board = kNkFlashBlockBoard;
  family.summary = "nk flash-block board: \"$EPR\" block below 4 GB, soft-SMI flash service";
  family.images = {{kNkBlockImage, kNkBlockSize}};
  family.options = {&kHostBridgeVendor, &kHostBridgeDevice, &kBlockAddress};
  family.build = Build;
  family.show = Show;
  family.presets = Presets;
  return family;
}

}  // namespace pcsim
