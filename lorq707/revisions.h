// Which PCID versions a board accepts, by its group and the Platform Revision, and whether
// the stored revision carries the version-04 items. The typed revision P is read from the
// text in aEditBuffer; flags are read as they stand when a check runs.
#pragma once

#include "lorq707/lorq707_state.h"

namespace lorq707 {

// Version "01", "03" or "04" in positions 0-1 of aEditBuffer: accepted on this board. Any
// other version is refused.
bool RevisionAllowed(const Lorq707State& s);

// Version "05" accepted on this board.
bool Rev5Allowed(const Lorq707State& s);

// The stored Platform Revision carries Image ID and e-Star Logo (and the seventh ODD value).
bool Rev4FeaturesPresent(const Lorq707State& s);

// After every Platform Revision edit and "--wplatformrev": the stored revision goes to
// positions 4-6 of aEditBuffer, then the stored version becomes "05" where version 05 is
// allowed, or "04" where it is not and it was "05"; the area is written when it changes.
void AdjustPcidVersion(Lorq707State& s);

// "P at least min": the characters compared in order, the first that differs decides.
bool RevisionAtLeast(const char* revision, const char* minimum, int length);

}  // namespace lorq707
