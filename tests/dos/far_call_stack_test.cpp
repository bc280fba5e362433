// The stack a far call into firmware starts from.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dos/far_call_stack.h"

namespace {

TEST(FarCallStack, FirstArgumentLiesJustAboveTheReturnAddress) {
  // A PnP BIOS call as the C declaration gives it: function, a far pointer (offset, then
  // segment), the BIOS data selector.
  const uint16_t args[] = {0x0050, 0x1234, 0x5678, 0xF000};
  uint16_t image[dos::kFarCallImageWords];
  const size_t words = dos::BuildFarCallStack({0xF000, 0x9ABC}, {0x0042, 0x0100}, args, 4, image);
  ASSERT_EQ(words, 8u);
  // RETF takes the first two words: the entry runs with SP at image[2].
  EXPECT_EQ(image[0], 0x9ABC);
  EXPECT_EQ(image[1], 0xF000);
  const uint16_t* sp = image + 2;
  EXPECT_EQ(sp[0], 0x0100) << "return offset at SS:SP";
  EXPECT_EQ(sp[1], 0x0042) << "return segment at SS:SP+2";
  EXPECT_EQ(std::vector<uint16_t>(sp + 2, sp + 6), std::vector<uint16_t>(args, args + 4))
      << "args[0] at SS:SP+4, each further argument one word higher";
}

TEST(FarCallStack, NoArgumentsAndTooMany) {
  uint16_t image[dos::kFarCallImageWords];
  EXPECT_EQ(dos::BuildFarCallStack({1, 2}, {3, 4}, nullptr, 0, image), 4u);
  const std::vector<uint16_t> many(dos::kMaxFarCallArguments + 1, 7);
  EXPECT_EQ(dos::BuildFarCallStack({1, 2}, {3, 4}, many.data(), many.size(), image), 0u);
  EXPECT_EQ(dos::BuildFarCallStack({1, 2}, {3, 4}, many.data(), dos::kMaxFarCallArguments, image),
            dos::kFarCallImageWords);
}

}  // namespace
