// The item screens of the flash-block menus, one input routine each, as scripted keys
// drive them: what the screen shows, what is stored and that every accepted edit commits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/hex.h"
#include "common/pcid.h"
#include "nk/flashblock/save_file.h"
#include "pcsim/boards/nk_flashblock.h"
#include "tests/nk/nk_menu_session.h"

namespace {

using Bytes = std::vector<uint8_t>;
using nk_test::MenuSession;
namespace key = pit::key;

constexpr uint16_t kSerial = 16, kModel = 32, kUuid = 96, kKeyboard = 176, kChannel = 192,
                   kZoomdeck = 224, kWallpaper = 240, kRevision = 336, kPcid = 496;
constexpr char kAdvance[] = "*ADV";
const std::string kEsc = "\x1b";
const std::string kExit = "\x1b\x1b\x1b";  // out of a screen, the Advance and the Basic Menu

std::string Field(const Bytes& block, uint16_t offset, size_t width) {
  return std::string(block.begin() + offset, block.begin() + offset + static_cast<long>(width));
}

std::string Padded(const std::string& text, size_t width) {
  std::string s = text;
  s.resize(width, '\0');
  return s;
}

// The stored PCID as BuildPcid makes it from the block's items.
bool PcidMatchesItems(const Bytes& block) {
  const std::string pcid = Field(block, kPcid, pit::kPcidLength);
  char sum[2];
  pit::PutHexByte(sum, pit::PcidChecksum(pcid.c_str()));
  return pcid[7] == pit::DigitOrSpace(block[kKeyboard]) &&
         pcid[11] == pit::DigitOrSpace(block[kZoomdeck]) && pcid.substr(2, 2) == std::string(sum, 2);
}

// --- string editor -----------------------------------------------------------------------

struct EditCase {
  const char* what;
  std::string keys;
  std::string stored;  // Serial Number afterwards
  int commits;
};

TEST(NkSerialNumberScreen, StringEditorOverwritesDeletesMovesAndCommitsOnEnter) {
  const std::string del = pit_test::Ext(key::kDel), left = pit_test::Ext(key::kLeft),
                    right = pit_test::Ext(key::kRight);
  const EditCase cases[] = {
      {"Enter alone keeps the value", "\r", "CND9241XQ7", 1},
      {"typing overwrites from the first character", "XY\r", "XYD9241XQ7", 1},
      {"Del deletes at the cursor", del + del + "\r", "D9241XQ7", 1},
      {"Right then type", right + right + right + "Z\r", "CNDZ241XQ7", 1},
      {"Backspace deletes before the cursor", "AB\bC\r", "AC9241XQ7", 1},
      {"Left at the start stays", left + "Q\r", "QND9241XQ7", 1},
      {"ESC stores nothing", "XYZ" + kEsc, "CND9241XQ7", 0},
      {"an emptied text is refused, ESC then leaves",
       del + del + del + del + del + del + del + del + del + del + "\r" + kEsc, "CND9241XQ7", 0},
      {"typing stops at the tenth character", "ABCDEFGHIJKL\r", "ABCDEFGHIJ", 1},
      {"codes above 122 are not typed", "{|}~\r", "CND9241XQ7", 1},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    MenuSession s;
    s.Keys("0\r" + c.keys + kEsc);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(Field(s.block(), kSerial, 10), Padded(c.stored, 10));
    EXPECT_EQ(s.commits(), c.commits);
  }
}

TEST(NkSerialNumberScreen, ScreenAndTheRedrawAfterADeletion) {
  MenuSession s;
  s.Keys("0\r").Look().Ext(key::kDel).Ext(key::kDel).Ext(key::kDel).Look().Keys(kEsc + kEsc);
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(s.Row(0, 1), "Serial Number : [CND9241XQ7]");
  EXPECT_EQ(s.Row(0, 2), "STRING LENGTH : 10");
  EXPECT_EQ(s.Row(0, 4), "Save to EEPROM    : <Enter>");
  EXPECT_EQ(s.Row(0, 5), "Return to Main Menu : <ESC>");
  EXPECT_EQ(s.look(0).column(), 18);
  EXPECT_EQ(s.look(0).row(), 1);
  EXPECT_EQ(s.Row(1, 1), "Serial Number : [9241XQ7]") << "the trailer wiped the old tail";
  EXPECT_EQ(s.look(1).column(), 18);
}

TEST(NkNotebookModelScreen, ShowsTheCatalogueExamplesAndStoresZeroFilled) {
  MenuSession s;
  s.Keys("1\r").Look();
  for (int i = 0; i < 13; ++i) s.Ext(key::kDel);
  s.Keys("Tessaro 6450b\r\x1b");
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(s.Row(0, 1), "Notebook Model       : [Compact 6720s]");
  EXPECT_EQ(s.Row(0, 2), "STRING LENGTH (Max.) : 32");
  EXPECT_EQ(s.Row(0, 5), " Corvane 14 Notebook PC");
  EXPECT_EQ(s.look(0).column(), 25);
  EXPECT_EQ(Field(s.block(), kModel, 32), Padded("Tessaro 6450b", 32));
}

// --- character choice -----------------------------------------------------------------------

struct ChoiceCase {
  const char* what;
  std::string keys;
  uint8_t stored;
};

TEST(NkKeyboardTypeScreen, CharacterChoiceKeepsWithEnterAloneAndRebuildsThePcid) {
  const ChoiceCase cases[] = {
      {"Enter alone keeps the value and still commits", "\r", 1},
      {"a new value", "0\r", 0},
      {"a character outside the set is ignored", "7\r", 1},
      {"Backspace then a value", "\b0\r", 0},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.what);
    MenuSession s;
    s.Keys(std::string(kAdvance) + "0").Keys("\r").Look().Keys(c.keys + kExit);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.Row(0, 1), "Keyboard Type : [1]");
    EXPECT_EQ(s.Row(0, 3), " Selection:");
    EXPECT_EQ(s.Row(0, 4), " [0] Non-Japanese Keyboard");
    EXPECT_EQ(s.look(0).column(), 18);
    EXPECT_EQ(s.block()[kKeyboard], c.stored);
    EXPECT_EQ(s.commits(), 1);
    EXPECT_TRUE(PcidMatchesItems(s.block()));
  }
}

TEST(NkZoomdeckScreen, OnlyTheListedModesAreTaken) {
  for (const ChoiceCase& c : {ChoiceCase{"1 is refused", "1\r", 0}, ChoiceCase{"2 is refused", "2\r", 0},
                              ChoiceCase{"5 is taken", "5\r", 5}}) {
    SCOPED_TRACE(c.what);
    MenuSession s;
    s.Keys(std::string(kAdvance) + "3\r").Look().Keys(c.keys + kExit);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.block()[kZoomdeck], c.stored);
    EXPECT_EQ(s.look(0).column(), 18) << "just inside the bracket";
    EXPECT_TRUE(PcidMatchesItems(s.block()));
  }
}

TEST(NkPlatformRevisionScreen, ThreeHexDigits) {
  MenuSession s;
  s.Keys(std::string(kAdvance) + "A\r").Look().Keys("21a\r" + kExit);
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(s.Row(0, 1), "Platform Revision   : [100]");
  EXPECT_EQ(s.Row(0, 2), "STRING LENGTH  : 3");
  EXPECT_EQ(s.look(0).column(), 24);
  EXPECT_EQ(Field(s.block(), kRevision, 3), std::string("\x02\x01\x0a", 3));
  EXPECT_EQ(Field(s.block(), kPcid + 4, 3), "21A");
}

// --- paged choice -------------------------------------------------------------------------

TEST(NkChannelIdScreen, PgDnAndPgUpTurnThePagesThenTheCodeIsStored) {
  MenuSession s;
  s.Keys(std::string(kAdvance) + "1\r").Look().Ext(key::kPgDn).Look().Ext(key::kPgUp).Look();
  s.Keys("1B\r" + kExit);
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(s.Row(0, 1), "Channel ID Image Configuration : [01]");
  EXPECT_EQ(s.Row(0, 4), "Selection:");
  EXPECT_EQ(s.Row(0, 5), "[00] Generic BTO/CTO                   [0E] China Mobile");
  EXPECT_EQ(s.Row(0, 18), "[0D] T-Mobile                          [1B] Cycle Specific Channel ID#6");
  EXPECT_EQ(s.Row(0, 22), "Save to EEPROM    : <Enter>                 <PgDn> Next page");
  EXPECT_EQ(s.Row(1, 5), "[1C] Cycle Specific Channel ID#7       [1E] Cycle Specific Channel ID#9");
  EXPECT_EQ(s.Row(1, 6), "[1D] Cycle Specific Channel ID#8       [1F] Cycle Specific Channel ID#10");
  EXPECT_EQ(s.Row(1, 7), "") << "page 2 overwrote page 1";
  EXPECT_EQ(s.Row(1, 22), "Save to EEPROM    : <Enter>                 <PgUp> Previous page");
  EXPECT_EQ(s.look(1).column(), 35);
  EXPECT_EQ(s.Row(2, 5), s.Row(0, 5));
  EXPECT_EQ(s.block()[kChannel], 0x1B);
  EXPECT_EQ(s.commits(), 1);
}

TEST(NkChannelIdScreen, LettersQAndIShareThePageKeysAndOutOfRangeCodesAreRefused) {
  MenuSession s;
  s.Keys(std::string(kAdvance) + "1\rQ").Look().Keys("I").Look().Keys("20\r" + kExit);
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(s.Row(0, 5).substr(0, 4), "[1C]");
  EXPECT_EQ(s.Row(1, 5).substr(0, 4), "[00]");
  EXPECT_EQ(s.block()[kChannel], 0x01) << "20h is not a Channel ID";
  EXPECT_EQ(s.commits(), 0);
}

TEST(NkChannelIdScreen, APageKeyWithNoPageToTurnToLeavesTheTypedDigitInPlace) {
  const std::string pgUp = pit_test::Ext(key::kPgUp), pgDn = pit_test::Ext(key::kPgDn);
  struct Case {
    const char* what;
    std::string keys;  // "1" typed, then a page key that has no page to show
  };
  for (const Case& c : {Case{"PgUp on page 1", "1" + pgUp}, Case{"PgDn on page 2", pgDn + "1" + pgDn}}) {
    SCOPED_TRACE(c.what);
    MenuSession s;
    s.Keys(std::string(kAdvance) + "1\r" + c.keys).Look().Keys("B\r" + kExit);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.look(0).column(), 36) << "the cursor stays after the typed digit";
    EXPECT_EQ(s.block()[kChannel], 0x1B);
    EXPECT_EQ(s.commits(), 1);
  }
}

TEST(NkWallpaperScreen, PagesListTheCodesInTwoColumns) {
  MenuSession s;
  s.Keys(std::string(kAdvance) + "4\r").Look().Ext(key::kPgDn).Look().Keys("\r" + kExit);
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(s.Row(0, 1), "Wall Paper :  [0C]");
  EXPECT_EQ(s.Row(0, 2), "Selection:");
  EXPECT_EQ(s.Row(0, 3).substr(0, 14), " [00] Default ");
  EXPECT_EQ(s.Row(0, 3).substr(39, 5), " [1E]");
  EXPECT_EQ(s.Row(0, 21).substr(39, 5), " [30]");
  EXPECT_EQ(s.Row(1, 3).substr(0, 5), " [31]");
  EXPECT_EQ(s.Row(1, 11).substr(39, 5), " [42]");
  EXPECT_EQ(s.Row(1, 12), "");
  EXPECT_EQ(s.block()[kWallpaper], 0x0C);
  EXPECT_EQ(s.commits(), 1) << "Enter alone keeps and commits";
}

// The typing rule of the two-character codes holds as the keys are typed: a first digit
// that starts no code is refused, a first digit empties the second, and the second takes
// only the digits that make a code with the first. Enter takes a complete code.
TEST(NkPagedScreens, TheSecondDigitFollowsTheFirstAsItIsTyped) {
  struct Case {
    const char* what;
    char menuKey;      // "1" Channel ID, "4" Wallpaper
    std::string typed;
    const char* shown;  // the label line after the typed keys
    std::string rest;   // the keys that end the entry
    uint16_t offset;
    uint8_t stored;
    int commits;
  };
  const Case cases[] = {
      {"wallpaper: after 4 only a digit", '4', "4A", "Wall Paper :  [4 ]", "9\r", kWallpaper, 0x49, 1},
      {"wallpaper: after 0 only 0 or C-F", '4', "05", "Wall Paper :  [0 ]", "e\r", kWallpaper, 0x0E, 1},
      {"wallpaper: 1 to 3 take any hex digit", '4', "3f", "Wall Paper :  [3F]", "\r", kWallpaper, 0x3F, 1},
      {"wallpaper: no code starts with 5", '4', "5", "Wall Paper :  [0C]", "\r", kWallpaper, 0x0C, 1},
      {"wallpaper: one digit is no code", '4', "4", "Wall Paper :  [4 ]", "\r" + kEsc, kWallpaper, 0x0C, 0},
      {"channel: no code starts with 2", '1', "2", "Channel ID Image Configuration : [01]", "\r",
       kChannel, 0x01, 1},
      {"channel: 1 takes any hex digit", '1', "1f", "Channel ID Image Configuration : [1F]", "\r",
       kChannel, 0x1F, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuSession s;
    s.Keys(std::string(kAdvance) + c.menuKey + "\r" + c.typed).Look().Keys(c.rest + kExit);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.Row(0, 1), c.shown);
    EXPECT_EQ(s.block()[c.offset], c.stored);
    EXPECT_EQ(s.commits(), c.commits);
  }
}

// --- PCID editor ----------------------------------------------------------------------------

TEST(NkPcidScreen, TheLimitFollowsTheSecondCharacter) {
  MenuSession s;
  s.Keys("7\r").Look().Keys("01" + std::string(20, 'X')).Look().Keys(kEsc + kEsc);
  EXPECT_EQ(s.Run(), 0);
  const std::string stored = Field(pcsim::NkPresetBlock(), kPcid, 25);
  EXPECT_EQ(s.Row(0, 1), "EEPROM DMI String : [" + stored + "]");
  EXPECT_EQ(s.Row(0, 2), "STRING LENGTH         : 25");
  EXPECT_EQ(s.look(0).column(), 22);
  EXPECT_EQ(s.Row(1, 1), "EEPROM DMI String : [01" + std::string(15, 'X') + stored.substr(17) + "]")
      << "typing stopped at the 17th character";
  EXPECT_EQ(s.Row(1, 2), "STRING LENGTH         : 17(18)");
  EXPECT_EQ(s.commits(), 0);
}

TEST(NkPcidScreen, AnInvalidPcidShowsTheMessageAndStoresNothing) {
  MenuSession s;
  s.Keys("7\r").Keys("0530\r").Look().Keys(" " + kEsc);  // version 5, wrong checksum
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(s.Row(0, 1).substr(0, 57), "EEPROM DMI String : [Error<<The input PCID is invalid2>> ");
  EXPECT_EQ(s.block(), pcsim::NkPresetBlock());
  EXPECT_EQ(s.commits(), 0);
}

// --- UUID -------------------------------------------------------------------------------------

TEST(NkUuidScreen, EveryExitCommitsAndOneThenEnterGenerates) {
  {
    MenuSession s;
    s.Keys("3\r").Look().Keys(kEsc + kEsc);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.Row(0, 1), "UUID Number   : [3A915C07E24418B6702DC9058F631EA4]");
    EXPECT_EQ(s.Row(0, 2), "STRING LENGTH : 32");
    EXPECT_EQ(s.Row(0, 4), "Selection:");
    EXPECT_EQ(s.Row(0, 5), "  [1] Generate UUID");
    EXPECT_EQ(s.commits(), 1) << "left with ESC at once, still committed";
    EXPECT_EQ(s.block(), pcsim::NkPresetBlock());
  }
  {
    MenuSession s;
    s.Keys("3\r1").Look().Keys(kEsc + "x1\r").Look().Keys(kEsc + kEsc);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.Row(0, 4), "Selection:1");
    EXPECT_EQ(s.commits(), 1);
    EXPECT_NE(Field(s.block(), kUuid, 16), Field(pcsim::NkPresetBlock(), kUuid, 16));
    EXPECT_EQ(s.Row(1, 1).substr(0, 17), "UUID Number   : [");
    EXPECT_EQ(s.Row(1, 4), "Selection:") << "redrawn after the new UUID";
  }
}

// --- read-out, save and program -----------------------------------------------------------------

TEST(NkReadProductInformation, ShowsTheItemsOfTheBlock) {
  MenuSession s;
  s.Keys("R\r").Look().Keys("x" + kEsc);
  EXPECT_EQ(s.Run(), 0);
  const std::vector<std::string> expected = {
      "Type                     EEPROM Strings",
      std::string(79, '-'),
      "Notebook Model        : [Compact 6720s]",
      "SKU Number            : [KE128ET#ABB]",
      "CTO Localization Code : [LOC#ABB]",
      "Serial Number         : [CND9241XQ7]",
      "UUID Number           : [3A915C7E24418B6702DC958F631EA4]",
      "OS SKU                : [1] System is shipped with Windows Vista",
      "Platform Revision     : [100]",
      "PCID                  : [" + Field(pcsim::NkPresetBlock(), kPcid, 25) + "]",
      "System Board CT Number: [PB0F8KX1A401KP]",
  };
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(s.Row(0, static_cast<int>(i) + 1), expected[i]);
  EXPECT_EQ(s.Row(0, 18), "Press any key to return to Main Menu");
  EXPECT_EQ(s.commits(), 0);
}

TEST(NkSaveAndProgram, RoundTripThroughEepromDat) {
  MenuSession s;
  s.Keys("S\r").Look().Keys("\r");                 // save as EEPROM.DAT
  s.Keys("0\rZZZZZZZZZZ\r");                        // change the Serial Number
  s.Keys("W\r").Look().Keys("\r");                 // program EEPROM.DAT back
  s.Keys(kEsc);
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(s.Row(0, 1), "Save EEPROM to file");
  EXPECT_EQ(s.Row(0, 2), "File Name: [EEPROM.DAT]");
  EXPECT_EQ(s.look(0).column(), 13);
  EXPECT_EQ(s.Row(1, 1), "Program EEPROM from file");
  const std::string file = s.dir().Read("EEPROM.DAT");
  ASSERT_EQ(file.size(), nk::kSaveFileSize);
  EXPECT_EQ(file.substr(0, 5), "CVQ1B");
  EXPECT_EQ(Field(s.block(), kSerial, 10), "CND9241XQ7") << "programmed back from the file";
  EXPECT_EQ(std::string(s.block().begin(), s.block().end()), file.substr(5));
  EXPECT_EQ(s.commits(), 2);
  EXPECT_EQ(s.out(), "");
}

TEST(NkSaveAndProgram, ProgramErrorsAppearOnRow3AndChangeNothing) {
  struct Case {
    const char* file;  // written before the run; nullptr: none
    const char* message;
  };
  for (const Case& c : {Case{nullptr, "ERROR: Not Found File"},
                        Case{"CVQ1X", "ERROR: File Format Error"}}) {
    SCOPED_TRACE(c.message);
    MenuSession s;
    if (c.file) s.dir().Write("EEPROM.DAT", std::string(c.file) + std::string(576, 'x'));
    s.Keys("W\r\r").Look().Keys("x" + kEsc);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.Row(0, 3), std::string(21, ' ') + c.message);
    EXPECT_EQ(s.block(), pcsim::NkPresetBlock());
    EXPECT_EQ(s.commits(), 0);
  }
}

TEST(NkSaveAndProgram, AFileThatCannotBeCreatedEndsTheProgramWithStatus1) {
  MenuSession s;
  s.Keys("S\r");
  for (int i = 0; i < 10; ++i) s.Ext(key::kDel);
  s.Keys("NODIR/A.DAT\r");
  EXPECT_EQ(s.Run(), 1);
  EXPECT_EQ(s.out(), "\nCannot open file \n");
}

}  // namespace
