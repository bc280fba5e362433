#include "pcsim/machine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/screen_console.h"
#include "pcsim/devices/pci_bus.h"
#include "pcsim/devices/system_timer.h"
#include "pcsim/machine_dir.h"
#include "tests/support/tool_run.h"

namespace {

using pcsim::CallRecord;
using pcsim::Machine;

std::unique_ptr<Machine> Bare() { return pcsim::MachineFromPreset("bare-pc"); }

TEST(Machine, UnknownInterruptFunctionReturnsCarryAndAh86) {
  auto m = Bare();
  pit::Regs r;
  r.set_ax(0x6901);
  r.set_bx(0x1234);
  m->Interrupt(0x15, r);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ah(), 0x86);
  // Only AH is replaced by the error code. AL and BX keep the caller's values, which a tool may
  // still need after a failed call.
  EXPECT_EQ(r.al(), 0x01);
  EXPECT_EQ(r.bx(), 0x1234);
}

TEST(Machine, InterruptFunctionsMatchByMaskedAxLaterFirst) {
  auto m = Bare();
  std::string hit;
  m->RegisterInterrupt(0x15, 0x8700, 0xFF00, [&](pit::Regs& r) { hit = "87"; r.carry = false; });
  // AX 8755h matches only the first entry, as 8755h AND FF00h is 8700h. AX 8701h matches both, and
  // the entry registered later must win.
  m->RegisterInterrupt(0x15, 0x8701, 0xFFFF, [&](pit::Regs&) { hit = "8701"; });
  pit::Regs r;
  r.set_ax(0x8755);
  // Set beforehand so that the clear flag afterwards can only come from the handler.
  r.carry = true;
  m->Interrupt(0x15, r);
  EXPECT_EQ(hit, "87");
  EXPECT_FALSE(r.carry);
  r.set_ax(0x8701);
  m->Interrupt(0x15, r);
  EXPECT_EQ(hit, "8701");
}

TEST(Machine, RegisterHalvesKeepTheRest) {
  pit::Regs r;
  r.eax = 0x12345678;
  r.set_ah(0xAB);
  EXPECT_EQ(r.eax, 0x1234AB78u);
  r.set_ax(0xCDEF);
  EXPECT_EQ(r.eax, 0x1234CDEFu);
  r.set_cl(0x11);
  r.set_ch(0x22);
  EXPECT_EQ(r.cx(), 0x2211);
}

TEST(Machine, UnmappedMemoryAndUnclaimedPortsReadAllOnes) {
  auto m = Bare();
  uint8_t b[4] = {};
  m->ReadPhysical(0xFED80000u, b, 4);
  // The AND of the four bytes is FFh only if each of them is FFh.
  EXPECT_EQ(b[0] & b[1] & b[2] & b[3], 0xFF);
  EXPECT_EQ(m->In8(0x66), 0xFF);
  EXPECT_EQ(m->In16(0x300), 0xFFFF);
  EXPECT_EQ(m->In32(0x300), 0xFFFFFFFFu);
  m->Out8(0x66, 0x12);  // ignored, no crash
}

// The BIOS ROM is read without a call per byte; reads that leave it still go through the
// memory map, so both give what the map holds.
TEST(Machine, PhysicalReadsOfTheBiosRomAndAcrossItsEdgesSeeTheMappedBytes) {
  auto m = Bare();
  uint8_t* rom = m->bios_rom().data();
  // Neighbouring bytes differ by 7 modulo 256, so a read that starts at a wrong offset gives
  // different bytes, unless it is off by a multiple of 256.
  for (uint32_t i = 0; i < pcsim::kBiosRomSize; ++i) rom[i] = static_cast<uint8_t>(i * 7 + 3);
  m->extended().data()[0] = 0x5A;
  m->conventional().data()[pcsim::kConventionalSize - 1] = 0x11;
  struct Read {
    uint32_t address, length;
  };
  // The rows cover a read at the start of the ROM, one inside, one ending exactly at its last
  // byte, one running two bytes past it, one starting two bytes below it, and the whole ROM.
  for (const Read r : {Read{0xF0000, 4}, Read{0xFE350, 5}, Read{0xFFFFC, 4}, Read{0xFFFFE, 4},
                       Read{0xEFFFE, 4}, Read{0xF0000, 0x10000}}) {
    std::vector<uint8_t> direct(r.length), mapped(r.length);
    m->ReadPhysical(r.address, direct.data(), r.length);
    for (uint32_t i = 0; i < r.length; ++i) mapped[i] = m->memory().Read8(r.address + i);
    EXPECT_EQ(direct, mapped) << std::hex << r.address << " + " << r.length;
  }
  uint8_t edge[4];
  m->ReadPhysical(0xFFFFE, edge, 4);
  EXPECT_EQ(edge[2], 0x5A);  // the first byte of extended memory
}

TEST(Machine, DosBuffersAreSeenByAddressAndFreed) {
  auto m = Bare();
  pit::DosBuffer a = m->AllocateDos(256);
  pit::DosBuffer b = m->AllocateDos(100);
  ASSERT_TRUE(a.valid());
  ASSERT_TRUE(b.valid());
  EXPECT_EQ(a.address.segment, pcsim::kDosDataSegment);
  // At least 256 bytes apart, not exactly: the arena may round sizes or leave room between blocks.
  EXPECT_GE(b.Linear(), a.Linear() + 256);
  a.data[0] = 0x5A;
  a.data[255] = 0xA5;
  uint8_t seen[256];
  m->ReadPhysical(a.Linear(), seen, 256);
  EXPECT_EQ(seen[0], 0x5A);
  EXPECT_EQ(seen[255], 0xA5);
  // Kept before the call below, because freeing makes the buffer object invalid.
  const uint32_t where = a.Linear();
  m->FreeDos(a);
  EXPECT_FALSE(a.valid());
  pit::DosBuffer c = m->AllocateDos(64);
  EXPECT_EQ(c.Linear(), where);  // the freed block is used again, zero-filled
  EXPECT_EQ(c.data[0], 0);
  // A request for 1 MiB cannot be met; it comes back as an invalid buffer, which the caller has to
  // test for, and not as an exception.
  EXPECT_FALSE(m->AllocateDos(0x100000).valid());
}

TEST(Machine, SoftSmiWritesAlToThePortAndRunsTheFunction) {
  auto m = Bare();
  m->log().Enable();
  uint32_t seen_ecx = 0;
  m->RegisterSmi(0xB2, 0xEF, [&](pit::Regs& r) { seen_ecx = r.ecx; });
  pit::Regs r;
  r.ecx = 0x240;
  r.set_ah(0x15);
  r.set_al(0xEF);
  m->SoftSmi(0xB2, r);
  EXPECT_EQ(seen_ecx, 0x240u);
  // One record stands for the whole SMI, so the port write that triggers it is not listed a second
  // time.
  ASSERT_EQ(m->log().records().size(), 1u);
  EXPECT_EQ(m->log().records()[0].kind, CallRecord::Kind::kSmi);
  // The record keeps the registers as they were on entry, whatever the handler does to them later.
  EXPECT_EQ(m->log().records()[0].before.ah(), 0x15);
  r.set_al(0xEE);
  m->SoftSmi(0xB2, r);  // no function for EEh: only the port write
}

TEST(Machine, FarCallsReachTheirEntryWithArgumentsInDeclarationOrder) {
  auto m = Bare();
  m->log().Enable();
  std::vector<uint16_t> seen;
  m->RegisterFarEntry({0xF000, 0x1234}, [&](std::span<const uint16_t> a) {
    // The words are copied out because the span is a view that need not outlast the call.
    seen.assign(a.begin(), a.end());
    return uint16_t{0};
  });
  const uint16_t args[] = {0x51, 0x1000, 0x0020, 0, 0xF000};
  EXPECT_EQ(m->FarCall({0xF000, 0x1234}, args, 5), 0);
  EXPECT_EQ(seen, (std::vector<uint16_t>{0x51, 0x1000, 0x0020, 0, 0xF000}));
  // An address without a registered entry answers FFFFh instead of throwing, so callers see it as
  // a status.
  EXPECT_EQ(m->FarCall({0xF000, 0x9999}, args, 5), 0xFFFF);
  EXPECT_EQ(m->log().records().back().kind, CallRecord::Kind::kFarCall);
}

TEST(Machine, WaitsAdvanceTheVirtualClockAndTheTimerFollows) {
  auto m = Bare();
  const uint32_t start = m->ClockMs();
  m->WaitMs(250);
  EXPECT_EQ(m->ClockMs() - start, 250u);
  // Channel 0 runs in mode 3, as the BIOS leaves it: its count goes down by two per clock of
  // 1.193182 MHz, so two reads 1 ms apart differ by about 2386, also after the machine has
  // run for hours.
  auto read_counter = [&] {
    m->Out8(0x43, 0x00);  // latch channel 0
    const uint8_t lo = m->In8(0x40);
    const uint8_t hi = m->In8(0x40);
    return static_cast<uint16_t>(lo | hi << 8);
  };
  for (const uint32_t hours : {0u, 5u, 100u}) {
    SCOPED_TRACE(hours);
    for (uint32_t h = 0; h < hours; ++h) m->WaitMs(3'600'000);
    const uint16_t a = read_counter();
    m->WaitMs(1);
    const uint16_t b = read_counter();
    EXPECT_NEAR(static_cast<uint16_t>(a - b), 2386, 20);
    EXPECT_EQ(a % 2, 0);  // an even reload counts in even steps
  }
}

TEST(Machine, RefreshBitOfPort61TogglesAbout67TimesAMillisecond) {
  auto m = Bare();
  int toggles = 0;
  uint8_t last = m->In8(0x61) & 0x10;
  const uint32_t start = m->ClockMs();
  // The loop has no wait of its own; it relies on the reads inside it moving virtual time on, and
  // would not end otherwise.
  while (m->ClockMs() - start < 10) {
    const uint8_t now = m->In8(0x61) & 0x10;
    if (now != last) ++toggles;
    last = now;
  }
  EXPECT_NEAR(toggles, 663, 10);  // 10 ms / 15.085 us
}

TEST(Machine, PciConfigurationThroughCf8AndCfc) {
  auto m = Bare();
  // Bit 31 enables the configuration cycle, and the device number starts at bit 11, which is why
  // 800h below selects device 1.
  m->Out32(0xCF8, 0x80000000u);
  EXPECT_EQ(m->In32(0xCFC), 0x01008086u);  // bare-pc host bridge 8086:0100
  // Port CFEh is the upper half of the data window, so the device ID can be read alone without a
  // new address.
  EXPECT_EQ(m->In16(0xCFE), 0x0100);
  m->Out32(0xCF8, 0x80000800u);  // device 1: absent
  EXPECT_EQ(m->In32(0xCFC), 0xFFFFFFFFu);
}

TEST(Machine, CallLogRecordsPortsInProgramOrder) {
  auto m = Bare();
  m->log().Enable();
  m->Out8(0x70, 0x10);
  (void)m->In8(0x71);
  EXPECT_EQ(m->log().PortTranscript(0x70, 0x71),
            (std::vector<std::string>{"out 70 10", "in 71 -> 00"}));
}

TEST(Machine, EachRunStartsWithTheDosArenaFree) {
  auto m = Bare();
  const pit::DosBuffer first = m->AllocateDos(4096);  // a run that never frees it
  m->DisableInterrupts();
  // Starting a run resets what the previous one left behind: it turns interrupts back on and frees
  // the whole arena, so the same block is handed out again.
  m->StartRun();
  EXPECT_TRUE(m->interrupts_enabled());
  EXPECT_EQ(m->AllocateDos(4096).Linear(), first.Linear());
}

// A tool that takes a DOS buffer and waits for keys until the scripted input ends: each run
// ends by that error path, without freeing the buffer.
std::vector<uint32_t> g_buffers;
int TakesABufferAndWaits(int, char**, pit::Platform& p) {
  // Noted before the wait, since nothing after the loop is ever reached.
  g_buffers.push_back(p.firmware.AllocateDos(0x8000).Linear());
  for (;;) p.console.ReadKey();
}

TEST(Machine, AToolRunEndedByItsInputLeavesTheNextRunAllItsMemory) {
  pit_test::ToolRun run("bare-pc");
  g_buffers.clear();
  // Thirty blocks of 32 KiB make 960 KiB, more than conventional memory holds, so buffers kept
  // from earlier runs would make a later allocation fail.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(run.Run(&TakesABufferAndWaits), host::kExitInputEnded);
  ASSERT_EQ(g_buffers.size(), 30u);
  EXPECT_EQ(std::count(g_buffers.begin(), g_buffers.end(), g_buffers.front()), 30);
}

// A region answered byte by byte (a device window), beside plain memory.
class CountingWindow : public pcsim::MemoryRegion {
 public:
  // The value depends on the offset, so a test can tell which byte of the window was asked for,
  // and that the region got an offset and not an address.
  uint8_t Read8(uint32_t offset) override { return static_cast<uint8_t>(0xA0 + offset); }
  void Write8(uint32_t offset, uint8_t value) override { writes.push_back({offset, value}); }
  std::vector<std::pair<uint32_t, uint8_t>> writes;
};

TEST(MemoryMap, RunsOfBytesCrossRegionsAndGapsAsSingleBytesWould) {
  pcsim::MemoryMap map;
  pcsim::RamRegion ram(0x100);
  CountingWindow window;
  ASSERT_TRUE(map.Map(0x1000, 0x100, &ram, "ram"));
  ASSERT_TRUE(map.Map(0x1100, 0x10, &window, "window"));  // then a gap from 1110h
  // The range 10F0h-110Fh touches both mappings; a refused mapping must leave the earlier ones as
  // they were.
  EXPECT_FALSE(map.Map(0x10F0, 0x20, &ram, "overlap"));
  for (uint32_t i = 0; i < 0x100; ++i) ram.data()[i] = static_cast<uint8_t>(i + 1);  // none reads FFh
  const auto bytewise = [&](uint32_t address, uint32_t length) {
    std::vector<uint8_t> bytes;
    // The address is 32 bits wide, so the row at FFFFFFFEh continues at 0 and 1. This loop is the
    // reference that the block read is measured against.
    for (uint32_t i = 0; i < length; ++i) bytes.push_back(map.Read8(address + i));
    return bytes;
  };
  struct Row {
    const char* name;
    uint32_t address, length;
  };
  const Row rows[] = {
      {"inside plain memory", 0x1010, 4}, {"plain memory into the window", 0x10FE, 4},
      {"window into the gap", 0x110E, 4}, {"gap into plain memory", 0x0FFE, 4},
      {"across all", 0x0FFF, 0x113},      {"wrapping at 4 GiB", 0xFFFFFFFE, 4},
  };
  for (const Row& r : rows) {
    std::vector<uint8_t> run(r.length);
    map.Read(r.address, run.data(), r.length);
    std::vector<uint8_t> expected = bytewise(r.address, r.length);
    EXPECT_EQ(run, expected) << r.name;
  }
  // Offset FFh of the RAM holds 100h cut to a byte, which is 00h; the next two bytes are offsets 0
  // and 1 of the window.
  EXPECT_EQ(bytewise(0x10FF, 3), (std::vector<uint8_t>{0x00, 0xA0, 0xA1}));
  EXPECT_EQ(bytewise(0x110F, 2), (std::vector<uint8_t>{0xAF, 0xFF}));
  const uint8_t written[] = {1, 2, 3, 4};
  map.Write(0x10FE, written, 4);
  EXPECT_EQ(ram.data()[0xFE], 1);
  EXPECT_EQ(ram.data()[0xFF], 2);
  EXPECT_EQ(ram.data()[0xFD], 0xFE);  // untouched
  // The window gets its two bytes one at a time, in order, and with offsets counted from its own
  // start.
  EXPECT_EQ(window.writes, (std::vector<std::pair<uint32_t, uint8_t>>{{0, 3}, {1, 4}}));

  // Reads that leave the gap last read see the mapping beyond it.
  EXPECT_EQ(map.Read8(0x1105), 0xA5);  // the window, which is not plain memory
  EXPECT_EQ(map.Read8(0x0FFF), 0xFF);  // the gap below the plain memory
  uint8_t word[2];
  map.Read(0x1010, word, 2);
  EXPECT_EQ(word[0], 0x11);

  // A region mapped later into a gap already read is seen from then on.
  EXPECT_EQ(map.Read8(0x2000), 0xFF);
  pcsim::RamRegion late(0x10);
  ASSERT_TRUE(map.Map(0x2000, 0x10, &late, "late"));
  // New RAM reads as zero, while a gap reads as FFh. A map that still remembered this address as a
  // gap would answer FFh.
  EXPECT_EQ(map.Read8(0x2000), 0x00);
  EXPECT_EQ(map.Read8(0x1FFF), 0xFF);
}

TEST(IoMap, APortReachesTheDeviceOfItsRangeOnly) {
  struct Probe : pcsim::IoDevice {
    // Answers with the port number, which shows that a device receives the full port and not an
    // offset into its range.
    uint32_t In(uint16_t port, int) override { return port; }
    void Out(uint16_t, int, uint32_t) override {}
  } a, b;
  pcsim::IoMap io;
  ASSERT_TRUE(io.Claim(0x60, 0x64, &a, "a"));
  ASSERT_TRUE(io.Claim(0x66, 0x66, &b, "b"));
  // Ranges include their last port, so this one collides with the first at 64h.
  EXPECT_FALSE(io.Claim(0x64, 0x65, &b, "overlap"));
  EXPECT_FALSE(io.Claim(0x70, 0x6F, &b, "backwards"));
  // Ports next to each range must have no device. 65h also proves that the refused claim left
  // nothing behind.
  for (const auto& [port, device] : std::vector<std::pair<uint16_t, pcsim::IoDevice*>>{
           {0x5F, nullptr}, {0x60, &a}, {0x64, &a}, {0x65, nullptr}, {0x66, &b}, {0x67, nullptr}, {0xFFFF, nullptr}})
    EXPECT_EQ(io.DeviceAt(port), device) << std::hex << port;
  EXPECT_EQ(io.In(0x62, 1), 0x62u);
  // An unclaimed port gives ones in the width asked for, two bytes here.
  EXPECT_EQ(io.In(0x65, 2), 0xFFFFu);
}

}  // namespace
