#include "pcsim/boards/veltor7_board.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "pcsim/devices/pci_function.h"
#include "pcsim/devices/pcie_config_window.h"
#include "pcsim/devices/spi_flash_descriptor.h"
#include "pcsim/field_image.h"
#include "pcsim/little_endian.h"
#include "pcsim/machine.h"
#include "pcsim/show_format.h"
#include "pcsim/storage.h"

namespace pcsim {

namespace {

constexpr uint16_t kGraphicsDevice = 0x0126;
// Device ID that the veltor7-other-bridge preset puts in place of the default host bridge.
constexpr uint16_t kOtherHostBridge = 0x0154;
constexpr uint8_t kGraphicsSlot = 2;

// Descriptor maps: one component, its section at 30h; five regions, their table at 40h;
// three masters at 60h; 18 PCH strap dwords at 100h; one processor strap dword at 200h;
// the ICC register table at 210h.
constexpr uint32_t kFlmap0 = 0x04040003;
// Map words store table addresses divided by 16: the low byte 06h means 60h and the 10h in bits
// 16-23 means 100h. The top byte 12h is the count of 18 strap dwords, while the master count is
// stored less one, as 2. Change these together with the offset constants below, which decide where
// FactoryFlash really puts the tables.
constexpr uint32_t kFlmap1 = 0x12100206;
// Same scheme: 20h gives the processor straps at 200h, 01h their single dword, and 21h the ICC
// table at 210h.
constexpr uint32_t kFlmap2 = 0x00210120;
constexpr uint32_t kComponentOffset = 0x30;
constexpr uint32_t kComponentDensity8M = 0x4;  // component 1 is 8 MiB, 20 MHz clocks
constexpr uint32_t kRegionTableOffset = 0x40;
constexpr uint32_t kMasterOffset = 0x60;
constexpr uint32_t kStrapOffset = 0x100;
// Runs from 100h up to 21Fh, so one fill covers all three tables and the gaps between them.
constexpr uint32_t kStrapBytes = 0x120;  // PCH, processor straps and ICC table, all zero
// The ME's table of flash parts (VSCC table): one part at EE0h, two dwords long, found
// through the upper map at EFCh. The part: JEDEC ID C2h 20h 17h, 4 KiB erase with 20h,
// 64-byte write granularity.
constexpr uint32_t kUpperMapOffset = 0xEFC;
// The low byte EEh times 16 is EE0h, the table's address; the next byte, 02h, is its length in
// dwords.
constexpr uint32_t kUpperMap = 0x000002EE;
constexpr uint32_t kVsccTableOffset = 0xEE0;
// Stored little-endian, so the bytes appear in flash in the order C2h, 20h, 17h.
constexpr uint32_t kPartJedecId = 0x001720C2;
constexpr uint32_t kPartVscc = 0x20052005;

// ME region's commit area (first 4096 bytes): commit flag and record list. A record: the
// marker 01h FFh FFh FFh, its 16-bit ID, its 16-bit data length, the data.
constexpr uint32_t kCommitFlag = 0x400;
// The list begins at the byte right after the commit flag; both offsets count from the start of
// the ME region.
constexpr uint32_t kRecordList = 0x401;
constexpr uint32_t kAreaSize = 4096;
constexpr pit::Field kRecordMarker{0, 4};
constexpr pit::Field kRecordId{4, 2};
constexpr pit::Field kRecordLength{6, 2};
// Comes to 8 bytes (6 + 2), so a record with 4 data bytes takes 12.
constexpr uint32_t kRecordHeader = kRecordLength.end();
constexpr uint8_t kRecordMarkerBytes[] = {0x01, 0xFF, 0xFF, 0xFF};
// This is also the value of erased flash, so a list ends by itself at the first unwritten byte. A
// record cannot be mistaken for the end because its marker starts with 01h.
constexpr uint8_t kEndOfList = 0xFF;
constexpr uint8_t kCommitted = 0x01;

using Shown = NumberOption::Shown;
const NumberOption kHostBridgeDevice{"host_bridge_device", kVeltor7HostBridge, 0xFFFF, Shown::kHex,
                                     "PCI device ID of the host bridge (bus 0 device 0, vendor 8086h)"};
const FlagOption kIntegratedGraphics{"integrated_graphics", true, "bus 0 device 2 (graphics) present"};
const FlagOption kSpiProtocol{"spi_protocol", true, "false: the firmware has no SPI flash protocol"};
const NumberOption kSpiStatus{"spi_status", kSpiPowerOnStatus, 0xFF, Shown::kHex,
                              "the flash's status register at power-on (1Ch: every block protected)"};

// A recognisable pattern for the parts of the flash the tool must leave alone.
void FillPattern(ImageContents& flash, uint32_t begin, uint32_t end, uint8_t seed) {
  const std::span<uint8_t> bytes = flash.Edit(begin, end - begin);
  for (uint32_t i = begin; i < end; ++i) bytes[i - begin] = static_cast<uint8_t>(i * 7 + seed);
}

// Erased but for what is set: a new machine holds the few kilobytes, not the 8 MiB.
ImageContents FactoryFlash() {
  ImageContents flash = ImageContents::Erased(kVeltor7FlashSize);
  const std::span<uint8_t> bytes = flash.Edit(0, kAreaSize);  // the descriptor's block
  WriteDescriptorWord(bytes, kDescriptorSignatureOffset, kDescriptorSignature);
  WriteDescriptorWord(bytes, kFlmap0Offset, kFlmap0);
  WriteDescriptorWord(bytes, kFlmap1Offset, kFlmap1);
  WriteDescriptorWord(bytes, kFlmap2Offset, kFlmap2);
  WriteDescriptorWord(bytes, kComponentOffset, kComponentDensity8M);
  WriteDescriptorWord(bytes, kComponentOffset + 4, 0);  // no invalid instructions
  WriteDescriptorWord(bytes, kComponentOffset + 8, 0);  // no partition boundary
  const uint32_t regions[kFlashRegionCount] = {
      RegionEntry(kDescriptorRegionBase, kMeRegionBase), RegionEntry(kBiosRegionBase, kVeltor7FlashSize),
      RegionEntry(kMeRegionBase, kBiosRegionBase), kUnusedRegionEntry, kUnusedRegionEntry};
  for (int i = 0; i < kFlashRegionCount; ++i)
    WriteDescriptorWord(bytes, kRegionTableOffset + 4 * static_cast<uint32_t>(i), regions[i]);
  for (int i = 0; i < kFlashMasterCount; ++i)
    WriteDescriptorWord(bytes, kMasterOffset + 4 * static_cast<uint32_t>(i), kFactoryMasterAccess);
  std::fill(bytes.begin() + kStrapOffset, bytes.begin() + kStrapOffset + kStrapBytes, uint8_t{0});
  WriteDescriptorWord(bytes, kUpperMapOffset, kUpperMap);
  WriteDescriptorWord(bytes, kVsccTableOffset, kPartJedecId);
  WriteDescriptorWord(bytes, kVsccTableOffset + 4, kPartVscc);
  // ME firmware before the commit area's flag, and beyond the area; BIOS at its top.
  FillPattern(flash, kMeRegionBase, kMeRegionBase + kCommitFlag, 0x11);
  FillPattern(flash, kMeRegionBase + kAreaSize, kMeRegionBase + 2 * kAreaSize, 0x22);
  FillPattern(flash, kVeltor7FlashSize - 0x10000, kVeltor7FlashSize, 0x33);
  return flash;
}

// Appends one record to the list at `position` (relative to the ME region).
uint32_t PutRecord(ImageContents& flash, uint32_t position, uint16_t id,
                   std::span<const uint8_t> data) {
  const std::span<uint8_t> record = flash.Edit(kMeRegionBase + position, kRecordHeader + data.size());
  std::copy(std::begin(kRecordMarkerBytes), std::end(kRecordMarkerBytes), record.begin() + kRecordMarker.offset);
  Put16(&record[kRecordId.offset], id);
  Put16(&record[kRecordLength.offset], static_cast<uint16_t>(data.size()));
  std::copy(data.begin(), data.end(), record.begin() + kRecordHeader);
  return position + kRecordHeader + static_cast<uint32_t>(data.size());
}

MachineSetup Setup(const std::string& preset, const std::string& description,
                 const ImageContents& flash, nlohmann::json firmware = nlohmann::json::object()) {
  MachineSetup setup;
  setup.profile.preset = preset;
  setup.profile.board = kVeltor7Board;
  setup.profile.description = description;
  setup.profile.firmware = std::move(firmware);
  for (const FlashSegment& s : Veltor7FlashSegments())
    setup.images[s.image] = flash.Slice(s.base, s.size);
  return setup;
}

// Committed as vPro with AT on a board with graphics; the descriptor still open.
ImageContents CommittedFlash() {
  ImageContents flash = FactoryFlash();
  const uint8_t features[] = {0x25, 0x10, 0x24, 0x00};
  const uint8_t one_a[] = {0x02};
  const uint8_t one_b[] = {0x01};
  uint32_t position = PutRecord(flash, kRecordList, 0x000A, features);
  position = PutRecord(flash, position, 0x6001, one_a);
  PutRecord(flash, position, 0x6002, one_b);
  flash.Edit(kMeRegionBase + kCommitFlag, 1)[0] = kCommitted;
  return flash;
}

// 32 records of 87 data bytes fill the list to 31 bytes before the area's end; the rest is
// zero, so the list has no end.
ImageContents FullRecordsFlash() {
  constexpr int kRecords = 32;
  constexpr size_t kDataBytes = 87;
  ImageContents flash = FactoryFlash();
  std::vector<uint8_t> data(kDataBytes, 0x5A);
  uint32_t position = kRecordList;
  for (int i = 0; i < kRecords; ++i)
    position = PutRecord(flash, position, static_cast<uint16_t>(0x7000 + i), data);
  const std::span<uint8_t> rest = flash.Edit(kMeRegionBase + position, kAreaSize - position);
  std::fill(rest.begin(), rest.end(), uint8_t{0});
  return flash;
}

// FNV-1a over the bytes.
uint32_t Checksum(std::span<const uint8_t> bytes) {
  uint32_t hash = 0x811C9DC5u;
  for (const uint8_t b : bytes) hash = (hash ^ b) * 0x01000193u;
  return hash;
}

// Where bytes of the joined flash are stored: the image of their segment and their offset in
// it; nothing when they cross a segment's end.
std::optional<ItemPlace> FlashPlace(uint32_t address, uint32_t length) {
  for (const FlashSegment& s : Veltor7FlashSegments())
    if (address >= s.base && address + length <= s.base + s.size) return ItemPlace{s.image, address - s.base, length};
  return std::nullopt;
}

void FlashItem(std::ostream& out, std::string_view label, std::string_view separator, std::string_view value,
               uint32_t address, uint32_t length) {
  const std::optional<ItemPlace> place = FlashPlace(address, length);
  ItemLine(out, label, separator, value, place ? &*place : nullptr);
}

// Feature word bits of the 000Ah record (the tool's branding).
constexpr uint32_t kVproBits = 0x00200005;  // bits 0, 2 and 21
constexpr uint32_t kAtBit = 0x00000020;     // bit 5
constexpr uint16_t kFeatureRecord = 0x000A;

// What the commit area says of the branding: committed (with the choice the feature word of
// the last 000Ah record in the list makes) or not.
std::string Branding(std::span<const uint8_t> area) {
  if (area[kCommitFlag] == kEndOfList) return "not committed (commit flag ffh)";
  if (area[kCommitFlag] != kCommitted) return Format("unknown (commit flag %02xh)", area[kCommitFlag]);
  std::optional<uint32_t> word;
  uint32_t position = kRecordList;
  for (int count = 0; count < 64 && position + kRecordHeader <= kAreaSize && area[position] != kEndOfList; ++count) {
    const std::span<const uint8_t> record = area.subspan(position);
    const uint16_t length = Get16(FieldBytes(record, kRecordLength).data());
    if (Get16(FieldBytes(record, kRecordId).data()) == kFeatureRecord && length == 4 &&
        position + kRecordHeader + 4 <= kAreaSize)
      word = Get32(record.subspan(kRecordHeader).data());
    position += kRecordHeader + length;
  }
  if (!word) return "committed, no feature record";
  return Format("committed: %s with AT %s (feature word %08xh)", (*word & kVproBits) == kVproBits ? "vPro" : "non-vPro",
                *word & kAtBit ? "enabled" : "disabled", *word);
}

void ShowFlash(Machine& m, std::ostream& out) {
  const Profile& p = m.profile();
  out << Format("host bridge 8086:%04x, integrated graphics %s, SPI protocol %s\n",
                OptionValue(p, kHostBridgeDevice), OptionValue(p, kIntegratedGraphics) ? "present" : "absent",
                OptionValue(p, kSpiProtocol) ? "installed" : "missing");
  const std::vector<uint8_t> flash = Veltor7Flash(m.storage());
  const auto regions = DecodeRegions(flash);
  if (!regions) {
    ItemLine(out, "flash", ": ", "no descriptor signature");
    return;
  }
  // What the tool rewrites whole besides the fields shown: a checksum tells a block that was
  // cut off in its erase or programs from one that is whole.
  ItemLine(out, "descriptor block 000000-000fff", ": ", Format("checksum %08x", Checksum(std::span(flash).first(kAreaSize))));
  static constexpr const char* kNames[kFlashRegionCount] = {"descriptor", "BIOS", "ME", "GbE", "platform data"};
  for (int i = 0; i < kFlashRegionCount; ++i) {
    const FlashRegion& r = (*regions)[i];
    if (r.used()) ItemLine(out, Format("region %d", i), " ", Format("%-10s %06x-%06x", kNames[i], r.base, r.limit));
  }
  const uint32_t masters = MasterBase(flash);
  for (int i = 0; i < kFlashMasterCount; ++i) {
    const uint32_t at = masters + 4 * static_cast<uint32_t>(i);
    FlashItem(out, Format("FLMSTR%d", i + 1), " ", Format("%08x", ReadDescriptorWord(flash, at)), at, 4);
  }
  const FlashRegion me = (*regions)[static_cast<int>(FlashRegionIndex::kMe)];
  if (!me.used() || me.base + kAreaSize > flash.size()) return;
  const std::span<const uint8_t> area = std::span<const uint8_t>(flash).subspan(me.base, kAreaSize);
  ItemLine(out, "ME data before the commit flag (000-3ff)", ": ", Format("checksum %08x", Checksum(area.first(kCommitFlag))));
  FlashItem(out, "commit flag", " ", Format("%02x", area[kCommitFlag]), me.base + kCommitFlag, 1);
  ItemLine(out, "branding", ": ", Branding(area));
  uint32_t position = kRecordList;
  for (int count = 0; count < 64 && position + kRecordHeader <= kAreaSize; ++count) {
    const std::span<const uint8_t> record = area.subspan(position);
    if (record[0] == kEndOfList) return;
    const uint16_t id = Get16(FieldBytes(record, kRecordId).data());
    const uint16_t length = Get16(FieldBytes(record, kRecordLength).data());
    const size_t shown = std::min<size_t>(length, record.size() - kRecordHeader);
    FlashItem(out, Format("record at %03x", position), ": ",
              Format("id %04x, %u bytes: %s", id, length, HexBytes(record.subspan(kRecordHeader, shown), " ").c_str()),
              me.base + position, static_cast<uint32_t>(kRecordHeader + shown));
    position += kRecordHeader + length;
  }
  ItemLine(out, "record list", ": ", "no end");
}

const std::vector<Preset>& Presets() {
  static const std::vector<Preset> presets = {
      {"veltor7", "Veltor7 notebook, never branded: empty record list, descriptor open",
       [] { return Setup("veltor7", "Veltor7 notebook, made with an empty record list and an open descriptor", FactoryFlash()); }},
      {"veltor7-no-igd", "Veltor7 notebook without integrated graphics",
       [] {
         return Setup("veltor7-no-igd", "Veltor7 notebook without integrated graphics", FactoryFlash(),
                     {{kIntegratedGraphics.name, false}});
       }},
      {"veltor7-other-bridge", "a notebook of the family with another host bridge (8086:0154)",
       [] {
         return Setup("veltor7-other-bridge", "notebook with host bridge 8086:0154", FactoryFlash(),
                     {{kHostBridgeDevice.name, kOtherHostBridge}});
       }},
      {"veltor7-committed", "Veltor7 notebook already branded (commit flag set), descriptor open",
       [] { return Setup("veltor7-committed", "Veltor7 notebook already branded", CommittedFlash()); }},
      {"veltor7-full-records", "Veltor7 notebook whose record area holds 32 records and no end",
       [] { return Setup("veltor7-full-records", "Veltor7 notebook with a full record area", FullRecordsFlash()); }},
  };
  return presets;
}

}  // namespace

const std::vector<FlashSegment>& Veltor7FlashSegments() {
  // Sizes are differences of neighbouring bases, which rules out gaps: 1000h + 17F000h + 680000h =
  // 800000h, the full 8 MiB. Being static, the list can be returned by reference.
  static const std::vector<FlashSegment> segments = {
      {kDescriptorImage, kDescriptorRegionBase, kMeRegionBase - kDescriptorRegionBase},
      {kMeImage, kMeRegionBase, kBiosRegionBase - kMeRegionBase},
      {kBiosImage, kBiosRegionBase, kVeltor7FlashSize - kBiosRegionBase},
  };
  return segments;
}

std::vector<uint8_t> Veltor7Flash(const Storage& storage) {
  return JoinSegments(storage, Veltor7FlashSegments());
}

BoardFamily Veltor7Family() {
  BoardFamily family;
  family.board = kVeltor7Board;
  family.summary = "UEFI notebook board: PCI Express host bridge, graphics, SPI flash with descriptor";
  for (const FlashSegment& s : Veltor7FlashSegments()) family.images.push_back({s.image, s.size});
  family.options = {&kHostBridgeDevice, &kIntegratedGraphics, &kSpiProtocol, &kSpiStatus};
  family.build = [](Machine& m) {
    const Profile& p = m.profile();
    m.Add<PciFunction>(PciFunction::Properties{
        .vendor_id = kIntelVendor, .device_id = static_cast<uint16_t>(OptionValue(p, kHostBridgeDevice))});
    if (OptionValue(p, kIntegratedGraphics))
      m.Add<PciFunction>(
          PciFunction::Properties{.device = kGraphicsSlot, .vendor_id = kIntelVendor, .device_id = kGraphicsDevice});
    m.Add<PcieConfigWindow>(PcieConfigWindow::Properties{.base = kPcieConfigBase, .size = kPcieConfigSize});
    SpiFlashChip(m.storage(), Veltor7FlashSegments(), 0);  // checks the images' sizes
  };
  family.show = ShowFlash;
  family.presets = Presets;
  family.exports = {{"export-flash", "Write the whole SPI flash image (for ifdtool -d)",
                     [](Machine& m, const std::string& file) {
                       std::vector<std::string> images;
                       for (const FlashSegment& s : Veltor7FlashSegments()) images.push_back(s.image);
                       ExportImages(m.storage(), images, file);
                     }}};
  return family;
}

}  // namespace pcsim
