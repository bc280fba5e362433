// PELM's platform classes: what each of the five classes decides for the rest of the tool,
// in one table. Every class-dependent choice of PELM reads it here instead of testing class
// numbers.
#pragma once

#include <cstdint>

#include "common/catalogue.h"
#include "common/pcid.h"

namespace pelm {

inline constexpr uint8_t kPlatformClassCount = 5;
// bCheckPlatform of a board outside the platform table.
inline constexpr uint8_t kUnknownPlatformClass = 0xFF;

struct PlatformClassTraits {
  const char* pcidVersion;       // written into PCID positions 0-1; nullptr: left as it is
  pit::PcidForm form;            // how the feature items are packed
  bool binaryUuid;               // 16 raw bytes, shown as 32 hex digits; else hex text
  pit::OddLabels oddLabels;      // the ODD label set of the selection screen
  bool imageIdInReservedBytes;   // Image ID and e-Star Logo unpacked from image 207-208
  bool warrantyPage;             // the Warranty Start Date lives in a flash page of its own
  bool advanceMenuListed;        // Basic Menu lists <A>; otherwise <8> and the access code
  bool longDataFile;             // data files carry lines 19-27; the whole identity is cleared
};

// The traits of a class; a class outside 0-4 (an unknown board) gets those of no class: no
// version, PCID form, text UUID, seven ODD rows, nothing else.
const PlatformClassTraits& ClassTraits(uint8_t platformClass);

// The form of the PCID on a class and its layout.
inline pit::PcidForm FormOfClass(uint8_t platformClass) { return ClassTraits(platformClass).form; }
inline const pit::PcidLayout& LayoutOfClass(uint8_t platformClass) {
  return pit::LayoutOf(FormOfClass(platformClass));
}
inline bool DmiFormClass(uint8_t platformClass) {
  return FormOfClass(platformClass) == pit::PcidForm::kDmiString;
}

}  // namespace pelm
