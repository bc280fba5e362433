// Save and Restore modes: the board's information copied into the save files of the current
// directory, and read back into the same kind of board.
#pragma once

#include "tavimo/tavimo_state.h"

namespace tavimo {

// The mode flag of the state chooses the sequence. False on failure (the main flow then
// prints "Process aborted or an error occurred.").
bool SaveOrRestore(TavimoState& s);

// Every save file the board uses can be opened (assettag.sav is not asked for).
bool SaveFilesPresent(TavimoState& s);

}  // namespace tavimo
