#include "lorq707/item_store.h"

#include "common/hex.h"
#include "common/ui/keys.h"
#include "lorq707/bios_area.h"

namespace lorq707 {

namespace {

constexpr char kBlank = ' ';
constexpr uint8_t kHexBase = 16;

uint8_t DigitOrZero(char c) { return c == kBlank ? 0 : HexCharValue(c); }

}  // namespace

uint8_t HexCharValue(char c) {
  if (const uint8_t v = pit::HexValueOr20(c); v != pit::kNotDigitValue) return v;
  if (c == static_cast<char>(pit::key::kEsc)) return kHexEsc;
  return kHexNoDigit;
}

void StoreText(Lorq707State& s, const pit::Field& field, const char* text) {
  s.Product().CopyIn(field, text, field.width, kBlank);
  WriteProductArea(s);
}

void StoreGivenText(Lorq707State& s, const pit::Field& field) {
  char* text = s.aEditBuffer;
  const int length = field.width;
  int end = 0;
  while (end < length && text[end] != '\0') ++end;
  if (end < length)
    for (int i = end; i <= length; ++i) text[i] = kBlank;
  StoreText(s, field, text);
}

void StoreHexText(Lorq707State& s, const pit::Field& field, const char* digits) {
  for (int k = 0; k < field.width; ++k)
    s.aProductImage[field.offset + k] =
        static_cast<uint8_t>(DigitOrZero(digits[2 * k]) * kHexBase + DigitOrZero(digits[2 * k + 1]));
  WriteProductArea(s);
}

void SetZoomdeck(Lorq707State& s, const ZoomdeckBytes& z) {
  s.aProductImage[area::kZoomdeckFirst.offset] = z.first;
  s.aProductImage[area::kZoomdeckSecond.offset] = z.second;
  if (z.lumaplex != kKeepLumaplex) s.aProductImage[area::kLumaplexConfig.offset] = static_cast<uint8_t>(z.lumaplex);
}

void StoreZoomdeck(Lorq707State& s, const ZoomdeckBytes& z) {
  SetZoomdeck(s, z);
  WriteProductArea(s);
}

}  // namespace lorq707
