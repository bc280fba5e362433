#include "nk/dmi/messages.h"

#include <cstdarg>

namespace nk::dmi {

namespace {

struct StatusRow {
  uint16_t code;
  const char* text;
};

constexpr StatusRow kStatusTexts[] = {
    {0x81, "ERROR: DMI_UNKNOWN_FUNCTION\n"},
    {0x82, "ERROR: DMI_FUNCTION_NOT_SUPPORTED\n"},
    {0x83, "ERROR: DMI_INVALID_HANDLE\n"},
    {0x84, "ERROR: DMI_BAD_PARAMETER\n"},
    {0x85, "ERROR: DMI_INVALID_SUBFUNCTION\n"},
    {0x86, "ERROR: DMI_NO_CHANGE\n"},
    {0x87, "ERROR: DMI_ADD_STRUCTURE_FAILED\n"},
    {0x8D, "ERROR: DMI_READ_ONLY\n"},
    {0x90, "ERROR: DMI_LOCK_NOT_SUPPORTED\n"},
    {0x91, "ERROR: DMI_CURRENTLY_LOCKED\n"},
    {0x92, "ERROR: DMI_ INVALID_LOCK\n"},
};

}  // namespace

void Say(DmiState& state, const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (state.output == Output::kScreen)
    state.platform.console.VStdPrintf(format, args);
  else
    state.platform.out.VPrintf(format, args);
  va_end(args);
}

void SayBytes(DmiState& state, const char* bytes, size_t length) {
  if (state.output == Output::kScreen)
    state.platform.console.StdWrite(bytes, length);
  else
    state.platform.out.Write(bytes, length);
}

void WaitKey(DmiState& state) {
  if (state.platform.console.ReadKey() == pit::key::kExtended) state.platform.console.ReadKey();
}

const char* StatusText(uint16_t status) {
  for (const StatusRow& row : kStatusTexts)
    if (row.code == status) return row.text;
  return nullptr;
}

void ShowStatus(DmiState& state, uint16_t status) {
  if (const char* text = StatusText(status)) Say(state, "%s", text);
}

}  // namespace nk::dmi
