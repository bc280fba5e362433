// DOSTEST.EXE: the DOS layer on a real BIOS and DOS, check by check. One line per check on
// standard output, "ok NAME" or "FAIL NAME: what was seen"; the exit status is the number
// of failed checks. The batch file of the DOSBox run captures both.
#include <cstdarg>
#include <cstdint>

#include "common/console.h"
#include "common/files.h"
#include "common/firmware.h"
#include "common/format.h"
#include "dos/dos_console.h"
#include "dos/dos_files.h"
#include "dos/dos_firmware.h"
#include "dos/far_call_stack.h"
#include "dos/pc_services.h"
#include "dos/physical_read.h"
#include "dos/program.h"
#include "dos/real_mode.h"

extern "C" {
// Far procedure of the far-call check: stores the three words above its return address
// and returns the first less the second.
void dostest_far_probe();
uint16_t dostest_probe_seen[3];
}

asm(R"(
        .text
        .globl  dostest_far_probe
dostest_far_probe:
        movzwl  %sp, %ebx
        movw    %ss:4(%ebx), %ax
        movw    %ax, dostest_probe_seen
        movw    %ss:6(%ebx), %cx
        movw    %cx, dostest_probe_seen+2
        movw    %ss:8(%ebx), %dx
        movw    %dx, dostest_probe_seen+4
        subw    %cx, %ax
        lretw
)");

namespace {

using dos::kBiosDataSegment;
using dos::kBiosServiceVector;
using dos::kDosVector;
using dos::kKeyboardVector;
using dos::kVideoVector;
constexpr uint16_t kPicMaskPort = 0x21;
constexpr uint16_t kSequencerIndex = 0x3C4;

// The first failed expectation of a check, with what was seen.
class Check {
 public:
  bool Expect(bool ok, const char* format, ...) __attribute__((format(printf, 3, 4))) {
    if (ok || failed_) return ok;
    failed_ = true;
    va_list args;
    va_start(args, format);
    pit::FormatV(detail_, sizeof detail_, format, args);
    va_end(args);
    return false;
  }
  // The check cannot be made on this machine.
  void Skip(const char* why) {
    skipped_ = why;
  }
  bool failed() const { return failed_; }
  const char* skipped() const { return skipped_; }
  const char* detail() const { return detail_; }

 private:
  bool failed_ = false;
  const char* skipped_ = nullptr;
  char detail_[160] = {};
};

struct Machine {
  dos::DosFirmware firmware;
  dos::DosConsole console;
  dos::DosStdOut out;
  dos::DosFiles files;
};

bool Same(const uint8_t* a, const uint8_t* b, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

uint16_t Near(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }

void StoreKey(uint8_t ascii, uint8_t scan) {
  pit::Regs r;
  r.set_ah(0x05);
  r.set_ch(scan);
  r.set_cl(ascii);
  dos::CallInterrupt(kKeyboardVector, r);
}

// --- The checks

void InterruptRegistersAndCarry(Machine& m, Check& c) {
  pit::Regs r;
  r.set_ah(0x30);  // DOS version: AL major, BX and CX changed
  r.ebx = 0xABCD0000u;
  r.ecx = 0x1234FFFFu;
  r.esi = 0x55AA0000u;
  r.edi = 0x0F0F1234u;
  m.firmware.Interrupt(kDosVector, r);
  c.Expect(r.al() >= 3, "DOS version %u", r.al());
  c.Expect(!r.carry, "carry after the version call");
  c.Expect((r.ebx >> 16) == 0xABCD && (r.ecx >> 16) == 0x1234 && r.esi == 0x55AA0000u &&
               r.edi == 0x0F0F1234u,
           "32-bit halves lost: EBX %08lX ECX %08lX ESI %08lX EDI %08lX",
           static_cast<unsigned long>(r.ebx), static_cast<unsigned long>(r.ecx),
           static_cast<unsigned long>(r.esi), static_cast<unsigned long>(r.edi));
  static const char kMissing[] = "NOSUCH.FIL";
  pit::Regs open;
  open.set_ax(0x3D00);
  open.ds = open.es = dos::DataSegment();
  open.set_dx(Near(kMissing));
  m.firmware.Interrupt(kDosVector, open);
  c.Expect(open.carry && open.ax() == 2, "open of a missing file: carry %d, AX %04X", open.carry, open.ax());
}

void InterruptBuffersInPlace(Machine& m, Check& c) {
  // Parse a file name (DS:SI) into a file control block (ES:DI) in a conventional buffer.
  static const char kName[] = "nk.exe";
  pit::DosBuffer fcb = m.firmware.AllocateDos(40);
  if (!c.Expect(fcb.valid(), "no conventional buffer")) return;
  pit::Regs r;
  r.set_ax(0x2900);
  r.ds = dos::DataSegment();
  r.set_si(Near(kName));
  r.es = fcb.address.segment;
  r.set_di(fcb.address.offset);
  m.firmware.Interrupt(kDosVector, r);
  c.Expect(Same(fcb.data + 1, reinterpret_cast<const uint8_t*>("NK      EXE"), 11),
           "FCB name \"%.11s\"", reinterpret_cast<const char*>(fcb.data + 1));
  c.Expect(r.si() == Near(kName) + 6, "SI after the parse %04X", r.si());
  m.firmware.FreeDos(fcb);
}

// Where DOS keeps no attributes (DOSBox's drives) SetHidden must say so, and the rest of
// the check cannot be made.
void HiddenAttribute(Machine& m, Check& c) {
  pit::Files& f = m.files;
  const int h = f.Create("DT.TMP");
  f.Close(h);
  if (!f.SetHidden("DT.TMP", true)) {
    if (c.Expect(!f.IsHidden("DT.TMP"), "SetHidden failed, yet the file is hidden"))
      c.Skip("this DOS keeps no file attributes");
    f.Delete("DT.TMP");
    return;
  }
  c.Expect(f.IsHidden("dt.tmp"), "hidden attribute not set");
  const int again = f.Create("DT.TMP");  // over a hidden file: truncated, still hidden
  c.Expect(again >= 0 && f.Write(again, "x", 1) == 1, "create over a hidden file");
  f.Close(again);
  c.Expect(f.IsHidden("DT.TMP"), "created over a hidden file, no longer hidden");
  c.Expect(f.SetHidden("DT.TMP", false) && !f.IsHidden("DT.TMP"), "hidden attribute not cleared");
  c.Expect(f.Delete("DT.TMP"), "delete");
}

void FarCallArgumentOrder(Machine& m, Check& c) {
  const pit::RealPtr probe{dos::CodeSegment(), Near(reinterpret_cast<const void*>(&dostest_far_probe))};
  const uint16_t args[] = {0x1111, 0x0222, 0x0033};
  const uint16_t ax = m.firmware.FarCall(probe, args, 3);
  c.Expect(dostest_probe_seen[0] == 0x1111 && dostest_probe_seen[1] == 0x0222 &&
               dostest_probe_seen[2] == 0x0033,
           "words above the return address %04X %04X %04X", dostest_probe_seen[0],
           dostest_probe_seen[1], dostest_probe_seen[2]);
  c.Expect(ax == 0x0EEF, "AX %04X", ax);
  dostest_probe_seen[0] = 0;
  uint16_t many[dos::kMaxFarCallArguments + 1] = {};
  c.Expect(m.firmware.FarCall(probe, many, sizeof many / 2) == 0xFFFF && dostest_probe_seen[0] == 0,
           "too many arguments still called");
}

void PortsOfEveryWidth(Machine& m, Check& c) {
  const uint8_t mask = m.firmware.In8(kPicMaskPort);
  m.firmware.Out8(kPicMaskPort, mask ^ 0x80);  // IRQ 7's bit
  const uint8_t changed = m.firmware.In8(kPicMaskPort);
  m.firmware.Out8(kPicMaskPort, mask);
  c.Expect(changed == (mask ^ 0x80), "PIC mask %02X after writing %02X", changed, mask ^ 0x80);
  // 16 bits: sequencer index and data (map mask 2 holds 03h in text mode).
  m.firmware.Out16(kSequencerIndex, 0x0302);
  const uint16_t index_and_data = m.firmware.In16(kSequencerIndex);
  c.Expect(index_and_data == 0x0302, "sequencer index/data %04X", index_and_data);
  // 32 bits over the four byte ports 3C4h-3C7h: sequencer index and data, DAC pixel mask
  // (kept at FFh) and DAC read index, whose status port then reads "read mode" (3).
  m.firmware.Out32(kSequencerIndex, 0x00FF0302u);
  const uint32_t four = m.firmware.In32(kSequencerIndex);
  c.Expect(four == 0x03FF0302u, "ports 3C4h-3C7h %08lX", static_cast<unsigned long>(four));
}

void SoftSmiLoadsAndWrites(Machine& m, Check& c) {
  const uint8_t mask = m.firmware.In8(kPicMaskPort);
  pit::Regs r;
  r.set_al(static_cast<uint8_t>(mask ^ 0x80));
  r.ebx = 0x2448324Fu;
  r.edx = 0x12345678u;
  m.firmware.SoftSmi(kPicMaskPort, r);
  const uint8_t written = m.firmware.In8(kPicMaskPort);
  m.firmware.Out8(kPicMaskPort, mask);
  c.Expect(written == (mask ^ 0x80), "port 21h holds %02X, AL was %02X", written, mask ^ 0x80);
  c.Expect(r.ebx == 0x2448324Fu && r.edx == 0x12345678u, "registers after the SMI: EBX %08lX EDX %08lX",
           static_cast<unsigned long>(r.ebx), static_cast<unsigned long>(r.edx));
  pit::Regs high;
  high.set_al(2);
  high.edx = 0xABCD0000u;
  m.firmware.SoftSmi(kSequencerIndex, high);
  const uint8_t index = m.firmware.In8(kSequencerIndex);
  c.Expect(index == 2 && high.edx == 0xABCD03C4u, "port 3C4h holds %02X, EDX %08lX", index,
           static_cast<unsigned long>(high.edx));
}

void InterruptFlag(Machine& m, Check& c) {
  m.firmware.DisableInterrupts();
  m.firmware.DisableInterrupts();
  const bool off_inside = (dos::Flags() & dos::kInterruptFlag) == 0;
  m.firmware.RestoreInterrupts();
  const bool off_after_inner = (dos::Flags() & dos::kInterruptFlag) == 0;
  m.firmware.RestoreInterrupts();
  const bool on_after_outer = (dos::Flags() & dos::kInterruptFlag) != 0;
  c.Expect(off_inside && off_after_inner && on_after_outer, "IF off %d, after the inner restore off %d, on at the end %d",
           off_inside, off_after_inner, on_after_outer);
}

void PhysicalBelowOneMegabyte(Machine& m, Check& c) {
  pit::Regs r;
  r.set_ax(0x3521);  // the INT 21h vector, as DOS reports it
  m.firmware.Interrupt(kDosVector, r);
  uint8_t vector[4] = {};
  m.firmware.ReadPhysical(0x21 * 4, vector, 4);
  const uint16_t offset = static_cast<uint16_t>(vector[0] | (vector[1] << 8));
  const uint16_t segment = static_cast<uint16_t>(vector[2] | (vector[3] << 8));
  c.Expect(offset == r.bx() && segment == r.es, "vector table %04X:%04X, DOS %04X:%04X", segment, offset, r.es, r.bx());
  uint8_t bios_date[8];
  uint8_t far_date[8];
  m.firmware.ReadPhysical(0xFFFF5, bios_date, 8);
  dos::FarRead(0xF000, 0xFFF5, far_date, 8);
  c.Expect(Same(bios_date, far_date, 8), "BIOS date differs from F000:FFF5");
}

// Writes `pattern` to physical `address` with the BIOS block move.
bool PutExtended(uint32_t address, const uint8_t* pattern, uint16_t length) {
  uint8_t table[dos::kBlockMoveTableSize];
  dos::BuildBlockMoveTable(table, dos::NearToLinear(pattern), address);
  pit::Regs r;
  r.set_ah(0x87);
  r.set_cx(dos::BlockMoveWords(length));
  r.es = dos::DataSegment();
  r.set_si(Near(table));
  return (dos::CallInterrupt(kBiosServiceVector, r) & dos::kCarryFlag) == 0;
}

void PhysicalAboveOneMegabyte(Machine& m, Check& c) {
  static uint8_t pattern[5000];
  static uint8_t seen[5000];
  for (uint32_t i = 0; i < sizeof pattern; ++i) pattern[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  // In the first 64 KiB above 1 MiB, where a closed A20 gate shows conventional memory
  // instead (DOSBox masks no higher address); the read crosses 4 KiB pieces.
  constexpr uint32_t kHigh = 0x100FF3;
  constexpr uint32_t kTop = 0xF0FFF1;  // near the top of 16 MiB
  if (!c.Expect(PutExtended(kHigh, pattern, sizeof pattern) && PutExtended(kTop, pattern + 1, 1000),
                "the BIOS block move refused the writes"))
    return;
  const uint8_t gate = m.firmware.In8(dos::kSystemControlPort);
  m.firmware.Out8(dos::kSystemControlPort, static_cast<uint8_t>(gate & ~(dos::kFastA20Bit | dos::kFastResetBit)));
  m.firmware.ReadPhysical(kHigh, seen, sizeof seen);
  const uint8_t gate_after = m.firmware.In8(dos::kSystemControlPort);
  m.firmware.Out8(dos::kSystemControlPort, static_cast<uint8_t>(gate & ~dos::kFastResetBit));
  c.Expect(Same(seen, pattern, sizeof pattern), "flat real mode read other bytes (with A20 closed before)");
  c.Expect((gate_after & dos::kFastA20Bit) == 0, "A20 left open: port 92h %02X", gate_after);
  m.firmware.ReadPhysical(kTop, seen, 1000);
  c.Expect(Same(seen, pattern + 1, 1000), "flat real mode read other bytes at %lX", static_cast<unsigned long>(kTop));
  m.firmware.ReadPhysicalByBlockMove(kHigh + 1, seen, sizeof seen - 1);
  c.Expect(Same(seen, pattern + 1, sizeof seen - 1), "the block-move path read other bytes");
  uint8_t top[4] = {};
  m.firmware.ReadPhysical(0xFFFFFFFE, top, 4);
  c.Expect(top[2] == 0xFF && top[3] == 0xFF, "bytes past 4 GiB %02X %02X", top[2], top[3]);
}

uint32_t Ticks() { return dos::FarPeek32(kBiosDataSegment, dos::kTickCountOffset); }

void Waits(Machine& m, Check& c) {
  uint32_t start = Ticks();
  while (Ticks() == start) {
  }
  start = Ticks();
  m.firmware.WaitMs(275);  // 5.0 ticks
  const uint32_t long_wait = Ticks() - start;
  c.Expect(long_wait >= 5 && long_wait <= 7, "275 ms took %lu ticks", static_cast<unsigned long>(long_wait));
  start = Ticks();
  for (int i = 0; i < 100; ++i) m.firmware.WaitMs(2);  // 200 ms, a tick-only wait takes 100+
  const uint32_t short_waits = Ticks() - start;
  c.Expect(short_waits >= 3 && short_waits <= 6, "100 x 2 ms took %lu ticks", static_cast<unsigned long>(short_waits));
  const uint32_t before = m.firmware.ClockMs();
  const uint32_t tick = Ticks();
  m.firmware.WaitMs(275);
  const uint32_t after = m.firmware.ClockMs();
  c.Expect(before / 54 + 1 >= tick && before / 55 <= tick + 1, "clock %lu ms at tick %lu",
           static_cast<unsigned long>(before), static_cast<unsigned long>(tick));
  c.Expect(after - before >= 220 && after - before <= 385, "the clock went on %lu ms in a 275 ms wait",
           static_cast<unsigned long>(after - before));
}

void ConventionalBuffers(Machine& m, Check& c) {
  pit::DosBuffer a = m.firmware.AllocateDos(100);
  pit::DosBuffer b = m.firmware.AllocateDos(300);
  if (!c.Expect(a.valid() && b.valid(), "no buffer")) return;
  for (int i = 0; i < 300; ++i) b.data[i] = static_cast<uint8_t>(i);
  uint8_t seen[300];
  m.firmware.ReadPhysical(b.Linear(), seen, sizeof seen);
  c.Expect(Same(seen, b.data, sizeof seen), "the bytes at the buffer's linear address differ");
  c.Expect(b.address.offset < 16 && b.Linear() == dos::NearToLinear(b.data), "address %04X:%04X",
           b.address.segment, b.address.offset);
  c.Expect(!m.firmware.AllocateDos(70000).valid(), "a buffer larger than the data segment");
  m.firmware.FreeDos(a);
  m.firmware.FreeDos(b);
  c.Expect(!a.valid() && !b.valid(), "freed buffers stay valid");
}

void Files(Machine& m, Check& c) {
  pit::Files& f = m.files;
  static const char kData[] = "abc\0def";
  int h = f.Create("DT.TMP");
  if (!c.Expect(h >= 0, "create failed")) return;
  c.Expect(f.Write(h, kData, 7) == 7, "write of 7 bytes");
  c.Expect(f.Write(h, kData, 0) == 0, "write of 0 bytes");
  f.Close(h);
  h = f.Open("dt.tmp", pit::OpenMode::kRead);
  uint8_t back[16] = {};
  const int32_t n = h >= 0 ? f.Read(h, back, sizeof back) : -1;
  f.Close(h);
  c.Expect(n == 7 && Same(back, reinterpret_cast<const uint8_t*>(kData), 7),
           "read back %ld bytes (a write of 0 bytes cuts a DOS file)", static_cast<long>(n));
  c.Expect(f.Exists("DT.TMP") && !f.Exists("NOSUCH.FIL"), "exists");
  c.Expect(f.Open("NOSUCH.FIL", pit::OpenMode::kRead) == pit::kNoFile, "open of a missing file");
  h = f.Create("DT2.TMP");
  f.Close(h);
  c.Expect(f.Rename("DT.TMP", "dt2.tmp") && !f.Exists("DT.TMP"), "rename over an existing file");
  h = f.Open("DT2.TMP", pit::OpenMode::kRead);
  const int32_t renamed = h >= 0 ? f.Read(h, back, sizeof back) : -1;
  f.Close(h);
  c.Expect(renamed == 7, "the renamed file holds %ld bytes", static_cast<long>(renamed));
  c.Expect(f.Rename("DT2.TMP", "DT.TMP") && f.Exists("DT.TMP"), "rename to a free name");
  c.Expect(!f.Rename("NOSUCH.FIL", "DT3.TMP"), "rename of a missing file");
  c.Expect(f.Delete("DT.TMP") && !f.Exists("DT.TMP"), "delete");
  c.Expect(!f.Delete("DT.TMP"), "delete of a missing file");
  pit::Regs mkdir;
  static const char kDir[] = "DTDIR";
  mkdir.set_ah(0x39);
  mkdir.ds = mkdir.es = dos::DataSegment();
  mkdir.set_dx(Near(kDir));
  m.firmware.Interrupt(kDosVector, mkdir);
  c.Expect(f.Open("DTDIR", pit::OpenMode::kRead) == pit::kNoFile, "a directory opened as a file");
  pit::Regs rmdir = mkdir;
  rmdir.set_ah(0x3A);
  m.firmware.Interrupt(kDosVector, rmdir);
}

uint16_t CellAt(int column, int row) {
  const uint8_t mode = dos::FarPeek8(kBiosDataSegment, dos::kVideoModeOffset);
  const uint16_t start = dos::FarPeek16(kBiosDataSegment, dos::kPageStartOffset);
  return dos::FarPeek16(mode == 7 ? 0xB000 : 0xB800,
                        static_cast<uint16_t>(start + ((row - 1) * 80 + column - 1) * 2));
}

void BiosCursor(int& column, int& row) {
  pit::Regs r;
  r.set_ah(0x03);
  r.set_bh(dos::FarPeek8(kBiosDataSegment, dos::kActivePageOffset));
  dos::CallInterrupt(kVideoVector, r);
  column = r.dl() + 1;
  row = r.dh() + 1;
}

void ConsoleScreen(Machine& m, Check& c) {
  pit::Console& con = m.console;
  con.SetAttribute(0x1E);
  con.Clear();
  c.Expect(CellAt(1, 1) == 0x1E20 && CellAt(80, 25) == 0x1E20, "cleared cells %04X %04X", CellAt(1, 1), CellAt(80, 25));
  con.SetCursor(40, 10);
  con.SetTextColor(pit::color::kLightRed);
  con.Printf("A\nB");  // console write: LF keeps the column
  c.Expect(CellAt(40, 10) == 0x1C41 && CellAt(41, 11) == 0x1C42, "console write cells %04X %04X",
           CellAt(40, 10), CellAt(41, 11));
  con.SetCursor(79, 25);
  con.SetBackground(pit::color::kBlue);
  con.StdPrintf("yz\nw");  // wraps at column 80, scrolls twice
  int column = 0, row = 0;
  BiosCursor(column, row);
  c.Expect(CellAt(79, 23) == 0x1C79 && CellAt(80, 23) == 0x1C7A && CellAt(1, 25) == 0x1C77,
           "cells after the scroll %04X %04X %04X", CellAt(79, 23), CellAt(80, 23), CellAt(1, 25));
  c.Expect(CellAt(40, 8) == 0x1C41, "the scroll did not move the screen up: %04X", CellAt(40, 8));
  c.Expect(column == 2 && row == 25, "BIOS cursor at %d,%d", column, row);
  con.SetCursor(5, 5);
  con.BlankCell();
  con.GetCursor(column, row);
  c.Expect(column == 5 && row == 5, "cursor after a blank %d,%d", column, row);
}

void ConsoleKeys(Machine& m, Check& c) {
  pit::Console& con = m.console;
  con.DiscardKeys();
  c.Expect(!con.KeyAvailable(), "a key before any was typed");
  StoreKey('a', 0x1E);
  StoreKey(0, pit::key::kUp);
  StoreKey(0xE0, pit::key::kPgDn);  // a grey key of an enhanced keyboard
  StoreKey(pit::key::kEnter, pit::key::kScanEnter);
  c.Expect(con.KeyAvailable() && con.KeyAvailable(), "typed keys not available");
  const uint8_t k1 = con.ReadKey();
  const uint8_t k2 = con.ReadKey();
  const bool pending = con.KeyAvailable();
  const uint8_t k3 = con.ReadKey();
  const pit::KeyWithScan k4 = con.ReadKeyWithScan();
  const pit::KeyWithScan k5 = con.ReadKeyWithScan();
  c.Expect(k1 == 'a' && k2 == 0 && pending && k3 == pit::key::kUp, "keys %02X %02X (%d) %02X", k1, k2, pending, k3);
  c.Expect(k4.ascii == 0 && k4.scan == pit::key::kPgDn && k5.ascii == pit::key::kEnter &&
               k5.scan == pit::key::kScanEnter,
           "with scan codes %02X/%02X %02X/%02X", k4.ascii, k4.scan, k5.ascii, k5.scan);
  StoreKey('q', 0x10);
  con.DiscardKeys();
  c.Expect(!con.KeyAvailable(), "a discarded key is still there");
  static const char kTyped[] = "ab\bc\r";
  for (const char* ch = kTyped; *ch; ++ch) StoreKey(static_cast<uint8_t>(*ch), 0);
  char line[8];
  const size_t n = con.ReadLine(line, sizeof line);
  c.Expect(n == 2 && line[0] == 'a' && line[1] == 'c' && line[2] == '\0', "line \"%s\"", line);
}

// The batch file keeps the line: the bytes are checked there.
void StandardOutput(Machine& m, Check&) { m.out.Write("stdout: a\0b\n", 12); }

struct Entry {
  const char* name;
  void (*run)(Machine&, Check&);
};

constexpr Entry kChecks[] = {
    {"interrupt registers and carry", InterruptRegistersAndCarry},
    {"interrupt buffers in place", InterruptBuffersInPlace},
    {"far call argument order", FarCallArgumentOrder},
    {"ports of every width", PortsOfEveryWidth},
    {"soft SMI", SoftSmiLoadsAndWrites},
    {"interrupt flag", InterruptFlag},
    {"physical memory below 1 MiB", PhysicalBelowOneMegabyte},
    {"physical memory above 1 MiB", PhysicalAboveOneMegabyte},
    {"waits and clock", Waits},
    {"conventional buffers", ConventionalBuffers},
    {"files", Files},
    {"hidden attribute", HiddenAttribute},
    {"console screen", ConsoleScreen},
    {"console keys", ConsoleKeys},
    {"standard output", StandardOutput},
};

}  // namespace

extern "C" int DosProgramMain(int, char**) {
  static Machine m;
  int failures = 0;
  for (const Entry& e : kChecks) {
    Check c;
    e.run(m, c);
    if (c.failed()) {
      ++failures;
      m.out.Printf("FAIL %s: %s\n", e.name, c.detail());
    } else if (c.skipped()) {
      m.out.Printf("skip %s: %s\n", e.name, c.skipped());
    } else {
      m.out.Printf("ok %s\n", e.name);
    }
  }
  m.console.SetAttribute(0x07);
  m.console.Clear();
  return failures;
}
