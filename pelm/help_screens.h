// The help screens (the platform table in two screens, the platform lines and the syntax
// lines, on standard output with DOS-style pauses) and the platform error screen.
#pragma once

#include "pelm/command_line_state.h"

namespace pelm {

// The pause of the command interpreter: "Press any key to continue . . ." on standard
// output, one key, then a line end.
void vPause(PelmCommandLine& run);

// /help and every unknown form. Switches the keyboard interface on before the first pause.
void vShowHelp(PelmCommandLine& run);

// An unknown platform, or five command-line words: the banner and the refusal on the
// screen, the keyboard interface on, Esc awaited (other keys ignored), then "\n" and
// "Return to DOS \n" on standard output.
void vShowErrorScreen(PelmCommandLine& run);

}  // namespace pelm
