// Veltor7 on the simulated notebook: options, messages, results and the bytes it stores.
#include <gtest/gtest.h>

#include <cstdio>

#include "pcsim/machine_dir.h"
#include "tests/support/param_name.h"
#include "tests/veltor7/veltor7_fixture.h"
#include "veltor7/branding.h"

namespace veltor7_test {
namespace {

using veltor7::standin::Shell;

// Expected console text is spelled out in full, because the tests compare the whole output. Lines
// end in "\n\r", line feed first, and the trailing space in the four branding lines is part of the
// text.
const std::string kBanner =
    "Veltor7 Utility Version 1.00 - vPro / Anti-Theft branding commit tool\n\r";
const std::string kHelp =
    "\nUsage: Veltor7 [-CMD]\n\rCMD  = noat  (AT disabled)\n\r       noamt (Non-vPro)\n\n\r"
    "Veltor7              (To commit the system as vPro with AT enable)\n\r"
    "Veltor7 -noat        (vPro with AT disabled)\n\r"
    "Veltor7 -noamt       (Non-vPro with AT enabled)\n\r"
    "Veltor7 -noamt -noat (Non-vPro with AT disabled)\n\n\r"
    "The user must run Tolvar to complete the committing of AMT and AT\n\n\r";
const std::string kNotSupported = "Veltor7 Utility is not supporting this platform\n\r";
const std::string kFailed = "Failed to commit\n\r";
const std::string kVproEnabled = "System will be branded as vPro with AT enabled \n\r";
const std::string kVproDisabled = "System will be branded as vPro with AT disabled \n\r";
const std::string kNonVproEnabled = "System will be branded as non-vPro with AT enabled \n\r";
const std::string kNonVproDisabled = "System will be branded as non-vPro with AT disabled \n\r";

// Lower bound for the wait in a run that finds the SPI protocol. Stall moves the simulated clock,
// so the tests check the wait without spending real time.
constexpr uint64_t kOneSecondNs = 1'000'000'000;
// Written out here and not taken from kMasterAccess, so an accidental change to the tool's
// constants makes the comparisons fail.
constexpr uint32_t kLockedMasters[3] = {0x0A0B0000, 0x0C0D0000, 0x08080118};

// Stores the values in the order given, so the caller splits words low byte first. There is no
// bounds check: the vector must already cover offset plus the number of values.
void PutLe(std::vector<uint8_t>& bytes, uint32_t offset, std::initializer_list<uint8_t> values) {
  for (uint8_t v : values) bytes[offset++] = v;
}

// Takes the image by value, so a caller can pass run.before and still compare against it
// afterwards.
std::vector<uint8_t> WithLockedDescriptor(std::vector<uint8_t> flash) {
  for (int i = 0; i < 3; ++i) {
    const uint32_t w = kLockedMasters[i];
    // The first word, 0A0B0000h, is stored as 00 00 0B 0A; the three words fill twelve consecutive
    // bytes.
    PutLe(flash, kMasterWords + 4 * static_cast<uint32_t>(i),
          {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)});
  }
  return flash;
}

// The flash after a commit on an empty record list: records at 401h, 40Dh and 416h, the
// commit flag, the master words; every other byte as before.
std::vector<uint8_t> ExpectedCommit(std::vector<uint8_t> flash, uint32_t word) {
  const uint32_t me = kMeBase;
  // Each record is a four-byte marker, a 16-bit ID, a 16-bit data length and the data, low bytes
  // first. Feature word 00241025h is stored as 25 10 24 00. The record takes 8 + 4 bytes, so the
  // next one starts at 401h + 0Ch = 40Dh.
  PutLe(flash, me + 0x401, {0x01, 0xFF, 0xFF, 0xFF, 0x0A, 0x00, 0x04, 0x00, uint8_t(word),
                            uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)});
  // One data byte makes this record nine bytes long, which puts the last one at 416h.
  PutLe(flash, me + 0x40D, {0x01, 0xFF, 0xFF, 0xFF, 0x01, 0x60, 0x01, 0x00, 0x02});
  PutLe(flash, me + 0x416, {0x01, 0xFF, 0xFF, 0xFF, 0x02, 0x60, 0x01, 0x00, 0x01});
  // The flag sits directly before the record list and goes from FFh to 01h.
  flash[me + 0x400] = 0x01;
  return WithLockedDescriptor(std::move(flash));
}

std::vector<uint8_t> MeArea(const std::vector<uint8_t>& flash) {
  return {flash.begin() + kMeBase, flash.begin() + kMeBase + kAreaBytes};
}

// One row of the option table. `line` points to one of the namespace-scope strings above, which
// outlive the tests. `feature_word` is the sum of the FeatureWord bits: 00200005h for vPro, 20h
// for AT, 1000h for graphics and 40000h for vPro together with graphics, which gives 00241025h
// when all hold.
struct BrandingCase {
  const char* preset;
  std::vector<std::string> args;
  Shell shell;
  const std::string* line;
  uint32_t feature_word;
};

// The preset, the arguments and a shell other than today's: "veltor7 -noamt -noat OldShell".
std::string RowText(const BrandingCase& c) {
  std::string text = c.preset;
  for (const std::string& arg : c.args) text += " " + arg;
  // The default shell adds nothing. The suffixes keep rows apart that share preset and arguments,
  // such as the two "-noamt -noat" rows on "veltor7".
  if (c.shell == Shell::kInterface) text += " OldShell";
  if (c.shell == Shell::kNone) text += " NoShell";
  return text;
}

// Shown in the test list in place of the row's bytes.
void PrintTo(const BrandingCase& c, std::ostream* out) { *out << RowText(c); }

class Branding : public testing::TestWithParam<BrandingCase> {};

// Compares the complete flash image, so a stray write anywhere fails the test as surely as a wrong
// record does.
TEST_P(Branding, CommitsTheChosenBrandingAndLocksTheDescriptor) {
  const BrandingCase& c = GetParam();
  const Veltor7Run run = RunPreset(c.preset, c.args, c.shell);
  EXPECT_EQ(run.status, EFI_SUCCESS);
  EXPECT_EQ(run.out, kBanner + *c.line);
  EXPECT_EQ(run.after, ExpectedCommit(run.before, c.feature_word));
  EXPECT_GE(run.clock_ns, kOneSecondNs);
  // Each pool buffer must have been given back by the time the tool returns.
  EXPECT_EQ(run.pool_left, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Options, Branding,
    testing::Values(
        BrandingCase{"veltor7", {}, Shell::kParameters, &kVproEnabled, 0x00241025},
        BrandingCase{"veltor7", {"-noat"}, Shell::kParameters, &kVproDisabled, 0x00241005},
        BrandingCase{"veltor7", {"-noamt"}, Shell::kParameters, &kNonVproEnabled, 0x00001020},
        BrandingCase{"veltor7", {"-noamt", "-noat"}, Shell::kParameters, &kNonVproDisabled, 0x00001000},
        BrandingCase{"veltor7", {"/noat", "/noamt"}, Shell::kParameters, &kNonVproDisabled, 0x00001000},
        // A longer argument with the option's start is the option.
        BrandingCase{"veltor7", {"-noatXYZ"}, Shell::kParameters, &kVproDisabled, 0x00241005},
        // Only the first two arguments count.
        BrandingCase{"veltor7", {"-noamt", "-noat", "--help"}, Shell::kParameters, &kNonVproDisabled, 0x00001000},
        BrandingCase{"veltor7", {"-noat", "-noamt", "-h"}, Shell::kParameters, &kNonVproDisabled, 0x00001000},
        BrandingCase{"veltor7-no-igd", {}, Shell::kParameters, &kVproEnabled, 0x00200025},
        BrandingCase{"veltor7-no-igd", {"-noamt", "-noat"}, Shell::kParameters, &kNonVproDisabled, 0},
        // The old shell's interface protocol; outside a shell the defaults hold.
        BrandingCase{"veltor7", {"-noamt", "-noat"}, Shell::kInterface, &kNonVproDisabled, 0x00001000},
        BrandingCase{"veltor7", {"-noamt"}, Shell::kNone, &kVproEnabled, 0x00241025}),
    [](const testing::TestParamInfo<BrandingCase>& row) { return pit_test::ParamName(RowText(row.param)); });

// Help wins over another option given before it. The status is a plain 1, without the high bit
// that marks an EFI error.
TEST(Veltor7Help, PrintsTheUsageAndTouchesNothing) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"-h"}, {"-H"}, {"/help"}, {"-noat", "-h"}}) {
    SCOPED_TRACE(args.back());
    const Veltor7Run run = RunPreset("veltor7", args);
    EXPECT_EQ(run.status, 1u);
    EXPECT_EQ(run.out, kBanner + kHelp);
    // An unchanged image would not reveal reads; the empty cycle list shows that the flash was not
    // accessed at all.
    EXPECT_TRUE(run.cycles.empty());
    EXPECT_EQ(run.after, run.before);
  }
}

// A word among the examined arguments that is no option refuses the run before anything
// is read or written: the commit cannot be undone, and "-NOAT" was surely meant as AT
// disabled. Capitals are not the option.
TEST(Veltor7UnknownOption, NamesTheWordShowsTheUsageAndTouchesNothing) {
  const struct {
    std::vector<std::string> args;
    const char* named;
  } rows[] = {
      {{"--help"}, "--help"}, {{"/?"}, "/?"},      {{"-NOAT"}, "-NOAT"},
      {{"foo"}, "foo"},       {{"-"}, "-"},        {{"noamt", "-noat"}, "noamt"},
      {{"-noat", "-x"}, "-x"}, {{"-x", "-h"}, "-x"}, {{"-h", "/?"}, "/?"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.named);
    const Veltor7Run run = RunPreset("veltor7", row.args);
    EXPECT_EQ(run.status, EFI_INVALID_PARAMETER);
    EXPECT_EQ(run.out, kBanner + "Unknown option: " + row.named + "\n\r" + kHelp);
    EXPECT_TRUE(run.cycles.empty());
    EXPECT_EQ(run.after, run.before);
    EXPECT_EQ(run.clock_ns, 0u);
  }
}

// The refusal has the same status as help, so the printed text is what tells the two apart.
TEST(Veltor7Platform, OtherBoardsAreRefusedWithoutAFlashCycle) {
  for (const char* preset : {"veltor7-other-bridge", "bare-pc"}) {
    SCOPED_TRACE(preset);
    const Veltor7Run run = RunPreset(preset, {});
    EXPECT_EQ(run.status, 1u);
    EXPECT_EQ(run.out, kBanner + kNotSupported);
    EXPECT_TRUE(run.cycles.empty());
    EXPECT_EQ(run.after, run.before);
  }
}

TEST(Veltor7Platform, MissingSpiProtocolGivesTheLocateStatusSilently) {
  pcsim::MachineSetup setup = pcsim::FindPreset("veltor7")->make();
  setup.profile.firmware["spi_protocol"] = false;
  auto machine = pcsim::BuildMachine(std::move(setup), {});
  const Veltor7Run run = RunOn(*machine, {"-noamt"});
  EXPECT_EQ(run.status, EFI_NOT_FOUND);
  // The branding line is already out when the lookup fails, and "Failed to commit" does not
  // follow.
  EXPECT_EQ(run.out, kBanner + kNonVproEnabled);
  EXPECT_EQ(run.after, run.before);
  EXPECT_EQ(run.clock_ns, 0u);  // no wait either
}

// CommitBranding gives up as soon as it sees a flag byte other than FFh, before any write to its
// area. The lock runs regardless, and the commit's status is the one returned.
TEST(Veltor7Refusal, CommittedAreaIsNotReadyButTheDescriptorIsStillLocked) {
  const Veltor7Run run = RunPreset("veltor7-committed", {"-noat"});
  EXPECT_EQ(run.status, EFI_NOT_READY);
  EXPECT_EQ(run.out, kBanner + kVproDisabled + kFailed);
  EXPECT_EQ(run.after, WithLockedDescriptor(run.before));
  EXPECT_GE(run.clock_ns, kOneSecondNs);
  EXPECT_EQ(run.pool_left, 0u);
}

TEST(Veltor7Refusal, SecondCommitFailsAndLeavesTheFirstRecords) {
  // Both runs share one machine, so the second finds the flash as the first left it.
  auto machine = pcsim::MachineFromPreset("veltor7");
  const Veltor7Run first = RunOn(*machine, {});
  // The remaining checks mean nothing unless the first commit went through, hence ASSERT.
  ASSERT_EQ(first.status, EFI_SUCCESS);
  const Veltor7Run second = RunOn(*machine, {"-noamt"});
  EXPECT_EQ(second.status, EFI_NOT_READY);
  EXPECT_EQ(second.out, kBanner + kNonVproEnabled + kFailed);
  // The second run does rewrite the descriptor, but with the same bytes, so the images stay equal.
  EXPECT_EQ(second.after, first.after);
  // Equality alone would also hold if neither run had locked anything; the third master word rules
  // that out.
  EXPECT_EQ(Le32(second.after, kMasterWords + 8), kLockedMasters[2]);
}

// A run killed (or a power loss) after the records were written and before the commit flag:
// the re-run finds this commit's records at the end of the list and only sets the flag.
// Records of other choices at the end are not this commit's: they are appended to.
TEST(Veltor7Rerun, AfterAnInterruptedCommitSetsTheFlagWithoutAppendingAgain) {
  struct Case {
    std::vector<std::string> interrupted, rerun;
    const std::string* line;
    bool appended_again;
  };
  const Case cases[] = {
      {{}, {}, &kVproEnabled, false},
      {{"-noamt"}, {"-noamt"}, &kNonVproEnabled, false},
      {{"-noat"}, {}, &kVproEnabled, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.rerun));
    auto machine = pcsim::MachineFromPreset("veltor7");
    const Veltor7Run first = RunOn(*machine, c.interrupted);
    ASSERT_EQ(first.status, EFI_SUCCESS);
    // The flash as the interrupted run left it: records written, flag and descriptor not.
    auto& me = machine->storage().Image(pcsim::kMeImage);
    me[0x400] = 0xFF;
    auto& descriptor = machine->storage().Image(pcsim::kDescriptorImage);
    std::copy(first.before.begin(), first.before.begin() + descriptor.size(), descriptor.begin());
    const Veltor7Run rerun = RunOn(*machine, c.rerun);
    EXPECT_EQ(rerun.status, EFI_SUCCESS);
    EXPECT_EQ(rerun.out, kBanner + *c.line);
    EXPECT_EQ(rerun.after[kMeBase + 0x400], 0x01);
    EXPECT_EQ(rerun.after[kMeBase + 0x41F] != 0xFF, c.appended_again);  // a second set after 41Fh
    if (!c.appended_again) {
      EXPECT_EQ(rerun.after, first.after);
    }
  }
}

// AppendBrandingRecords may already have changed the pool copy when it reports no room, so this
// also checks that such a copy is dropped and not written.
TEST(Veltor7Refusal, FullRecordAreaIsRefusedWithoutWritingIt) {
  const Veltor7Run run = RunPreset("veltor7-full-records", {});
  EXPECT_EQ(run.status, veltor7::kRecordAreaFull);
  EXPECT_EQ(run.out, kBanner + kVproEnabled + kFailed);
  // Implied by the next check, but a failure here points straight to the commit area.
  EXPECT_EQ(MeArea(run.after), MeArea(run.before));
  EXPECT_EQ(run.after, WithLockedDescriptor(run.before));
  EXPECT_EQ(run.pool_left, 0u);
}

TEST(Veltor7Refusal, FailedReadOfTheCommitAreaWritesNothingThere) {
  // A descriptor without an ME region: every cycle on region 2 is refused by the
  // controller, and the pool buffer holds no flash bytes.
  pcsim::MachineSetup setup = pcsim::FindPreset("veltor7")->make();
  constexpr uint32_t kMeRegionEntry = 0x48;
  PutLe(setup.images[pcsim::kDescriptorImage].bytes(), kMeRegionEntry, {0xFF, 0x0F, 0x00, 0x00});
  auto machine = pcsim::BuildMachine(std::move(setup), {});
  const Veltor7Run run = RunOn(*machine, {});
  EXPECT_EQ(run.status, EFI_INVALID_PARAMETER);
  EXPECT_EQ(run.out, kBanner + kVproEnabled + kFailed);
  EXPECT_EQ(run.after, WithLockedDescriptor(run.before));
  EXPECT_EQ(run.cycles.front(), "read(wren) r2+000000 64 -> invalid");
  EXPECT_EQ(run.pool_left, 0u);
}

// The format must take region, address and count in that order. Region 2, address 40h and count 64
// with the read format give "read(wren) r2+000040 64".
std::string Cycle(const char* format, unsigned region, unsigned address, unsigned count) {
  char text[64];
  std::snprintf(text, sizeof text, format, region, address, count);
  return text;
}

// Fixes the exact order of 267 cycles: 64 reads, a block write of 69 and the flag byte for the
// commit, then 64 reads and another 69 for the descriptor.
TEST(Veltor7Flash, OneCommitIsThisTranscriptOfFlashCycles) {
  std::vector<std::string> expected;
  const auto read_area = [&](unsigned region) {
    for (unsigned a = 0; a < kAreaBytes; a += 64) expected.push_back(Cycle("read(wren) r%u+%06x %u", region, a, 64));
  };
  // The status register is addressed through region 1 whichever region is being written, so this
  // takes no parameter.
  const auto clear_status = [&] {
    expected.push_back("wrsr(ewsr) r1+000000 1");
    expected.push_back("rdsr r1+000000 1");
  };
  const auto block_write = [&](unsigned region) {
    clear_status();
    // An erase carries no data, hence the count of 0.
    expected.push_back(Cycle("erase(wren) r%u+%06x %u", region, 0, 0));
    for (unsigned a = 0; a < kAreaBytes; a += 64) expected.push_back(Cycle("program(wren) r%u+%06x %u", region, a, 64));
    clear_status();
  };
  read_area(2);
  block_write(2);
  // The flag comes after the complete block write. A commit interrupted earlier therefore leaves
  // the flag at FFh and the area is not taken for committed.
  expected.push_back("program(wren) r2+000400 1");
  read_area(4);
  block_write(4);

  const Veltor7Run run = RunPreset("veltor7", {});
  EXPECT_EQ(run.cycles, expected);  // every cycle succeeded: none has " -> ..."
}

}  // namespace
}  // namespace veltor7_test
