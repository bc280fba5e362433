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
  static const std::vector<BoardFamily> families = {
      BarePcFamily(),
      Veltor7Family(),
      NkFlashBlockFamily(),
      NkDmiFamily(),
      PelmFamily(),
      Lorq707Family(),
      TavimoFamily(),
  };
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
