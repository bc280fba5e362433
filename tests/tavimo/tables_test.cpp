// The generated tables hold the shape the main flow and the dialogue rely on: the board
// table's kinds and flag counts, the model table's rows covering every table board once, the
// product-number lists' lengths and forms; and the simulated presets are the boards they say.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "pcsim/board.h"
#include "pcsim/machine_dir.h"
#include "tavimo/tables/board_table.h"
#include "tavimo/tables/model_table.h"
#include "tavimo/tables/product_numbers.h"

namespace tavimo {
namespace {

size_t Count(bool (*keep)(const BoardRow&)) {
  size_t n = 0;
  for (const BoardRow& row : kBoardTable) n += keep(row) ? 1 : 0;
  return n;
}

bool IsTable(const BoardRow& r) { return r.kind != BoardKind::kProductNumber; }

TEST(BoardTable, KindsAndFlagCounts) {
  std::set<uint16_t> ids;
  for (const BoardRow& row : kBoardTable) ids.insert(row.boardId);
  EXPECT_EQ(ids.size(), kBoardCount);
  EXPECT_FALSE(ids.count(0xFFFF));  // the board ID of a failed read stays unsupported

  EXPECT_EQ(Count([](const BoardRow& r) { return r.kind == BoardKind::kProductNumber; }), 3u);
  EXPECT_EQ(Count(IsTable), 128u);
  EXPECT_EQ(Count([](const BoardRow& r) { return r.kind == BoardKind::kFamilyCheck; }), 2u);
  EXPECT_EQ(Count([](const BoardRow& r) { return r.kind == BoardKind::kProductNumber && r.flags != 0; }), 0u);
  EXPECT_EQ(Count([](const BoardRow& r) { return r.kind == BoardKind::kFamilyCheck && (r.flags & kSkuItem); }), 0u);

  const std::map<uint8_t, size_t> expected = {{kSkuItem, 104},      {kRiziZizideItem, 34}, {kConfigId25Item, 29},
                                              {kMpmBoard, 25},      {kVudaViredItem, 2},   {kDareRovaItem, 12}};
  for (const auto& [flag, count] : expected) {
    size_t n = 0;
    for (const BoardRow& row : kBoardTable) n += (row.flags & flag) ? 1 : 0;
    EXPECT_EQ(n, count) << "flag " << int(flag);
  }
  for (const BoardRow& row : kBoardTable) {
    if (row.flags & kMpmBoard) {
      EXPECT_TRUE(row.flags & kSkuItem) << std::hex << row.boardId;
    }
    EXPECT_FALSE((row.flags & kMpmBoard) && (row.flags & kConfigId25Item)) << std::hex << row.boardId;
  }
  EXPECT_EQ(FindBoard(kBoardTable[40].boardId), &kBoardTable[40]);
}

TEST(ModelTable, RowsCoverEveryTableBoardOnceByTheirNumberOfChoices) {
  std::map<uint16_t, int> covered;
  // choices -> (rows, board IDs), the family-check rows apart
  std::map<int, std::pair<int, int>> shape;
  int family_rows = 0;
  for (const ModelRow& row : kModelTable) {
    for (uint8_t i = 0; i < row.boardCount; ++i) ++covered[row.boardIds[i]];
    if (row.olderFamilyList.count != 0) {
      ++family_rows;
      EXPECT_EQ(row.boardCount, 1);
      EXPECT_EQ(row.list.count, 2);
      EXPECT_EQ(row.olderFamilyList.count, 2);
      EXPECT_EQ(FindBoard(row.boardIds[0])->kind, BoardKind::kFamilyCheck);
      continue;
    }
    auto& [rows, ids] = shape[row.list.count];
    ++rows;
    ids += row.boardCount;
    for (const ModelList* list : {&row.list, &row.olderFamilyList})
      for (uint8_t c = 0; c < list->count; ++c) {
        const std::string text = list->choices[c].modelText;
        EXPECT_EQ(text.substr(text.size() - 2), " (") << text;
        EXPECT_NE(std::string(list->choices[c].label), "");
      }
  }
  EXPECT_EQ(family_rows, 2);
  const std::map<int, std::pair<int, int>> expected = {{1, {43, 51}}, {2, {39, 53}}, {3, {8, 12}}, {4, {3, 5}},
                                                       {5, {2, 2}},   {7, {1, 2}},   {9, {1, 1}}};
  EXPECT_EQ(shape, expected);
  EXPECT_EQ(covered.size(), 128u);
  for (const auto& [id, times] : covered) {
    EXPECT_EQ(times, 1) << std::hex << id;
    ASSERT_NE(FindBoard(id), nullptr) << std::hex << id;
    EXPECT_TRUE(IsTable(*FindBoard(id))) << std::hex << id;
  }
}

TEST(ProductNumbers, ListsOfTheThreePnBoards) {
  std::vector<uint16_t> pn_ids;
  for (const BoardRow& row : kBoardTable)
    if (row.kind == BoardKind::kProductNumber) pn_ids.push_back(row.boardId);
  ASSERT_EQ(pn_ids.size(), kPnBoardCount);

  const std::vector<std::vector<std::pair<char, size_t>>> search = {
      {{'W', 119}, {'C', 354}}, {{'W', 86}, {'X', 126}}, {{'W', 130}, {'C', 180}, {'X', 52}}};
  const std::vector<std::string> prompt = {"CW", "XW", "CWX"};
  std::set<std::string> all;
  size_t dashed = 0;
  for (size_t b = 0; b < kPnBoardCount; ++b) {
    const PnBoard& board = kPnBoards[b];
    EXPECT_EQ(board.boardId, pn_ids[b]);  // ascending order of board ID
    ASSERT_EQ(board.modelCount, search[b].size());
    std::string order;
    for (uint8_t i = 0; i < board.modelCount; ++i) order += board.models[board.promptOrder[i]].keyLetter;
    EXPECT_EQ(order, prompt[b]);
    for (uint8_t m = 0; m < board.modelCount; ++m) {
      const PnModel& model = board.models[m];
      EXPECT_EQ(model.keyLetter, search[b][m].first);
      size_t n = 0;
      for (; model.entries[n][0] != '\0'; ++n) {
        const std::string e(model.entries[n], strnlen(model.entries[n], kProductNumberSlotSize));
        ASSERT_LE(e.size(), 15u);
        EXPECT_TRUE(all.insert(e).second) << e;
        const bool is_dashed = e.size() == 10 && e[6] == '-' &&
                               e.find_first_not_of("0123456789-") == std::string::npos;
        dashed += is_dashed;
        if (!is_dashed) {
          EXPECT_TRUE((e.size() == 6 || e.size() == 7) &&
                      e.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") == std::string::npos)
              << e;
        }
      }
      EXPECT_EQ(n, search[b][m].second) << board.boardId << " " << model.keyLetter;
    }
  }
  EXPECT_EQ(dashed, 4u);
}

// Each preset's board ID is of the kind its name promises.
TEST(TavimoPresets, AreTheBoardsTheyName) {
  const auto board_of = [](const char* preset) {
    return pcsim::FindPreset(preset)->make().profile.firmware["board_id"].get<uint16_t>();
  };
  const auto flags = [&](const char* preset) { return FindBoard(board_of(preset))->flags; };
  EXPECT_EQ(FindBoard(board_of("tavimo-pn"))->kind, BoardKind::kProductNumber);
  EXPECT_TRUE(flags("tavimo-mpm") & kMpmBoard);
  EXPECT_TRUE(flags("tavimo-configid") & kConfigId25Item);
  EXPECT_TRUE((flags("tavimo-sku") & kSkuItem) && !(flags("tavimo-sku") & kMpmBoard));
  EXPECT_FALSE(flags("tavimo-nosku") & kSkuItem);
  EXPECT_EQ(FindBoard(board_of("tavimo-family-older"))->kind, BoardKind::kFamilyCheck);
  EXPECT_EQ(FindBoard(board_of("tavimo-family-newer"))->kind, BoardKind::kFamilyCheck);
  EXPECT_EQ(FindBoard(board_of("tavimo-known-uuid"))->kind, BoardKind::kTable);
  EXPECT_EQ(FindBoard(board_of("tavimo-unsupported")), nullptr);
}

}  // namespace
}  // namespace tavimo
