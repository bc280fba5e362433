// The platform table, the revision groups and the help rows.
#include "pelm/platform_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/std_out.h"

namespace {

using pelm::RevisionGroup;

std::vector<int> RunLengths(const pelm::PlatformRow& row) {
  std::vector<int> out;
  for (const auto& run : row.runs) out.push_back(run.count);
  return out;
}

TEST(PlatformTable, RowsHaveTheirCountsRunsAndDistinctFourDigitIds) {
  struct Expect {
    const char* name;
    std::vector<int> runs;
  };
  const Expect expected[] = {{"Tamsk", {3}},     {"Sorel", {4}},        {"Quorin", {1}},
                             {"Zenda", {1}},     {"Pirra", {3, 3, 6, 3}}, {"Morka", {3, 3, 3}},
                             {"Telsi", {3, 1}},  {"Varno", {3, 3, 1}},  {"Mel Varro", {2}}};
  ASSERT_EQ(pelm::kPlatformTable.size(), std::size(expected));
  std::set<unsigned> seen;
  for (size_t i = 0; i < std::size(expected); ++i) {
    const pelm::PlatformRow& row = pelm::kPlatformTable[i];
    EXPECT_STREQ(row.name, expected[i].name);
    EXPECT_EQ(RunLengths(row), expected[i].runs) << row.name;
    for (const auto& run : row.runs)
      for (unsigned id = run.first; id < run.first + run.count; ++id) {
        EXPECT_GE(id, 0x1000u) << row.name;  // four hex digits
        EXPECT_LE(id, 0xFFFFu) << row.name;
        EXPECT_TRUE(seen.insert(id).second) << std::hex << id << " twice";
        EXPECT_EQ(pelm::FindPlatform(static_cast<uint16_t>(id)), &row);
      }
  }
  EXPECT_EQ(seen.size(), 3u + 4 + 1 + 1 + 15 + 9 + 4 + 7 + 2);
  // Runs of the same row that follow each other would be one run.
  for (const auto& row : pelm::kPlatformTable)
    for (size_t r = 1; r < row.runs.size(); ++r)
      EXPECT_NE(row.runs[r - 1].first + row.runs[r - 1].count, row.runs[r].first) << row.name;
}

TEST(PlatformTable, AddressesPortsAndGroups) {
  struct Expect {
    uint16_t id;
    const char* name;
    pelm::FlashAddress flash;
    uint8_t lan;
    RevisionGroup group;
  };
  const Expect cases[] = {
      {pelm::kTamskIds, "Tamsk", {1, 0, 0}, 0xE2, RevisionGroup::kTamsk},
      {pelm::kSorelIds + 3, "Sorel", {1, 0, 0}, 0x20, RevisionGroup::kSorel},
      {pelm::kQuorinId, "Quorin", {1, 0, 0}, 0xE0, RevisionGroup::kQuorin},
      {pelm::kZendaId, "Zenda", {1, 0, 0}, 0x20, RevisionGroup::kCommon},
      {pelm::kPirraRun3 + 5, "Pirra", {1, 0, 0}, 0x20, RevisionGroup::kCommon},
      {pelm::kMorkaRun2, "Morka", {1, 0, 0}, 0x20, RevisionGroup::kCommon},
      {pelm::kTelsiSingle, "Telsi", {0, 0, 0}, 0xE0, RevisionGroup::kCommon},
      {pelm::kVarnoSingle, "Varno", {0, 0, 0}, 0xE0, RevisionGroup::kCommon},
      {pelm::kMelVarroId2, "Mel Varro", {0x0B, 0, 0}, pelm::kNoLanRootPort,
       RevisionGroup::kMelVarro},
  };
  for (const Expect& c : cases) {
    const pelm::PlatformRow* row = pelm::FindPlatform(c.id);
    ASSERT_NE(row, nullptr) << c.name;
    EXPECT_STREQ(row->name, c.name);
    EXPECT_EQ(row->flash.addr2, c.flash.addr2) << c.name;
    EXPECT_EQ(row->lanRootPort, c.lan) << c.name;
    EXPECT_EQ(row->group, c.group) << c.name;
  }
  for (uint16_t outside : {uint16_t{0}, uint16_t{0xFFFF}, uint16_t(pelm::kPirraRun3 + 6),
                           uint16_t(pelm::kTamskIds - 1)})
    EXPECT_EQ(pelm::FindPlatform(outside), nullptr) << outside;
  EXPECT_STREQ(pelm::kK417Platform.name, "K417");
  EXPECT_EQ(pelm::kK417Platform.flash.addr2, 0x0B);
  EXPECT_EQ(pelm::kK417Platform.runs[0].first, pelm::kMelVarroId2);
  EXPECT_EQ(pelm::kK417Platform.group, RevisionGroup::kMelVarro);
  EXPECT_STREQ(pelm::kUnknownPlatform.name, "UNKNOWN");
  EXPECT_EQ(pelm::kUnknownPlatform.group, RevisionGroup::kNone);
  EXPECT_TRUE(pelm::IsMelVarroId(pelm::kMelVarroId1));
  EXPECT_FALSE(pelm::IsMelVarroId(pelm::kQuorinId));
}

TEST(RevisionGroups, AcceptedAndRefusedRevisions) {
  struct Case {
    RevisionGroup group;
    const char* revision;
    int result;
    int platformClass;  // -1: not accepted
  };
  const Case cases[] = {
      {RevisionGroup::kTamsk, "100", 1, 1},     {RevisionGroup::kTamsk, "110", 3, 2},
      {RevisionGroup::kTamsk, "200", 0, -1},    {RevisionGroup::kSorel, "100", 1, 1},
      {RevisionGroup::kSorel, "110", 3, 2},     {RevisionGroup::kSorel, "200", 3, 2},
      {RevisionGroup::kSorel, "210", 4, 4},     {RevisionGroup::kSorel, "300", 0, -1},
      {RevisionGroup::kQuorin, "100", 1, 2},    {RevisionGroup::kQuorin, "110", 4, 4},
      {RevisionGroup::kQuorin, "210", 0, -1},   {RevisionGroup::kCommon, "100", 4, 4},
      {RevisionGroup::kCommon, "10A", 4, 4},    {RevisionGroup::kCommon, "110", 4, 4},
      {RevisionGroup::kCommon, "11B", 4, 4},    {RevisionGroup::kCommon, "210", 4, 4},
      {RevisionGroup::kCommon, "300", 4, 4},    {RevisionGroup::kCommon, "20Z", 4, 4},
      {RevisionGroup::kCommon, "20\xFF", 4, 4}, {RevisionGroup::kCommon, "10a", 0, -1},
      {RevisionGroup::kCommon, "301", 0, -1},   {RevisionGroup::kCommon, "\xFF\xFF\xFF", 0, -1},
      {RevisionGroup::kMelVarro, "100", 1, 0},  {RevisionGroup::kMelVarro, "10A", 2, 0},
      {RevisionGroup::kMelVarro, "110", 3, 3},  {RevisionGroup::kMelVarro, "210", 0, -1},
      {RevisionGroup::kNone, "100", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.revision, 3));
    EXPECT_EQ(pelm::RevisionResult(c.group, c.revision), c.result);
    const pelm::RevisionRule* rule = pelm::FindRevisionRule(c.group, c.revision);
    EXPECT_EQ(rule ? rule->platformClass : -1, c.platformClass);
    if (c.group == RevisionGroup::kCommon) {
      EXPECT_EQ(pelm::CheckPlatformRevision(c.revision), c.result != 0);
    }
  }
}

TEST(HelpTable, RowsTabsAndPauses) {
  host::CapturedStdOut out;
  std::vector<size_t> pauses;
  struct Ctx {
    host::CapturedStdOut* out;
    std::vector<size_t>* pauses;
  } ctx{&out, &pauses};
  pelm::vShowPlatformHelpTable(
      out, [](void* p) {
        auto* c = static_cast<Ctx*>(p);
        c->pauses->push_back(c->out->text().size());
      },
      &ctx);
  const std::string text = out.text();
  const std::string sep(72, '-');
  std::vector<std::string> lines;
  for (size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
    lines.push_back(text.substr(at, nl - at));
  ASSERT_EQ(lines.size(), 2u + 16 * 2 + 1);
  EXPECT_EQ(lines[0], sep);
  EXPECT_EQ(lines[1], " Platform Name\t|\tPlatform ID\t\t|\tRevision ID");
  EXPECT_EQ(lines[2], sep);
  EXPECT_EQ(lines[3], " Varno 1.0\t|\t3701h/3702h/3703h\t|\t100");
  EXPECT_EQ(lines[9], " pirra 1.0\t|\t3431h/3432h/3433h\t|\t100");
  EXPECT_EQ(lines[13], " Zenda 1.0\t|\t3300h\t\t\t|\t100");
  EXPECT_EQ(lines[19], " Sorel 2.1\t|\t3111h/3112h\t\t|\t210");
  EXPECT_EQ(lines[27], " Tamsk 1.1\t|\t30A2h/30A1h\t\t|\t110");
  EXPECT_EQ(lines[33], " Mel Varro 1.0\t|\t3801h/3802h\t\t|\t100");
  EXPECT_EQ(lines[34], sep);
  // The first pause right after row 10 (" Sorel 2.0"), the second at the very end.
  ASSERT_EQ(pauses.size(), 2u);
  EXPECT_TRUE(text.substr(0, pauses[0]).ends_with(" Sorel 2.0\t|\t3111h/3112h\t\t|\t200\n"));
  EXPECT_EQ(pauses[1], text.size());
}

}  // namespace
