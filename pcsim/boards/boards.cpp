// The registry of board families. A new family adds one line here.
#include "pcsim/board.h"
#include "pcsim/boards/bare_pc.h"
#include "pcsim/boards/lorq707_board.h"
#include "pcsim/boards/veltor7_board.h"
#include "pcsim/boards/nk_dmi.h"
#include "pcsim/boards/nk_flashblock.h"
#include "pcsim/boards/pelm_board.h"
#include "pcsim/boards/tavimo_board.h"

namespace pcsim {

const std::vector<BoardFamily>& BoardFamilies() {
  // Moved in, not copied from an initializer list: every tool run builds this table.
  static const std::vector<BoardFamily> families = [] {
    std::vector<BoardFamily> f;
    f.reserve(7);
    for (BoardFamily (*make)() : {BarePcFamily, Veltor7Family, NkFlashBlockFamily, NkDmiFamily, PelmFamily,
                                  Lorq707Family, TavimoFamily})
      f.push_back(make());
    return f;
  }();
  return families;
}

const BoardFamily* FindFamily(const std::string& board) {
  for (const BoardFamily& f : BoardFamilies())
    if (f.board == board) return &f;
  return nullptr;
}

const Preset* FindPreset(const std::string& name, const BoardFamily** family) {
  for (const BoardFamily& f : BoardFamilies())
    for (const Preset& p : f.presets)
      if (p.name == name) {
        if (family) *family = &f;
        return &p;
      }
  return nullptr;
}

}  // namespace pcsim
