// The DMI engine's menus and item screens as the operator sees them: the Basic and Advance
// Menus by board, the ways between them, the screens' values read from the structures and
// their writes, and the PCID screen's messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/hex.h"
#include "common/pcid.h"
#include "nk/menu_input.h"
#include "pcsim/boards/nk_dmi.h"
#include "pcsim/firmware/smbios.h"
#include "pcsim/machine_dir.h"
#include "tests/nk/nk_menu_session.h"
#include "tests/nk/dmi_bench.h"
#include "tests/support/param_name.h"

namespace {

using dmi_test::Board;
using dmi_test::OfType;
using nk_test::MenuSession;
using pcsim::SmbiosStructure;

// The Basic Menu fills rows 6 to 24: BasicRows gives 19 entries, so its last one, the prompt,
// lands on 6 + 18 = 24.
constexpr int kPromptRow = 24;
const std::string kHidden = nk::kHiddenSequence;

// The byte at the offset is not text but the number of a string in the structure's string set,
// counted from 1. The offset counts from the start of the structure, header included: 7 in type 1
// is the serial number.
std::string StringAt(pcsim::Machine& m, uint8_t type, uint8_t offset) {
  const SmbiosStructure s = OfType(m, type);
  return s.String(s.formatted[offset]);
}

// Rows 6 to 24 of a menu screen: the title and what follows it.
std::vector<std::string> MenuRows(const host::VirtualScreen& s) {
  std::vector<std::string> rows;
  // Blank rows between items are kept, so a comparison checks the spacing too. Only the blank rows
  // at the end are dropped, which makes back() the prompt row.
  for (int r = 6; r <= kPromptRow; ++r) rows.push_back(s.RowText(r));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// ---- the Basic Menu

struct BasicMenuCase {
  const char* preset;
  // The whole menu from the title down, as BasicRows builds it.
  std::vector<std::string> rows;
};

// Shown in the test list in place of the row's bytes.
void PrintTo(const BasicMenuCase& c, std::ostream* os) { *os << c.preset; }

class DmiBasicMenu : public ::testing::TestWithParam<BasicMenuCase> {};

TEST_P(DmiBasicMenu, ListsTheCtItemAndTheAdvanceMenuByTheBoardsFlags) {
  MenuSession run(GetParam().preset);
  // Keys and looks are queued first and Run plays them in order. Look 0 is therefore the opening
  // screen, and the Esc after it ends the program from the Basic Menu.
  run.Look().Keys("\x1b");
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Row(0, 2), "******************===============           EEPROM Utility Version 1.3.6");
  EXPECT_EQ(MenuRows(run.look(0)), GetParam().rows);
}

// Items that are not listed leave blank rows, so the menu keeps 19 rows for every pair of flags.
// With or without the CT item and "<A>", "<R>" is entry 13 and stands on screen row 19.
std::vector<std::string> BasicRows(bool ct, bool advance) {
  std::vector<std::string> rows = {"Basic Menu", "", "<0>  Serial Number", "<1>  Notebook Model", "",
                                   "<3>  UUID Number", "<4>  SKU Number", "<5>  CTO Localization Code", "",
                                   "<7>  PCID"};
  if (ct) {
    rows.insert(rows.end(), {"<8>  System Board CT Number", ""});
  } else {
    rows.insert(rows.end(), {"", ""});
  }
  // A hidden Advance Menu leaves its row blank instead of closing the gap.
  rows.push_back(advance ? "<A>  Advance Menu" : "");
  rows.insert(rows.end(), {"<R>  Read Product Information", "<S>  Save EEPROM to file",
                           "<W>  Program EEPROM from file", "<ESC> Exit the program", "", "Please Enter Your Choice:"});
  return rows;
}

// Groups 1 and 2 list "<A>" without the CT item, group 6 has the CT item and hides the Advance
// Menu, and group 5 shows neither.
INSTANTIATE_TEST_SUITE_P(Boards, DmiBasicMenu,
                         ::testing::Values(BasicMenuCase{"nk-dmi-group1", BasicRows(false, true)},
                                           BasicMenuCase{"nk-dmi-group2", BasicRows(false, true)},
                                           BasicMenuCase{"nk-dmi-group6", BasicRows(true, false)},
                                           BasicMenuCase{"nk-dmi-group5", BasicRows(false, false)}),
                         pit_test::NameFrom<&BasicMenuCase::preset>());

TEST(DmiBasicMenu, ShowsTheVersionOverride) {
  MenuSession run("nk-dmi-group6");
  run.Look().Keys("\x1b");
  // The option does not end the run: its message goes to the program's output, then the menu opens
  // with the new text in the title in place of 1.3.6.
  ASSERT_EQ(run.Run({"/SetZNVer", "ZN-2.0"}), 0);
  EXPECT_EQ(run.out(), "\nSet ZN Version Success.\n");
  EXPECT_EQ(run.Row(0, 2), "******************===============           EEPROM Utility Version ZN-2.0");
}

// ---- the Advance Menu

const std::string kAdvanceTitle = "Advance Menu";

TEST(DmiAdvanceMenu, OpensWithAWhereListedAndWithTheHiddenSequenceOnlyWhereNot) {
  MenuSession g1("nk-dmi-group1");  // listed
  // The first Esc goes back to the Basic Menu, where the hidden sequence is tried, and the last
  // one ends the program.
  g1.Keys("A\r").Look().Keys("\x1b").Keys(kHidden).Look().Keys("\x1b");
  ASSERT_EQ(g1.Run(), 0);
  EXPECT_EQ(g1.Row(0, 6), kAdvanceTitle);
  EXPECT_EQ(g1.Row(1, 6), "Basic Menu");  // the sequence does nothing where "<A>" is listed

  MenuSession g6("nk-dmi-group6");  // hidden
  // "A" and Enter must leave the Basic Menu up for look 0. The sequence then opens the Advance
  // Menu, so two Escs are needed to get out: one back to the Basic Menu and one to exit.
  g6.Keys("A\r").Look().Keys(kHidden).Look().Keys("\x1b\x1b");
  ASSERT_EQ(g6.Run(), 0);
  EXPECT_EQ(g6.Row(0, 6), "Basic Menu");
  EXPECT_EQ(g6.Row(1, 6), kAdvanceTitle);
}

struct AdvanceCase {
  const char* preset;
  bool hidden;  // the Advance Menu opens with the hidden sequence
  std::vector<std::string> rows;  // below the title
  // A selection of the listed keys, not all of them. Each key here and in the refused string gets
  // a look of its own.
  std::string taken;     // keys the prompt echoes
  std::string refused;   // keys it does not
};

// Shown in the test list in place of the row's bytes.
void PrintTo(const AdvanceCase& c, std::ostream* os) { *os << c.preset; }

class DmiAdvanceMenu : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(DmiAdvanceMenu, ListsAndTakesTheItemsOfTheBoardsClassAndVersion) {
  const AdvanceCase& c = GetParam();
  MenuSession run(c.preset);
  const std::string open = c.hidden ? kHidden : "A\r";
  run.Keys(open).Look();
  // The backspace clears the echoed key, so the next key meets an empty prompt. Refused keys need
  // none because they leave nothing behind.
  for (const char k : c.taken) run.Keys(std::string(1, k)).Look().Keys("\b");
  for (const char k : c.refused) run.Keys(std::string(1, k)).Look();
  run.Keys("\x1b\x1b");
  ASSERT_EQ(run.Run(), 0);
  std::vector<std::string> rows = MenuRows(run.look(0));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], kAdvanceTitle);
  // The title and the blank row below it go, since AdvanceRows begins at item "<0>".
  rows.erase(rows.begin(), rows.begin() + 2);
  EXPECT_EQ(rows, c.rows);
  const std::string prompt = "Please Enter Your Choice:";
  // Look 0 is the menu itself, so the keys begin at look 1, in the order they were queued. For
  // group 1 the six taken keys are looks 1 to 6 and the two refused ones 7 and 8.
  size_t look = 1;
  // The prompt is found as the last row with text because its row varies: it is on row 23 for
  // group 1, which has the WWAN items but no Image ID, and on row 24 for the other boards tested.
  for (const char k : c.taken) EXPECT_EQ(MenuRows(run.look(look++)).back(), prompt + k) << k;
  for (const char k : c.refused) EXPECT_EQ(MenuRows(run.look(look++)).back(), prompt) << k;
}

const std::vector<std::string> kWwanRows = {"<6>  WWAN preferred Carrier for UNDP",
                                            "<7>  WWAN Internal Antenna Configuration",
                                            "<8>  GPS Capable Antenna Configuration"};

// Each flag adds its item: the e-Star logo shares the row of "<0>", while Image ID takes a row of
// its own.
std::vector<std::string> AdvanceRows(bool eStar, bool wwan, bool imageId) {
  std::vector<std::string> rows = {eStar ? "<0>  Keyboard Type                             <E>  e-Star Logo"
                                         : "<0>  Keyboard Type",
                                   "<1>  Channel ID Image Configuration", "<2>  OS SKU", "<3>  ZoomDeck Mode",
                                   "<4>  Wallpaper", "<5>  Data Burning SW Version"};
  if (wwan) {
    rows.insert(rows.end(), kWwanRows.begin(), kWwanRows.end());
  } else {
    // Four blank rows replace the three WWAN items, so "<9>" stands one row lower than on a board
    // that lists them.
    rows.insert(rows.end(), {"", "", "", ""});
  }
  rows.insert(rows.end(), {"<9>  Lumaplex Edition Configuration", "<A>  Platform Revision", "<B>  ODD Configuration",
                           "<C>  Win 7 Configuration"});
  if (imageId) rows.push_back("<D>  Image ID");
  rows.insert(rows.end(), {"<ESC> Back to Basic Menu", "", "Please Enter Your Choice:"});
  return rows;
}

// The refused keys belong to items missing from the board's rows: 6 to 8 without WWAN, D without
// Image ID, E without the e-Star logo. Group 6 lists every item and has nothing to refuse.
INSTANTIATE_TEST_SUITE_P(
    Boards, DmiAdvanceMenu,
    ::testing::Values(AdvanceCase{"nk-dmi-group1", false, AdvanceRows(false, true, false), "0189AC", "DE"},
                      AdvanceCase{"nk-dmi-group2", false, AdvanceRows(false, false, false), "0159BC", "678DE"},
                      AdvanceCase{"nk-dmi-group5", true, AdvanceRows(false, true, true), "68D", "E"},
                      AdvanceCase{"nk-dmi-group6", true, AdvanceRows(true, true, true), "DE", ""}),
    pit_test::NameFrom<&AdvanceCase::preset>());

// ---- item screens

// A string screen: its label line and information line; a typed value is written as the
// one string, alone (the stored PCID is not rebuilt).
TEST(DmiScreens, StringScreensShowTheirLinesAndWriteTheStringAlone) {
  struct Case {
    const char* what;
    const char* openKey;
    const char* typed;  // nullptr: left with Esc
    const char* labelLine;
    int infoRow;
    const char* infoLine;
    int type, stringField;  // where the typed value is stored
  };
  const Case cases[] = {
      {"Serial Number", "0\r", "SN-0000001", "Serial Number : [CND006Q7X1]", 2, "STRING LENGTH : 10", 1, 7},
      {"CT Number without spaces", "8\r", nullptr, "System Board CT Number : [PB0F8KX1A401KP]", 4,
       "Format: CAAAARRSSWWXXX", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuSession run("nk-dmi-group6");
    run.Keys(c.openKey).Look().Keys(c.typed ? std::string(c.typed) + "\r\x1b" : std::string("\x1b\x1b"));
    ASSERT_EQ(run.Run(), 0);
    EXPECT_EQ(run.Row(0, 1), c.labelLine);
    EXPECT_EQ(run.Row(0, c.infoRow), c.infoLine);
    if (!c.typed) continue;
    EXPECT_EQ(StringAt(run.machine(), c.type, c.stringField), c.typed);
    int sets = 0;
    for (const pcsim::CallRecord& r : run.machine().log().records())
      if (r.kind == pcsim::CallRecord::Kind::kFarCall && r.args[0] == 0x52) ++sets;
    EXPECT_EQ(sets, 1);
  }
}

TEST(DmiScreens, CtoCodeIsTheTextAfterTheHashAndGoesBackAfterLoc) {
  // Group 6 has the current layout and group 1 the older one, which write OEM strings in different
  // ways but must give the same result.
  for (const char* preset : {"nk-dmi-group6", "nk-dmi-group1"}) {
    SCOPED_TRACE(preset);
    MenuSession run(preset);
    run.Keys("5\r").Look().Keys("XYZ\r\x1b");
    ASSERT_EQ(run.Run(), 0);
    EXPECT_EQ(run.Row(0, 1), "CTO Localization Code : [ABA]");
    const SmbiosStructure oem = OfType(run.machine(), 11);
    EXPECT_EQ(oem.String(2), "LOC#XYZ");
    // The older layout changes this count byte while it writes an OEM string. It has to be back at
    // 5 afterwards, with all five strings still there.
    EXPECT_EQ(oem.formatted[4], 5);
    EXPECT_EQ(oem.strings.size(), 5u);
  }
}

TEST(DmiScreens, DigitScreensShowTheirBitsAndWriteThemWithTheRebuild) {
  MenuSession run("nk-dmi-group6");
  // Enter on a digit screen writes the value and returns to the Advance Menu, so the second item
  // can be opened at once.
  run.Keys(kHidden).Keys("2\r").Look().Keys("1\r").Keys("3\r").Look().Keys("5\r\x1b\x1b");
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Row(0, 1), "OS SKU : [2]");
  EXPECT_EQ(run.Row(1, 1), "Zoomdeck Mode : [4]");
  // Both values are three-bit fields in the low bits of their byte. The mask leaves the upper bits
  // out of the comparison.
  EXPECT_EQ(OfType(run.machine(), 3).formatted[15] & 7, 1);
  EXPECT_EQ(OfType(run.machine(), 0).formatted[16] & 7, 5);
  // The stored text has "24" at characters 10 and 11, the OS SKU and the ZoomDeck mode; after the
  // writes they read "15". The "86" is only a placeholder for the new checksum, which is put over
  // characters 2 and 3.
  std::string pcid = "0586110001150C10101320100";
  pit::PutHexByte(&pcid[2], pit::PcidChecksum(pcid.c_str()));
  EXPECT_EQ(OfType(run.machine(), 11).String(4), "KTW1 " + pcid);
}

TEST(DmiScreens, OddSelectionAndKeysFollowTheSevenValueFlag) {
  struct Case {
    const char* preset;
    const char* firstLine;
    bool takes6;
  };
  for (const Case c : {Case{"nk-dmi-group6", "  [0] System with Internal Etchlabel ODD (DVD/BD)", true},
                       Case{"nk-dmi-group1", "  [0] System with internal ODD (DVD/BD)", false}}) {
    SCOPED_TRACE(c.preset);
    MenuSession run(Board(c.preset));
    // The 6 is typed without Enter, so look 1 shows only what the editor took. Three Escs then
    // leave the screen, the Advance Menu and the program.
    run.Keys(std::string(c.preset) == "nk-dmi-group6" ? kHidden : "A\r").Keys("B\r").Look().Keys("6").Look().Keys("\x1b\x1b\x1b");
    ASSERT_EQ(run.Run(), 0);
    EXPECT_EQ(run.Row(0, 3), "Selection:");
    EXPECT_EQ(run.Row(0, 4), c.firstLine);
    EXPECT_EQ(run.Row(0, 5), " [1] System bundled with external Etchlabel DVD");
    // With seven values, 0 to 6, the typed 6 replaces the digit. Otherwise the key is refused and
    // the stored 3 stays.
    EXPECT_EQ(run.Row(1, 1), std::string("ODD Configuration : [") + (c.takes6 ? "6]" : "3]"));
  }
}

TEST(DmiScreens, ChannelIdAndWallpaperRefuseCodesOutOfRange) {
  struct Case {
    const char* preset;
    const char* keys;   // the screen's key and the code typed
    const char* row1;   // row 1 after Enter
    uint8_t type, offset, stored;
  };
  // The group 6 cases sit on both sides of each limit: 1Fh passes and 20h fails for the channel
  // ID, 49h and 4Ah for the wallpaper. After a refusal the byte must still hold the board's own
  // value. Group 1 refuses 0Ch, which group 6 itself stores.
  for (const Case c : {Case{"nk-dmi-group6", "1\r20\r", "Channel ID Image Configuration : [Error: The input value is out of range]", 0, 17, 0x01},
                       Case{"nk-dmi-group6", "1\r1F\r", nullptr, 0, 17, 0x1F},
                       Case{"nk-dmi-group6", "4\r4A\r", "Wall Paper :  [Error: The input value is out of range]", 3, 13, 0x0C},
                       Case{"nk-dmi-group6", "4\r49\r", nullptr, 3, 13, 0x49},
                       Case{"nk-dmi-group1", "4\r0C\r", "Wall Paper :  [Error: The input value is out of range]", 3, 13, 0x10},
                       Case{"nk-dmi-group1", "4\r00\r", nullptr, 3, 13, 0x00}}) {
    SCOPED_TRACE(std::string(c.preset) + " " + c.keys);
    MenuSession run(c.preset);
    // The space answers the error message, and three Escs then lead out. An accepted code has
    // already closed the screen, where two are enough.
    run.Keys(std::string(c.preset) == "nk-dmi-group6" ? kHidden : "A\r").Keys(c.keys).Look().Keys(" \x1b\x1b\x1b");
    ASSERT_EQ(run.Run(), 0);
    // After an accepted code the look shows the menu again, so there is no row of the screen to
    // compare.
    if (c.row1) {
      EXPECT_EQ(run.Row(0, 1), c.row1);
    }
    EXPECT_EQ(OfType(run.machine(), c.type).formatted[c.offset], c.stored);
  }
}

// Codes 00 and 10 are the whole choice on this board, which is why the range test above sees 0C
// refused here.
TEST(DmiScreens, TheGroup1WallpaperScreenListsItsTwoWallpapers) {
  MenuSession run("nk-dmi-group1");
  run.Keys("A\r4\r").Look().Keys("\x1b\x1b\x1b");
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Row(0, 1), "Wall Paper :  [10]");
  EXPECT_EQ(run.Row(0, 2), "Selection:");
  EXPECT_EQ(run.Row(0, 3), " [00] Default");
  EXPECT_EQ(run.Row(0, 4), " [10] Pit Classic");
}

TEST(DmiScreens, PlatformRevisionByLayout) {
  MenuSession g2("nk-dmi-group2");  // no WWAN: in the chassis bytes
  g2.Keys("A\rA\r").Look().Keys("210\r\x1b\x1b");
  ASSERT_EQ(g2.Run(), 0);
  EXPECT_EQ(g2.Row(0, 1), "Platform Revision   : [200]");
  // The first two digits of "210" are the two halves of this byte, giving 21h.
  EXPECT_EQ(OfType(g2.machine(), 3).formatted[16], 0x21);

  MenuSession g3("nk-dmi-group3");  // older layout: OEM string 5 through the count protocol
  g3.Keys(kHidden).Keys("A\r").Look().Keys("100\r\x1b\x1b");
  ASSERT_EQ(g3.Run(), 0);
  EXPECT_EQ(g3.Row(0, 1), "Platform Revision   : [110]");
  const SmbiosStructure oem = OfType(g3.machine(), 11);
  EXPECT_EQ(oem.String(5), "100");
  EXPECT_EQ(oem.formatted[4], 5);
  EXPECT_EQ(oem.String(4).substr(9, 3), "100");  // rebuilt: "KTW1 03", the checksum, the revision
}

TEST(DmiScreens, UuidIsGeneratedWithOneAndEnter) {
  MenuSession run("nk-dmi-group6");
  // Enter leaves the screen open with the new number on it, so look 1 can be compared with what
  // was stored.
  run.Keys("3\r").Look().Keys("1\r").Look().Keys("\x1b\x1b");
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Row(0, 1), "UUID Number   : [3A915C07E24418B6702DC9058F631EA4]");
  EXPECT_NE(run.Row(1, 1), run.Row(0, 1));
  const SmbiosStructure system = OfType(run.machine(), 1);
  std::string shown;
  // The UUID is bytes 8 to 23 of the type 1 structure. The screen shows them in stored order,
  // without swapping the bytes of any field.
  for (int i = 8; i < 24; ++i) {
    char hex[3];
    pit::PutHexByte(hex, system.formatted[static_cast<size_t>(i)]);
    shown.append(hex, 2);
  }
  EXPECT_EQ(run.Row(1, 1), "UUID Number   : [" + shown + "]");
}

TEST(DmiScreens, EStarLogoIsWrittenIntoOemString4) {
  MenuSession run("nk-dmi-group6");
  run.Keys(kHidden).Keys("E\r").Look().Keys("0\r\x1b\x1b");
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Row(0, 1), "e-Star Logo : [1]");
  // Character 27 is the five characters of "KTW1 " plus position 22 in the PCID, which held 1
  // before.
  EXPECT_EQ(OfType(run.machine(), 11).String(4).substr(27, 1), "0");
}

// ---- the PCID screen

struct PcidCase {
  const char* name;
  std::string typed;
  // The text that follows the opening bracket, with the closing bracket included.
  std::string message;  // row 1 after Enter
};

// Shown in the test list in place of the row's bytes.
void PrintTo(const PcidCase& c, std::ostream* os) { *os << c.name; }

class DmiPcidScreen : public ::testing::TestWithParam<PcidCase> {};

TEST_P(DmiPcidScreen, RefusedTextsShowTheirMessageAndWriteNothing) {
  const PcidCase& c = GetParam();
  MenuSession run("nk-dmi-group6");
  // The editor starts on the stored text's first character: Del 25 times empties it.
  run.Keys("7\r");
  // Without this a short text, such as the 17 characters of the version 2 case, would leave the
  // end of the stored one behind it.
  for (int i = 0; i < 25; ++i) run.Ext(pit::key::kDel);
  run.Keys(c.typed + "\r").Look().Keys(" \x1b\x1b");
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Row(0, 1), "EEPROM DMI String : [" + c.message);
  EXPECT_EQ(OfType(run.machine(), 11).String(4), "KTW1 0586110001240C10101320100");
}

std::string Checked(std::string text) {
  pit::PutHexByte(&text[2], pit::PcidChecksum(text.c_str()));
  return text;
}

// The 25-character texts each differ from the stored one in one respect: a revision of 300 instead
// of 110, a checksum of 00 instead of 86, an e-Star digit of 2, or an ODD digit of 7, one above
// the highest value.
INSTANTIATE_TEST_SUITE_P(
    Texts, DmiPcidScreen,
    ::testing::Values(
        PcidCase{"version 2", "021100012400C1010", "the PCID version cannot be applied to target platform.]"},
        PcidCase{"revision of another group", Checked("05??300001240C10101320100"),
                 "the PCID version cannot be applied to target platform.]"},
        PcidCase{"wrong checksum", "0500110001240C10101320100", "Error<<The input PCID is invalid>>]"},
        PcidCase{"e-Star 2", Checked("05??110001240C10101320200"), "Error<<ESL>>: The input value is out of range]"},
        PcidCase{"ODD 7", Checked("05??110001240C10101720100"), "Error<<ODD>>: The input value is out of range]"}),
    pit_test::NameFrom<&PcidCase::name>());

}  // namespace
