// The simulated notebook: one memory map, one port map, firmware functions registered by
// interrupt vector and function code, far-call entry points and SMI functions, a virtual
// clock and a call log. It implements the tools' Firmware interface; it is not a PC
// emulator (no CPU, no instruction decoding).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "common/firmware.h"
#include "pcsim/call_log.h"
#include "pcsim/clock.h"
#include "pcsim/extended_memory.h"
#include "pcsim/io_map.h"
#include "pcsim/memory_map.h"
#include "pcsim/profile.h"
#include "pcsim/storage.h"

namespace pcsim {

class PciBus;

// Fixed parts of the address space.
inline constexpr uint32_t kConventionalSize = 0xA0000;   // 640 KiB
inline constexpr uint32_t kDosArenaBase = 0x10000;       // tool buffers start here
inline constexpr uint16_t kDosDataSegment = 0x1000;      // DS of the tool's data
inline constexpr uint32_t kBiosRomBase = 0xF0000;
inline constexpr uint32_t kBiosRomSize = 0x10000;

// A PC BIOS answers an unknown function with carry set and AH = 86h.
inline constexpr uint8_t kUnsupportedFunction = 0x86;

// A run starts this long after the previous one on the machine ended: the least time it
// takes to start the next program, long enough that a clock read in whole seconds moves on.
inline constexpr uint64_t kTimeBetweenRunsNs = 1'000'000'000;

class Machine : public pit::Firmware {
 public:
  using InterruptHandler = std::function<void(pit::Regs&)>;
  using FarCallHandler = std::function<uint16_t(std::span<const uint16_t> args)>;
  using SmiHandler = std::function<void(pit::Regs&)>;

  // The clock goes on from where the machine's last run left it (storage.stored_clock()).
  Machine(Profile profile, Storage storage);
  ~Machine() override;
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // --- pit::Firmware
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
  uint16_t FarCall(pit::RealPtr entry, const uint16_t* args, size_t count) override;
  void WaitMs(uint32_t ms) override;
  uint32_t ClockMs() override;
  pit::DosBuffer AllocateDos(uint32_t size) override;
  void FreeDos(pit::DosBuffer& buffer) override;

  // --- runs
  // A program starts: what the previous run took of conventional memory is free again
  // (also when it ended by an error path), interrupts are on, and the clock has moved on
  // by kTimeBetweenRunsNs since the previous run.
  void StartRun();
  // A program ended: the clock is kept for the next run (its commits are on the disk
  // already). Throws MachineError when the disk refuses.
  void EndRun();

  // --- composition (board builders)
  // A function of an interrupt vector: matches when (AX & mask) == ax. Later
  // registrations take precedence. Example: AH=87h is (0x8700, 0xFF00).
  void RegisterInterrupt(uint8_t vector, uint16_t ax, uint16_t mask, InterruptHandler handler);
  void RegisterFarEntry(pit::RealPtr entry, FarCallHandler handler);
  // A soft-SMI function: runs when `value` is written to `port` through SoftSmi.
  void RegisterSmi(uint16_t port, uint8_t value, SmiHandler handler);
  // A device of the board, made with its typed properties: its constructor (T(Machine&,
  // args...)) claims the ports and memory regions it answers on this machine, and nothing
  // else. It lives as long as the machine.
  //   m.Add<KeyboardController>();
  //   m.Add<LatchPort>(LatchPort::Properties{.port = 0x92, .name = "A20 gate"});
  template <typename T, typename... Args>
  T& Add(Args&&... args) {
    return Own<T>(*this, std::forward<Args>(args)...);
  }
  // Anything else the board keeps for as long as the machine (stored areas, flash parts).
  template <typename T, typename... Args>
  T& Own(Args&&... args) {
    auto device = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *device;
    owned_.push_back(std::move(device));
    return ref;
  }

  MemoryMap& memory() { return memory_; }
  IoMap& io() { return io_; }
  VirtualClock& clock() { return clock_; }
  CallLog& log() { return log_; }
  PciBus& pci() { return *pci_; }
  RamRegion& conventional() { return *conventional_; }
  RamRegion& bios_rom() { return *bios_rom_; }
  RamRegion& extended() { return *extended_; }
  const Profile& profile() const { return profile_; }
  Storage& storage() { return storage_; }
  const Storage& storage() const { return storage_; }
  bool interrupts_enabled() const { return interrupts_enabled_; }

  // A pointer into conventional memory for a linear address range, or nullptr.
  uint8_t* ConventionalPointer(uint32_t linear, uint32_t length);

  // What the firmware answers, for a CPU put in front of the machine (the DOS runner):
  // whether any function of `vector` is registered, whether `port` is an SMI command port,
  // and the linear addresses of the far-call entries.
  bool HasInterrupt(uint8_t vector) const { return interrupts_.contains(vector); }
  bool IsSmiPort(uint16_t port) const;
  std::vector<uint32_t> FarEntryAddresses() const;

 protected:
  // Reads outside the BIOS ROM (its bytes are read directly, see the constructor).
  void ReadPhysicalMemory(uint32_t address, void* dest, uint32_t length) override;

 private:
  struct InterruptFunction {
    uint16_t ax, mask;
    InterruptHandler handler;
  };
  void Tick() { clock_.Advance(kPortAccessNs); }
  // Port accesses are the hot path of status polls and refresh waits: with the log off they
  // cost a test, and the record is made out of line.
  void LogPort(CallRecord::Kind kind, uint16_t port, int width, uint32_t value) {
    if (log_.enabled()) RecordPort(kind, port, width, value);
  }
  [[gnu::cold]] void RecordPort(CallRecord::Kind kind, uint16_t port, int width, uint32_t value);

  Profile profile_;
  Storage storage_;
  MemoryMap memory_;
  IoMap io_;
  VirtualClock clock_;
  CallLog log_;
  std::vector<std::shared_ptr<void>> owned_;
  RamRegion* conventional_ = nullptr;
  RamRegion* bios_rom_ = nullptr;
  RamRegion* extended_ = nullptr;
  PciBus* pci_ = nullptr;
  std::map<uint8_t, std::vector<InterruptFunction>> interrupts_;
  std::map<uint32_t, FarCallHandler> far_entries_;
  std::map<std::pair<uint16_t, uint8_t>, SmiHandler> smi_;
  std::map<uint32_t, uint32_t> dos_blocks_;  // linear base -> size
  bool interrupts_enabled_ = true;
  bool has_run_ = false;  // a run has started on this machine, here or in an earlier process
};

}  // namespace pcsim
