// The simulated SMBIOS and block move, and the dmidecode dump of them read by Debian's
// dmidecode.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "pcsim/firmware/block_move.h"
#include "pcsim/firmware/smbios.h"
#include "pcsim/machine.h"
#include "pcsim/machine_error.h"
#include "tests/support/tool_run.h"

namespace {

// The tests install simulated firmware services on a bare machine and check them from the caller's
// side: INT 15h for the block move, and the real dmidecode for the SMBIOS tables. Table tests
// build a table, install it, write a dump to a temporary directory and search what Capture
// returns. The last test does the same through the pcsim program, so it covers the command line
// too.
std::unique_ptr<pcsim::Machine> NewMachine() {
  auto m = std::make_unique<pcsim::Machine>(pcsim::Profile{}, pcsim::Storage());
  pcsim::InstallBlockMove(*m);
  return m;
}

// Standard output and standard error of a command.
std::string Capture(const std::string& command) {
  // A command that can't be started gives an empty string, and the exit status is dropped, so
  // callers must check the text. Standard error is merged in, which lets a warning fail an exact
  // comparison.
  std::string out;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> chunk;
  size_t n;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), p)) > 0) out.append(chunk.data(), n);
  ::pclose(p);
  return out;
}

TEST(SimulatedBlockMove, HonoursTheDescriptorBasesAndLimits) {
  auto m = NewMachine();
  const uint32_t source = 0x345671;  // in extended memory
  m->memory().Write(source, "ABCDEFG", 7);
  uint8_t gdt[48] = {};
  // The base is split over bytes 2 to 4 and byte 7 of the descriptor: 345671h is stored as 71h,
  // 56h, 34h and 00h. Limits are given in bytes, as the last valid offset.
  auto descriptor = [&](int at, uint32_t base, uint16_t limit) {
    gdt[at] = static_cast<uint8_t>(limit);
    gdt[at + 1] = static_cast<uint8_t>(limit >> 8);
    gdt[at + 2] = static_cast<uint8_t>(base);
    gdt[at + 3] = static_cast<uint8_t>(base >> 8);
    gdt[at + 4] = static_cast<uint8_t>(base >> 16);
    gdt[at + 5] = 0x92;
    gdt[at + 7] = static_cast<uint8_t>(base >> 24);
  };
  // The service takes the source from the third descriptor, at 16, and the target from the fourth,
  // at 24.
  descriptor(16, source, 0xFFFF);
  descriptor(24, 0x20001, 0xFFFF);
  m->memory().Write(0x8000, gdt, sizeof gdt);
  pit::Regs r;
  r.set_ah(0x87);
  // ES:SI = 0800h:0000h is linear 8000h, where the table was just written.
  r.es = 0x0800;
  r.set_si(0);
  r.set_cx(3);  // six bytes
  m->Interrupt(0x15, r);
  EXPECT_FALSE(r.carry);
  EXPECT_EQ(r.ah(), 0);
  char got[8] = {};
  // Seven bytes are read although six were moved; the untouched seventh is zero and also ends the
  // string.
  m->memory().Read(0x20001, got, 7);
  EXPECT_STREQ(got, "ABCDEF");  // the seventh byte was not asked for
  EXPECT_EQ(m->memory().Read8(0x20007), 0);

  // Limit 4 makes offsets 0 to 4 valid, one byte short of the six requested. The move is refused
  // as a whole, so even the first target byte stays zero.
  descriptor(24, 0x30000, 4);  // a limit of five bytes
  // The machine holds a copy of the table, so a changed descriptor must be written again.
  m->memory().Write(0x8000, gdt, sizeof gdt);
  r = {};
  r.set_ah(0x87);
  r.es = 0x0800;
  r.set_cx(3);
  m->Interrupt(0x15, r);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ah(), pcsim::kBlockMoveFault);
  EXPECT_EQ(m->memory().Read8(0x30000), 0);
}

// EFFFFh lies just below the F0000h segment. FFFF0h leaves 16 bytes, too few for the 31-byte entry
// point. The third case has a good entry point but a table address only 16 bytes below 4 GiB. The
// final read shows that refused installs leave nothing to be found.
TEST(SimulatedSmbios, PlacementIsChecked) {
  auto m = NewMachine();
  const auto table = pcsim::BuildSmbiosTable({});
  EXPECT_THROW(pcsim::InstallSmbios(*m, table, {0xEFFFF, 0}), pcsim::MachineError);
  EXPECT_THROW(pcsim::InstallSmbios(*m, table, {0xFFFF0, 0}), pcsim::MachineError);
  EXPECT_THROW(pcsim::InstallSmbios(*m, table, {0xF0000, 0xFFFFFFF0}), pcsim::MachineError);
  EXPECT_THROW(pcsim::ReadSmbios(*m), pcsim::MachineError);
}

TEST(SimulatedSmbios, DmidecodeReadsTheDumpWithoutComplaint) {
  auto m = NewMachine();
  pcsim::SmbiosIdentity id;
  id.board_product = "3111 Sorel board";
  id.system_serial = "CNU0123456";
  pcsim::InstallSmbios(*m, pcsim::BuildSmbiosTable(id), {0xF7A13, 0});  // odd address
  pit_test::TempDir dir;
  const std::string file = dir.File("smbios.dump");
  pcsim::WriteSmbiosDump(*m, file);
  const std::string out = Capture("dmidecode --from-dump " + file);
  EXPECT_NE(out.find("SMBIOS 2.6 present."), std::string::npos) << out;
  EXPECT_NE(out.find("Base Board Information"), std::string::npos) << out;
  EXPECT_NE(out.find("\tProduct Name: 3111 Sorel board\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\tSerial Number: CNU0123456\n"), std::string::npos) << out;
  EXPECT_NE(out.find("End Of Table"), std::string::npos) << out;
  // "nknown" matches both "Unknown" and "unknown".
  for (const char* complaint : {"No SMBIOS nor DMI entry point found", "Wrong DMI structures",
                                "Invalid entry length", "Invalid", "Wrong", "nknown"})
    EXPECT_EQ(out.find(complaint), std::string::npos) << complaint << "\n" << out;
  EXPECT_EQ(Capture("dmidecode --from-dump " + file + " -s baseboard-product-name"),
            "3111 Sorel board\n");
}

TEST(SimulatedSmbios, PcsimExportSmbiosOfAPreset) {
  pit_test::TempDir dir;
  const std::string machine = dir.File("machine"), dump = dir.File("quorin.dump");
  // These steps use ASSERT because the export needs the machine directory and dmidecode needs the
  // dump.
  ASSERT_EQ(Capture(std::string(PCSIM_BIN) + " new pelm-quorin " + machine),
            "created " + machine + " from preset pelm-quorin\n");
  ASSERT_EQ(Capture(std::string(PCSIM_BIN) + " export-smbios " + machine + " " + dump),
            "wrote " + dump + "\n");
  const std::string out = Capture("dmidecode --from-dump " + dump + " -t baseboard");
  EXPECT_NE(out.find("\tProduct Name: 3200-QRN\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("Invalid"), std::string::npos) << out;
  EXPECT_EQ(out.find("Wrong"), std::string::npos) << out;
}

}  // namespace
