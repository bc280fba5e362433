// The Basic and Advance Menus as the operator sees them, and the ways between them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/pcid.h"
#include "common/ui/menu.h"
#include "nk/menu_input.h"
#include "tests/nk/nk_menu_session.h"

namespace {

using nk_test::MenuSession;

constexpr int kPromptRow = 24;

// Rows 1 to 24 of a menu screen, trailing blanks removed.
std::vector<std::string> Rows(const host::VirtualScreen& s) {
  std::vector<std::string> rows;
  for (int r = 1; r <= kPromptRow; ++r) rows.push_back(s.RowText(r));
  return rows;
}

const std::vector<std::string> kBannerRows = {
    "",
    "******************===============           EEPROM Utility Version 1.3.6",
    std::string(63, ' ') + "=================",
    "This utility and its data are the property of the notebook's manufacturer.",
    "Confidential: for authorized factory and service use only.",
};

std::vector<std::string> Menu(const std::string& title, std::vector<std::string> items) {
  std::vector<std::string> rows = kBannerRows;
  rows.push_back(title);
  rows.push_back("");
  rows.insert(rows.end(), items.begin(), items.end());
  while (rows.size() < kPromptRow) rows.push_back("");
  return rows;
}

const std::vector<std::string> kBasicMenu = Menu(
    "Basic Menu", {"<0>  Serial Number", "<1>  Notebook Model", "", "<3>  UUID Number",
                   "<4>  SKU Number", "<5>  CTO Localization Code", "", "<7>  PCID",
                   "<8>  System Board CT Number", "", "", "<R>  Read Product Information",
                   "<S>  Save EEPROM to file", "<W>  Program EEPROM from file",
                   "<ESC> Exit the program", "", "Please Enter Your Choice:"});

std::vector<std::string> AdvanceMenu(bool imageId) {
  std::vector<std::string> items = {
      "<0>  Keyboard Type                             <E>  e-Star Logo",
      "<1>  Channel ID Image Configuration",
      "<2>  OS SKU",
      "<3>  ZoomDeck Mode",
      "<4>  Wallpaper",
      "<5>  Data Burning SW Version",
      "<6>  WWAN preferred Carrier for UNDP",
      "<7>  WWAN Internal Antenna Configuration",
      "<8>  GPS Capable Antenna Configuration",
      "<9>  Lumaplex Edition Configuration",
      "<A>  Platform Revision",
      "<B>  ODD Configuration",
      "<C>  Win 7 Configuration",
  };
  if (imageId) items.push_back("<D>  Image ID");
  items.push_back("<ESC> Back to Basic Menu");
  items.push_back("");
  items.push_back("Please Enter Your Choice:");
  return Menu("Advance Menu", items);
}

TEST(NkBasicMenu, LayoutAndPromptThenEscEndsTheProgram) {
  MenuSession s;
  s.Look().Keys("\x1b");
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(Rows(s.look(0)), kBasicMenu);
  EXPECT_EQ(s.look(0).column(), 26);
  EXPECT_EQ(s.look(0).row(), kPromptRow);
  EXPECT_EQ(s.out(), "") << "menus are screen-only";
  EXPECT_EQ(s.commits(), 0);
}

TEST(NkBasicMenu, VersionOverrideShowsInTheBanner) {
  MenuSession s;
  s.Look().Keys("\x1b");
  EXPECT_EQ(s.Run({"/SetZNVer", "ZN-42"}), 0);
  EXPECT_EQ(s.Row(0, 2), "******************===============           EEPROM Utility Version ZN-42");
  EXPECT_EQ(s.Row(0, 6), "Basic Menu");
}

TEST(NkBasicMenu, ChoiceEchoesUpperCaseOneCharacterAndBackspaceErasesIt) {
  MenuSession s;
  s.Keys("r4").Look().Keys("\b").Look().Keys("9w").Look().Keys("\x1b");
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(s.Row(0, kPromptRow), "Please Enter Your Choice:R");  // "4" was not kept
  EXPECT_EQ(s.Row(1, kPromptRow), "Please Enter Your Choice:");
  EXPECT_EQ(s.Row(2, kPromptRow), "Please Enter Your Choice:W");  // "9" is no choice
}

TEST(NkBasicMenu, HiddenSequenceOpensTheAdvanceMenuInEitherCase) {
  for (const char* sequence : {"*ADV", "*adv", "0*aDv"}) {
    SCOPED_TRACE(sequence);
    MenuSession s;
    s.Keys(sequence).Look().Keys("\x1b").Look().Keys("\x1b");
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(Rows(s.look(0)), AdvanceMenu(true));
    EXPECT_EQ(Rows(s.look(1)), kBasicMenu) << "ESC goes back to the Basic Menu";
  }
}

TEST(NkBasicMenu, AAloneOrABrokenSequenceStaysInTheBasicMenu) {
  for (const char* keys : {"A\r", "*AXDV\r", "*AD\bV\r", "ADV*\r"}) {
    SCOPED_TRACE(keys);
    MenuSession s;
    s.Keys(keys).Look().Keys("\x1b");
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(Rows(s.look(0)), kBasicMenu);
  }
}

TEST(NkBasicMenu, GivesUpAfterAHundredKeysWithoutAChoiceAndRedraws) {
  MenuSession s;
  s.Keys(std::string(pit::ui::kMenuChoiceKeyLimit - 1, 'x') + "0").Look().Keys("\x1b").Keys("\x1b");
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(s.Row(0, kPromptRow), "Please Enter Your Choice:") << "the 100th key was not read";
}

// A valid version-3 PCID: "03", its checksum, then the fields of the preset block.
std::string Version3Pcid() {
  std::string pcid = "03001000000000000000000000";
  pcid.resize(pit::kPcidLength);
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", pit::PcidChecksum(pcid.c_str()));
  pcid[2] = digits[0];
  pcid[3] = digits[1];
  return pcid;
}

TEST(NkAdvanceMenu, BeforePcidVersion4ImageIdIsHiddenAndDAndERefused) {
  MenuSession s;
  // The PCID screen: wipe the text, type a version-3 PCID, Enter.
  s.Keys("7\r");
  for (int i = 0; i < 25; ++i) s.Ext(pit::key::kDel);
  s.Keys(Version3Pcid() + "\r");
  s.Keys("*ADV").Look().Keys("D\rE\r").Look().Keys("0\r").Look().Keys("\x1b\x1b\x1b");
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(Rows(s.look(0)), AdvanceMenu(false));
  EXPECT_EQ(s.Row(1, 23), "Please Enter Your Choice:") << "neither D nor E was taken";
  EXPECT_EQ(s.Row(2, 1), "Keyboard Type : [0]") << "the menu still took a choice";
}

}  // namespace
