// The SMBIOS lookup of PELM against the simulated SMBIOS and block move, and the PCI BIOS
// reads.
#include "pelm/smbios_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pcsim/firmware/block_move.h"
#include "pcsim/firmware/smbios.h"
#include "pcsim/machine.h"
#include "tests/support/tool_run.h"

namespace {

using pelm::kSmbiosFound;
using pelm::kSmbiosNoEntryPoint;
using pelm::kSmbiosNoString;
using pelm::kSmbiosNoStructure;

// One raw structure: type, formatted length, the bytes after the header, the string set.
std::vector<uint8_t> RawStructure(uint8_t type, std::vector<uint8_t> fields,
                                  std::vector<std::string> strings) {
  std::vector<uint8_t> out;
  for (uint8_t b : {type, static_cast<uint8_t>(4 + fields.size()), uint8_t{0}, uint8_t{0}})
    out.push_back(b);
  for (uint8_t b : fields) out.push_back(b);
  for (const std::string& s : strings) {
    for (char c : s) out.push_back(static_cast<uint8_t>(c));
    out.push_back(0);
  }
  if (strings.empty()) out.push_back(0);
  out.push_back(0);
  return out;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A baseboard structure whose product name is string `number`.
std::vector<uint8_t> Baseboard(uint8_t number, std::vector<std::string> strings) {
  return RawStructure(2, {1, number, 0, 0, 0, 1, 0, 0xFF, 0xFF, 0x0A, 0}, std::move(strings));
}

std::unique_ptr<pcsim::Machine> BareMachine(uint64_t extended = pcsim::kDefaultExtendedSize) {
  pcsim::Profile profile;
  profile.firmware["extended_memory_bytes"] = extended;
  auto m = std::make_unique<pcsim::Machine>(std::move(profile), pcsim::Storage());
  pcsim::InstallBlockMove(*m);
  return m;
}

void Install(pcsim::Machine& m, std::vector<uint8_t> bytes, uint32_t entry = 0xFE350,
             uint32_t table = 0) {
  pcsim::SmbiosTable t;
  t.bytes = std::move(bytes);
  t.count = 1;
  pcsim::InstallSmbios(m, t, {entry, table});
}

struct Lookup {
  int result;
  std::string text;
};

Lookup LookUp(pcsim::Machine& m, uint8_t type = 2, uint8_t offset = 5, size_t capacity = 272) {
  std::vector<char> buffer(capacity, 'X');
  const int r = pelm::get_smbios_string_according_to_t(m, type, offset, buffer.data(), capacity);
  return {r, std::string(buffer.data())};
}

TEST(SmbiosLookup, ResultCodes) {
  const auto end = RawStructure(127, {}, {});
  const auto bios = RawStructure(0, {1, 2, 0, 0xE8}, {"Vendor", "1.0"});
  struct Case {
    const char* name;
    std::vector<uint8_t> table;  // empty: no SMBIOS at all
    int result;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"found after other structures", Concat({bios, Baseboard(2, {"Maker", "30A1 Board"}), end}),
       kSmbiosFound, "30A1 Board"},
      {"no entry point", {}, kSmbiosNoEntryPoint, ""},
      {"no baseboard", Concat({bios, end}), kSmbiosNoStructure, ""},
      {"string number 0", Concat({Baseboard(0, {"Maker"}), end}), kSmbiosNoString, ""},
      {"number past the string set", Concat({Baseboard(3, {"Maker", "P"}), end}),
       kSmbiosNoString, ""},
      {"no strings at all", Concat({Baseboard(1, {}), end}), kSmbiosNoString, ""},
      {"field past the formatted part", Concat({RawStructure(2, {1}, {"Maker", "P"}), end}),
       kSmbiosNoString, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = BareMachine();
    if (!c.table.empty()) Install(*m, c.table);
    const Lookup got = LookUp(*m);
    EXPECT_EQ(got.result, c.result);
    EXPECT_EQ(got.text, c.text);
  }
}

TEST(SmbiosLookup, EntryPointAtAnyByteAddressAfterDecoys) {
  // 0xF01FE and 0xF03FF: an anchor across the boundary of two reads of the scan.
  for (uint32_t entry : {0xF0000u, 0xF01FEu, 0xF03FFu, 0xF1235u, 0xFBEEFu, 0xFFFE1u}) {
    SCOPED_TRACE(entry);
    auto m = BareMachine();
    // "_SM_" without "_DMI_" at + 16 is no entry point.
    if (entry != 0xF0000) m->memory().Write(0xF0000, "_SM_", 4);
    pcsim::SmbiosIdentity id;
    id.board_product = "3802";
    pcsim::InstallSmbios(*m, pcsim::BuildSmbiosTable(id), {entry, 0});
    EXPECT_EQ(pelm::ReadPlatformIdFromSmbios(*m), 0x3802);
  }
}

TEST(SmbiosLookup, BlockMoveGetsTheDescriptorsAndRoundedWordCount) {
  // A table above 16 MiB so that the upper base byte matters, of odd length.
  auto m = BareMachine(0x1100000);
  auto table = Concat({Baseboard(1, {"3200 Q"}), RawStructure(127, {}, {})});
  if (table.size() % 2 == 0) table.push_back(0x7F);  // odd: the last word is half outside
  ASSERT_EQ(table.size() % 2, 1u);
  constexpr uint32_t kTableAddress = 0x01000003;
  Install(*m, table, 0xF4321, kTableAddress);
  m->log().Enable();
  EXPECT_EQ(LookUp(*m).text, "3200 Q");

  const pcsim::CallRecord* move = nullptr;
  for (const auto& r : m->log().records())
    if (r.kind == pcsim::CallRecord::Kind::kInterrupt && r.number == 0x15) move = &r;
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->before.ah(), 0x87);
  EXPECT_EQ(move->before.cx(), (table.size() + 1) / 2);
  EXPECT_FALSE(move->after.carry);
  uint8_t gdt[64];
  m->memory().Read((uint32_t{move->before.es} << 4) + move->before.si(), gdt, sizeof gdt);
  const uint8_t source[8] = {0xFF, 0xFF, 0x03, 0x00, 0x00, 0x92, 0x00, 0x01};
  EXPECT_EQ(0, std::memcmp(gdt + 16, source, 8));
  EXPECT_EQ(gdt[24], 0xFF);
  EXPECT_EQ(gdt[25], 0xFF);
  EXPECT_EQ(gdt[29], 0x92);
  const uint32_t dest = gdt[26] | (gdt[27] << 8) | (gdt[28] << 16) | (uint32_t{gdt[31]} << 24);
  EXPECT_LT(dest, pcsim::kConventionalSize);  // the copy lands in conventional memory
}

TEST(SmbiosLookup, ReleasesItsBuffersAfterEveryLookup) {
  auto m = BareMachine();
  pcsim::SmbiosIdentity id;
  id.board_product = "30A1";
  pcsim::InstallSmbios(*m, pcsim::BuildSmbiosTable(id), {});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(LookUp(*m).result, kSmbiosFound);
  Install(*m, Concat({RawStructure(0, {}, {"x"})}));  // now without a baseboard
  EXPECT_EQ(LookUp(*m).result, kSmbiosNoStructure);
  // The whole DOS arena is free again.
  pit::DosBuffer all = m->AllocateDos(pcsim::kConventionalSize - pcsim::kDosArenaBase);
  EXPECT_TRUE(all.valid());
}

TEST(SmbiosLookup, LongStringIsCutToTheBuffer) {
  auto m = BareMachine();
  Install(*m, Concat({Baseboard(1, {std::string(300, 'A')}), RawStructure(127, {}, {})}));
  const Lookup got = LookUp(*m, 2, 5, 16);
  EXPECT_EQ(got.result, kSmbiosFound);
  EXPECT_EQ(got.text, std::string(15, 'A'));
}

// Junk tables: the walk and the string fetch stay inside the table (run under ASan in CI).
TEST(SmbiosLookup, JunkTablesNeverReadPastTheEnd) {
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    const size_t length = random() % 64;
    auto table = std::make_unique<uint8_t[]>(length + 1);  // exact size for ASan
    for (size_t i = 0; i < length; ++i)
      table[i] = static_cast<uint8_t>(round % 2 ? random() % 4 : random());
    const int32_t at = pelm::find_type(table.get(), static_cast<uint32_t>(length), 2);
    if (at < 0) continue;
    ASSERT_LT(static_cast<size_t>(at), length);
    char buffer[8];
    const int r = pelm::find_string(table.get(), static_cast<uint32_t>(length),
                                    static_cast<uint32_t>(at), 5, buffer, sizeof buffer);
    EXPECT_TRUE(r == kSmbiosFound || r == kSmbiosNoString);
    EXPECT_LT(std::strlen(buffer), sizeof buffer);
  }
  // A table that ends inside the string set of its only structure.
  const uint8_t cut[] = {2, 6, 0, 0, 0, 1, 'A', 'B'};
  EXPECT_EQ(pelm::find_type(cut, sizeof cut, 2), 0);
  char buffer[8];
  EXPECT_EQ(pelm::find_string(cut, sizeof cut, 0, 5, buffer, sizeof buffer), kSmbiosNoString);
  EXPECT_EQ(pelm::find_type(cut, sizeof cut, 1), -1);
}

TEST(PlatformId, FirstFourCharactersAsHexDigits) {
  struct Case {
    const char* name;
    uint16_t id;
  };
  const Case cases[] = {{"30A1 Board", 0x30A1}, {"30a1", 0x30A1}, {"3200", 0x3200},
                        {"3802XYZ", 0x3802}};
  for (const Case& c : cases) {
    char name[pelm::kSmbiosStringBufferSize] = {};
    std::strcpy(name, c.name);
    EXPECT_EQ(pelm::PlatformIdFromName(name), c.id) << c.name;
  }
  auto m = BareMachine();
  EXPECT_EQ(pelm::ReadPlatformIdFromSmbios(*m), 0);  // no SMBIOS: ID 0
}

class PciBiosRead : public ::testing::Test {
 protected:
  PciBiosRead() : run_(BareMachine()) {
    run_.machine().RegisterInterrupt(0x1A, 0xB100, 0xFF00, [this](pit::Regs& r) {
      seen_ = r;
      r.carry = fail_;
      if (fail_) r.set_ah(0x87);
      r.set_cx(0xBEEF);
    });
  }
  pit_test::ToolRun run_;
  pit::Regs seen_;
  bool fail_ = false;
};

TEST_F(PciBiosRead, PassesTheRegistersAndReturnsTheValue) {
  uint8_t byte = 0;
  ASSERT_TRUE(pelm::SMBUSPCI_Read(run_.platform(), 0xE2, 0x19, byte));
  EXPECT_EQ(seen_.ax(), 0xB108);
  EXPECT_EQ(seen_.bx(), 0x00E2);
  EXPECT_EQ(seen_.di(), 0x19);
  EXPECT_EQ(byte, 0xEF);
  uint16_t word = 0;
  ASSERT_TRUE(pelm::SMBUSPCI_ReadWORD(run_.platform(), 3, 0x00, 0x10, word));
  EXPECT_EQ(seen_.ax(), 0xB109);
  EXPECT_EQ(seen_.bx(), 0x0300);
  EXPECT_EQ(seen_.di(), 0x10);
  EXPECT_EQ(word, 0xBEEF);
  EXPECT_EQ(run_.out(), "");
}

TEST_F(PciBiosRead, CarrySetPrintsTheMessageWithoutLineEnd) {
  fail_ = true;
  uint8_t byte = 0x55;
  EXPECT_FALSE(pelm::SMBUSPCI_Read(run_.platform(), 0x20, 0x19, byte));
  EXPECT_EQ(byte, 0x55);
  uint16_t word = 0;
  EXPECT_FALSE(pelm::SMBUSPCI_ReadWORD(run_.platform(), 1, 0, 0x10, word));
  EXPECT_EQ(run_.out(), std::string(pelm::kPciReadErrorMessage) + pelm::kPciReadErrorMessage);
  EXPECT_EQ(std::string(pelm::kPciReadErrorMessage),
            "Read SMUBS PCI Configuration Register Error!!!");
}

}  // namespace
