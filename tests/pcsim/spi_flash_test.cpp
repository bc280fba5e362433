// The simulated SPI flash behind the SPI flash protocol: NOR semantics, write enable and
// block protection, argument checks, regions of the descriptor, persistence.
#include <gtest/gtest.h>

#include "pcsim/boards/veltor7_board.h"
#include "pcsim/devices/spi_flash_chip.h"
#include "pcsim/devices/spi_flash_controller.h"
#include "pcsim/machine_dir.h"
#include "tests/support/tool_run.h"

namespace {

using pcsim::SpiCycle;
using pcsim::SpiResult;

// The tests build SpiCycle values with the helpers below and pass them to
// SpiFlashController::Execute, which acts on a SpiFlashChip laid over the images of a Storage.
// They then compare the result code with the bytes left behind. BareFlash covers the cycle rules
// on a small part with one region, while the BoardFlash tests use the veltor7 layout for region
// addressing and for persistence on disk.
constexpr uint8_t kRead = 1, kErase = 4, kProgram = 6, kWriteStatus = 7;
constexpr uint8_t kWren = 0, kEwsr = 1;
constexpr uint32_t kSmallFlash = 4 * 4096;

// The atomic flag makes the write-enable prefix go out together with the opcode; without it the
// program is refused.
SpiCycle Program(uint32_t address, uint32_t count, uint32_t region = 0) {
  return {.opcode_index = kProgram, .prefix_index = kWren, .data_phase = true, .atomic = true,
          .to_flash = true, .address = address, .count = count, .region = region};
}
// An erase has no data phase, so its callers pass a null buffer. The address may lie anywhere in
// the block.
SpiCycle Erase(uint32_t address, uint32_t region = 0) {
  return {.opcode_index = kErase, .prefix_index = kWren, .atomic = true, .address = address, .region = region};
}
SpiCycle Read(uint32_t address, uint32_t count, uint32_t region = 0) {
  return {.opcode_index = kRead, .data_phase = true, .atomic = true, .address = address, .count = count,
          .region = region};
}
// A status write uses its own prefix, kEwsr, and carries one byte: the new status.
SpiCycle WriteStatus() {
  return {.opcode_index = kWriteStatus, .prefix_index = kEwsr, .data_phase = true, .atomic = true,
          .to_flash = true, .count = 1, .region = 0};
}

// A flash without a descriptor: only region 0, the whole part, exists.
class BareFlash : public testing::Test {
 protected:
  // Static, because it runs while the fixture's members are still being initialised.
  static pcsim::Storage ErasedStorage() {
    pcsim::Storage storage;
    storage.Add("flash", std::vector<uint8_t>(kSmallFlash, 0xFF));
    return storage;
  }
  pcsim::ImageBytes& bytes() { return storage_.Image("flash"); }
  // Order matters here: the chip refers to the storage and the controller to the chip, and members
  // are initialised in the order they are declared.
  pcsim::Storage storage_ = ErasedStorage();
  pcsim::CallLog log_;
  pcsim::SpiFlashChip chip_{storage_, {{"flash", 0, kSmallFlash}}, 0x00};
  pcsim::SpiFlashController spi_{chip_, log_};
};

// The two bytes straddle the block boundary at 2000h. Programming twice ANDs the values: 0Fh & F3h
// = 03h and F0h & 3Fh = 30h.
TEST_F(BareFlash, ProgramClearsBitsAndEraseSetsOneBlock) {
  uint8_t data[2] = {0x0F, 0xF0};
  ASSERT_EQ(spi_.Execute(Program(0x1FFF, 2), data), SpiResult::kSuccess);
  uint8_t more[2] = {0xF3, 0x3F};
  ASSERT_EQ(spi_.Execute(Program(0x1FFF, 2), more), SpiResult::kSuccess);
  EXPECT_EQ(bytes()[0x1FFF], 0x03);
  EXPECT_EQ(bytes()[0x2000], 0x30);
  // 2800h is in the middle of block 2000h to 2FFFh, and the erase still clears the block from its
  // start.
  ASSERT_EQ(spi_.Execute(Erase(0x2800), nullptr), SpiResult::kSuccess);
  EXPECT_EQ(bytes()[0x2000], 0xFF);
  EXPECT_EQ(bytes()[0x1FFF], 0x03);  // the block before is untouched
}

TEST_F(BareFlash, WritesNeedWriteEnableAndAnUnprotectedChip) {
  uint8_t zero = 0;
  SpiCycle no_prefix = Program(0, 1);
  no_prefix.atomic = false;
  EXPECT_EQ(spi_.Execute(no_prefix, &zero), SpiResult::kDeviceError);
  EXPECT_EQ(bytes()[0], 0xFF);

  // This chip shares the fixture's storage, so bytes() sees what it writes. Only its status
  // differs: it starts with the power-on protection set.
  pcsim::SpiFlashChip protected_chip(storage_, {{"flash", 0, kSmallFlash}}, pcsim::kSpiPowerOnStatus);
  pcsim::SpiFlashController spi(protected_chip, log_);
  EXPECT_EQ(spi.Execute(Program(0, 1), &zero), SpiResult::kDeviceError);
  EXPECT_EQ(spi.Execute(Erase(0), nullptr), SpiResult::kDeviceError);
  // The zero byte is the new status here and clears the protection, after which the program
  // refused above succeeds.
  ASSERT_EQ(spi.Execute(WriteStatus(), &zero), SpiResult::kSuccess);
  EXPECT_EQ(protected_chip.status(), 0x00);
  EXPECT_EQ(spi.Execute(Program(0, 1), &zero), SpiResult::kSuccess);
  EXPECT_EQ(bytes()[0], 0x00);
}

TEST_F(BareFlash, MalformedCyclesAreInvalidAndChangeNothing) {
  // 65 bytes, so that even the overlong cycle has a full buffer behind it. The data is zero, so a
  // program that slipped through would show against the erased flash at the end.
  uint8_t buffer[65] = {};
  SpiCycle too_long = Program(0, 65);
  SpiCycle empty = Program(0, 0);
  SpiCycle erase_with_data = Erase(0);
  erase_with_data.data_phase = true;
  erase_with_data.count = 1;
  SpiCycle unknown_opcode = Program(0, 1);
  unknown_opcode.opcode_index = 8;
  SpiCycle unknown_prefix = Program(0, 1);
  unknown_prefix.prefix_index = 2;
  // The data goes the other way than the opcode moves it.
  SpiCycle program_from_flash = Program(0, 1);
  program_from_flash.to_flash = false;
  SpiCycle read_to_flash = Read(0, 1);
  read_to_flash.to_flash = true;
  SpiCycle status_write_from_flash = WriteStatus();
  status_write_from_flash.to_flash = false;
  // The last three run one byte past the end of the flash, name region 6, and name region 2, which
  // this part lacks without a descriptor.
  for (const SpiCycle& c : {too_long, empty, erase_with_data, unknown_opcode, unknown_prefix,
                            program_from_flash, read_to_flash, status_write_from_flash,
                            Program(kSmallFlash - 1, 2), Program(0, 1, 6), Program(0, 1, 2)})
    EXPECT_EQ(spi_.Execute(c, buffer), SpiResult::kInvalidParameter) << pcsim::Describe(c);
  EXPECT_EQ(spi_.Execute(Program(0, 1), nullptr), SpiResult::kInvalidParameter);
  EXPECT_EQ(bytes(), std::vector<uint8_t>(kSmallFlash, 0xFF));
}

TEST(BoardFlash, RegionNumbersAddressTheDescriptorRegions) {
  auto machine = pcsim::MachineFromPreset("veltor7");
  const std::vector<uint8_t> flash = pcsim::Veltor7Flash(machine->storage());
  pcsim::SpiFlashChip chip(machine->storage(), pcsim::Veltor7FlashSegments(), 0);
  pcsim::SpiFlashController spi(chip, machine->log());
  struct Row {
    uint32_t region, address, flash_offset;
  };
  // Addresses count from the start of the region. Region 0 is the whole flash and region 4 the
  // descriptor at its start, so for both the address equals the flash offset.
  for (const Row& r : {Row{0, 0x123456, 0x123456}, Row{1, 0x10, pcsim::kBiosRegionBase + 0x10},
                       Row{2, 0x3C0, pcsim::kMeRegionBase + 0x3C0}, Row{4, 0x10, 0x10}}) {
    uint8_t got[64];
    ASSERT_EQ(spi.Execute(Read(r.address, 64, r.region), got), SpiResult::kSuccess) << r.region;
    EXPECT_TRUE(std::equal(got, got + 64, flash.begin() + r.flash_offset)) << r.region;
  }
  uint8_t got[64];
  // FE0h + 64 = 1020h, which is 32 bytes beyond the 1000h-byte descriptor, although the flash
  // itself goes on.
  EXPECT_EQ(spi.Execute(Read(0x1000 - 32, 64, 4), got), SpiResult::kInvalidParameter);  // past the descriptor
  EXPECT_EQ(spi.Execute(Read(0, 64, 3), got), SpiResult::kInvalidParameter);  // no GbE region
}

TEST(BoardFlash, EraseAndProgramReachTheMachineDirectoryAtOnce) {
  pit_test::TempDir dir;
  const auto path = dir.path() / "m";
  pcsim::CreateMachineDirectory(path, "veltor7");
  auto machine = pcsim::OpenMachine(path);
  pcsim::SpiFlashChip chip(machine->storage(), pcsim::Veltor7FlashSegments(), 0);
  pcsim::SpiFlashController spi(chip, machine->log());
  // Reads the image file anew on each call, so it shows what is on disk while the machine is still
  // open.
  const auto stored = [&](uint32_t offset) {
    // For an offset below the segment's base the unsigned difference wraps to a huge value, so one
    // comparison checks both ends.
    for (const pcsim::FlashSegment& s : pcsim::Veltor7FlashSegments())
      if (offset - s.base < s.size) return pit_test::StoredImage(path, s.image)[offset - s.base];
    return uint8_t{0};
  };
  // Makes sure the byte isn't FFh already, or the erase below would prove nothing.
  ASSERT_NE(stored(pcsim::kMeRegionBase), 0xFF);
  ASSERT_EQ(spi.Execute(Erase(0, 2), nullptr), SpiResult::kSuccess);
  EXPECT_EQ(stored(pcsim::kMeRegionBase), 0xFF);
  uint8_t value = 0x5A;
  ASSERT_EQ(spi.Execute(Program(0x400, 1, 2), &value), SpiResult::kSuccess);
  EXPECT_EQ(stored(pcsim::kMeRegionBase + 0x400), 0x5A);
  // A program that spans two regions' images reaches both.
  uint8_t zeros[2] = {0, 0};
  // Region 0 takes plain flash offsets, so the two bytes fall on either side of the ME region's
  // start. The second was erased above and must go from FFh to 00h.
  ASSERT_EQ(spi.Execute(Program(pcsim::kMeRegionBase - 1, 2), zeros), SpiResult::kSuccess);
  EXPECT_EQ(stored(pcsim::kMeRegionBase - 1), 0x00);
  EXPECT_EQ(stored(pcsim::kMeRegionBase), 0x00);
}

}  // namespace
