#include "pcsim/devices/spi_flash_controller.h"

#include <cstdio>
#include <span>
#include <vector>

namespace pcsim {

namespace {

enum class Operation { kReadId, kReadData, kReadStatus, kWriteDisable, kErase4K, kProgram,
                       kWriteStatus };

struct MenuEntry {
  uint8_t opcode;
  Operation operation;
  const char* name;
  bool data_phase;  // the cycle carries data
  bool to_flash;    // its data goes to the flash (program, status write)
  bool addressed;   // the address selects flash bytes
};

// The opcode menu the platform firmware sets up (index = opcode index of a cycle).
constexpr std::array<MenuEntry, 8> kOpcodeMenu = {{
    {0x9F, Operation::kReadId, "rdid", true, false, false},
    {0x03, Operation::kReadData, "read", true, false, true},
    {0x05, Operation::kReadStatus, "rdsr", true, false, false},
    {0x04, Operation::kWriteDisable, "wrdi", false, false, false},
    {0x20, Operation::kErase4K, "erase", false, false, true},
    {0x0B, Operation::kReadData, "fastread", true, false, true},
    {0x02, Operation::kProgram, "program", true, true, true},
    {0x01, Operation::kWriteStatus, "wrsr", true, true, false},
}};

struct PrefixEntry {
  uint8_t opcode;
  const char* name;
};
constexpr uint8_t kWriteEnable = 0x06;
constexpr std::array<PrefixEntry, 2> kPrefixMenu = {{{kWriteEnable, "wren"}, {0x50, "ewsr"}}};

constexpr std::array<uint8_t, 3> kJedecId = {0xC2, 0x20, 0x17};  // 8 MiB part

// Region numbers of the cycle -> entries of the region table (nullopt: the whole flash).
constexpr std::array<std::optional<FlashRegionIndex>, 6> kRegionNumbers = {
    std::nullopt,          FlashRegionIndex::kBios, FlashRegionIndex::kMe,
    FlashRegionIndex::kGbe, FlashRegionIndex::kDescriptor, FlashRegionIndex::kPlatformData};

}  // namespace

std::string Describe(const SpiCycle& c) {
  std::string text = c.opcode_index < kOpcodeMenu.size() ? kOpcodeMenu[c.opcode_index].name : "op?";
  if (c.atomic)
    text += std::string("(") + (c.prefix_index < kPrefixMenu.size() ? kPrefixMenu[c.prefix_index].name : "?") + ")";
  char where[40];
  std::snprintf(where, sizeof where, " r%u+%06x %u", c.region, c.address, c.count);
  text += where;
  if (c.result == SpiResult::kInvalidParameter) text += " -> invalid";
  if (c.result == SpiResult::kDeviceError) text += " -> error";
  return text;
}

SpiFlashController::SpiFlashController(SpiFlashChip& chip, const CallLog& log)
    : chip_(chip), log_(log) {
  std::vector<uint8_t> descriptor(kFlashBlockSize);
  chip_.Read(0, descriptor.data(), kFlashBlockSize);
  regions_ = DecodeRegions(descriptor);
}

std::optional<FlashRegion> SpiFlashController::Region(uint32_t number) const {
  if (number >= kRegionNumbers.size()) return std::nullopt;
  if (!kRegionNumbers[number]) return FlashRegion{0, chip_.size() - 1};
  if (!regions_) return std::nullopt;  // without a descriptor only the whole flash exists
  const FlashRegion region = (*regions_)[static_cast<size_t>(*kRegionNumbers[number])];
  if (!region.used() || region.limit >= chip_.size()) return std::nullopt;
  return region;
}

SpiResult SpiFlashController::Execute(SpiCycle cycle, uint8_t* buffer) {
  cycle.result = Run(cycle, buffer);
  if (log_.enabled()) cycles_.push_back(cycle);
  return cycle.result;
}

SpiResult SpiFlashController::Run(const SpiCycle& c, uint8_t* buffer) {
  if (c.opcode_index >= kOpcodeMenu.size() || c.prefix_index >= kPrefixMenu.size())
    return SpiResult::kInvalidParameter;
  const MenuEntry& entry = kOpcodeMenu[c.opcode_index];
  if (entry.data_phase != c.data_phase) return SpiResult::kInvalidParameter;
  // The hub moves the data the way the cycle says: a read with the direction to the flash
  // (or a program from it) would not transfer what the opcode needs.
  if (c.data_phase && entry.to_flash != c.to_flash) return SpiResult::kInvalidParameter;
  if (c.data_phase && (c.count == 0 || c.count > kMaxDataBytes || !buffer))
    return SpiResult::kInvalidParameter;
  const std::optional<FlashRegion> region = Region(c.region);
  if (!region) return SpiResult::kInvalidParameter;
  const uint32_t span = c.data_phase ? c.count : 1;
  if (entry.addressed && (c.address >= region->size() || span > region->size() - c.address))
    return SpiResult::kInvalidParameter;
  const uint32_t address = region->base + c.address;

  if (c.atomic) {
    if (kPrefixMenu[c.prefix_index].opcode == kWriteEnable)
      chip_.WriteEnable();
    else
      chip_.EnableStatusWrite();
  }
  bool done = true;
  switch (entry.operation) {
    case Operation::kReadId:
      for (uint32_t i = 0; i < c.count; ++i) buffer[i] = i < kJedecId.size() ? kJedecId[i] : 0;
      break;
    case Operation::kReadData: chip_.Read(address, buffer, c.count); break;
    case Operation::kReadStatus:
      for (uint32_t i = 0; i < c.count; ++i) buffer[i] = chip_.status();
      break;
    case Operation::kWriteDisable: chip_.WriteDisable(); break;
    case Operation::kErase4K: done = chip_.EraseBlock(address); break;
    case Operation::kProgram: done = chip_.Program(address, buffer, c.count); break;
    case Operation::kWriteStatus: done = chip_.WriteStatus(buffer[0]); break;
  }
  // The chip ignored a write (no write enable, protected): the hub sees the cycle error.
  return done ? SpiResult::kSuccess : SpiResult::kDeviceError;
}

}  // namespace pcsim
