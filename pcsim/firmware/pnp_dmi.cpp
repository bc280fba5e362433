#include "pcsim/firmware/pnp_dmi.h"

#include <algorithm>
#include <cstring>

#include "pcsim/bios.h"
#include "pcsim/little_endian.h"
#include "pcsim/machine.h"
#include "pcsim/machine_error.h"
#include "pcsim/show_format.h"

namespace pcsim {

namespace {

using namespace pnp_dmi;

constexpr uint8_t kPnpVersion = 0x10;
constexpr uint32_t kHeaderChecksum = 0x08;
constexpr uint8_t kHeaderBytes = 4;  // type, length, handle
constexpr uint8_t kErasedByte = 0xFF;
constexpr uint8_t kChassisType = 3;
constexpr uint32_t kChassisOemFirst = 0x0D, kChassisOemLast = 0x10;

// The fields that hold string numbers, by structure type (SMBIOS 2.6): a byte write there
// would break the string set, so the firmware takes them only through string changes.
struct StringFields {
  uint8_t type;
  std::array<uint8_t, 6> offsets;  // 0 ends the list
};
constexpr StringFields kStringFields[] = {
    {0, {0x04, 0x05, 0x08}},
    {1, {0x04, 0x05, 0x06, 0x07, 0x19, 0x1A}},
    {2, {0x04, 0x05, 0x06, 0x07, 0x08, 0x0A}},
    {3, {0x04, 0x06, 0x07, 0x08}},
};

bool IsStringField(uint8_t type, uint32_t offset) {
  for (const StringFields& f : kStringFields)
    if (f.type == type)
      for (const uint8_t o : f.offsets)
        if (o != 0 && o == offset) return true;
  return false;
}

std::vector<uint8_t> ReadMemory(Machine& m, uint32_t address, uint32_t length) {
  std::vector<uint8_t> bytes(length);
  if (length != 0) m.memory().Read(address, bytes.data(), length);
  return bytes;
}

uint32_t ValueOf(const std::vector<uint8_t>& formatted, uint32_t offset, uint32_t width) {
  uint32_t v = 0;
  for (uint32_t i = 0; i < width; ++i) v |= uint32_t{formatted[offset + i]} << (8 * i);
  return v;
}

using Shown = NumberOption::Shown;

}  // namespace

const FlagOption kPnpHeaderOption{"pnp_header", true, "false: no \"$PnP\" installation structure (no DMI functions)"};
const NumberOption kPnpHeaderAddressOption{"pnp_header_address", kDefaultHeaderAddress, 0xFFFF0, Shown::kHex,
                                           "the \"$PnP\" structure's address, a paragraph of F0000h-FFFD0h"};
const FlagOption kPnpOlderLayoutOption{"older_layout_firmware", false,
                                       "the older OEM-string layout: only the last OEM string changes, the count "
                                       "byte can be written, chassis OEM bytes only as a double word"};
const NumberOption kPnpRefuseSetsOption{"refuse_sets_status", 0, 0xFF, Shown::kHex,
                                        "non-zero: every set is refused with this status (8Dh read-only, 91h locked ...)"};

const std::vector<BoardOption>& PnpDmiOptions() {
  static const std::vector<BoardOption> options = {&kPnpHeaderOption, &kPnpHeaderAddressOption,
                                                   &kPnpOlderLayoutOption, &kPnpRefuseSetsOption};
  return options;
}

uint32_t PnpHeaderAddress(const Profile& p) {
  const uint32_t address = OptionValue(p, kPnpHeaderAddressOption);
  if (address % 16 != 0 || address < kBiosRomBase || address + kHeaderLength > kBiosRomBase + kBiosRomSize)
    throw MachineError("profile.json: firmware.pnp_header_address must be a paragraph of F0000h-FFFD0h");
  return address;
}

std::array<uint8_t, kHeaderLength> BuildPnpHeader(pit::RealPtr entry, uint16_t data_segment) {
  std::array<uint8_t, kHeaderLength> h{};
  std::memcpy(h.data(), "$PnP", 4);
  h[4] = kPnpVersion;
  h[5] = static_cast<uint8_t>(kHeaderLength);
  Put16(&h[kHeaderEntryOffset], entry.offset);
  Put16(&h[kHeaderEntrySegment], entry.segment);
  Put16(&h[kHeaderDataSegment], data_segment);
  uint8_t sum = 0;
  for (const uint8_t b : h) sum = static_cast<uint8_t>(sum + b);
  h[kHeaderChecksum] = static_cast<uint8_t>(0x100 - sum);
  return h;
}

bool PoolErased(std::span<const uint8_t> pool) {
  return std::all_of(pool.begin(), pool.end(), [](uint8_t b) { return b == kErasedByte; });
}

std::vector<uint8_t> PoolImage(const std::vector<SmbiosStructure>& table, uint32_t size) {
  std::vector<uint8_t> image = SmbiosTableOf(table).bytes;
  if (image.size() > size) throw MachineError(Format("the SMBIOS table (%zu bytes) does not fit the %u-byte DMI pool",
                                                     image.size(), size));
  image.resize(size, kErasedByte);
  return image;
}

PnpDmiBios::PnpDmiBios(Machine& machine, NvArea& pool, std::vector<SmbiosStructure> table, uint16_t data_segment,
                       SmbiosPlacement placement)
    : machine_(machine),
      pool_(pool),
      table_(std::move(table)),
      data_segment_(data_segment),
      older_layout_(OptionValue(machine.profile(), kPnpOlderLayoutOption)),
      refuse_status_(static_cast<uint8_t>(OptionValue(machine.profile(), kPnpRefuseSetsOption))),
      placement_(placement) {
  PoolImage(table_, pool_.size());  // the table must fit the pool it is kept in
}

void PnpDmiBios::Publish() { InstallSmbios(machine_, SmbiosTableOf(table_), placement_); }

uint16_t PnpDmiBios::Call(std::span<const uint16_t> args) {
  if (args.empty()) return kUnknownFunction;
  switch (args[0]) {
    case kGetStructure: return Get(args);
    case kSetStructure: return Set(args);
    default: return kUnknownFunction;
  }
}

int PnpDmiBios::Find(uint16_t number) const {
  if (table_.empty()) return -1;
  if (number == 0) return 0;
  for (size_t i = 0; i < table_.size(); ++i)
    if (table_[i].handle() == number) return static_cast<int>(i);
  return -1;
}

uint16_t PnpDmiBios::Get(std::span<const uint16_t> args) {
  constexpr size_t kArgs = 7;
  if (args.size() < kArgs || args[6] != data_segment_) return kBadParameter;
  const uint32_t number_at = RealAddress(args[2], args[1]);
  const uint32_t buffer_at = RealAddress(args[4], args[3]);
  uint8_t number[2];
  machine_.memory().Read(number_at, number, sizeof number);
  const int index = Find(Get16(number));
  if (index < 0) return kInvalidHandle;
  const SmbiosStructure& s = table_[static_cast<size_t>(index)];
  const std::vector<uint8_t> bytes = s.Bytes();
  machine_.memory().Write(buffer_at, bytes.data(), static_cast<uint32_t>(bytes.size()));
  const size_t next = static_cast<size_t>(index) + 1;
  Put16(number, s.type() == kSmbiosEndOfTable || next >= table_.size() ? kLastStructure : table_[next].handle());
  machine_.memory().Write(number_at, number, sizeof number);
  return kSuccess;
}

uint16_t PnpDmiBios::Set(std::span<const uint16_t> args) {
  constexpr size_t kArgs = 8;
  if (args.size() < kArgs || args[7] != data_segment_) return kBadParameter;
  if (refuse_status_ != 0) return refuse_status_;
  const uint32_t request_at = RealAddress(args[2], args[1]);
  const std::vector<uint8_t> r = ReadMemory(machine_, request_at, kRequestHeaderLength);
  const uint8_t command = r[0];
  const uint8_t offset = r[1];
  const uint32_t mask = Get32(&r[2]);
  const uint32_t value = Get32(&r[6]);
  const uint16_t length = Get16(&r[10]);
  const uint16_t handle = Get16(&r[14]);
  const int index = Find(handle);
  if (index < 0 || table_[static_cast<size_t>(index)].handle() != handle) return kInvalidHandle;
  SmbiosStructure changed = table_[static_cast<size_t>(index)];
  if (changed.type() != r[12] || changed.formatted.size() != r[13]) return kBadParameter;
  const std::vector<uint8_t> data = ReadMemory(machine_, request_at + kRequestHeaderLength, length);
  if (const uint16_t status = Apply(changed, command, offset, mask, value, data); status != kSuccess) return status;
  if ((args[5] & kControlPerform) == 0) return kSuccess;  // validated only

  SmbiosStructure& slot = table_[static_cast<size_t>(index)];
  std::swap(slot, changed);  // `changed` now holds the structure as it was
  const SmbiosTable published = SmbiosTableOf(table_);
  if (published.bytes.size() > pool_.size()) {  // no room in the pool
    std::swap(slot, changed);
    return kBadParameter;
  }
  std::vector<uint8_t> image = published.bytes;
  image.resize(pool_.size(), kErasedByte);
  pool_.Store(0, image);
  InstallSmbios(machine_, published, placement_);
  return kSuccess;
}

bool PnpDmiBios::ReadOnly(const SmbiosStructure& s, uint32_t offset, uint32_t width) const {
  for (uint32_t o = offset; o < offset + width; ++o) {
    if (IsStringField(s.type(), o)) return true;
    if (s.type() == kOemStringsType && o == kOemStringCountOffset && !older_layout_) return true;
  }
  // The older layout's chassis OEM bytes go only as the whole double word.
  const bool chassis_oem = s.type() == kChassisType && offset <= kChassisOemLast && offset + width > kChassisOemFirst;
  return older_layout_ && chassis_oem && !(offset == kChassisOemFirst && width == 4);
}

uint16_t PnpDmiBios::Apply(SmbiosStructure& s, uint8_t command, uint8_t offset, uint32_t mask, uint32_t value,
                           const std::vector<uint8_t>& data) const {
  const uint32_t length = static_cast<uint32_t>(s.formatted.size());
  uint32_t width = 0;
  switch (command) {
    case kByteChanged: width = 1; break;
    case kWordChanged: width = 2; break;
    case kDwordChanged: width = 4; break;
    case kStringChanged: return ApplyString(s, offset, data);
    case kBlockChanged: width = static_cast<uint32_t>(data.size()); break;
    default: return kInvalidSubfunction;
  }
  if (width == 0 || offset < kHeaderBytes || offset + width > length) return kBadParameter;
  if (ReadOnly(s, offset, width)) return kReadOnly;
  if (command == kBlockChanged) {
    std::copy(data.begin(), data.end(), s.formatted.begin() + offset);
    return kSuccess;
  }
  const uint32_t changed = (ValueOf(s.formatted, offset, width) & mask) | value;
  for (uint32_t i = 0; i < width; ++i) s.formatted[offset + i] = static_cast<uint8_t>(changed >> (8 * i));
  return kSuccess;
}

uint16_t PnpDmiBios::ApplyString(SmbiosStructure& s, uint8_t offset, const std::vector<uint8_t>& data) const {
  const auto zero = std::find(data.begin(), data.end(), uint8_t{0});
  // The text with its zero inside the data; SMBIOS has no empty strings.
  if (zero == data.end() || zero == data.begin()) return kBadParameter;
  const std::string text(data.begin(), zero);
  size_t number = 0;
  if (s.type() == kOemStringsType) {
    if (older_layout_) {
      if (offset != kOemStringCountOffset) return kBadParameter;
      number = s.formatted.size() > kOemStringCountOffset ? s.formatted[kOemStringCountOffset] : 0;
    } else {
      // A structure too short to hold its count (a broken table) takes no string.
      if (s.formatted.size() <= kOemStringCountOffset) return kBadParameter;
      number = offset > kOemStringCountOffset ? offset - kOemStringCountOffset : 0;
    }
  } else {
    if (offset < kHeaderBytes || offset >= s.formatted.size() || !IsStringField(s.type(), offset))
      return kBadParameter;
    number = s.formatted[offset];
    if (number == 0) number = s.strings.size() + 1;  // the field gets a new string
  }
  if (number == 0 || number > s.strings.size() + 1) return kBadParameter;
  if (number == s.strings.size() + 1) {
    s.strings.push_back(text);
    if (s.type() == kOemStringsType) {
      if (!older_layout_) s.formatted[kOemStringCountOffset] = static_cast<uint8_t>(s.strings.size());
    } else {
      s.formatted[offset] = static_cast<uint8_t>(number);
    }
  } else {
    s.strings[number - 1] = text;
  }
  return kSuccess;
}

void InstallPnpDmi(Machine& machine, PnpDmiBios& bios, pit::RealPtr entry) {
  if (!OptionValue(machine.profile(), kPnpHeaderOption)) return;
  const uint32_t header_address = PnpHeaderAddress(machine.profile());
  PlaceInBiosRom(machine, header_address, BuildPnpHeader(entry, bios.data_segment()), "PnP installation header");
  machine.RegisterFarEntry(entry, [&bios](std::span<const uint16_t> args) { return bios.Call(args); });
}

}  // namespace pcsim
