/*
 * Carries out a tool's port accesses, interrupts, SMIs, far calls, waits and DOS buffer requests
 * against maps and handler tables instead of hardware. Port traffic goes through io_ to whatever
 * claimed the port, while interrupts, far calls and SMIs are looked up in tables that the Register
 * methods must have filled beforehand. One clock runs through it all: port accesses and SMIs
 * advance it before the device acts, and waits add to it. StartRun resets the per-run state, and
 * EndRun stores the clock, from which a later Machine on the same storage starts.
 */
#include "pcsim/machine.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "pcsim/board_options.h"
#include "pcsim/devices/pci_bus.h"
#include "pcsim/devices/system_timer.h"
#include "pcsim/machine_error.h"

namespace pcsim {

Machine::Machine(Profile profile, Storage storage)
    : profile_(std::move(profile)), storage_(std::move(storage)) {
  conventional_ = &Own<RamRegion>(kConventionalSize);
  bios_rom_ = &Own<RamRegion>(kBiosRomSize);
  // The clock is set before any device below is constructed, so a constructor that reads it sees
  // the resumed time. A stored clock also means an earlier run took place, so the first StartRun
  // adds the gap between runs.
  if (const std::optional<uint64_t> saved = storage_.stored_clock()) {
    clock_.Set(*saved);
    has_run_ = true;
  }
  // At most kMaxExtendedSize: the option's declaration is checked when a profile is loaded.
  const auto extended_size = static_cast<uint32_t>(
      std::min<uint64_t>(OptionValue(profile_, kExtendedMemoryOption), kMaxExtendedSize));
  extended_ = &Own<RamRegion>(extended_size);
  memory_.Map(0, kConventionalSize, conventional_, "conventional memory");
  memory_.Map(kBiosRomBase, kBiosRomSize, bios_rom_, "BIOS ROM");
  // The ROM is plain memory that no device overlays: tools scanning it a byte at a time
  // read it without a call per byte.
  SetDirectReadWindow(kBiosRomBase, bios_rom_->data(), kBiosRomSize);
  memory_.Map(kExtendedBase, extended_size, extended_, "extended memory");

  // Every machine's own devices; the board adds its own.
  Add<SystemTimer>();
  pci_ = &Add<PciBus>();
}

Machine::~Machine() = default;

// Time moves before the device is asked, so a loop that only polls a port still gets to see a
// time-dependent status change. The record has to follow the access, since it holds the value
// read.
uint8_t Machine::In8(uint16_t port) {
  Tick();
  const auto v = static_cast<uint8_t>(io_.In(port, 1));
  LogPort(CallRecord::Kind::kIn, port, 1, v);
  return v;
}

uint16_t Machine::In16(uint16_t port) {
  Tick();
  const auto v = static_cast<uint16_t>(io_.In(port, 2));
  LogPort(CallRecord::Kind::kIn, port, 2, v);
  return v;
}

uint32_t Machine::In32(uint16_t port) {
  Tick();
  const uint32_t v = io_.In(port, 4);
  LogPort(CallRecord::Kind::kIn, port, 4, v);
  return v;
}

// Logged before the device acts, so anything the write itself causes to be logged comes after it.
void Machine::Out8(uint16_t port, uint8_t value) {
  Tick();
  LogPort(CallRecord::Kind::kOut, port, 1, value);
  io_.Out(port, 1, value);
}

void Machine::Out16(uint16_t port, uint16_t value) {
  Tick();
  LogPort(CallRecord::Kind::kOut, port, 2, value);
  io_.Out(port, 2, value);
}

void Machine::Out32(uint16_t port, uint32_t value) {
  Tick();
  LogPort(CallRecord::Kind::kOut, port, 4, value);
  io_.Out(port, 4, value);
}

void Machine::RecordPort(CallRecord::Kind kind, uint16_t port, int width, uint32_t value) {
  CallRecord record;
  record.kind = kind;
  record.number = port;
  record.width = width;
  record.value = value;
  log_.Add(std::move(record));
}

void Machine::RegisterInterrupt(uint8_t vector, uint16_t ax, uint16_t mask,
                                InterruptHandler handler) {
  // The masked AX is stored because Interrupt compares it with an equally masked AX: given 0x87FF
  // with mask 0xFF00, it keeps 0x8700, which a call with AX=0x8701 matches.
  interrupts_[vector].push_back({static_cast<uint16_t>(ax & mask), mask, std::move(handler)});
}

void Machine::Interrupt(uint8_t vector, pit::Regs& regs) {
  const pit::Regs before = regs;
  const InterruptFunction* match = nullptr;
  if (auto it = interrupts_.find(vector); it != interrupts_.end()) {
    // Newest first, so a board can register 0x8701 with mask 0xFFFF after a general 0x8700 with
    // mask 0xFF00 and take over that one subfunction.
    for (auto f = it->second.rbegin(); f != it->second.rend(); ++f)
      if ((regs.ax() & f->mask) == f->ax) {
        match = &*f;
        break;
      }
  }
  if (match) {
    match->handler(regs);
  } else {
    regs.carry = true;
    regs.set_ah(kUnsupportedFunction);
  }
  if (log_.enabled()) log_.Add({.kind = CallRecord::Kind::kInterrupt, .number = vector, .before = before, .after = regs});
}

void Machine::RegisterSmi(uint16_t port, uint8_t value, SmiHandler handler) {
  smi_[{port, value}] = std::move(handler);
}

// The port's device sees the command byte first, then the handler for that port and value runs.
// With no handler the registers stay as they were. The log takes AL from the copy, since a handler
// may return a result in it.
void Machine::SoftSmi(uint16_t port, pit::Regs& regs) {
  Tick();
  const pit::Regs before = regs;
  io_.Out(port, 1, regs.al());
  if (auto it = smi_.find({port, regs.al()}); it != smi_.end()) it->second(regs);
  if (log_.enabled()) log_.Add({.kind = CallRecord::Kind::kSmi, .number = port, .width = 1, .value = before.al(),
            .before = before, .after = regs});
}

void Machine::DisableInterrupts() {
  interrupts_enabled_ = false;
  if (log_.enabled()) log_.Add({.kind = CallRecord::Kind::kInterruptsOff});
}

// Does not nest: one call turns interrupts on however many DisableInterrupts calls came before.
void Machine::RestoreInterrupts() {
  interrupts_enabled_ = true;
  if (log_.enabled()) log_.Add({.kind = CallRecord::Kind::kInterruptsOn});
}

void Machine::ReadPhysicalMemory(uint32_t address, void* dest, uint32_t length) {
  memory_.Read(address, dest, length);
}

void Machine::RegisterFarEntry(pit::RealPtr entry, FarCallHandler handler) {
  // Keyed by linear address, so F000:1234 and F123:0004 are the same entry (0xF1234), and a later
  // registration replaces the earlier one.
  far_entries_[entry.Linear()] = std::move(handler);
}

uint16_t Machine::FarCall(pit::RealPtr entry, const uint16_t* args, size_t count) {
  std::vector<uint16_t> copy(args, args + count);
  uint16_t result = 0xFFFF;  // no code at the address: the call returns garbage
  if (auto it = far_entries_.find(entry.Linear()); it != far_entries_.end())
    result = it->second(std::span<const uint16_t>(copy));
  if (log_.enabled()) log_.Add({.kind = CallRecord::Kind::kFarCall, .number = entry.segment, .offset = entry.offset,
            .value = result, .args = std::move(copy)});
  return result;
}

void Machine::WaitMs(uint32_t ms) {
  clock_.AdvanceMs(ms);
  if (log_.enabled()) log_.Add({.kind = CallRecord::Kind::kWait, .value = ms});
}

uint32_t Machine::ClockMs() { return clock_.milliseconds(); }

void Machine::StartRun() {
  if (has_run_) clock_.Advance(kTimeBetweenRunsNs);
  has_run_ = true;
  dos_blocks_.clear();  // as DOS frees a program's memory when it ends
  interrupts_enabled_ = true;
}

void Machine::EndRun() { storage_.SaveClock(clock_.nanoseconds()); }

pit::DosBuffer Machine::AllocateDos(uint32_t size) {
  pit::DosBuffer buffer;
  // The upper bound also keeps the rounding below from overflowing. Rounding to 16 bytes keeps
  // each base on a paragraph, which the segment form of the address needs.
  if (size == 0 || size > kConventionalSize) return buffer;
  const uint32_t rounded = (size + 15u) & ~15u;
  uint32_t base = kDosArenaBase;
  // First fit, relying on the map's order by base. With blocks at 0x10000 (0x20 long) and 0x10040
  // (0x10 long), a request for 0x20 bytes fits the gap at 0x10020, while one for 0x30 goes to
  // 0x10050.
  for (const auto& [block, length] : dos_blocks_) {
    if (base + rounded <= block) break;
    base = block + length;
  }
  if (base + rounded > kConventionalSize) return buffer;
  dos_blocks_[base] = rounded;
  std::memset(conventional_->data() + base, 0, rounded);
  buffer.data = conventional_->data() + base;
  buffer.size = size;
  // Buffers inside the tool's 64 KiB data segment get near addresses in it; larger or
  // later ones get their own segment, as far-heap blocks do.
  const uint32_t data_base = uint32_t{kDosDataSegment} << 4;
  // The whole block must fit: base 0x10020 becomes 1000:0020, and base 0x20000 becomes 2000:0000.
  if (base >= data_base && base + rounded <= data_base + 0x10000u)
    buffer.address = {kDosDataSegment, static_cast<uint16_t>(base - data_base)};
  else
    buffer.address = {static_cast<uint16_t>(base >> 4), 0};
  return buffer;
}

void Machine::FreeDos(pit::DosBuffer& buffer) {
  if (!buffer.valid()) return;
  dos_blocks_.erase(buffer.Linear());
  buffer = {};
}

bool Machine::IsSmiPort(uint16_t port) const {
  // Value 0 sorts before every other value of the port, so the first key at or after it belongs to
  // this port if any does.
  const auto it = smi_.lower_bound({port, 0});
  return it != smi_.end() && it->first.first == port;
}

std::vector<uint32_t> Machine::FarEntryAddresses() const {
  std::vector<uint32_t> addresses;
  for (const auto& entry : far_entries_) addresses.push_back(entry.first);
  return addresses;
}

uint8_t* Machine::ConventionalPointer(uint32_t linear, uint32_t length) {
  // Subtracting instead of adding avoids wraparound with a huge length. At 0x9FFFF a length of 1
  // passes and 2 gives nullptr.
  if (linear > kConventionalSize || length > kConventionalSize - linear) return nullptr;
  return conventional_->data() + linear;
}

}  // namespace pcsim
