// The real-mode primitives of the DOS build, in inline assembly: port access, the
// interrupt flag, far memory, software interrupts, far calls, the soft SMI and flat real
// mode. The rest of dos/ stands on these. Compiled code keeps DS = ES = SS (the program's
// one data segment); FS is the scratch segment register of these routines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/firmware.h"

namespace dos {

inline constexpr uint32_t kCarryFlag = 0x0001;
inline constexpr uint32_t kZeroFlag = 0x0040;
inline constexpr uint32_t kInterruptFlag = 0x0200;

// --- Ports

inline uint8_t PortIn8(uint16_t port) {
  uint8_t v;
  asm volatile("inb %w1, %b0" : "=a"(v) : "Nd"(port) : "memory");
  return v;
}
inline uint16_t PortIn16(uint16_t port) {
  uint16_t v;
  asm volatile("inw %w1, %w0" : "=a"(v) : "Nd"(port) : "memory");
  return v;
}
inline uint32_t PortIn32(uint16_t port) {
  uint32_t v;
  asm volatile("inl %w1, %0" : "=a"(v) : "Nd"(port) : "memory");
  return v;
}
inline void PortOut8(uint16_t port, uint8_t v) {
  asm volatile("outb %b0, %w1" : : "a"(v), "Nd"(port) : "memory");
}
inline void PortOut16(uint16_t port, uint16_t v) {
  asm volatile("outw %w0, %w1" : : "a"(v), "Nd"(port) : "memory");
}
inline void PortOut32(uint16_t port, uint32_t v) {
  asm volatile("outl %0, %w1" : : "a"(v), "Nd"(port) : "memory");
}

// --- Interrupt flag

inline uint32_t Flags() {
  uint32_t f;
  asm volatile("pushfl\n\tpopl %0" : "=r"(f) : : "memory");
  return f;
}
inline void DisableInterruptFlag() { asm volatile("cli" : : : "memory"); }
inline void EnableInterruptFlag() { asm volatile("sti" : : : "memory"); }
// Sets IF again when `saved` (from Flags) had it.
inline void RestoreInterruptFlag(uint32_t saved) {
  if (saved & kInterruptFlag) EnableInterruptFlag();
}

// --- Segments and far memory

inline uint16_t CodeSegment() {
  uint16_t s;
  asm("movw %%cs, %0" : "=r"(s));
  return s;
}
inline uint16_t DataSegment() {
  uint16_t s;
  asm("movw %%ds, %0" : "=r"(s));
  return s;
}
// The real-mode address of an object of the data segment.
inline pit::RealPtr NearToReal(const void* p) {
  return pit::RealPtr{DataSegment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p))};
}
inline uint32_t NearToLinear(const void* p) { return NearToReal(p).Linear(); }

inline uint8_t FarPeek8(uint16_t segment, uint16_t offset) {
  uint8_t v;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %b0"
               : "=q"(v) : "r"(segment), "r"(uint32_t{offset}) : "memory");
  return v;
}
inline uint16_t FarPeek16(uint16_t segment, uint16_t offset) {
  uint16_t v;
  asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %w0"
               : "=r"(v) : "r"(segment), "r"(uint32_t{offset}) : "memory");
  return v;
}
// One 32-bit read: a value the timer interrupt changes is never seen half old, half new.
inline uint32_t FarPeek32(uint16_t segment, uint16_t offset) {
  uint32_t v;
  asm volatile("movw %w1, %%fs\n\tmovl %%fs:(%2), %0"
               : "=r"(v) : "r"(segment), "r"(uint32_t{offset}) : "memory");
  return v;
}
inline void FarPoke16(uint16_t segment, uint16_t offset, uint16_t v) {
  asm volatile("movw %w0, %%fs\n\tmovw %w1, %%fs:(%2)"
               : : "r"(segment), "r"(v), "r"(uint32_t{offset}) : "memory");
}
// `length` bytes from segment:offset into the data segment (offset + length <= 10000h).
void FarRead(uint16_t segment, uint16_t offset, void* dest, uint32_t length);
// `length` bytes of the data segment to segment:offset.
void FarWrite(uint16_t segment, uint16_t offset, const void* source, uint32_t length);

// --- Services

// A software interrupt through the interrupt vector table: the registers of `regs` are
// loaded (DS and ES included, CF = regs.carry), the handler is entered as INT enters it,
// and every register comes back into `regs`. Returns the FLAGS the handler left.
uint32_t CallInterrupt(uint8_t vector, pit::Regs& regs);

// Copies `words` words of `image` below SP and executes RETF (see far_call_stack.h); the
// entry's RETF comes back to FarCallReturnAddress(). Returns AX.
uint16_t CallFarImage(const uint16_t* image, size_t words);
pit::RealPtr FarCallReturnAddress();

// Loads EAX-EDI from `regs` and writes AL to `port`; the registers the SMI handler leaves
// come back. Ports up to FFh are written with the immediate form, so EDX stays the
// caller's; a higher port needs DX, which then carries the port.
void SoftSmiOut(uint16_t port, pit::Regs& regs);

// True when the CPU runs in virtual-8086 mode (a memory manager is loaded): protected mode
// cannot be entered, so flat real mode is not available.
bool InVirtual86Mode();

// Flat real mode: loads FS with the flat descriptor of `gdt` (kFlatDataSelector) in
// protected mode, back in real mode copies `length` bytes from physical `address` into
// the data segment, and restores GDTR and the interrupt flag.
void FlatCopy(const uint8_t (&gdtr)[6], uint32_t address, void* dest, uint32_t length);

// Interrupt handlers of the start-up (offsets in the code segment): Ctrl-C and
// Ctrl-Break are ignored, a critical DOS error fails the call instead of ending the tool.
pit::RealPtr IgnoreBreakHandler();
pit::RealPtr FailCriticalErrorHandler();

}  // namespace dos
