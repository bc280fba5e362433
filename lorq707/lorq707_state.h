// The buffers and flags of one lorq707 run. The two area images and the two service
// buffers live in conventional memory: the BIOS services receive them by segment:offset.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/firmware.h"
#include "common/layout.h"
#include "common/platform.h"
#include "lorq707/area_layout.h"

namespace lorq707 {

inline constexpr uint32_t kServiceBufferSize = 1024;
inline constexpr size_t kEditBufferSize = 256;
inline constexpr size_t kOptionWordSize = 50;
inline constexpr size_t kOptionValueSize = 50;
inline constexpr size_t kVersionOverrideSize = 38;
inline constexpr char kBuiltInVersion[] = "1.4.3";

// The board groups of the signature table, in table order.
enum class BoardGroup : uint8_t { kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM, kN, kO, kP, kQ, kR, kS, kNone };
inline constexpr int kBoardGroupCount = 19;

struct Lorq707State {
  explicit Lorq707State(pit::Platform& p) : platform(p) {}
  Lorq707State(const Lorq707State&) = delete;
  Lorq707State& operator=(const Lorq707State&) = delete;

  pit::Platform& platform;
  pit::Firmware& firmware() { return platform.firmware; }
  pit::Console& console() { return platform.console; }
  pit::StdOut& out() { return platform.out; }
  // Where the tool's standard-output text goes: the process's standard output on the
  // command line, the screen while the menus run (set by them).
  pit::StdOut* textOut = nullptr;
  pit::StdOut& Text() { return textOut != nullptr ? *textOut : platform.out; }

  // One block of conventional memory holds aProductImage, aSecondImage and the two service
  // buffers, in that order.
  pit::DosBuffer memory;
  uint8_t* aProductImage = nullptr;
  uint8_t* aSecondImage = nullptr;
  pit::RealPtr productImageAddress;
  pit::RealPtr productServiceAddress;
  pit::RealPtr secondServiceAddress;

  pit::ImageView Product() const { return pit::ImageView(aProductImage, kAreaSize); }
  pit::ImageView Second() const { return pit::ImageView(aSecondImage, kAreaSize); }

  // Start-up flags, set by IdentifyBoard (bPcid25 also when a PCID is stored).
  BoardGroup group = BoardGroup::kNone;
  uint16_t bPcid25 = 0;
  uint16_t bRev4Allowed = 0;
  uint16_t bRev5Allowed = 0;
  uint16_t bAdvanceHidden = 0;
  uint16_t bWwanItems = 0;
  uint16_t bUuidFromSerial = 0;
  uint16_t bWarrantyInSecondArea = 0;

  uint16_t bPcidUpgraded = 0;  // the short-to-long PCID conversion ran in this menu visit
  uint16_t bVersionOverride = 0;
  // The design's command-line mode is no flag here: the command line stores its values
  // through item_store directly, and the screens never run for it.

  char aEditBuffer[kEditBufferSize] = {};
  char szOptionWord[kOptionWordSize] = {};
  char szOptionValue[kOptionValueSize] = {};
  char szVersionOverride[kVersionOverrideSize] = {};
  int argIndex = 0;

  bool ended = false;  // Esc on the Basic Menu: the program ends
};

// The banner's version text: the override of /SetZNVer, or the built-in one.
inline const char* VersionText(const Lorq707State& s) {
  return s.bVersionOverride ? s.szVersionOverride : kBuiltInVersion;
}

}  // namespace lorq707
