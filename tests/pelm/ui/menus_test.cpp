// PELM's menus on the simulated notebooks: the Basic Menu by platform class, the Advance
// Menu and its access sequence, the start-up revision repair, Read Product Information.
#include <gtest/gtest.h>

#include <cstring>

#include "common/pcid.h"

#include "tests/pelm/pelm_ui_bench.h"
#include "tests/support/param_name.h"

namespace pelm_ui_test {
namespace {

constexpr char kAdvanceEntry[] = "   <A>   Advance Menu";
constexpr char kCtEntry[] = "   <8> System Board CT Number";
constexpr char kAdvanceTitle[] = "   Advance Menu ";

struct BasicMenuCase {
  const char* preset;
  bool classZero;
  const char* spiId;
};
void PrintTo(const BasicMenuCase& c, std::ostream* os) { *os << c.preset; }

class BasicMenuTest : public ::testing::TestWithParam<BasicMenuCase> {};

bool ShowsAdvanceMenu(const host::VirtualScreen& s) { return TextAt(s, 1, 8, 16) == kAdvanceTitle; }

TEST_P(BasicMenuTest, ListsTheEntriesOfTheClassAndOpensTheAdvanceMenuItsWay) {
  const BasicMenuCase& c = GetParam();
  MenuBench b(c.preset);
  // "A" opens the Advance Menu on class 0 only; the four-key sequence on the others.
  b.Step("A");
  if (!c.classZero) b.Step("Z926");
  b.Step(kEsc + kEsc);
  EXPECT_EQ(b.Run(), 0);

  const host::VirtualScreen& menu = b.shot(0);
  EXPECT_EQ(Shows(menu, kAdvanceEntry), c.classZero);
  EXPECT_EQ(Shows(menu, kCtEntry), !c.classZero);
  EXPECT_TRUE(Shows(menu, "   <7> PCID"));
  EXPECT_TRUE(Shows(menu, "   <ESC> Exit the program"));
  EXPECT_EQ(menu.RowText(3), "   ======         EEPROM Vendor Version 2.2.4             =====");
  EXPECT_EQ(menu.RowText(menu.row()),
            std::string("   Please Enter Your Choice:                    SPI ID :") +
                (*c.spiId != '\0' ? std::string(" ") + c.spiId : ""));
  EXPECT_FALSE(menu.cursor_visible());

  EXPECT_EQ(ShowsAdvanceMenu(b.shot(1)), c.classZero);
  if (!c.classZero) {
    EXPECT_EQ(b.shot(1).Text(), menu.Text());
    EXPECT_TRUE(ShowsAdvanceMenu(b.shot(2)));
  }
  EXPECT_EQ(b.out(), "\nReturn to DOS \n");
}

INSTANTIATE_TEST_SUITE_P(Classes, BasicMenuTest,
                         ::testing::Values(BasicMenuCase{"pelm-melvarro", true, ""},
                                           BasicMenuCase{"pelm-ec", false, "Winbond"}),
                         pit_test::NameFrom<&BasicMenuCase::preset>());

TEST(AdvanceMenuTest, EntriesStandAtTheirPositionsAndAWrongSequenceKeyRedrawsTheBasicMenu) {
  MenuBench b("pelm-ec");
  b.Step("Z9").Step("X").Step("Z926").Step(kEsc).Step(kEsc);
  EXPECT_EQ(b.Run(), 0);
  EXPECT_NE(TextAt(b.shot(2), 1, 8, 16), kAdvanceTitle);  // "Z9X" is no sequence
  EXPECT_TRUE(Shows(b.shot(2), kCtEntry));
  const host::VirtualScreen& adv = b.shot(3);
  EXPECT_EQ(TextAt(adv, 1, 8, 16), "   Advance Menu ");
  EXPECT_EQ(TextAt(adv, 1, 10, 21), "   <0> Keyboard Type ");
  EXPECT_EQ(TextAt(adv, 1, 20, 25), "   <A> Platform Revision ");
  EXPECT_EQ(TextAt(adv, 1, 21, 25), "   <B> ODD Configuration ");
  EXPECT_EQ(TextAt(adv, 39, 10, 24), "<C> Win 7 Configuration ");
  EXPECT_EQ(TextAt(adv, 39, 12, 15), "<E> e-Star Logo");
  EXPECT_EQ(TextAt(adv, 1, 23, 28), "   <ESC> Back to Basic Menu ");
  EXPECT_EQ(adv.RowText(24), "   Please Enter Your Choice:");
}

TEST(BannerTest, ShowsTheVersionGivenWithSetZNVer) {
  MenuBench b("pelm-int15");
  b.Step(kEsc);
  EXPECT_EQ(b.Run({"/SetZNVer", "F.20"}), 0);
  EXPECT_EQ(b.shot(0).RowText(3), "   ======         EEPROM Utility Version F.20           =====");
}

TEST(ReadProductInformationTest, ShowsTheStoredValues) {
  MenuBench b("pelm-int15");
  b.Step("r").Step("x").Step(kEsc);
  EXPECT_EQ(b.Run(), 0);
  const host::VirtualScreen& s = b.shot(1);
  EXPECT_EQ(TextAt(s, 7, 6, 39), "\xB3 Type                  EEPROM Strings ");
  EXPECT_TRUE(Shows(s, " Serial Number         :5CB0123456"));
  EXPECT_TRUE(Shows(s, " Notebook Model        :Notebook Model 4416"));
  EXPECT_TRUE(Shows(s, " OS SKU                :[2] System is shipped with Windows 7 "));
  EXPECT_TRUE(Shows(s, " Platform Revision     :210"));
  EXPECT_TRUE(Shows(s, " Press any key to return to Main Menu "));
  // Any key returns to the Basic Menu.
  EXPECT_TRUE(Shows(b.shot(2), "   Basic Menu"));
}

// A Tamsk board whose block holds a revision its group does not accept.
class StartupRepairTest : public ::testing::Test {
 protected:
  StartupRepairTest() : b("pelm-ec") {
    b.Block()[117] = '2';
    b.Block()[118] = '0';
    b.Block()[119] = '0';
  }
  MenuBench b;
};

TEST_F(StartupRepairTest, EscBeforeARepairEndsTheProgramWithStatusZero) {
  b.Step(kEsc);
  EXPECT_EQ(b.Run(), 0);
  EXPECT_TRUE(Shows(b.shot(0), " Platform Revision     : 200"));
  EXPECT_TRUE(Shows(b.shot(0), " Revision ID is invalid !!!Please correct the ID."));
  EXPECT_EQ(b.screen().Text(), "");
  EXPECT_EQ(b.BlockText(117, 3), "200");
}

TEST_F(StartupRepairTest, AnAcceptedRevisionIsStoredAndTheMenusFollow) {
  // "2" "9" is refused as a second character; "110" is a Tamsk revision (class 2).
  b.Step("29").Step(kBackspace + "110" + kEnter).Step("y").Step(kEsc).Step(kEsc);
  EXPECT_EQ(b.Run(), 0);
  EXPECT_TRUE(Shows(b.shot(1), " Platform Revision     : 200"));  // "9" and the rest ignored
  EXPECT_TRUE(Shows(b.shot(2), " New platform revision : 110"));
  EXPECT_TRUE(Shows(b.shot(3), " Platform Revision     : 110"));
  EXPECT_FALSE(Shows(b.shot(3), "Revision ID is invalid"));
  EXPECT_TRUE(Shows(b.shot(4), "   Basic Menu"));
  EXPECT_TRUE(Shows(b.shot(4), kCtEntry));
  EXPECT_EQ(b.BlockText(117, 3), "110");
  EXPECT_EQ(b.BlockText(128, 2), "04");  // the PCID carries the class 2 version
  EXPECT_EQ(b.BlockText(132, 3), "110");
}

// The repair keeps every stored item on both paths. The block read before the repair runs
// under class 0, which unpacks neither Image ID nor e-Star Logo (nor, on the EC path, Win 7);
// the write under the repaired class must not store them as zero bytes.
class RepairKeepsItemsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RepairKeepsItemsTest, EveryItemSurvivesTheRepair) {
  MenuBench b(GetParam());  // Tamsk boards: "200" is refused, "110" gives class 2
  std::memcpy(b.Block() + 117, "200", 3);
  b.Block()[161] = '4';  // Win 7 Configuration
  b.Block()[207] = '3';  // Image ID
  b.Block()[208] = '1';  // e-Star Logo
  b.Step("110" + kEnter).Step("y").Step(kEsc).Step("7").Step(kEsc).Step(kEsc);
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.BlockText(117, 3), "110");
  EXPECT_EQ(b.BlockText(161, 1), "4");
  EXPECT_EQ(b.BlockText(207, 2), "31");
  const std::string pcid = b.BlockText(128, 25);
  EXPECT_EQ(pcid.substr(20, 3), "431");
  EXPECT_EQ(pit::CheckPcidString(pcid.c_str()), pit::kPcidOk);
  EXPECT_TRUE(Shows(b.shot(4), " PCID                  : " + pcid));
  EXPECT_FALSE(Shows(b.shot(4), "The input PCID is invalid"));
}

INSTANTIATE_TEST_SUITE_P(Paths, RepairKeepsItemsTest, ::testing::Values("pelm-tamsk", "pelm-ec"),
                         [](const auto& row) { return pit_test::ParamName(row.param); });

}  // namespace
}  // namespace pelm_ui_test

namespace pelm_ui_test {
namespace {

TEST(FileScreensTest, SaveWritesEepromDatAndProgramReadsItBack) {
  MenuBench b("pelm-int15");
  b.Step("s").Step(kEnter).Step("W").Step(kEnter).Step(kEsc);
  EXPECT_EQ(b.Run(), 0);
  const host::VirtualScreen& save = b.shot(1);
  EXPECT_TRUE(Shows(save, " Save EEPROM to file "));
  EXPECT_TRUE(Shows(save, " File Name: EEPROM.DAT"));
  EXPECT_TRUE(Shows(save, " Note: The file will be stored in the current working directory. "));
  EXPECT_TRUE(Shows(save, " Save to File        : <Enter> "));
  EXPECT_TRUE(Shows(save, " Return to Main Menu : <ESC> "));
  EXPECT_TRUE(Shows(save, " Save to EEPROM        : <Enter>"));
  EXPECT_TRUE(Shows(b.shot(3), " Program EEPROM from file "));
  EXPECT_TRUE(Shows(b.shot(3), " Note: The file is read from the current working directory. "));
  const std::string saved = b.dir().Read("EEPROM.dat");
  EXPECT_EQ(saved.rfind("Platform Revision :210\r\n Serial Number :5CB0123456\r\n", 0), 0u);
}

TEST(FileScreensTest, ProgramFromFileWritesTheBlock) {
  MenuBench b("pelm-int15");
  b.dir().Write("eeprom.dat",
                "Platform Revision :210\r\n Serial Number :FILE000001\r\n Notebook Model :M\r\n");
  b.Step("w").Step(kEnter).Step(kEsc);
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.BlockText(0, 10), "FILE000001");
  EXPECT_TRUE(Shows(b.shot(2), "   Basic Menu"));
}

}  // namespace
}  // namespace pelm_ui_test
