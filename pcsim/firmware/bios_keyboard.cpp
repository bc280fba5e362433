#include "pcsim/firmware/bios_keyboard.h"

#include <string>

#include "pcsim/bios.h"
#include "pcsim/machine.h"
#include "pcsim/machine_error.h"

namespace pcsim {

const TextOption kTypedAheadOption{"typed_ahead", "", "keys waiting in the BIOS keyboard buffer at start (at most 15)"};

namespace {

uint16_t Word(Machine& m, uint16_t offset) {
  return static_cast<uint16_t>(m.memory().Read8(kBdaBase + offset) |
                               m.memory().Read8(kBdaBase + offset + 1) << 8);
}

void SetWord(Machine& m, uint16_t offset, uint16_t value) {
  m.memory().Write8(kBdaBase + offset, static_cast<uint8_t>(value));
  m.memory().Write8(kBdaBase + offset + 1, static_cast<uint8_t>(value >> 8));
}

uint16_t Next(uint16_t slot) {
  slot = static_cast<uint16_t>(slot + 2);
  return slot == kKeyboardBufferEnd ? kKeyboardBufferStart : slot;
}

}  // namespace

void InstallBiosKeyboard(Machine& m) {
  const std::string typed_ahead = OptionValue(m.profile(), kTypedAheadOption);
  if (typed_ahead.size() > kKeyboardBufferKeys)
    throw MachineError("profile.json: firmware.typed_ahead holds more than 15 keys");
  uint16_t tail = kKeyboardBufferStart;
  for (size_t i = 0; i < typed_ahead.size(); ++i) {
    SetWord(m, tail, static_cast<uint8_t>(typed_ahead[i]));
    tail = Next(tail);
  }
  SetWord(m, kKeyboardHeadOffset, kKeyboardBufferStart);
  SetWord(m, kKeyboardTailOffset, tail);
  BiosInterrupt(m, kKeyboardVector).FunctionAh(kReadKeystroke, [&m](pit::Regs& r) {
    const uint16_t head = Word(m, kKeyboardHeadOffset);
    if (head == Word(m, kKeyboardTailOffset) || head < kKeyboardBufferStart ||
        head >= kKeyboardBufferEnd) {
      r.set_ax(0);
      return kBiosDone;
    }
    r.set_ax(Word(m, head));
    SetWord(m, kKeyboardHeadOffset, Next(head));
    return kBiosDone;
  });
}

size_t PendingKeystrokes(Machine& m) {
  const uint16_t head = Word(m, kKeyboardHeadOffset);
  const uint16_t tail = Word(m, kKeyboardTailOffset);
  const int slots = (kKeyboardBufferEnd - kKeyboardBufferStart) / 2;
  return static_cast<size_t>(((tail - head) / 2 + slots) % slots);
}

}  // namespace pcsim
