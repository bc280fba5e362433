#include "tavimo/items.h"

#include <cstdarg>

#include "common/text.h"
#include "common/timer_waits.h"

namespace tavimo {

namespace {

// The display texts of the switches: the line with its on and off words, and the save file.
struct SwitchText {
  uint16_t selector;
  const char* line;
  const char* on;
  const char* off;  // the trailing blanks are part of the texts
  SaveFile file;
};
constexpr SwitchText kSwitches[] = {
    {bios::kRiziZizide, "Rizi Zizide is %ssupported\n", "", "not ", SaveFile::kRiziZizide},
    {bios::kDareRova, "DareRova is %s\n", "On", "Off ", SaveFile::kDareRova},
    {bios::kVudaVired, "VudaVired is %s\n", "enabled", "disabled ", SaveFile::kVudaVired},
};
constexpr const char kFactoryModeLine[] = "Factory Mode is %s\n";
constexpr const char kEnabled[] = "enabled";
constexpr const char kDisabled[] = "disabled ";

// SLP on is BX=FF01h: BH = FFh with the set sub-function.
constexpr uint8_t kSlpOnValue = 0xFF;

const SwitchText& TextOf(Switch item) { return kSwitches[static_cast<uint8_t>(item)]; }

// Save mode: the value goes to the item's save file.
void SaveItem(TavimoState& s, SaveFile file, const char* format, ...) __attribute__((format(printf, 3, 4)));
void SaveItem(TavimoState& s, SaveFile file, const char* format, ...) {
  va_list args;
  va_start(args, format);
  s.saveSet.Write(s.platform.files, file, format, args);
  va_end(args);
}

// A text item's get: the save file or the display line.
bool ShowText(TavimoState& s, bool ok, SaveFile file, const char* saveFormat, const char* line, const char* text) {
  if (!ok) return false;
  if (s.saveMode)
    SaveItem(s, file, saveFormat, text);
  else
    Print(s, line, text);
  return true;
}

uint8_t StatusOf(const ServiceResult& r) { return r.ok ? kSetDone : r.status; }
uint8_t DoneOrFailed(const ServiceResult& r) { return r.ok ? kSetDone : kSetFailed; }

constexpr bool IsWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

bool GetSerialNumber(TavimoState& s) {
  const ServiceResult r = s.bios.GetSerial(s.aSerialNumber);
  if (!r.ok) Print(s, "Error Reading Serial Number\n");
  return ShowText(s, r.ok, SaveFile::kSerial, "%s\n", "Current Serial Number = %s\n", s.aSerialNumber);
}

bool GetAssetTag(TavimoState& s) {
  return ShowText(s, s.bios.GetAssetTag(s.aAssetTag).ok, SaveFile::kAssetTag, "%s\n",
                  "Current Asset Tag  = %s\n", s.aAssetTag);
}

bool GetModelName(TavimoState& s) {
  const ServiceResult r = s.bios.GetModel(s.aModelName);
  if (!r.ok) {
    Print(s, "Error Reading Model Number\n");
    return false;
  }
  CleanModelName(s.aModelName);
  if (!s.saveMode) {
    Print(s, "Current Model Name = %s\n", s.aModelName);
    return true;
  }
  SaveItem(s, SaveFile::kModel, "%s", s.aModelName);
  SaveItem(s, SaveFile::kSysId, "%x\n", s.boardId);
  return true;
}

bool GetSkuNumber(TavimoState& s) {
  return ShowText(s, s.bios.GetSku(s.aSkuNumber).ok, SaveFile::kSku, "%s", "Current SKU Number = %s\n",
                  s.aSkuNumber);
}

bool GetConfigId(TavimoState& s) {
  return ShowText(s, s.bios.GetConfigId(s.aConfigId).ok, SaveFile::kConfigId, "%s",
                  "Current ConfigID   = %s\n", s.aConfigId);
}

bool GetCtNumber(TavimoState& s) {
  return ShowText(s, s.bios.GetCtNumber(s.aCtNumber).ok, SaveFile::kCtNumber, "%s",
                  "Current System Board CT number = %s\n", s.aCtNumber);
}

bool GetComputrace(TavimoState& s) {
  uint8_t state = 0, lock = 0;
  if (!s.bios.GetComputrace(state, lock).ok) return false;
  if (s.saveMode)
    SaveItem(s, SaveFile::kComputrace, "%x\n", state * 16 + lock);
  else
    Print(s, "Computrace state = %s Hidden\nComputrace Lock value = %sLocked\n", state != 0 ? "Not" : "Permanent",
          lock != 0 ? "" : "Not ");
  return true;
}

bool GetSlp(TavimoState& s) {
  uint8_t value = 0;
  if (!s.bios.GetOnOff(bios::kSlp, value).ok) return false;
  if (s.saveMode)
    SaveItem(s, SaveFile::kSlp, "%x\n", value);
  else if (value == 0)
    Print(s, "\nSLP is disable");
  return true;
}

bool GetFactoryMode(TavimoState& s) {
  uint8_t value = 0;
  const ServiceResult r = s.bios.GetOnOff(bios::kFactoryMode, value);
  if (!r.ok) {
    Print(s, "Error code = 0x%02x\n", r.status);
    return false;
  }
  Print(s, kFactoryModeLine, value != 0 ? kEnabled : kDisabled);
  return true;
}

bool GetSwitch(TavimoState& s, Switch item) {
  const SwitchText& t = TextOf(item);
  uint8_t value = 0;
  if (!s.bios.GetOnOff(t.selector, value).ok) return false;
  if (s.saveMode)
    SaveItem(s, t.file, "%d\n", value);
  else
    Print(s, t.line, value != 0 ? t.on : t.off);
  return true;
}

uint8_t SetSwitch(TavimoState& s, Switch item, uint8_t value) {
  return StatusOf(s.bios.SetOnOff(TextOf(item).selector, value));
}

uint8_t SetModelName(TavimoState& s, const char* text) { return DoneOrFailed(s.bios.SetModel(text)); }
uint8_t SetAssetTag(TavimoState& s, const char* text) { return DoneOrFailed(s.bios.SetAssetTag(text)); }
uint8_t SetSkuNumber(TavimoState& s, const char* text) { return DoneOrFailed(s.bios.SetSku(text)); }
uint8_t SetConfigId(TavimoState& s, const char* text) { return StatusOf(s.bios.SetConfigId(text)); }
uint8_t SetCtNumber(TavimoState& s, const char* text) { return StatusOf(s.bios.SetCtNumber(text)); }

uint8_t SetComputrace(TavimoState& s, uint8_t code) {
  return StatusOf(s.bios.SetComputrace(static_cast<uint8_t>(code >> 4)));
}

uint8_t SetFactoryMode(TavimoState& s, bool on) { return StatusOf(s.bios.SetOnOff(bios::kFactoryMode, on ? 1 : 0)); }

void SlpOn(TavimoState& s) {
  s.bios.SetOnOff(bios::kSlp, kSlpOnValue);
  GetSlp(s);
}

void SlpOff(TavimoState& s) { s.bios.SetOnOff(bios::kSlp, 0); }

void BuildSerialImage(const char* text, size_t length, const SerialImage& layout, uint8_t* image) {
  const pit::ImageView view(image, layout.size);
  const size_t n = length < layout.text.width ? length : layout.text.width;
  view.Fill({0, static_cast<uint16_t>(layout.size)}, 0);
  view.SetByte(layout.count, static_cast<uint8_t>(n));
  view.CopyIn(layout.text, text, static_cast<uint32_t>(n), 0);
  uint8_t sum = 0;
  for (uint32_t i = 0; i < layout.checksum.offset; ++i) sum = static_cast<uint8_t>(sum + image[i]);
  view.SetByte(layout.checksum, sum);
}

uint8_t SetSerialNumber(TavimoState& s, const char* text) {
  size_t length = pit::BoundedLength(text, kSerialLength);
  while (length > 0 && IsWhitespace(text[length - 1])) --length;
  uint8_t longImage[kLongSerialImage.size];
  uint8_t shortImage[kShortSerialImage.size];
  BuildSerialImage(text, length, kLongSerialImage, longImage);
  BuildSerialImage(text, length, kShortSerialImage, shortImage);
  for (int attempt = 0; attempt < kSerialSetAttempts; ++attempt) {
    pit::WaitMsByRefresh(s.platform.firmware, kSerialSetPauseMs);
    if (s.bios.SetSerialImage(longImage, sizeof longImage).ok) return kSetDone;
    pit::WaitMsByRefresh(s.platform.firmware, kSerialSetPauseMs);
    if (s.bios.SetSerialImage(shortImage, sizeof shortImage).ok) return kSetDone;
  }
  return kSetFailed;
}

bool ReadUuid(TavimoState& s, char (&text)[kUuidTextLength + 1]) {
  uint8_t uuid[kUuidBytes] = {};
  const ServiceResult r = s.bios.GetUuid(uuid);
  if (!r.ok) {
    Print(s, "Error code = 0x%x\n", r.status);
    return false;
  }
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  for (size_t i = 0; i < kUuidBytes; ++i) {
    text[2 * i] = kHexDigits[uuid[i] >> 4];
    text[2 * i + 1] = kHexDigits[uuid[i] & 0x0F];
  }
  text[kUuidTextLength] = '\0';
  return true;
}

bool RequestUuidReset(TavimoState& s) {
  const ServiceResult r = s.bios.RequestUuidReset();
  if (!r.ok) Print(s, "Error code = 0x%x\n", r.status);
  return r.ok;
}

void ShowAll(TavimoState& s) {
  char uuid[kUuidTextLength + 1];
  if (ReadUuid(s, uuid)) Print(s, "UUID = 0x%s\n", uuid);
  GetSerialNumber(s);
  GetAssetTag(s);
  GetModelName(s);
  if (s.Has(kSkuItem)) GetSkuNumber(s);
  if (s.Has(kRiziZizideItem)) GetSwitch(s, Switch::kRiziZizide);
  if (s.Has(kDareRovaItem)) GetSwitch(s, Switch::kDareRova);
  if (s.Has(kVudaViredItem)) GetSwitch(s, Switch::kVudaVired);
  if (s.IsMpm()) {
    GetComputrace(s);
    GetCtNumber(s);
  }
  if (s.HasConfigId()) GetConfigId(s);
  if (!s.IsMpm()) GetSlp(s);
}

void CleanModelName(char* text) {
  constexpr size_t kLongRun = 3;
  size_t run = 0;
  size_t i = 0;
  for (; text[i] != '\0'; ++i) {
    run = IsWhitespace(text[i]) ? run + 1 : 0;
    if (run == kLongRun) {
      ++i;
      break;
    }
  }
  if (run != 0) text[i - run + 1] = '\0';  // one blank: the run's first character stays
}

}  // namespace tavimo
