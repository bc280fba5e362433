#include "nk/flashblock/block_pcid.h"

#include "common/hex.h"
#include "common/pcid.h"
#include "common/ui/keys.h"
#include "nk/pcid_range_checks.h"

namespace nk {

namespace {

constexpr uint8_t kDigitBits = 4;
constexpr uint8_t kDigitMask = 0x0F;
constexpr uint8_t kTwoDigitWidth = 2;
constexpr size_t kPcidItemCount = sizeof kPcidItemBytes / sizeof kPcidItemBytes[0];

// Versions from which the text carries a checksum (and its fields sit two places later).
constexpr uint8_t kChecksumFromVersion = 3;
constexpr size_t kChecksumFieldShift = 2;

char* PcidText(NkState& state) { return reinterpret_cast<char*>(state.Field(kPcidText)); }

// Tells the two storage forms apart: one byte holding two digits (0x1A is "1A" in the text), or
// one byte for each character.
bool IsTwoDigitByte(const pit::PcidField& text, pit::Field bytes) {
  return text.width == kTwoDigitWidth && bytes.width == 1;
}

// The flash-block engine tests the Channel ID's high digit only, every ODD value up to 6 and
// the e-Star Logo.
constexpr PcidRangeOptions kRangeOptions{false, '6', true};

constexpr char kInvalidVersionMessage[] = "Error<<The input PCID is invalid1>>]";
constexpr char kInvalidChecksumFormat[] = "Error<<The input PCID is invalid2>> %x]";

}  // namespace

void BuildPcid(NkState& state) {
  char* text = PcidText(state);
  text[pit::kPcidVersionPos] = pit::DigitOrSpace(static_cast<uint8_t>(state.bPcidVersion >> kDigitBits));
  text[pit::kPcidVersionPos + 1] = pit::DigitOrSpace(state.bPcidVersion & kDigitMask);
  for (size_t i = 0; i < kPcidItemCount; ++i) {
    const pit::PcidField& place = pit::kPcidLayout.fields[i];
    const uint8_t* bytes = state.Field(kPcidItemBytes[i].field);
    if (IsTwoDigitByte(place, kPcidItemBytes[i].field)) {
      text[place.position] = pit::DigitOrSpace(static_cast<uint8_t>(bytes[0] >> kDigitBits));
      text[place.position + 1] = pit::DigitOrSpace(bytes[0] & kDigitMask);
    } else {
      for (uint8_t k = 0; k < place.width; ++k) text[place.position + k] = pit::DigitOrSpace(bytes[k]);
    }
  }
  text[pit::kPcidFixedPos] = pit::kPcidFixedChar;
  text[pit::kPcidFixedPos + 1] = pit::kPcidFixedChar;

  // The copy is taken before the new checksum is written, so positions 2 and 3 of the edit line
  // still hold what the text had on entry.
  for (size_t i = 0; i < pit::kPcidLength; ++i) state.aEditLine[i] = text[i];
  const uint8_t checksum = pit::PcidChecksum(state.aEditLine);
  pit::PutHexByte(text + pit::kPcidChecksumPos, checksum);
}

void ApplyPcid(NkState& state) {
  const char* text = PcidText(state);
  // The cast drops what the shift pushes past eight bits. A non-digit in the high place (20h,
  // shifted to 200h) therefore adds nothing, so " 5" gives 05h, while in the low place it adds
  // 20h, so "5 " gives 70h.
  state.bPcidVersion = static_cast<uint8_t>((pit::HexValueOr20(text[pit::kPcidVersionPos]) << kDigitBits) +
                                            pit::HexValueOr20(text[pit::kPcidVersionPos + 1]));
  for (size_t i = 0; i < kPcidItemCount; ++i) {
    const pit::PcidField& place = pit::kPcidLayout.fields[i];
    uint8_t* bytes = state.Field(kPcidItemBytes[i].field);
    if (IsTwoDigitByte(place, kPcidItemBytes[i].field)) {
      bytes[0] = static_cast<uint8_t>((pit::HexValueOr20(text[place.position]) << kDigitBits) +
                                      pit::HexValueOr20(text[place.position + 1]));
    } else {
      for (uint8_t k = 0; k < place.width; ++k) bytes[k] = pit::HexValueOr20(text[place.position + k]);
    }
  }
}

bool CheckPcid(NkState& state, pit::Platform& platform, bool showMessages) {
  platform.console.SetCursor(kPcidMessageColumn, kPcidMessageRow);

  // A shorter text is zero-filled up to the 25 characters that are examined.
  bool ended = false;
  for (size_t i = 0; i < pit::kPcidLength; ++i) {
    if (state.aEditLine[i] == '\0') ended = true;
    if (ended) state.aEditLine[i] = '\0';
  }
  const auto* text = reinterpret_cast<const uint8_t*>(state.aEditLine);

  const uint8_t version = pit::HexValueOr20(state.aEditLine[pit::kPcidVersionPos + 1]);
  const char* message = nullptr;
  int checksumShown = -1;
  size_t base = 0;

  if (text[pit::kPcidVersionPos + 1] < static_cast<uint8_t>('0')) {
    message = kInvalidVersionMessage;
  } else if (version >= kChecksumFromVersion) {
    const uint8_t checksum = pit::PcidChecksum(state.aEditLine);
    char digits[2];
    pit::PutHexByte(digits, checksum);
    if (state.aEditLine[pit::kPcidChecksumPos + 1] != digits[1] ||
        state.aEditLine[pit::kPcidChecksumPos] != digits[0]) {
      message = kInvalidChecksumFormat;
      checksumShown = checksum;
    }
    base = kChecksumFieldShift;
  }
  if (!message) {
    if (const PcidRangeCheck* failed = FailedPcidRangeCheck(state.aEditLine, base, version, kRangeOptions))
      message = failed->message;
  }

  if (!message) {
    state.bPcidVersion = version;
    return true;
  }
  if (showMessages) {
    if (checksumShown >= 0)
      platform.console.Printf(kInvalidChecksumFormat, static_cast<unsigned>(checksumShown));
    else
      platform.console.Printf("%s", message);
  }
  pit::ui::WaitKeyPress(platform.console);
  return false;
}

}  // namespace nk
