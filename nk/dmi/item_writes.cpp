#include "nk/dmi/item_writes.h"

#include "common/text.h"
#include "nk/dmi/item_access.h"
#include "nk/dmi/pcid_rules.h"
#include "nk/dmi/pnp_bios.h"

namespace nk::dmi {

uint16_t WriteRevision(DmiState& state, const char* value) {
  constexpr size_t kRevisionLength = 3;
  char revision[kRevisionLength + 1] = {};
  pit::CopyText(revision, value, kRevisionLength);
  if (state.flags.noWwan) {
    uint16_t status = WriteBits(state, kRevisionThirdDigitItem, HexDigitOrZero(revision[2]), BitsWrite::kByte);
    if (status == kDmiSuccess)
      status = WriteByte(state, Structure::kChassis, kRevisionFirstDigitsItem.offset,
                         static_cast<uint8_t>(HexDigitOrZero(revision[0]) << 4 | HexDigitOrZero(revision[1])));
    return status;
  }
  // The three characters and two zeros; on older-layout boards through the count protocol.
  uint8_t data[kRevisionLength + 2] = {};
  for (size_t i = 0; i < kRevisionLength; ++i) data[i] = static_cast<uint8_t>(revision[i]);
  return WriteOemString(state, kRevisionOemString, data, sizeof data);
}

uint16_t WriteCto(DmiState& state, const char* value) {
  constexpr size_t kCodeLength = 3;
  constexpr size_t kPrefixLength = sizeof kCtoPrefix - 1;
  uint8_t data[kPrefixLength + kCodeLength + 1] = {};
  for (size_t i = 0; i < kPrefixLength; ++i) data[i] = static_cast<uint8_t>(kCtoPrefix[i]);
  for (size_t i = 0; i < kCodeLength && value[i] != '\0'; ++i) data[kPrefixLength + i] = static_cast<uint8_t>(value[i]);
  return WriteOemString(state, kCtoOemString, data, sizeof data);
}

uint16_t WriteEStar(DmiState& state, char c) {
  constexpr size_t kLength = kPcidPrefixLength + kPcidTextLengthFull;
  uint8_t data[kLength + 1] = {};
  const Text pcid = GetOemString(state, kPcidOemString);
  for (size_t i = 0; i < kLength; ++i) data[i] = static_cast<uint8_t>(i < pcid.length ? pcid.chars[i] : '0');
  data[kEStarCharacter] = static_cast<uint8_t>(c);
  return WriteOemString(state, kPcidOemString, data, sizeof data);
}

}  // namespace nk::dmi
