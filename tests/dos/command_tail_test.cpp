// The argument vector a DOS program gets from its command tail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/command_tail.h"
#include "tests/support/param_name.h"

namespace {

std::vector<std::string> Words(const dos::Arguments& a) {
  std::vector<std::string> words;
  for (int i = 1; i < a.argc; ++i) words.emplace_back(a.argv[i]);
  return words;
}

struct TailCase {
  const char* name;
  std::string tail;  // as DOS leaves it after the length byte
  size_t length;     // the length byte
  std::vector<std::string> words;
};

void PrintTo(const TailCase& c, std::ostream* out) { *out << c.name; }

class CommandTail : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandTail, Words) {
  const TailCase& c = GetParam();
  dos::Arguments a;
  dos::SplitCommandTail(c.tail.data(), c.length, "C:\\PELM.EXE", a);
  EXPECT_EQ(Words(a), c.words);
  EXPECT_STREQ(a.argv[0], "C:\\PELM.EXE");
  EXPECT_EQ(a.argv[a.argc], nullptr);
}

const TailCase kTails[] = {
    {"empty", "\r", 0, {}},
    {"blanks only", "   \t \r", 5, {}},
    {"blank before the first word", " /SN ABC123\r", 11, {"/SN", "ABC123"}},
    {"tabs and runs of blanks", "/T:1\t /I:8  /r\r", 14, {"/T:1", "/I:8", "/r"}},
    {"quotes keep blanks and are dropped", " /Model \"Nb 14 Pro\" x\"y z\"\r", 26,
     {"/Model", "Nb 14 Pro", "xy z"}},
    {"empty quotes are an empty word", " \"\" a\r", 5, {"", "a"}},
    {"unclosed quote runs to the end", " \"a b\r", 5, {"a b"}},
    {"the length byte ends the tail", " /SN ABC\r", 4, {"/SN"}},
    {"a CR ends the tail before the length", " a\rb c\r", 6, {"a"}},
};

INSTANTIATE_TEST_SUITE_P(Tails, CommandTail, ::testing::ValuesIn(kTails),
                         pit_test::NameFrom<&TailCase::name>());

TEST(CommandTail, TheFullestTailKeepsEveryWord) {
  std::string tail = "x";
  for (int i = 1; i < dos::kMaxArguments; ++i) tail += " x";  // 127 characters, 64 words
  tail += '\r';
  dos::Arguments a;
  dos::SplitCommandTail(tail.data(), 127, "", a);
  EXPECT_EQ(Words(a), std::vector<std::string>(dos::kMaxArguments, "x"));
}

TEST(CommandTail, LengthBeyondTheTailsRoomIsCut) {
  const std::string tail(200, 'w');
  dos::Arguments a;
  dos::SplitCommandTail(tail.data(), tail.size(), "", a);
  EXPECT_EQ(Words(a), std::vector<std::string>{std::string(dos::kTailCapacity, 'w')});
}

}  // namespace
