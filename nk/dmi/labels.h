// The labels the DMI engine prints after a value: the lines of the /g read-outs by value,
// the Channel ID labels and the wallpaper labels.
#pragma once

#include <cstdint>

#include "common/table.h"
#include "nk/dmi/dmi_state.h"

namespace nk::dmi {

// A read-out line for each value (nullptr: the value prints nothing).
using ValueLines = pit::Table<const char*>;

extern const ValueLines kKeyboardTypeLines;
extern const ValueLines kOsSkuLines;
extern const ValueLines kZoomdeckLines;
extern const ValueLines kUndpLines;
extern const ValueLines kLumaplexLines;
extern const ValueLines kOddLines;
extern const ValueLines kWin7Lines;
extern const ValueLines kImageIdLines;
extern const ValueLines kAntennaLines;   // [0] absent, [1] present
extern const ValueLines kGpsLines;
extern const ValueLines kImageDebugLines;

// "] Free Version\n" ... for the Data Burning SW Version; "] \n" beyond them.
const char* BurningLabel(uint8_t value);
// The read-out's name of a Channel ID byte ("Generic BTO/CTO" ...); empty beyond 11h.
const char* ChannelIdName(uint8_t value);
// " Default\n" ... by the wallpaper byte, 00h-29h; " \n" for any other. Code 10h has one
// label on current-layout boards and another on older-layout boards (none on a board of
// neither layout: an empty text).
const char* WallpaperLabel(uint8_t value, const ClassFlags& flags);

// The value's line; nullptr when it has none.
inline const char* LineOf(const ValueLines& lines, uint8_t value) {
  return value < lines.size() ? lines[value] : nullptr;
}

}  // namespace nk::dmi
