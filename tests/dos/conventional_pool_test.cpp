// Conventional-memory buffers of the DOS build: blocks of the free part of the data
// segment.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "dos/conventional_pool.h"

namespace {

struct PoolFixture : ::testing::Test {
  static constexpr uint32_t kSize = 1024;  // 64 paragraphs
  alignas(16) std::array<uint8_t, kSize> memory{};
  dos::ConventionalPool pool;
  PoolFixture() {
    memory.fill(0xA5);
    pool.Init(memory.data(), kSize);
  }
  uint32_t Offset(const uint8_t* p) const { return static_cast<uint32_t>(p - memory.data()); }
};

TEST_F(PoolFixture, BlocksAreZeroedParagraphAlignedAndDisjoint) {
  uint8_t* a = pool.Allocate(10);
  uint8_t* b = pool.Allocate(33);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Offset(a) % 16, 0u);
  EXPECT_EQ(Offset(b) % 16, 0u);
  EXPECT_GE(Offset(b), Offset(a) + 16);  // a's 10 bytes round up to a paragraph
  for (int i = 0; i < 33; ++i) EXPECT_EQ(b[i], 0) << i;
  for (int i = 0; i < 10; ++i) a[i] = 0xFF;
  for (int i = 0; i < 33; ++i) EXPECT_EQ(b[i], 0) << "a's bytes reached b at " << i;
}

TEST_F(PoolFixture, ExhaustionGivesNoBlockAndFreeingMakesRoomAgain) {
  EXPECT_EQ(pool.LargestFree(), kSize - 16);  // one header paragraph
  EXPECT_EQ(pool.Allocate(kSize), nullptr);
  EXPECT_EQ(pool.Allocate(0), nullptr);
  uint8_t* all = pool.Allocate(kSize - 16);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(pool.Allocate(1), nullptr);
  all[0] = 7;
  pool.Free(all);
  uint8_t* again = pool.Allocate(kSize - 16);
  ASSERT_EQ(again, all);
  EXPECT_EQ(again[0], 0) << "a block is zeroed each time it is given";
}

// PELM takes its image buffers for the run and, per SMBIOS lookup, a table copy and a GDT
// that it frees in the other order; the freed blocks must merge back into one.
TEST_F(PoolFixture, FreedNeighboursMergeInAnyOrder) {
  uint8_t* keep = pool.Allocate(256);
  const uint32_t rest = pool.LargestFree();
  for (int order = 0; order < 2; ++order) {
    uint8_t* table = pool.Allocate(300);
    uint8_t* gdt = pool.Allocate(48);
    uint8_t* third = pool.Allocate(16);
    ASSERT_TRUE(table && gdt && third);
    if (order == 0) {
      pool.Free(gdt);
      pool.Free(table);
      pool.Free(third);
    } else {
      pool.Free(table);
      pool.Free(third);
      pool.Free(gdt);  // between two free blocks
    }
    EXPECT_EQ(pool.LargestFree(), rest) << "order " << order;
  }
  EXPECT_EQ(keep[0], 0);
}

TEST_F(PoolFixture, PointersThatAreNotBlocksAreIgnored) {
  uint8_t* a = pool.Allocate(64);
  uint8_t* b = pool.Allocate(64);
  const uint32_t free_before = pool.LargestFree();
  pool.Free(nullptr);
  pool.Free(a + 16);  // inside a block
  pool.Free(a + 3);   // not even aligned
  pool.Free(memory.data());  // the first header itself
  EXPECT_EQ(pool.LargestFree(), free_before);
  pool.Free(b);
  pool.Free(b);  // twice
  EXPECT_EQ(pool.LargestFree(), free_before + 64 + 16);
  ASSERT_NE(pool.Allocate(64), nullptr);
  EXPECT_NE(pool.Allocate(64), a) << "a is still taken";
}

}  // namespace
