#include "nk/nk_texts.h"

namespace nk {

namespace {

constexpr const char* kResultTexts[] = {
    "0 -  Success",
    "1 -  write PCID fails",
    "2 -  PCID invalid",
    "3 -  write Serial No. fails",
    "4 -  write Model fails",
    "5 -  write SKU Number fails",
    "6 -  write UUID fails",
    "7 -  Write System Board CT fails",
};
constexpr int kResultTextCount = sizeof kResultTexts / sizeof kResultTexts[0];
static_assert(kResultTextCount == kResultCtNumberFails + 1);

}  // namespace

const char* ResultText(int code) { return code >= 0 && code < kResultTextCount ? kResultTexts[code] : nullptr; }

}  // namespace nk
