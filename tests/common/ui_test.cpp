// The shared screen pieces of common/ui, rule by rule: the hidden-sequence matcher, the
// paged list, the two editors with the rules the tools give them, and the drawings that
// no tool's screen test covers (the double-line box, two columns without padding).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/catalogue.h"
#include "common/ui/choice_editor.h"
#include "common/ui/frame.h"
#include "common/ui/hidden_sequence.h"
#include "common/ui/keys.h"
#include "common/ui/label_list.h"
#include "common/ui/text_editor.h"
#include "host/key_source.h"
#include "host/screen_console.h"
#include "host/virtual_screen.h"

namespace pit::ui {
namespace {

using Step = HiddenSequence::Step;

TEST(HiddenSequence, StepsByRules) {
  struct Case {
    const char* what;
    HiddenSequence::Rules rules;
    std::string keys;  // '\0' stands for an extended key
    std::vector<Step> steps;
  };
  constexpr HiddenSequence::Rules kRestart{true, true}, kNoRestart{true, false},
      kExact{false, false};
  const Case cases[] = {
      {"typed whole", kNoRestart, "Z926", {Step::kTyping, Step::kTyping, Step::kTyping, Step::kComplete}},
      {"letters in either case", kNoRestart, "z926", {Step::kTyping, Step::kTyping, Step::kTyping, Step::kComplete}},
      {"case kept where asked", kExact, "z", {Step::kOutside}},
      {"a wrong key breaks it", kNoRestart, "Z9X", {Step::kTyping, Step::kTyping, Step::kBroken}},
      {"the breaking key starts nothing", kNoRestart, "Z9Z9", {Step::kTyping, Step::kTyping, Step::kBroken, Step::kOutside}},
      {"or starts it again", kRestart, "ZZ926", {Step::kTyping, Step::kTyping, Step::kTyping, Step::kTyping, Step::kComplete}},
      {"an extended key breaks it", kRestart, std::string("Z\0", 2), {Step::kTyping, Step::kBroken}},
      {"keys before it are outside", kRestart, "aZ", {Step::kOutside, Step::kTyping}},
  };
  for (const Case& c : cases) {
    HiddenSequence seq("Z926", 4, c.rules);
    std::vector<Step> got;
    for (char k : c.keys) got.push_back(seq.Feed(k));
    EXPECT_EQ(got, c.steps) << c.what;
  }
  HiddenSequence seq("Z926", 4, kNoRestart);
  for (char k : std::string("Z926")) seq.Feed(k);
  EXPECT_FALSE(seq.InProgress()) << "a completed sequence starts from nothing";
}

TEST(PagedList, PageKeysByKindAndEnds) {
  PagedList values(2, PageKeys::kValues, PageEnds::kStop);
  EXPECT_EQ(values.Turn(PlainKey('I')), PageTurn::kNoPage);
  EXPECT_EQ(values.Turn(PlainKey('Q')), PageTurn::kTurned);
  EXPECT_EQ(values.page(), 1u);
  EXPECT_EQ(values.Turn(ExtendedKey(key::kPgDn)), PageTurn::kNoPage);
  EXPECT_EQ(values.Turn(ExtendedKey(key::kPgUp)), PageTurn::kTurned);
  EXPECT_EQ(values.Turn(PlainKey('1')), PageTurn::kNone);

  PagedList extended(3, PageKeys::kExtended, PageEnds::kWrapForward);
  EXPECT_EQ(extended.Turn(PlainKey('Q')), PageTurn::kNone);
  extended.Turn(ExtendedKey(key::kPgDn));
  extended.Turn(ExtendedKey(key::kPgDn));
  EXPECT_EQ(extended.page(), 2u);
  EXPECT_EQ(extended.Turn(ExtendedKey(key::kPgDn)), PageTurn::kTurned);
  EXPECT_EQ(extended.page(), 0u) << "PgDn on the last page goes round";
  EXPECT_EQ(extended.Turn(ExtendedKey(key::kPgUp)), PageTurn::kNoPage);
}

std::vector<Key> KeysOf(const std::string& text) {
  std::vector<Key> keys;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\0' && i + 1 < text.size()) {
      keys.push_back(ExtendedKey(static_cast<uint8_t>(text[++i])));
    } else {
      keys.push_back(PlainKey(text[i]));
    }
  }
  return keys;
}

std::string Ext(uint8_t scan) { return std::string(1, '\0') + static_cast<char>(scan); }

size_t PcidLimit(const char* text) { return text[1] == '1' ? 17 : 25; }

// A zero-terminated text whose deletions close the gap, with Del and a live limit.
TEST(TextEditor, ZeroTerminatedRulesWithDelAndALiveLimit) {
  constexpr TextRules kRules{26, 122, AnyCharacter, '\0', true, true, nullptr};
  constexpr TextRules kLimited{26, 122, AnyCharacter, '\0', true, true, PcidLimit};
  struct Case {
    const char* what;
    const TextRules* rules;
    std::string start, keys, text;
    size_t cursor;
  };
  const std::string left = Ext(key::kLeft), right = Ext(key::kRight), del = Ext(key::kDel);
  const Case cases[] = {
      {"typing overwrites and extends", &kRules, "AB", "xyz", "xyz", 3},
      {"Del deletes at the cursor", &kRules, "ABCD", right + del, "ACD", 1},
      {"Backspace deletes before it", &kRules, "ABCD", right + right + "\b", "ACD", 1},
      {"Right stops at the end", &kRules, "AB", right + right + right + "C", "ABC", 3},
      {"codes above 122 are not typed", &kRules, "", "{|}~z", "z", 1},
      {"the width stops typing", &kRules, "", "123456789", "12345", 5},
      {"the live limit follows the text", &kLimited, "0", right + "1" + std::string(20, 'X'), "01XXX", 5},
  };
  for (const Case& c : cases) {
    char buffer[32] = {};
    c.start.copy(buffer, c.start.size());
    TextEditor ed;
    EditTextInPlace(ed, buffer, c.rules == &kLimited ? 25 : 5, *c.rules);
    for (const Key& k : KeysOf(c.keys)) TextEditorKey(ed, k);
    const std::string text = c.rules == &kLimited ? std::string(buffer).substr(0, 5) : buffer;
    EXPECT_EQ(text, c.text) << c.what;
    if (c.rules != &kLimited) {
      EXPECT_EQ(ed.cursor, c.cursor) << c.what;
    }
  }
  char pcid[32] = "01";
  TextEditor ed;
  EditTextInPlace(ed, pcid, 25, kLimited);
  for (const Key& k : KeysOf(Ext(key::kRight) + Ext(key::kRight) + std::string(30, 'X'))) TextEditorKey(ed, k);
  EXPECT_EQ(ed.length, 17u) << "a version 01 text stops at 17 characters";
}

char ZeroAfterTwo(size_t position) { return position < 2 ? ' ' : '\0'; }

// A field of fixed width overwritten in place: nothing moves, the cursor stays inside.
TEST(TextEditor, FixedFieldOverwritesInPlace) {
  static constexpr FixedField kDot{'.', '_', nullptr};
  static constexpr FixedField kByPosition{'.', '_', ZeroAfterTwo};
  constexpr TextRules kRules{0x01, 0xFF, UpperCase, ' ', false, false, nullptr, &kDot};
  constexpr TextRules kErased{0x01, 0xFF, UpperCase, ' ', false, false, nullptr, &kByPosition};
  constexpr TextRules kHex{0x01, 0xFF, HexDigitAsTyped, ' ', false, false, nullptr, &kDot};
  struct Case {
    const char* what;
    const TextRules* rules;
    std::string keys, text;
    size_t cursor;
  };
  const std::string left = Ext(key::kLeft), right = Ext(key::kRight), del = Ext(key::kDel);
  const Case cases[] = {
      {"typing overwrites, upper case", &kRules, "xy", "XYCD", 2},
      {"the last position takes every further key", &kRules, "wxyz12", "WXY2", 3},
      {"Backspace blanks the cursor, then moves left", &kRules, right + right + "\b\b", "A__D", 0},
      {"Backspace at the start only blanks", &kRules, "\b", "_BCD", 0},
      {"the erase key blanks, then moves right", &kRules, "..", "__CD", 2},
      {"Del blanks, then moves right", &kRules, right + del, "A_CD", 2},
      {"Right stops at the last position", &kRules, right + right + right + right + "z", "ABCZ", 3},
      {"Left stops at the first", &kRules, left + "z", "ZBCD", 1},
      {"what is erased may depend on the position", &kErased, right + right + "\b\b", std::string("A \0D", 4), 0},
      {"but Del leaves the blank", &kErased, right + right + del, "AB_D", 3},
      {"a hex field takes hex digits as typed", &kHex, "fg.1", "f_1D", 3},
  };
  for (const Case& c : cases) {
    char buffer[5] = "ABCD";
    TextEditor ed;
    EditFieldInPlace(ed, buffer, 4, *c.rules);
    for (const Key& k : KeysOf(c.keys)) TextEditorKey(ed, k);
    EXPECT_EQ(std::string(buffer, 4), c.text) << c.what;
    EXPECT_EQ(ed.cursor, c.cursor) << c.what;
  }
  char buffer[5] = "ABCD";
  TextEditor ed;
  EditFieldInPlace(ed, buffer, 4, kRules);
  TextEditorKey(ed, PlainKey('q'));
  EXPECT_EQ(ed.typedAt, 0u);
  TextEditorKey(ed, PlainKey('.'));
  EXPECT_EQ(ed.typedAt, kNothingTyped) << "an erase types nothing";
}

ChoiceRules Rules(ChoiceRule rule, bool clears, bool stay, ChoiceBackspace backspace) {
  return {rule, '\0', clears, stay, false, backspace};
}

TEST(ChoiceEditor, PositionsByRules) {
  const FeatureItem& wall = Feature(FeatureId::kWallPaper);
  const FeatureItem& channel = Feature(FeatureId::kChannelIDImage);
  const FeatureItem& zoomdeck = Feature(FeatureId::kZoomdeckMode);
  const ChoiceRules code = Rules({CatalogueHexCode, &wall}, true, false, ChoiceBackspace::kEraseBefore);
  const ChoiceRules chan = Rules({CatalogueHexCode, &channel}, true, false, ChoiceBackspace::kEraseBefore);
  const ChoiceRules select = Rules({CatalogueCharacter, &zoomdeck}, false, true, ChoiceBackspace::kEraseBefore);
  const ChoiceRules digits = Rules({CharacterOfSet, "0123456789ABCDEFabcdef"}, false, false,
                                   ChoiceBackspace::kEraseBefore);
  const ChoiceRules gap = Rules({CharacterOfSet, "0123456789"}, false, false, ChoiceBackspace::kCloseGap);
  const ChoiceRules kept = Rules({CharacterOfSet, "0123456789"}, false, true, ChoiceBackspace::kIgnored);
  struct Case {
    const char* what;
    const ChoiceRules* rules;
    size_t width;
    const char* stored;
    std::string keys;
    std::string value;  // '\0' for an empty position
    bool complete;
  };
  const Case cases[] = {
      {"a first digit empties the second", &code, 2, "0C", "4", std::string("4\0", 2), false},
      {"after 4 only a digit", &code, 2, "0C", "4A9", "49", true},
      {"after 0 only 0 or C-F", &code, 2, "0C", "05e", "0E", true},
      {"1 to 3 take every hex digit", &code, 2, "0C", "3f", "3F", true},
      {"no code starts with 5 or a letter", &code, 2, "0C", "5G", "0C", true},
      {"channel codes end at 1F", &chan, 2, "01", "2", "01", true},
      {"letters beyond F are no digits", &chan, 2, "01", "0G", std::string("0\0", 2), false},
      {"the keys stop at the width", &digits, 3, "100", "21a5", "21A", true},
      {"Backspace empties the one before", &digits, 3, "100", "2\b", std::string("\0" "00", 3), false},
      {"or closes the gap", &gap, 3, "123", "4\b", std::string("23\0", 3), false},
      {"or is ignored", &kept, 2, nullptr, "4\b5\b6", "46", true},
      {"a selection takes every listed key", &select, 1, "0", "3125", "5", true},
      {"and refuses the others", &select, 1, "0", "12", "0", true},
  };
  for (const Case& c : cases) {
    ChoiceEditor ed;
    StartChoiceEditor(ed, c.width, c.stored, *c.rules);
    for (const Key& k : KeysOf(c.keys)) ChoiceEditorKey(ed, k);
    EXPECT_EQ(std::string(ed.value, ed.width), c.value) << c.what;
    EXPECT_EQ(ed.Complete(), c.complete) << c.what;
  }
}

TEST(Keys, AKeyIsReadWholeEitherWay) {
  host::VirtualScreen screen;
  host::QueueKeySource keys;
  keys.Push("a");
  keys.PushExtended(key::kF1);
  keys.Push("b");
  keys.PushExtended(key::kPgDn);
  host::ScreenConsole console(screen, keys);
  EXPECT_TRUE(ReadKey(console).Is('a'));
  EXPECT_TRUE(ReadKey(console).IsExtended(key::kF1));
  EXPECT_TRUE(ReadKeyWithScan(console).Is('b'));
  const Key pgDn = ReadKeyWithScan(console);
  EXPECT_TRUE(pgDn.IsExtended(key::kPgDn));
  EXPECT_EQ(pgDn.Char(), '\0');
}

TEST(Keys, WaitForKeyOfReadsUntilOneOfItsKeys) {
  host::VirtualScreen screen;
  host::QueueKeySource keys;
  keys.Push("a\r");
  keys.PushExtended(0x31);  // an extended key with the code of "1"
  keys.Push("1x");
  host::ScreenConsole console(screen, keys);
  EXPECT_EQ(WaitForKeyOf(console, "1\x1b"), '1');
  EXPECT_EQ(ReadKey(console).Char(), 'x') << "nothing after it was read";
}

TEST(ScreenPieces, DoubleLineBoxAndUnpaddedColumns) {
  host::VirtualScreen screen;
  host::QueueKeySource keys;
  host::ScreenConsole console(screen, keys);
  console.SetCursor(2, 2);
  console.Write("xxxx", 4);
  DrawBox(console, {1, 1, 6, 3}, kDoubleLine);
  EXPECT_EQ(screen.RowBytes(1).substr(0, 6), "\xC9\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(screen.RowBytes(2).substr(0, 6), "\xBA    \xBA");
  EXPECT_EQ(screen.RowBytes(3).substr(0, 6), "\xC8\xCD\xCD\xCD\xCD\xBC");

  console.Clear();
  const char* const texts[] = {"[00] Generic", "[01] ZN CTO", "[02] BBY", "[13] Vodafone Telco", "[14] Costco"};
  PrintTwoColumns(console, texts, 5, 3, {4, 14, false});
  EXPECT_EQ(screen.RowText(1), "[00] Generic   [13] Vodafone");
  EXPECT_EQ(screen.RowBytes(3).substr(0, 9), "[02] BBY ");
  EXPECT_EQ(screen.RowBytes(3).substr(8, 2), "  ") << "no padding after the last text";
  EXPECT_EQ(screen.row(), 5) << "four lines written";
}

}  // namespace
}  // namespace pit::ui
