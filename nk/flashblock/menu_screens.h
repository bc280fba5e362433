// The item screens of the flash-block menus, driven by tables: the string screens, the
// one-digit screens, the two paged screens and the Platform Revision; plus the UUID and
// PCID screens, the Read Product Information page and the save and program screens.
// Every accepted edit is stored in the work buffer and committed at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/platform.h"
#include "nk/flashblock/nk_state.h"
#include "nk/menu_layout.h"

namespace nk {

// What one run of the menus keeps besides the engine state.
struct MenuRun {
  NkState& state;
  pit::Platform& platform;
  // Set when ESC leaves a screen or a menu; cleared each time a menu is drawn.
  bool escapePressed = false;
  // Set when the program must end at once (a save file that cannot be written).
  bool endProgram = false;
  int exitStatus = 0;

  pit::Console& console() { return platform.console; }
};

enum class ScreenKind : uint8_t {
  kString,       // string editor screens, index into the string table
  kDigit,        // one-digit feature screens, index into the digit table
  kPaged,        // Channel ID and Wallpaper, index into the paged table
  kRevision,     // Platform Revision
  kUuidScreen,
  kPcidScreen,
  kReadOut,      // Read Product Information
  kSave,         // Save EEPROM to file
  kProgram,      // Program EEPROM from file
};

// Runs one screen until it is left; the menu loop then redraws.
void RunScreen(MenuRun& run, ScreenKind kind, uint8_t index);

}  // namespace nk
