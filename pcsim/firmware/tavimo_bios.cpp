#include "pcsim/firmware/tavimo_bios.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "pcsim/bios.h"
#include "pcsim/machine.h"
#include "pcsim/machine_error.h"

namespace pcsim::tavimo_bios {

namespace {

namespace items = tavimo_items;

constexpr uint16_t kDefaultBoardId = 0x1B04;  // the MPM board of the default preset
constexpr uint8_t kDefaultFailingStatus = 0x01;
using Shown = NumberOption::Shown;

// How the BIOS of one board behaves, from its options.
struct BiosSettings {
  uint16_t board_id = 0;
  std::set<std::string> failing;  // services named as in ServiceNames() answer carry set, AH = failing_status
  uint8_t failing_status = 0;
  bool long_serial_refused = false;
  bool factory_mode_lock = false;
  bool model_text_in_buffer = false;
};

// The on/off items of E845h: selector, stored byte, the name of its services.
struct SwitchItem {
  uint16_t selector;
  pit::Field field;
  const char* name;
};
constexpr SwitchItem kSwitchItems[] = {
    {kSlp, items::kSlp, "slp"},
    {kFactoryMode, items::kFactoryMode, "factory-mode"},
    {kRiziZizide, items::kRiziZizide, "rizi-zizide"},
    {kDareRova, items::kDareRova, "dare-rova"},
    {kVudaVired, items::kVudaVired, "vuda-vired"},
};

const SwitchItem* FindSwitch(uint16_t selector) {
  for (const SwitchItem& item : kSwitchItems)
    if (item.selector == selector) return &item;
  return nullptr;
}

uint8_t Sum(const uint8_t* bytes, size_t n) {
  uint8_t sum = 0;
  for (size_t i = 0; i < n; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
  return sum;
}

// Length of a zero-terminated text of at most `limit` characters.
size_t TextLength(const uint8_t* bytes, size_t limit) {
  return static_cast<size_t>(std::find(bytes, bytes + limit, 0) - bytes);
}

class Bios {
 public:
  Bios(Machine& m, NvArea items, BiosSettings settings)
      : m_(m), items_(std::move(items)), s_(std::move(settings)) {}

  BiosStatus BoardId(pit::Regs& r) {
    if (const auto failed = Refused("board-id")) return *failed;
    r.set_bx(s_.board_id);
    return kBiosDone;
  }

  BiosStatus SwitchItemCall(pit::Regs& r) {
    const bool set = r.bl() == kSet;
    if (r.bl() != kGet && !set) return BiosFailure(kUnsupportedFunction);
    if (r.cx() == kUuid) return set ? UuidReset() : UuidGet(r);
    if (r.cx() == kComputrace) return set ? ComputraceSet(r) : ComputraceGet(r);
    const SwitchItem* item = FindSwitch(r.cx());
    if (!item) return BiosFailure(kUnsupportedFunction);
    if (const auto failed = Refused(std::string(item->name) + (set ? "-set" : "-get"))) return *failed;
    if (set) {
      Store(item->field, r.bh());
    } else {
      r.set_bh(Byte(item->field));
    }
    return kBiosDone;
  }

  BiosStatus TextItemCall(pit::Regs& r) {
    const bool set = r.bx() == kSet;
    if (r.bx() != kGet && !set) return BiosFailure(kUnsupportedFunction);
    struct Text {
      pit::Field field;
      uint32_t get_bytes, set_bytes;
      const char* name;
    };
    Text text;
    if (r.cx() == kConfigId) {
      text = {items::kConfigId, kConfigIdGetBytes, kConfigIdSetBytes, "configid"};
    } else if (r.cx() == kCtNumber) {
      text = {items::kCtNumber, kCtGetBytes, kCtSetBytes, "ct"};
    } else {
      return BiosFailure(kUnsupportedFunction);
    }
    if (const auto failed = Refused(std::string(text.name) + (set ? "-set" : "-get"))) return *failed;
    if (!set) {
      std::vector<uint8_t> buffer(text.get_bytes, 0);
      const auto stored = Field(text.field);
      std::copy(stored.begin(), stored.end(), buffer.begin());
      Put(r, buffer);
      return kBiosDone;
    }
    if (const auto locked = FactoryLocked()) return *locked;
    const std::vector<uint8_t> buffer = Take(r, text.set_bytes);
    StoreText(text.field, buffer.data(), TextLength(buffer.data(), text.field.width));
    return kBiosDone;
  }

  BiosStatus SkuCall(pit::Regs& r) {
    const bool set = r.bx() == kSet;
    if (r.bx() != kGet && !set) return BiosFailure(kUnsupportedFunction);
    if (const auto failed = Refused(set ? "sku-set" : "sku-get")) return *failed;
    if (!set) {
      Put(r, LengthPrefixed(items::kSkuLength, items::kSku, kSkuGetBytes));
      return kBiosDone;
    }
    const std::vector<uint8_t> buffer = Take(r, kSkuSetBytes);
    if (buffer[0] > items::kSku.width) return BiosFailure(kStatusBadImage);
    StoreLengthPrefixed(items::kSkuLength, items::kSku, buffer.data());
    return kBiosDone;
  }

  BiosStatus AssetTagGet(pit::Regs& r) {
    if (const auto failed = Refused("asset-tag-get")) return *failed;
    Put(r, LengthPrefixed(items::kAssetTagLength, items::kAssetTag, kAssetTagGetBytes));
    return kBiosDone;
  }

  BiosStatus AssetTagSet(pit::Regs& r) {
    if (const auto failed = Refused("asset-tag-set")) return *failed;
    const std::vector<uint8_t> buffer = Take(r, kAssetTagSetBytes);
    if (buffer[0] > items::kAssetTag.width) return BiosFailure(kStatusBadImage);
    StoreLengthPrefixed(items::kAssetTagLength, items::kAssetTag, buffer.data());
    return kBiosDone;
  }

  BiosStatus ModelGet(pit::Regs& r) {
    if (const auto failed = Refused("model-get")) return *failed;
    const auto stored = Field(items::kModel);
    std::vector<uint8_t> text(stored.begin(), stored.end());
    text.back() = 0;  // at most 79 characters and their terminator
    if (s_.model_text_in_buffer) {
      m_.memory().Write(RealAddress(r.es, r.di()), text.data(), static_cast<uint32_t>(text.size()));
    } else {
      m_.memory().Write(RealAddress(kModelTextSegment, kModelTextOffset), text.data(),
                        static_cast<uint32_t>(text.size()));
      r.es = kModelTextSegment;
      r.set_di(kModelTextOffset);
    }
    return kBiosDone;
  }

  BiosStatus ModelSet(pit::Regs& r) {
    if (const auto failed = Refused("model-set")) return *failed;
    if (r.di() != kGuardWord) return BiosFailure(kStatusGuardWord);
    const std::vector<uint8_t> buffer = Take(r, kModelSetBytes);
    StoreText(items::kModel, buffer.data(), TextLength(buffer.data(), kModelSetBytes - 1));
    return kBiosDone;
  }

  BiosStatus SerialGet(pit::Regs& r) {
    if (const auto failed = Refused("serial-get")) return *failed;
    if (r.di() != kGuardWord) return BiosFailure(kStatusGuardWord);
    Put(r, LengthPrefixed(items::kSerialLength, items::kSerial, kSerialGetBytes));
    return kBiosDone;
  }

  // A long image (length up to 32, text, checksum at byte 33) or a short one (length up to
  // 16, checksum at byte 17); the checksum is the low byte of the sum of the bytes before it.
  BiosStatus SerialSet(pit::Regs& r) {
    if (const auto failed = Refused("serial-set")) return *failed;
    if (r.di() != kGuardWord) return BiosFailure(kStatusGuardWord);
    const std::vector<uint8_t> image = Take(r, kSerialLongImage);
    const auto valid = [&image](uint32_t size) {
      const uint32_t text = size - 2;
      return image[0] <= text && Sum(image.data(), size - 1) == image[size - 1];
    };
    if (valid(kSerialLongImage) && !valid(kSerialShortImage)) {
      if (s_.long_serial_refused) return BiosFailure(kStatusLongImage);
    } else if (!valid(kSerialShortImage)) {
      return BiosFailure(kStatusBadImage);
    }
    StoreLengthPrefixed(items::kSerialLength, items::kSerial, image.data());
    return kBiosDone;
  }

 private:
  // The power-on of this run: a reset requested earlier gives the new UUID now.
  void PowerOn() {
    if (powered_on_) return;
    powered_on_ = true;
    if (Byte(items::kUuidResetPending) == 0) return;
    uint8_t uuid[16];
    const auto stored = Field(items::kUuid);
    std::copy(stored.begin(), stored.end(), uuid);
    NextUuid(uuid);
    auto bytes = items_.edit();
    std::copy(std::begin(uuid), std::end(uuid), bytes.begin() + items::kUuid.offset);
    bytes[items::kUuidResetPending.offset] = 0;
    static_assert(items::kUuidResetPending.offset == items::kUuid.end());
    items_.Commit(items::kUuid.offset, items::kUuid.width + items::kUuidResetPending.width);
  }

  std::optional<BiosStatus> Refused(const std::string& service) {
    PowerOn();
    if (s_.failing.count(service)) return BiosFailure(s_.failing_status);
    return std::nullopt;
  }

  std::optional<BiosStatus> FactoryLocked() const {
    if (s_.factory_mode_lock && Byte(items::kFactoryMode) == 0) return BiosFailure(kStatusFactoryLocked);
    return std::nullopt;
  }

  BiosStatus UuidGet(pit::Regs& r) {
    if (const auto failed = Refused("uuid-get")) return *failed;
    const auto stored = Field(items::kUuid);
    Put(r, std::vector<uint8_t>(stored.begin(), stored.end()));
    return kBiosDone;
  }

  BiosStatus UuidReset() {
    if (const auto failed = Refused("uuid-reset")) return *failed;
    Store(items::kUuidResetPending, 1);
    return kBiosDone;
  }

  BiosStatus ComputraceGet(pit::Regs& r) {
    if (const auto failed = Refused("computrace-get")) return *failed;
    r.set_bh(Byte(items::kComputraceState));
    r.set_bl(Byte(items::kComputraceLock));
    return kBiosDone;
  }

  BiosStatus ComputraceSet(pit::Regs& r) {
    if (const auto failed = Refused("computrace-set")) return *failed;
    if (const auto locked = FactoryLocked()) return *locked;
    Store(items::kComputraceState, r.bh());
    return kBiosDone;
  }

  std::span<const uint8_t> Field(pit::Field f) const { return items_.bytes().subspan(f.offset, f.width); }
  uint8_t Byte(pit::Field f) const { return items_.At(f.offset); }

  void Store(pit::Field f, uint8_t value) {
    const uint8_t byte[1] = {value};
    items_.Store(f.offset, byte);
  }

  // `length` bytes of text into a zero-padded field.
  void StoreText(pit::Field f, const uint8_t* text, size_t length) {
    std::vector<uint8_t> bytes(f.width, 0);
    std::copy(text, text + std::min<size_t>(length, f.width), bytes.begin());
    items_.Store(f.offset, bytes);
  }

  // A buffer whose byte 0 is the length and whose text follows.
  void StoreLengthPrefixed(pit::Field length_field, pit::Field text_field, const uint8_t* buffer) {
    const uint8_t length = std::min<uint8_t>(buffer[0], static_cast<uint8_t>(text_field.width));
    auto bytes = items_.edit();
    bytes[length_field.offset] = length;
    std::fill_n(bytes.begin() + text_field.offset, text_field.width, 0);
    std::copy(buffer + 1, buffer + 1 + length, bytes.begin() + text_field.offset);
    items_.Commit(length_field.offset, text_field.end() - length_field.offset);  // the two are neighbours
  }

  std::vector<uint8_t> LengthPrefixed(pit::Field length_field, pit::Field text_field, uint32_t size) const {
    std::vector<uint8_t> buffer(size, 0);
    const uint8_t length = std::min<uint8_t>(Byte(length_field), static_cast<uint8_t>(text_field.width));
    buffer[0] = length;
    const auto text = Field(text_field);
    std::copy(text.begin(), text.begin() + length, buffer.begin() + 1);
    return buffer;
  }

  // The caller's DS:SI buffer.
  std::vector<uint8_t> Take(const pit::Regs& r, uint32_t size) {
    std::vector<uint8_t> bytes(size);
    m_.memory().Read(RealAddress(r.ds, r.si()), bytes.data(), size);
    return bytes;
  }
  void Put(const pit::Regs& r, const std::vector<uint8_t>& bytes) {
    m_.memory().Write(RealAddress(r.ds, r.si()), bytes.data(), static_cast<uint32_t>(bytes.size()));
  }

  Machine& m_;
  NvArea items_;
  BiosSettings s_;
  bool powered_on_ = false;
};

std::set<std::string> FailingServices(const std::string& list) {
  std::set<std::string> names;
  // Split by hand: a string stream's first use sets up the C++ locale, a good part of a run.
  for (size_t start = 0; start <= list.size();) {
    const size_t comma = std::min(list.find(',', start), list.size());
    std::string name = list.substr(start, comma - start);
    start = comma + 1;
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (name.empty()) continue;
    if (!ServiceNames().count(name))
      throw MachineError("profile.json: firmware.failing_services names no service \"" + name + "\"");
    names.insert(name);
  }
  return names;
}

BiosSettings SettingsOf(const Profile& p) {
  BiosSettings s;
  s.board_id = static_cast<uint16_t>(OptionValue(p, kBoardIdOption));
  s.failing = FailingServices(OptionValue(p, kFailingServicesOption));
  s.failing_status = static_cast<uint8_t>(OptionValue(p, kFailingStatusOption));
  s.long_serial_refused = OptionValue(p, kLongSerialRefusedOption);
  s.factory_mode_lock = OptionValue(p, kFactoryModeLockOption);
  s.model_text_in_buffer = OptionValue(p, kModelTextInBufferOption);
  return s;
}

}  // namespace

const NumberOption kBoardIdOption{"board_id", kDefaultBoardId, 0xFFFF, Shown::kHex,
                                  "what the board-ID service (E800h) answers in BX"};
const TextOption kFailingServicesOption{"failing_services", "",
                                        "services that fail, comma-separated: board-id, model-get, serial-set, "
                                        "slp-get, uuid-reset ... (pcsim show lists them)"};
const NumberOption kFailingStatusOption{"failing_status", kDefaultFailingStatus, 0xFF, Shown::kHex,
                                        "AH of a failing service"};
const FlagOption kLongSerialRefusedOption{"long_serial_refused", false,
                                          "the serial set refuses the 34-byte image (the 18-byte one is taken)"};
const FlagOption kFactoryModeLockOption{"factory_mode_lock", false,
                                        "ConfigID, CT number and Computrace writes need the factory mode on"};
const FlagOption kModelTextInBufferOption{"model_text_in_buffer", false,
                                          "the model get copies the text into the caller's buffer (else ES:DI "
                                          "points at the BIOS's copy at F000:D800)"};

const std::set<std::string>& ServiceNames() {
  static const std::set<std::string> names = [] {
    std::set<std::string> n = {"board-id",      "uuid-get",      "uuid-reset",     "computrace-get",
                               "computrace-set", "configid-get",  "configid-set",   "ct-get",
                               "ct-set",        "sku-get",       "sku-set",        "asset-tag-get",
                               "asset-tag-set", "model-get",     "model-set",      "serial-get",
                               "serial-set"};
    for (const SwitchItem& item : kSwitchItems) {
      n.insert(std::string(item.name) + "-get");
      n.insert(std::string(item.name) + "-set");
    }
    return n;
  }();
  return names;
}

void NextUuid(uint8_t (&uuid)[16]) {
  // FNV-1a over the old bytes seeds a splitmix64 sequence; version 4, RFC 4122 variant.
  uint64_t x = 0xCBF29CE484222325ull;
  for (const uint8_t b : uuid) x = (x ^ b) * 0x100000001B3ull;
  for (int half = 0; half < 2; ++half) {
    x += 0x9E3779B97F4A7C15ull;
    uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    for (int i = 0; i < 8; ++i) uuid[half * 8 + i] = static_cast<uint8_t>(z >> (8 * i));
  }
  uuid[6] = static_cast<uint8_t>((uuid[6] & 0x0F) | 0x40);
  uuid[8] = static_cast<uint8_t>((uuid[8] & 0x3F) | 0x80);
}

void Install(Machine& m, NvArea items) {
  auto& bios = m.Own<Bios>(m, std::move(items), SettingsOf(m.profile()));
  BiosInterrupt int15(m, kVector);
  int15.Function(kBoardId, [&bios](pit::Regs& r) { return bios.BoardId(r); });
  int15.Function(kSwitchItem, [&bios](pit::Regs& r) { return bios.SwitchItemCall(r); });
  int15.Function(kTextItem, [&bios](pit::Regs& r) { return bios.TextItemCall(r); });
  int15.Function(kSku, [&bios](pit::Regs& r) { return bios.SkuCall(r); });
  int15.Function(kAssetTagGet, [&bios](pit::Regs& r) { return bios.AssetTagGet(r); });
  int15.Function(kAssetTagSet, [&bios](pit::Regs& r) { return bios.AssetTagSet(r); });
  int15.Function(kModelGet, [&bios](pit::Regs& r) { return bios.ModelGet(r); });
  int15.Function(kModelSet, [&bios](pit::Regs& r) { return bios.ModelSet(r); });
  int15.Function(kSerialGet, [&bios](pit::Regs& r) { return bios.SerialGet(r); });
  int15.Function(kSerialSet, [&bios](pit::Regs& r) { return bios.SerialSet(r); });
}

}  // namespace pcsim::tavimo_bios
