#include "lorq707/bios_area.h"

#include "common/timer_waits.h"

namespace lorq707 {

namespace {

// The BIOS keyboard buffer's head and tail words in the BIOS data area: a keystroke is
// pending while they differ. INT 16h AH=00h takes the oldest one out.
constexpr uint32_t kBdaKeyboardHead = 0x41A;
constexpr uint8_t kKeyboardServiceVector = 0x16;
constexpr uint8_t kReadKeystroke = 0x00;
// The BIOS buffer holds 15 keystrokes: a buffer that still reports one after 16 reads is
// not emptying, and the flush stops there instead of going round for ever.
constexpr int kMaxKeystrokesPerFlush = 16;

// The pause after a discarded keystroke: counter 2 as a square wave of about 1 kHz, read
// until 100 readings were at or below 7. The bound gives up after two million readings
// (some seconds on a real board; a tally of 100 normally takes about 50 000), so a timer
// that never counts cannot hang the start.
constexpr uint16_t kPauseDivisor = 0x04A9;
constexpr uint16_t kPauseLowCount = 7;
constexpr uint32_t kPauseTally = 100;
constexpr uint32_t kPauseReadingLimit = 2'000'000;

pit::RealPtr AddressAt(const pit::DosBuffer& b, uint32_t offset) {
  return {b.address.segment, static_cast<uint16_t>(b.address.offset + offset)};
}

uint8_t ReadAreaByte(Lorq707State& s, uint16_t function, pit::RealPtr service, uint16_t index) {
  pit::Regs r;
  r.set_ax(function);
  r.set_dx(index);
  r.es = service.segment;
  r.edi = service.offset;  // high half 0
  s.firmware().Interrupt(kBiosServiceVector, r);
  return r.bl();
}

void ReadArea(Lorq707State& s, uint16_t function, pit::RealPtr service, uint8_t* image) {
  FlushKeys(s);
  for (uint16_t i = 0; i < kAreaSize; ++i) {
    image[i] = ReadAreaByte(s, function, service, i);
    FlushKeys(s);
  }
  FlushKeys(s);
}

bool KeystrokePending(pit::Firmware& fw) {
  uint8_t words[4] = {};
  fw.ReadPhysical(kBdaKeyboardHead, words, sizeof words);
  return words[0] != words[2] || words[1] != words[3];
}

void Pause(pit::Firmware& fw) {
  pit::StartTimer2(fw, kPauseDivisor);
  pit::CountTimer2Lows(fw, kPauseLowCount, kPauseTally, kPauseReadingLimit);
  pit::StopTimer2(fw);
}

}  // namespace

bool AllocateAreas(Lorq707State& s) {
  s.memory = s.firmware().AllocateDos(2 * kAreaSize + 2 * kServiceBufferSize);
  if (!s.memory.valid()) return false;
  s.aProductImage = s.memory.data;
  s.aSecondImage = s.memory.data + kAreaSize;
  s.productImageAddress = AddressAt(s.memory, 0);
  s.productServiceAddress = AddressAt(s.memory, 2 * kAreaSize);
  s.secondServiceAddress = AddressAt(s.memory, 2 * kAreaSize + kServiceBufferSize);
  return true;
}

void ReleaseAreas(Lorq707State& s) {
  if (s.memory.valid()) s.firmware().FreeDos(s.memory);
  s.aProductImage = s.aSecondImage = nullptr;
}

uint8_t ReadProductByte(Lorq707State& s, uint16_t index) {
  return ReadAreaByte(s, kReadProductByte, s.productServiceAddress, index);
}

void ReadProductArea(Lorq707State& s) {
  ReadArea(s, kReadProductByte, s.productServiceAddress, s.aProductImage);
}

void ReadSecondArea(Lorq707State& s) {
  ReadArea(s, kReadSecondByte, s.secondServiceAddress, s.aSecondImage);
}

void WriteProductArea(Lorq707State& s) {
  pit::Regs r;
  r.set_ax(kWriteProductArea);
  r.set_bx(s.productImageAddress.segment);
  r.edi = s.productImageAddress.offset;
  r.set_dx(s.productServiceAddress.segment);
  r.esi = s.productServiceAddress.offset;
  r.set_cx(kWriteAreaCount);
  s.firmware().Interrupt(kBiosServiceVector, r);
}

void FlushKeys(Lorq707State& s) {
  pit::Firmware& fw = s.firmware();
  for (int n = 0; n < kMaxKeystrokesPerFlush && KeystrokePending(fw); ++n) {
    pit::Regs r;
    r.set_ah(kReadKeystroke);
    fw.Interrupt(kKeyboardServiceVector, r);
    s.console().DiscardKeys();
    Pause(fw);
  }
}

}  // namespace lorq707
