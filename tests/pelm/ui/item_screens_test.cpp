// PELM's item screens on the simulated notebooks: layout, save question, the text,
// selection and code editors, the PCID checks and the UUID screen.
#include <gtest/gtest.h>

#include "tests/pelm/pelm_ui_bench.h"
#include "tests/support/param_name.h"

namespace pelm_ui_test {
namespace {

constexpr char kSaveQuestion[] = "Save to EEPROM (Y/N)?";
constexpr char kFormatError[] = " Data format error !!! Please press any key to return";
constexpr char kNoNeed[] = " Do not need upgrade date. ";
const std::string kOpenAdvance = "Z926";  // classes 1 to 4
const std::string kRight = Ext(0x4D);

// Keys that empty a text editor of at most `width` characters.
std::string Erase(size_t width) {
  std::string keys;
  for (size_t i = 0; i < width; ++i) keys += kRight;
  for (size_t i = 0; i < width; ++i) keys += kBackspace;
  return keys;
}

TEST(ItemScreenTest, SerialNumberLayoutAndSaveQuestion) {
  MenuBench b("pelm-int15");
  b.Step("0").Step(Erase(10) + "ABCDEFGHIJ" + kEnter).Step("q").Step("Y").Step(kEsc).Step(kEsc);
  EXPECT_EQ(b.Run(), 0);

  const host::VirtualScreen& item = b.shot(1);
  EXPECT_EQ(item.At(7, 5).ch, 0xDA);
  EXPECT_EQ(item.At(74, 5).ch, 0xBF);
  EXPECT_EQ(item.At(7, 24).ch, 0xC0);
  EXPECT_EQ(item.At(74, 24).ch, 0xD9);
  EXPECT_EQ(item.At(40, 5).ch, 0xC4);
  EXPECT_EQ(item.At(7, 12).ch, 0xB3);
  EXPECT_EQ(item.At(7, 12).attr & 0x0F, 1);  // blue
  EXPECT_EQ(TextAt(item, 8, 6, 35), " Serial Number         : 5CB0123456");
  EXPECT_EQ(TextAt(item, 8, 22, 32), " Save to EEPROM        : <Enter>");
  EXPECT_EQ(TextAt(item, 8, 23, 30), " Return to Main Menu   : <ESC>");
  EXPECT_TRUE(item.cursor_visible());
  EXPECT_EQ(item.column(), 33);  // on the first character of the value
  EXPECT_EQ(item.row(), 6);

  // The message box, and the question in yellow at column 50, row 15, cursor hidden; other
  // keys than Y and N leave it waiting.
  for (const host::VirtualScreen* s : {&b.shot(2), &b.shot(3)}) {
    EXPECT_EQ(s->At(10, 12).ch, 0xDA);
    EXPECT_EQ(s->At(71, 16).ch, 0xD9);
    EXPECT_EQ(s->At(10, 14).attr & 0x0F, 15);
    EXPECT_EQ(TextAt(*s, 11, 14, 31), " New Serial Number : ABCDEFGHIJ");
    EXPECT_EQ(TextAt(*s, 50, 15, 21), kSaveQuestion);
    EXPECT_EQ(s->At(50, 15).attr & 0x0F, 14);
    EXPECT_FALSE(s->cursor_visible());
  }
  // Stored, and the screen shows the new old value.
  EXPECT_EQ(b.BlockText(0, 10), "ABCDEFGHIJ");
  EXPECT_EQ(TextAt(b.shot(4), 8, 6, 35), " Serial Number         : ABCDEFGHIJ");
  EXPECT_TRUE(b.shot(4).cursor_visible());
}

struct SerialCase {
  const char* typed;
  bool asks;
};
void PrintTo(const SerialCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class SerialLengthTest : public ::testing::TestWithParam<SerialCase> {};

TEST_P(SerialLengthTest, EnterNeedsExactlyTenCharacters) {
  MenuBench b("pelm-ec");
  b.Step(std::string("0").append(Erase(10)).append(GetParam().typed).append(kEnter)).Step("x");
  b.Step(kEsc).Step(kEsc);
  b.Run();
  EXPECT_EQ(Shows(b.shot(1), kSaveQuestion), GetParam().asks);
  EXPECT_EQ(Shows(b.shot(1), kFormatError), !GetParam().asks);
  EXPECT_EQ(b.BlockText(0, 10), "5CB0123456");
}

INSTANTIATE_TEST_SUITE_P(Lengths, SerialLengthTest,
                         ::testing::Values(SerialCase{"123456789", false},
                                           SerialCase{"12345 7890", true},
                                           SerialCase{"12345678901", true}),  // 11th ignored
                         pit_test::NameFrom<&SerialCase::typed>());

TEST(ItemScreenTest, NoKeepsTheTypedValueOnScreenAndEscForgetsIt) {
  MenuBench b("pelm-ec");
  b.Step("0XY\r").Step("n").Step(kEsc + "0").Step(kEsc + kEsc);
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(TextAt(b.shot(2), 8, 6, 35), " Serial Number         : XYB0123456");
  EXPECT_EQ(b.shot(2).column(), 35);  // the cursor stays after the typed characters
  EXPECT_EQ(TextAt(b.shot(3), 8, 6, 35), " Serial Number         : 5CB0123456");
  EXPECT_EQ(b.BlockText(0, 10), "5CB0123456");
}

TEST(ItemScreenTest, NotebookModelKeepsTypedCharactersAndZeroFillsTheField) {
  MenuBench b("pelm-int15");
  b.Step("1" + kRight + kRight + kRight + kBackspace + kEnter).Step("y").Step(kEsc + kEsc);
  EXPECT_EQ(b.Run(), 0);
  EXPECT_TRUE(Shows(b.shot(1), " New notebook model : Noebook Model 4416"));
  EXPECT_EQ(b.BlockText(10, 32), std::string("Noebook Model 4416") + std::string(14, '\0'));
}

TEST(ItemScreenTest, CtNumberNeedsTwoLoadedCharactersOrATypedKey) {
  MenuBench b("pelm-ec");
  b.Block()[211] = 'Z';  // one character loaded
  b.Block()[212] = '\0';
  b.Step("8\r").Step("xC1\r").Step("y").Step(kEsc + kEsc);
  EXPECT_EQ(b.Run(), 0);
  EXPECT_TRUE(Shows(b.shot(1), kFormatError));
  EXPECT_TRUE(Shows(b.shot(2), " New CT Number : C1"));
  EXPECT_EQ(b.BlockText(211, 3), std::string("C1") + '\0');
}

TEST(SelectionScreenTest, KeyboardTypeUnchangedNeedsNoUpgradeAndAChangeIsStored) {
  MenuBench b("pelm-ec");
  b.Step(kOpenAdvance + "0").Step(kEnter).Step("x7").Step("1" + kEnter).Step("Y");
  b.Step(kEsc + kEsc + kEsc);
  EXPECT_EQ(b.Run(), 0);
  const host::VirtualScreen& item = b.shot(1);
  EXPECT_EQ(TextAt(item, 8, 6, 18), " Keyboard Type : 0");
  EXPECT_TRUE(Shows(item, " [0] Non-Japanese Keyboard"));
  EXPECT_TRUE(Shows(item, " [1] Japanese Keyboard"));
  EXPECT_EQ(TextAt(b.shot(2), 11, 14, 27), kNoNeed);
  EXPECT_EQ(TextAt(b.shot(3), 8, 6, 18), " Keyboard Type : 0");  // "7" is no value
  EXPECT_TRUE(Shows(b.shot(4), kSaveQuestion));
  EXPECT_EQ(b.Block()[90], '1');
  EXPECT_EQ(b.Block()[128 + 7], '1');  // the PCID follows the item
}

TEST(SelectionScreenTest, ClassZeroAcceptsWin7ButItsBlockWriteDoesNotCarryIt) {
  MenuBench b("pelm-melvarro");
  const uint8_t before = b.Block()[161];
  b.Step("AC4\r").Step("y").Step(kEsc + kEsc + kEsc);
  EXPECT_EQ(b.Run(), 0);
  EXPECT_TRUE(Shows(b.shot(1), kSaveQuestion));
  EXPECT_TRUE(Shows(b.shot(2), " Win 7 Configuration : 4 "));
  EXPECT_EQ(b.Block()[161], before);
}

struct WallPaperCase {
  const char* keys;
  const char* shown;
  bool formatError;
  const char* stored;
};
void PrintTo(const WallPaperCase& c, std::ostream* os) { *os << '"' << c.keys << '"'; }

class WallPaperTest : public ::testing::TestWithParam<WallPaperCase> {};

TEST_P(WallPaperTest, SecondDigitFollowsTheFirst) {
  const WallPaperCase& c = GetParam();
  MenuBench b("pelm-ec");
  b.Step(kOpenAdvance + "4" + c.keys).Step(kEnter).Step(c.formatError ? "x" : "y");
  b.Step(kEsc + kEsc + kEsc);
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(TextAt(b.shot(1), 8, 6, 16), std::string(" Wall Paper : ") + c.shown);
  EXPECT_EQ(Shows(b.shot(2), kFormatError), c.formatError);
  EXPECT_EQ(b.BlockText(107, 2), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Codes, WallPaperTest,
                         ::testing::Values(WallPaperCase{"4A", "4 ", true, "0C"},
                                           WallPaperCase{"49", "49", false, "49"},
                                           WallPaperCase{"05", "0 ", true, "0C"},
                                           WallPaperCase{"0e", "0E", false, "0E"},
                                           WallPaperCase{"2z", "2Z", false, "2Z"},
                                           WallPaperCase{"5", "0C", false, "0C"}),
                         pit_test::NameFrom<&WallPaperCase::keys>());

TEST(CodeScreenTest, PagesOfTheChannelIdListAndBackspace) {
  MenuBench b("pelm-ec");
  b.Step(kOpenAdvance + "1").Step(Ext(0x51)).Step(Ext(0x49)).Step(kRight + kBackspace);
  b.Step(kEnter).Step(kEsc + kEsc + kEsc);
  EXPECT_EQ(b.Run(), 0);
  const host::VirtualScreen& page1 = b.shot(1);
  EXPECT_EQ(page1.At(5, 3).ch, 0xDA);
  EXPECT_EQ(page1.At(77, 24).ch, 0xD9);
  EXPECT_EQ(TextAt(page1, 6, 4, 36), " Channel ID Image Configuration : 01");
  EXPECT_TRUE(Shows(page1, "[00] Generic BTO/CTO "));
  EXPECT_TRUE(Shows(page1, "[1B] Cycle Specific Channel ID#6"));
  EXPECT_TRUE(Shows(page1, " <PgDn> Next page"));
  EXPECT_TRUE(Shows(b.shot(2), "[1F] Cycle Specific Channel ID#10"));
  EXPECT_TRUE(Shows(b.shot(2), " <PgUp> Previous page"));
  EXPECT_FALSE(Shows(b.shot(2), "[00] Generic"));
  EXPECT_TRUE(Shows(b.shot(3), "[00] Generic BTO/CTO "));
  // Backspace between the two moves the second forward: "1" alone is too short.
  EXPECT_EQ(TextAt(b.shot(4), 6, 4, 36), " Channel ID Image Configuration : 1 ");
  EXPECT_TRUE(Shows(b.shot(5), kFormatError));
}

// A PCID that its check refuses, typed on a class 2 board.
TEST(PcidScreenTest, TypedPcidWithWrongChecksumIsRefusedAndARightOneStored) {
  MenuBench b("pelm-ec");
  const std::string before = b.BlockText(0, 256);
  // Checksum of "04" + "110001240C10001320000" is 89h; "8a" (stored "8A") is wrong.
  const std::string wrong = "048a110001240c10001320000";
  const std::string right = "0489110001240C10001320000";
  b.Step("7").Step(Erase(25) + wrong + kEnter).Step("y").Step("x");
  b.Step(Erase(25) + right + kEnter).Step("y").Step(kEsc + kEsc);
  EXPECT_EQ(b.Run(), 0);
  EXPECT_TRUE(Shows(b.shot(1), " STRING LENGTH         : 25"));
  EXPECT_TRUE(Shows(b.shot(2), " New PCID       : 048A110001240C10001320000"));
  EXPECT_EQ(TextAt(b.shot(3), 11, 14, 61),
            " SPID Checksum format error !!!Please press any key to return");
  EXPECT_EQ(TextAt(b.shot(4), 8, 6, 50), " PCID                  : 048A110001240C10001320000");
  EXPECT_EQ(before, b.BlockText(0, 256));  // the refused one changed nothing
  EXPECT_EQ(b.BlockText(128, 25), right);
  EXPECT_EQ(b.BlockText(117, 3), "110");
}

TEST(PcidScreenTest, StoredPcidThatFailsItsCheckIsRebuiltFromTheItems) {
  MenuBench b("pelm-int15");
  b.Block()[130] = 'F';  // the stored checksum no longer matches
  b.Step("7").Step("x").Step(kEsc + kEsc);
  EXPECT_EQ(b.Run(), 0);
  EXPECT_TRUE(Shows(b.shot(1), " The input PCID is invalid !!!Please press any key to return"));
  const std::string rebuilt = TextAt(b.shot(2), 33, 6, 25);
  EXPECT_EQ(rebuilt.substr(0, 2), "05");
  EXPECT_NE(rebuilt.substr(2, 2), b.BlockText(130, 2));
  EXPECT_EQ(rebuilt.substr(4), "210001240C10001320000");
}

// Revision "210" passes in the PCID form but not in the DMI string.
TEST(PcidScreenTest, ClassZeroEditsTheEighteenCharacterDmiString) {
  MenuBench b("pelm-melvarro");
  b.Step("7").Step(Erase(18) + "02210001240C100012" + kEnter).Step("y").Step(kEsc + kEsc);
  EXPECT_EQ(b.Run(), 0);
  EXPECT_TRUE(Shows(b.shot(1), " STRING LENGTH         : 18"));
  EXPECT_TRUE(Shows(b.shot(3), " The input PCID is invalid !!!Please press any key to return"));
}

TEST(UuidScreenTest, EnterAloneAsksForTheKeyAndOneGeneratesAfterYes) {
  MenuBench b("pelm-int15");  // class 4: the UUID is 16 raw bytes, shown as 32 hex digits
  const std::string before = b.BlockText(58, 32);
  b.Step("3").Step(kEnter).Step("x").Step("1").Step("y").Step(kEsc + kEsc);
  EXPECT_EQ(b.Run(), 0);
  EXPECT_TRUE(Shows(b.shot(1), " STRING LENGTH         : 32"));
  EXPECT_TRUE(Shows(b.shot(1), " [1] Generate UUID"));
  EXPECT_TRUE(Shows(b.shot(2), " Press [1] to generate UUID first. Any key to return"));
  EXPECT_TRUE(Shows(b.shot(4), " Generating UUID : "));
  const std::string shown = TextAt(b.shot(4), 30, 14, 32);
  EXPECT_EQ(shown.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  // Bytes 10 to 15 are the LAN station address.
  EXPECT_EQ(shown.substr(20, 12), pcsim::kPelmDefaultMac);
  EXPECT_NE(b.BlockText(58, 32), before);
  EXPECT_EQ(TextAt(b.shot(5), 8, 6, 57), " UUID Number           : " + shown);
}

}  // namespace
}  // namespace pelm_ui_test
