// Reading physical memory anywhere in the 32-bit space from real mode.
//
// Below 1 MiB a real-mode segment reaches every byte. At and above 1 MiB the read goes
// through flat real mode: a data segment register is loaded in protected mode with a
// 4 GiB limit and base 0, and used with 32-bit offsets after the return to real mode, in
// 4 KiB pieces each with interrupts off. Flat real mode needs no service of the BIOS,
// reads exact bytes of any length and costs only two mode switches, which matters when a
// tool scans thousands of addresses a few bytes at a time. Where it cannot be entered (the
// CPU runs in virtual-8086 mode under a memory manager) the BIOS block move (INT 15h
// AH=87h), which memory managers provide, copies the piece instead. Address bit 20 needs
// the A20 gate: it is opened through port 92h for the read and closed again afterwards
// when it was closed. Bytes past 4 GiB read FFh, as unmapped bytes do.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

inline constexpr uint32_t kConventionalTop = 0x100000;  // 1 MiB
inline constexpr uint32_t kA20AddressBit = 0x100000;
inline constexpr uint32_t kFlatPieceSize = 0x1000;  // interrupts stay off for one piece
inline constexpr uint32_t kSegmentPieceSize = 0xFFF0;

// Port 92h (system control port A): bit 1 opens the A20 gate, bit 0 resets the machine.
inline constexpr uint16_t kSystemControlPort = 0x92;
inline constexpr uint8_t kFastA20Bit = 0x02;
inline constexpr uint8_t kFastResetBit = 0x01;
inline constexpr uint8_t kNoSystemControlPort = 0xFF;  // what a missing port reads

// The machine below the read path: the DOS build reaches real memory, tests a model.
class PhysicalMemory {
 public:
  virtual ~PhysicalMemory() = default;
  // `length` bytes at segment:offset (offset + length <= 10000h).
  virtual void ReadSegment(uint16_t segment, uint16_t offset, uint8_t* dest, uint32_t length) = 0;
  // `length` bytes at a physical address of 1 MiB or more, inside one kFlatPieceSize piece.
  virtual void ReadFlat(uint32_t address, uint8_t* dest, uint32_t length) = 0;
  virtual uint8_t InGate() = 0;
  virtual void OutGate(uint8_t value) = 0;
};

void ReadPhysical(PhysicalMemory& memory, uint32_t address, void* dest, uint32_t length);

// Port 92h value that opens A20 and never sets the reset bit.
constexpr uint8_t GateWithA20(uint8_t gate) {
  return static_cast<uint8_t>((gate | kFastA20Bit) & ~kFastResetBit);
}

// --- Descriptor tables

// Flat real mode: a null descriptor and a data descriptor of base 0 and limit 4 GiB.
inline constexpr size_t kFlatGdtSize = 16;
inline constexpr uint16_t kFlatDataSelector = 8;
void BuildFlatGdt(uint8_t (&gdt)[kFlatGdtSize]);
// The 6 bytes LGDT loads: limit, then the table's 32-bit linear address.
void BuildGdtRegister(uint8_t (&gdtr)[6], uint32_t gdt_linear, uint16_t gdt_size);

// INT 15h AH=87h: a 48-byte table at ES:SI whose descriptors at 10h (source) and 18h
// (destination) the caller fills; CX words are moved, so an odd length is rounded up.
inline constexpr size_t kBlockMoveTableSize = 48;
inline constexpr size_t kBlockMoveSource = 0x10;
inline constexpr size_t kBlockMoveDestination = 0x18;
void BuildBlockMoveTable(uint8_t (&table)[kBlockMoveTableSize], uint32_t source,
                         uint32_t destination);
constexpr uint16_t BlockMoveWords(uint32_t bytes) { return static_cast<uint16_t>((bytes + 1) / 2); }

}  // namespace dos
