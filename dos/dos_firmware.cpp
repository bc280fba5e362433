#include "dos/dos_firmware.h"

#include "dos/far_call_stack.h"
#include "dos/pc_services.h"
#include "dos/real_mode.h"

extern "C" {
// From the linker script: the free part of the data segment between the static data and
// the stack.
extern uint8_t __pool_start[];
extern uint8_t __stack_bottom[];
}

namespace dos {

namespace {

constexpr uint8_t kBlockMoveFunction = 0x87;
constexpr uint16_t kFarCallRefused = 0xFFFF;

// 8254 counter 0: port 43h command 00h latches its count, read low then high at 40h.
constexpr uint16_t kPitCounter0 = 0x40;
constexpr uint16_t kPitCommand = 0x43;
constexpr uint8_t kLatchCounter0 = 0x00;

constexpr uint32_t kWaitPieceMs = 1000;  // long waits go in pieces: no overflow of the count

}  // namespace

DosFirmware::DosFirmware() : virtual86_(InVirtual86Mode()) {
  pool_.Init(__pool_start, static_cast<uint32_t>(__stack_bottom - __pool_start));
  BuildFlatGdt(gdt_);
  BuildGdtRegister(gdtr_, NearToLinear(gdt_), sizeof gdt_);
}

uint8_t DosFirmware::In8(uint16_t port) { return PortIn8(port); }
uint16_t DosFirmware::In16(uint16_t port) { return PortIn16(port); }
uint32_t DosFirmware::In32(uint16_t port) { return PortIn32(port); }
void DosFirmware::Out8(uint16_t port, uint8_t value) { PortOut8(port, value); }
void DosFirmware::Out16(uint16_t port, uint16_t value) { PortOut16(port, value); }
void DosFirmware::Out32(uint16_t port, uint32_t value) { PortOut32(port, value); }

void DosFirmware::Interrupt(uint8_t vector, pit::Regs& regs) {
  regs.carry = (CallInterrupt(vector, regs) & kCarryFlag) != 0;
}

void DosFirmware::SoftSmi(uint16_t port, pit::Regs& regs) { SoftSmiOut(port, regs); }

void DosFirmware::DisableInterrupts() {
  if (interrupts_disabled_++ == 0) {
    flags_before_disable_ = Flags();
    DisableInterruptFlag();
  }
}

void DosFirmware::RestoreInterrupts() {
  if (interrupts_disabled_ == 0) return;
  if (--interrupts_disabled_ == 0) RestoreInterruptFlag(flags_before_disable_);
}

void DosFirmware::ReadPhysicalMemory(uint32_t address, void* dest, uint32_t length) {
  dos::ReadPhysical(*this, address, dest, length);
}

void DosFirmware::ReadPhysicalByBlockMove(uint32_t address, void* dest, uint32_t length) {
  force_block_move_ = true;
  dos::ReadPhysical(*this, address, dest, length);
  force_block_move_ = false;
}

void DosFirmware::ReadSegment(uint16_t segment, uint16_t offset, uint8_t* dest, uint32_t length) {
  FarRead(segment, offset, dest, length);
}

void DosFirmware::ReadFlat(uint32_t address, uint8_t* dest, uint32_t length) {
  if (virtual86_ || force_block_move_) BlockMove(address, dest, length);
  else FlatCopy(gdtr_, address, dest, length);
}

void DosFirmware::BlockMove(uint32_t address, uint8_t* dest, uint32_t length) {
  BuildBlockMoveTable(move_table_, address, NearToLinear(bounce_));
  pit::Regs r;
  r.set_ah(kBlockMoveFunction);
  r.set_cx(BlockMoveWords(length));
  const pit::RealPtr table = NearToReal(move_table_);
  r.ds = DataSegment();
  r.es = table.segment;
  r.set_si(table.offset);
  Interrupt(kBiosServiceVector, r);
  if (r.carry) {  // the move was refused: nothing there to read
    for (uint32_t i = 0; i < length; ++i) dest[i] = 0xFF;
    return;
  }
  for (uint32_t i = 0; i < length; ++i) dest[i] = bounce_[i];
}

uint8_t DosFirmware::InGate() { return PortIn8(kSystemControlPort); }
void DosFirmware::OutGate(uint8_t value) { PortOut8(kSystemControlPort, value); }

uint16_t DosFirmware::FarCall(pit::RealPtr entry, const uint16_t* args, size_t count) {
  uint16_t image[kFarCallImageWords];
  const size_t words = BuildFarCallStack(entry, FarCallReturnAddress(), args, count, image);
  if (words == 0) return kFarCallRefused;
  return CallFarImage(image, words);
}

TimerSample DosFirmware::Sample() {
  // The latch and its two reads belong together.
  const uint32_t flags = Flags();
  DisableInterruptFlag();
  PortOut8(kPitCommand, kLatchCounter0);
  const uint8_t low = PortIn8(kPitCounter0);
  const uint8_t high = PortIn8(kPitCounter0);
  const uint32_t ticks = FarPeek32(kBiosDataSegment, kTickCountOffset);
  RestoreInterruptFlag(flags);
  return TimerSample{ticks, static_cast<uint16_t>(low | (high << 8))};
}

void DosFirmware::WaitMs(uint32_t ms) {
  while (ms > 0) {
    const uint32_t piece = ms < kWaitPieceMs ? ms : kWaitPieceMs;
    TimerWait wait(piece, Sample());
    while (!wait.Over(Sample())) {
    }
    ms -= piece;
  }
}

// The BIOS tick count is read directly: INT 1Ah AH=00h would clear the midnight flag that
// DOS needs to advance the date.
uint32_t DosFirmware::ClockMs() { return clock_.Ms(FarPeek32(kBiosDataSegment, kTickCountOffset)); }

pit::DosBuffer DosFirmware::AllocateDos(uint32_t size) {
  uint8_t* data = pool_.Allocate(size);
  if (!data) return {};
  const auto offset = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data));
  // Normalised: the firmware may address up to 64 KiB from the offset.
  const pit::RealPtr address{static_cast<uint16_t>(DataSegment() + (offset >> 4)),
                             static_cast<uint16_t>(offset & 0xF)};
  return pit::DosBuffer{data, size, address};
}

void DosFirmware::FreeDos(pit::DosBuffer& buffer) {
  pool_.Free(buffer.data);
  buffer = {};
}

}  // namespace dos
