#include <gtest/gtest.h>

#include "host/key_source.h"
#include "host/screen_console.h"
#include "tests/support/tool_run.h"

namespace {

using host::InputEnded;
using host::QueueKeySource;
using host::ScreenConsole;
using host::VirtualScreen;
namespace key = pit::key;

struct ConsoleFixture : ::testing::Test {
  VirtualScreen screen;
  QueueKeySource keys;
  ScreenConsole console{screen, keys};
};

TEST_F(ConsoleFixture, ExtendedKeyYieldsZeroThenTheScanCode) {
  for (const std::string& k : {std::string("a"), pit_test::Ext(key::kPgDn), pit_test::Ext(key::kF1)})
    keys.Push(k);
  keys.Push("\r");
  EXPECT_EQ(console.ReadKey(), 'a');
  EXPECT_EQ(console.ReadKey(), 0);
  EXPECT_EQ(console.ReadKey(), key::kPgDn);
  const pit::KeyWithScan f1 = console.ReadKeyWithScan();
  EXPECT_EQ(f1.ascii, 0);
  EXPECT_EQ(f1.scan, key::kF1);
  // Only the byte \r is queued for this key, so its scan code is worked out rather than read.
  const pit::KeyWithScan enter = console.ReadKeyWithScan();
  EXPECT_EQ(enter.ascii, key::kEnter);
  EXPECT_EQ(enter.scan, key::kScanEnter);
}

TEST_F(ConsoleFixture, KeyAvailableDoesNotConsume) {
  keys.Push("x");
  EXPECT_TRUE(console.KeyAvailable());
  EXPECT_TRUE(console.KeyAvailable());
  EXPECT_EQ(console.ReadKey(), 'x');
  EXPECT_FALSE(console.KeyAvailable());
}

TEST_F(ConsoleFixture, EndOfInputGivesEscThenEndsTheRun) {
  keys.Push("q");
  EXPECT_EQ(console.ReadKey(), 'q');
  for (int i = 0; i < host::kEscReadsAfterEnd; ++i) {
    const pit::KeyWithScan k = console.ReadKeyWithScan();
    ASSERT_EQ(k.ascii, key::kEsc) << "read " << i;
    ASSERT_EQ(k.scan, key::kScanEsc);
  }
  EXPECT_THROW(console.ReadKey(), InputEnded);
}

TEST_F(ConsoleFixture, PollingForeverAfterTheEndEndsTheRun) {
  EXPECT_THROW(
      {
        for (long i = 0; i <= host::kIdlePollsAfterEnd + 1; ++i) (void)console.KeyAvailable();
      },
      InputEnded);
}

TEST_F(ConsoleFixture, ReadLineEchoesErasesAndStopsAtEnter) {
  keys.Push(std::string("ab\bc") + pit_test::Ext(key::kLeft) + "d\rnext");
  char line[16];
  EXPECT_EQ(console.ReadLine(line, sizeof line), 3u);
  EXPECT_STREQ(line, "acd");
  EXPECT_EQ(screen.RowText(1), "acd");
  EXPECT_EQ(screen.row(), 2);
  // "next" has no Enter: the line is no line, and the run ends as any wait past the input
  // does (no tool takes a half-typed value).
  char small[3];
  EXPECT_THROW(console.ReadLine(small, sizeof small), host::InputEnded);
}

TEST_F(ConsoleFixture, ScriptedKeysSurviveDiscard) {
  keys.Push("k");
  console.DiscardKeys();
  EXPECT_EQ(console.ReadKey(), 'k');
}

TEST_F(ConsoleFixture, WritesUseTheCurrentColours) {
  console.SetTextColor(pit::color::kYellow);
  console.SetBackground(pit::color::kBlue);
  console.SetCursor(5, 2);
  console.Printf("%s%c", "hi", 0);
  EXPECT_EQ(screen.At(5, 2).ch, 'h');
  // The high digit is the background (blue, 1) and the low one the text colour (yellow, 14).
  EXPECT_EQ(screen.At(5, 2).attr, 0x1E);
  EXPECT_EQ(screen.At(7, 2).ch, 0);
  int col, row;
  console.GetCursor(col, row);
  EXPECT_EQ(col, 8);
  console.Clear();
  EXPECT_EQ(screen.At(80, 25).attr, 0x1E);
  console.GetCursor(col, row);
  EXPECT_EQ(col * 100 + row, 101);
}

TEST(FdKeySource, LineFeedCountsAsEnterAndEndIsSeen) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // The length is given as 4 because the data holds a zero byte, at which a string function would
  // stop.
  ASSERT_EQ(::write(fds[1], "a\n\0\x51", 4), 4);
  ::close(fds[1]);
  host::FdKeySource src(fds[0]);
  EXPECT_EQ(src.Next(), 'a');
  EXPECT_EQ(src.Next(), '\r');
  EXPECT_EQ(src.Next(), 0);
  EXPECT_EQ(src.Next(), 0x51);
  EXPECT_EQ(src.Next(), host::KeySource::kEnd);
  ::close(fds[0]);
}

}  // namespace
