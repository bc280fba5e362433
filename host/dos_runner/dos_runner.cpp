/*
 * Runs a DOS program on a Unicorn x86 CPU in 16-bit mode, with a simulated PC behind it. The
 * program is loaded into the machine's conventional memory, and a `Runner` maps that memory into
 * the CPU, installs hooks and starts it. Interrupts, port accesses, device memory and faults come
 * back through static callbacks, which pass them to the machine, the BIOS console or the DOS
 * services. Callbacks cannot return an outcome through the emulator, so they leave it in `end_`,
 * `thrown_` or `resume_`, and the loop in `Run` reads these each time the CPU stops.
 */
#include "host/dos_runner/dos_runner.h"

#include <unicorn/unicorn.h>

#include <algorithm>
#include <array>
#include <deque>
#include <exception>
#include <optional>
#include <span>
#include <stdexcept>

#include "host/dos_runner/bios_console.h"
#include "host/dos_runner/dos_services.h"
#include "host/dos_runner/program_memory.h"
#include "pcsim/little_endian.h"
#include "pcsim/machine.h"
#include "pcsim/show_format.h"

namespace dos_runner {

namespace {

constexpr uint8_t kVideoVector = 0x10;
constexpr uint8_t kKeyboardVector = 0x16;
constexpr uint8_t kDosVector = 0x21;
// The system services and the time/PCI BIOS, which every PC BIOS has: a function the board
// lacks is answered as a BIOS answers it (carry set, AH = 86h).
constexpr uint8_t kSystemServicesVector = 0x15;
constexpr uint8_t kTimeOfDayVector = 0x1A;
constexpr uint8_t kIntOpcode = 0xCD;

constexpr uint16_t kFastA20Port = 0x92;
constexpr uint32_t kCarryFlag = 0x0001;
constexpr uint32_t kZeroFlag = 0x0040;
constexpr uint32_t kInterruptFlag = 0x0200;
constexpr uint32_t kReservedFlag = 0x0002;

constexpr uint64_t kAddressSpace = uint64_t{1} << 32;
constexpr uint64_t kPage = 0x1000;
constexpr uint64_t kNoEnd = uint64_t{1} << 40;  // an address the program never reaches

// Words of the caller's stack a firmware entry gets as its arguments (the entry takes
// what its function needs; the DOS layer passes at most 16).
constexpr size_t kFarCallArgumentWords = 16;

const char* ExceptionName(uint32_t vector) {
  switch (vector) {
    case 0: return "divide error";
    case 1: return "debug";
    case 3: return "breakpoint";
    case 4: return "overflow";
    case 5: return "bound range";
    case 6: return "invalid opcode";
    case 7: return "no coprocessor";
    case 8: return "double fault";
    case 12: return "stack fault";
    case 13: return "general protection";
    default: return "processor exception";
  }
}

// Serves one run: it owns the CPU engine and refers to a machine that must outlive it. The hooks
// and mappings hold its address as their user data, which is why it can be neither copied nor
// moved.
class Runner {
 public:
  Runner(pcsim::Machine& machine, const ProgramConsole& console, const RunLimits& limits);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  RunOutcome Run(const StartRegisters& start);

 private:
  // One mapping of a stretch of the address space that the machine's memory map answers.
  struct MachineWindow {
    Runner* runner;
    // The CPU reports an access as an offset into the window; adding this gives the linear address
    // that the machine's memory map expects.
    uint64_t base;
  };

  void Check(uc_err error, const char* what);
  void MapMemory();
  void MapMachineWindow(uint64_t base, uint64_t end);
  void AddHooks();

  uint16_t Reg16(int reg);
  void SetReg16(int reg, uint16_t value);
  pit::Regs ReadRegs();
  // Leaves DS and ES alone when `segments` is false. The carry in `r` is not written here in
  // either case: `Interrupt` puts it where the caller will see it.
  void WriteRegs(const pit::Regs& r, bool segments);
  std::string Where(uint16_t cs, uint16_t ip) const { return pcsim::Format("%04X:%04X", cs, ip); }
  std::string Here() { return Where(Reg16(UC_X86_REG_CS), Reg16(UC_X86_REG_IP)); }

  // Ends the run: the outcome is kept and the CPU stopped.
  void End(RunOutcome::End end, std::string message);
  // `where`: "at CS:IP", or "called from CS:IP" (the return address of a call through the
  // vector table).
  void NotProvided(const std::string& what, const std::string& where) {
    End(RunOutcome::End::kNotProvided, what + " is not provided (" + where + ")");
  }
  // Runs `body`; what it throws stops the CPU and is thrown again by Run.
  template <typename F>
  void Guard(F&& body);
  void AfterMachineAccess();

  void Interrupt(uint32_t vector);
  // Returns false when nothing provides the function, with `refused` naming it for the message.
  // `zero` matters for INT 16h alone.
  bool Serve(uint8_t vector, pit::Regs& r, bool& zero, std::string& refused);
  uint32_t PortIn(uint16_t port, int size);
  void PortOut(uint16_t port, int size, uint32_t value);
  bool FetchFault(uint64_t address);
  void FarCall();

  static void OnInterrupt(uc_engine*, uint32_t vector, void* self);
  static uint32_t OnIn(uc_engine*, uint32_t port, int size, void* self);
  static void OnOut(uc_engine*, uint32_t port, int size, uint32_t value, void* self);
  static void OnBlock(uc_engine*, uint64_t address, uint32_t size, void* self);
  static bool OnInvalidInstruction(uc_engine*, void* self);
  static bool OnFetchFault(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t value, void* self);
  static bool OnMemoryFault(uc_engine*, uc_mem_type type, uint64_t address, int size, int64_t value, void* self);
  static uint64_t OnWindowRead(uc_engine*, uint64_t offset, unsigned size, void* window);
  static void OnWindowWrite(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* window);
  static uint64_t OnVideoRead(uc_engine*, uint64_t offset, unsigned size, void* self);
  static void OnVideoWrite(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* self);

  pcsim::Machine& machine_;
  ProgramConsole console_;
  RunLimits limits_;
  BiosConsole bios_;
  DosServices dos_;
  uc_engine* uc_ = nullptr;
  std::deque<MachineWindow> windows_;  // stable addresses: the CPU keeps pointers to them
  std::vector<uint32_t> far_entries_;
  // Machine time when the runner was made; both the BIOS tick count and the time limit are
  // reckoned from it.
  uint64_t start_ns_;
  // Blocks executed since the start or, at a terminal, since the last INT 16h.
  uint64_t blocks_ = 0;
  uint8_t fast_a20_ = 0;  // port 92h of the runner, on boards that have none
  // Once set, `End` does not replace it, so the first reason for stopping is the one reported.
  std::optional<RunOutcome> end_;
  std::exception_ptr thrown_;
  bool resume_ = false;  // a far call was served: the CPU goes on at the caller
};

Runner::Runner(pcsim::Machine& machine, const ProgramConsole& console, const RunLimits& limits)
    : machine_(machine),
      console_(console),
      limits_(limits),
      bios_(machine, console.console),
      dos_(machine.memory(), console.files, console.out, console.error_fd),
      far_entries_(machine.FarEntryAddresses()),
      start_ns_(machine.clock().nanoseconds()) {
  // The engine has to exist before anything can be mapped or hooked, and the memory is laid out
  // before the first instruction runs.
  Check(uc_open(UC_ARCH_X86, UC_MODE_16, &uc_), "start the CPU");
  MapMemory();
  AddHooks();
}

Runner::~Runner() {
  if (uc_) uc_close(uc_);
}

void Runner::Check(uc_err error, const char* what) {
  if (error != UC_ERR_OK) throw std::runtime_error(std::string("the CPU emulator could not ") + what + ": " + uc_strerror(error));
}

// Plain memory of the machine (conventional memory, the BIOS ROM, extended memory) is
// mapped as it is, in whole pages; the video memory is the console's; every other stretch
// of the 4 GiB goes to the machine's memory map a byte range at a time (device windows,
// and the gaps that read FFh).
void Runner::MapMemory() {
  struct Direct {
    uint64_t base, end;
    uint8_t* bytes;
    uint32_t perms;
  };
  std::vector<Direct> direct;
  for (const pcsim::MemoryMap::Mapping& m : machine_.memory().mappings()) {
    // A region without direct bytes, or one that does not start on a page boundary, is left out
    // here and so falls into a machine window below.
    uint8_t* bytes = m.region->direct();
    if (!bytes || m.base % kPage != 0) continue;
    // Unicorn maps whole 4 KiB pages, so the size is rounded down. A region of 1800h bytes is
    // mapped for 1000h, and the remaining 800h are answered by the window that follows.
    const uint64_t size = m.size / kPage * kPage;
    if (size == 0) continue;
    // The ROM is read, not executed: a jump into it is a firmware entry or a fault.
    const uint32_t perms = m.region == &machine_.bios_rom() ? UC_PROT_READ : UC_PROT_ALL;
    direct.push_back({m.base, m.base + size, bytes, perms});
  }
  // The null pointer marks the video memory, which the loop below maps to callbacks instead of
  // bytes.
  direct.push_back({kVideoBase, kVideoBase + kVideoSize, nullptr, 0});
  // The walk below finds gaps by comparing neighbours, so it needs ascending addresses.
  std::sort(direct.begin(), direct.end(), [](const Direct& a, const Direct& b) { return a.base < b.base; });
  // The first address not mapped yet. If memory ends at A0000h and the next entry is the video
  // memory at B8000h, the stretch between them becomes a window; the last window reaches to 4 GiB,
  // so no address below that stays unmapped.
  uint64_t at = 0;
  for (const Direct& d : direct) {
    if (d.base > at) MapMachineWindow(at, d.base);
    if (d.bytes)
      Check(uc_mem_map_ptr(uc_, d.base, d.end - d.base, d.perms, d.bytes), "map memory");
    else
      Check(uc_mmio_map(uc_, d.base, d.end - d.base, &Runner::OnVideoRead, this, &Runner::OnVideoWrite, this),
            "map the video memory");
    at = d.end;
  }
  if (at < kAddressSpace) MapMachineWindow(at, kAddressSpace);
}

void Runner::MapMachineWindow(uint64_t base, uint64_t end) {
  MachineWindow& w = windows_.emplace_back(MachineWindow{this, base});
  Check(uc_mmio_map(uc_, base, end - base, &Runner::OnWindowRead, &w, &Runner::OnWindowWrite, &w), "map a window");
}

// A range that begins at 1 and ends at 0 is Unicorn's way to say every address. The handle is
// overwritten each time because no hook is removed singly; closing the engine drops them all.
void Runner::AddHooks() {
  uc_hook hook;
  Check(uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&Runner::OnInterrupt), this, 1, 0), "hook");
  Check(uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&Runner::OnIn), this, 1, 0, UC_X86_INS_IN), "hook");
  Check(uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&Runner::OnOut), this, 1, 0, UC_X86_INS_OUT), "hook");
  Check(uc_hook_add(uc_, &hook, UC_HOOK_BLOCK, reinterpret_cast<void*>(&Runner::OnBlock), this, 1, 0), "hook");
  Check(uc_hook_add(uc_, &hook, UC_HOOK_INSN_INVALID, reinterpret_cast<void*>(&Runner::OnInvalidInstruction), this, 1, 0),
        "hook");
  // A jump into the BIOS ROM arrives here as a protection fault, because `MapMemory` maps the ROM
  // without the right to execute.
  Check(uc_hook_add(uc_, &hook, UC_HOOK_MEM_FETCH_PROT | UC_HOOK_MEM_FETCH_UNMAPPED,
                    reinterpret_cast<void*>(&Runner::OnFetchFault), this, 1, 0), "hook");
  Check(uc_hook_add(uc_, &hook, UC_HOOK_MEM_WRITE_PROT | UC_HOOK_MEM_READ_UNMAPPED | UC_HOOK_MEM_WRITE_UNMAPPED,
                    reinterpret_cast<void*>(&Runner::OnMemoryFault), this, 1, 0), "hook");
}

uint16_t Runner::Reg16(int reg) {
  // Unicorn writes as many bytes as the register has, so a zeroed 64-bit variable has room and
  // leaves the unused upper part 0.
  uint64_t v = 0;
  uc_reg_read(uc_, reg, &v);
  return static_cast<uint16_t>(v);
}

void Runner::SetReg16(int reg, uint16_t value) {
  uint64_t v = value;
  uc_reg_write(uc_, reg, &v);
}

// `ReadRegs` and `WriteRegs` pair these with the fields of `pit::Regs` by index, so all three
// lists must keep the same order.
constexpr std::array<int, 6> kGeneralRegisters = {UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX,
                                                  UC_X86_REG_EDX, UC_X86_REG_ESI, UC_X86_REG_EDI};

pit::Regs Runner::ReadRegs() {
  pit::Regs r;
  uint32_t* general[] = {&r.eax, &r.ebx, &r.ecx, &r.edx, &r.esi, &r.edi};
  for (size_t i = 0; i < kGeneralRegisters.size(); ++i) {
    uint64_t v = 0;
    uc_reg_read(uc_, kGeneralRegisters[i], &v);
    *general[i] = static_cast<uint32_t>(v);
  }
  r.ds = Reg16(UC_X86_REG_DS);
  r.es = Reg16(UC_X86_REG_ES);
  uint64_t flags = 0;
  uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
  r.carry = (flags & kCarryFlag) != 0;
  return r;
}

void Runner::WriteRegs(const pit::Regs& r, bool segments) {
  const uint32_t general[] = {r.eax, r.ebx, r.ecx, r.edx, r.esi, r.edi};
  for (size_t i = 0; i < kGeneralRegisters.size(); ++i) {
    uint64_t v = general[i];
    uc_reg_write(uc_, kGeneralRegisters[i], &v);
  }
  if (segments) {
    SetReg16(UC_X86_REG_DS, r.ds);
    SetReg16(UC_X86_REG_ES, r.es);
  }
}

void Runner::End(RunOutcome::End end, std::string message) {
  // Only a runaway has an exit status of its own; the other ends reported through here share
  // `kExitNotProvided`. A later call keeps the first outcome but still stops the CPU.
  if (!end_) end_ = RunOutcome{end, end == RunOutcome::End::kRunaway ? kExitRunaway : kExitNotProvided, std::move(message)};
  uc_emu_stop(uc_);
}

template <typename F>
void Runner::Guard(F&& body) {
  // The CPU may call further hooks before it really stops; once an outcome or an exception is
  // recorded they must have no more effect on the machine.
  if (end_ || thrown_) return;
  try {
    body();
  } catch (...) {
    // An exception must not unwind through Unicorn's C frames, so it is parked here and `Run`
    // throws it again once the emulator has returned.
    thrown_ = std::current_exception();
    uc_emu_stop(uc_);
  }
}

// The machine's clock moved on: the BIOS tick count follows it, and a run past its time
// ends.
void Runner::AfterMachineAccess() {
  const uint64_t now = machine_.clock().nanoseconds();
  SetTickCount(std::span<uint8_t>(machine_.conventional().data(), machine_.conventional().size()), start_ns_, now);
  // Reaching the limit exactly is still allowed. The check runs only after an interrupt, a port
  // access or a far call, so a loop that does none of these is ended by the block count in
  // `OnBlock` instead.
  if (now - start_ns_ > limits_.machine_ns)
    End(RunOutcome::End::kRunaway,
        pcsim::Format("the program ran for more than %g seconds of machine time without ending (at %s)",
                      static_cast<double>(limits_.machine_ns) / 1e9, Here().c_str()));
}

// A software interrupt: INT n of the program, or of a vector stub (INT n; IRET) that the
// program reached through the vector table with the frame of an INT on its stack. The
// stub's IRET returns the flags of that frame: carry and zero are set there.
void Runner::Interrupt(uint32_t vector) {
  const uint16_t cs = Reg16(UC_X86_REG_CS), ip = Reg16(UC_X86_REG_IP);
  // IP is already past the two-byte INT instruction, so the instruction itself lies at `after -
  // 2`.
  const uint32_t after = (uint32_t{cs} << 4) + ip;
  uint8_t opcode[2] = {};
  machine_.memory().Read(after - 2, opcode, sizeof opcode);
  // The same hook also reports CPU exceptions, and the bytes before IP tell them apart. For INT
  // 21h at offset 0100h, IP is 0102h and the bytes at 0100h are CDh 21h, matching the vector.
  if (opcode[0] != kIntOpcode || opcode[1] != vector) {
    End(RunOutcome::End::kNotProvided,
        pcsim::Format("CPU exception %02Xh (%s) at %s ends the run: no handler is provided", vector,
                      ExceptionName(vector), Where(cs, ip).c_str()));
    return;
  }
  // In a stub, CS:IP is the stub's own address, of no use in a message, so the caller's address is
  // taken from the interrupt frame on the stack.
  const bool stub = InStubArea(after - 2);
  const uint32_t frame = (uint32_t{Reg16(UC_X86_REG_SS)} << 4) + Reg16(UC_X86_REG_SP);
  uint8_t caller[6] = {};  // IP, CS, FLAGS
  if (stub) machine_.memory().Read(frame, caller, sizeof caller);
  const std::string where = stub ? "called from " + Where(pcsim::Get16(caller + 2), pcsim::Get16(caller))
                                 : "at " + Where(cs, static_cast<uint16_t>(ip - 2));
  pit::Regs r = ReadRegs();
  uint64_t flags = 0;
  uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
  bool zero = (flags & kZeroFlag) != 0;
  std::string refused;
  const auto v = static_cast<uint8_t>(vector);
  if (!Serve(v, r, zero, refused)) {
    if (!end_) NotProvided(refused, where);
    return;
  }
  WriteRegs(r, true);
  // Carry is part of every answer, but ZF only of INT 16h; after other interrupts the caller's ZF
  // is left as it was.
  const auto with = [&](uint32_t f) {
    f = r.carry ? f | kCarryFlag : f & ~kCarryFlag;
    if (v == kKeyboardVector) f = zero ? f | kZeroFlag : f & ~kZeroFlag;
    return f;
  };
  if (stub) {
    pcsim::Put16(caller + 4, static_cast<uint16_t>(with(pcsim::Get16(caller + 4))));
    // Only the FLAGS word, four bytes into the frame, is written back; the return address stays as
    // the INT pushed it.
    machine_.memory().Write(frame + 4, caller + 4, 2);
  } else {
    flags = with(static_cast<uint32_t>(flags));
    uc_reg_write(uc_, UC_X86_REG_EFLAGS, &flags);
  }
  AfterMachineAccess();
}

bool Runner::Serve(uint8_t vector, pit::Regs& r, bool& zero, std::string& refused) {
  switch (vector) {
    case kVideoVector:
      // The name is made before the call, because the handler may change AH along with the other
      // registers.
      refused = pcsim::Format("INT 10h AH=%02Xh", r.ah());
      return bios_.Video(r);
    case kKeyboardVector:
      refused = pcsim::Format("INT 16h AH=%02Xh", r.ah());
      if (console_.terminal) blocks_ = 0;  // waiting for a key at a terminal is no runaway
      return bios_.Keyboard(r, zero);
    case kDosVector:
      switch (dos_.Call(r)) {
        case DosServices::Outcome::kDone: return true;
        case DosServices::Outcome::kExit:
          // Set directly and not through `End`, because the exit status here is the program's own
          // and not one of the runner's fixed codes.
          end_ = RunOutcome{RunOutcome::End::kExited, dos_.exit_status(), {}};
          uc_emu_stop(uc_);
          return true;
        case DosServices::Outcome::kNotProvided: refused = dos_.refused(); return false;
      }
      return false;
    default:
      // INT 15h and 1Ah reach the machine even if it has no handler for them; any other vector
      // without one is refused by its number.
      if (vector != kSystemServicesVector && vector != kTimeOfDayVector && !machine_.HasInterrupt(vector)) {
        refused = pcsim::Format("INT %02Xh", vector);
        return false;
      }
      machine_.Interrupt(vector, r);
      return true;
  }
}

uint32_t Runner::PortIn(uint16_t port, int size) {
  // The value of an access that nothing answers: all ones in its width, FFh, FFFFh or FFFFFFFFh.
  const uint32_t none = size == 4 ? 0xFFFFFFFFu : size == 2 ? 0xFFFFu : 0xFFu;
  // A device of the machine goes first; the runner's own port 92h stands in only where there is
  // none, and only for byte accesses.
  if (!machine_.io().DeviceAt(port)) {
    if (port == kFastA20Port && size == 1) return fast_a20_;
    NotProvided(pcsim::Format("port %04Xh (IN, %d bits)", port, size * 8), "at " + Here());
    return none;
  }
  const uint32_t value = size == 1 ? machine_.In8(port) : size == 2 ? machine_.In16(port) : machine_.In32(port);
  AfterMachineAccess();
  return value;
}

void Runner::PortOut(uint16_t port, int size, uint32_t value) {
  // Tested before the devices, so a byte written to an SMI port goes to the handler and not to a
  // device at the same port.
  if (size == 1 && machine_.IsSmiPort(port)) {
    // The SMI handler sees the registers as the program loaded them and may change them.
    pit::Regs r = ReadRegs();
    machine_.SoftSmi(port, r);
    // DS and ES are not written back: the handler can change the general registers only.
    WriteRegs(r, false);
  } else if (machine_.io().DeviceAt(port)) {
    if (size == 1) machine_.Out8(port, static_cast<uint8_t>(value));
    else if (size == 2) machine_.Out16(port, static_cast<uint16_t>(value));
    else machine_.Out32(port, value);
  } else if (port == kFastA20Port && size == 1) {
    // The value is kept just to be read back: after OUT 03h, IN gives 02h.
    fast_a20_ = static_cast<uint8_t>(value & ~1u);  // bit 0 would reset the machine
  } else {
    NotProvided(pcsim::Format("port %04Xh (OUT %0*Xh, %d bits)", port, size * 2, value, size * 8), "at " + Here());
    return;
  }
  AfterMachineAccess();
}

// The CPU went to fetch code where there is none of the program's: the BIOS ROM, a
// device window or the open bus. A firmware entry point is served; anything else ends
// the run.
bool Runner::FetchFault(uint64_t address) {
  for (uint32_t entry : far_entries_)
    if (entry == address) {
      // The call has been carried out in full, and `resume_` makes `Run` go on at the caller. The
      // result is false here too, since there is still no code at this address for the CPU to
      // fetch.
      FarCall();
      return false;
    }
  NotProvided(pcsim::Format("code at %05llXh", static_cast<unsigned long long>(address)), "at " + Here());
  return false;
}

// The firmware's C calling convention: the far return address on top of the stack, the
// 16-bit arguments above it, the result in AX, the caller removes the arguments.
void Runner::FarCall() {
  const uint16_t ss = Reg16(UC_X86_REG_SS), sp = Reg16(UC_X86_REG_SP);
  const auto stack_word = [&](size_t index) {
    uint8_t w[2];
    // The offset is cut to 16 bits, so the stack wraps inside its segment as on the real CPU: with
    // SP = FFFEh, word 1 is read at offset 0000h.
    machine_.memory().Read((uint32_t{ss} << 4) + static_cast<uint16_t>(sp + 2 * index), w, 2);
    return pcsim::Get16(w);
  };
  std::array<uint16_t, kFarCallArgumentWords> args{};
  // Words 0 and 1 are the return IP and CS, so the arguments start at word 2. All 16 are copied
  // whatever the function takes; those beyond its arguments are simply what the stack holds there.
  for (size_t i = 0; i < args.size(); ++i) args[i] = stack_word(2 + i);
  const uint16_t return_ip = stack_word(0), return_cs = stack_word(1);
  // The faulting fetch left CS:IP at the target of the call, so these registers name the entry
  // point.
  const uint16_t result = machine_.FarCall(pit::RealPtr{Reg16(UC_X86_REG_CS), Reg16(UC_X86_REG_IP)}, args.data(),
                                           args.size());
  SetReg16(UC_X86_REG_AX, result);
  // Drops the four bytes of the return address, as a far return does; the arguments stay for the
  // caller to remove.
  SetReg16(UC_X86_REG_SP, static_cast<uint16_t>(sp + 4));
  SetReg16(UC_X86_REG_CS, return_cs);
  SetReg16(UC_X86_REG_IP, return_ip);
  resume_ = true;
  AfterMachineAccess();
}

RunOutcome Runner::Run(const StartRegisters& start) {
  SetReg16(UC_X86_REG_CS, start.cs);
  SetReg16(UC_X86_REG_SS, start.ss);
  SetReg16(UC_X86_REG_SP, start.sp);
  SetReg16(UC_X86_REG_DS, start.ds);
  SetReg16(UC_X86_REG_ES, start.es);
  // Interrupts start enabled, and bit 1 of EFLAGS always reads as 1 on an x86.
  uint64_t flags = kInterruptFlag | kReservedFlag;
  uc_reg_write(uc_, UC_X86_REG_EFLAGS, &flags);
  // Puts the tick count into the BIOS data area before the program's first instruction can read
  // it.
  AfterMachineAccess();
  // Unicorn starts at a linear address: CS = 1000h and IP = 0100h give 10100h.
  uint64_t begin = (uint64_t{start.cs} << 4) + start.ip;
  for (;;) {
    // The two zeros mean no timeout and no instruction count; the limits of the run are kept by
    // the hooks.
    const uc_err error = uc_emu_start(uc_, begin, kNoEnd, 0, 0);
    // The order matters: a parked exception comes before an outcome, and `error` is looked at
    // last, because a served far call also comes back as a failed fetch.
    if (thrown_) std::rethrow_exception(thrown_);
    if (end_) return *end_;
    if (resume_) {
      resume_ = false;
      begin = (uint64_t{Reg16(UC_X86_REG_CS)} << 4) + Reg16(UC_X86_REG_IP);
      continue;
    }
    // Nothing asked for this stop. HLT ends emulation without an error, and no interrupt would
    // wake the CPU here, so it ends the run like a fault.
    const std::string what = error == UC_ERR_OK ? "the CPU stopped (HLT)" : std::string("the CPU stopped: ") + uc_strerror(error);
    return RunOutcome{RunOutcome::End::kNotProvided, kExitNotProvided, what + " at " + Here()};
  }
}

void Runner::OnInterrupt(uc_engine*, uint32_t vector, void* self) {
  auto* r = static_cast<Runner*>(self);
  r->Guard([&] { r->Interrupt(vector); });
}

uint32_t Runner::OnIn(uc_engine*, uint32_t port, int size, void* self) {
  auto* r = static_cast<Runner*>(self);
  // What the program reads if the guard skips the access or the access throws.
  uint32_t value = 0xFFFFFFFFu;
  r->Guard([&] { value = r->PortIn(static_cast<uint16_t>(port), size); });
  return value;
}

void Runner::OnOut(uc_engine*, uint32_t port, int size, uint32_t value, void* self) {
  auto* r = static_cast<Runner*>(self);
  r->Guard([&] { r->PortOut(static_cast<uint16_t>(port), size, value); });
}

void Runner::OnBlock(uc_engine*, uint64_t, uint32_t, void* self) {
  auto* r = static_cast<Runner*>(self);
  // The limit itself is still allowed: with 1000 blocks, the 1001st ends the run. The test of
  // `end_` keeps the message from being built again for blocks that follow an end.
  if (++r->blocks_ <= r->limits_.blocks || r->end_) return;
  r->End(RunOutcome::End::kRunaway,
         pcsim::Format("the program ran %llu blocks of instructions without ending%s (at %s)",
                       static_cast<unsigned long long>(r->limits_.blocks),
                       r->console_.terminal ? " or asking for a key" : "", r->Here().c_str()));
}

bool Runner::OnInvalidInstruction(uc_engine*, void* self) {
  auto* r = static_cast<Runner*>(self);
  r->Guard([&] {
    const uint16_t cs = r->Reg16(UC_X86_REG_CS), ip = r->Reg16(UC_X86_REG_IP);
    // The message shows four bytes from CS:IP whatever the instruction's length, as that length is
    // not known here.
    uint8_t bytes[4] = {};
    r->machine_.memory().Read((uint32_t{cs} << 4) + ip, bytes, sizeof bytes);
    r->NotProvided(pcsim::Format("the instruction %s", pcsim::HexBytes(bytes, " ").c_str()), "at " + r->Where(cs, ip));
  });
  // False tells Unicorn that the instruction was not handled, so emulation stops and `Run` finds
  // the recorded outcome.
  return false;
}

bool Runner::OnFetchFault(uc_engine*, uc_mem_type, uint64_t address, int, int64_t, void* self) {
  auto* r = static_cast<Runner*>(self);
  r->Guard([&] { r->FetchFault(address); });
  return false;
}

bool Runner::OnMemoryFault(uc_engine*, uc_mem_type type, uint64_t address, int size, int64_t, void* self) {
  auto* r = static_cast<Runner*>(self);
  r->Guard([&] {
    // `MapMemory` leaves no address below 4 GiB unmapped, and only the ROM lacks write permission,
    // so these two cases are enough.
    const char* what = type == UC_MEM_WRITE_PROT ? "a write to the BIOS ROM" : "an access past 4 GiB";
    r->NotProvided(pcsim::Format("%s (%d bytes at %llXh)", what, size, static_cast<unsigned long long>(address)),
                   "at " + r->Here());
  });
  return false;
}

uint64_t Runner::OnWindowRead(uc_engine*, uint64_t offset, unsigned size, void* window) {
  auto* w = static_cast<MachineWindow*>(window);
  uint8_t bytes[8] = {};
  w->runner->Guard([&] { w->runner->machine_.memory().Read(static_cast<uint32_t>(w->base + offset), bytes, size); });
  uint64_t value = 0;
  // Puts the bytes together with the lowest address lowest: 34h then 12h gives 1234h. If the guard
  // skips the read, the buffer is still zero and so is the value.
  for (unsigned i = 0; i < size && i < sizeof bytes; ++i) value |= uint64_t{bytes[i]} << (8 * i);
  return value;
}

void Runner::OnWindowWrite(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* window) {
  auto* w = static_cast<MachineWindow*>(window);
  uint8_t bytes[8] = {};
  for (unsigned i = 0; i < size && i < sizeof bytes; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  w->runner->Guard([&] { w->runner->machine_.memory().Write(static_cast<uint32_t>(w->base + offset), bytes, size); });
}

uint64_t Runner::OnVideoRead(uc_engine*, uint64_t offset, unsigned size, void* self) {
  auto* r = static_cast<Runner*>(self);
  uint32_t value = 0;
  // The mapping starts at B8000h, so the offset is already the one `ReadVideo` expects.
  r->Guard([&] { value = r->bios_.ReadVideo(static_cast<uint32_t>(offset), size); });
  return value;
}

void Runner::OnVideoWrite(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* self) {
  auto* r = static_cast<Runner*>(self);
  r->Guard([&] { r->bios_.WriteVideo(static_cast<uint32_t>(offset), size, static_cast<uint32_t>(value)); });
}

}  // namespace

// A command tail that cannot be built, a program that cannot be loaded or an emulator that cannot
// be set up is thrown as an exception. What stops the program once it runs, such as a service that
// is not provided, comes back as a `RunOutcome`.
RunOutcome RunProgram(pcsim::Machine& machine, const MzExecutable& exe, const std::string& program_path,
                      const std::vector<std::string>& args, const ProgramConsole& console, const RunLimits& limits) {
  std::string error;
  const std::optional<std::string> tail = CommandTail(args, error);
  if (!tail) throw std::runtime_error(error);
  // The program is written into the same bytes that the runner maps into the CPU by pointer, so no
  // further copy is needed before it runs.
  const std::optional<StartRegisters> start = LoadProgram(
      std::span<uint8_t>(machine.conventional().data(), machine.conventional().size()), exe, program_path, *tail, error);
  if (!start) throw std::runtime_error(error);
  Runner runner(machine, console, limits);
  return runner.Run(*start);
}

}  // namespace dos_runner
