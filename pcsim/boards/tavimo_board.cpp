#include "pcsim/boards/tavimo_board.h"

#include <array>
#include <string>
#include <vector>

#include "pcsim/field_image.h"
#include "pcsim/firmware/smbios.h"
#include "pcsim/firmware/tavimo_bios.h"
#include "pcsim/machine.h"
#include "pcsim/nv_area.h"
#include "pcsim/show_format.h"

namespace pcsim {

namespace {

namespace items = tavimo_items;

const TextOption kBiosVersion{"bios_version", "F.0A",
                              "the BIOS version in SMBIOS type 0 (\"41KQU ...\": the older BIOS family)"};
const FlagOption kDmiEntryPoint{"dmi_entry_point", true, "false: no SMBIOS, so no \"_DMI_\" in the ROM"};

std::vector<BoardOption> Options() {
  using namespace tavimo_bios;
  return {&kBoardIdOption,           &kBiosVersion,           &kDmiEntryPoint,
          &kFailingServicesOption,   &kFailingStatusOption,   &kLongSerialRefusedOption,
          &kFactoryModeLockOption,   &kModelTextInBufferOption};
}

// The items, and the firmware over them: the OEM services and SMBIOS.
void Build(Machine& m) {
  const Profile& p = m.profile();
  tavimo_bios::Install(m, NvArea(m.storage(), items::kImage, items::kSize));

  if (OptionValue(p, kDmiEntryPoint)) {
    SmbiosIdentity id;
    id.bios_vendor = kTavimoBiosVendor;
    id.bios_version = OptionValue(p, kBiosVersion);
    id.system_manufacturer = id.board_manufacturer = "ZN";
    id.board_product = "System Board";
    InstallSmbios(m, BuildSmbiosTable(id), {kTavimoSmbiosEntry, kTavimoSmbiosTable});
  }
}

// Any nonzero byte counts as on, so 01h and FFh both read "on"; the hex value keeps them apart.
std::string Switch(uint8_t value) {
  return Format("%02Xh (%s)", value, value ? "on" : "off");
}

// Quotes as many bytes as the length byte says, but never more than the text field holds, while
// the raw length is printed unchanged. A length of 200 over a 32-byte field would quote 32 bytes
// and still show "length 200", which makes a bad prefix visible.
std::string LengthPrefixedText(std::span<const uint8_t> image, pit::Field length, pit::Field text) {
  const auto bytes = FieldBytes(image, text);
  const size_t n = std::min<size_t>(FieldBytes(image, length)[0], bytes.size());
  return QuotedText(bytes.first(n), kZeroPaddedText) + Format("  (length %u)", FieldBytes(image, length)[0]);
}

void Show(Machine& m, std::ostream& out) {
  const Profile& p = m.profile();
  const auto& image = m.storage().Image(items::kImage);
  const auto byte = [&image](pit::Field f) { return FieldBytes(image, f)[0]; };
  out << Format("Board ID (E800h): %04Xh\n", OptionValue(p, tavimo_bios::kBoardIdOption));
  const std::string version = OptionValue(p, kBiosVersion);
  if (OptionValue(p, kDmiEntryPoint))
    out << "BIOS version (SMBIOS type 0): \"" << EscapedText(version) << "\"\n";
  else
    out << "BIOS version: no SMBIOS entry point\n";
  out << "Stored items (tavimo-items.bin):\n";
  constexpr size_t kColumn = 24;
  const auto line = [&out](std::string_view label, const std::string& value, const ItemPlace& place) {
    ColumnLine(out, label, value, kColumn, &place);
  };
  const auto at = [](pit::Field field) { return PlaceOf(items::kImage, field); };
  line("Model Name", QuotedText(FieldBytes(image, items::kModel), kZeroTerminatedText), at(items::kModel));
  line("Serial Number", LengthPrefixedText(image, items::kSerialLength, items::kSerial),
       PlaceOf(items::kImage, items::kSerialLength, items::kSerial));
  line("Asset Tag", LengthPrefixedText(image, items::kAssetTagLength, items::kAssetTag),
       PlaceOf(items::kImage, items::kAssetTagLength, items::kAssetTag));
  line("SKU Number", LengthPrefixedText(image, items::kSkuLength, items::kSku),
       PlaceOf(items::kImage, items::kSkuLength, items::kSku));
  line("ConfigID", QuotedText(FieldBytes(image, items::kConfigId), kZeroPaddedText), at(items::kConfigId));
  line("System Board CT", QuotedText(FieldBytes(image, items::kCtNumber), kZeroPaddedText), at(items::kCtNumber));
  line("UUID", HexBytes(FieldBytes(image, items::kUuid)), at(items::kUuid));
  line("UUID reset", byte(items::kUuidResetPending) ? "requested: a new UUID at the next power-on" : "none",
       at(items::kUuidResetPending));
  line("SLP", Switch(byte(items::kSlp)), at(items::kSlp));
  line("Rizi Zizide", Switch(byte(items::kRiziZizide)), at(items::kRiziZizide));
  line("DareRova", Switch(byte(items::kDareRova)), at(items::kDareRova));
  line("VudaVired", Switch(byte(items::kVudaVired)), at(items::kVudaVired));
  const ItemPlace computrace{items::kImage, items::kComputraceState.offset,
                             items::kComputraceLock.end() - items::kComputraceState.offset};
  line("Computrace", Format("state %02Xh, lock value %02Xh", byte(items::kComputraceState), byte(items::kComputraceLock)),
       computrace);
  line("Factory mode", Switch(byte(items::kFactoryMode)), at(items::kFactoryMode));
  out << "Failing services can be: ";
  bool first = true;
  for (const std::string& name : tavimo_bios::ServiceNames()) {
    out << (first ? "" : ", ") << name;
    first = false;
  }
  out << '\n';
}

// ---- presets

struct Items {
  // These defaults serve the presets that change few fields, and the rows passing {} take them
  // whole. A text left empty is stored with a length byte of 0.
  std::string model = "ZN Notebook PC";
  std::string serial = "CNU0123ABC";
  std::string asset_tag = "CNU0123ABC";
  std::string sku;
  std::string config_id;
  std::string ct_number;
  std::array<uint8_t, 16> uuid = {0x3A, 0x91, 0x5C, 0x07, 0x2B, 0x44, 0x4D, 0x18,
                                  0x9E, 0x61, 0x0F, 0xD2, 0x7C, 0x35, 0xA8, 0x40};
  // SLP is the one switch that starts on; the no-SKU preset clears it.
  uint8_t slp = 0xFF, rizi_zizide = 0, dare_rova = 0, vuda_vired = 0;
  uint8_t computrace_state = 0, computrace_lock = 0, factory_mode = 0;
};

// Length bytes are computed from the texts, so prefix and text agree: "KT204UA#ABA" is stored with
// length 11. The cast keeps eight bits, so a text must stay below 256 characters. No UUID reset
// request is written here.
std::vector<uint8_t> ItemsImage(const Items& v) {
  FieldImage image(items::kSize, 0);
  image.Set({{items::kModel, v.model},
             {items::kSerialLength, {static_cast<uint8_t>(v.serial.size())}},
             {items::kSerial, v.serial},
             {items::kAssetTagLength, {static_cast<uint8_t>(v.asset_tag.size())}},
             {items::kAssetTag, v.asset_tag},
             {items::kSkuLength, {static_cast<uint8_t>(v.sku.size())}},
             {items::kSku, v.sku},
             {items::kConfigId, v.config_id},
             {items::kCtNumber, v.ct_number},
             {items::kUuid, std::span<const uint8_t>(v.uuid)},
             {items::kSlp, {v.slp}},
             {items::kFactoryMode, {v.factory_mode}},
             {items::kRiziZizide, {v.rizi_zizide}},
             {items::kDareRova, {v.dare_rova}},
             {items::kVudaVired, {v.vuda_vired}},
             {items::kComputraceState, {v.computrace_state}},
             {items::kComputraceLock, {v.computrace_lock}}});
  return std::move(image).Take();
}

// A null bios_version or a false factory_mode_lock means the key is left out of the profile, and
// the option's own default applies. The text pointers are kept beyond the call, so they must point
// to string literals or other lasting storage.
struct PresetRow {
  const char* name;
  const char* description;
  uint16_t board_id;
  Items items;
  const char* bios_version = nullptr;
  bool factory_mode_lock = false;
};

Preset MakePreset(PresetRow row) {
  return {row.name, row.description, [row] {
            MachineSetup setup;
            setup.profile.board = kTavimoBoard;
            setup.profile.description = row.description;
            auto& fw = setup.profile.firmware;
            fw[tavimo_bios::kBoardIdOption.name] = row.board_id;
            if (row.bios_version) fw[kBiosVersion.name] = row.bios_version;
            if (row.factory_mode_lock) fw[tavimo_bios::kFactoryModeLockOption.name] = true;
            setup.images[items::kImage] = ItemsImage(row.items);
            return setup;
          }};
}

std::vector<Preset> MakePresets() {
  Items mpm;
  mpm.model = "ZN Orsik 8210p";
  mpm.serial = mpm.asset_tag = "CNU9430K2L";
  mpm.sku = "KT204UA#ABA";
  mpm.config_id = "0A1B2C3D";
  mpm.ct_number = "PCB9430K2L0A1B";
  mpm.rizi_zizide = 1;
  mpm.computrace_state = 1;
  mpm.factory_mode = 1;

  Items configid;
  configid.model = "ZN Vessa 4410s (LE771UT)";
  configid.sku = "LE771UT";
  configid.config_id = "BASE IMAGE 2";
  configid.dare_rova = 1;

  Items sku;
  sku.model = "ZN Korvan 4980t";
  sku.sku = "MR905KT#XQL";
  sku.rizi_zizide = 1;
  sku.vuda_vired = 1;

  Items nosku;
  nosku.model = "ZN Farrow 2170 (JX104WA)";
  nosku.slp = 0;

  Items known_uuid;
  known_uuid.model = "ZN Hanter 8270b";
  known_uuid.uuid = {0xB5, 0x3E, 0xE2, 0x86, 0xF8, 0x9F, 0xDE, 0x11,
                     0x81, 0x9D, 0x7B, 0xEF, 0x96, 0x03, 0x40, 0x51};

  Items pn;
  pn.model = "ZN Notebook PC (000000)";

  return {
      MakePreset({"tavimo-mpm", "Tavimo MPM board 1B04h (SKU, Rizi Zizide, DareRova; factory mode on)", 0x1B04,
                  mpm, nullptr, true}),
      MakePreset({"tavimo-pn", "Tavimo P/N board 144Ah (model chosen by product number)", 0x144A, pn}),
      MakePreset({"tavimo-configid", "Tavimo table board 1A57h with the 25-character ConfigID", 0x1A57, configid}),
      MakePreset({"tavimo-sku", "Tavimo table board 189Fh with SKU, Rizi Zizide and VudaVired", 0x189F, sku}),
      MakePreset({"tavimo-nosku", "Tavimo table board 14E6h without SKU (SLP off)", 0x14E6, nosku}),
      MakePreset({"tavimo-family-older", "Tavimo family-check board 15BEh, BIOS with the family code 41KQU",
                  0x15BE, {}, "41KQU Ver. F.0A"}),
      MakePreset({"tavimo-family-newer", "Tavimo family-check board 258Ah, BIOS without the family code",
                  0x258A, {}, "68DTU Ver. F.21"}),
      MakePreset({"tavimo-known-uuid", "Tavimo table board 166Bh whose UUID is the one Tavimo resets",
                  0x166B, known_uuid}),
      MakePreset({"tavimo-unsupported", "Tavimo BIOS on board 2F00h, which Tavimo does not support", 0x2F00, {}}),
  };
}

const std::vector<Preset>& Presets() {
  static const std::vector<Preset> presets = MakePresets();
  return presets;
}

}  // namespace

BoardFamily TavimoFamily() {
  BoardFamily family;
  family.board = kTavimoBoard;
  family.summary = "Tavimo notebooks: items through OEM INT 15h services, board-ID service, DMI in the F-segment";
  family.images = {{items::kImage, items::kSize}};
  family.options = Options();
  family.build = Build;
  family.show = Show;
  family.presets = Presets;
  family.exports.push_back(SmbiosExportCommand());
  return family;
}

}  // namespace pcsim
