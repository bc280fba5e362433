// lorq707 writes its screens with the standard-output write of the PC console (a line feed
// goes to column 1 of the next row). While the menus run, the tool's text output is the
// screen (a pit::ConsoleStdOut); on the command line it is the process's standard output.
#pragma once

#include <cstddef>

#include "common/console.h"
#include "common/table.h"
#include "common/text.h"
#include "lorq707/lorq707_state.h"

namespace lorq707 {

// Screen-only text at the cursor.
inline void Print(Lorq707State& s, const char* text) { s.console().StdWrite(text, pit::Length(text)); }
inline void PrintLines(Lorq707State& s, pit::TextLines lines) {
  for (const char* line : lines) Print(s, line);
}

// Clear the screen, drop typed-ahead keys, start on row 2: how every item screen begins.
inline void BeginItemScreen(Lorq707State& s) {
  s.console().Clear();
  s.console().DiscardKeys();
  Print(s, "\n");
}

// Each byte as two upper-case hex digits.
void PrintHexBytes(Lorq707State& s, const uint8_t* bytes, size_t count);

}  // namespace lorq707
