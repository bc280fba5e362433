// The boards the DMI engine serves: the maker's PCI vendor ID, which the subsystem vendor ID
// of the host bridge must carry, and the 28 board IDs (the host bridge's subsystem ID) in
// their ten groups. The values are constants of this build; every rule of the engine is
// stated per group.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nk::dmi {

inline constexpr uint16_t kMakerVendorId = 0x1D5A;

struct SupportedBoard {
  uint16_t boardId;
  uint8_t group;  // 1-10
};

inline constexpr uint8_t kBoardGroupCount = 10;

inline constexpr SupportedBoard kSupportedBoards[] = {
    {0x5010, 1},
    {0x5020, 2},
    {0x5030, 3},
    {0x5040, 4},
    {0x5050, 5}, {0x5051, 5},
    {0x5060, 6}, {0x5061, 6}, {0x5062, 6}, {0x5063, 6}, {0x5064, 6}, {0x5065, 6},
    {0x5066, 6}, {0x5067, 6}, {0x5068, 6}, {0x5069, 6}, {0x506A, 6},
    {0x5070, 7}, {0x5071, 7},
    {0x5080, 8},
    {0x5090, 9}, {0x5091, 9}, {0x5092, 9}, {0x5093, 9},
    {0x50A0, 10}, {0x50A1, 10}, {0x50A2, 10}, {0x50A3, 10},
};
inline constexpr size_t kSupportedBoardCount = sizeof kSupportedBoards / sizeof kSupportedBoards[0];
static_assert(kSupportedBoardCount == 28);

// The number of boards in each group, 1 to 10.
constexpr size_t BoardsInGroup(uint8_t group) {
  size_t n = 0;
  for (const SupportedBoard& b : kSupportedBoards) n += b.group == group ? 1 : 0;
  return n;
}
static_assert(BoardsInGroup(1) == 1 && BoardsInGroup(2) == 1 && BoardsInGroup(3) == 1 &&
              BoardsInGroup(4) == 1 && BoardsInGroup(5) == 2 && BoardsInGroup(6) == 11 &&
              BoardsInGroup(7) == 2 && BoardsInGroup(8) == 1 && BoardsInGroup(9) == 4 &&
              BoardsInGroup(10) == 4);

}  // namespace nk::dmi
