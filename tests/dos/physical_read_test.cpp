// The physical-read path of the DOS build over a model of the machine: which access each
// part of a read takes, the A20 gate around it, and the descriptor tables it loads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dos/physical_read.h"

namespace {

// Memory whose byte at address a is (a ^ a >> 8 ^ a >> 16 ^ a >> 24) & FFh; the access
// log and the A20 gate are kept.
class MemoryModel : public dos::PhysicalMemory {
 public:
  // Clearing address bit 20 changes the result by 10h, so a read that wrapped because of a closed
  // A20 gate gives wrong bytes: address 100000h holds 10h, address 0 holds 00h.
  static uint8_t ByteAt(uint32_t a) { return static_cast<uint8_t>(a ^ (a >> 8) ^ (a >> 16) ^ (a >> 24)); }

  void ReadSegment(uint16_t segment, uint16_t offset, uint8_t* dest, uint32_t length) override {
    EXPECT_LE(uint32_t{offset} + length, 0x10000u) << "a real-mode segment ends at 64 KiB";
    log.push_back("seg " + Hex(segment) + ":" + Hex(offset) + " " + std::to_string(length));
    // The sum is kept in 32 bits: FFFF:0008 gives FFFF0h + 8 = FFFF8h.
    const uint32_t base = (uint32_t{segment} << 4) + offset;
    for (uint32_t i = 0; i < length; ++i) dest[i] = ByteAt(base + i);
  }
  void ReadFlat(uint32_t address, uint8_t* dest, uint32_t length) override {
    EXPECT_GE(address, dos::kConventionalTop);
    // Comparing the last byte, not the end, avoids overflow at the top of the address space:
    // FFFFFFFCh + 4 would be 0, while FFFFFFFCh + 3 is FFFFFFFFh. The length must be at least 1.
    EXPECT_EQ(address / dos::kFlatPieceSize, (address + length - 1) / dos::kFlatPieceSize)
        << "a flat piece stays inside one 4 KiB piece";
    // The gate is looked at when the read happens, so opening it too late shows both in the log
    // and in the bytes.
    const bool a20 = (gate & dos::kFastA20Bit) != 0;
    log.push_back("flat " + Hex(address) + " " + std::to_string(length) + (a20 ? "" : " (A20 closed)"));
    for (uint32_t i = 0; i < length; ++i) {
      const uint32_t a = address + i;
      dest[i] = ByteAt(a20 ? a : a & ~dos::kA20AddressBit);
    }
  }
  uint8_t InGate() override {
    log.push_back("in 92h");
    return gate;
  }
  void OutGate(uint8_t value) override {
    log.push_back("out 92h " + Hex(value));
    gate = value;
  }

  // Digits come without prefix or padding, and the expected log lines rely on that form. Eight
  // digits and the terminator fit in the 12 bytes.
  static std::string Hex(uint32_t v) {
    char text[12];
    std::snprintf(text, sizeof text, "%X", v);
    return text;
  }

  uint8_t gate = 0x00;
  std::vector<std::string> log;
};

// The bytes start as 5Ah, so a part of the request that ReadPhysical leaves unwritten does not
// pass for zeros it had read.
std::vector<uint8_t> Read(MemoryModel& memory, uint32_t address, uint32_t length) {
  std::vector<uint8_t> bytes(length, 0x5A);
  dos::ReadPhysical(memory, address, bytes.data(), length);
  return bytes;
}

void ExpectBytesOf(const std::vector<uint8_t>& bytes, uint32_t address) {
  for (size_t i = 0; i < bytes.size(); ++i)
    ASSERT_EQ(bytes[i], MemoryModel::ByteAt(static_cast<uint32_t>(address + i))) << "byte " << i;
}

using Log = std::vector<std::string>;

TEST(PhysicalRead, BiosAreaBytesComeThroughOneRealModeSegment) {
  MemoryModel m;
  ExpectBytesOf(Read(m, 0xFE350, 0x1F), 0xFE350);
  // FE350h becomes segment FE35h with offset 0, and 1Fh is 31 bytes. No port line appears, since
  // the read stays below 1 MiB.
  EXPECT_EQ(m.log, (Log{"seg FE35:0 31"}));
}

TEST(PhysicalRead, ReadAcrossOneMegabyteSwitchesToFlatAccessWithA20Opened) {
  MemoryModel m;
  ExpectBytesOf(Read(m, 0xFFFF8, 16), 0xFFFF8);
  // Eight bytes reach from FFFF8h to FFFFFh; the other eight start at 100000h, where bit 20 is
  // set, so the gate is opened just before the flat read and put back after it.
  EXPECT_EQ(m.log, (Log{"seg FFFF:8 8", "in 92h", "out 92h 2", "flat 100000 8", "out 92h 0"}));
  EXPECT_EQ(m.gate, 0x00) << "the gate is closed again as it was";
}

TEST(PhysicalRead, FlatReadsGoInAlignedFourKilobytePieces) {
  MemoryModel m;
  m.gate = dos::kFastA20Bit;
  ExpectBytesOf(Read(m, 0xFFF10FF0, 0x2020), 0xFFF10FF0);
  // The first piece runs 10h bytes up to the boundary at FFF11000h, leaving 2010h: two whole
  // pieces and 16 bytes. The gate is read once for the four pieces and, being open already, is not
  // written.
  EXPECT_EQ(m.log, (Log{"in 92h", "flat FFF10FF0 16", "flat FFF11000 4096", "flat FFF12000 4096",
                        "flat FFF13000 16"}));
}

TEST(PhysicalRead, GateIsLeftAloneWhereAddressBit20IsClearOrTheGateOpenOrMissing) {
  MemoryModel clear_bit;
  ExpectBytesOf(Read(clear_bit, 0x200000, 8), 0x200000);
  // 200000h has bit 20 clear, so a closed gate cannot change the address and the port is not
  // touched.
  EXPECT_EQ(clear_bit.log, (Log{"flat 200000 8 (A20 closed)"}));

  MemoryModel open;
  open.gate = 0x02;
  ExpectBytesOf(Read(open, 0x300000, 8), 0x300000);
  EXPECT_EQ(open.log, (Log{"in 92h", "flat 300000 8"}));

  MemoryModel missing;
  // This reading stands for a machine without the port; the read goes ahead with no write to it.
  missing.gate = dos::kNoSystemControlPort;
  Read(missing, 0x100000, 4);
  EXPECT_EQ(missing.log, (Log{"in 92h", "flat 100000 4"}));
}

TEST(PhysicalRead, GateIsNeverWrittenWithTheResetBit) {
  MemoryModel m;
  m.gate = 0x01 | 0x40;  // a chipset that reads back bit 0 set
  Read(m, 0x100000, 2);
  // Writing 1 to bit 0 of port 92h resets the machine. From 41h, opening sets bit 1 and drops bit
  // 0, giving 42h; the restored value is 40h, not the 41h that was read.
  EXPECT_EQ(m.log, (Log{"in 92h", "out 92h 42", "flat 100000 2", "out 92h 40"}));
  EXPECT_EQ(dos::GateWithA20(0xFD), 0xFE);
}

TEST(PhysicalRead, BytesPastFourGigabytesReadFF) {
  MemoryModel m;
  m.gate = dos::kFastA20Bit;
  // Four bytes lie below 4 GiB. The other four would wrap round to address 0, so they are filled
  // with FFh and cause no access.
  const std::vector<uint8_t> bytes = Read(m, 0xFFFFFFFC, 8);
  EXPECT_EQ(m.log, (Log{"in 92h", "flat FFFFFFFC 4"}));
  ExpectBytesOf(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), 0xFFFFFFFC);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.end()), std::vector<uint8_t>(4, 0xFF));
}

// The address would need the gate opened, but a length of 0 must leave even the port alone.
TEST(PhysicalRead, NothingAskedNothingRead) {
  MemoryModel m;
  Read(m, 0x100000, 0);
  EXPECT_TRUE(m.log.empty());
}

TEST(DescriptorTables, FlatDataDescriptorCoversFourGigabytesFromZero) {
  uint8_t gdt[dos::kFlatGdtSize];
  dos::BuildFlatGdt(gdt);
  const std::vector<uint8_t> null(gdt, gdt + 8);
  const std::vector<uint8_t> flat(gdt + 8, gdt + 16);
  EXPECT_EQ(null, std::vector<uint8_t>(8, 0));
  // limit FFFFFh in 4 KiB pages, base 0, present writable data
  EXPECT_EQ(flat, (std::vector<uint8_t>{0xFF, 0xFF, 0, 0, 0, 0x93, 0x8F, 0}));
  uint8_t gdtr[6];
  dos::BuildGdtRegister(gdtr, 0x0001ABC0, sizeof gdt);
  // The register holds the table's size minus one, 10h - 1 = 0Fh, then the base with its low byte
  // first.
  EXPECT_EQ(std::vector<uint8_t>(gdtr, gdtr + 6), (std::vector<uint8_t>{0x0F, 0, 0xC0, 0xAB, 0x01, 0}));
}

TEST(DescriptorTables, BlockMoveTableCarriesAll32AddressBits) {
  uint8_t table[dos::kBlockMoveTableSize];
  dos::BuildBlockMoveTable(table, 0xFFF10000, 0x0002F3A0);
  const std::vector<uint8_t> source(table + 0x10, table + 0x18);
  const std::vector<uint8_t> dest(table + 0x18, table + 0x20);
  // The base is split: its low 24 bits lie in bytes 2 to 4 and its top byte in byte 7. Without
  // that last FFh the source would be 00F10000h.
  EXPECT_EQ(source, (std::vector<uint8_t>{0xFF, 0xFF, 0x00, 0x00, 0xF1, 0x93, 0x00, 0xFF}));
  EXPECT_EQ(dest, (std::vector<uint8_t>{0xFF, 0xFF, 0xA0, 0xF3, 0x02, 0x93, 0x00, 0x00}));
  for (size_t i : {0u, 8u, 0x20u, 0x28u})
    EXPECT_EQ(std::vector<uint8_t>(table + i, table + i + 8), std::vector<uint8_t>(8, 0)) << i;
  // Seven bytes round up to four words, so eight bytes are moved and the destination needs room
  // for the extra one.
  EXPECT_EQ(dos::BlockMoveWords(7), 4) << "an odd length moves one more byte";
  EXPECT_EQ(dos::BlockMoveWords(dos::kFlatPieceSize), dos::kFlatPieceSize / 2);
}

}  // namespace
