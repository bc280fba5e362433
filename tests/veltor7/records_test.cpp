// The record walk: where the branding records land, and which record lists are refused.
#include <gtest/gtest.h>

#include <vector>

#include "veltor7/branding.h"
#include "veltor7/flash_area.h"

namespace {

constexpr uint32_t kListStart = 0x401;

struct Area {
  std::vector<UINT8> bytes = std::vector<UINT8>(veltor7::kAreaSize, 0xFF);
  uint32_t end = kListStart;  // where the list ends

  void Add(uint16_t id, uint32_t length) {
    const UINT8 header[] = {0x01, 0xFF, 0xFF, 0xFF, UINT8(id), UINT8(id >> 8), UINT8(length), UINT8(length >> 8)};
    std::copy(std::begin(header), std::end(header), bytes.begin() + end);
    end += 8;
    for (uint32_t i = 0; i < length && end < bytes.size(); ++i) bytes[end++] = 0x00;
  }
};

uint16_t IdAt(const Area& area, uint32_t position) {
  return static_cast<uint16_t>(area.bytes[position + 4] | area.bytes[position + 5] << 8);
}

struct ListCase {
  const char* name;
  int records;            // existing records of `length` data bytes
  uint32_t length;
  bool accepted;
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class RecordWalk : public testing::TestWithParam<ListCase> {};

TEST_P(RecordWalk, AppendsAfterTheListOrRefuses) {
  const ListCase& c = GetParam();
  Area area;
  for (int i = 0; i < c.records; ++i) area.Add(static_cast<uint16_t>(0x7000 + i), c.length);
  const uint32_t end = area.end;
  ASSERT_EQ(veltor7::AppendBrandingRecords(area.bytes.data(), 0x00241025) != FALSE, c.accepted);
  if (!c.accepted) return;
  EXPECT_EQ(IdAt(area, end), 0x000A);
  EXPECT_EQ(IdAt(area, end + 12), 0x6001);
  EXPECT_EQ(IdAt(area, end + 21), 0x6002);
  EXPECT_EQ(area.bytes[end + 29], 0x01);
}

// The walk skips at most 32 records, counting the branding records it has written.
INSTANTIATE_TEST_SUITE_P(
    Lists, RecordWalk,
    testing::Values(ListCase{"Empty", 0, 0, true}, ListCase{"ThirtyRecords", 30, 1, true},
                    ListCase{"ThirtyOneRecords", 31, 1, false},
                    ListCase{"ThirtyTwoRecordsThenEnd", 32, 1, false},
                    // One record leaving exactly the 30 bytes of the branding records.
                    ListCase{"ExactFit", 1, 4096 - kListStart - 8 - 30, true},
                    ListCase{"OneByteShort", 1, 4096 - kListStart - 8 - 29, false},
                    ListCase{"RecordRunsPastTheArea", 1, 0xFFFF, false}),
    [](const testing::TestParamInfo<ListCase>& row) { return row.param.name; });

}  // namespace
