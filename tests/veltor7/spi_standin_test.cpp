// The stand-in SPI flash driver of the OVMF test held against the tool: both sides of the
// protocol contract, each written on its own, and the tool's commit over the driver's flash
// against the same commit over the simulated board's flash.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "pcsim/boards/veltor7_board.h"
#include "pcsim/machine_dir.h"
#include "tests/support/param_name.h"
#include "tests/veltor7/ovmf/spi_flash_device.h"
#include "tests/veltor7/veltor7_fixture.h"
#include "veltor7/branding.h"
#include "veltor7/descriptor.h"
#include "veltor7/spi_protocol.h"

namespace {

using spi_standin::SpiFlashDevice;

TEST(SpiContract, BothSidesNameTheSameProtocolAndFunction) {
  EXPECT_EQ(std::memcmp(&veltor7::kSpiProtocolGuid, &spi_standin::kSpiFlashProtocolGuid, sizeof(EFI_GUID)), 0);
  EXPECT_EQ(offsetof(veltor7::SpiProtocol, Execute), offsetof(spi_standin::SpiFlashProtocol, Execute));
  EXPECT_EQ(sizeof(veltor7::SpiProtocol), sizeof(spi_standin::SpiFlashProtocol));
}

// The pool services the tool's commit calls.
EFI_STATUS EFIAPI AllocatePool(EFI_MEMORY_TYPE, UINTN size, VOID** buffer) {
  *buffer = std::malloc(size);
  return *buffer ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}
EFI_STATUS EFIAPI FreePool(VOID* buffer) {
  std::free(buffer);
  return EFI_SUCCESS;
}

// The driver's flash holding the flash of a new machine of `preset`.
struct StandInFlash {
  explicit StandInFlash(const char* preset)
      : bytes(pcsim::Veltor7Flash(pcsim::MachineFromPreset(preset)->storage())) {
    spi_standin::InitSpiFlashDevice(device, bytes.data(), static_cast<UINT32>(bytes.size()));
    boot_services.AllocatePool = &AllocatePool;
    boot_services.FreePool = &FreePool;
  }
  // The interface as the tool receives it from the firmware.
  veltor7::SpiProtocol* spi() { return reinterpret_cast<veltor7::SpiProtocol*>(&device.spi); }
  EFI_STATUS Commit(BOOLEAN vpro, BOOLEAN at) {
    const EFI_STATUS status = veltor7::CommitBranding(&boot_services, spi(), vpro, at, TRUE);
    veltor7::LockDescriptor(&boot_services, spi());
    return status;
  }

  std::vector<uint8_t> bytes;
  SpiFlashDevice device{};
  EFI_BOOT_SERVICES boot_services{};
};

struct ChoiceCase {
  const char* name;
  std::vector<std::string> args;
  BOOLEAN vpro;
  BOOLEAN at;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

class StandInCommit : public testing::TestWithParam<ChoiceCase> {};

TEST_P(StandInCommit, LeavesTheBytesTheSimulatedBoardLeaves) {
  const ChoiceCase& c = GetParam();
  const veltor7_test::Veltor7Run host = veltor7_test::RunPreset("veltor7", c.args);
  ASSERT_EQ(host.status, EFI_SUCCESS);

  StandInFlash flash("veltor7");
  EXPECT_EQ(flash.Commit(c.vpro, c.at), EFI_SUCCESS);
  EXPECT_EQ(flash.bytes, host.after);
  EXPECT_EQ(flash.Commit(c.vpro, c.at), EFI_NOT_READY);
  EXPECT_EQ(flash.bytes, host.after);
}

INSTANTIATE_TEST_SUITE_P(Choices, StandInCommit,
                         testing::Values(ChoiceCase{"VproWithAt", {}, TRUE, TRUE},
                                         ChoiceCase{"NoAt", {"-noat"}, TRUE, FALSE},
                                         ChoiceCase{"NoAmt", {"-noamt"}, FALSE, TRUE},
                                         ChoiceCase{"NoAmtNoAt", {"-noamt", "-noat"}, FALSE, FALSE}),
                         pit_test::NameFrom<&ChoiceCase::name>());

// Cycles the driver refuses, as the hub would, and what the flash keeps.
TEST(StandInFlashCycles, MalformedOrUnprotectedCyclesChangeNothing) {
  StandInFlash flash("veltor7");
  const std::vector<uint8_t> before = flash.bytes;
  auto& spi = flash.device.spi;
  UINT8 data[65] = {};
  constexpr UINT8 kRead = 1, kErase = 4, kProgram = 6, kWriteStatus = 7;
  struct Row {
    const char* what;
    UINT8 opcode, prefix;
    BOOLEAN data_cycle, atomic, to_flash;
    UINT32 address, count, region;
    EFI_STATUS status;
  };
  const Row rows[] = {
      {"program while the part is protected", kProgram, 0, TRUE, TRUE, TRUE, 0, 1, 2, EFI_DEVICE_ERROR},
      {"erase while the part is protected", kErase, 0, FALSE, TRUE, FALSE, 0, 0, 2, EFI_DEVICE_ERROR},
      {"status write without a prefix", kWriteStatus, 1, TRUE, FALSE, TRUE, 0, 1, 1, EFI_DEVICE_ERROR},
      {"65 data bytes", kRead, 0, TRUE, TRUE, FALSE, 0, 65, 2, EFI_INVALID_PARAMETER},
      {"program from the flash", kProgram, 0, TRUE, TRUE, FALSE, 0, 1, 2, EFI_INVALID_PARAMETER},
      {"erase with a data phase", kErase, 0, TRUE, TRUE, FALSE, 0, 1, 2, EFI_INVALID_PARAMETER},
      {"opcode index 8", 8, 0, TRUE, TRUE, FALSE, 0, 1, 2, EFI_INVALID_PARAMETER},
      {"prefix index 2", kRead, 2, TRUE, TRUE, FALSE, 0, 1, 2, EFI_INVALID_PARAMETER},
      {"past the descriptor region", kRead, 0, TRUE, TRUE, FALSE, 0x1000 - 32, 64, 4, EFI_INVALID_PARAMETER},
      {"the board has no GbE region", kRead, 0, TRUE, TRUE, FALSE, 0, 1, 3, EFI_INVALID_PARAMETER},
      {"region number 6", kRead, 0, TRUE, TRUE, FALSE, 0, 1, 6, EFI_INVALID_PARAMETER},
  };
  for (const Row& r : rows)
    EXPECT_EQ(spi.Execute(&spi, r.opcode, r.prefix, r.data_cycle, r.atomic, r.to_flash, r.address,
                          r.count, data, r.region),
              r.status)
        << r.what;
  EXPECT_EQ(flash.bytes, before);

  // Regions are the descriptor's: region 2 starts at the ME region, region 0 is the part.
  UINT8 me[4] = {}, whole[4] = {};
  ASSERT_EQ(spi.Execute(&spi, kRead, 0, TRUE, FALSE, FALSE, 0, 4, me, 2), EFI_SUCCESS);
  ASSERT_EQ(spi.Execute(&spi, kRead, 0, TRUE, FALSE, FALSE, pcsim::kMeRegionBase, 4, whole, 0), EFI_SUCCESS);
  EXPECT_EQ(std::memcmp(me, before.data() + pcsim::kMeRegionBase, 4), 0);
  EXPECT_EQ(std::memcmp(whole, me, 4), 0);

  // Erased and powered up again: no descriptor, so only the whole part is addressable.
  std::fill(flash.bytes.begin(), flash.bytes.end(), UINT8{0xFF});
  ASSERT_EQ(flash.device.image.Reset(&flash.device.image), EFI_SUCCESS);
  EXPECT_EQ(spi.Execute(&spi, kRead, 0, TRUE, FALSE, FALSE, 0, 4, me, 2), EFI_INVALID_PARAMETER);
  EXPECT_EQ(spi.Execute(&spi, kRead, 0, TRUE, FALSE, FALSE, 0, 4, whole, 0), EFI_SUCCESS);
}

}  // namespace
