// BuildPcid, ApplyPcid and CheckPcid on a work buffer of their own.
#include "nk/flashblock/block_pcid.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "tests/support/tool_run.h"

namespace nk {
namespace {

// The fixture drives BuildPcid, ApplyPcid and CheckPcid directly on an NkState, without running
// the tool. SetUp points the state's work buffer at the fixture's own array, so a test plants item
// bytes there, calls the function and reads the result from the same memory. CheckPcid takes its
// text from the edit line instead, and needs the simulated console for its message and for the key
// it waits on.
class NkPcid : public ::testing::Test {
 protected:
  void SetUp() override {
    state.workBuffer.data = buffer.data();
    state.workBuffer.size = static_cast<uint32_t>(buffer.size());
  }
  // The text in the buffer has a fixed width and no terminator, so it is copied by length. A
  // comparison therefore also covers trailing characters.
  std::string PcidText() const {
    return std::string(reinterpret_cast<const char*>(buffer.data()) + kPcidText.offset, kPcidText.width);
  }
  void SetPcidText(const std::string& text) { std::memcpy(buffer.data() + kPcidText.offset, text.data(), text.size()); }
  // The copy includes the terminating zero, and the Z characters stay behind it. A check that read
  // on past the terminator would count them in its checksum. The text and its zero must fit into
  // aEditLine.
  void SetEditLine(const std::string& text) {
    std::memset(state.aEditLine, 'Z', sizeof state.aEditLine);  // what a longer text left
    std::memcpy(state.aEditLine, text.c_str(), text.size() + 1);
  }
  // Row 1 from column 22, where CheckPcid's messages appear.
  std::string MessageShown() {
    // Screen columns count from 1 and string positions from 0, hence the minus one. A row that
    // ends before the message column gives an empty string, where substr could throw for a start
    // position past the end.
    const std::string row = run.screen().RowText(kPcidMessageRow);
    return row.size() < kPcidMessageColumn ? "" : row.substr(kPcidMessageColumn - 1);
  }

  pit_test::ToolRun run{"nk-intel"};
  // Zero-filled for each test, so an item that a test does not set shows as the digit 0. The state
  // holds only a pointer to this array.
  std::array<uint8_t, kWorkBufferSize> buffer{};
  NkState state;
};

// Characters 2 and 3 are a checksum that brings the low byte of the sum of all 25 positions to
// zero when its own two are counted as one hex byte. Here "05" gives 65h and twenty-one "0"
// characters give 3F0h, together 455h, and 55h + ABh = 100h.
TEST_F(NkPcid, BuildWithAllItemBytesZero) {
  BuildPcid(state);
  EXPECT_EQ(PcidText(), "05AB000000000000000000000");
  EXPECT_EQ(std::string(state.aEditLine, 2), "05");
}

TEST_F(NkPcid, BuildWritesTwoDigitBytesAndSpacesForValuesAbove15) {
  // Channel ID has two positions in the text, so FFh fits as "FF". Keyboard Type has one position,
  // so 10h cannot be shown as a digit and becomes a space.
  buffer[kChannelId.offset] = 0xFF;
  buffer[kKeyboardType.offset] = 0x10;
  buffer[kPlatformRevision.offset] = 1;
  buffer[kEStarLogo.offset] = 0x0B;
  buffer[kPcidText.offset + kPcidText.width] = 0x77;  // the byte after the text
  state.bPcidVersion = 0x13;
  BuildPcid(state);
  EXPECT_EQ(PcidText(), "137D100 FF000000000000B00");
  EXPECT_EQ(buffer[kPcidText.offset + kPcidText.width], 0x77);
}

// Each position of the text holds a different character where possible, so a field read from the
// wrong place gives a wrong value. Position 22 holds "G", which is no hex digit and is stored as
// 20h, as the space at position 7 is.
TEST_F(NkPcid, ApplyTakesEveryFieldOfTheStoredText) {
  // Positions 2-3 and 23-24 hold what no field reads.
  SetPcidText("07??2A4 1F3456789abcdeG??");
  // Image Debug Mode has no position in the text. The marker value shows that applying a text
  // leaves its byte alone.
  buffer[kImageDebugMode.offset] = 0x55;
  ApplyPcid(state);
  EXPECT_EQ(state.bPcidVersion, 0x07);
  struct Expected {
    pit::Field field;
    uint8_t value;
  };
  const Expected kExpected[] = {
      {{kPlatformRevision.offset, 1}, 2},
      {{static_cast<uint16_t>(kPlatformRevision.offset + 1), 1}, 0x0A},
      {{static_cast<uint16_t>(kPlatformRevision.offset + 2), 1}, 4},
      {kKeyboardType, 0x20},  // a space is no digit
      {kChannelId, 0x1F},   {kOsSku, 3},       {kZoomdeckMode, 4},     {kWallpaper, 0x56},
      {kBurningSwVersion, 7}, {kWwanUndp, 8},  {kWwanAntenna, 9},      {kGpsAntenna, 0x0A},
      {kLumaplexEdition, 0x0B}, {kOddConfig, 0x0C}, {kWin7Config, 0x0D}, {kImageId, 0x0E},
      {kEStarLogo, 0x20},
  };
  for (const Expected& e : kExpected) EXPECT_EQ(buffer[e.field.offset], e.value) << e.field.offset;
  EXPECT_EQ(buffer[kImageDebugMode.offset], 0x55);
}

// Apart from the checksum cases and the two shortest texts, each text from version 3 on carries a
// correct checksum, so the result depends on the range test alone. Whoever changes a digit must
// adjust the checksum the opposite way: raising one digit by 1 turns AA into A9.
TEST_F(NkPcid, CheckRangesAndTheFieldsEachVersionTests) {
  struct Case {
    const char* text;
    const char* message;  // nullptr: valid
  };
  // The expected checksum in a message is printed in lower case and without a leading zero. So
  // "8f" is refused although the message shows the same letters, and the 23-character text, whose
  // sum is 3F6h, is answered with "a" for 0Ah.
  const Case kCases[] = {
      {"05AA100000000000000000000", nullptr},
      {"059D100000004900000000000", nullptr},  // Wallpaper 49h
      {"0595100000004A00000000000", "Error<<WallPaper>>: The input value is out of range]"},
      {"05A5100000005000000000000", "Error<<WallPaper>>: The input value is out of range]"},
      {"059310001F000000000000000", nullptr},  // Channel ID 1Fh
      {"05A8100020000000000000000", "Error<<ChannelID>>: The input value is out of range]"},
      {"05A5100000050000000000000", nullptr},  // Zoomdeck 5
      {"05A9100000010000000000000", "Error<<Zoomdeck>>: The input value is out of range]"},
      {"05A8100200000000000000000", "Error<<Keyboard Type>>: The input value is out of range]"},
      {"05BA100 00000000000000000", nullptr},  // below "0" passes an "above" test
      {"05A7100000300000000000000", "Error<<OS SKU>>: The input value is out of range]"},
      {"05A7100000000030000000000", "Error<<Burning>>: The input value is out of range]"},
      {"05A5100000000005000000000", "Error<<UNDP>>: The input value is out of range]"},
      {"05A8100000000000200000000", "Error<<Antenna>>: The input value is out of range]"},
      {"05A8100000000000020000000", "Error<<GPS>>: The input value is out of range]"},
      {"05A7100000000000003000000", "Error<<Lumaplex>>: The input value is out of range]"},
      {"05A3100000000000000700000", "Error<<ODD>>: The input value is out of range]"},
      {"05A5100000000000000050000", "Error<<WIN7>>: The input value is out of range]"},
      {"03A3100000000000000009000", nullptr},  // Image ID is not tested below version 4
      {"04A2100000000000000009000", "Error<<IMG>>: The input value is out of range]"},
      {"04A9100000000000000000200", nullptr},  // e-Star Logo is not tested below version 5
      {"05A8100000000000000000200", "Error<<ESTAR>>: The input value is out of range]"},
      // No checksum below version 3, every field two positions earlier.
      {"021000000000000007", "Error<<ODD>>: The input value is out of range]"},
      {"011000000000000007", nullptr},  // ODD is not tested for version 1
      {"021002000000000000", "Error<<Keyboard Type>>: The input value is out of range]"},
      // Checksums: swapped digits, lower case, and a short text counted with its zero fill.
      {"05D9100000004900000000000", "Error<<The input PCID is invalid2>> 9d]"},
      {"058f100101100C10100210000", "Error<<The input PCID is invalid2>> 8f]"},
      {"05AA1000000000000000000", "Error<<The input PCID is invalid2>> a]"},
      {"", "Error<<The input PCID is invalid1>>]"},
      {"0", "Error<<The input PCID is invalid1>>]"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    // The console is shared by all cases, so an earlier message must be wiped before a valid text
    // can be expected to show none.
    run.console().Clear();
    run.Keys("k");
    SetEditLine(c.text);
    EXPECT_EQ(CheckPcid(state, run.platform(), true), c.message == nullptr);
    EXPECT_EQ(MessageShown(), c.message ? c.message : "");
    EXPECT_EQ(run.keys_left(), c.message ? 0u : 1u);  // a refusal waits for one key
    // An accepted text leaves the queued key unread. It is taken out here, or the next case would
    // start with two keys and its count would be wrong.
    if (!c.message) run.console().ReadKey();
  }
}

TEST_F(NkPcid, SilentCheckShowsNothingButStillWaitsForAKey) {
  // Two keys are queued and the first is an extended one. If the wait took only part of it, more
  // than the "n" would remain.
  run.Keys(pit_test::Ext(pit::key::kDown) + "n");
  SetEditLine("05A9100000010000000000000");
  EXPECT_FALSE(CheckPcid(state, run.platform(), false));
  EXPECT_EQ(MessageShown(), "");
  EXPECT_EQ(run.keys_left(), 1u);  // the extended key is read whole
}

// Both texts hold 9 as Image ID. Version 4 tests that item and version 3 does not, so the first is
// refused and the second accepted. One queued key is enough, because only the refusal waits.
TEST_F(NkPcid, OnlyAValidTextChangesThePcidVersion) {
  run.Keys("k");
  SetEditLine("04A2100000000000000009000");  // Image ID out of range
  EXPECT_FALSE(CheckPcid(state, run.platform(), true));
  EXPECT_EQ(state.bPcidVersion, kStartPcidVersion);
  SetEditLine("03A3100000000000000009000");
  EXPECT_TRUE(CheckPcid(state, run.platform(), true));
  EXPECT_EQ(state.bPcidVersion, 3);
}

}  // namespace
}  // namespace nk
