// The PCID text as the boards' factory blocks carry it: version (positions 0-1), checksum
// (2-3, two upper-case hex digits) and the item characters. The checksum is the two's
// complement of the 8-bit sum of every character but the two checksum positions. The
// simulator keeps this rule itself, so a preset block does not take its checksum from the
// tools it is meant to check.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pcsim {

inline constexpr size_t kPcidChecksumPosition = 2;

inline uint8_t PcidChecksumOf(std::string_view text) {
  uint8_t sum = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (i != kPcidChecksumPosition && i != kPcidChecksumPosition + 1) sum = static_cast<uint8_t>(sum + text[i]);
  return static_cast<uint8_t>(0x100 - sum);
}

// `text` with its checksum positions filled in.
inline std::string WithPcidChecksum(std::string text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const uint8_t checksum = PcidChecksumOf(text);
  text[kPcidChecksumPosition] = kDigits[checksum >> 4];
  text[kPcidChecksumPosition + 1] = kDigits[checksum & 0xF];
  return text;
}

}  // namespace pcsim
