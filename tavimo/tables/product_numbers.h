// The product-number lists of the P/N boards: each board has two or three models, each with
// its key letter, prompt label, model text (model name followed by " (") and a list of
// product numbers in 16-byte slots ending at an empty slot. Generated
// (tavimo/tables/generate_tables.py).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavimo {

inline constexpr size_t kProductNumberSlotSize = 16;  // up to 15 characters and a zero
using ProductNumberSlot = char[kProductNumberSlotSize];

struct PnModel {
  char keyLetter;
  const char* label;
  const char* modelText;
  const ProductNumberSlot* entries;
};

struct PnBoard {
  uint16_t boardId;
  const PnModel* models;  // in search order
  uint8_t modelCount;
  const uint8_t* promptOrder;  // indices into models, in the order the manual prompt lists them
};

// The three P/N boards of the board table, in ascending order of board ID.
inline constexpr size_t kPnBoardCount = 3;
extern const PnBoard kPnBoards[kPnBoardCount];

const PnBoard* FindPnBoard(uint16_t boardId);

}  // namespace tavimo
