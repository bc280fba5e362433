#include "pelm/platform_class.h"

namespace pelm {

namespace {

using pit::OddLabels;
using pit::PcidForm;

// Index: the platform class. Class 0 packs the DMI string; its UUID is text, as is class 3's.
constexpr PlatformClassTraits kClasses[kPlatformClassCount] = {
    // version form            binary  ODD labels            reserved warranty <A>    long
    {"02", PcidForm::kDmiString, false, OddLabels::kSixRows,   false, true,  true,  false},
    {"03", PcidForm::kPcid,      true,  OddLabels::kSixRows,   true,  false, false, true},
    {"04", PcidForm::kPcid,      true,  OddLabels::kSevenRows, true,  false, false, true},
    {"03", PcidForm::kPcid,      false, OddLabels::kSevenRows, true,  true,  false, true},
    {"05", PcidForm::kPcid,      true,  OddLabels::kSevenRows, true,  false, false, true},
};

constexpr PlatformClassTraits kNoClass = {nullptr, PcidForm::kPcid, false, OddLabels::kSevenRows,
                                          false,   false,           false, true};

}  // namespace

const PlatformClassTraits& ClassTraits(uint8_t platformClass) {
  return platformClass < kPlatformClassCount ? kClasses[platformClass] : kNoClass;
}

}  // namespace pelm
