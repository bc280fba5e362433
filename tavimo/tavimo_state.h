// The state of one Tavimo run: the board, its profile, the mode, the item texts as last
// read, and the files of a save in progress. Set up before any item is written.
#pragma once

#include <cstdint>

#include "common/platform.h"
#include "tavimo/bios_services.h"
#include "tavimo/tables/board_table.h"
#include "tavimo/save_files.h"

namespace tavimo {

// The board ID of a failed board-ID read: no board has it.
inline constexpr uint16_t kUnknownBoardId = 0xFFFF;

struct TavimoState {
  explicit TavimoState(pit::Platform& p) : platform(p), bios(p.firmware) {}

  pit::Platform& platform;
  BiosServices bios;

  uint16_t boardId = kUnknownBoardId;
  const BoardRow* board = nullptr;  // nullptr: not supported
  uint8_t profile = 0;              // BoardFlag bits, the family check's SKU item included
  bool olderBiosFamily = false;     // the family check found the family code

  bool saveMode = false;
  bool restoreMode = false;
  bool verifyMode = false;

  // Item texts as the last get read them.
  char aModelName[kModelReadLength + 1] = {};
  char aSerialNumber[kSerialReadLength + 1] = {};
  char aAssetTag[kAssetTagReadLength + 1] = {};
  char aSkuNumber[kSkuLength + 1] = {};
  char aConfigId[kConfigIdLength + 1] = {};
  char aCtNumber[kCtNumberLength + 1] = {};

  SaveSet saveSet;

  bool Has(uint8_t flag) const { return (profile & flag) != 0; }
  // Either ConfigID form.
  bool HasConfigId() const { return Has(kConfigId25Item | kMpmBoard); }
  bool IsMpm() const { return Has(kMpmBoard); }
};

// printf-style text on standard output.
void Print(TavimoState& s, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace tavimo
