// The pcsim commands a script reaches for, run as processes: cat and compact on a machine
// whose journal holds commits the image files do not have yet, diff between machines,
// show --json, the command line's refusals, and each of them while a run holds the machine.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/process.h"
#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pit_test::RunProcess;

constexpr int kDiffer = 1;
constexpr int kUsage = 2;
constexpr int kMachineError = 112;
constexpr size_t kSerialOffset = 16;  // of the nk flash block
const std::string kPresetSerial = "CND9241XQ7";

struct PcsimCommands : ::testing::Test {
  pit_test::TempDir cwd;

  pit_test::ProcessResult Pcsim(const std::vector<std::string>& args, std::map<std::string, std::string> env = {}) {
    return RunProcess(PCSIM_BIN, args, cwd.path(), "", env);
  }
  // A new nk-intel machine; with a serial number, one nk run has set it, so that the commit
  // is in the machine's journal and not yet in nk-block.bin.
  fs::path Machine(const std::string& name, const std::string& serial = "") {
    const fs::path m = cwd.path() / name;
    EXPECT_EQ(Pcsim({"new", "nk-intel", m.string()}).status, 0);
    if (!serial.empty()) {
      const auto set = RunProcess(NK_BIN, {"/SN", serial}, cwd.path(), "", {{"PCSIM_MACHINE", m.string()}});
      EXPECT_EQ(set.status, 0) << set.err;
    }
    return m;
  }
};

TEST_F(PcsimCommands, CatGivesTheImageWithTheJournalAppliedAndCompactFoldsItIn) {
  const fs::path m = Machine("m", "NEW0000001");
  ASSERT_TRUE(fs::exists(m / "commit.journal"));
  const std::string file = pit_test::TempDir::ReadPath(m / "nk-block.bin");
  EXPECT_EQ(file.substr(kSerialOffset, 10), kPresetSerial);  // the file is older than the machine

  const auto cat = Pcsim({"cat", m.string(), "nk-block"});
  EXPECT_EQ(cat.status, 0) << cat.err;
  ASSERT_EQ(cat.out.size(), 576u);
  EXPECT_EQ(cat.out.substr(kSerialOffset, 10), "NEW0000001");
  EXPECT_EQ(cat.out.substr(0, kSerialOffset), file.substr(0, kSerialOffset));

  const auto compact = Pcsim({"compact", m.string()});
  EXPECT_EQ(compact.status, 0) << compact.err;
  EXPECT_NE(compact.out.find("folded"), std::string::npos) << compact.out;
  EXPECT_FALSE(fs::exists(m / "commit.journal"));
  EXPECT_EQ(pit_test::TempDir::ReadPath(m / "nk-block.bin"), cat.out);
  EXPECT_EQ(Pcsim({"cat", m.string(), "nk-block"}).out, cat.out);
  const auto again = Pcsim({"compact", m.string()});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, m.string() + " has no journal to fold\n");

  const auto unknown = Pcsim({"cat", m.string(), "flash"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err, "pcsim: the machine has no image 'flash'; its images: nk-block\n");
}

TEST_F(PcsimCommands, DiffNamesTheChangedItemsAndSaysByItsStatus) {
  const fs::path fresh = Machine("fresh");
  const fs::path written = Machine("written", "NEW0000001");  // in the journal only
  const auto diff = Pcsim({"diff", fresh.string(), written.string()});
  EXPECT_EQ(diff.status, kDiffer) << diff.err;
  EXPECT_EQ(diff.out, "Serial Number: \"" + kPresetSerial + "\" -> \"NEW0000001\"\n");

  EXPECT_EQ(Pcsim({"diff", fresh.string(), fresh.string()}).status, 0);
  const fs::path copy = Machine("copy");
  const auto same = Pcsim({"diff", fresh.string(), copy.string()});
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");

  // A byte no item names (offset 8, between the signature and the serial number) is an
  // offset range.
  const auto edited = RunProcess("/bin/sh", {"-c", "printf 'Z' | dd of=nk-block.bin bs=1 seek=8 conv=notrunc 2>/dev/null"},
                                 copy, "");
  ASSERT_EQ(edited.status, 0);
  const auto bytes = Pcsim({"diff", fresh.string(), copy.string()});
  EXPECT_EQ(bytes.status, kDiffer);
  EXPECT_EQ(bytes.out, "nk-block.bin 000008-000008\n");

  const auto missing = Pcsim({"diff", fresh.string(), (cwd.path() / "none").string()});
  EXPECT_EQ(missing.status, kMachineError);
  EXPECT_EQ(Pcsim({"diff", fresh.string()}).status, kUsage);
}

TEST_F(PcsimCommands, ShowJsonHoldsTheItemsWithTheirPlacesAndTheOptions) {
  const fs::path m = Machine("m", "NEW0000001");
  const auto shown = Pcsim({"show", "--json", m.string()});
  ASSERT_EQ(shown.status, 0) << shown.err;
  const nlohmann::json j = nlohmann::json::parse(shown.out);
  EXPECT_EQ(j["preset"], "nk-intel");
  EXPECT_EQ(j["board"], "nk-flashblock");
  EXPECT_EQ(j["images"]["nk-block"], 576);
  EXPECT_EQ(j["options"]["host_bridge_vendor"], 0x8086);
  const auto item = std::find_if(j["items"].begin(), j["items"].end(),
                                 [](const nlohmann::json& i) { return i["name"] == "Serial Number"; });
  ASSERT_NE(item, j["items"].end());
  EXPECT_EQ((*item)["text"], "NEW0000001");
  EXPECT_EQ((*item)["value"], "\"NEW0000001\"");
  EXPECT_EQ((*item)["image"], "nk-block");
  EXPECT_EQ((*item)["offset"], kSerialOffset);
  EXPECT_EQ((*item)["length"], 10);
}

TEST_F(PcsimCommands, ShowSaysWhetherAVeltor7MachineIsBranded) {
  const fs::path m = cwd.path() / "v";
  ASSERT_EQ(Pcsim({"new", "veltor7", m.string()}).status, 0);
  EXPECT_NE(Pcsim({"show", m.string()}).out.find("branding: not committed (commit flag ffh)\n"), std::string::npos);
  ASSERT_EQ(RunProcess(VELTOR7_BIN, {"-noamt"}, cwd.path(), "", {{"PCSIM_MACHINE", m.string()}}).status, 0);
  EXPECT_NE(Pcsim({"show", m.string()}).out.find("branding: committed: non-vPro with AT enabled (feature word 00001020h)\n"),
            std::string::npos);
}

TEST_F(PcsimCommands, AWrongCommandLineIsNamedWithTheSubcommandsAndStatus2) {
  const struct {
    std::vector<std::string> args;
    std::string first_line;
  } rows[] = {
      {{}, "pcsim: A subcommand is required"},
      {{"frob"}, "pcsim: unknown subcommand 'frob'"},
      {{"--frob"}, "pcsim: unknown option '--frob'"},
      {{"show", "--frob", "x"}, "pcsim show: unknown option '--frob'"},
      {{"dump", "x"}, "pcsim dump: IMAGE is required"},
  };
  for (const auto& row : rows) {
    const auto r = Pcsim(row.args);
    EXPECT_EQ(r.status, kUsage) << row.first_line;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), row.first_line);
    EXPECT_NE(r.err.find("subcommands: presets, new, show, dump, cat, compact, diff, run"), std::string::npos) << r.err;
  }
  const auto version = Pcsim({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("pcsim ", 0), 0u) << version.out;
}

// Holds a machine as a run does, through a lock of its own.
struct HeldMachine {
  explicit HeldMachine(const fs::path& m) : fd(::open(m.c_str(), O_RDONLY | O_DIRECTORY)) { ::flock(fd, LOCK_EX); }
  ~HeldMachine() { ::close(fd); }
  void Release() { ::flock(fd, LOCK_UN); }
  int fd;
};

TEST_F(PcsimCommands, EachCommandWaitsForARunThatHoldsTheMachine) {
  const fs::path m = Machine("m", "NEW0000001");
  const fs::path other = Machine("other");
  const std::vector<std::vector<std::string>> commands = {
      {"cat", m.string(), "nk-block"}, {"compact", m.string()}, {"diff", other.string(), m.string()},
      {"show", "--json", m.string()}};
  HeldMachine held(m);
  for (const auto& args : commands) {
    const auto r = Pcsim(args, {{"PCSIM_MACHINE_WAIT", "0"}});
    EXPECT_EQ(r.status, kMachineError) << args[0];
    EXPECT_NE(r.err.find("another run is still using the machine"), std::string::npos) << args[0] << ": " << r.err;
  }
  // Released while it waits, the fold goes through, and the journal is in the image.
  const fs::path err = cwd.path() / "err.txt";
  const int pid = pit_test::StartProcess(PCSIM_BIN, {"compact", m.string()}, cwd.path(), {}, err);
  for (int i = 0; i < 1000 && pit_test::TempDir::ReadPath(err).empty(); ++i) std::this_thread::sleep_for(10ms);
  held.Release();
  EXPECT_EQ(pit_test::WaitProcess(pid), 0);
  EXPECT_FALSE(fs::exists(m / "commit.journal"));
  EXPECT_EQ(pit_test::TempDir::ReadPath(m / "nk-block.bin").substr(kSerialOffset, 10), "NEW0000001");
}

}  // namespace
