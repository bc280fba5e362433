// lorq707's storage access: the INT 15h register contract as the firmware sees it, the
// keystroke flush and its pause, board identification, the CT number conversion and the
// UUID derivation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lorq707/bios_area.h"
#include "lorq707/board_groups.h"
#include "pcsim/firmware/bios_keyboard.h"
#include "tests/lorq707/lorq707_board.h"
#include "tests/support/param_name.h"

namespace lorq707_test {
namespace {

using pcsim::CallRecord;
using Kind = CallRecord::Kind;
namespace bios = pcsim::lorq707_bios;

std::vector<CallRecord> Services(pcsim::Machine& m, uint16_t ax) {
  std::vector<CallRecord> found;
  for (const CallRecord& r : m.log().records())
    if (r.kind == Kind::kInterrupt && r.number == bios::kVector && r.before.ax() == ax) found.push_back(r);
  return found;
}

uint32_t Linear(uint16_t segment, uint32_t offset) { return uint32_t{segment} * 16 + offset; }

TEST(Lorq707Storage, AreasAreReadByteByByteThroughEachAreasOwnServiceBuffer) {
  Board b("lorq707-group-q");
  b.machine().log().Enable();
  lorq707::Lorq707State& s = b.Start();

  const std::vector<CallRecord> product = Services(b.machine(), bios::kReadProductByte);
  const std::vector<CallRecord> second = Services(b.machine(), bios::kReadSecondByte);
  ASSERT_EQ(product.size(), 256u);
  ASSERT_EQ(second.size(), 256u);
  const std::vector<uint8_t> stored_second = b.run().image(pcsim::kLorq707SecondArea);
  for (uint16_t i = 0; i < 256; ++i) {
    EXPECT_EQ(product[i].before.dx(), i);
    EXPECT_EQ(second[i].before.dx(), i);
    EXPECT_EQ(product[i].before.edi >> 16, 0u) << "EDI carries the offset in its low half only";
    EXPECT_EQ(Linear(product[i].before.es, product[i].before.edi), Linear(product[0].before.es, product[0].before.edi));
    EXPECT_EQ(s.aProductImage[i], b.area()[i]);
    EXPECT_EQ(s.aSecondImage[i], stored_second[i]);
  }
  // Each area has its own 1024-byte buffer, apart from each other and from the images.
  const uint32_t product_buffer = Linear(product[0].before.es, product[0].before.edi);
  const uint32_t second_buffer = Linear(second[0].before.es, second[0].before.edi);
  EXPECT_GE(second_buffer > product_buffer ? second_buffer - product_buffer : product_buffer - second_buffer, 1024u);
  EXPECT_EQ(Services(b.machine(), bios::kWriteProductArea).size(), 0u);
}

TEST(Lorq707Storage, WriteHandsTheWholeImageAndTheServiceBufferByAddress) {
  Board b("lorq707-group-n");
  b.machine().log().Enable();
  lorq707::Lorq707State& s = b.Start();
  s.aProductImage[0x05] = 'Z';
  s.aProductImage[0xFF] = 0xA5;
  lorq707::WriteProductArea(s);

  const std::vector<CallRecord> writes = Services(b.machine(), bios::kWriteProductArea);
  ASSERT_EQ(writes.size(), 1u);
  const pit::Regs& r = writes[0].before;
  EXPECT_EQ(r.cx(), bios::kWriteLastIndex);
  EXPECT_EQ(r.edi >> 16, 0u);
  EXPECT_EQ(r.esi >> 16, 0u);
  uint8_t at_image[256];
  b.machine().memory().Read(Linear(r.bx(), r.edi), at_image, 256);
  EXPECT_EQ(std::vector<uint8_t>(at_image, at_image + 256), std::vector<uint8_t>(s.aProductImage, s.aProductImage + 256));
  const CallRecord read = Services(b.machine(), bios::kReadProductByte).front();
  EXPECT_EQ(Linear(r.dx(), r.esi), Linear(read.before.es, read.before.edi)) << "the product area's service buffer";
  EXPECT_EQ(b.area()[0x05], 'Z');
  EXPECT_EQ(b.area()[0xFF], 0xA5);
}

TEST(Lorq707Storage, AWriteTheBiosIgnoresChangesNothingAndIsNotNoticed) {
  Board b(pcsim::Lorq707Preset("lorq707-group-n"), nullptr, R"({"write_ignored": true})");
  EXPECT_EQ(b.Run({"--wserialnum", "NEWSERIAL1"}), 0);
  EXPECT_EQ(b.area(), PresetArea("lorq707-group-n"));
}

// Each typed-ahead keystroke is read and followed by one pause: counter 2 programmed as a
// 1 kHz square wave, read until 100 readings at or below 7, gate and speaker bits cleared.
TEST(Lorq707FlushKeys, EachPendingKeystrokeIsDiscardedWithOnePause) {
  Board b(pcsim::Lorq707Preset("lorq707-group-n"), nullptr, R"({"typed_ahead": "xyz"})");
  b.machine().log().Enable();
  b.Start();
  EXPECT_EQ(pcsim::PendingKeystrokes(b.machine()), 0u);

  std::vector<std::string> setup;
  int keystrokes = 0;
  for (const CallRecord& r : b.machine().log().records()) {
    if (r.kind == Kind::kInterrupt && r.number == pcsim::kKeyboardVector) ++keystrokes;
    // Port 61h is read, changed and written back: only its gate and speaker bits matter.
    const uint32_t value = r.number == 0x61 ? r.value & 0x03 : r.value;
    if (r.kind == Kind::kOut && (r.number == 0x43 || r.number == 0x42 || r.number == 0x61))
      setup.push_back(std::to_string(r.number) + ":" + std::to_string(value));
  }
  EXPECT_EQ(keystrokes, 3);
  // Per pause: 61h |= 01h, B6h to 43h, A9h then 04h to 42h, 61h &= FCh.
  const std::vector<std::string> one = {"97:1", "67:182", "66:169", "66:4", "97:0"};
  std::vector<std::string> three;
  for (int i = 0; i < 3; ++i) three.insert(three.end(), one.begin(), one.end());
  EXPECT_EQ(setup, three);
}

TEST(Lorq707FlushKeys, NoPendingKeystrokeMeansNoPause) {
  Board b("lorq707-group-n");
  b.machine().log().Enable();
  b.Start();
  for (const CallRecord& r : b.machine().log().records()) {
    EXPECT_FALSE(r.kind == Kind::kOut || r.kind == Kind::kIn) << "port " << r.number;
    EXPECT_FALSE(r.kind == Kind::kInterrupt && r.number == pcsim::kKeyboardVector);
  }
}

TEST(Lorq707FlushKeys, ATimerThatNeverCountsEndsThePauseAtItsBound) {
  Board b(pcsim::Lorq707Preset("lorq707-group-n"), nullptr, R"({"typed_ahead": "q", "timer2_stalled": true})");
  const uint32_t before = b.machine().ClockMs();
  b.Start();
  EXPECT_EQ(pcsim::PendingKeystrokes(b.machine()), 0u);
  // The pause ran to its bound (two million readings of two port reads each): seconds of
  // the board's clock, not for ever.
  EXPECT_GT(b.machine().ClockMs() - before, 1'000u);
  EXPECT_LT(b.machine().ClockMs() - before, 10'000u);
}

// ---- board identification

struct GroupCase {
  const char* name;
  std::string signature;
  std::string version;   // bytes 87h-88h
  std::string revision;  // bytes 89h-8Bh
  char group;            // '-' for none
  std::string flags;     // the set flags: 2 pcid25, 4 rev4, 5 rev5, H hidden, W wwan, U uuid, S second area
};

void PrintTo(const GroupCase& c, std::ostream* out) { *out << c.name; }

std::string Flags(const lorq707::Lorq707State& s) {
  std::string f;
  if (s.bPcid25) f += '2';
  if (s.bRev4Allowed) f += '4';
  if (s.bRev5Allowed) f += '5';
  if (s.bAdvanceHidden) f += 'H';
  if (s.bWwanItems) f += 'W';
  if (s.bUuidFromSerial) f += 'U';
  if (s.bWarrantyInSecondArea) f += 'S';
  return f;
}

class Lorq707Groups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(Lorq707Groups, SignatureAndStoredBytesGiveTheGroupAndItsFlags) {
  const GroupCase& c = GetParam();
  pcsim::Lorq707PresetSettings settings;
  settings.signature = c.signature;
  settings.pcid_version = c.version;
  settings.platform_revision = c.revision;
  Board b(settings);
  const lorq707::Lorq707State& s = b.Start();
  EXPECT_EQ(lorq707::GroupLetter(s.group), c.group);
  EXPECT_EQ(Flags(s), c.flags);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lorq707Groups,
    ::testing::Values(
        GroupCase{"A first signature", "30A", "01", "300", 'A', ""},
        GroupCase{"A last signature", "30E", "04", "300", 'A', ""},
        GroupCase{"B 03 at 310", "31A", "03", "310", 'B', "2"},
        GroupCase{"B 03 at 300 each byte counts", "31A", "03", "300", 'B', ""},
        GroupCase{"B 02 at 310", "31A", "02", "310", 'B', ""},
        GroupCase{"C at 120", "31C", "04", "120", 'C', "2"},
        GroupCase{"C at 140", "31C", "04", "140", 'C', "24"},
        GroupCase{"C at 200 per character", "31C", "04", "200", 'C', ""},
        GroupCase{"D at 11A", "31D", "04", "11A", 'D', "24"},
        GroupCase{"D at 119", "31D", "04", "119", 'D', "2"},
        GroupCase{"E at 120", "32B", "04", "120", 'E', "24"},
        GroupCase{"E at 110", "32A", "04", "110", 'E', "2"},
        GroupCase{"F at 110", "32F", "03", "110", 'F', "2"},
        GroupCase{"F at 100", "32E", "03", "100", 'F', ""},
        GroupCase{"G at 110", "33B", "04", "110", 'G', "24H"},
        GroupCase{"G at 100", "33A", "04", "100", 'G', "2H"},
        GroupCase{"H at 110", "33C", "04", "110", 'H', "24H"},
        GroupCase{"I at 110", "33D", "04", "110", 'I', "24HU"},
        GroupCase{"J at 210", "34E", "04", "210", 'J', "24H"},
        GroupCase{"J at 300 per character", "34A", "04", "300", 'J', "2H"},
        GroupCase{"K at 110", "35B", "04", "110", 'K', "24HW"},
        GroupCase{"L", "35C", "05", "100", 'L', "24HW"},
        GroupCase{"M", "360", "05", "100", 'M', "24H"},
        GroupCase{"N first", "361", "05", "100", 'N', "24H"},
        GroupCase{"N last", "367", "05", "100", 'N', "24H"},
        GroupCase{"O", "369", "04", "100", 'O', "24H"},
        GroupCase{"P", "36A", "05", "100", 'P', "24HW"},
        GroupCase{"Q", "36C", "05", "100", 'Q', "245HS"},
        GroupCase{"R full signature", "375", "05", "100", 'R', "245HS"},
        GroupCase{"R prefix 38", "38Z", "05", "100", 'R', "245HS"},
        GroupCase{"R prefix 39 any third byte", "39\x01", "05", "100", 'R', "245HS"},
        GroupCase{"R prefix of two bytes", "38", "05", "100", 'R', "245HS"},
        GroupCase{"S", "3A3", "05", "100", 'S', "245HWS"},
        GroupCase{"no group", "2FF", "05", "100", '-', ""},
        GroupCase{"no group near a prefix", "3Z8", "05", "100", '-', ""},
        GroupCase{"no group two bytes of a signature", "36", "05", "100", '-', ""}),
    pit_test::NameFrom<&GroupCase::name>());

// Every preset is identified as the group it is named after.
TEST(Lorq707Groups, EveryGroupPresetIsItsGroup) {
  for (char g = 'a'; g <= 's'; ++g) {
    const std::string preset = std::string("lorq707-group-") + g;
    Board b(preset);
    EXPECT_EQ(lorq707::GroupLetter(b.Start().group), g - 'a' + 'A') << preset;
  }
  Board prefix("lorq707-group-r-prefix");
  EXPECT_EQ(lorq707::GroupLetter(prefix.Start().group), 'R');
  Board none("lorq707-no-group");
  EXPECT_EQ(none.Start().group, lorq707::BoardGroup::kNone);
}

TEST(Lorq707Groups, ABoardOfNoGroupGetsTheTwoLinesForEveryOptionAndNothingIsWritten) {
  std::vector<std::vector<std::string>> commands = {{}, {"--wserialnum", "X"}, {"/SN", "X"}, {"/Model", "X"},
                                                    {"/pcid", "0500110001200C10000322100"}, {"/SetZNVer", "1"}};
  for (const char* word : {"/pcid", "/PCID", "--wserialnum", "/SN", "/sn", "--wmodel", "/Model", "/model", "/CT",
                           "/ct", "--wskunum", "/SKU", "/sku", "--wctolocal", "--wguid", "--wmacid", "--wuuid",
                           "/UUID", "/uuid", "--wzdflag", "--wlxwozd", "--wlxprewozd", "--wlxlifewozd", "--wlxwzd",
                           "--wlxprewzd", "--wlxlifewzd", "--wwallpaper", "--wplatformrev", "--savetofile",
                           "--loadfromfile", "/GetVenVer", "/getvenver", "/SetZNVer", "/setznver", "/?", "--help",
                           "/help", "--HELP", "/HELP", "unknown"})
    commands.push_back({word});
  for (const std::vector<std::string>& args : commands) {
    Board b("lorq707-no-group");
    b.machine().log().Enable();
    EXPECT_EQ(b.Run(args), 0);
    EXPECT_EQ(b.run().out(),
              "This utility can NOT be executed on this platform.\nPlease check other version utility again.\n");
    EXPECT_EQ(b.Writes(), 0);
    EXPECT_EQ(Services(b.machine(), bios::kReadSecondByte).size(), 256u) << "both areas are read first";
  }
}

// ---- CT number conversion at start-up

struct CtCase {
  const char* name;
  std::string signature;
  std::string revision;
  bool spaced;
  uint8_t byte71;  // 0xFF: as the form leaves it
  bool converted;
};

void PrintTo(const CtCase& c, std::ostream* out) { *out << c.name; }

class Lorq707CtConversion : public ::testing::TestWithParam<CtCase> {};

TEST_P(Lorq707CtConversion, SpacedNumbersOfTheNamedGroupsAndRevisionsAreCompacted) {
  const CtCase& c = GetParam();
  pcsim::Lorq707PresetSettings settings;
  settings.signature = c.signature;
  settings.platform_revision = c.revision;
  settings.ct_spaced = c.spaced;
  const uint8_t byte71 = c.byte71;
  Board b(settings, [byte71](std::vector<uint8_t>& a) {
    if (byte71 != 0xFF) a[0x71] = byte71;
  });
  const std::vector<uint8_t> before = b.area();
  b.machine().log().Enable();
  EXPECT_EQ(b.Run(), 0);
  if (!c.converted) {
    EXPECT_EQ(b.Writes(), 0);
    EXPECT_EQ(b.area(), before);
    return;
  }
  std::vector<uint16_t> reread;
  const std::vector<CallRecord> reads = Services(b.machine(), bios::kReadProductByte);
  for (size_t i = 256; i < reads.size(); ++i) reread.push_back(reads[i].before.dx());
  EXPECT_EQ(reread, (std::vector<uint16_t>{0x70, 0x72, 0x73, 0x74, 0x75, 0x77, 0x78, 0x7A, 0x7B, 0x7D, 0x7E,
                                           0x80, 0x81, 0x82}));
  EXPECT_EQ(b.Writes(), 1);
  std::vector<uint8_t> expected = before;
  const std::string compact = Slice(before, 0x70, 1) + Slice(before, 0x72, 4) + Slice(before, 0x77, 2) +
                              Slice(before, 0x7A, 2) + Slice(before, 0x7D, 2) + Slice(before, 0x80, 3) + "     ";
  for (size_t i = 0; i < compact.size(); ++i) expected[0x70 + i] = static_cast<uint8_t>(compact[i]);
  EXPECT_EQ(b.area(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lorq707CtConversion,
    ::testing::Values(CtCase{"M at 12 spaced", "35D", "120", true, 0xFF, true},
                      CtCase{"M at 12 with a zero at 71h", "35E", "12A", true, 0x00, true},
                      CtCase{"M at 13 spaced", "35D", "130", true, 0xFF, false},
                      CtCase{"M at 12 compact", "35D", "120", false, 0xFF, false},
                      CtCase{"N at 11 spaced", "364", "110", true, 0xFF, true},
                      CtCase{"N at 12 spaced", "364", "120", true, 0xFF, false},
                      CtCase{"P at 11 spaced", "36A", "11B", true, 0xFF, true},
                      CtCase{"Q at 10 spaced", "36B", "10A", true, 0xFF, true},
                      CtCase{"O at 11 spaced", "368", "110", true, 0xFF, false},
                      CtCase{"R at 10 spaced", "370", "100", true, 0xFF, false}),
    pit_test::NameFrom<&CtCase::name>());

TEST(Lorq707CtConversion, ASecondRunFindsTheNumberCompacted) {
  Board b("lorq707-group-m");
  b.machine().log().Enable();
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.Writes(), 1);
  b.machine().log().Clear();
  EXPECT_EQ(b.Run(), 0);
  EXPECT_EQ(b.Writes(), 0);
  EXPECT_EQ(Slice(b.area(), 0x70, 19), "2Y7X4AA3HT0AK1     ");
}

// ---- UUID

TEST(Lorq707Uuid, SerialBytesThenTheMacOrSerialBytesOnUuidFromSerialBoards) {
  pcsim::Lorq707PresetSettings settings = pcsim::Lorq707Preset("lorq707-group-i");
  settings.serial = "ABCDEFGHIJ";
  Board i(settings);
  uint8_t uuid[lorq707::kUuidLength];
  lorq707::DeriveUuid(i.Start(), uuid);
  EXPECT_EQ(std::string(uuid, uuid + 16), "ABCDEFGHIJJHFECA");

  settings.signature = "361";  // group N: the MAC address
  Board n(settings);
  lorq707::DeriveUuid(n.Start(), uuid);
  EXPECT_EQ(std::string(uuid, uuid + 16), "ABCDEFGHIJ" + std::string("\x00\x1F\x16\xA2\xB3\xC4", 6));
}

}  // namespace
}  // namespace lorq707_test
