#include "common/layout.h"

#include <gtest/gtest.h>

namespace pit {
namespace {

constexpr Field kOrdered[] = {{0, 4}, {4, 10}, {16, 2}};
constexpr Field kOverlapping[] = {{0, 4}, {3, 2}};
constexpr Field kPastEnd[] = {{0, 4}, {14, 4}};
constexpr Field kEmpty[] = {{0, 0}};
static_assert(FieldsInOrder(kOrdered, 18));
static_assert(!FieldsInOrder(kOrdered, 17));
static_assert(!FieldsInOrder(kOverlapping, 16));
static_assert(FieldsInside(kOverlapping, 16));
static_assert(!FieldsInside(kPastEnd, 16));
static_assert(!FieldsInside(kEmpty, 16));

TEST(ImageView, FieldAccessStaysInsideTheImage) {
  uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const ImageView image = ViewOf(bytes);
  EXPECT_EQ(image.Get16({0, 2}), 0x0201);
  EXPECT_EQ(image.Get32({4, 4}), 0x08070605u);
  EXPECT_EQ(image.At({6, 4}), nullptr);
  EXPECT_EQ(image.Get32({6, 4}), 0u);

  image.SetByte({7, 2}, 0xEE);   // does not fit: nothing written
  image.Put32({6, 4}, 0xAABBCCDD);
  image.CopyIn({5, 8}, "xyz", 3, ' ');
  EXPECT_EQ(bytes[7], 8);
  EXPECT_EQ(bytes[5], 6);
}

TEST(ImageView, CopyInFillsTheRestAndCopyOutIsBounded) {
  uint8_t bytes[12] = {};
  const ImageView image = ViewOf(bytes);
  EXPECT_EQ(image.CopyIn({2, 6}, "ABCDEFGH", 8, ' '), 6u);
  EXPECT_EQ(image.CopyIn({8, 4}, "Z", 1, ' '), 1u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 2), 10), "ABCDEFZ   ");
  EXPECT_EQ(bytes[0], 0);

  char out[4] = {};
  EXPECT_EQ(image.CopyOut({2, 6}, out, sizeof out), 4u);
  EXPECT_EQ(std::string(out, 4), "ABCD");
  image.Put16({0, 2}, 0x1234);
  EXPECT_EQ(bytes[0], 0x34);
  EXPECT_EQ(bytes[1], 0x12);
}

}  // namespace
}  // namespace pit
