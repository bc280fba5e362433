// The PELM executable as a production-line script runs it: auto.dat programs a fresh
// notebook, later processes read and compare the values, exit statuses tell the result.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "host/tool_main.h"
#include "tests/e2e/process.h"
#include "tests/support/param_name.h"
#include "tests/support/tool_run.h"

namespace {

using pit_test::RunProcess;

// A long-variant file (classes 1 to 4), as PELM saves one, for a board whose revision
// group accepts `revision`; the UUID is generated.
std::string AutoDat(const std::string& revision, const std::string& version) {
  return "Platform Revision :" + revision + "\r\n"
    " Serial Number :CNU0417XYZ\r\n"
    " Notebook Model :Factory Model 15\r\n"
    " GUID Number :GUID000000000001\r\n"
    " UUID Number :AUTO\r\n"
    " Keyboard Type :1\r\n"
    " Channel ID Image Configuration :0A\r\n"
    " SKU Number :AB123CD#XYZ\r\n"
    " OS SKU :1\r\n"
    " Zoomdeck Mode :3\r\n"
    " Wall Paper :1F\r\n"
    " CTO Localization Code :ABC\r\n"
    " Data Burning SW Version :2\r\n"
    " WWAN Preferred Carrier for UNDP :3\r\n"
    " WWAN Internal Antenna Configuration :1\r\n"
    " GPS Capable Antenna Configuration :1\r\n"
    " Lumaplex Edition Configuration :2\r\n"
    " ODD Configuration :5\r\n"
    " Checksum :00\r\n"
    " PCID :" + version + "00" + revision + "\r\n"
    " Win 7 Configuration :3\r\n"
    " Image ID :2\r\n"
    " e-Star :1\r\n"
    " System Board CT Number :2C1234RR5612AB\r\n"
    " WLANID :WLAN-0417\r\n"
    " BluetoothID :BT-0417\r\n"
    " Warranty Start Date :20240102\r\n";
}

// The PCID the items above pack into, with "00" in place of the checksum for the compare.
std::string PackedPcid(const std::string& revision, const std::string& version) {
  return version + "00" + revision + "10A131F231125321" + "00";
}

struct Board {
  const char* preset;  // "default": the notebook the tool creates on first use
  const char* revision;
  const char* version;  // the board's class version
};
void PrintTo(const Board& b, std::ostream* os) { *os << b.preset; }

struct PelmE2E : ::testing::TestWithParam<Board> {
  pit_test::TempDir cwd;
  std::map<std::string, std::string> env;

  void SetUp() override {
    const std::string preset = GetParam().preset;
    if (preset == "default") return;  // the tool creates its own notebook on first use
    const auto dir = cwd.path() / "notebook";
    ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", preset, dir.string()}, cwd.path()).status, 0);
    env[host::kMachineVariable] = dir.string();
  }
  pit_test::ProcessResult Pelm(const std::vector<std::string>& args) {
    return RunProcess(PELM_BIN, args, cwd.path(), "", env);
  }
};

TEST_P(PelmE2E, AutoDatProgramsTheNotebookAndLaterRunsReadItBack) {
  // Without the file: "    Fail !!!" and status 1, nothing programmed.
  auto missing = Pelm({"auto.dat"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "    Fail !!!\n");

  const Board& b = GetParam();
  cwd.Write("auto.dat", AutoDat(b.revision, b.version));
  auto programmed = Pelm({"AUTO.DAT"});
  EXPECT_EQ(programmed.status, 0) << programmed.err;
  EXPECT_EQ(programmed.out, "    OK !!!\n");

  auto serial = Pelm({"/T:1", "/I:1", "/r"});
  EXPECT_EQ(serial.status, 0);
  EXPECT_EQ(serial.out, "\n Serial Number : CNU0417XYZ\n");
  EXPECT_EQ(Pelm({"/T:1", "/I:7", "/r"}).out, "\n System Board CT Number: 2C1234RR5612AB");
  EXPECT_EQ(Pelm({"/T:2", "/I:7", "/r"}).out, "\n Wall Paper : 1F\n");

  // A verification script: compares give their answer as the exit status.
  auto pcid = Pelm({"/T:1", "/I:8", "/c", PackedPcid(b.revision, b.version)});
  EXPECT_EQ(pcid.out, "   Data match !!!\n");
  EXPECT_EQ(pcid.status, 0);
  auto wrong = Pelm({"/T:1", "/I:2", "/c", "Another Model"});
  EXPECT_EQ(wrong.out, "   Data don't match !!!\n");
  EXPECT_EQ(wrong.status, 1);
  EXPECT_EQ(Pelm({"/CT", "ABCDEFGHIJKLMNO"}).status, 7);
  EXPECT_EQ(Pelm({"/T:1", "/I:7", "/c", "ABCDEFGHIJKLMN"}).status, 0);
}

// The default notebook (Sorel, BIOS service) and the Tamsk board of the EC path.
INSTANTIATE_TEST_SUITE_P(Boards, PelmE2E,
                         ::testing::Values(Board{"default", "210", "05"},
                                           Board{"pelm-ec", "110", "04"}),
                         pit_test::NameFrom<&Board::preset>());

// PELM seeds its UUID with the clock in seconds; the machine's clock goes on between runs,
// so the second run stores another UUID.
TEST(PelmClock, EachUuidRunStoresANewUuid) {
  pit_test::TempDir cwd;
  const auto board = cwd.path() / "notebook";
  ASSERT_EQ(RunProcess(PCSIM_BIN, {"new", "pelm-int15", board.string()}, cwd.path()).status, 0);
  const std::map<std::string, std::string> env{{host::kMachineVariable, board.string()}};
  ASSERT_EQ(RunProcess(PELM_BIN, {"/UUID"}, cwd.path(), "", env).status, 0);
  const std::vector<uint8_t> first = pit_test::StoredImage(board, "spi_flash");
  ASSERT_EQ(RunProcess(PELM_BIN, {"/UUID"}, cwd.path(), "", env).status, 0);
  EXPECT_NE(pit_test::StoredImage(board, "spi_flash"), first);
}

}  // namespace
