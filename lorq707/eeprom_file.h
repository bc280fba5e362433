// EEPROM.DAT: the 256 bytes of the product-information area, raw, in the current
// directory. The save and program dialogs behave the same from the menu and the command
// line, prompts and key wait included.
#pragma once

#include "lorq707/lorq707_state.h"

namespace lorq707 {

inline constexpr char kEepromFileName[] = "EEPROM.DAT";

// Enter writes aProductImage over the first 256 bytes of the file (created when missing,
// never truncated); any other key leaves.
void SaveEepromDialog(Lorq707State& s);

// Enter reads up to 256 bytes of the file into aProductImage, keeps the board's MAC
// address and writes the area; any other key leaves.
void ProgramEepromDialog(Lorq707State& s);

}  // namespace lorq707
