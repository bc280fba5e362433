// The PCID editor: the 25-character field at row 2, column 24, edited in place in
// aEditBuffer. Typing "03" over a stored "01"/"02" converts the text to the long form at
// once (and writes the area); Enter validates by version and stores.
#pragma once

#include "lorq707/lorq707_state.h"

namespace lorq707 {

inline constexpr int kPcidColumn = 24;  // on row 2, as the other fields
inline constexpr int kPcidMessageRow = 8;

// Returns on Esc (nothing stored) or once a valid text has been stored.
void EditPcid(Lorq707State& s);

}  // namespace lorq707
