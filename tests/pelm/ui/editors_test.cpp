// The editors of PELM's item screens, key by key: what they take, refuse and mark.
#include <gtest/gtest.h>

#include <string>

#include "common/console.h"
#include "pelm/ui/editors.h"

namespace {

using pelm::ChoiceEditor;
using pelm::Key;
using pelm::TextEditor;
using pit::ui::ChoiceEditorKey;
using pit::ui::StartTextEditor;
using pit::ui::TextEditorKey;

Key Plain(char c) { return pit::ui::PlainKey(c); }
Key Extended(uint8_t scan) { return pit::ui::ExtendedKey(scan); }

std::string Value(const TextEditor& ed) { return std::string(ed.value, ed.length); }
std::string Value(const ChoiceEditor& ed) { return std::string(ed.value, ed.Filled()); }

TEST(TextEditorTest, BackspaceClosesTheGapAndMarksTheNewEnd) {
  char buffer[11]{};
  TextEditor ed;
  StartTextEditor(ed, buffer, "ABCD\xFFXYZ", 10, 0x20, pelm::kTextRules);
  EXPECT_EQ(Value(ed), "ABCD");  // the copy stops at the first non-printable character
  EXPECT_EQ(ed.cursor, 0u);
  TextEditorKey(ed, Plain('\b'));  // nothing before the cursor
  EXPECT_EQ(Value(ed), "ABCD");
  TextEditorKey(ed, Extended(pit::key::kRight));
  TextEditorKey(ed, Extended(pit::key::kRight));
  TextEditorKey(ed, Plain('\b'));
  EXPECT_EQ(Value(ed), "ACD");
  EXPECT_EQ(buffer[3], '\xFF');
  EXPECT_EQ(ed.cursor, 1u);
  EXPECT_TRUE(ed.typed);
}

TEST(TextEditorTest, KeysStopAtTheWidthAndTheRightArrowAtTheLength) {
  char buffer[4]{};
  TextEditor ed;
  StartTextEditor(ed, buffer, "", 3, 0x20, pelm::kTextRules);
  TextEditorKey(ed, Extended(pit::key::kRight));
  EXPECT_EQ(ed.cursor, 0u);
  for (char c : std::string("abcd")) TextEditorKey(ed, Plain(c));
  EXPECT_EQ(Value(ed), "abc");
  EXPECT_EQ(buffer[3], '\0');  // the key past the width went nowhere
  EXPECT_EQ(TextEditorKey(ed, Plain('\r')), pit::ui::EditResult::kEnter);
  EXPECT_EQ(TextEditorKey(ed, Plain('\x1b')), pit::ui::EditResult::kEsc);
}

TEST(TextEditorTest, SkuEditorStopsAtASpaceAndPcidEditorUpperCasesHexLetters) {
  char sku[14]{};
  TextEditor ed;
  StartTextEditor(ed, sku, "MR905 KT", 13, 0x21, pelm::kTextRules);
  EXPECT_EQ(Value(ed), "MR905");
  char pcid[26]{};
  StartTextEditor(ed, pcid, "", 25, 0x20, pelm::kPcidTextRules);
  for (char c : std::string("0a9fgz")) TextEditorKey(ed, Plain(c));
  EXPECT_EQ(Value(ed), "0A9Fgz");
}

TEST(RevisionTypingTest, EveryAcceptedRevisionAndSomeRefusedOnes) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {"100", "100"}, {"10a", "10A"}, {"110", "110"}, {"11b", "11B"}, {"200", "200"},
      {"210", "210"}, {"300", "300"}, {"310", "30"},  {"10B", "10"},  {"11A", "11"},
      {"20A", "20"},  {"400", ""},    {"0", ""},      {"1x0", "10"},
  };
  for (const Case& c : cases) {
    char buffer[4]{};
    TextEditor ed;
    StartTextEditor(ed, buffer, "", 3, 0x20, pelm::kRevisionTextRules);
    for (const char* p = c.typed; *p != '\0'; ++p) TextEditorKey(ed, Plain(*p));
    EXPECT_EQ(Value(ed), c.kept) << c.typed;
    EXPECT_EQ(pelm::RevisionComplete(ed.value, ed.length), std::string(c.kept).size() == 3)
        << c.typed;
  }
  EXPECT_FALSE(pelm::RevisionComplete("999", 3));  // a stored value is checked whole
  EXPECT_FALSE(pelm::RevisionComplete("31A", 3));
}

TEST(CodeEditorTest, ChannelIdAndWallPaperRules) {
  struct Case {
    const pelm::CodeRules* rules;
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {&pelm::kChannelIdRules, "1F", "1F"}, {&pelm::kChannelIdRules, "1f", "1F"},
      {&pelm::kChannelIdRules, "2", ""},    {&pelm::kChannelIdRules, "0G", "0"},
      {&pelm::kWallPaperRules, "00", "00"}, {&pelm::kWallPaperRules, "0B", "0"},
      {&pelm::kWallPaperRules, "0c", "0C"}, {&pelm::kWallPaperRules, "1z", "1Z"},
      {&pelm::kWallPaperRules, "4A", "4"},  {&pelm::kWallPaperRules, "49", "49"},
      {&pelm::kWallPaperRules, "5", ""},
  };
  for (const Case& c : cases) {
    ChoiceEditor ed;
    pelm::StartCodeEditor(ed, *c.rules, '\xFF', '\xFF');
    for (const char* p = c.typed; *p != '\0'; ++p) ChoiceEditorKey(ed, Plain(*p));
    EXPECT_EQ(Value(ed), c.kept) << c.typed;
  }
}

TEST(CodeEditorTest, AFirstCharacterClearsTheSecondAndBackspaceMovesItForward) {
  ChoiceEditor ed;
  pelm::StartCodeEditor(ed, pelm::kWallPaperRules, '0', 'C');
  EXPECT_EQ(Value(ed), "0C");
  ChoiceEditorKey(ed, Plain('4'));  // "4C" would be out of range
  EXPECT_EQ(Value(ed), "4");
  EXPECT_EQ(ed.value[1], '\xFF');
  ChoiceEditorKey(ed, Plain('9'));
  ChoiceEditorKey(ed, Extended(pit::key::kLeft));
  ChoiceEditorKey(ed, Plain('\b'));
  EXPECT_EQ(Value(ed), "9");
  EXPECT_EQ(ed.cursor, 0u);

  pelm::StartCodeEditor(ed, pelm::kChannelIdRules, '\x01', '1');  // not printable: empty
  EXPECT_EQ(ed.Filled(), 0u);
}

}  // namespace
