// The boards Tavimo supports: every board ID with the flags of its board profile. The rows
// are generated (tavimo/tables/generate_tables.py) and sorted by board ID.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavimo {

// Board-profile flags (a P/N board has none).
enum BoardFlag : uint8_t {
  kSkuItem = 0x01,
  kRiziZizideItem = 0x02,
  kDareRovaItem = 0x04,
  kVudaViredItem = 0x08,
  kConfigId25Item = 0x10,  // a ConfigID of up to 25 characters
  kMpmBoard = 0x20,        // Computrace, CT number, 8-digit ConfigID, factory-mode lock; no SLP
};

enum class BoardKind : uint8_t {
  kTable,          // model chosen from the model table
  kProductNumber,  // model found by the typed product number
  kFamilyCheck,    // a table board whose profile and model list follow the BIOS family check
};

struct BoardRow {
  uint16_t boardId;
  BoardKind kind;
  uint8_t flags;
};

inline constexpr size_t kBoardCount = 131;
extern const BoardRow kBoardTable[kBoardCount];

// The row of a board ID; nullptr for a board Tavimo does not support.
const BoardRow* FindBoard(uint16_t boardId);

}  // namespace tavimo
