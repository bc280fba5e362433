// The models of the table boards: one row per group of board IDs that share one list of
// choices. A choice has the label the prompt shows and the model text, which is the model
// name followed by " (". The rows are generated (tavimo/tables/generate_tables.py).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavimo {

struct ModelChoice {
  const char* label;
  const char* modelText;
};

struct ModelList {
  const ModelChoice* choices;
  uint8_t count;
};

struct ModelRow {
  const uint16_t* boardIds;
  uint8_t boardCount;
  ModelList list;
  // Family-check boards only: the list when the BIOS family check finds the family code
  // (count 0 on every other row).
  ModelList olderFamilyList;
};

inline constexpr size_t kModelRowCount = 99;
extern const ModelRow kModelTable[kModelRowCount];

// The row that holds a board ID; nullptr when none does.
const ModelRow* FindModelRow(uint16_t boardId);

// The list a board offers: the older-family list when the board has one and the family
// check found the code.
const ModelList& ModelListOf(const ModelRow& row, bool olderFamily);

}  // namespace tavimo
