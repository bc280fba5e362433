/*
 * Splits a physical read into pieces that each suit one way of reaching memory, and builds the
 * descriptor tables the ways above 1 MiB depend on. ReadPhysical chooses the piece bounds and
 * handles the A20 gate, while the PhysicalMemory it is given does the actual access. The table
 * builders touch no hardware: they fill byte arrays the caller owns, which must be ready before a
 * flat read or block move uses them.
 */
#include "dos/physical_read.h"

namespace dos {

namespace {

constexpr uint64_t kAddressSpaceTop = 0x100000000ull;
constexpr uint8_t kUnmappedByte = 0xFF;

// Present, ring 0, data, read/write, accessed.
constexpr uint8_t kDataAccess = 0x93;
// Flags nibble of the flat descriptor: 4 KiB granularity (limit FFFFFh = 4 GiB).
constexpr uint8_t kPageGranular = 0x80;

// Scatters base and limit over the 8 bytes as the CPU expects them. Only the low 20 bits of the
// limit are stored; base 00123456h gives d[2]=56h, d[3]=34h, d[4]=12h, d[7]=00h.
void PutDescriptor(uint8_t* d, uint32_t base, uint32_t limit, uint8_t flags) {
  d[0] = static_cast<uint8_t>(limit);
  d[1] = static_cast<uint8_t>(limit >> 8);
  d[2] = static_cast<uint8_t>(base);
  d[3] = static_cast<uint8_t>(base >> 8);
  d[4] = static_cast<uint8_t>(base >> 16);
  d[5] = kDataAccess;
  d[6] = static_cast<uint8_t>(flags | ((limit >> 16) & 0x0F));
  d[7] = static_cast<uint8_t>(base >> 24);
}

uint32_t Smaller(uint64_t a, uint64_t b) { return static_cast<uint32_t>(a < b ? a : b); }

}  // namespace

void ReadPhysical(PhysicalMemory& memory, uint32_t address, void* dest, uint32_t length) {
  auto* out = static_cast<uint8_t*>(dest);
  bool gate_checked = false;
  uint8_t gate_before = 0;
  bool reopened = false;
  uint32_t done = 0;
  while (done < length) {
    // The sum needs 64 bits: FFFFFFFFh + 1 must become 100000000h and take the fill branch, not
    // wrap to address 0.
    const uint64_t at = uint64_t{address} + done;
    const uint32_t remaining = length - done;
    uint32_t n;
    if (at >= kAddressSpaceTop) {
      n = remaining;
      for (uint32_t i = 0; i < n; ++i) out[done + i] = kUnmappedByte;
    } else if (at < kConventionalTop) {
      const auto linear = static_cast<uint32_t>(at);
      // An offset of at most Fh plus FFF0h bytes stays inside the 64 KiB segment. Reading 4 bytes
      // at FFFFEh takes 2 here through FFFFh:000Eh, and the next pass continues at 100000h.
      n = Smaller(remaining, Smaller(kSegmentPieceSize, kConventionalTop - at));
      memory.ReadSegment(static_cast<uint16_t>(linear >> 4), static_cast<uint16_t>(linear & 0xF),
                         out + done, n);
    } else {
      const auto linear = static_cast<uint32_t>(at);
      // Ends the piece at the next 4 KiB boundary, as ReadFlat requires: 8 bytes at 100FFEh go as
      // 2, then 6.
      n = Smaller(remaining, kFlatPieceSize - linear % kFlatPieceSize);
      // An address with bit 20 clear, such as 200000h, reads the same with the gate closed, so the
      // port is left alone until a piece needs it, and is then read once per call.
      if ((linear & kA20AddressBit) != 0 && !gate_checked) {
        gate_checked = true;
        gate_before = memory.InGate();
        if (gate_before != kNoSystemControlPort && (gate_before & kFastA20Bit) == 0) {
          memory.OutGate(GateWithA20(gate_before));
          reopened = true;
        }
      }
      memory.ReadFlat(linear, out + done, n);
    }
    done += n;
  }
  // Only a gate opened by this call is put back. The reset bit is masked out because writing it as
  // 1 would restart the machine.
  if (reopened) memory.OutGate(static_cast<uint8_t>(gate_before & ~kFastResetBit));
}

void BuildFlatGdt(uint8_t (&gdt)[kFlatGdtSize]) {
  for (uint8_t& b : gdt) b = 0;
  PutDescriptor(gdt + kFlatDataSelector, 0, 0xFFFFF, kPageGranular);
}

void BuildGdtRegister(uint8_t (&gdtr)[6], uint32_t gdt_linear, uint16_t gdt_size) {
  // The CPU wants the offset of the last valid byte: a 16-byte table has limit 15.
  const uint16_t limit = static_cast<uint16_t>(gdt_size - 1);
  gdtr[0] = static_cast<uint8_t>(limit);
  gdtr[1] = static_cast<uint8_t>(limit >> 8);
  for (int i = 0; i < 4; ++i) gdtr[2 + i] = static_cast<uint8_t>(gdt_linear >> (8 * i));
}

void BuildBlockMoveTable(uint8_t (&table)[kBlockMoveTableSize], uint32_t source,
                         uint32_t destination) {
  for (uint8_t& b : table) b = 0;
  // Byte-granular 64 KiB segments: the BIOS moves at most 8000h words.
  PutDescriptor(table + kBlockMoveSource, source, 0xFFFF, 0);
  PutDescriptor(table + kBlockMoveDestination, destination, 0xFFFF, 0);
}

}  // namespace dos
