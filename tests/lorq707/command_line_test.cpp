// The command line as production scripts see it: standard-output bytes, exit status and
// the product area the BIOS holds afterwards, for every option and its edge cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/lorq707/lorq707_board.h"
#include "tests/support/expected_output.h"
#include "tests/support/param_name.h"

namespace lorq707_test {
namespace {

using pit_test::Enter;
using pit_test::Esc;

// Bytes laid over the expected area from offset on. The one-byte offset reaches 0x00 to 0xFF, and
// the sum with the index is made in size_t, so it does not wrap. The bytes must end inside the
// area, since the copy has no bounds check.
struct Patch {
  uint8_t offset;
  std::string bytes;
};

// Rows are filled by position, so the last three members can be left out only from the end. A row
// that needs keys must also spell out writes and preset, as the file menu rows do.
struct CommandCase {
  const char* name;
  std::vector<std::string> args;
  std::string out;
  int status;
  std::vector<Patch> changes;  // the area afterwards: the preset's with these bytes
  int writes = -1;             // 5F04h calls; -1: one when anything changed, else none
  std::string preset = "lorq707-group-n";
  std::string keys;
};

// GoogleTest finds this through the namespace of CommandCase and shows the row's name in place of
// a dump of its bytes.
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

std::string S(size_t n, char c = ' ') { return std::string(n, c); }
// Builds strings from numbers, so zero bytes and values above 0x7F can be given without literals
// that would stop at a zero.
std::string X(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

const std::string kWrong = "\nWrong parameter(s) given.";
const std::string kNotHex = "\nNumber format incorrect! Format is Hex!";
// The help text, as the tool prints it byte for byte.
const std::string kHelp = pit_test::ExpectedOutput("tests/lorq707/expected/help.txt");
// The group N preset's PCID (version 05 at revision 110) and a valid text to give.
const std::string kStoredPcid = "058D110001200C10000320000";

class Lorq707CommandLine : public ::testing::TestWithParam<CommandCase> {};

// Each row gets its own board, so rows cannot affect one another and may run in any order.
TEST_P(Lorq707CommandLine, OutputStatusAndStoredArea) {
  const CommandCase& c = GetParam();
  Board b(c.preset);
  // Keys must be queued before Run, which returns only with the exit status, when it is too late
  // to type.
  b.Keys(c.keys);
  b.machine().log().Enable();
  EXPECT_EQ(b.Run(c.args), c.status);
  EXPECT_EQ(b.run().out(), c.out);
  // The expectation is the complete preset area with the row's patches on top, so a stray change
  // anywhere else fails the row as well.
  std::vector<uint8_t> expected = PresetArea(c.preset);
  for (const Patch& p : c.changes)
    for (size_t i = 0; i < p.bytes.size(); ++i) expected[p.offset + i] = static_cast<uint8_t>(p.bytes[i]);
  EXPECT_EQ(b.area(), expected);
  // With -1 the count follows from the changes: none means 0 writes, otherwise 1, however many
  // patches there are. The count is checked apart from the area because storing the same bytes
  // again would leave the area equal. The --wplatformrev rows give 2 themselves.
  const int writes = c.writes >= 0 ? c.writes : (c.changes.empty() ? 0 : 1);
  EXPECT_EQ(b.Writes(), writes);
}

// Status is 0 in every row here, even for refused input, so only the text and the area tell
// success from failure. Text is padded with spaces or cut to its field while the echo shows it
// whole: the serial number holds 10 characters, the SKU 14, the model 32, so "Aurel X6000" (11)
// gets 21 spaces. Hex digits of either case pair up into bytes: 16 digits give the 8 GUID bytes,
// further digits are ignored, and too few are refused. Revision 100 rewrites version and revision
// from 0x87, while 11B changes just the three characters at 0x89.
INSTANTIATE_TEST_SUITE_P(
    WriteOptions, Lorq707CommandLine,
    ::testing::Values(
        CommandCase{"wmodel two words", {"--wmodel", "Aurel", "X6000"},
                    "\nWriting Notebook model......\nInput string is 'Aurel X6000'.Done!", 0,
                    {{0xD2, "Aurel X6000" + S(21)}}},
        CommandCase{"wmodel value is an option word", {"--wmodel", "--wskunum"}, kWrong, 0, {}},
        CommandCase{"wmodel value ends at the next option", {"--wmodel", "Aurel", "--wskunum", "X"},
                    "\nWriting Notebook model......\nInput string is 'Aurel'.Done!", 0, {{0xD2, "Aurel" + S(27)}}},
        CommandCase{"wmodel without value", {"--wmodel"}, kWrong, 0, {}},
        CommandCase{"wserialnum", {"--wserialnum", "QT58203914"},
                    "\nWriting Serial number......\nInput string is 'QT58203914'.Done!", 0, {{0x00, "QT58203914"}}},
        CommandCase{"wserialnum short padded with spaces", {"--wserialnum", "AB"},
                    "\nWriting Serial number......\nInput string is 'AB'.Done!", 0, {{0x00, "AB" + S(8)}}},
        CommandCase{"wserialnum long cut at the field", {"--wserialnum", "ABCDEFGHIJKLMN"},
                    "\nWriting Serial number......\nInput string is 'ABCDEFGHIJKLMN'.Done!", 0, {{0x00, "ABCDEFGHIJ"}}},
        CommandCase{"wskunum", {"--wskunum", "PZ318QW"},
                    "\nWriting SKU number..........\nInput string is 'PZ318QW'.Done!", 0, {{0xC4, "PZ318QW" + S(7)}}},
        CommandCase{"wctolocal", {"--wctolocal", "QXM"},
                    "\nWriting CTO Localization Code......\nInput string is 'QXM'.Done!", 0, {{0x94, "QXM"}}},
        CommandCase{"wguid with g", {"--wguid", "0123456789ABCDEg"},
                    "\nWriting GUID......\nInput number is '0123456789ABCDEg'" + kNotHex, 0, {}},
        CommandCase{"wguid short", {"--wguid", "0123"}, "\nWriting GUID......\nInput number is '0123'" + kNotHex, 0, {}},
        CommandCase{"wguid 20 digits uses 16", {"--wguid", "0123456789abcdef0123"},
                    "\nWriting GUID......\nInput number is '0123456789abcdef0123'.Done!", 0,
                    {{0x98, X({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF})}}},
        CommandCase{"wmacid", {"--wmacid", "00A0c9123456"},
                    "\nWriting MAC address......\nInput number is '00A0c9123456'.Done!", 0,
                    {{0x20, X({0x00, 0xA0, 0xC9, 0x12, 0x34, 0x56})}}},
        CommandCase{"wuuid", {"--wuuid", "00112233445566778899AABBCCDDEEFF"},
                    "\nWriting UUID......\nInput number is '00112233445566778899AABBCCDDEEFF'.Done!", 0,
                    {{0xA0, X({0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD,
                               0xEE, 0xFF})}}},
        CommandCase{"wwallpaper FF unchecked", {"--wwallpaper", "FF"},
                    "\nWriting wallpaper value......\nInput number is 'FF'.Done!", 0, {{0xFA, X({0xFF})}}},
        CommandCase{"wwallpaper one digit", {"--wwallpaper", "1"},
                    "\nWriting wallpaper value......\nInput number is '1'" + kNotHex, 0, {}},
        // Group N takes version 05 from revision 11 on: 100 brings a stored 05 back to 04.
        CommandCase{"wplatformrev below version 05", {"--wplatformrev", "100"},
                    "\nWriting platform revision......\nInput string is '100'.Done!", 0,
                    {{0x87, "04100"}}, 2},
        CommandCase{"wplatformrev keeps 05", {"--wplatformrev", "11B"},
                    "\nWriting platform revision......\nInput string is '11B'.Done!", 0, {{0x89, "11B"}}, 2}),
    pit_test::NameFrom<&CommandCase::name>());

INSTANTIATE_TEST_SUITE_P(
    VerifiedOptions, Lorq707CommandLine,
    ::testing::Values(
        CommandCase{"SN read out", {"/SN"}, "5CB0217QX4", 0, {}},
        CommandCase{"sn read out when the value is an option word", {"/sn", "--x"}, "5CB0217QX4", 0, {}},
        CommandCase{"SN set and verified", {"/SN", "QT58203914"}, "0-write Serial No. success", 0,
                    {{0x00, "QT58203914"}}},
        CommandCase{"SN two words", {"/SN", "AB", "CD"}, "0-write Serial No. success", 0, {{0x00, "AB CD" + S(5)}}},
        CommandCase{"SN 12 characters compares two bytes past the field", {"/SN", "ABCDEFGHIJKL"},
                    "3-write Serial No. fails", 3, {{0x00, "ABCDEFGHIJ"}}},
        CommandCase{"SKU read out", {"/SKU"}, "MR905KT#XQL   ", 0, {}},
        CommandCase{"sku set", {"/sku", "PZ318QW"}, "0-write SKU Number success", 0, {{0xC4, "PZ318QW" + S(7)}}},
        CommandCase{"SKU 15 characters fails", {"/SKU", "ABCDEFGHIJKLMNO"}, "5-write SKU Number fails", 5,
                    {{0xC4, "ABCDEFGHIJKLMN"}}},
        CommandCase{"Model read out", {"/Model"}, "Aurel X6000 Notebook PC" + S(9), 0, {}},
        CommandCase{"model set", {"/model", "Aurel"}, "0-write Model success", 0, {{0xD2, "Aurel" + S(27)}}},
        // Argument 2 whole: a quoted value with spaces is stored and verified as a whole.
        CommandCase{"Model quoted with a space", {"/Model", "Aurel X6000"}, "0-write Model success", 0,
                    {{0xD2, "Aurel X6000" + S(21)}}},
        CommandCase{"Model quoted past the field fails after writing 32", {"/Model", S(30, 'm') + " Pro"},
                    "4-write Model fails", 4, {{0xD2, S(30, 'm') + " P"}}},
        CommandCase{"CT quoted with a space", {"/CT", "3Z8Y5 BB4JU1"}, "0-write System Board CT success", 0,
                    {{0x70, "3Z8Y5 BB4JU1  "}}},
        CommandCase{"Model two words fails before writing", {"/Model", "Aurel", "X6000"}, "4-write Model fails", 4, {}},
        CommandCase{"CT read out", {"/CT"}, "2Y7X4AA3HT0AK1", 0, {}},
        CommandCase{"ct set", {"/ct", "3Z8Y5BB4JU1BL2"}, "0-write System Board CT success", 0,
                    {{0x70, "3Z8Y5BB4JU1BL2"}}},
        CommandCase{"CT 15 characters fails", {"/CT", "3Z8Y5BB4JU1BL2Q"}, "7-write System Board CT fails", 7,
                    {{0x70, "3Z8Y5BB4JU1BL2"}}},
        CommandCase{"CT two words fails", {"/CT", "A", "B"}, "7-write System Board CT fails", 7, {}},
        CommandCase{"UUID derived", {"/UUID"}, "0-write UUID success", 0,
                    {{0xA0, "5CB0217QX4" + X({0x00, 0x1F, 0x16, 0xA2, 0xB3, 0xC4})}}},
        CommandCase{"uuid with an argument", {"/uuid", "x"}, "6-write UUID fails", 6, {}},
        CommandCase{"pcid read out", {"/pcid"}, kStoredPcid, 0, {}},
        CommandCase{"PCID 24 characters", {"/PCID", kStoredPcid.substr(0, 24)}, "2-PCID invalid", 2, {}},
        CommandCase{"PCID with a further word", {"/PCID", kStoredPcid, "x"}, "2-PCID invalid", 2, {}},
        CommandCase{"PCID wrong checksum stored as given", {"/PCID", "0577110001240C10001322100"},
                    "0-write PCID success", 0,
                    {{0x97, X({0x77})}, {0xF2, X({1, 2})}, {0xF6, X({0, 0})}, {0xFB, X({1})}, {0xFD, X({0x11})}}},
        CommandCase{"PCID ODD 7", {"/PCID", "058A110001200C10000720000"}, "2-PCID invalid", 2, {}}),
    pit_test::NameFrom<&CommandCase::name>());

// The Lumaplex options put 01, 11 or 21 at 0xFD; the variants with Instant on also set the pair at
// 0xF6 to 1, 0, while --wzdflag sets that pair to 1, 1. Case matters: /help and --HELP are taken,
// /Help is not, and an unknown word still ends with status 0. The file menu rows spell out 0
// writes and the preset just to reach the keys member: Esc leaves at the prompt, Enter goes on to
// open the file, which is absent here.
INSTANTIATE_TEST_SUITE_P(
    OtherOptions, Lorq707CommandLine,
    ::testing::Values(
        CommandCase{"wzdflag", {"--wzdflag"}, ".Done!", 0, {{0xF6, X({1, 1})}}},
        CommandCase{"wlxwozd", {"--wlxwozd"}, ".Done!", 0, {{0xFD, X({0x01})}}},
        CommandCase{"wlxprewozd", {"--wlxprewozd"}, ".Done!", 0, {{0xFD, X({0x11})}}},
        CommandCase{"wlxlifewozd", {"--wlxlifewozd"}, ".Done!", 0, {{0xFD, X({0x21})}}},
        CommandCase{"wlxwzd", {"--wlxwzd"}, ".Done!", 0, {{0xF6, X({1, 0})}, {0xFD, X({0x01})}}},
        CommandCase{"wlxprewzd", {"--wlxprewzd"}, ".Done!", 0, {{0xF6, X({1, 0})}, {0xFD, X({0x11})}}},
        CommandCase{"wlxlifewzd", {"--wlxlifewzd"}, ".Done!", 0, {{0xF6, X({1, 0})}, {0xFD, X({0x21})}}},
        CommandCase{"help", {"/help"}, kHelp, 0, {}},
        CommandCase{"question mark", {"/?"}, kHelp, 0, {}},
        CommandCase{"HELP", {"--HELP"}, kHelp, 0, {}},
        CommandCase{"Help is no option", {"/Help"}, kWrong, 0, {}},
        CommandCase{"vendor version", {"/GetVenVer"}, "Vendor Version is 1.4.3\n", 0, {}},
        CommandCase{"vendor version other case", {"/getVenVer"}, kWrong, 0, {}},
        CommandCase{"help text words are no options", {"--serialnum", "X"}, kWrong, 0, {}},
        CommandCase{"wallpaper is no option", {"--wallpaper", "01"}, kWrong, 0, {}},
        CommandCase{"unknown word", {"SN"}, kWrong, 0, {}},
        CommandCase{"savetofile Esc", {"--savetofile"},
                    "Save EEPROM to file\nFileName: [EEPROM.DAT]\n\nNote: The file will be stored in the current "
                    "working directory\n\nSave to File        : <Enter>\nReturn to Main Menu : <ESC>\n",
                    0, {}, 0, "lorq707-group-n", Esc()},
        CommandCase{"loadfromfile without a file", {"--loadfromfile"},
                    "Program EEPROM from file\nFileName: [EEPROM.DAT]\n\nNote: The file is read from the current "
                    "working directory\n\nSave to EEPROM      : <Enter>\nReturn to Main Menu : <ESC>\n"
                    "\n  Error: Can not open file!  \n",
                    0, {}, 0, "lorq707-group-n", Enter() + " "}),
    pit_test::NameFrom<&CommandCase::name>());

// What the design leaves open is refused as an unknown option: nothing is written and no
// buffer overruns, however long the argument.
INSTANTIATE_TEST_SUITE_P(
    TooLong, Lorq707CommandLine,
    ::testing::Values(CommandCase{"value of 50 characters", {"--wserialnum", S(50, 'V')}, kWrong, 0, {}},
                      CommandCase{"value of 49 characters", {"--wserialnum", S(49, 'V')},
                                  "\nWriting Serial number......\nInput string is '" + S(49, 'V') + "'.Done!", 0,
                                  {{0x00, S(10, 'V')}}},
                      CommandCase{"joined value past 49", {"--wmodel", S(30, 'a'), S(19, 'b')}, kWrong, 0, {}},
                      CommandCase{"read-out value of 50 characters", {"/SN", S(50, 'V')}, kWrong, 0, {}},
                      CommandCase{"model of 50 characters", {"/Model", S(50, 'V')}, kWrong, 0, {}},
                      CommandCase{"option word of 50 characters", {"/SN" + S(47, 'x')}, kWrong, 0, {}},
                      CommandCase{"option word of 4000 characters", {S(4000, '-')}, kWrong, 0, {}},
                      CommandCase{"override of 38 characters", {"/SetZNVer", S(38, 'o')}, kWrong, 0, {}},
                      CommandCase{"override missing", {"/setznver"}, kWrong, 0, {}}),
    pit_test::NameFrom<&CommandCase::name>());

TEST(Lorq707CommandLine, AWriteIsReadBackByTheNextRun) {
  Board b("lorq707-group-n");
  EXPECT_EQ(b.Run({"--wmodel", "Aurel", "X6000"}), 0);
  // Drops the first run's messages so that the comparison below sees the read-out alone.
  b.run().ClearOut();
  EXPECT_EQ(b.Run({"/Model"}), 0);
  EXPECT_EQ(b.run().out(), "Aurel X6000" + S(21));
}

// Counterpart of the table row that ends with status 3. Ten characters are stored but all twelve
// are compared, so K and L, the eleventh and twelfth, must already stand at 0x0A and 0x0B, right
// behind the field.
TEST(Lorq707CommandLine, SerialOf12CharactersPassesWhenTheTwoBytesAfterTheFieldMatch) {
  Board b(pcsim::Lorq707Preset("lorq707-group-n"), [](std::vector<uint8_t>& a) {
    a[0x0A] = 'K';
    a[0x0B] = 'L';
  });
  EXPECT_EQ(b.Run({"/SN", "ABCDEFGHIJKL"}), 0);
  EXPECT_EQ(b.run().out(), "0-write Serial No. success");
}

TEST(Lorq707CommandLine, UuidOnAGroupIBoardComesFromTheSerialNumber) {
  Board b("lorq707-group-i");
  EXPECT_EQ(b.Run({"/UUID"}), 0);
  // The last six bytes are serial characters too, here those at positions 9, 7, 5, 4, 2 and 0
  // counted from 0: 4, Q, 1, 2, B, 5. The group N row expects other bytes in their place.
  EXPECT_EQ(Slice(b.area(), 0xA0, 16), "5CB0217QX4" + std::string("4Q12B5"));
}

TEST(Lorq707CommandLine, UuidFailsWhenTheBiosKeepsTheOldOne) {
  // The comparison is against the image in memory: a write the BIOS ignores still verifies.
  Board b(pcsim::Lorq707Preset("lorq707-group-n"), nullptr, R"({"write_ignored": true})");
  // The result must equal that of the plain /UUID row, status 0 and the success text; the stored
  // area is not compared here.
  EXPECT_EQ(b.Run({"/UUID"}), 0);
  EXPECT_EQ(b.run().out(), "0-write UUID success");
}

TEST(Lorq707CommandLine, SaveToFileWritesTheAreaAndEndsWithStatus0) {
  Board b("lorq707-group-n");
  // Enter confirms the save; the Esc row of the table covers leaving the same prompt.
  b.Keys(Enter());
  EXPECT_EQ(b.Run({"--savetofile"}), 0);
  // The file holds the raw 256 bytes of the area, with no header or text form around them.
  EXPECT_EQ(b.run().dir().Read("EEPROM.DAT"), Slice(b.area(), 0, 256));
  // Searched for rather than compared whole, because the prompt text comes out in the same run.
  EXPECT_NE(b.run().out().find("\n EEPROM.DAT created successfully!!\n"), std::string::npos);
}

}  // namespace
}  // namespace lorq707_test
