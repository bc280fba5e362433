// The menus and screens on the virtual screen with scripted keys: the three menus with their
// lines and hidden ways in, one test per editor and per kind of selection screen, and what a
// chosen value does to the stored area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lorq707/item_store.h"
#include "lorq707/ui/item_screens.h"
#include "lorq707/ui/screen_text.h"
#include "lorq707/ui/selection_screens.h"
#include "tests/lorq707/lorq707_board.h"

namespace lorq707_test {
namespace {

using pit_test::Enter;
using pit_test::Esc;
using pit_test::Ext;

// The access codes of this build (lorq707/CMakeLists.txt).
const std::string kSpecial = PIT_LORQ707_SPECIAL_SEQUENCE;
const std::string kAdvance = Ext(pit::key::kF1) + PIT_LORQ707_ADVANCE_SEQUENCE;

const std::string kBanner =
    "********************\n"
    "==========                EEPROM Utility Version 1.4.3               ==========\n";

std::string BasicMenu(bool advanceListed) {
  std::string s = "Basic Menu\n\n<0>: Serial Number\n<1>: NoteBook Model\n<2>: GUID Number\n<3>: UUID Number\n"
                  "<4>: SKU Number\n<5>: CTO Localization Code\n<6>: MAC Address\n<7>: PCID\n"
                  "<8>: System Board CT Number\n\n";
  if (advanceListed) s += "<A>: Advance Menu\n";
  s += "<R>: Read Product Information\n<S>: Save EEPROM to file\n<W>: Program EEPROM from file\n"
       "<ESC>: Exit the program\n\nPlease Enter Your Choice:\n";
  return s;
}

// Rows 6 on: the menu's own lines after the banner and its blank line.
std::string MenuLines(const Board& b, size_t look, int rows) { return b.Rows(look, 6, 5 + rows); }

TEST(Lorq707Menus, BasicMenuListsTheAdvanceMenuOnlyWhileItIsNotHidden) {
  Board open("lorq707-group-a");  // bAdvanceHidden 0
  open.Look().Keys("A").Look().Keys(Esc() + Esc());
  EXPECT_EQ(open.Run(), 0);
  EXPECT_EQ(open.Rows(0, 1, 2), kBanner);
  EXPECT_EQ(MenuLines(open, 0, 19), BasicMenu(true));
  EXPECT_EQ(open.Row(1, 6), "Advance Menu");

  Board hidden("lorq707-group-n");
  hidden.Keys("a").Look().Keys(Esc());
  EXPECT_EQ(hidden.Run(), 0);
  EXPECT_EQ(MenuLines(hidden, 0, 18), BasicMenu(false)) << "A does nothing";
}

TEST(Lorq707Menus, HiddenSequencesOpenTheirMenusAndAWrongKeyEndsTheAttemptSilently) {
  const std::string wrongF1 = Ext(pit::key::kF1) + std::string(PIT_LORQ707_ADVANCE_SEQUENCE).substr(0, 1) + "x";
  const std::string wrongSpecial = kSpecial.substr(0, 2) + "%";
  Board b("lorq707-group-n");
  b.Keys(kAdvance).Look().Keys(Esc()).Look();
  b.Keys(wrongF1).Look();
  b.Keys(kSpecial).Look().Keys(Esc());
  b.Keys(wrongSpecial).Look().Keys(Esc());
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.Row(0, 6), "Advance Menu");
  EXPECT_EQ(b.Row(1, 6), "Basic Menu");
  EXPECT_EQ(b.Row(2, 6), "Basic Menu");
  EXPECT_EQ(b.Row(3, 6), "Special Menu");
  EXPECT_EQ(MenuLines(b, 3, 11),
            "Special Menu\n\n<0>: PCID Revision\n<1>: Platform Revision\n<2>: WWAN Preferred Carrier for UNDP\n"
            "<3>: WWAN Internal Antenna Configuration\n<4>: GPS Capable Antenna Configuration\n"
            "<5>: Warranty Start Date\n<ESC>: Back to Basic Menu\n\nPlease Enter Your Choice:\n");
  EXPECT_EQ(b.Row(4, 6), "Basic Menu");

  Board open("lorq707-group-a");  // F1 counts only while the Advance Menu is hidden
  open.Keys(Ext(pit::key::kF1) + "ZN").Look().Keys(Esc());
  EXPECT_EQ(open.Run(), 0);
  EXPECT_EQ(open.Row(0, 6), "Basic Menu");
}

TEST(Lorq707Menus, AdvanceMenuLinesFollowTheWwanAndVersion4Rules) {
  const std::string head =
      "Advance Menu\n\n<0>: Keyboard Type\n<1>: Channel ID Image Configuration\n<2>: OS SKU\n"
      "<3>: ZoomDeck Mode\n<4>: Wallpaper\n<5>: Data Burning SW Version\n";
  const std::string wwan =
      "<6>: WWAN Preferred Carrier for UNDP\n<7>: WWAN Internal Antenna Configuration\n"
      "<8>: GPS Capable Antenna Configuration\n";
  const std::string middle =
      "<9>: Lumaplex Edition Configuration\n<A>: Platform Revision\n<B>: ODD Configuration\n"
      "<C>: Win 7 Configuration\n";
  const std::string rev4 = "<D>: Image ID\n<E>: e-Star Logo\n";
  const std::string tail = "<ESC>: Back to Basic Menu\n\nPlease Enter Your Choice:\n";

  Board k("lorq707-group-k");  // WWAN items, version-04 items at revision 110
  k.Keys(kAdvance).Look().Keys("6").Look().Keys(Esc() + Esc() + Esc());
  EXPECT_EQ(k.Run(), 0);
  EXPECT_EQ(MenuLines(k, 0, 20), head + wwan + middle + rev4 + tail);
  EXPECT_EQ(k.Row(1, 2), "WWAN Preferred Carrier for UNDP: [0]");

  // Group B: neither; 6 is ignored, D acts although its line is not shown.
  Board b("lorq707-group-b");
  b.Keys("A").Look().Keys("6").Look().Keys("D").Look().Keys(Esc() + Esc() + Esc());
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(MenuLines(b, 0, 15), head + middle + tail);
  EXPECT_EQ(b.Row(1, 6), "Advance Menu");
  EXPECT_EQ(b.Row(2, 2), "Image ID: [0]");
}

TEST(Lorq707Menus, EscLeavesWithColours0And7AndTheOverrideShowsInTheBanner) {
  Board b("lorq707-group-n");
  b.Keys(kAdvance + Esc()).Look().Keys(Esc());
  EXPECT_EQ(b.Run({"/SetZNVer", "9.9.9-T"}), 0);
  EXPECT_EQ(b.Row(0, 2).substr(0, 57), "==========                EEPROM Utility Version 9.9.9-T ");
  EXPECT_EQ(b.run().screen().At(1, 1).attr, 0x07);
  EXPECT_EQ(b.run().screen().Text(), "") << "the screen is cleared at the end";
  EXPECT_EQ(b.run().out(), "") << "menus never reach standard output";
}

TEST(Lorq707Menus, SaveFromTheMenuWritesTheFileAndTheMenuComesBackAtOnce) {
  Board b("lorq707-group-n");
  b.Keys("S\r").Look().Keys(Esc());
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.run().dir().Read("EEPROM.DAT"), Slice(b.area(), 0, 256));
  EXPECT_EQ(b.Row(0, 6), "Basic Menu");
}

// ---- text and hex editors

TEST(Lorq707Editors, SerialNumberScreenAndTheLastPositionTakingFurtherKeys) {
  Board b("lorq707-group-n");
  b.Keys("0").Look().Keys("ABCDEFGHIJKL\r\x1b");
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.Rows(0, 2, 7),
            "Serial Number       : [5CB0217QX4]\nSTRING LENGTH       : 10\n\n\nSave to EEPROM      : <Enter>\n"
            "Return to Main Menu : <ESC>\n");
  EXPECT_EQ(b.run().look(0).column(), 24);
  EXPECT_EQ(Slice(b.area(), 0, 10), "ABCDEFGHIL");
}

TEST(Lorq707Editors, TextKeys) {
  struct Case {
    std::string keys;
    std::string serial;
  };
  const std::string right = Ext(pit::key::kRight), left = Ext(pit::key::kLeft), del = Ext(pit::key::kDel);
  for (const Case& c : std::vector<Case>{
           {"..x", "  x0217QX4"},                          // "." blanks and moves right
           {right + "\b\b", "  B0217QX4"},                  // Backspace blanks and moves left
           {right + right + del + "z", "5C z217QX4"},       // Del blanks and moves right
           {left + "q" + right + right + "w", "qCBw217QX4"},  // nothing left of position 0
           {"ab", "abB0217QX4"}}) {                          // no case change
    Board b("lorq707-group-n");
    b.Keys("0" + c.keys + Enter() + Esc());
    EXPECT_EQ(b.Run(), 0);
    EXPECT_EQ(Slice(b.area(), 0, 10), c.serial) << c.keys;
  }
}

TEST(Lorq707Editors, EnterOnTheModelScreenWritesTheStoredTextBackAndEscWritesNothing) {
  Board b("lorq707-group-n");
  b.machine().log().Enable();
  b.Keys("1\r" "1X\x1b\x1b");
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.area(), PresetArea("lorq707-group-n"));
  EXPECT_EQ(b.Writes(), 1);
}

TEST(Lorq707Editors, CtScreenEditsAtColumn30) {
  Board b("lorq707-group-n");
  b.Keys("8").Look().Keys("Q\r\x1b");
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.Row(0, 2), "System Board CT Number    : [2Y7X4AA3HT0AK1]");
  EXPECT_EQ(b.Row(0, 13), "Save to EEPROM            : <Enter>");
  EXPECT_EQ(b.run().look(0).column(), 30);
  EXPECT_EQ(Slice(b.area(), 0x70, 14), "QY7X4AA3HT0AK1");
}

TEST(Lorq707Editors, GuidEditorTakesHexDigitsOnlyAndSpacesStoreZero) {
  Board b("lorq707-group-n");
  // "g" ignored, "a" stored as 0Ah, "." leaves a space that is stored as 0.
  b.Keys("2").Look().Keys("ga.\r\x1b");
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.Row(0, 2), "GUID Number         : [4C51373037000001]");
  EXPECT_EQ(Slice(b.area(), 0x98, 8), std::string("\xA0\x51\x37\x30\x37\x00\x00\x01", 8));
}

TEST(Lorq707Editors, MacAddressScreen) {
  Board b("lorq707-group-n");
  b.Keys("6").Look().Keys("FF\r\x1b");
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.Rows(0, 2, 3), "LAN MAC Address     : [001F16A2B3C4]\nSTRING LENGTH       : 12\n");
  EXPECT_EQ(b.area()[0x20], 0xFF);
}

TEST(Lorq707Editors, PlatformRevisionFromTheSpecialMenuAdjustsThePcidVersion) {
  Board b("lorq707-group-m");  // version 05 from revision 12 on
  b.Keys(kSpecial + "1" + "110" + Enter() + Esc() + Esc());
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(Slice(b.area(), 0x87, 5), "04110");
  // Left with Esc, the adjustment runs as well.
  Board e("lorq707-group-m");
  e.area()[0x87 + 1] = '4';
  e.Keys(kSpecial + "1" + Esc() + Esc() + Esc());
  EXPECT_EQ(e.Run(), 0);
  EXPECT_EQ(Slice(e.area(), 0x87, 2), "05");
}

// ---- UUID, PCID, Warranty Start Date, Read Product Information

TEST(Lorq707Screens, UuidGeneratedStaysInMemoryAfterEscAndIsWrittenWithTheNextSave) {
  Board b("lorq707-group-i");
  b.Keys("3x1").Look().Keys(Esc() + "0" + Enter() + Esc());
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.Row(0, 2), "UUID Number         : [35434230323137515834345131324235]");
  EXPECT_EQ(b.run().look(0).row(), 11);
  EXPECT_EQ(Slice(b.area(), 0xA0, 16), "5CB0217QX44Q12B5");
}

TEST(Lorq707Screens, PcidScreenShowsTheFormAndItsLength) {
  Board b("lorq707-group-a");
  b.Keys("7").Look().Keys(Esc() + Esc());
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.Rows(0, 2, 3), "PCID                : [01100001200C10000        ]\nSTRING LENGTH       : 17\n");
}

TEST(Lorq707Screens, WarrantyStartDateComesFromTheSecondAreaOnItsGroups) {
  for (const auto& [preset, date] : std::vector<std::pair<std::string, std::string>>{
           {"lorq707-group-q", "20110615"}, {"lorq707-group-n", "20100105"}}) {
    Board b(preset);
    b.Keys(kSpecial + "5").Look().Keys(" \x1b\x1b");
    EXPECT_EQ(b.Run(), 0);
    EXPECT_EQ(b.Rows(0, 2, 6), "Warranty Start Date : [" + date + "]\nSTRING LENGTH       : 8\n\n\n\n");
    EXPECT_EQ(b.Row(0, 7), "Press any key to return to Main Menu");
  }
}

TEST(Lorq707Screens, ReadProductInformation) {
  Board b(pcsim::Lorq707Preset("lorq707-group-n"), [](std::vector<uint8_t>& a) { a[0xF9] = 3; });
  b.Keys("R").Look().Keys(" \x1b");
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.Rows(0, 1, 16),
            "Type                    EEPROM String\n" + std::string(77, '-') +
                "\n"
                "Notebook Model        : [Aurel X6000 Notebook PC         ]\n"
                "SKU Number            : [MR905KT#XQL   ]\n"
                "CTO Localization Code : [XQL]\n"
                "Serial Number         : [5CB0217QX4]\n"
                "GUID Number           : [4C51373037000001]\n"
                "UUID Number           : [5CB0217A9E3411D88001001F16A2B3C4]\n"
                "LAN MAC Address       : [001F16A2B3C4]\n"
                "OS SKU                : Wrong setting in EEprom\n"
                "Platform Revision     : [110]\n"
                "PCID                  : [058C110001300C10000320000]\n"
                "System Board CT Number: [2Y7X4AA3HT0AK1]\n"
                "\n"
                "Press any key to return to Main Menu\n\n");
}

// ---- selection screens

TEST(Lorq707Selections, KeyboardTypeShowsAndStoresTheJapaneseKeyboardAs2) {
  Board b(pcsim::Lorq707Preset("lorq707-group-n"), [](std::vector<uint8_t>& a) { a[0x8F] = 1; });
  b.Keys(kAdvance + "0").Look().Keys("1").Look().Keys(Enter() + Esc() + Esc());
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.Rows(0, 2, 10),
            "Keyboard Type is undefined\n\n   Selections:\n         [0] Non-Japanse Keyboard\n"
            "         [1] Japanse Keyboard\nSet keyboard Type:[0/1]\n\nSave to EEPROM      : <Enter>\n"
            "Return to Main Menu : <ESC>\n");
  EXPECT_EQ(b.run().look(0).column(), 25);
  EXPECT_EQ(b.run().look(0).row(), 7);
  EXPECT_EQ(b.Row(1, 7), "Set keyboard Type:[0/1] 1");
  EXPECT_EQ(b.area()[0x8F], 2);
}

TEST(Lorq707Selections, AChoiceLeftWithEscIsWrittenWithTheNextSave) {
  Board b("lorq707-group-n");
  b.machine().log().Enable();
  b.Keys(kAdvance + "B3\x1b\x1b").Look().Keys("0\r\x1b");
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.Writes(), 1);
  EXPECT_EQ(b.area()[0xF4], 3);
  EXPECT_EQ(b.Row(0, 6), "Basic Menu");
}

TEST(Lorq707Selections, OddWithoutTheVersion4ItemsHasNoValue6) {
  Board b(pcsim::Lorq707Preset("lorq707-group-b"), [](std::vector<uint8_t>& a) { a[0xF4] = 6; });
  b.Keys("AB").Look().Keys("6\r\x1b\x1b");
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.Row(0, 2), "No definition for this system");
  EXPECT_EQ(b.Row(0, 5), "         [0] System with Internal ODD (DVD/BD)");
  EXPECT_EQ(b.Row(0, 11), "Set ODD Configuration:[0-5]");
  EXPECT_EQ(b.area()[0xF4], 6) << "6 cannot be chosen; Enter wrote the area unchanged";

  Board n("lorq707-group-n");
  n.Keys(kAdvance + "B").Look().Keys("6\r\x1b\x1b");
  EXPECT_EQ(n.Run(), 0);
  EXPECT_EQ(n.Row(0, 12), "Set ODD Configuration:[0-6]");
  EXPECT_EQ(n.area()[0xF4], 6);
}

TEST(Lorq707Selections, ZoomdeckMode4NeedsALumaplexEdition) {
  Board b("lorq707-group-n");  // F6h, F7h, FDh = 0, 0, 00h
  b.Keys(kAdvance + "34" + Enter()).Keys("3").Look().Keys(Esc());
  b.Keys("9").Look().Keys("2\r").Keys("3").Look().Keys("\x1b" "9").Look().Keys("\x1b\x1b\x1b");
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.Row(0, 2), "ZoomDeck Mode: [0]") << "4 stored 0, 0 and left FDh at 00h";
  EXPECT_EQ(b.Row(0, 16), "Set ZoomDeck Mode:[0/3/4/5]");
  EXPECT_EQ(b.Row(1, 2), "Lumaplex Edition Configuration has been disabled");
  EXPECT_EQ(b.Row(2, 2), "ZoomDeck Mode: [4]") << "with edition 2, FDh = 21h";
  EXPECT_EQ(b.Row(3, 2), "Lumaplex Edition Configuration: [2]");
  EXPECT_EQ(b.Row(3, 14), "Set Lumaplex :[0/1/2]");
  EXPECT_EQ(Slice(b.area(), 0xF6, 2), std::string(2, '\0'));
  EXPECT_EQ(b.area()[0xFD], 0x21);
}

TEST(Lorq707Selections, LumaplexShowsEdition0ForCode01h) {
  Board b(pcsim::Lorq707Preset("lorq707-group-n"), [](std::vector<uint8_t>& a) { a[0xFD] = 0x01; });
  b.Keys(kAdvance + "9").Look().Keys(Esc() + Esc() + Esc());
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.Row(0, 2), "Lumaplex Edition Configuration: [0]");
}

TEST(Lorq707Selections, ChannelIdTakesAHighDigitOf0Or1ThenAnyHexDigit) {
  struct Case {
    std::string keys;
    uint8_t stored;
  };
  for (const Case& c : std::vector<Case>{{"1F", 0x1F}, {"2", 0x01}, {"057", 0x07}, {"0g", 0x01}, {"1a", 0x1A}}) {
    Board b("lorq707-group-n");
    b.Keys(kAdvance + "1").Look().Keys(c.keys + Enter() + Esc() + Esc() + Esc());
    EXPECT_EQ(b.Run(), 0);
    EXPECT_EQ(b.area()[0xF8], c.stored) << c.keys;
    EXPECT_EQ(b.Row(0, 2), "Channel ID Image Configuration: [01]");
    EXPECT_EQ(b.Row(0, 23), "Set Channel ID Image configuration:[00-1F]");
    EXPECT_EQ(b.run().look(0).column(), 44);
  }
}

// The screen's own spellings of the Channel ID names (other tools spell some of them
// otherwise), in two columns: the second one at column 42.
TEST(Lorq707Selections, ChannelIdListInItsTwoColumns) {
  Board b("lorq707-group-n");
  b.Keys(kAdvance + "1").Look().Keys(Esc() + Esc() + Esc());
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.Row(0, 3), "    Selection:");
  EXPECT_EQ(b.Rows(0, 4, 22),
            "     [00] Generic BTO/CTO                [13] Vodafone Telco\n"
            "     [01] ZN CTO                         [14] Costco\n"
            "     [02] BBY                            [15] Rossignol\n"
            "     [03] Wal-Mart                       [16] Cycle Specific Channel ID #1\n"
            "     [04] MTV/Youth Special Edition      [17] Cycle Specific Channel ID #2\n"
            "     [05] Carphone Warehouse (UK)        [18] Cycle Specific Channel ID #3\n"
            "     [06] Telecom Italia mobil (Italy)   [19] Cycle Specific Channel ID #4\n"
            "     [07] Telefonica (Spain/LA/Brazil)   [1A] Cycle Specific Channel ID #5\n"
            "     [08] Vondafone (Pan European)       [1B] Cycle Specific Channel ID #6\n"
            "     [09] Orange (France/UK/Spain/NL/BG) [1C] Cycle Specific Channel ID #7\n"
            "     [0A] BBY Photo                      [1D] Cycle Specific Channel ID #8\n"
            "     [0B] Verizon                        [1E] Cycle Specific Channel ID #9\n"
            "     [0C] Radio Shack                    [1F] Cycle Specific Channel ID #10\n"
            "     [0D] T-Mobile\n"
            "     [0E] China Mobile\n"
            "     [0F] China Telecom\n"
            "     [10] China Unicom\n"
            "     [11] Beats Special Edition\n"
            "     [12] APJ Telco\n");
}

TEST(Lorq707Selections, WallPaperCodesAndItsTwoPages) {
  struct Case {
    std::string keys;
    uint8_t stored;
  };
  for (const Case& c : std::vector<Case>{{"0B", 0x0C}, {"0C", 0x0C}, {"0E", 0x0E}, {"4D", 0x0C}, {"4C", 0x4C},
                                         {"3f", 0x3F}, {"5", 0x0C}, {"Q4A", 0x4A}}) {
    Board b("lorq707-group-n");  // Wall Paper 0Ch
    b.Keys(kAdvance + "4" + c.keys + Enter() + Esc() + Esc() + Esc());
    EXPECT_EQ(b.Run(), 0);
    EXPECT_EQ(b.area()[0xFA], c.stored) << c.keys;
  }
  Board b(pcsim::Lorq707Preset("lorq707-group-n"), [](std::vector<uint8_t>& a) { a[0xFA] = 0x05; });
  b.Keys(kAdvance + "4").Look().Keys(Ext(pit::key::kPgDn)).Look().Keys("I").Look().Keys(Esc() + Esc() + Esc());
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.Row(0, 2), "Wall Paper is: [05]");
  EXPECT_EQ(b.Row(0, 4).substr(0, 18), "     [00] Default ");
  EXPECT_EQ(b.Row(0, 4).substr(37, 5), "[1E] ") << "the second column at column 38";
  EXPECT_EQ(b.Row(0, 22).substr(0, 10), "     [1D] ");
  EXPECT_EQ(b.Row(0, 22).substr(37, 5), "[30] ");
  EXPECT_EQ(b.Row(0, 23), "Set Wall Paper: [00-30]");
  EXPECT_EQ(b.Row(0, 24), "Save to EEPROM      : <Enter>        <PgDn> Next page");
  EXPECT_EQ(b.Row(1, 4).substr(0, 10), "     [31] ");
  EXPECT_EQ(b.Row(1, 12).substr(37, 4), "[4C]");
  EXPECT_LT(b.Row(1, 13).size(), 37u) << "the right column ends with 4C";
  EXPECT_EQ(b.Row(1, 24), "Save to EEPROM      : <Enter>        <PgUp> Previous page");
  EXPECT_EQ(b.Row(2, 23), "Set Wall Paper: [00-30]") << "the letter I turns back like PgUp";
}

// The command line stores through item_store: each store writes the area once, and nothing
// is shown or read.
TEST(Lorq707ItemStore, EachStoreWritesTheAreaOnceAndShowsNothing) {
  Board b("lorq707-group-n");
  lorq707::Lorq707State& s = b.Start();
  b.machine().log().Enable();
  pit::CopyText(s.aEditBuffer, "AB\0", 3);
  lorq707::StoreGivenText(s, lorq707::area::kCtoCode);
  lorq707::StoreHexText(s, lorq707::area::kWallPaper, "4 ");
  lorq707::StoreZoomdeck(s, {1, 0, lorq707::kLumaplexEdition1});
  lorq707::StoreZoomdeck(s, {1, 1, lorq707::kKeepLumaplex});
  EXPECT_EQ(b.Writes(), 4);
  EXPECT_EQ(Slice(std::vector<uint8_t>(b.area().begin(), b.area().end()), 0x94, 3), "AB ");
  EXPECT_EQ(b.area()[0xFA], 0x40) << "a space counts as 0";
  EXPECT_EQ(b.area()[0xF6], 1);
  EXPECT_EQ(b.area()[0xF7], 1);
  EXPECT_EQ(b.area()[0xFD], lorq707::kLumaplexEdition1) << "kept by the second store";
  EXPECT_EQ(b.run().screen().Text(), "");
}

}  // namespace
}  // namespace lorq707_test
