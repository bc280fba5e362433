#include "tests/veltor7/ovmf/spi_flash_device.h"

#include <stddef.h>

namespace spi_standin {

namespace {

enum class Operation : UINT8 { kReadId, kRead, kReadStatus, kWriteDisable, kErase, kProgram, kWriteStatus };

struct MenuEntry {
  Operation operation;
  BOOLEAN data_phase;
  BOOLEAN to_flash;   // the data phase goes to the part
  BOOLEAN addressed;  // the address selects bytes of the region
};

// The opcode menu the stand-in platform firmware programs into the hub (index: the
// cycle's opcode index), and its two prefix opcodes.
constexpr MenuEntry kOpcodeMenu[] = {
    {Operation::kReadId, TRUE, FALSE, FALSE},        // 9Fh read JEDEC ID
    {Operation::kRead, TRUE, FALSE, TRUE},           // 03h read data
    {Operation::kReadStatus, TRUE, FALSE, FALSE},    // 05h read status register
    {Operation::kWriteDisable, FALSE, FALSE, FALSE}, // 04h write disable
    {Operation::kErase, FALSE, FALSE, TRUE},         // 20h erase 4 KiB block
    {Operation::kRead, TRUE, FALSE, TRUE},           // 0Bh fast read
    {Operation::kProgram, TRUE, TRUE, TRUE},         // 02h page program
    {Operation::kWriteStatus, TRUE, TRUE, FALSE},    // 01h write status register
};
constexpr UINT32 kOpcodeMenuSize = sizeof kOpcodeMenu / sizeof kOpcodeMenu[0];
enum class Prefix : UINT8 { kWriteEnable, kEnableStatusWrite };  // 06h, 50h
constexpr UINT32 kPrefixMenuSize = 2;

constexpr UINT8 kJedecId[] = {0xC2, 0x20, 0x17};  // the board's part, as its VSCC table names it
constexpr UINT8 kStatusWriteEnableLatch = 0x02;
constexpr UINT8 kStatusBlockProtect = 0x1C;
constexpr UINT8 kStatusWritable = 0xFC & ~kStatusWriteEnableLatch;

// Intel flash descriptor: signature, flash map 0 (region section base in bits 23:16, in
// 16-byte units) and the region section (FLREG0..4: descriptor, BIOS, ME, GbE, platform
// data), each entry's base in bits 14:0 and limit in bits 30:16, in 4 KiB blocks.
constexpr UINT32 kSignatureOffset = 0x10;
constexpr UINT32 kSignature = 0x0FF0A55A;
constexpr UINT32 kFlashMap0Offset = 0x14;
constexpr UINT32 kMapUnit = 16;
constexpr UINT32 kRegionFieldMask = 0x7FFF;
constexpr UINT32 kRegionEntries = 5;
// Region number of a cycle -> FLREG index (number 0 is the whole part and has none).
constexpr UINT32 kRegionEntryOf[kRegionNumbers] = {0, 1, 2, 3, 0, 4};

UINT32 Read32(const UINT8* bytes) {
  return static_cast<UINT32>(bytes[0]) | static_cast<UINT32>(bytes[1]) << 8 |
         static_cast<UINT32>(bytes[2]) << 16 | static_cast<UINT32>(bytes[3]) << 24;
}

void DecodeRegions(SpiFlashDevice& device) {
  device.regions[0] = {0, device.size};
  for (UINT32 number = 1; number < kRegionNumbers; ++number) device.regions[number] = {0, 0};
  if (device.size < kFlashBlockSize || Read32(device.bytes + kSignatureOffset) != kSignature) return;
  const UINT32 section = ((Read32(device.bytes + kFlashMap0Offset) >> 16) & 0xFF) * kMapUnit;
  if (section + 4 * kRegionEntries > device.size) return;
  for (UINT32 number = 1; number < kRegionNumbers; ++number) {
    const UINT32 entry = Read32(device.bytes + section + 4 * kRegionEntryOf[number]);
    const UINT32 base = (entry & kRegionFieldMask) * kFlashBlockSize;
    const UINT32 end = (((entry >> 16) & kRegionFieldMask) + 1) * kFlashBlockSize;
    if (base < end && end <= device.size) device.regions[number] = {base, end - base};
  }
}

// A write takes the write-enable latch; it clears with every write command.
BOOLEAN TakeWriteEnable(SpiFlashDevice& device) {
  const BOOLEAN enabled = device.write_enabled;
  device.write_enabled = FALSE;
  return enabled;
}

BOOLEAN Writable(SpiFlashDevice& device) {
  return TakeWriteEnable(device) && !(device.status & kStatusBlockProtect);
}

EFI_STATUS Run(SpiFlashDevice& device, Operation operation, UINT32 at, UINT32 count, UINT8* buffer) {
  switch (operation) {
    case Operation::kReadId:
      for (UINT32 i = 0; i < count; ++i) buffer[i] = i < sizeof kJedecId ? kJedecId[i] : 0;
      return EFI_SUCCESS;
    case Operation::kRead:
      for (UINT32 i = 0; i < count; ++i) buffer[i] = device.bytes[at + i];
      return EFI_SUCCESS;
    case Operation::kReadStatus:
      for (UINT32 i = 0; i < count; ++i)
        buffer[i] = static_cast<UINT8>(device.status | (device.write_enabled ? kStatusWriteEnableLatch : 0));
      return EFI_SUCCESS;
    case Operation::kWriteDisable:
      device.write_enabled = FALSE;
      return EFI_SUCCESS;
    case Operation::kErase: {
      if (!Writable(device)) return EFI_DEVICE_ERROR;
      const UINT32 block = at / kFlashBlockSize * kFlashBlockSize;
      for (UINT32 i = 0; i < kFlashBlockSize; ++i) device.bytes[block + i] = 0xFF;
      return EFI_SUCCESS;
    }
    case Operation::kProgram:
      if (!Writable(device)) return EFI_DEVICE_ERROR;
      for (UINT32 i = 0; i < count; ++i) device.bytes[at + i] &= buffer[i];
      return EFI_SUCCESS;
    case Operation::kWriteStatus: {
      const BOOLEAN enabled = TakeWriteEnable(device) || device.status_write_enabled;
      device.status_write_enabled = FALSE;
      if (!enabled) return EFI_DEVICE_ERROR;
      device.status = static_cast<UINT8>(buffer[0] & kStatusWritable);
      return EFI_SUCCESS;
    }
  }
  return EFI_DEVICE_ERROR;
}

EFI_STATUS EFIAPI Unsupported(SpiFlashProtocol*) { return EFI_UNSUPPORTED; }

EFI_STATUS EFIAPI Execute(SpiFlashProtocol* This, UINT8 opcode_index, UINT8 prefix_index,
                          BOOLEAN data_cycle, BOOLEAN atomic, BOOLEAN shift_out, UINT32 address,
                          UINT32 count, UINT8* buffer, UINT32 region_number) {
  if (!This || opcode_index >= kOpcodeMenuSize || prefix_index >= kPrefixMenuSize ||
      region_number >= kRegionNumbers)
    return EFI_INVALID_PARAMETER;
  SpiFlashDevice& device = *reinterpret_cast<SpiFlashDevice*>(This);
  const MenuEntry& entry = kOpcodeMenu[opcode_index];
  // The hub moves the data the way the cycle says; it must be the way the opcode needs.
  if (!data_cycle != !entry.data_phase) return EFI_INVALID_PARAMETER;
  if (data_cycle && (!shift_out != !entry.to_flash || count == 0 || count > kMaxCycleBytes || !buffer))
    return EFI_INVALID_PARAMETER;
  const FlashWindow region = device.regions[region_number];
  if (region.size == 0) return EFI_INVALID_PARAMETER;
  const UINT32 span = data_cycle ? count : 1;
  if (entry.addressed && (address >= region.size || span > region.size - address))
    return EFI_INVALID_PARAMETER;

  if (atomic) {
    if (static_cast<Prefix>(prefix_index) == Prefix::kWriteEnable)
      device.write_enabled = TRUE;
    else
      device.status_write_enabled = TRUE;
  }
  return Run(device, entry.operation, region.base + address, data_cycle ? count : 0, buffer);
}

EFI_STATUS EFIAPI Reset(FlashImageProtocol* This) {
  if (!This) return EFI_INVALID_PARAMETER;
  auto& device = *reinterpret_cast<SpiFlashDevice*>(reinterpret_cast<UINT8*>(This) -
                                                    offsetof(SpiFlashDevice, image));
  DecodeRegions(device);
  device.status = kPowerOnStatus;
  device.write_enabled = FALSE;
  device.status_write_enabled = FALSE;
  return EFI_SUCCESS;
}

}  // namespace

void InitSpiFlashDevice(SpiFlashDevice& device, UINT8* bytes, UINT32 size) {
  device.spi = {&Unsupported, &Unsupported, &Execute};
  device.image = {bytes, size, &Reset};
  device.bytes = bytes;
  device.size = size;
  Reset(&device.image);
}

}  // namespace spi_standin
