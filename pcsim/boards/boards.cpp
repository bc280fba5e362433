// The registry of board families. A new family adds one line here.
#include "pcsim/board.h"
#include "pcsim/boards/bare_pc.h"
#include "pcsim/boards/lorq707_board.h"
#include "pcsim/boards/nk_dmi.h"
#include "pcsim/boards/nk_flashblock.h"
#include "pcsim/boards/pelm_board.h"
#include "pcsim/boards/tavimo_board.h"
#include "pcsim/boards/veltor7_board.h"

namespace pcsim {

namespace {

// Each family made once, when first asked for.
template <BoardFamily (*Make)()>
const BoardFamily& Made() {
  static const BoardFamily family = Make();
  return family;
}

// In display order; each family by its board name, so that finding one makes no other.
struct Registered {
  const char* board;
  const BoardFamily& (*family)();
};
constexpr Registered kFamilies[] = {
    {kBarePcBoard, Made<BarePcFamily>},
    {kVeltor7Board, Made<Veltor7Family>},
    {kNkFlashBlockBoard, Made<NkFlashBlockFamily>},
    {kNkDmiBoard, Made<NkDmiFamily>},
    {kPelmBoard, Made<PelmFamily>},
    {kLorq707Board, Made<Lorq707Family>},
    {kTavimoBoard, Made<TavimoFamily>},
};

}  // namespace

const std::vector<std::reference_wrapper<const BoardFamily>>& BoardFamilies() {
  static const std::vector<std::reference_wrapper<const BoardFamily>> families = [] {
    std::vector<std::reference_wrapper<const BoardFamily>> all;
    for (const Registered& r : kFamilies) all.push_back(r.family());
    return all;
  }();
  return families;
}

const BoardFamily* FindFamily(const std::string& board) {
  for (const Registered& r : kFamilies)
    if (board == r.board) return &r.family();
  return nullptr;
}

const Preset* FindPreset(const std::string& name, const BoardFamily** family) {
  for (const BoardFamily& f : BoardFamilies())
    for (const Preset& p : f.presets())
      if (p.name == name) {
        if (family) *family = &f;
        return &p;
      }
  return nullptr;
}

}  // namespace pcsim
