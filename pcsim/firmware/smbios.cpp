#include "pcsim/firmware/smbios.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "pcsim/bios.h"
#include "pcsim/little_endian.h"
#include "pcsim/locked_directory.h"
#include "pcsim/machine.h"
#include "pcsim/machine_error.h"
#include "pcsim/show_format.h"

namespace pcsim {

namespace {

constexpr uint8_t kTypeBios = 0;
constexpr uint8_t kTypeSystem = 1;
constexpr uint8_t kTypeBaseboard = 2;
constexpr uint8_t kTypeChassis = 3;
constexpr uint8_t kTypeOemStrings = 11;
constexpr uint8_t kTypeInactive = 126;
constexpr uint8_t kTypeEndOfTable = kSmbiosEndOfTable;
constexpr uint8_t kChassisSafe = 0x03;  // boot-up, power supply and thermal state
constexpr uint8_t kChassisSecurityNone = 0x03;
constexpr uint8_t kBoardTypeMotherboard = 0x0A;
constexpr uint8_t kBoardFeatureHostingBoard = 0x01;
constexpr uint8_t kWakeUpPowerSwitch = 0x06;
constexpr uint16_t kBiosStartSegment = 0xE800;
constexpr uint8_t kBiosRomSize64KUnits = 0x0F;  // (n + 1) x 64 KiB = 1 MiB
constexpr uint32_t kEntryChecksum = 0x04;
constexpr uint32_t kEntryLength = 0x05;
constexpr uint32_t kEntryMajor = 0x06;
constexpr uint32_t kEntryMinor = 0x07;
constexpr uint32_t kEntryMaxStructure = 0x08;
constexpr uint32_t kEntryIntermediate = 0x10;
constexpr uint32_t kEntryIntermediateChecksum = 0x15;
constexpr uint32_t kEntryTableLength = 0x16;
constexpr uint32_t kEntryTableAddress = 0x18;
constexpr uint32_t kEntryCount = 0x1C;
constexpr uint32_t kEntryBcdRevision = 0x1E;
constexpr uint32_t kTopOfExtendedReserve = 0x10000;

const SmbiosIdentity kDefaultIdentity;
const SmbiosPlacement kDefaultPlacement;
const TextOption kBaseboardManufacturer{"baseboard_manufacturer", kDefaultIdentity.board_manufacturer.c_str(),
                                        "the SMBIOS baseboard manufacturer"};
const TextOption kSystemProduct{"system_product", kDefaultIdentity.system_product.c_str(),
                                "the SMBIOS system product name"};
const TextOption kSystemSerial{"system_serial", "", "the SMBIOS system serial number"};
const NumberOption kEntryAddress{"smbios_entry_address", kDefaultPlacement.entry_point, 0xFFFFF,
                                 NumberOption::Shown::kHex,
                                 "the SMBIOS entry point's address, any byte of F0000h-FFFFFh"};
const NumberOption kTableAddress{"smbios_table_address", kDefaultPlacement.table_address, 0xFFFFFFFFu,
                                 NumberOption::Shown::kHex,
                                 "the SMBIOS table's address; 0: the top 64 KiB of extended memory"};

// One structure: the formatted part after the 4-byte header, and its string set.
class Structure {
 public:
  Structure(uint8_t type, uint16_t handle) {
    bytes_ = {type, 0, static_cast<uint8_t>(handle), static_cast<uint8_t>(handle >> 8)};
  }
  void Byte(uint8_t v) { bytes_.push_back(v); }
  void Word(uint16_t v) {
    Byte(static_cast<uint8_t>(v));
    Byte(static_cast<uint8_t>(v >> 8));
  }
  void Bytes(const uint8_t* p, size_t n) { bytes_.insert(bytes_.end(), p, p + n); }
  // The string's number, or 0 for an empty text (SMBIOS has no empty strings).
  void String(const std::string& text) {
    std::string s = text.substr(0, text.find('\0'));
    if (s.empty()) {
      Byte(0);
      return;
    }
    strings_.push_back(s);
    Byte(static_cast<uint8_t>(strings_.size()));
  }
  // A string that no field names (the OEM strings of type 11).
  void AddString(const std::string& text) { strings_.push_back(text); }
  void AppendTo(SmbiosTable& table) const {
    std::vector<uint8_t> out = bytes_;
    out[1] = static_cast<uint8_t>(bytes_.size());
    for (const std::string& s : strings_) {
      out.insert(out.end(), s.begin(), s.end());
      out.push_back(0);
    }
    if (strings_.empty()) out.push_back(0);
    out.push_back(0);
    table.bytes.insert(table.bytes.end(), out.begin(), out.end());
    ++table.count;
    if (out.size() > table.max_structure) table.max_structure = static_cast<uint16_t>(out.size());
  }

 private:
  std::vector<uint8_t> bytes_;
  std::vector<std::string> strings_;
};

uint8_t ChecksumOf(const uint8_t* p, size_t n) {
  uint8_t sum = 0;
  for (size_t i = 0; i < n; ++i) sum = static_cast<uint8_t>(sum + p[i]);
  return static_cast<uint8_t>(0x100 - sum);
}

void PutChecksums(std::array<uint8_t, kSmbiosEntryPointLength>& e) {
  e[kEntryIntermediateChecksum] = 0;
  e[kEntryIntermediateChecksum] =
      ChecksumOf(e.data() + kEntryIntermediate, kSmbiosEntryPointLength - kEntryIntermediate);
  e[kEntryChecksum] = 0;
  e[kEntryChecksum] = ChecksumOf(e.data(), kSmbiosEntryPointLength);
}

bool Mapped(Machine& machine, uint32_t base, uint64_t size) {
  for (const MemoryMap::Mapping& m : machine.memory().mappings())
    if (base >= m.base && base + size <= m.base + m.size) return true;
  return false;
}

}  // namespace

const TextOption kBaseboardProductOption{"baseboard_product", "",
                                         "the SMBIOS baseboard product name; empty: no SMBIOS at all"};

SmbiosTable BuildSmbiosTable(const SmbiosIdentity& id) {
  SmbiosTable table;
  uint16_t handle = 0;

  Structure bios(kTypeBios, handle++);
  bios.String(id.bios_vendor);
  bios.String(id.bios_version);
  bios.Word(kBiosStartSegment);
  bios.String(id.bios_date);
  bios.Byte(kBiosRomSize64KUnits);
  bios.Bytes(id.bios_characteristics.data(), id.bios_characteristics.size());
  bios.Word(0);    // extension bytes
  bios.Byte(1);    // BIOS major release
  bios.Byte(0);    // BIOS minor release
  bios.Byte(0xFF); // embedded controller firmware release: none
  bios.Byte(0xFF);
  bios.AppendTo(table);

  Structure system(kTypeSystem, handle++);
  system.String(id.system_manufacturer);
  system.String(id.system_product);
  system.String(id.system_version);
  system.String(id.system_serial);
  system.Bytes(id.system_uuid.data(), id.system_uuid.size());
  system.Byte(kWakeUpPowerSwitch);
  system.String(id.system_sku);
  system.String("");  // family
  system.AppendTo(table);

  Structure board(kTypeBaseboard, handle++);
  board.String(id.board_manufacturer);
  board.String(id.board_product);
  board.String(id.board_version);
  board.String(id.board_serial);
  board.String("");  // asset tag
  board.Byte(kBoardFeatureHostingBoard);
  board.String("");  // location in chassis
  board.Word(0xFFFF);  // no chassis structure
  board.Byte(kBoardTypeMotherboard);
  board.Byte(0);  // contained object handles
  board.AppendTo(table);

  if (id.chassis) {
    const SmbiosChassis& c = *id.chassis;
    Structure chassis(kTypeChassis, handle++);
    chassis.String(c.manufacturer);
    chassis.Byte(c.type);
    chassis.String(c.version);
    chassis.String(c.serial);
    chassis.String(c.asset_tag);
    chassis.Byte(kChassisSafe);
    chassis.Byte(kChassisSafe);
    chassis.Byte(kChassisSafe);
    chassis.Byte(kChassisSecurityNone);
    chassis.Word(static_cast<uint16_t>(c.oem_defined));
    chassis.Word(static_cast<uint16_t>(c.oem_defined >> 16));
    chassis.Byte(0);  // height: unspecified
    chassis.Byte(1);  // power cords
    chassis.Byte(0);  // contained elements
    chassis.Byte(0);  // element record length
    chassis.AppendTo(table);
  }
  for (uint16_t i = 0; i < id.inactive_structures; ++i) Structure(kTypeInactive, handle++).AppendTo(table);
  if (!id.oem_strings.empty()) {
    Structure oem(kTypeOemStrings, handle++);
    oem.Byte(static_cast<uint8_t>(id.oem_strings.size()));
    for (const std::string& text : id.oem_strings) oem.AddString(text);
    oem.AppendTo(table);
  }

  Structure end(kTypeEndOfTable, handle++);
  end.AppendTo(table);
  return table;
}

size_t SmbiosStructure::AppendBytesTo(std::vector<uint8_t>& out) const {
  const size_t start = out.size();
  out.insert(out.end(), formatted.begin(), formatted.end());
  for (const std::string& s : strings) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
  }
  if (strings.empty()) out.push_back(0);
  out.push_back(0);
  return out.size() - start;
}

std::vector<uint8_t> SmbiosStructure::Bytes() const {
  std::vector<uint8_t> out;
  AppendBytesTo(out);
  return out;
}

std::string SmbiosStructure::String(uint8_t n) const {
  return n == 0 || n > strings.size() ? std::string() : strings[n - 1];
}

std::vector<SmbiosStructure> ParseSmbiosTable(std::span<const uint8_t> bytes, const std::string& what) {
  constexpr size_t kHeader = 4;
  std::vector<SmbiosStructure> structures;
  size_t pos = 0;
  for (;;) {
    if (pos + kHeader > bytes.size())
      throw MachineError(what + ": the table ends without an end-of-table structure (type 127)");
    const size_t length = bytes[pos + 1];
    if (length < kHeader) throw MachineError(what + Format(": structure at %zu is shorter than its header", pos));
    if (pos + length > bytes.size()) throw MachineError(what + Format(": structure at %zu runs past the table", pos));
    SmbiosStructure s;
    s.formatted.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                       bytes.begin() + static_cast<std::ptrdiff_t>(pos + length));
    size_t p = pos + length;
    if (p + 1 < bytes.size() && bytes[p] == 0 && bytes[p + 1] == 0) {
      p += 2;
    } else {
      for (;;) {
        const size_t start = p;
        while (p < bytes.size() && bytes[p] != 0) ++p;
        if (p >= bytes.size())
          throw MachineError(what + Format(": the strings of the structure at %zu have no end", pos));
        if (p == start) {  // the empty string that closes the set
          ++p;
          break;
        }
        s.strings.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                               bytes.begin() + static_cast<std::ptrdiff_t>(p));
        ++p;
      }
    }
    structures.push_back(std::move(s));
    pos = p;
    if (structures.back().type() == kTypeEndOfTable) return structures;
  }
}

SmbiosTable SmbiosTableOf(const std::vector<SmbiosStructure>& structures) {
  SmbiosTable table;
  for (const SmbiosStructure& s : structures) {
    const size_t length = s.AppendBytesTo(table.bytes);
    ++table.count;
    table.max_structure = std::max<uint16_t>(table.max_structure, static_cast<uint16_t>(length));
  }
  return table;
}

std::vector<uint8_t> ReadSmbiosDumpTable(const std::string& file) {
  // No real table comes near this; a larger file is no dmidecode dump.
  constexpr std::streamsize kLargestDump = 1 << 20;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw MachineError("cannot read " + file);
  std::vector<uint8_t> dump(static_cast<size_t>(kLargestDump) + 1);
  in.read(reinterpret_cast<char*>(dump.data()), kLargestDump + 1);
  dump.resize(static_cast<size_t>(in.gcount()));
  if (dump.size() > static_cast<size_t>(kLargestDump)) throw MachineError(file + ": larger than any SMBIOS dump");
  const auto has = [&dump](const char* signature, size_t length) {
    return dump.size() >= length && std::memcmp(dump.data(), signature, std::strlen(signature)) == 0;
  };
  uint64_t address = 0, length = 0;
  if (has("_SM3_", 0x18)) {
    length = Get32(&dump[0x0C]);
    address = Get32(&dump[0x10]) | uint64_t{Get32(&dump[0x14])} << 32;
  } else if (has("_SM_", kSmbiosEntryPointLength)) {
    length = Get16(&dump[kEntryTableLength]);
    address = Get32(&dump[kEntryTableAddress]);
  } else if (has("_DMI_", 0x0F)) {
    length = Get16(&dump[0x06]);
    address = Get32(&dump[0x08]);
  } else {
    throw MachineError(file + ": no SMBIOS entry point at its start (not a dmidecode --dump-bin file)");
  }
  if (address >= dump.size()) throw MachineError(file + ": the entry point's table lies outside the file");
  length = std::min<uint64_t>(length, dump.size() - address);
  return std::vector<uint8_t>(dump.begin() + static_cast<std::ptrdiff_t>(address),
                              dump.begin() + static_cast<std::ptrdiff_t>(address + length));
}

std::array<uint8_t, kSmbiosEntryPointLength> BuildSmbiosEntryPoint(const SmbiosTable& table,
                                                                   uint32_t table_address) {
  std::array<uint8_t, kSmbiosEntryPointLength> e{};
  std::memcpy(e.data(), "_SM_", 4);
  e[kEntryLength] = kSmbiosEntryPointLength;
  e[kEntryMajor] = kSmbiosMajor;
  e[kEntryMinor] = kSmbiosMinor;
  Put16(&e[kEntryMaxStructure], table.max_structure);
  std::memcpy(&e[kEntryIntermediate], "_DMI_", 5);
  Put16(&e[kEntryTableLength], static_cast<uint16_t>(table.bytes.size()));
  Put32(&e[kEntryTableAddress], table_address);
  Put16(&e[kEntryCount], table.count);
  e[kEntryBcdRevision] = static_cast<uint8_t>((kSmbiosMajor << 4) | kSmbiosMinor);
  PutChecksums(e);
  return e;
}

void InstallSmbios(Machine& machine, const SmbiosTable& table, SmbiosPlacement placement) {
  if (table.bytes.size() > 0xFFFF) throw MachineError("SMBIOS table longer than 65535 bytes");
  if (!InBiosRom(placement.entry_point, kSmbiosEntryPointLength))
    throw MachineError("SMBIOS entry point outside F0000h-FFFFFh");
  uint32_t table_address = placement.table_address;
  if (table_address == 0)
    table_address = kExtendedBase + machine.extended().size() - kTopOfExtendedReserve;
  if (!Mapped(machine, table_address, table.bytes.size()))
    throw MachineError("SMBIOS table outside the machine's memory");
  machine.memory().Write(table_address, table.bytes.data(),
                         static_cast<uint32_t>(table.bytes.size()));
  PlaceInBiosRom(machine, placement.entry_point, BuildSmbiosEntryPoint(table, table_address),
                 "SMBIOS entry point");
}

const std::vector<BoardOption>& SmbiosOptions() {
  static const std::vector<BoardOption> options = {&kBaseboardProductOption, &kBaseboardManufacturer,
                                                   &kSystemProduct,    &kSystemSerial,
                                                   &kEntryAddress,     &kTableAddress};
  return options;
}

void InstallSmbiosFromProfile(Machine& machine) {
  const Profile& p = machine.profile();
  SmbiosIdentity id;
  id.board_product = OptionValue(p, kBaseboardProductOption);
  if (id.board_product.empty()) return;
  id.board_manufacturer = OptionValue(p, kBaseboardManufacturer);
  id.system_product = OptionValue(p, kSystemProduct);
  id.system_serial = OptionValue(p, kSystemSerial);
  InstallSmbios(machine, BuildSmbiosTable(id), {OptionValue(p, kEntryAddress), OptionValue(p, kTableAddress)});
}

SmbiosImage ReadSmbios(Machine& machine) {
  std::vector<uint8_t> rom(kBiosRomSize);
  machine.memory().Read(kBiosRomBase, rom.data(), kBiosRomSize);
  for (uint32_t i = 0; i + kSmbiosEntryPointLength <= kBiosRomSize; ++i) {
    if (std::memcmp(&rom[i], "_SM_", 4) != 0 ||
        std::memcmp(&rom[i + kEntryIntermediate], "_DMI_", 5) != 0)
      continue;
    SmbiosImage image;
    image.entry_address = kBiosRomBase + i;
    std::memcpy(image.entry_point.data(), &rom[i], kSmbiosEntryPointLength);
    const uint16_t length = Get16(&image.entry_point[kEntryTableLength]);
    image.table.resize(length);
    machine.memory().Read(Get32(&image.entry_point[kEntryTableAddress]), image.table.data(),
                          length);
    return image;
  }
  throw MachineError("the machine has no SMBIOS entry point");
}

void WriteSmbiosDump(Machine& machine, const std::string& file) {
  SmbiosImage image = ReadSmbios(machine);
  Put32(&image.entry_point[kEntryTableAddress], kSmbiosDumpTableOffset);
  PutChecksums(image.entry_point);
  std::vector<uint8_t> dump(kSmbiosDumpTableOffset, 0);
  std::memcpy(dump.data(), image.entry_point.data(), kSmbiosEntryPointLength);
  dump.insert(dump.end(), image.table.begin(), image.table.end());
  WriteFileAtomically(file, dump.data(), dump.size());
}

ExportCommand SmbiosExportCommand() {
  return {"export-smbios", "Write the machine's SMBIOS as a dmidecode --from-dump file",
          [](Machine& machine, const std::string& file) { WriteSmbiosDump(machine, file); }};
}

}  // namespace pcsim
