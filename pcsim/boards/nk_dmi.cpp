#include "pcsim/boards/nk_dmi.h"

#include <algorithm>
#include <array>
#include <string>

#include "pcsim/boards/pcid_text.h"
#include "pcsim/devices/latch_port.h"
#include "pcsim/devices/pci_function.h"
#include "pcsim/firmware/pnp_dmi.h"
#include "pcsim/machine.h"
#include "pcsim/machine_error.h"
#include "pcsim/nv_area.h"
#include "pcsim/show_format.h"

namespace pcsim {

namespace {

using namespace nk_dmi_firmware;
using Shown = NumberOption::Shown;

constexpr uint16_t kIntelHostBridge = 0x2A40;
// nk uses no memory above 1 MiB; the table's 64 KiB at the top of a small extended memory.
constexpr uint32_t kExtendedMemoryBytes = 0x10000;
// A pool filled with this value counts as empty, which makes TableOf fall back to the factory
// table.
constexpr uint8_t kErased = 0xFF;
constexpr size_t kOemStringOptions = 5;
// SMBIOS numbers strings from 1, so this is kOemStrings[3] in the zero-based option array.
constexpr uint8_t kPcidOemString = 4;
// The trailing space matters: Show finds the PCID by cutting OEM string 4 after its first space.
constexpr char kPcidPrefix[] = "KTW1 ";

// ---- options: the host bridge and the table (the PnP firmware declares its own)

const NumberOption kSubsystemVendor{"subsystem_vendor", kMakerVendor, 0xFFFF, Shown::kHex,
                                    "subsystem vendor ID of the host bridge (2Ch); 1D5Ah is the maker's"};
const NumberOption kBoardId{"board_id", 0x5060, 0xFFFF, Shown::kHex,
                            "subsystem ID of the host bridge (2Eh): the board ID, see the groups"};
const NumberOption kInactiveStructures{"inactive_structures", 0, 255, Shown::kDecimal,
                                       "inactive structures (type 126) before the OEM strings; 26 or more put "
                                       "the OEM strings at number 30 or later"};

// ---- options: the factory table, served while the DMI pool is erased (the defaults are the
// group 6 board's)

const TextOption kSerialNumber{"serial_number", "CND006Q7X1", "factory table: system serial number (type 1)"};
const TextOption kNotebookModel{"notebook_model", "Pit Notebook 6520s", "factory table: system product name (type 1)"};
// FactoryPcid builds exactly this text for group 6. It should agree with the text after "KTW1 " in
// oem_string_4; GroupSetup writes both from one string, but a hand-edited profile can make them
// differ.
const TextOption kSystemVersion{"system_version", "0586110001240C10101320100", "factory table: system version (type 1), a copy of the PCID"};
const TextOption kSkuNumber{"sku_number", "FK519EA#ABA", "factory table: system SKU number (type 1)"};
const TextOption kUuid{"uuid", "3A915C07E24418B6702DC9058F631EA4",
                       "factory table: system UUID (type 1), 32 hex digits"};
const TextOption kCtNumber{"ct_number", "PB0F8KX1A401KP",
                           "factory table: baseboard serial number (type 2), the System Board CT Number"};
const TextOption kAssetTag{"asset_tag", "", "factory table: chassis asset tag (type 3)"};
// Byte 0Dh is the lowest byte of the number: 0102010Ch is stored as 0C 01 02 01. The bit fields
// are listed at FactoryChassisBytes.
const NumberOption kChassisOemBytes{"chassis_oem_bytes", 0x0102010C, 0xFFFFFFFFu, Shown::kHex,
                                    "factory table: chassis OEM-defined bytes 0Dh-10h (type 3), little-endian"};
const NumberOption kBiosVendorBytes{"bios_vendor_bytes", 0x01241300, 0xFFFFFFFFu, Shown::kHex,
                                    "factory table: BIOS characteristics bytes 0Eh-11h (type 0), little-endian"};
// Entry n of the array is OEM string n + 1. The position carries meaning: Show takes the
// localization code from string 2, the PCID from string 4 and the revision from string 5.
const TextOption kOemStrings[kOemStringOptions] = {
    {"oem_string_1", "Pit Notebooks", "factory table: OEM string 1 (type 11)"},
    {"oem_string_2", "LOC#ABA", "factory table: OEM string 2, \"...#\" and the CTO Localization Code"},
    {"oem_string_3", "PIT FAMILY", "factory table: OEM string 3"},
    {"oem_string_4", "KTW1 0586110001240C10101320100", "factory table: OEM string 4, \"KTW1 \" and the PCID"},
    {"oem_string_5", "110", "factory table: OEM string 5, the Platform Revision; empty strings at the end are left out"},
};

// The host bridge's, the firmware's (pcsim/firmware/pnp_dmi.h), the factory table's.
const std::vector<BoardOption>& Options() {
  static const std::vector<BoardOption> options = [] {
    std::vector<BoardOption> o = {&kSubsystemVendor, &kBoardId};
    o.insert(o.end(), PnpDmiOptions().begin(), PnpDmiOptions().end());
    o.insert(o.end(), {&kInactiveStructures, &kSerialNumber,  &kNotebookModel,   &kSystemVersion, &kSkuNumber,
                       &kUuid,               &kCtNumber,      &kAssetTag,        &kChassisOemBytes,
                       &kBiosVendorBytes,    &kOemStrings[0], &kOemStrings[1],   &kOemStrings[2],
                       &kOemStrings[3],      &kOemStrings[4]});
    return o;
  }();
  return options;
}

// ---- the boards

// The groups' boards; their factory PCIDs carry the version and revision of the group.
const std::vector<NkDmiGroup> kGroups = {
    {1, 0x5010, true, false, 1, "100"},   {2, 0x5020, false, true, 1, "200"},
    {3, 0x5030, true, false, 3, "110"},   {4, 0x5040, true, false, 4, "200"},
    {5, 0x5050, false, false, 4, "100"},  {6, 0x5060, false, false, 5, "110"},
    {7, 0x5070, false, false, 5, "220"},  {8, 0x5080, false, false, 4, "300"},
    {9, 0x5090, false, false, 5, "110"},  {10, 0x50A0, false, false, 5, "120"},
};

// The factory items of every preset (the group 1 board, whose wallpapers are 00h and 10h,
// has 10h).
struct FactoryItems {
  // These values enter both the PCID text and the packed bytes. The Win 7, Image ID and e-Star
  // values show up in the PCID only from the version that has them, while FactoryBiosBytes packs
  // its items for every version.
  uint8_t keyboard = 0, channel = 0x01, os_sku = 2, zoomdeck = 4, wallpaper = 0x0C, burning = 1, undp = 0,
          antenna = 1, gps = 0, lumaplex = 1, odd = 3, win7 = 2, image_id = 0, estar = 1;
};

// Only the low nibble counts, so a value above 15 loses its upper bits instead of reading past the
// digits.
char Digit(uint8_t v) { return "0123456789ABCDEF"[v & 0x0F]; }

// Always two digits, high nibble first: 0Ch gives "0C". Digit masks the second one itself.
std::string Hex2(uint8_t v) { return {Digit(static_cast<uint8_t>(v >> 4)), Digit(v)}; }

// The PCID text a group's factory table carries, built from the design's layouts: version,
// checksum from version 3 on, revision, the items (no WWAN items: "000"), ODD from version 2,
// Win 7, Image ID, e-Star Logo and "00" from version 3.
std::string FactoryPcid(const NkDmiGroup& g, const FactoryItems& i) {
  // Group 1 (version 1, revision 100, wallpaper 10h) yields the 17 characters "01100001241010101".
  // Group 6 (version 5, revision 110) yields the 25 characters "0586110001240C10101320100".
  std::string t = "0" + std::string(1, Digit(g.pcid_version));
  // Holds the checksum's place, so that the later characters already stand at their final
  // positions when the checksum is put in.
  if (g.pcid_version >= 3) t += "00";
  t += g.revision;
  t += Digit(i.keyboard) + Hex2(i.channel) + Digit(i.os_sku) + Digit(i.zoomdeck) + Hex2(i.wallpaper) +
       Digit(i.burning);
  // The WWAN items keep their three positions on every board, so Lumaplex follows at the same
  // place with or without WWAN.
  t += g.no_wwan ? std::string("000") : std::string{Digit(i.undp), Digit(i.antenna), Digit(i.gps)};
  t += Digit(i.lumaplex);
  if (g.pcid_version >= 2) t += Digit(i.odd);
  if (g.pcid_version >= 3) {
    t += Digit(i.win7);
    // Versions 3 and 4 write '0' where a later version has an item, which keeps the text at 25
    // characters for versions 3 to 5.
    t += g.pcid_version >= 4 ? Digit(i.image_id) : '0';
    t += g.pcid_version >= 5 ? Digit(i.estar) : '0';
    t += "00";
    // Comes last because the checksum depends on the finished text; a character changed after this
    // step would leave it stale.
    t = WithPcidChecksum(t);
  }
  return t;
}

// Chassis OEM bytes 0Dh-10h: wallpaper; burning (bits 0-2) and image debug mode (bit 3); OS
// SKU (0-2), keyboard (3-4), UNDP (5-7); antenna (0), GPS (1). No-WWAN boards keep the
// revision's third digit in the high nibble of 0Fh and its first two digits in 10h.
uint32_t FactoryChassisBytes(const NkDmiGroup& g, const FactoryItems& i) {
  // Accepts '0'-'9' and upper-case letters from 'A' (10) on. The revision must have three
  // characters, since the no-WWAN branch reads indexes 0 to 2.
  const auto digit = [](char c) { return static_cast<uint32_t>(c >= 'A' ? c - 'A' + 10 : c - '0'); };
  // OS SKU 2 and keyboard 0 give 02h. With keyboard 0, bit 4 stays clear for the revision digit
  // that a no-WWAN board puts in the high nibble.
  uint32_t b15 = i.os_sku | uint32_t{i.keyboard} << 3;
  uint32_t b16 = i.antenna | uint32_t{i.gps} << 1;
  if (g.no_wwan) {
    b15 |= digit(g.revision[2]) << 4;
    // Replaces the antenna and GPS bits instead of adding to them. Revision "200" gives 20h here
    // and leaves 0Fh at 02h, so group 2's bytes are 0C 01 02 20.
    b16 = digit(g.revision[0]) << 4 | digit(g.revision[1]);
  } else {
    b15 |= uint32_t{i.undp} << 5;
  }
  // Offset 0Dh goes into the lowest byte, as the option expects. Group 6 packs 0Ch, 01h, 02h and
  // 01h into 0102010Ch, the option's default.
  return i.wallpaper | uint32_t{i.burning} << 8 | b15 << 16 | b16 << 24;
}

// BIOS characteristics bytes 0Eh-11h: (none); ODD (0-2), Win 7 (3-5), Image ID (6-7);
// Zoomdeck (0-2), Lumaplex (5-7); Channel ID.
uint32_t FactoryBiosBytes(const FactoryItems& i) {
  // ODD 3 and Win 7 2 give 13h; in the next byte Zoomdeck 4 and Lumaplex 1 give 24h. With channel
  // 01h the result is 01241300h, the default of bios_vendor_bytes.
  const uint32_t b15 = i.odd | uint32_t{i.win7} << 3 | uint32_t{i.image_id} << 6;
  const uint32_t b16 = i.zoomdeck | uint32_t{i.lumaplex} << 5;
  return b15 << 8 | b16 << 16 | uint32_t{i.channel} << 24;
}

// ---- the factory table

std::array<uint8_t, 16> UuidOf(const std::string& text) {
  std::array<uint8_t, 16> uuid{};
  const auto value = [&text](size_t i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    throw MachineError("profile.json: firmware.uuid must be 32 hex digits");
  };
  // The length is checked before the loop, so the lambda cannot index past the text; dashes or
  // spaces between the digits are refused too.
  if (text.size() != 2 * uuid.size()) throw MachineError("profile.json: firmware.uuid must be 32 hex digits");
  for (size_t i = 0; i < uuid.size(); ++i) uuid[i] = static_cast<uint8_t>(value(2 * i) << 4 | value(2 * i + 1));
  return uuid;
}

std::vector<SmbiosStructure> FactoryTable(const Profile& p) {
  SmbiosIdentity id;
  const uint32_t bios = OptionValue(p, kBiosVendorBytes);
  // The characteristics field starts at 0Ah of the type 0 structure, so index 4 is offset 0Eh. The
  // option's lowest byte goes there first.
  for (int i = 0; i < 4; ++i) id.bios_characteristics[4 + i] = static_cast<uint8_t>(bios >> (8 * i));
  id.system_product = OptionValue(p, kNotebookModel);
  id.system_version = OptionValue(p, kSystemVersion);
  id.system_serial = OptionValue(p, kSerialNumber);
  id.system_uuid = UuidOf(OptionValue(p, kUuid));
  id.system_sku = OptionValue(p, kSkuNumber);
  id.board_product = Format("Pit Board %04X", OptionValue(p, kBoardId));
  id.board_serial = OptionValue(p, kCtNumber);
  SmbiosChassis chassis;
  chassis.asset_tag = OptionValue(p, kAssetTag);
  chassis.oem_defined = OptionValue(p, kChassisOemBytes);
  id.chassis = chassis;
  id.inactive_structures = static_cast<uint16_t>(OptionValue(p, kInactiveStructures));
  // Empty options at the end shorten the list: with strings 4 and 5 empty, three strings remain.
  // An empty one before a filled one cannot be dropped, because the later strings would move to
  // lower numbers, so it is an error.
  for (const TextOption& o : kOemStrings) id.oem_strings.push_back(OptionValue(p, o));
  while (!id.oem_strings.empty() && id.oem_strings.back().empty()) id.oem_strings.pop_back();
  // The index is zero-based and the option names start at 1, hence i + 1 in the message.
  for (size_t i = 0; i < id.oem_strings.size(); ++i)
    if (id.oem_strings[i].empty())
      throw MachineError(Format("profile.json: firmware.oem_string_%zu is empty but a later one is not "
                                "(SMBIOS has no empty strings)",
                                i + 1));
  const SmbiosTable table = BuildSmbiosTable(id);
  // The built table goes through the same parser as a stored pool, so callers get one
  // representation whatever the source.
  return ParseSmbiosTable(table.bytes, "the factory SMBIOS table");
}

// The choice rests on the pool's bytes alone. Once the pool holds a table, later changes to the
// factory options no longer show in the result.
std::vector<SmbiosStructure> TableOf(const Profile& profile, std::span<const uint8_t> pool) {
  if (PoolErased(pool)) return FactoryTable(profile);
  return ParseSmbiosTable(pool, Storage::FileName(kNkDmiPoolImage));
}

void Build(Machine& m) {
  const Profile& p = m.profile();
  m.Add<PciFunction>(PciFunction::Properties{.vendor_id = kIntelVendor,
                                             .device_id = kIntelHostBridge,
                                             .subsystem_vendor_id = static_cast<uint16_t>(OptionValue(p, kSubsystemVendor)),
                                             .subsystem_id = static_cast<uint16_t>(OptionValue(p, kBoardId))});
  m.Add<LatchPort>(LatchPort::Properties{.port = kPort81, .initial = kPort81AtPowerOn, .name = "POST code / DMA page"});

  auto& pool = m.Own<NvArea>(NvArea::OfStoredSize(m.storage(), kNkDmiPoolImage));
  auto& bios = m.Own<PnpDmiBios>(m, pool, TableOf(p, pool.bytes()), kDataSegment, SmbiosPlacement{});
  bios.Publish();
  InstallPnpDmi(m, bios, {kEntrySegment, kEntryOffset});
}

// ---- pcsim show

std::string Quoted(const std::string& text) {
  return QuotedText(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), kZeroTerminatedText);
}

// The result points into the caller's vector and is valid only while that vector lives unchanged;
// nullptr means the table has no such structure.
const SmbiosStructure* FirstOfType(const std::vector<SmbiosStructure>& table, uint8_t type) {
  for (const SmbiosStructure& s : table)
    if (s.type() == type) return &s;
  return nullptr;
}

// Structures from an imported dump can be shorter than expected. A missing structure or field
// reads as 0, so Show needs no length checks for single bytes.
uint8_t ByteOf(const SmbiosStructure* s, size_t offset) {
  return s && offset < s->formatted.size() ? s->formatted[offset] : 0;
}

// The byte at the offset is a string number, not text. A field the structure lacks reads as number
// 0, which SMBIOS uses for "no string".
std::string StringAt(const SmbiosStructure* s, size_t offset) {
  return s ? s->String(ByteOf(s, offset)) : std::string();
}

// Cuts at the first mark and drops it: "LOC#ABA" with '#' gives "ABA". Text without the mark gives
// an empty string, not the whole text.
std::string After(const std::string& text, char mark) {
  const size_t at = text.find(mark);
  return at == std::string::npos ? std::string() : text.substr(at + 1);
}

constexpr size_t kShownNameColumn = 32;

void Show(Machine& m, std::ostream& out) {
  const Profile& p = m.profile();
  const uint16_t board = static_cast<uint16_t>(OptionValue(p, kBoardId));
  const NkDmiGroup* group = FindNkDmiGroup(board);
  out << Format("nk DMI board %04Xh (%s), subsystem vendor %04Xh; %s firmware\n", board,
                group ? Format("group %u%s", group->group, group->no_wwan ? ", no WWAN" : "").c_str()
                      : "no group",
                static_cast<unsigned>(OptionValue(p, kSubsystemVendor)),
                OptionValue(p, kPnpOlderLayoutOption) ? "older-layout" : "current-layout");
  if (OptionValue(p, kPnpHeaderOption))
    out << Format("PnP header at %05Xh: entry %04X:%04Xh, data segment %04Xh\n", PnpHeaderAddress(p), kEntrySegment,
                  kEntryOffset, kDataSegment);
  else
    out << "no PnP header: the BIOS offers no DMI functions\n";
  const std::vector<uint8_t>& pool = m.storage().Image(kNkDmiPoolImage);
  const std::vector<SmbiosStructure> table = TableOf(p, pool);
  if (PoolErased(pool))
    out << "DMI pool erased: the firmware serves its factory table (board options)\n";
  else
    out << Format("DMI pool: %zu of %zu bytes hold the table\n", SmbiosTableOf(table).bytes.size(), pool.size());
  std::string numbers;
  for (const SmbiosStructure& s : table) numbers += Format(" %u:%u", s.handle(), s.type());
  out << "structures (number:type):" << numbers << '\n';

  const SmbiosStructure* bios = FirstOfType(table, 0);
  const SmbiosStructure* system = FirstOfType(table, 1);
  const SmbiosStructure* baseboard = FirstOfType(table, 2);
  const SmbiosStructure* chassis = FirstOfType(table, 3);
  const SmbiosStructure* oem = FirstOfType(table, 11);
  const auto line = [&out](const char* name, const std::string& value) {
    ColumnLine(out, name, value, kShownNameColumn);
  };
  line("Serial Number", Quoted(StringAt(system, 7)));
  line("Notebook Model", Quoted(StringAt(system, 5)));
  line("SKU Number", Quoted(StringAt(system, 25)));
  line("Version (PCID copy)", Quoted(StringAt(system, 6)));
  line("UUID", system && system->formatted.size() >= 24 ? HexBytes(std::span(system->formatted).subspan(8, 16)) : "");
  line("System Board CT Number", Quoted(StringAt(baseboard, 7)));
  line("Asset Tag", Quoted(StringAt(chassis, 8)));
  const uint8_t c13 = ByteOf(chassis, 13), c14 = ByteOf(chassis, 14), c15 = ByteOf(chassis, 15), c16 = ByteOf(chassis, 16);
  line("chassis OEM bytes 0Dh-10h",
       Format("%02X %02X %02X %02X: Wallpaper %02Xh, burning %u, image debug %u, OS SKU %u, keyboard %u, "
              "UNDP %u, antenna %u, GPS %u",
              c13, c14, c15, c16, c13, c14 & 7u, (c14 >> 3) & 1u, c15 & 7u, (c15 >> 3) & 3u, c15 >> 5, c16 & 1u,
              (c16 >> 1) & 1u));
  const uint8_t b14 = ByteOf(bios, 14), b15 = ByteOf(bios, 15), b16 = ByteOf(bios, 16), b17 = ByteOf(bios, 17);
  line("BIOS vendor bytes 0Eh-11h",
       Format("%02X %02X %02X %02X: ODD %u, Win 7 %u, Image ID %u, Zoomdeck %u, Lumaplex %u, Channel ID %02Xh", b14,
              b15, b16, b17, b15 & 7u, (b15 >> 3) & 7u, b15 >> 6, b16 & 7u, b16 >> 5, b17));
  if (oem) {
    line("OEM strings count", std::to_string(ByteOf(oem, 4)));
    for (size_t n = 1; n <= oem->strings.size(); ++n)
      line(Format("OEM string %zu", n).c_str(), Quoted(oem->strings[n - 1]));
    const std::string pcid = oem->String(kPcidOemString);
    line("PCID", Quoted(After(pcid, ' ')));
    line("CTO Localization Code", Quoted(After(oem->String(2), '#')));
  } else {
    line("OEM strings", "none");
  }
  if (group && group->no_wwan)
    line("Platform Revision (chassis)", Format("%X%X%X", c16 >> 4, c16 & 0xFu, c15 >> 4));
  else if (oem)
    line("Platform Revision", Quoted(oem->String(5)));
}

// ---- presets

MachineSetup GroupSetup(const NkDmiGroup& g, uint16_t vendor, uint16_t board, bool pnp) {
  FactoryItems items;
  if (g.group == 1) items.wallpaper = 0x10;
  MachineSetup setup;
  setup.profile.board = kNkDmiBoard;
  auto& f = setup.profile.firmware;
  f[kExtendedMemoryOption.name] = kExtendedMemoryBytes;
  f[kSubsystemVendor.name] = vendor;
  f[kBoardId.name] = board;
  f[kPnpHeaderOption.name] = pnp;
  f[kPnpOlderLayoutOption.name] = g.older_layout;
  const std::string pcid = FactoryPcid(g, items);
  f[kSerialNumber.name] = Format("CND0%02uQ7X1", g.group);
  f[kSystemVersion.name] = pcid;
  f[kChassisOemBytes.name] = FactoryChassisBytes(g, items);
  f[kBiosVendorBytes.name] = FactoryBiosBytes(items);
  f[kOemStrings[3].name] = kPcidPrefix + pcid;
  f[kOemStrings[4].name] = g.revision;
  setup.images[kNkDmiPoolImage] = std::vector<uint8_t>(kNkDmiPoolSize, kErased);
  return setup;
}

// Indexed by group number minus 1, so a new row in kGroups needs its note at the matching place
// here.
const char* const kGroupNotes[] = {
    "older layout, PCID version 1",
    "no WWAN items, revision in the chassis bytes, PCID version 1",
    "older layout, hidden Advance Menu, PCID version 3",
    "older layout, hidden Advance Menu, seven ODD values, PCID version 4",
    "PCID version 4 (revision 100)",
    "PCID version 5 and the CT item (revision 110)",
    "PCID version 5 and the CT item (revision 220)",
    "PCID version 4 (revision 300)",
    "PCID version 5, the CT item",
    "PCID version 5, the CT item",
};

}  // namespace

const std::vector<NkDmiGroup>& NkDmiGroups() { return kGroups; }

// The pointer refers to the constant kGroups and stays valid for the rest of the program.
const NkDmiGroup* FindNkDmiGroup(uint16_t board_id) {
  for (const NkDmiGroup& g : kGroups)
    if (g.board_id == board_id) return &g;
  return nullptr;
}

std::vector<SmbiosStructure> NkDmiTable(const Machine& machine) {
  return TableOf(machine.profile(), machine.storage().Image(kNkDmiPoolImage));
}

MachineSetup NkDmiImportSmbios(MachineSetup setup, const std::string& dump) {
  if (setup.profile.board != kNkDmiBoard) throw MachineError("import-smbios needs a preset of the nk-dmi boards");
  const std::vector<SmbiosStructure> table = ParseSmbiosTable(ReadSmbiosDumpTable(dump), dump);
  // Room for the strings the tools write, in whole 4 KiB flash blocks.
  constexpr size_t kGrowth = 1024, kBlock = 4096;
  const size_t size = std::max<size_t>(kNkDmiPoolSize, (SmbiosTableOf(table).bytes.size() + kGrowth + kBlock - 1) / kBlock * kBlock);
  if (size > kNkDmiMaxPoolSize)
    throw MachineError(dump + ": the SMBIOS table does not fit the board's DMI pool of " +
                       std::to_string(kNkDmiMaxPoolSize) + " bytes");
  setup.images[kNkDmiPoolImage] = PoolImage(table, static_cast<uint32_t>(size));
  setup.profile.description += ", with the SMBIOS table of " + dump;
  return setup;
}

namespace {

const std::vector<Preset>& Presets() {
  static const std::vector<Preset> presets = [] {
    std::vector<Preset> p;
    for (const NkDmiGroup& g : kGroups) {
      const std::string name = Format("nk-dmi-group%u", g.group);
      const std::string description =
          Format("nk DMI board %04Xh of group %u: %s", g.board_id, g.group, kGroupNotes[g.group - 1]);
      p.push_back({name, description, [g] { return GroupSetup(g, kMakerVendor, g.board_id, true); }});
    }
    const NkDmiGroup& six = kGroups[5];
    p.push_back({"nk-dmi-other-vendor", "nk DMI board 5060h whose subsystem vendor is 8086h, not the maker's",
                 [six] { return GroupSetup(six, kIntelVendor, six.board_id, true); }});
    p.push_back({"nk-dmi-other-board", "nk DMI board of the maker with board ID 5FFFh, which no group has",
                 [six] { return GroupSetup(six, kMakerVendor, 0x5FFF, true); }});
    p.push_back({"nk-dmi-no-pnp", "nk DMI board 5060h whose BIOS has no \"$PnP\" structure",
                 [six] { return GroupSetup(six, kMakerVendor, six.board_id, false); }});
    return p;
  }();
  return presets;
}

}  // namespace

BoardFamily NkDmiFamily() {
  BoardFamily family;
  family.board = kNkDmiBoard;
  family.summary = "nk DMI board: SMBIOS structures changed through the PnP BIOS functions 51h/52h";
  family.images = {{kNkDmiPoolImage, kNkDmiPoolSize, kNkDmiMaxPoolSize, kNkDmiPoolSize}};
  family.options = Options();
  family.build = Build;
  family.show = Show;
  family.presets = Presets;
  family.exports = {SmbiosExportCommand()};
  family.imports = {{"import-smbios",
                     "Create a machine of an nk-dmi preset whose SMBIOS table comes from a "
                     "dmidecode --dump-bin file",
                     NkDmiImportSmbios}};
  return family;
}

}  // namespace pcsim
