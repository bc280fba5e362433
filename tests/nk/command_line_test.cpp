// The flash-block command line as a script sees it: standard-output bytes, exit status and
// the block the firmware holds afterwards.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "nk/nk.h"
#include "pcsim/boards/nk_flashblock.h"
#include "tests/support/tool_run.h"

namespace {

using Bytes = std::vector<uint8_t>;
using pit_test::ToolRun;

// Offsets of the block, written out here as the board documents them.
constexpr uint16_t kSerial = 16, kModel = 32, kUuid = 96, kSku = 128, kCto = 144, kKeyboard = 176,
                   kChannel = 192, kZoomdeck = 224, kWallpaper = 240, kRevision = 336,
                   kImageId = 384, kWarranty = 400, kCt = 448, kEStar = 480, kPcid = 496,
                   kAssetTag = 544;

// The block's fields are printed at full width with their zero bytes, so expected outputs need
// strings that contain zeros. A plain literal would end at the first one.
std::string Zeros(size_t n) { return std::string(n, '\0'); }
// The text followed by n zero bytes (appended: "text" + std::string trips GCC 12's
// -Wrestrict in optimised builds).
std::string WithZeros(const char* text, size_t n) { return std::string(text).append(n, '\0'); }
std::string Chars(size_t n, char c = 'M') { return std::string(n, c); }

// The length of the string is the number of bytes replaced. A single zero byte must be built with
// std::string(1, '\0'), since a "\0" literal converts to an empty string and would patch nothing.
struct Patch {
  uint16_t offset;
  std::string bytes;
};

// One command on a fresh machine. An empty list of changes demands that the stored block equal the
// preset byte for byte, which is how refusals and plain reads are tested.
struct CommandCase {
  std::vector<std::string> args;
  std::string out;
  int status;
  std::vector<Patch> changes;  // the block afterwards is the preset block with these bytes
};

// Patches are applied in order, so a later one wins where two overlap. Each must end inside the
// block, because the bytes are written by plain indexing.
Bytes Patched(std::vector<Patch> changes) {
  Bytes block = pcsim::NkPresetBlock();
  for (const Patch& p : changes)
    for (size_t i = 0; i < p.bytes.size(); ++i) block[p.offset + i] = static_cast<uint8_t>(p.bytes[i]);
  return block;
}

// The brackets keep an empty argument visible in a failure message: {"/Sn", ""} becomes "[/Sn] []
// ".
std::string Joined(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += "[" + a + "] ";
  return s;
}

// Block commits: soft-SMI requests 16h.
int Commits(pcsim::Machine& m) {
  // This counts from the machine's call log, so the log must be enabled before the tool runs. The
  // request number is taken from AH as it stood on entry to the call.
  int n = 0;
  for (const pcsim::CallRecord& r : m.log().records())
    if (r.kind == pcsim::CallRecord::Kind::kSmi && r.before.ah() == 0x16) ++n;
  return n;
}

const std::string kOk = "0 -  Success";
const std::string kModified = "Modify\t: SUCCESS";

// A new ToolRun for each case keeps one command's commit from changing the block that the next
// case starts from. The number of commits expected follows from the output text, so a new success
// message must be added to that condition.
void RunCases(const std::vector<CommandCase>& cases) {
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    ToolRun run("nk-intel");
    run.machine().log().Enable();
    EXPECT_EQ(run.Run(&NkMain, c.args), c.status);
    EXPECT_EQ(run.out(), c.out);
    EXPECT_EQ(run.image(pcsim::kNkBlockImage), Patched(c.changes));
    // A reported success was committed once, even when no byte changed; nothing else commits.
    EXPECT_EQ(Commits(run.machine()), c.out == kOk || c.out == kModified ? 1 : 0);
  }
}
const std::string kInvalid = "Error: Invalid Parameter\n";

// Reading an item exits with 255, setting one with 0, and a refusal with the number that starts
// its message. Short texts are filled with zeros. The limit is not always the field width: Model
// takes 34 characters and stores the first 32, while 35 are refused. CT must have exactly 14.
TEST(NkCommandLine, ItemOptionsReadOutRawFieldsAndSetWithLengthLimits) {
  RunCases({
      {{"/sn"}, "CND9241XQ7", 255, {}},
      {{"/SNOOPY"}, "CND9241XQ7", 255, {}},  // only "/SN" is compared
      {{"/Sn", ""}, "CND9241XQ7", 255, {}},
      {{"/SN", "ABCDE12345"}, kOk, 0, {{kSerial, "ABCDE12345"}}},
      {{"/SN", "AB"}, kOk, 0, {{kSerial, WithZeros("AB", 8)}}},
      {{"/SN", "ABCDE123456"}, "3 -  write Serial No. fails", 3, {}},
      {{"/model"}, WithZeros("Compact 6720s", 19), 255, {}},
      {{"/MODEL", Chars(34)}, kOk, 0, {{kModel, Chars(32)}}},
      {{"/MODEL", Chars(35)}, "4 -  write Model fails", 4, {}},
      {{"/sku"}, WithZeros("KE128ET#ABB", 1), 255, {}},
      {{"/SKU", "PZ318QW"}, kOk, 0, {{kSku, WithZeros("PZ318QW", 5)}}},
      {{"/SKU", Chars(13)}, "5 -  write SKU Number fails", 5, {}},
      {{"/ct"}, "PB0F8KX1A401KP", 255, {}},
      {{"/CT", Chars(14, '7')}, kOk, 0, {{kCt, Chars(14, '7')}}},
      {{"/CT", Chars(13)}, "7 -  Write System Board CT fails", 7, {}},
      {{"/CT", Chars(15)}, "7 -  Write System Board CT fails", 7, {}},
      {{"/pcid"}, "058F100101100C10100210000", 255, {}},
  });
}

// The accepted text differs from the preset in two digits, Keyboard Type 1 to 0 and e-Star Logo 0
// to 1. The changes cancel in the sum, so its checksum stays 8F and the first case's 90 is wrong.
TEST(NkCommandLine, PcidOptionChecksAppliesAndStoresTheText) {
  RunCases({
      // Keyboard Type 0 and e-Star Logo 1 applied to the item bytes, the text kept as given.
      {{"/PCID", "0590100001100C10100210100"}, "2 -  PCID invalid", 2, {}},  // wrong checksum
      {{"/PCID", "058F100001100C10100210100"}, kOk, 0,
       {{kPcid, "058F100001100C10100210100"}, {kKeyboard, std::string(1, '\0')}, {kEStar, "\x01"}}},
      {{"/PCID", "058F100001100C10100210100" "0"}, "2 -  PCID invalid", 2, {}},  // 26 characters
      {{"/PCID", "05A8100020000000000000000"}, "2 -  PCID invalid", 2, {}},  // Channel ID 20h
  });
}

// Unlike the direct options, /G exits with 0, even after an error. One-byte items are printed in
// lower-case hex without a leading zero, so Wallpaper 0Ch appears as "c". Letters match in either
// case, and "/ES" has to be told apart from "/E".
TEST(NkCommandLine, GetPrintsOneItemByLetter) {
  RunCases({
      {{"/G", "/S"}, "CND9241XQ7", 0, {}},
      {{"/g", "/p"}, WithZeros("Compact 6720s", 19), 0, {}},
      {{"/G", "/K"}, WithZeros("KE128ET#ABB", 1), 0, {}},
      {{"/G", "/L"}, "ABB", 0, {}},
      {{"/G", "/A"}, Zeros(20), 0, {}},
      {{"/G", "/ct"}, "PB0F8KX1A401KP", 0, {}},
      {{"/G", "/C"}, "1", 0, {}},
      {{"/G", "/W"}, "c", 0, {}},
      {{"/G", "/T"}, "1", 0, {}},
      {{"/G", "/V"}, "2", 0, {}},
      {{"/G", "/7"}, "1", 0, {}},
      {{"/G", "/Es"}, "0", 0, {}},
      {{"/G", "/E"}, "0", 0, {}},
      {{"/G", "/r"}, "100", 0, {}},
      {{"/G", "/N"}, kInvalid, 0, {}},
      {{"/G", "S"}, kInvalid, 0, {}},
      {{"/G"}, kInvalid, 0, {}},
      {{"/getvenver"}, kInvalid, 0, {}},  // not /GetVenVer: /G without an item
  });
}

// The PCID is rebuilt from the item bytes after the change, so its checksum moves too: Keyboard
// Type 1 to 7 adds 6 to the sum and 8F becomes 89. With "1A" the missing third revision character
// is stored as 20h and shown as a space. Texts are cut or zero-filled to the field here, without
// the length refusals of /SN and /CT. Serial, CT, asset tag, CTO and warranty have no place in the
// PCID, so it stays the same.
TEST(NkCommandLine, SetStoresByLetterRebuildsThePcidAndCommits) {
  RunCases({
      {{"/S", "/T", "7"}, kModified, 0, {{kKeyboard, "\x07"}, {kPcid, "0589100701100C10100210000"}}},
      {{"/S", "/T"}, kInvalid, 0, {}},
      {{"/S", "/W", "123"}, kModified, 0, {}},  // three characters keep the byte
      {{"/s", "/w", "3f"}, kModified, 0, {{kWallpaper, "\x3F"}, {kPcid, "0589100101103F10100210000"}}},
      {{"/S", "/C", "5"}, kModified, 0, {{kChannel, "\x05"}, {kPcid, "058B100105100C10100210000"}}},
      {{"/S", "/R", "1A"}, kModified, 0, {{kRevision, "\x01\x0A\x20"}, {kPcid, "058E1A 101100C10100210000"}}},
      {{"/S", "/Q", "x"}, kModified, 0, {{kZoomdeck, "\x20"}, {kPcid, "059F1001011 0C10100210000"}}},
      {{"/S", "/ES", "1"}, kModified, 0, {{kEStar, "\x01"}, {kPcid, "058E100101100C10100210100"}}},
      {{"/S", "/E", "3"}, kModified, 0, {{kImageId, "\x03"}, {kPcid, "058C100101100C10100213000"}}},
      {{"/S", "/S", "ABCDEFGHIJKLMNOP"}, kModified, 0, {{kSerial, "ABCDEFGHIJ"}}},
      {{"/S", "/CT", "X"}, kModified, 0, {{kCt, WithZeros("X", 13)}}},
      {{"/S", "/A", "TAG"}, kModified, 0, {{kAssetTag, WithZeros("TAG", 17)}}},
      {{"/S", "/l", "QXL"}, kModified, 0, {{kCto, "QXL"}}},
      {{"/S", "/cw"}, kModified, 0, {{kWarranty, Zeros(48)}}},
      {{"/S", "/N", "1"}, kInvalid, 0, {}},
      {{"/S", "T", "1"}, kInvalid, 0, {}},
  });
}

// The value 9 differs from every preset byte it replaces, so each store is visible. Writing
// through one letter and reading back through the same one also catches two letters that share a
// byte, because the whole block is compared in between.
TEST(NkCommandLine, EveryOneByteLetterSetsAndGetsItsOwnByte) {
  struct Case {
    const char* letter;
    uint16_t offset;
    uint8_t pcidPosition;  // of the byte's (low) digit in the rebuilt PCID
  };
  const Case kCases[] = {
      {"/T", 176, 7},  {"/C", 192, 9},  {"/O", 208, 10}, {"/Q", 224, 11}, {"/W", 240, 13},
      {"/B", 256, 14}, {"/U", 272, 15}, {"/I", 288, 16}, {"/G", 304, 17}, {"/F", 320, 18},
      {"/V", 352, 19}, {"/7", 368, 20}, {"/E", 384, 21}, {"/ES", 480, 22},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.letter);
    ToolRun run("nk-intel");
    ASSERT_EQ(run.Run(&NkMain, {"/S", c.letter, "9"}), 0);
    Bytes expected = pcsim::NkPresetBlock();
    expected[c.offset] = 9;
    // This is a copy, so overwriting its PCID below does not touch the machine's image.
    Bytes stored = run.image(pcsim::kNkBlockImage);
    // The digit must be tested before the PCID text is masked. The mask covers all 25 characters
    // because the checksum changes along with the digit.
    EXPECT_EQ(stored[kPcid + c.pcidPosition], '9');
    // Apart from the PCID text, only that byte changed.
    std::copy(expected.begin() + kPcid, expected.begin() + kPcid + 25, stored.begin() + kPcid);
    EXPECT_EQ(stored, expected);
    // The first run printed its success message into the same output. Without clearing it, the
    // comparison after /g would see both texts.
    run.ClearOut();
    ASSERT_EQ(run.Run(&NkMain, {"/g", c.letter}), 0);
    EXPECT_EQ(run.out(), "9");
  }
}

// None of these commits anything or changes the block, and all exit with 0. /GetVenVer and
// /SetZNVer are compared with their exact case, while the one-letter options are not. That is why
// a lower-case spelling falls through to /G or /S.
TEST(NkCommandLine, VersionOptions) {
  RunCases({
      {{"/GetVenVer"}, "    Vendor Version is 1.3.6\n", 0, {}},
      {{"/SetZNVer"}, "\nError: Invalid Parameter  ex:tovi /SetZNVer 1.0\n", 0, {}},
      // The override set, the /S test is skipped and the (empty) menus return.
      {{"/SetZNVer", "2.0", "X"}, "\nSet ZN Version Success.\n", 0, {}},
      // Lower case is not /SetZNVer but /S with an argument that is no "/" and letter.
      {{"/setznver", "2.0"}, kInvalid, 0, {}},
      {{}, "", 0, {}},
      {{"/BOGUS"}, "", 0, {}},
  });
}

// The generated bytes cannot be predicted, so RunCases does not fit. The test asks only that the
// 16 bytes differ from the preset and that the rest is equal. Both ways of asking for a UUID need
// no value, and /UUID ignores one.
TEST(NkCommandLine, UuidIsGeneratedAndCommitted) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"/UUID", "ignored"},
                                               std::vector<std::string>{"/S", "/X"}}) {
    SCOPED_TRACE(Joined(args));
    ToolRun run("nk-intel");
    ASSERT_EQ(run.Run(&NkMain, args), 0);
    EXPECT_EQ(run.out(), args[0] == "/UUID" ? kOk : kModified);
    const Bytes& block = run.image(pcsim::kNkBlockImage);
    const Bytes preset = pcsim::NkPresetBlock();
    EXPECT_NE(Bytes(block.begin() + kUuid, block.begin() + kUuid + 16),
              Bytes(preset.begin() + kUuid, preset.begin() + kUuid + 16));
    Bytes rest = block;
    std::copy(preset.begin() + kUuid, preset.begin() + kUuid + 16, rest.begin() + kUuid);
    EXPECT_EQ(rest, preset);  // nothing but the 16 UUID bytes changed
  }
}

// /S cuts a long value to its field, whereas /SN and /PCID refuse it. For the revision, three
// spaces replace "100", which lowers the sum by 31h and raises the checksum from 8F to C0.
TEST(NkCommandLine, LongAndStrangeArgumentsStayInsideTheirFields) {
  const std::string huge(100000, 'Q');
  RunCases({
      {{"/SetZNVer", huge}, "\nSet ZN Version Success.\n", 0, {}},
      {{"/S", "/P", huge}, kModified, 0, {{kModel, Chars(32, 'Q')}}},
      {{"/S", "/R", huge}, kModified, 0,  // "QQQ": three non-digits
       {{kRevision, "\x20\x20\x20"}, {kPcid, "05C0   101100C10100210000"}}},
      {{"/SN", huge}, "3 -  write Serial No. fails", 3, {}},
      {{"/PCID", huge}, "2 -  PCID invalid", 2, {}},
  });
}

TEST(NkCommandLine, StartupRebuildsAStalePcidBeforeTheFirstCommit) {
  ToolRun run("nk-intel");
  // A reference to the machine's own image, so the stale text is in place before the tool first
  // reads the block.
  auto& block = run.image(pcsim::kNkBlockImage);
  const std::string stale = "03XXstale text in flash";
  std::copy(stale.begin(), stale.end(), block.begin() + kPcid);
  // The stale text claims version 03, yet the output starts with 05: neither its version nor its
  // characters survive the start.
  ASSERT_EQ(run.Run(&NkMain, {"/pcid"}), 255);
  EXPECT_EQ(run.out(), "058F100101100C10100210000");
  ASSERT_EQ(run.Run(&NkMain, {"/SN", "X"}), 0);
  // The whole block is compared, so the commit for the serial number must also have stored the
  // rebuilt PCID over the stale one.
  EXPECT_EQ(run.image(pcsim::kNkBlockImage), Patched({{kSerial, WithZeros("X", 9)}}));
}

}  // namespace
