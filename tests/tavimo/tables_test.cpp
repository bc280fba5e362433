// The generated tables as the tool relies on them: every supported board is found with its
// row, every table board has exactly one model list and every P/N board its product-number
// lists, with the forms the dialogue builds on; the figures of the design (how many boards
// carry what, how the model rows and lists are shaped) are kept in an expected-output file;
// and the simulated presets are the boards they say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pcsim/board.h"
#include "pcsim/machine_dir.h"
#include "tavimo/tables/board_table.h"
#include "tavimo/tables/model_table.h"
#include "tavimo/tables/product_numbers.h"
#include "tests/support/expected_output.h"

namespace tavimo {
namespace {

// Family-check rows count as table boards too: the 128 expected below include the 2 of kind
// kFamilyCheck, and with the 3 product-number rows make 131.
bool IsTable(const BoardRow& r) { return r.kind != BoardKind::kProductNumber; }

std::string Entry(const ProductNumberSlot& slot) { return std::string(slot, strnlen(slot, kProductNumberSlotSize)); }

// Each board of the table is found with its own row; a board ID outside it (the FFFFh of a
// failed read included) is not supported.
TEST(BoardTable, EveryBoardIsFoundWithItsRowAndNoOther) {
  std::set<uint16_t> ids;
  for (const BoardRow& row : kBoardTable) {
    EXPECT_TRUE(ids.insert(row.boardId).second) << std::hex << row.boardId << " twice";
    EXPECT_EQ(FindBoard(row.boardId), &row) << std::hex << row.boardId;
  }
  EXPECT_EQ(FindBoard(0xFFFF), nullptr);
  for (uint32_t id = 0; id <= 0xFFFF; ++id)
    if (!ids.count(static_cast<uint16_t>(id))) {
      ASSERT_EQ(FindBoard(static_cast<uint16_t>(id)), nullptr) << std::hex << id;
    }
}

// The board profiles' rules: an MPM board has the SKU item and never the 25-character
// ConfigID; a P/N board has no flag, a family-check board no SKU item of its own.
TEST(BoardTable, ProfilesFollowTheirRules) {
  for (const BoardRow& row : kBoardTable) {
    SCOPED_TRACE(row.boardId);
    if (row.flags & kMpmBoard) {
      EXPECT_TRUE(row.flags & kSkuItem);
      EXPECT_FALSE(row.flags & kConfigId25Item);
    }
    if (row.kind == BoardKind::kProductNumber) {
      EXPECT_EQ(row.flags, 0);
    }
    if (row.kind == BoardKind::kFamilyCheck) {
      EXPECT_FALSE(row.flags & kSkuItem);
    }
  }
}

// Every table board finds the one row that holds it, and the list the prompt offers; the
// family-check boards also a list of their older family. Every model text ends with " (",
// which the model string continues.
TEST(ModelTable, EveryTableBoardFindsTheOneRowThatHoldsIt) {
  std::map<uint16_t, int> covered;
  for (const ModelRow& row : kModelTable)
    for (uint8_t i = 0; i < row.boardCount; ++i) ++covered[row.boardIds[i]];
  for (const BoardRow& board : kBoardTable) {
    SCOPED_TRACE(board.boardId);
    const ModelRow* row = FindModelRow(board.boardId);
    if (!IsTable(board)) {
      EXPECT_EQ(row, nullptr);
      EXPECT_NE(FindPnBoard(board.boardId), nullptr);
      continue;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(covered[board.boardId], 1);
    const bool family = board.kind == BoardKind::kFamilyCheck;
    EXPECT_EQ(row->olderFamilyList.count != 0, family);
    EXPECT_EQ(&ModelListOf(*row, true), family ? &row->olderFamilyList : &row->list);
    EXPECT_EQ(&ModelListOf(*row, false), &row->list);
    for (const ModelList* list : {&row->list, &row->olderFamilyList})
      for (uint8_t c = 0; c < list->count; ++c) {
        const std::string text = list->choices[c].modelText;
        EXPECT_EQ(text.substr(text.size() - 2), " (") << text;
        EXPECT_NE(std::string(list->choices[c].label), "");
      }
  }
  EXPECT_EQ(covered.size(), static_cast<size_t>(std::count_if(std::begin(kBoardTable), std::end(kBoardTable), IsTable)));
}

// A P/N board's lists: product numbers of at most 15 characters, each in one list only, the
// lists in their search order and the prompt naming every model once.
TEST(ProductNumbers, EachNumberNamesOneModelAndThePromptEveryModel) {
  std::set<std::string> all;
  uint16_t previous = 0;
  for (const PnBoard& board : kPnBoards) {
    SCOPED_TRACE(board.boardId);
    EXPECT_GT(board.boardId, previous) << "ascending order of board ID";
    previous = board.boardId;
    ASSERT_NE(FindBoard(board.boardId), nullptr);
    EXPECT_EQ(FindBoard(board.boardId)->kind, BoardKind::kProductNumber);
    EXPECT_EQ(FindPnBoard(board.boardId), &board);
    std::set<uint8_t> prompted;
    for (uint8_t i = 0; i < board.modelCount; ++i) prompted.insert(board.promptOrder[i]);
    EXPECT_EQ(prompted.size(), board.modelCount);
    EXPECT_LT(*prompted.rbegin(), board.modelCount);
    for (uint8_t m = 0; m < board.modelCount; ++m)
      for (const ProductNumberSlot* e = board.models[m].entries; (*e)[0] != '\0'; ++e) {
        ASSERT_LE(Entry(*e).size(), 15u);
        EXPECT_TRUE(all.insert(Entry(*e)).second) << Entry(*e);
      }
  }
}

// The figures of the design: the boards by kind and flag, the model rows by their number of
// choices, each P/N board's lists (key letter and length), the prompt's order, and the
// forms of the product numbers.
TEST(GeneratedTables, HaveTheDesignsShape) {
  std::ostringstream shape;
  const auto count = [](auto keep) { return std::count_if(std::begin(kBoardTable), std::end(kBoardTable), keep); };
  shape << "boards " << kBoardCount << ": table " << count(IsTable) << " (family check "
        << count([](const BoardRow& r) { return r.kind == BoardKind::kFamilyCheck; }) << "), P/N "
        << count([](const BoardRow& r) { return r.kind == BoardKind::kProductNumber; }) << "\n";
  const std::pair<uint8_t, const char*> kFlags[] = {{kSkuItem, "SKU"},          {kRiziZizideItem, "Rizi Zizide"},
                                                    {kDareRovaItem, "DareRova"},  {kVudaViredItem, "VudaVired"},
                                                    {kConfigId25Item, "ConfigID 25"}, {kMpmBoard, "MPM"}};
  for (const auto& [flag, name] : kFlags)
    shape << "flag " << name << ": " << count([flag = flag](const BoardRow& r) { return (r.flags & flag) != 0; }) << "\n";
  std::map<int, std::pair<int, int>> rows;  // choices -> (rows, board IDs), family-check rows apart
  int familyRows = 0;
  for (const ModelRow& row : kModelTable) {
    if (row.olderFamilyList.count != 0) {
      ++familyRows;
      shape << "family-check row: " << int(row.boardCount) << " board, " << int(row.list.count) << " and "
            << int(row.olderFamilyList.count) << " choices\n";
      continue;
    }
    rows[row.list.count].first += 1;
    rows[row.list.count].second += row.boardCount;
  }
  shape << "model rows " << kModelRowCount << " (family check " << familyRows << ")\n";
  for (const auto& [choices, n] : rows)
    shape << "  " << choices << " choices: " << n.first << " rows, " << n.second << " boards\n";
  size_t dashed = 0, plain = 0, other = 0;
  for (const PnBoard& board : kPnBoards) {
    shape << "P/N board lists:";
    for (uint8_t m = 0; m < board.modelCount; ++m) {
      size_t n = 0;
      for (const ProductNumberSlot* e = board.models[m].entries; (*e)[0] != '\0'; ++e, ++n) {
        const std::string text = Entry(*e);
        if (text.size() == 10 && text[6] == '-' && text.find_first_not_of("0123456789-") == std::string::npos)
          ++dashed;
        else if ((text.size() == 6 || text.size() == 7) &&
                 text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") == std::string::npos)
          ++plain;
        else
          ++other;
      }
      shape << " " << board.models[m].keyLetter << " " << n;
    }
    shape << "; prompt ";
    for (uint8_t i = 0; i < board.modelCount; ++i) shape << board.models[board.promptOrder[i]].keyLetter;
    shape << "\n";
  }
  shape << "product numbers: " << dashed << " dashed (10 digits), " << plain << " of 6 or 7 letters and digits, "
        << other << " other\n";
  EXPECT_TRUE(pit_test::MatchesExpectedOutput(shape.str(), "tests/tavimo/expected/table_shape.txt"));
}

// Each preset's board ID is of the kind its name promises.
TEST(TavimoPresets, AreTheBoardsTheyName) {
  // Reads the ID from the preset's profile without building a machine.
  const auto board_of = [](const char* preset) {
    return pcsim::FindPreset(preset)->make().profile.firmware["board_id"].get<uint16_t>();
  };
  // Dereferences the found row, so it suits only presets whose board is in the table; the
  // unsupported one is looked up directly.
  const auto flags = [&](const char* preset) { return FindBoard(board_of(preset))->flags; };
  EXPECT_EQ(FindBoard(board_of("tavimo-pn"))->kind, BoardKind::kProductNumber);
  EXPECT_TRUE(flags("tavimo-mpm") & kMpmBoard);
  EXPECT_TRUE(flags("tavimo-configid") & kConfigId25Item);
  // kSkuItem alone would not tell this preset from an MPM board, which has that flag as well.
  EXPECT_TRUE((flags("tavimo-sku") & kSkuItem) && !(flags("tavimo-sku") & kMpmBoard));
  EXPECT_FALSE(flags("tavimo-nosku") & kSkuItem);
  EXPECT_EQ(FindBoard(board_of("tavimo-family-older"))->kind, BoardKind::kFamilyCheck);
  EXPECT_EQ(FindBoard(board_of("tavimo-family-newer"))->kind, BoardKind::kFamilyCheck);
  EXPECT_EQ(FindBoard(board_of("tavimo-known-uuid"))->kind, BoardKind::kTable);
  EXPECT_EQ(FindBoard(board_of("tavimo-unsupported")), nullptr);
}

}  // namespace
}  // namespace tavimo
