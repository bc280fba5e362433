// The simulated PELM board beyond the paths: the flash behaves as a NOR part and persists
// at each erase and program, the PCI BIOS finds the LAN controller, `pcsim show` decodes the
// block by form.
#include <gtest/gtest.h>

#include <sstream>

#include "pcsim/boards/pelm_board.h"
#include "pcsim/devices/spi_flash.h"
#include "pcsim/inspect.h"
#include "pcsim/machine_dir.h"
#include "pelm/ec_path.h"
#include "tests/pelm/pelm_fixture.h"

namespace {

using pelm_test::Bench;

// The tests reach the PELM boards at several levels: through the pelm routines on a Bench, on a
// bare SpiFlash, through INT 1Ah and port reads, and through the text of the show functions. In
// this one the inner scope destroys the first bench before the second opens the same directory, so
// the serial can only come back from disk. The block is read before the serial is changed, and the
// change must be in place before the write.
TEST(PelmBoard, EcWritePersistsInTheMachineDirectory) {
  pit_test::TempDir dir;
  const auto machineDir = dir.path() / "m";
  pcsim::CreateMachineDirectory(machineDir, "pelm-ec");
  {
    Bench bench(pcsim::OpenMachine(machineDir), 2);
    pelm::vReadFromSPIRom(bench.s);
    std::strcpy(bench.s.items.aOldSerialNumber, "PERSIST001");
    pelm::vHiWritetoSPIRom(bench.s);
  }
  Bench again(pcsim::OpenMachine(machineDir), 2);
  pelm::vReadFromSPIRom(again.s);
  EXPECT_STREQ(again.s.items.aOldSerialNumber, "PERSIST001");
}

// The second program can only clear bits the first left set: F0h & 3Ch = 30h. The image holds two
// 4096-byte sectors, so the erase has a neighbour to spare.
TEST(PelmBoard, ProgrammingWithoutEraseOnlyClearsBits) {
  pcsim::Storage storage;
  storage.Add("f", std::vector<uint8_t>(8192, 0xFF));
  pcsim::SpiFlash flash(pcsim::NvArea(storage, "f", 8192));
  const uint8_t first[] = {0xF0};
  const uint8_t second[] = {0x3C};
  flash.ProgramPage(0x100, first, 1);
  flash.ProgramPage(0x100, second, 1);
  EXPECT_EQ(flash.Read(0x100), 0x30);
  flash.ProgramPage(0x1000, first, 1);
  // 0FFFh is the last byte of sector 0. The address is taken down to the sector start; an erase
  // running 4096 bytes on from it would also wipe 1000h.
  flash.EraseSector(0x0FFF);  // the whole first sector, nothing of the next
  EXPECT_EQ(flash.Read(0x100), 0xFF);
  EXPECT_EQ(flash.Read(0x1000), 0xF0);
}

TEST(PelmBoard, PciBiosReadsTheLanBridgeAndBar) {
  auto m = pelm_test::PelmMachine("pelm-ec", {{"lan_io_base", 0xC100}});
  pit::Regs r;
  // B108h reads a configuration byte. BL = E2h is device 28, function 2, and register 19h is the
  // bridge's secondary bus number, which the next call uses as its bus.
  r.set_ax(0xB108);
  r.set_bl(0xE2);
  r.set_di(0x19);
  m->Interrupt(0x1A, r);
  ASSERT_FALSE(r.carry);
  EXPECT_EQ(r.cl(), pcsim::kPelmLanBus);
  pit::Regs w;
  w.set_ax(0xB109);
  w.set_bh(pcsim::kPelmLanBus);
  w.set_di(0x10);
  m->Interrupt(0x1A, w);
  ASSERT_FALSE(w.carry);
  // Bit 0 of a base address register marks I/O space, so base C100h reads as C101h.
  EXPECT_EQ(w.cx(), 0xC101);
  EXPECT_EQ(m->In8(0xC100), 0x00);  // first byte of the default station address
  EXPECT_EQ(m->In8(0xC105), 0xC6);
}

TEST(PelmBoard, ShowDecodesTheBlockByItsForm) {
  std::ostringstream pcid;
  pcsim::ShowPelmBlock(pcsim::PelmSampleBlock("210", "05", false), pcid);
  EXPECT_NE(pcid.str().find("form: PCID"), std::string::npos);
  EXPECT_NE(pcid.str().find("WLAN FCC ID: \"ZNX-WL2010\""), std::string::npos);
  EXPECT_NE(pcid.str().find("(16 raw bytes)"), std::string::npos);

  std::ostringstream dmi;
  pcsim::ShowPelmBlock(pcsim::PelmSampleBlock("10A", "02", true), dmi);
  EXPECT_NE(dmi.str().find("form: DMI string"), std::string::npos);
  // The revision argument comes first in the string: "02" followed by "10A" gives the leading
  // "0210A".
  EXPECT_NE(dmi.str().find("DMI string: \"0210A001240C100013\""), std::string::npos);
  EXPECT_EQ(dmi.str().find("WLAN"), std::string::npos);
  EXPECT_NE(dmi.str().find("(text form)"), std::string::npos);

  auto m = pcsim::MachineFromPreset("pelm-int15");
  std::ostringstream shown;
  pcsim::ShowMachine(*m, shown);
  EXPECT_NE(shown.str().find("Serial Number: \"5CB0123456\""), std::string::npos) << shown.str();
}

}  // namespace
