// The flags of one command-line run of PELM, next to the tool state: the banner's version
// override, the value word of a write and the exit flag that a failed compare sets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/platform.h"
#include "pelm/ui/menus.h"
#include "pelm/pelm_state.h"

namespace pelm {

inline constexpr char kVendorVersion[] = "2.2.4";
inline constexpr size_t kZNverLength = 10;  // /SetZNVer keeps up to 10 characters

struct PelmCommandLine {
  PelmState& s;
  pit::Platform& platform;
  // 1 after /SetZNVer: the banners show ZNver instead of the vendor version.
  uint8_t verindex = 0;
  char ZNver[kZNverLength + 1]{};
  // The command-line word that carries the value of a write.
  const char* PArray = nullptr;
  // Set by a failed compare; the shutdown then exits with status 1.
  uint8_t exitFlag = 0;
};

// The banner settings the screens receive: the version override of /SetZNVer.
inline MenuBanner BannerOf(const PelmCommandLine& run) { return {run.verindex, run.ZNver}; }

// Keyboard controller command AEh on the embedded-controller path (nothing with the BIOS
// service): the keyboard interface is on again, for screens that wait for keys and at the
// end of the run.
void vKeyboardInterfaceOn(PelmState& s);

}  // namespace pelm
