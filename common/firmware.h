// The real-mode PC as the DOS tools see it: ports, software interrupts, soft SMI,
// physical memory, far calls into firmware, waits and the run-time clock.
// A tool calls a service exactly as its register contract says; the implementation
// (the real board, or the simulated notebook) decides what happens behind it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pit {

// 32-bit general registers with their 16-bit and 8-bit halves, DS, ES and the carry flag.
struct Regs {
  uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0, esi = 0, edi = 0;
  uint16_t ds = 0, es = 0;
  bool carry = false;

  static constexpr uint16_t Low16(uint32_t r) { return static_cast<uint16_t>(r & 0xFFFFu); }
  static constexpr uint32_t With16(uint32_t r, uint16_t v) { return (r & 0xFFFF0000u) | v; }
  static constexpr uint32_t WithHigh8(uint32_t r, uint8_t v) {
    return (r & 0xFFFF00FFu) | (static_cast<uint32_t>(v) << 8);
  }
  static constexpr uint32_t WithLow8(uint32_t r, uint8_t v) { return (r & 0xFFFFFF00u) | v; }

  uint16_t ax() const { return Low16(eax); }
  uint16_t bx() const { return Low16(ebx); }
  uint16_t cx() const { return Low16(ecx); }
  uint16_t dx() const { return Low16(edx); }
  uint16_t si() const { return Low16(esi); }
  uint16_t di() const { return Low16(edi); }
  uint8_t ah() const { return static_cast<uint8_t>(eax >> 8); }
  uint8_t al() const { return static_cast<uint8_t>(eax); }
  uint8_t bh() const { return static_cast<uint8_t>(ebx >> 8); }
  uint8_t bl() const { return static_cast<uint8_t>(ebx); }
  uint8_t ch() const { return static_cast<uint8_t>(ecx >> 8); }
  uint8_t cl() const { return static_cast<uint8_t>(ecx); }
  uint8_t dh() const { return static_cast<uint8_t>(edx >> 8); }
  uint8_t dl() const { return static_cast<uint8_t>(edx); }

  void set_ax(uint16_t v) { eax = With16(eax, v); }
  void set_bx(uint16_t v) { ebx = With16(ebx, v); }
  void set_cx(uint16_t v) { ecx = With16(ecx, v); }
  void set_dx(uint16_t v) { edx = With16(edx, v); }
  void set_si(uint16_t v) { esi = With16(esi, v); }
  void set_di(uint16_t v) { edi = With16(edi, v); }
  void set_ah(uint8_t v) { eax = WithHigh8(eax, v); }
  void set_al(uint8_t v) { eax = WithLow8(eax, v); }
  void set_bh(uint8_t v) { ebx = WithHigh8(ebx, v); }
  void set_bl(uint8_t v) { ebx = WithLow8(ebx, v); }
  void set_ch(uint8_t v) { ecx = WithHigh8(ecx, v); }
  void set_cl(uint8_t v) { ecx = WithLow8(ecx, v); }
  void set_dh(uint8_t v) { edx = WithHigh8(edx, v); }
  void set_dl(uint8_t v) { edx = WithLow8(edx, v); }
};

// A real-mode address: segment times 16 plus offset.
struct RealPtr {
  uint16_t segment = 0;
  uint16_t offset = 0;
  constexpr uint32_t Linear() const { return (static_cast<uint32_t>(segment) << 4) + offset; }
};

// A buffer in the machine's conventional memory: the tool fills `data`, the firmware
// sees the same bytes at `address`. This is how a tool hands an image, a GDT or a
// service buffer to a BIOS function by segment:offset or linear address.
struct DosBuffer {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  RealPtr address;
  bool valid() const { return data != nullptr; }
  uint32_t Linear() const { return address.Linear(); }
};

class Firmware {
 public:
  virtual ~Firmware() = default;

  // I/O ports: every access is done, in program order.
  virtual uint8_t In8(uint16_t port) = 0;
  virtual uint16_t In16(uint16_t port) = 0;
  virtual uint32_t In32(uint16_t port) = 0;
  virtual void Out8(uint16_t port, uint8_t value) = 0;
  virtual void Out16(uint16_t port, uint16_t value) = 0;
  virtual void Out32(uint16_t port, uint32_t value) = 0;

  // Software interrupt: all registers (32-bit halves included) and the carry flag come
  // back. Carry set means failure with the status in AH.
  virtual void Interrupt(uint8_t vector, Regs& regs) = 0;

  // Software SMI: the registers are loaded, then AL is written to the SMI command port.
  virtual void SoftSmi(uint16_t port, Regs& regs) = 0;

  // No interrupt is taken between the two calls.
  virtual void DisableInterrupts() = 0;
  virtual void RestoreInterrupts() = 0;

  // Bytes anywhere in the 32-bit physical space (BIOS area, flash window, addresses
  // that services return). Unmapped bytes read FFh. A read inside the plain-memory window
  // the implementation declared (the BIOS ROM, which tools scan a byte at a time) is a
  // direct copy; every other read goes to the implementation.
  void ReadPhysical(uint32_t address, void* dest, uint32_t length) {
    const uint32_t at = address - direct_base_;  // wraps to a huge value below the base
    if (direct_bytes_ != nullptr && at < direct_size_ && length <= direct_size_ - at) {
      __builtin_memcpy(dest, direct_bytes_ + at, length);  // a move when the length is known
      return;
    }
    ReadPhysicalMemory(address, dest, length);
  }

  // Far call into a firmware entry point. `args` are the 16-bit arguments in the order of
  // the C declaration (args[0] is pushed last and sits at the lowest stack address); the
  // caller removes them. Returns AX.
  virtual uint16_t FarCall(RealPtr entry, const uint16_t* args, size_t count) = 0;

  // At least `ms` milliseconds pass.
  virtual void WaitMs(uint32_t ms) = 0;
  // Milliseconds since the machine was switched on (the run-time clock).
  virtual uint32_t ClockMs() = 0;

  // Conventional memory for buffers that firmware reads or writes by address.
  // Zero-filled. Returns an invalid buffer when the memory is exhausted.
  virtual DosBuffer AllocateDos(uint32_t size) = 0;
  virtual void FreeDos(DosBuffer& buffer) = 0;

 protected:
  // The implementation's physical read, for every read outside the direct window.
  virtual void ReadPhysicalMemory(uint32_t address, void* dest, uint32_t length) = 0;
  // Declares [base, base + size) as plain memory whose bytes are `bytes` for as long as
  // the implementation lives: reads there need no call. Without it every read is a call.
  void SetDirectReadWindow(uint32_t base, const uint8_t* bytes, uint32_t size) {
    direct_base_ = base;
    direct_bytes_ = bytes;
    direct_size_ = size;
  }

 private:
  uint32_t direct_base_ = 0;
  const uint8_t* direct_bytes_ = nullptr;
  uint32_t direct_size_ = 0;
};

}  // namespace pit
