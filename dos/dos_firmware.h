// Firmware on the real machine: ports, software interrupts, the soft SMI, physical memory,
// far calls and waits of a real-mode DOS program, and conventional-memory buffers from
// the free part of the data segment.
#pragma once

#include "common/firmware.h"
#include "dos/conventional_pool.h"
#include "dos/physical_read.h"
#include "dos/timer_clock.h"

namespace dos {

class DosFirmware : public pit::Firmware, private PhysicalMemory {
 public:
  DosFirmware();

  uint8_t In8(uint16_t port) override;
  uint16_t In16(uint16_t port) override;
  uint32_t In32(uint16_t port) override;
  void Out8(uint16_t port, uint8_t value) override;
  void Out16(uint16_t port, uint16_t value) override;
  void Out32(uint16_t port, uint32_t value) override;
  void Interrupt(uint8_t vector, pit::Regs& regs) override;
  void SoftSmi(uint16_t port, pit::Regs& regs) override;
  void DisableInterrupts() override;
  void RestoreInterrupts() override;
  void ReadPhysicalMemory(uint32_t address, void* dest, uint32_t length) override;
  // More arguments than kMaxFarCallArguments call nothing and return FFFFh.
  uint16_t FarCall(pit::RealPtr entry, const uint16_t* args, size_t count) override;
  void WaitMs(uint32_t ms) override;
  uint32_t ClockMs() override;
  pit::DosBuffer AllocateDos(uint32_t size) override;
  void FreeDos(pit::DosBuffer& buffer) override;

  // Reads through the BIOS block move even where flat real mode is available (the path
  // of virtual-8086 mode), so that the DOS self-test can hold the two against each other.
  void ReadPhysicalByBlockMove(uint32_t address, void* dest, uint32_t length);

 private:
  // PhysicalMemory
  void ReadSegment(uint16_t segment, uint16_t offset, uint8_t* dest, uint32_t length) override;
  void ReadFlat(uint32_t address, uint8_t* dest, uint32_t length) override;
  uint8_t InGate() override;
  void OutGate(uint8_t value) override;

  void BlockMove(uint32_t address, uint8_t* dest, uint32_t length);
  TimerSample Sample();

  ConventionalPool pool_;
  TickClock clock_;
  bool virtual86_;
  bool force_block_move_ = false;
  int interrupts_disabled_ = 0;  // nesting depth of DisableInterrupts
  uint32_t flags_before_disable_ = 0;
  uint8_t gdt_[kFlatGdtSize];
  uint8_t gdtr_[6];
  uint8_t move_table_[kBlockMoveTableSize];
  uint8_t bounce_[kFlatPieceSize + 2];  // the block move copies whole words
};

}  // namespace dos
