#include "nk/dmi/startup.h"

#include "nk/dmi/item_access.h"
#include "nk/dmi/messages.h"
#include "nk/dmi/pnp_bios.h"
#include "nk/uuid_generator.h"

namespace nk::dmi {

namespace {

static_assert(kUuidLength == kUuidBytes);

void ReadTimerPort(pit::Firmware& firmware) {
  for (uint16_t i = 0; i < kUuidDelayCount; ++i) firmware.In8(kTimerCounterPort);
}

// An empty count; volatile so the count is really done.
void CountTo4095(pit::Firmware& /*firmware*/) {
  volatile uint16_t counter = 0;
  while (counter != kUuidDelayCount) counter = static_cast<uint16_t>(counter + 1);
}

constexpr uint8_t kSpacedCtLength = 19;
constexpr uint8_t kCtSpaces[] = {1, 6, 9, 12, 15};
constexpr uint8_t kCtLength = kSpacedCtLength - sizeof kCtSpaces;

bool IsCtSpace(size_t i) {
  for (const uint8_t s : kCtSpaces)
    if (s == i) return true;
  return false;
}

}  // namespace

uint16_t GenerateAndWriteUuid(DmiState& state, UuidForm form) {
  GetStructure(state, Structure::kSystem);
  uint8_t uuid[kUuidLength];
  GenerateUuidBytes(state.platform.firmware, form == UuidForm::kStartUp ? CountTo4095 : ReadTimerPort, uuid);
  if (form == UuidForm::kMenu) state.platform.console.SetCursor(kUuidValueColumn, kUuidValueRow);
  return WriteBlock(state, Structure::kSystem, kUuidOffset, uuid, kUuidBytes);
}

void StartUpUuidFill(DmiState& state) {
  GetStructure(state, Structure::kSystem);
  if (!state.Record(Structure::kSystem).found) return;
  if (StructureByte(state, kUuidOffset) != 0 && StructureByte(state, kUuidOffset + 1) != 0) return;
  GenerateAndWriteUuid(state, UuidForm::kStartUp);
}

void StartUpCtTidyUp(DmiState& state) {
  const Text ct = GetString(state, kCtNumberItem);
  if (ct.length != kSpacedCtLength) return;
  for (const uint8_t s : kCtSpaces)
    if (ct.chars[s] != ' ') return;
  char tidy[kCtLength];
  size_t n = 0;
  for (size_t i = 0; i < ct.length; ++i)
    if (!IsCtSpace(i)) tidy[n++] = ct.chars[i];
  const uint16_t status = WriteStringItem(state, kCtNumberItem, tidy, n);
  if (status != kDmiSuccess) {
    ShowStatus(state, status);
    WaitKey(state);
  }
}

}  // namespace nk::dmi
