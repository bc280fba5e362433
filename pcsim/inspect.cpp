#include "pcsim/inspect.h"

#include "pcsim/board.h"

namespace pcsim {

void ShowMachine(Machine& machine, std::ostream& out) {
  // The profile is outside input: its texts are shown escaped (pcsim/show_format.h).
  const Profile& p = machine.profile();
  const auto json = [](const nlohmann::json& j) {
    return EscapedText(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  };
  out << "preset:      " << EscapedText(p.preset) << '\n'
      << "board:       " << EscapedText(p.board) << '\n'
      << "description: " << EscapedText(p.description) << '\n';
  if (!p.firmware.empty()) out << "firmware:    " << json(p.firmware) << '\n';
  if (!p.values.empty()) out << "values:      " << json(p.values) << '\n';
  out << "images:\n";
  for (const auto& [name, size] : p.images) out << "  " << EscapedText(name) << ".bin  " << size << " bytes\n";
  if (const BoardFamily* family = FindFamily(p.board); family && family->show) {
    out << '\n';
    family->show(machine, out);
  }
}

}  // namespace pcsim
