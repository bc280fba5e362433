#include "pcsim/boards/nk_flashblock.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "common/hex.h"
#include "common/pcid.h"
#include "pcsim/devices/pci_bus.h"
#include "pcsim/devices/system_timer.h"
#include "pcsim/machine.h"

namespace pcsim {

namespace {

constexpr const char* kBoard = "nk-flashblock";
constexpr uint16_t kIntelVendor = 0x8086, kIntelHostBridge = 0x2A40;
constexpr uint16_t kAmdVendor = 0x1022, kAmdHostBridge = 0x1705;
constexpr uint32_t kDefaultBlockAddress = 0xFFF10000u;
// nk uses no memory above 1 MiB; a small extended memory keeps a run's start-up cheap.
constexpr uint32_t kExtendedMemoryBytes = 0x10000;
constexpr uint64_t kWindowEnd = uint64_t{1} << 32;
constexpr uint32_t kWindowSize = static_cast<uint32_t>(kWindowEnd - kNkFlashWindowBase);
constexpr uint32_t kBlockAlignment = 0x1000;
constexpr uint32_t kA20AddressBit = 1u << 20;
constexpr uint8_t kA20GateBit = 0x02;
constexpr uint16_t kA20Port = 0x92;

constexpr uint8_t kSmiCommand = 0xEF;
constexpr uint16_t kSmiPortAmd = 0xB0, kSmiPortIntel = 0xB2;
constexpr uint32_t kSmiSignature = 0x2448324Fu;
constexpr uint8_t kFnStart = 0x40, kFnStartSecond = 0x46, kFnWrite = 0x15, kFnCommit = 0x16;

// ---- the block as this BIOS lays it out

enum class Form { kText, kRaw, kValue, kRevision, kSlots };

struct Field {
  const char* name;
  uint16_t offset;
  uint8_t width;
  Form form;
};

constexpr Field kFields[] = {
    {"signature", 0, 4, Form::kText},
    {"Serial Number", 16, 10, Form::kText},
    {"Notebook Model", 32, 32, Form::kText},
    {"UUID", 96, 16, Form::kRaw},
    {"SKU Number", 128, 12, Form::kText},
    {"CTO Localization Code", 144, 3, Form::kText},
    {"Keyboard Type", 176, 1, Form::kValue},
    {"Channel ID Image Configuration", 192, 1, Form::kValue},
    {"OS SKU", 208, 1, Form::kValue},
    {"Zoomdeck Mode", 224, 1, Form::kValue},
    {"Wallpaper", 240, 1, Form::kValue},
    {"Data Burning SW Version", 256, 1, Form::kValue},
    {"WWAN Preferred Carrier for UNDP", 272, 1, Form::kValue},
    {"WWAN Internal Antenna Configuration", 288, 1, Form::kValue},
    {"GPS Capable Antenna Configuration", 304, 1, Form::kValue},
    {"Lumaplex Edition Configuration", 320, 1, Form::kValue},
    {"Platform Revision", 336, 3, Form::kRevision},
    {"ODD Configuration", 352, 1, Form::kValue},
    {"Win 7 Configuration", 368, 1, Form::kValue},
    {"Image ID", 384, 1, Form::kValue},
    {"warranty area", 400, 48, Form::kSlots},
    {"System Board CT Number", 448, 14, Form::kText},
    {"e-Star Logo", 480, 1, Form::kValue},
    {"PCID text", 496, 25, Form::kText},
    {"Image Debug Mode", 528, 1, Form::kValue},
    {"asset tag", 544, 20, Form::kText},
};

const Field& FieldNamed(const std::string& name) {
  for (const Field& f : kFields)
    if (name == f.name) return f;
  throw MachineError("nk-flashblock: no field " + name);
}

// PCID positions 4-22 and the block bytes they come from (width 2: one byte, two digits).
struct PcidSource {
  uint8_t position;
  uint8_t digits;
  uint16_t offset;
};
constexpr PcidSource kPcidSources[] = {
    {4, 1, 336}, {5, 1, 337}, {6, 1, 338}, {7, 1, 176},  {8, 2, 192},  {10, 1, 208},
    {11, 1, 224}, {12, 2, 240}, {14, 1, 256}, {15, 1, 272}, {16, 1, 288}, {17, 1, 304},
    {18, 1, 320}, {19, 1, 352}, {20, 1, 368}, {21, 1, 384}, {22, 1, 480},
};

void PutText(std::vector<uint8_t>& block, const char* name, const std::string& text) {
  const Field& f = FieldNamed(name);
  for (size_t i = 0; i < f.width; ++i) block[f.offset + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
}

void PutValue(std::vector<uint8_t>& block, const char* name, std::initializer_list<uint8_t> values) {
  const Field& f = FieldNamed(name);
  size_t i = 0;
  for (uint8_t v : values) block[f.offset + i++] = v;
}

// ---- devices and firmware

class FlashWindow : public MemoryRegion {
 public:
  FlashWindow(const ImageBytes& block, uint32_t block_address, const LatchPort& a20)
      : block_(block), block_address_(block_address), a20_(a20) {}

  uint8_t Read8(uint32_t offset) override {
    uint32_t address = kNkFlashWindowBase + offset;
    if (!(a20_.value() & kA20GateBit)) address &= ~kA20AddressBit;  // the gate masks bit 20
    if (address < block_address_ || address - block_address_ >= kNkBlockSize) return 0xFF;
    return block_[address - block_address_];
  }
  void Write8(uint32_t, uint8_t) override {}  // the flash is written only by the SMI service

 private:
  const ImageBytes& block_;  // the stored image itself: commits show at once
  uint32_t block_address_;
  const LatchPort& a20_;
};

class BlockService {
 public:
  BlockService(Machine& machine, uint32_t block_address)
      : machine_(machine), block_address_(block_address) {}

  void Request(pit::Regs& regs) {
    if (regs.ebx != kSmiSignature) return;
    switch (regs.ah()) {
      case kFnStart:
        first_start_ = true;
        break;
      case kFnStartSecond:
        started_ = started_ || first_start_;
        break;
      case kFnWrite:
        if (!started_) return;
        pending_.assign(std::min<uint32_t>(regs.ecx, kMaxTransfer), 0);
        machine_.memory().Read(regs.esi, pending_.data(), static_cast<uint32_t>(pending_.size()));
        target_ = regs.edi;
        break;
      case kFnCommit:
        if (started_ && target_ == block_address_ && pending_.size() == kNkBlockSize) {
          machine_.storage().Image(kNkBlockImage) = pending_;
          machine_.storage().Commit(kNkBlockImage);
        }
        pending_.clear();
        break;
      default:
        break;
    }
  }

 private:
  static constexpr uint32_t kMaxTransfer = 0x10000;
  Machine& machine_;
  uint32_t block_address_;
  bool first_start_ = false;
  bool started_ = false;
  std::vector<uint8_t> pending_;
  uint32_t target_ = 0;
};

uint32_t BlockAddress(const Machine& m) {
  const auto address = m.profile().Option<uint64_t>("block_address", kDefaultBlockAddress);
  if (address < kNkFlashWindowBase || address + kNkBlockSize > kWindowEnd || address % kBlockAlignment)
    throw MachineError("profile.json: firmware.block_address must be a 4 KiB aligned address "
                       "of the flash window FED80000h-FFFFFFFFh");
  return static_cast<uint32_t>(address);
}

uint16_t HostBridgeVendor(const Machine& m) {
  return static_cast<uint16_t>(m.profile().Option<uint32_t>("host_bridge_vendor", kIntelVendor));
}

void Build(Machine& m) {
  const uint32_t block_address = BlockAddress(m);
  const uint16_t vendor = HostBridgeVendor(m);
  if (m.storage().Image(kNkBlockImage).size() != kNkBlockSize)
    throw MachineError("image nk-block.bin must have 576 bytes");
  m.pci().AddFunction(0, 0, 0, vendor,
                      static_cast<uint16_t>(m.profile().Option<uint32_t>(
                          "host_bridge_device", vendor == kAmdVendor ? kAmdHostBridge : kIntelHostBridge)));
  auto& a20 = m.Own<LatchPort>(0);
  m.io().Claim(kA20Port, kA20Port, &a20, "A20 gate");
  m.memory().Map(kNkFlashWindowBase, kWindowSize, &m.Own<FlashWindow>(m.storage().Image(kNkBlockImage), block_address, a20),
                 "flash window");
  auto& service = m.Own<BlockService>(m, block_address);
  const uint16_t port = vendor == kAmdVendor ? kSmiPortAmd : kSmiPortIntel;
  m.RegisterSmi(port, kSmiCommand, [&service](pit::Regs& regs) { service.Request(regs); });
}

// ---- pcsim show

std::string Quoted(const uint8_t* bytes, size_t width) {
  size_t end = width;
  while (end > 0 && bytes[end - 1] == 0) --end;
  std::string text = "\"";
  for (size_t i = 0; i < end; ++i) {
    const uint8_t c = bytes[i];
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      text += escaped;
    }
  }
  return text + "\"";
}

std::string Hex(const uint8_t* bytes, size_t width, const char* separator) {
  std::string text;
  for (size_t i = 0; i < width; ++i) {
    char two[4];
    std::snprintf(two, sizeof two, "%02X", bytes[i]);
    if (i) text += separator;
    text += two;
  }
  return text;
}

void Show(Machine& m, std::ostream& out) {
  const std::vector<uint8_t>& block = m.storage().Image(kNkBlockImage);
  const uint16_t vendor = HostBridgeVendor(m);
  char heading[120];
  std::snprintf(heading, sizeof heading,
                "product-information block at %08Xh (host bridge %04Xh, soft SMI on port %02Xh)\n",
                BlockAddress(m), vendor, vendor == kAmdVendor ? kSmiPortAmd : kSmiPortIntel);
  out << heading;
  for (const Field& f : kFields) {
    const uint8_t* bytes = block.data() + f.offset;
    std::string value;
    switch (f.form) {
      case Form::kText: value = Quoted(bytes, f.width); break;
      case Form::kRaw: value = Hex(bytes, f.width, ""); break;
      case Form::kValue: value = Hex(bytes, 1, "") + "h"; break;
      case Form::kRevision: value = Hex(bytes, f.width, " ") + "h"; break;
      case Form::kSlots: {
        constexpr size_t kSlot = 16;
        for (size_t s = 0; s < f.width; s += kSlot) {
          if (s) value += ' ';
          value += Quoted(bytes + s, kSlot);
        }
        break;
      }
    }
    std::string name = f.name;
    name.resize(std::max<size_t>(name.size() + 1, 37), ' ');
    out << "  " << name << value << '\n';
  }
}

}  // namespace

std::vector<uint8_t> NkPresetBlock() {
  std::vector<uint8_t> block(kNkBlockSize);
  // Bytes no item names hold BIOS data of its own; a counting pattern makes any byte a
  // tool moves or loses visible.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7 + 0x5A);
  PutText(block, "signature", "$EPR");
  PutText(block, "Serial Number", "CND9241XQ7");
  PutText(block, "Notebook Model", "Compact 6720s");
  const Field& uuid = FieldNamed("UUID");
  constexpr std::array<uint8_t, 16> kUuid = {0x3A, 0x91, 0x5C, 0x07, 0xE2, 0x44, 0x18, 0xB6,
                                             0x70, 0x2D, 0xC9, 0x05, 0x8F, 0x63, 0x1E, 0xA4};
  std::copy(kUuid.begin(), kUuid.end(), block.begin() + uuid.offset);
  PutText(block, "SKU Number", "KE128ET#ABB");
  PutText(block, "CTO Localization Code", "ABB");
  PutValue(block, "Keyboard Type", {1});
  PutValue(block, "Channel ID Image Configuration", {0x01});
  PutValue(block, "OS SKU", {1});
  PutValue(block, "Zoomdeck Mode", {0});
  PutValue(block, "Wallpaper", {0x0C});
  PutValue(block, "Data Burning SW Version", {1});
  PutValue(block, "WWAN Preferred Carrier for UNDP", {0});
  PutValue(block, "WWAN Internal Antenna Configuration", {1});
  PutValue(block, "GPS Capable Antenna Configuration", {0});
  PutValue(block, "Lumaplex Edition Configuration", {0});
  PutValue(block, "Platform Revision", {1, 0, 0});
  PutValue(block, "ODD Configuration", {2});
  PutValue(block, "Win 7 Configuration", {1});
  PutValue(block, "Image ID", {0});
  const Field& warranty = FieldNamed("warranty area");
  std::fill_n(block.begin() + warranty.offset, warranty.width, 0);
  const std::string kWarrantyStart = "20100113";  // first slot: the warranty start date
  std::copy(kWarrantyStart.begin(), kWarrantyStart.end(), block.begin() + warranty.offset);
  PutText(block, "System Board CT Number", "PB0F8KX1A401KP");
  PutValue(block, "e-Star Logo", {0});
  PutValue(block, "Image Debug Mode", {0});
  PutText(block, "asset tag", "");

  // A version-5 PCID that matches the items, with its checksum.
  const Field& pcid = FieldNamed("PCID text");
  char text[pit::kPcidLength];
  text[0] = '0';
  text[1] = '5';
  for (const PcidSource& s : kPcidSources) {
    const uint8_t v = block[s.offset];
    if (s.digits == 2) pit::PutHexByte(text + s.position, v);
    else text[s.position] = pit::HexDigitChar(v);
  }
  text[23] = text[24] = '0';
  pit::PutHexByte(text + 2, pit::PcidChecksum(text));
  std::copy(text, text + pit::kPcidLength, block.begin() + pcid.offset);
  return block;
}

BoardFamily NkFlashBlockFamily() {
  BoardFamily family;
  family.board = kBoard;
  family.summary = "nk flash-block board: \"$EPR\" block below 4 GB, soft-SMI flash service";
  family.build = Build;
  family.show = Show;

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
  for (const Variant& v : kVariants) {
    family.presets.push_back({v.name, v.description, [v] {
                                MachineSetup setup;
                                setup.profile.board = kBoard;
                                setup.profile.firmware["host_bridge_vendor"] = v.vendor;
                                setup.profile.firmware["block_address"] = v.address;
                                setup.profile.firmware["extended_memory_bytes"] = kExtendedMemoryBytes;
                                setup.images[kNkBlockImage] = NkPresetBlock();
                                return setup;
                              }});
  }
  return family;
}

}  // namespace pcsim
