#include "pcsim/inspect.h"

#include <cstdio>

#include "pcsim/board.h"

namespace pcsim {

void HexDump(std::span<const uint8_t> bytes, std::ostream& out) {
  for (size_t line = 0; line < bytes.size(); line += 16) {
    char text[100];
    int n = std::snprintf(text, sizeof text, "%08zx ", line);
    for (size_t i = line; i < line + 16; ++i) {
      if (i < bytes.size())
        n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), " %02x", bytes[i]);
      else
        n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "   ");
    }
    n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "  |");
    for (size_t i = line; i < line + 16 && i < bytes.size(); ++i)
      text[n++] = (bytes[i] >= 0x20 && bytes[i] < 0x7F) ? static_cast<char>(bytes[i]) : '.';
    text[n++] = '|';
    text[n] = '\0';
    out << text << '\n';
  }
}

void ShowMachine(Machine& machine, std::ostream& out) {
  const Profile& p = machine.profile();
  out << "preset:      " << p.preset << '\n'
      << "board:       " << p.board << '\n'
      << "description: " << p.description << '\n';
  if (!p.firmware.empty()) out << "firmware:    " << p.firmware.dump() << '\n';
  if (!p.values.empty()) out << "values:      " << p.values.dump() << '\n';
  out << "images:\n";
  for (const auto& [name, size] : p.images) out << "  " << name << ".bin  " << size << " bytes\n";
  if (const BoardFamily* family = FindFamily(p.board); family && family->show) {
    out << '\n';
    family->show(machine, out);
  }
}

}  // namespace pcsim
