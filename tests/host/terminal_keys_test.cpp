/*
 * Feeds terminal byte sequences to the key decoder and checks the PC key codes that come out,
 * where an extended key is a zero byte followed by a scan code. A table covers whole inputs with a
 * fresh decoder per row, and a separate test looks at the decoder in the middle of a sequence. The
 * last tests type into a pipe and read keys back through the source, so the order of typing,
 * reading and closing matters.
 */
#include "host/terminal_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/param_name.h"

namespace {

using host::KeyDecoder;

// Bytes are taken as unsigned so that 0xC9 prints as "C9 " and not sign-extended. Two digits, a
// space and the terminating zero fill the buffer exactly.
std::string Hex(const std::string& s) {
  std::string out;
  char b[4];
  for (unsigned char c : s) {
    std::snprintf(b, sizeof b, "%02X ", c);
    out += b;
  }
  return out;
}

// The zero byte comes from the count constructor because a literal starting with one would make an
// empty string. Ext(0x48) is the bytes 00 48.
std::string Ext(uint8_t scan) { return std::string(1, '\0') + static_cast<char>(scan); }

struct DecodeCase {
  const char* what;
  std::string input;
  bool pause_after;  // no further byte arrives in time (the reader flushes)
  std::string keys;
};
// The test list names a row by what it is, not by its bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.what; }

class KeyDecoderTable : public testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderTable, DecodesToPcKeyCodes) {
  const DecodeCase& c = GetParam();
  KeyDecoder decoder;
  std::string keys;
  for (unsigned char b : c.input) decoder.Feed(b, keys);
  // Rows that end inside a possible sequence need the flush; for the others the pending check
  // shows that the decoder finished by itself.
  if (c.pause_after) decoder.Flush(keys);
  EXPECT_EQ(Hex(keys), Hex(c.keys)) << c.what;
  EXPECT_FALSE(decoder.pending()) << c.what;
}

// A plain literal ends at its first zero byte, so the zero-byte row passes the length 3. The euro
// row splits its literal because "\xaca" would be read as one hex escape.
const DecodeCase kDecodeCases[] = {
    {"printable", "aZ5 ~", false, "aZ5 ~"},
    {"Enter", "\r", false, "\r"},
    {"line feed counts as Enter", "\n", false, "\r"},
    {"Tab", "\t", false, "\t"},
    {"Backspace as DEL", "\x7f", false, "\x08"},
    {"Backspace as BS", "\x08", false, "\x08"},
    {"Up", "\x1b[A", false, Ext(0x48)},
    {"Down", "\x1b[B", false, Ext(0x50)},
    {"Right", "\x1b[C", false, Ext(0x4D)},
    {"Left", "\x1b[D", false, Ext(0x4B)},
    {"Up, application cursor mode", "\x1bOA", false, Ext(0x48)},
    {"Left, application cursor mode", "\x1bOD", false, Ext(0x4B)},
    {"Ctrl+Up: modifier ignored", "\x1b[1;5A", false, Ext(0x48)},
    {"PgUp", "\x1b[5~", false, Ext(0x49)},
    {"PgDn", "\x1b[6~", false, Ext(0x51)},
    {"Del", "\x1b[3~", false, Ext(0x53)},
    {"Shift+Del", "\x1b[3;2~", false, Ext(0x53)},
    {"F1, xterm", "\x1bOP", false, Ext(0x3B)},
    {"F1, vt220", "\x1b[11~", false, Ext(0x3B)},
    {"F1, Linux console", "\x1b[[A", false, Ext(0x3B)},
    {"F10", "\x1b[21~", false, Ext(0x44)},
    {"keypad Enter, application mode", "\x1bOM", false, "\r"},
    {"lone Esc after the pause", "\x1b", true, "\x1b"},
    {"two Esc", "\x1b\x1b", true, "\x1b\x1b"},
    {"Esc then a letter (Alt+x)", "\x1bx", false, "\x1bx"},
    {"Esc then [ alone", "\x1b[", true, "\x1b["},
    {"keys around a sequence", "1\x1b[6~2", false, std::string("1").append(Ext(0x51)).append("2")},
    {"unknown sequence swallowed", "\x1b[200~a", false, "a"},
    {"position report is no key", "\x1b[12;40R", false, ""},
    {"zero byte dropped", std::string("a\0b", 3), false, "ab"},
    {"UTF-8 letter to code page 437", "\xc3\xa9", false, "\x82"},
    {"UTF-8 box drawing", "\xe2\x95\x94", false, "\xc9"},
    {"UTF-8 without a code page 437 glyph", "\xe2\x82\xac" "a", false, "a"},
    {"malformed UTF-8 dropped", "\xc3(", false, "("},
    {"stray continuation byte dropped", "\x80z", false, "z"},
};
INSTANTIATE_TEST_SUITE_P(Sequences, KeyDecoderTable, testing::ValuesIn(kDecodeCases),
                         pit_test::NameFrom<&DecodeCase::what>());

TEST(KeyDecoder, EscWaitsForTheRestOfASequence) {
  KeyDecoder decoder;
  std::string keys;
  decoder.Feed(0x1b, keys);
  EXPECT_TRUE(decoder.pending());
  EXPECT_EQ(keys, "");
  decoder.Feed('[', keys);
  decoder.Feed('B', keys);
  // The whole output is the Down key, so the Esc held back earlier was not delivered as a key of
  // its own.
  EXPECT_EQ(keys, Ext(0x50));
}

// The key source over a descriptor: the lone-Esc pause, the end, Discard.
class TerminalKeySourceTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe(fds_), 0); }
  void TearDown() override {
    ::close(fds_[0]);
    // A test that closes the write end itself sets it to -1, which keeps the descriptor from being
    // closed twice.
    if (fds_[1] >= 0) ::close(fds_[1]);
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int fds_[2] = {-1, -1};
};

TEST_F(TerminalKeySourceTest, DeliversSequencesAndALoneEscThenEnds) {
  host::TerminalKeySource keys(fds_[0]);
  Type("\x1b[6~\x1b");
  EXPECT_EQ(keys.Next(), 0);
  EXPECT_EQ(keys.Next(), 0x51);
  EXPECT_EQ(keys.Next(), 0x1b);  // after the pause, no later key needed
  Type("q");
  EXPECT_TRUE(keys.Ready());
  EXPECT_EQ(keys.Next(), 'q');
  ::close(fds_[1]);
  fds_[1] = -1;
  EXPECT_EQ(keys.Next(), host::KeySource::kEnd);
  EXPECT_FALSE(keys.Ready());
}

TEST_F(TerminalKeySourceTest, DiscardThrowsAwayTypedAheadKeys) {
  host::TerminalKeySource keys(fds_[0]);
  // The input stops inside a sequence on purpose: if Discard kept that start, the z typed later
  // would be taken as its continuation.
  Type("abc\x1b[");
  EXPECT_TRUE(keys.Ready());
  EXPECT_TRUE(keys.Discard());
  EXPECT_FALSE(keys.Ready());
  Type("z");
  EXPECT_EQ(keys.Next(), 'z');
}

}  // namespace
