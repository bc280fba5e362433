// The DMI engine's command line as a script sees it: standard-output bytes and exit status
// on boards of several groups, the fields a setting leaves, the PCID rebuilt after every
// setting, the field copy of /PCID read back with /g, and the usage pages by board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/hex.h"
#include "common/pcid.h"
#include "nk/nk.h"
#include "pcsim/boards/nk_dmi.h"
#include "pcsim/firmware/smbios.h"
#include "pcsim/machine_dir.h"
#include "tests/nk/dmi_bench.h"
#include "tests/support/param_name.h"
#include "tests/support/tool_run.h"

namespace {

using dmi_test::Board;
using dmi_test::OfType;
using pit_test::ToolRun;
using pcsim::SmbiosStructure;

// Far calls of 52h in the call log.
int Sets(pcsim::Machine& m) {
  // Counts calls made, not calls that succeeded: a request the firmware refuses is in the log too.
  // The log has to be enabled before the run, and a far call without arguments is skipped before
  // args[0] is read.
  int n = 0;
  for (const pcsim::CallRecord& r : m.log().records())
    if (r.kind == pcsim::CallRecord::Kind::kFarCall && !r.args.empty() && r.args[0] == 0x52) ++n;
  return n;
}

std::string WithChecksum(std::string text) {
  pit::PutHexByte(&text[pit::kPcidChecksumPos], pit::PcidChecksum(text.c_str()));
  return text;
}

// The group 6 board's factory PCID, version 5.
const std::string kFactoryPcid = "0586110001240C10101320100";
// The group 6 board's BIOS vendor bytes with the Image ID bits (6-7 of 0Fh) at 3.
constexpr uint32_t kImageId3 = 0x0124D300;
// Chassis bytes with the Keyboard Type bits (3-4 of 0Fh) at 2.
constexpr uint32_t kKeyboard2 = 0x0112010C;

// One command line on a fresh board, with the exact output and exit status it must give. The
// options are laid over the preset's firmware profile before the machine is built.
struct CommandCase {
  const char* name;
  const char* preset;
  nlohmann::json options;
  std::vector<std::string> args;
  std::string out;
  int status;
  // Tells a value turned down by the tool itself (0) from one the firmware was asked to store and
  // refused (1 or more).
  int sets;  // 52h calls; -1: not counted
};

// Shown in the test list in place of the row's bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class DmiCommandLine : public ::testing::TestWithParam<CommandCase> {};

// Compares the whole output, so a missing or extra newline fails the case just as a wrong word
// does.
TEST_P(DmiCommandLine, PrintsItsBytesAndEndsWithItsStatus) {
  const CommandCase& c = GetParam();
  // A case written with {} holds a null json value; it becomes an empty object here, which changes
  // no option of the preset.
  ToolRun run(Board(c.preset, c.options.is_null() ? nlohmann::json::object() : c.options));
  // Enabled after the machine is built and before the tool runs, so the count covers the whole
  // command.
  run.machine().log().Enable();
  EXPECT_EQ(run.Run(&NkMain, c.args), c.status);
  EXPECT_EQ(run.out(), c.out);
  if (c.sets >= 0) {
    EXPECT_EQ(Sets(run.machine()), c.sets);
  }
}

// Has no newline at its end, so the outputs of two settings in one run object stand directly
// against each other.
const std::string kModified = "Modify\t: SUCCESS";

// Most failures still end with status 0; the foreign board and foreign vendor cases alone expect
// 1. An 11-character serial number is over the limit of 10 and causes no 52h call, while a
// 14-character CT number passes the length check and fails after one. A refused /s /O or /s /B
// makes two calls, a refused /s /x one. Status 91h prints DMI_CURRENTLY_LOCKED and 8Dh
// DMI_READ_ONLY, but 88h has no text of its own and leaves a bare "Error".
INSTANTIATE_TEST_SUITE_P(
    Lines, DmiCommandLine,
    ::testing::Values(
        CommandCase{"sn read-out", "nk-dmi-group6", {}, {"/sn"}, "CND006Q7X1", 0, 0},
        CommandCase{"SN of 11", "nk-dmi-group6", {}, {"/SN", "ABCDE123456"}, "3 -  write Serial No. fails", 0, 0},
        CommandCase{"SN of 10", "nk-dmi-group6", {}, {"/SNx", "ABCDE12345"}, "0 -  Success", 0, 1},
        CommandCase{"MODEL of 35", "nk-dmi-group6", {}, {"/model", std::string(35, 'M')}, "4 -  write Model fails", 0, 0},
        CommandCase{"SKU of 13", "nk-dmi-group6", {}, {"/Sku", std::string(13, 'K')}, "5 -  write SKU Number fails", 0, 0},
        CommandCase{"CT of 13", "nk-dmi-group6", {}, {"/CT", std::string(13, 'C')}, "7 -  Write System Board CT fails", 0, 0},
        CommandCase{"CT refused by the firmware", "nk-dmi-group6", {{"refuse_sets_status", 0x8D}},
                    {"/CT", std::string(14, 'C')}, "7 -  Write System Board CT fails", 0, 1},
        CommandCase{"PCID read-out", "nk-dmi-group6", {}, {"/PCID"}, kFactoryPcid, 0, 0},
        CommandCase{"PCID wrong checksum", "nk-dmi-group6", {}, {"/PCID", "0585110001240C10101320100"},
                    "2 -  PCID invalid", 0, 0},
        CommandCase{"PCID version 2", "nk-dmi-group6", {}, {"/PCID", "02110001240C1010132"}, "2 -  PCID invalid", 0, 0},
        CommandCase{"PCID too short", "nk-dmi-group6", {}, {"/PCID", "0586110001240C101013201"}, "2 -  PCID invalid", 0, 0},
        CommandCase{"PCID refused at its OEM string", "nk-dmi-group6", {{"refuse_sets_status", 0x91}},
                    {"/PCID", kFactoryPcid}, "1 -  write PCID fails", 0, 1},
        CommandCase{"UUID", "nk-dmi-group6", {}, {"/uuid"}, "0 -  Success", 0, 1},
        CommandCase{"UUID refused", "nk-dmi-group6", {{"refuse_sets_status", 0x91}}, {"/UUID"}, "6 -  write UUID fails", 0, 1},
        CommandCase{"G in upper case", "nk-dmi-group6", {}, {"/G", "/S"}, "\nError: Invalid Parameter\n", 0, 0},
        CommandCase{"unknown option", "nk-dmi-group6", {}, {"/BOGUS"}, "\nError: Invalid Parameter\n", 0, 0},
        CommandCase{"build date", "nk-dmi-group6", {}, {"/@1B"}, "This Version for ZN at 2010/1/13\n", 0, 0},
        CommandCase{"vendor version", "nk-dmi-group6", {}, {"/GetVenVer"}, "    Vendor Version is 1.3.6\n", 0, 0},
        CommandCase{"SetZNVer without text", "nk-dmi-group6", {}, {"/SetZNVer"},
                    "\nError: Invalid Parameter  ex:nk /SetZNVer 1.0\n", 0, 0},
        CommandCase{"SetZNVer", "nk-dmi-group6", {}, {"/SetZNVer", "2.0"}, "\nSet ZN Version Success.\n", 0, 0},
        CommandCase{"g S", "nk-dmi-group6", {}, {"/g", "/S"}, "Serial Number : CND006Q7X1\n", 0, 0},
        CommandCase{"g CT", "nk-dmi-group6", {}, {"/g", "/ct"}, "System Board CT Number : PB0F8KX1A401KP\n", 0, 0},
        CommandCase{"g D", "nk-dmi-group6", {}, {"/g", "/D"}, kFactoryPcid, 0, 0},
        CommandCase{"g DE", "nk-dmi-group6", {}, {"/g", "/DE"}, "Image Debug Mode : [0] The image is shipping image\n", 0, 0},
        CommandCase{"g L", "nk-dmi-group6", {}, {"/g", "/L"}, "LOC#ABA", 0, 0},
        CommandCase{"g A", "nk-dmi-group6", {{"asset_tag", "TAG-0042"}}, {"/g", "/A"}, "Asset Tag Number : TAG-0042", 0, 0},
        CommandCase{"g C", "nk-dmi-group6", {}, {"/g", "/C"}, "Channel ID Image Configuration : [1] ZN CTO\n", 0, 0},
        CommandCase{"g W", "nk-dmi-group6", {}, {"/g", "/W"}, "Wall Paper : [0C] Lagoon\n", 0, 0},
        CommandCase{"g W 10h current layout", "nk-dmi-group6", {{"chassis_oem_bytes", 0x01020110}}, {"/g", "/W"},
                    "Wall Paper : [10] Pit Signature\n", 0, 0},
        CommandCase{"g W 10h older layout", "nk-dmi-group1", {}, {"/g", "/W"}, "Wall Paper : [10] Pit Classic\n", 0, 0},
        CommandCase{"g B", "nk-dmi-group6", {}, {"/g", "/B"}, "Data Burning SW Version : [1] Main Stream Version\n", 0, 0},
        CommandCase{"g T 2 prints nothing", "nk-dmi-group6", {{"chassis_oem_bytes", kKeyboard2}}, {"/g", "/T"}, "", 0, 0},
        CommandCase{"g E on Image ID 3", "nk-dmi-group6", {{"bios_vendor_bytes", kImageId3}}, {"/g", "/E"},
                    "Image ID : [2] Beats\n", 0, 0},
        CommandCase{"g ES", "nk-dmi-group6", {}, {"/g", "/ES"}, "e-Star Logo : [1]\n", 0, 0},
        CommandCase{"g Q", "nk-dmi-group6", {}, {"/g", "/Q"}, "Zoomdeck Mode : [4] Lumaplex without Instant On\n", 0, 0},
        CommandCase{"g G", "nk-dmi-group6", {}, {"/g", "/G"}, "GPS Capable Antenna : [0] does not exist on the platform\n", 0, 0},
        CommandCase{"g without a slash", "nk-dmi-group6", {}, {"/g", "S"}, "", 0, 0},
        CommandCase{"s S of 11", "nk-dmi-group6", {}, {"/s", "/S", "ABCDE123456"}, "\nERROR:more than max\n", 0, 0},
        CommandCase{"s T 2", "nk-dmi-group6", {}, {"/s", "/T", "2"}, "\nError : Invalid Parameter\n", 0, 0},
        CommandCase{"s T of 3", "nk-dmi-group6", {}, {"/s", "/T", "011"}, "\nError : More than max\n", 0, 0},
        CommandCase{"s U 5", "nk-dmi-group6", {}, {"/s", "/U", "5"}, "\nError : Invalid Parameter1\n", 0, 0},
        CommandCase{"s U on no-WWAN", "nk-dmi-group2", {}, {"/s", "/U", "1"}, "Error: Invalid Parameter", 0, 0},
        CommandCase{"s without a value", "nk-dmi-group6", {}, {"/s", "/S"}, "Error: Invalid Parameter\n", 0, 0},
        CommandCase{"s unknown letter", "nk-dmi-group6", {}, {"/s", "/Z", "1"}, "Error: Invalid Parameter", 0, 0},
        CommandCase{"s CW", "nk-dmi-group6", {}, {"/s", "/CW", "1"}, "Error: Invalid Parameter", 0, 0},
        CommandCase{"s W 12 on group 1", "nk-dmi-group1", {}, {"/s", "/W", "12"}, "Error: The input value is out of range ", 0, 0},
        CommandCase{"s W 10 on group 1", "nk-dmi-group1", {}, {"/s", "/W", "10"}, kModified, 0, -1},
        CommandCase{"s refused", "nk-dmi-group6", {{"refuse_sets_status", 0x91}}, {"/s", "/O", "1"},
                    "ERROR: DMI_CURRENTLY_LOCKED\nErrorERROR: DMI_CURRENTLY_LOCKED\n", 0, 2},
        CommandCase{"s X refused", "nk-dmi-group6", {{"refuse_sets_status", 0x8D}}, {"/s", "/x"},
                    "ERROR: DMI_READ_ONLY\nError", 0, 1},
        CommandCase{"s with an unknown status", "nk-dmi-group6", {{"refuse_sets_status", 0x88}}, {"/s", "/B", "1"},
                    "Error", 0, 2},
        CommandCase{"foreign board", "nk-dmi-other-board", {}, {"/sn"}, "This platform is not supported!!\n", 1, 0},
        CommandCase{"foreign vendor", "nk-dmi-other-vendor", {}, {"/g", "/S"}, "This platform is not supported!!\n", 1, 0},
        CommandCase{"no PnP header", "nk-dmi-no-pnp", {}, {"/sn"}, "This BIOS does not support DMI function...", 0, 0}),
    pit_test::NameFrom<&CommandCase::name>());

// ---- what the settings store

TEST(DmiSettings, ChannelIdTakesOneHexDigitOrTheSecondCharactersCodeLess20h) {
  // A single character is read as a hex digit, so "B" is stored as 0Bh. With two characters the
  // second one decides: in "15" it is '5', code 35h, and 35h less 20h is 15h; in "10" it is '0',
  // code 30h, which gives 10h.
  struct Case {
    const char* value;
    uint8_t stored;
  };
  for (const Case c : {Case{"15", 0x15}, Case{"9", 0x09}, Case{"B", 0x0B}, Case{"10", 0x10}}) {
    SCOPED_TRACE(c.value);
    ToolRun run("nk-dmi-group6");
    ASSERT_EQ(run.Run(&NkMain, {"/s", "/C", c.value}), 0);
    EXPECT_EQ(run.out(), kModified);
    // Byte 17 of the type 0 structure is the last of the four BIOS vendor bytes and holds the
    // Channel ID.
    EXPECT_EQ(OfType(run.machine(), 0).formatted[17], c.stored);
  }
}

// Uses a machine directory instead of a preset in memory, as the value has to outlive the machine
// object that wrote it.
TEST(DmiSettings, AStringIsWrittenWholeAndReadBackInTheNextRun) {
  pit_test::TempDir dir;
  const std::string machine = dir.File("m");
  pcsim::CreateMachineDirectory(machine, "nk-dmi-group6");
  {
    // The inner block destroys the first run and its machine before the directory is opened again,
    // so the second run can't see the value through a shared object.
    ToolRun run(pcsim::OpenMachine(machine));
    ASSERT_EQ(run.Run(&NkMain, {"/SN", "ABCDE12345"}), 0);
    EXPECT_EQ(run.out(), "0 -  Success");
  }
  ToolRun again(pcsim::OpenMachine(machine));
  ASSERT_EQ(again.Run(&NkMain, {"/sn"}), 0);
  EXPECT_EQ(again.out(), "ABCDE12345");
}

// The PCID after a setting: positions changed from the factory text, checksum recomputed.
struct RebuildCase {
  // For a setting the PCID doesn't carry, position is 0 and shown is empty. The replacement then
  // changes nothing, and the test checks that the PCID stays at the factory text.
  const char* letter;
  const char* value;
  size_t position;     // where the setting shows in the PCID
  const char* shown;   // what stands there
};

// Shown in the test list in place of the row's bytes.
void PrintTo(const RebuildCase& c, std::ostream* os) { *os << c.letter; }

class RebuiltAfterSetting : public ::testing::TestWithParam<RebuildCase> {};

// Changes one field with /s and checks that the tool rebuilt the PCID by itself in both places
// where the board keeps it.
TEST_P(RebuiltAfterSetting, ThePcidFollowsTheField) {
  const RebuildCase& c = GetParam();
  ToolRun run("nk-dmi-group6");
  ASSERT_EQ(run.Run(&NkMain, {"/s", std::string("/") + c.letter, c.value}), 0);
  ASSERT_EQ(run.out(), kModified);
  std::string expected = kFactoryPcid;
  // The length of shown decides how many characters are replaced. Letter R with "120" at position
  // 4 turns the factory's "110" into "120", and letter W with "4A" at position 12 replaces "0C".
  expected.replace(c.position, std::string(c.shown).size(), c.shown);
  // The checksum covers the changed characters, so it has to be computed after the replacement.
  expected = WithChecksum(expected);
  // The first copy is OEM string 4, where the PCID stands behind the five characters "KTW1 ".
  EXPECT_EQ(OfType(run.machine(), 11).String(4), "KTW1 " + expected);
  // The second copy is the type 1 string whose number is held in byte 6. The number is looked up
  // because a string's place in the list isn't fixed by the field.
  EXPECT_EQ(OfType(run.machine(), 1).String(OfType(run.machine(), 1).formatted[6]), expected);
}

// DE, S and L are the settings that leave the PCID as it was. The others cover positions 4 to 22
// without a gap; the two checksum digits at 2 and 3 follow from them.
INSTANTIATE_TEST_SUITE_P(
    Letters, RebuiltAfterSetting,
    ::testing::Values(RebuildCase{"R", "120", 4, "120"}, RebuildCase{"T", "1", 7, "1"}, RebuildCase{"C", "15", 8, "15"},
                      RebuildCase{"O", "1", 10, "1"}, RebuildCase{"Q", "3", 11, "3"}, RebuildCase{"W", "4A", 12, "4A"},
                      RebuildCase{"B", "2", 14, "2"}, RebuildCase{"U", "4", 15, "4"}, RebuildCase{"I", "0", 16, "0"},
                      RebuildCase{"G", "1", 17, "1"}, RebuildCase{"F", "2", 18, "2"}, RebuildCase{"V", "6", 19, "6"},
                      RebuildCase{"7", "3", 20, "3"}, RebuildCase{"E", "2", 21, "2"}, RebuildCase{"ES", "0", 22, "0"},
                      RebuildCase{"DE", "1", 0, ""}, RebuildCase{"S", "NEWSERIAL1", 0, ""},
                      RebuildCase{"L", "XYZ", 0, ""}),
    pit_test::NameFrom<&RebuildCase::letter>());

// Both settings end up in OEM strings on this board: the revision in string 5 and the value of /L
// in string 2.
TEST(DmiSettings, RevisionAndCtoGoThroughTheCountProtocolOnOlderLayoutBoards) {
  ToolRun run("nk-dmi-group3");
  ASSERT_EQ(run.Run(&NkMain, {"/s", "/R", "100"}), 0);
  ASSERT_EQ(run.Run(&NkMain, {"/s", "/L", "Q"}), 0);
  // The output isn't cleared between the two runs, so it holds both success texts.
  EXPECT_EQ(run.out(), kModified + kModified);
  const SmbiosStructure oem = OfType(run.machine(), 11);
  // Byte 4 of a type 11 structure is its number of strings. It has to be 5, or string 5 would lie
  // outside the counted strings.
  EXPECT_EQ(oem.formatted[4], 5);
  EXPECT_EQ(oem.String(5), "100");
  // The tool puts "LOC#" before the value given on the command line.
  EXPECT_EQ(oem.String(2), "LOC#Q");
  // Compares just the prefix and the two version digits, which leaves out the checksum and the
  // fields behind them.
  EXPECT_EQ(oem.String(4).substr(0, 7), "KTW1 03");
}

// ---- /PCID's field copy, read back through /g

struct PcidCase {
  // A PCID to write in one command, and the lines that separate /g commands must then print from
  // the fields it was copied into.
  const char* preset;
  std::string pcid;
  std::vector<std::pair<std::string, std::string>> reads;  // /g letter and its line
};

// Shown in the test list in place of the row's bytes.
void PrintTo(const PcidCase& c, std::ostream* os) { *os << c.preset; }

class PcidFieldCopy : public ::testing::TestWithParam<PcidCase> {};

// Reading through /g checks the stored fields and not just the PCID text: apart from /g /D, the
// letters used here print single fields.
TEST_P(PcidFieldCopy, TheFieldsReadBackAsThePcidGaveThem) {
  const PcidCase& c = GetParam();
  ToolRun run(c.preset);
  ASSERT_EQ(run.Run(&NkMain, {"/PCID", c.pcid}), 0);
  ASSERT_EQ(run.out(), "0 -  Success");
  for (const auto& [letter, line] : c.reads) {
    SCOPED_TRACE(letter);
    // Without this the output of the earlier commands would stand before the line under test.
    run.ClearOut();
    ASSERT_EQ(run.Run(&NkMain, {"/g", "/" + letter}), 0);
    EXPECT_EQ(run.out(), line);
  }
}

// The digits can be followed through the first case: after version and checksum come revision 120,
// keyboard 1, channel 13, OS SKU 1, Zoomdeck 3, wallpaper 23, then one digit each for B, U, I, G,
// F, V, 7 and E. The group 2 text starts with 01 and has no checksum, so its fields stand two
// places earlier: revision 210 at position 2, keyboard 1 at 5 and wallpaper 20 at 10.
INSTANTIATE_TEST_SUITE_P(
    Boards, PcidFieldCopy,
    ::testing::Values(
        PcidCase{"nk-dmi-group6",
                 WithChecksum("05??120113132323012542000"),
                 {{"D", WithChecksum("05??120113132323012542000")},
                  {"T", "Keyboard Type : [1] Japanese Keyboard\n"},
                  {"C", "Channel ID Image Configuration : [13] \n"},
                  {"O", "OS SKU : [1] System is shipped with Windows Vista\n"},
                  {"Q", "Zoomdeck Mode : [3] Install MVSO and ZD4W\n"},
                  {"W", "Wall Paper : [23] Ice Field\n"},
                  {"B", "Data Burning SW Version : [2] High-End Version\n"},
                  {"U", "WWAN Preferred Carrier for UNDP : [3] Carrier/Carrier Group 3 (Sprint)\n"},
                  {"I", "WWAN Internal Antenna Configuration : [0] does not exist on the platform\n"},
                  {"G", "GPS Capable Antenna : [1] is on the platform\n"},
                  {"F", "Lumaplex Edition Configuration : [2] Lumaplex Life\n"},
                  {"V", "ODD Configuration : [5] System bundled with external non-Etchlabel BD\n"},
                  {"7", "Win 7 Configuration : [4] Ultimate\n"},
                  {"E", "Image ID : [2] WiMax Image\n"}}},
        // No WWAN items: the revision goes into the chassis bytes, OS SKU and the Keyboard
        // Type bit beside it.
        PcidCase{"nk-dmi-group2",
                 "01210102042000000",
                 {{"T", "Keyboard Type : [1] Japanese Keyboard\n"},
                  {"O", "OS SKU : [0] System is shipped with Non-Windows Vista OS\n"},
                  {"Q", "Zoomdeck Mode : [4] Lumaplex without Instant On\n"},
                  {"W", "Wall Paper : [20] Fern\n"}}},
        // Older layout: the chassis bytes as one double word, the wallpaper as its low digit
        // plus 10h or 20h.
        PcidCase{"nk-dmi-group3",
                 WithChecksum("03??100112032101010420000"),
                 {{"T", "Keyboard Type : [1] Japanese Keyboard\n"},
                  {"C", "Channel ID Image Configuration : [12] \n"},
                  {"W", "Wall Paper : [21] Granite\n"},
                  {"V", "ODD Configuration : [4] System bundled with external non-Etchlabel DVD\n"},
                  {"7", "Win 7 Configuration : [2] Home Premium\n"}}}),
    pit_test::NameFrom<&PcidCase::preset>());

// The same three revision digits go to different places: OEM string 5 on groups 6 and 1, chassis
// bytes on group 2.
TEST(PcidFieldCopy, TheRevisionReachesItsPlaceByLayout) {
  ToolRun g6("nk-dmi-group6");
  ASSERT_EQ(g6.Run(&NkMain, {"/PCID", WithChecksum("05??120001240C10101320100")}), 0);
  EXPECT_EQ(OfType(g6.machine(), 11).String(5), "120");
  ToolRun g2("nk-dmi-group2");
  ASSERT_EQ(g2.Run(&NkMain, {"/PCID", "01210001240C10001"}), 0);
  const SmbiosStructure chassis = OfType(g2.machine(), 3);
  // Revision 210 is packed as hex digits: 2 and 1 fill byte 16, and the last digit, 0, goes into
  // the upper half of byte 15.
  EXPECT_EQ(chassis.formatted[16], 0x21);
  // The mask leaves out the lower half, which isn't part of the revision.
  EXPECT_EQ(chassis.formatted[15] & 0xF0, 0x00);
  ToolRun g1("nk-dmi-group1");
  ASSERT_EQ(g1.Run(&NkMain, {"/PCID", "01110001241010101"}), 0);
  EXPECT_EQ(OfType(g1.machine(), 11).String(5), "110");
  // A version 01 PCID is stored as it was given, with no checksum digits to recompute.
  EXPECT_EQ(OfType(g1.machine(), 11).String(4), "KTW1 01110001241010101");
}

// ---- usage pages

std::string UsageOf(const std::string& preset) {
  // Returns both usage pages as one text. It uses EXPECT throughout, since ASSERT can't be used in
  // a function that returns a value.
  ToolRun run(preset);
  // The one key answers the pause between the two pages.
  run.Keys(" ");
  EXPECT_EQ(run.Run(&NkMain, {"/?"}), 0);
  // No key left over shows that the pause really took it.
  EXPECT_EQ(run.keys_left(), 0u);
  return run.out();
}

// Finds the text anywhere in the output. To check that lines follow each other, callers pass them
// joined by their newlines.
bool Has(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }

// Group 6 serves as the full page; the other boards are checked for what they leave out or word
// differently.
TEST(DmiUsagePages, LinesByBoard) {
  const std::string g6 = UsageOf("nk-dmi-group6");
  // The last line of the first page and the prompt after it. Joined with the banner below, it
  // shows that the second page repeats the banner straight after the key.
  const std::string page1End = "nk /GetVenVer  : Get NK Version\nPress any key to continue...";
  const std::string banner = "******************** ZN CONFIDENTIAL ********************\n"
                             "=========    EEPROM Utility SubVersion 1.3.6    =========\n\nUsage :\n";
  const std::string first = banner + "nk /g /S  : Get Serial Number\n";
  // Compared from the first character, so nothing may be printed before the banner.
  EXPECT_EQ(g6.substr(0, first.size()), first);
  EXPECT_TRUE(Has(g6, page1End + banner + "\nnk /s /S [strings]  : Set Serial Number (max 10)\n"));
  EXPECT_TRUE(Has(g6, "nk /s /W [0~41h]    : Set Wall Paper\n"));
  EXPECT_TRUE(Has(g6, "nk /g /U  : Get WWAN Perferred Carrier for UNDP\n"));
  EXPECT_TRUE(Has(g6, "nk /s /ES [0-1]     : Set E-Star Logo\nnk /s /DE [0-1]     : Set Image Debug Mode\n"
                      "nk /s /CW           : Clear Warranty Start Date(1C11)"));
  // The text ends at the closing bracket, without a newline.
  EXPECT_EQ(g6.substr(g6.size() - 7), "e(1C11)");

  const std::string g2 = UsageOf("nk-dmi-group2");  // no WWAN items
  for (const char* absent : {"nk /g /U", "nk /g /I", "nk /g /G", "nk /s /U", "nk /s /I", "nk /s /G"})
    EXPECT_FALSE(Has(g2, absent)) << absent;
  // With the WWAN lines gone, the line for /V comes right after the one for /D, so no blank line
  // is left in their place. The next check does the same for /W and /B.
  EXPECT_TRUE(Has(g2, "nk /g /D  : Get PCID\nnk /g /V  : Get ODD Configuration\n"));
  EXPECT_TRUE(Has(g2, "nk /s /W [0~41h]    : Set Wall Paper\nnk /s /B [0~2]"));

  // The wallpaper range follows the board: group 1 takes just 0 and 10, in line with the command
  // case where 12 is out of range, while group 3 goes up to 29h and groups 2 and 6 up to 41h.
  EXPECT_TRUE(Has(UsageOf("nk-dmi-group1"), "nk /s /W [0,10]     : Set Wall Paper\n"));
  const std::string g3 = UsageOf("nk-dmi-group3");
  EXPECT_TRUE(Has(g3, "nk /s /W [0~29h]    : Set Wall Paper\n"));
  EXPECT_TRUE(Has(g3, "nk /s /U [0,1,2,3,4]: Set WWAN Perferred Carrier for UNDP\n"));
}

// With no flag set, none of the range variants of the Set Wall Paper line is printed, though the
// Get line is. The GPS line does appear, so leaving out the WWAN items takes a flag and isn't the
// default.
TEST(DmiUsagePages, TheFlashBlockBoardShowsThemWithEveryFlagClear) {
  ToolRun run("nk-intel");
  run.Keys(" ");
  ASSERT_EQ(run.Run(&NkMain, {"/?"}), 0);
  EXPECT_FALSE(Has(run.out(), "Set Wall Paper"));
  EXPECT_TRUE(Has(run.out(), "nk /s /G [0,1]      : Set GPS Capable Antenna\n"));
  EXPECT_TRUE(Has(run.out(), "nk /g /W  : Get Wall Paper\n"));
}

}  // namespace
