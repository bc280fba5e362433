// Lookups in the generated tables.
#include "tavimo/tables/board_table.h"
#include "tavimo/tables/model_table.h"
#include "tavimo/tables/product_numbers.h"

namespace tavimo {

const BoardRow* FindBoard(uint16_t boardId) {
  for (const BoardRow& row : kBoardTable)
    if (row.boardId == boardId) return &row;
  return nullptr;
}

const ModelRow* FindModelRow(uint16_t boardId) {
  for (const ModelRow& row : kModelTable)
    for (uint8_t i = 0; i < row.boardCount; ++i)
      if (row.boardIds[i] == boardId) return &row;
  return nullptr;
}

const ModelList& ModelListOf(const ModelRow& row, bool olderFamily) {
  return olderFamily && row.olderFamilyList.count != 0 ? row.olderFamilyList : row.list;
}

const PnBoard* FindPnBoard(uint16_t boardId) {
  for (const PnBoard& board : kPnBoards)
    if (board.boardId == boardId) return &board;
  return nullptr;
}

}  // namespace tavimo
