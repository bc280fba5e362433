// EEPROM.DAT: the raw 256 bytes of the product area, saved over an existing file without
// truncating it and programmed back with the board's own MAC address kept.
#include <gtest/gtest.h>

#include <string>

#include "lorq707/eeprom_file.h"
#include "tests/lorq707/lorq707_board.h"

namespace lorq707_test {
namespace {

using pit_test::Enter;
using pit_test::Esc;

const std::string kSavePrompt =
    "Save EEPROM to file\nFileName: [EEPROM.DAT]\n\nNote: The file will be stored in the current working "
    "directory\n\nSave to File        : <Enter>\nReturn to Main Menu : <ESC>\n";
const std::string kProgramPrompt =
    "Program EEPROM from file\nFileName: [EEPROM.DAT]\n\nNote: The file is read from the current working "
    "directory\n\nSave to EEPROM      : <Enter>\nReturn to Main Menu : <ESC>\n";
const std::string kCanNotOpen = "\n  Error: Can not open file!  \n";

std::string AreaText(Board& b) { return Slice(b.area(), 0, 256); }

TEST(Lorq707EepromFile, SaveWritesExactlyTheImageIntoANewFile) {
  Board b("lorq707-group-n");
  lorq707::Lorq707State& s = b.Start();
  b.Keys(Enter());
  lorq707::SaveEepromDialog(s);
  EXPECT_EQ(b.run().out(), kSavePrompt + "\n EEPROM.DAT created successfully!!\n");
  EXPECT_EQ(b.run().dir().Read("EEPROM.DAT"), AreaText(b));
}

TEST(Lorq707EepromFile, SaveOverALongerFileKeepsItsLengthAndTail) {
  Board b("lorq707-group-n");
  lorq707::Lorq707State& s = b.Start();
  const std::string old(300, 'x');
  b.run().dir().Write("eeprom.dat", old);  // names are found without regard to case
  b.Keys(Enter());
  lorq707::SaveEepromDialog(s);
  EXPECT_EQ(b.run().dir().Read("eeprom.dat"), AreaText(b) + old.substr(256));
}

TEST(Lorq707EepromFile, AnyOtherKeyThanEnterLeavesFileAndStorageAlone) {
  Board b("lorq707-group-n");
  lorq707::Lorq707State& s = b.Start();
  b.machine().log().Enable();
  b.Keys("y\x1b");
  lorq707::SaveEepromDialog(s);
  lorq707::ProgramEepromDialog(s);
  EXPECT_FALSE(b.run().dir().Read("EEPROM.DAT").size());
  EXPECT_EQ(b.run().out(), kSavePrompt + kProgramPrompt);
  EXPECT_EQ(b.Writes(), 0);
}

TEST(Lorq707EepromFile, ACreateThatFailsReportsAndWaitsForAKey) {
  Board b("lorq707-group-n");
  lorq707::Lorq707State& s = b.Start();
  std::filesystem::create_directory(b.run().dir().path() / "EEPROM.DAT");
  b.Keys(Enter() + "k");
  lorq707::SaveEepromDialog(s);
  EXPECT_EQ(b.run().out(), kSavePrompt + kCanNotOpen);
  EXPECT_EQ(b.run().keys_left(), 0u) << "the key after the message is consumed";
}

TEST(Lorq707EepromFile, ProgramCopiesEveryByteButTheBoardsMacAddress) {
  Board source("lorq707-group-i");
  source.area()[0x20] = 0x11;  // another board, another MAC address
  std::string file = AreaText(source);
  file[0] = 'Q';
  Board b("lorq707-group-n");
  const std::string mac = Slice(b.area(), 0x20, 6);
  lorq707::Lorq707State& s = b.Start();
  b.machine().log().Enable();
  b.run().dir().Write("EEPROM.DAT", file);
  b.Keys(Enter());
  lorq707::ProgramEepromDialog(s);
  std::string expected = file;
  expected.replace(0x20, 6, mac);
  EXPECT_EQ(AreaText(b), expected);
  EXPECT_EQ(b.Writes(), 1);
  EXPECT_EQ(b.run().out(), kProgramPrompt) << "programming shows no message";
}

TEST(Lorq707EepromFile, AShortFileReplacesOnlyTheBytesItHolds) {
  Board b("lorq707-group-n");
  const std::vector<uint8_t> before = b.area();
  lorq707::Lorq707State& s = b.Start();
  b.run().dir().Write("EEPROM.DAT", std::string(100, 'S'));
  b.Keys(Enter());
  lorq707::ProgramEepromDialog(s);
  std::vector<uint8_t> expected = before;
  for (size_t i = 0; i < 100; ++i)
    if (i < 0x20 || i >= 0x26) expected[i] = 'S';
  EXPECT_EQ(b.area(), expected);
}

TEST(Lorq707EepromFile, AMissingFileReportsAndChangesNothing) {
  Board b("lorq707-group-n");
  lorq707::Lorq707State& s = b.Start();
  b.machine().log().Enable();
  b.Keys(Enter() + " ");
  lorq707::ProgramEepromDialog(s);
  EXPECT_EQ(b.run().out(), kProgramPrompt + kCanNotOpen);
  EXPECT_EQ(b.Writes(), 0);
  EXPECT_EQ(b.area(), PresetArea("lorq707-group-n"));
}

}  // namespace
}  // namespace lorq707_test
