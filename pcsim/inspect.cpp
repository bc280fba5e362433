/*
 * Prints a machine's profile as labelled lines, leaving out empty firmware and value sections, and
 * then lets the board's family add its own part.
 */
#include "pcsim/inspect.h"

#include "pcsim/board.h"

namespace pcsim {

void ShowMachine(Machine& machine, std::ostream& out) {
  const Profile& p = machine.profile();
  out << "preset:      " << p.preset << '\n'
      << "board:       " << p.board << '\n'
      << "description: " << p.description << '\n';
  if (!p.firmware.empty()) out << "firmware:    " << p.firmware.dump() << '\n';
  if (!p.values.empty()) out << "values:      " << p.values.dump() << '\n';
  out << "images:\n";
  for (const auto& [name, size] : p.images) out << "  " << name << ".bin  " << size << " bytes\n";
  // A board without a family, or a family without a show function, ends after the image list.
  if (const BoardFamily* family = FindFamily(p.board); family && family->show) {
    out << '\n';
    family->show(machine, out);
  }
}

}  // namespace pcsim
