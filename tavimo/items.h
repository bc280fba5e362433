// The item operations of Tavimo, built on its BIOS services. Each get reads its item and,
// in Save mode, writes the item's save file instead of printing its display line; it
// returns true when the service succeeded. Sets return 0 on success; the model, serial,
// SKU and asset-tag sets return 1 on failure, the others the BIOS status byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/layout.h"
#include "tavimo/tavimo_state.h"

namespace tavimo {

inline constexpr uint8_t kSetDone = 0;
inline constexpr uint8_t kSetFailed = 1;

bool GetSerialNumber(TavimoState& s);
bool GetAssetTag(TavimoState& s);
bool GetModelName(TavimoState& s);  // Save mode: model.sav and sysid.sav
bool GetSkuNumber(TavimoState& s);
bool GetConfigId(TavimoState& s);
bool GetCtNumber(TavimoState& s);
bool GetComputrace(TavimoState& s);
bool GetSlp(TavimoState& s);
bool GetFactoryMode(TavimoState& s);  // the -fr read: prints the error code on failure

// The board switches that share one operation: the on/off item get and set.
enum class Switch : uint8_t { kRiziZizide, kDareRova, kVudaVired };
bool GetSwitch(TavimoState& s, Switch item);
uint8_t SetSwitch(TavimoState& s, Switch item, uint8_t value);

uint8_t SetModelName(TavimoState& s, const char* text);
uint8_t SetSerialNumber(TavimoState& s, const char* text);
uint8_t SetAssetTag(TavimoState& s, const char* text);
uint8_t SetSkuNumber(TavimoState& s, const char* text);
uint8_t SetConfigId(TavimoState& s, const char* text);
uint8_t SetCtNumber(TavimoState& s, const char* text);
uint8_t SetComputrace(TavimoState& s, uint8_t code);  // BH = bits 7 to 4 of the code
uint8_t SetFactoryMode(TavimoState& s, bool on);
void SlpOn(TavimoState& s);  // then the SLP get
void SlpOff(TavimoState& s);

// The UUID as 32 upper-case hex digits. On failure prints "Error code = 0x%x\n" and
// returns false; the silent form prints nothing else.
bool ReadUuid(TavimoState& s, char (&text)[kUuidTextLength + 1]);
// Asks for a new UUID at the next power cycle; prints the error code on failure.
bool RequestUuidReset(TavimoState& s);

// -d, key D and the verify step: every item the board has, in the order of its profile.
void ShowAll(TavimoState& s);

// A run of whitespace that reaches three characters, or ends the text, is cut to one blank.
void CleanModelName(char* text);

// The serial images: byte 0 the length, the text padded with zeros, the checksum (the 8-bit
// sum of every byte before it) last.
struct SerialImage {
  uint32_t size;
  pit::Field count, text, checksum;
};
constexpr SerialImage SerialImageOf(uint32_t size) {
  return {size, {0, 1}, {1, static_cast<uint16_t>(size - 2)}, {static_cast<uint16_t>(size - 1), 1}};
}
inline constexpr SerialImage kLongSerialImage = SerialImageOf(34);
inline constexpr SerialImage kShortSerialImage = SerialImageOf(18);
constexpr bool SerialImageFits(const SerialImage& image, size_t textLength) {
  const pit::Field fields[] = {image.count, image.text, image.checksum};
  return pit::FieldsInOrder(fields, image.size) && image.checksum.end() == image.size &&
         image.text.width == textLength;
}
static_assert(SerialImageFits(kLongSerialImage, kSerialLength));
static_assert(SerialImageFits(kShortSerialImage, kShortSerialLength));
void BuildSerialImage(const char* text, size_t length, const SerialImage& layout, uint8_t* image);

// Tries of the serial set before it gives up, and the pause before each call.
inline constexpr int kSerialSetAttempts = 20;
inline constexpr uint32_t kSerialSetPauseMs = 6;

}  // namespace tavimo
