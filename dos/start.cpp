// Start-up of every DOS executable of the project (small model: one code segment, one
// 64 KiB data segment that also holds the stack). DOS enters at CS:0000 with DS = ES = the
// program segment prefix and SS:SP as the MZ header sets them: SS is the data segment, so
// DS and ES are taken from SS and no segment relocation is needed.
#include <cstdint>

#include "common/firmware.h"
#include "dos/command_tail.h"
#include "dos/program.h"
#include "dos/pc_services.h"
#include "dos/real_mode.h"

extern "C" {
// From the linker script.
extern char __stack_bottom[];
extern void (*__init_array_start[])();
extern void (*__init_array_end[])();
[[noreturn]] void DosStart(uint32_t psp_segment);
}

asm(R"(
        .section .start, "ax"
        .globl  _start
_start:
        .code16
        # An 8086 keeps FLAGS bits 12-15 set; a 286 in real mode keeps 12-14 clear. Only
        # 16-bit instructions until the CPU is known; FLAGS are put back afterwards.
        pushf
        pushf
        popw    %ax
        andw    $0x0FFF, %ax
        pushw   %ax
        popf
        pushf
        popw    %ax
        andw    $0xF000, %ax
        cmpw    $0xF000, %ax
        je      .Lno386
        smsw    %ax                     # protected mode: a 386 in virtual-8086 mode
        testb   $1, %al
        jnz     .Lcpu_ok
        movw    $0x7000, %ax
        pushw   %ax
        popf
        pushf
        popw    %ax
        testw   $0x7000, %ax
        jz      .Lno386
.Lcpu_ok:
        popf
        .code16gcc
        movw    %es, %bx                # the program segment prefix
        movw    %ss, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movl    $__stack_top, %esp      # upper half of ESP zero: compiled code addresses with ESP
        xorl    %ebp, %ebp
        movl    $__bss_start, %edi
        movl    $__bss_end, %ecx
        subl    %edi, %ecx
        xorl    %eax, %eax
        cld
        rep stosb %al, %es:(%edi)
        movzwl  %bx, %ebx
        pushl   %ebx
        calll   DosStart
.Lno386:
        .code16
        pushw   %cs
        popw    %ds
        movw    $.Lno386_text, %dx
        movb    $0x09, %ah
        int     $0x21
        movw    $0x4CFF, %ax
        int     $0x21
.Lno386_text:
        .ascii  "This program needs an 80386 or later.\r\n$"
        .code16gcc
        .text
)");

namespace dos {

namespace {

constexpr uint8_t kSetVector = 0x25;
constexpr uint8_t kTerminate = 0x4C;
constexpr uint8_t kWriteHandle = 0x40;
constexpr uint16_t kStandardError = 2;

constexpr uint16_t kPspTail = 0x80;
constexpr uint16_t kPspEnvironment = 0x2C;
constexpr size_t kProgramPathCapacity = 80;
constexpr uint32_t kEnvironmentScanLimit = 0x8000;  // DOS keeps an environment below 32 KiB

// The lowest words of the stack: a run that overwrote them has run out of stack.
constexpr uint32_t kStackGuard = 0x5354434Bu;
constexpr int kStackGuardWords = 4;
constexpr char kStackOverflowText[] = "\r\nStack overflow!\r\n";

uint16_t psp_segment;
Arguments arguments;
char program_path[kProgramPathCapacity + 1];

uint32_t* StackGuard() { return reinterpret_cast<uint32_t*>(__stack_bottom); }

void SetVector(uint8_t vector, pit::RealPtr handler) {
  pit::Regs r;
  r.set_ah(kSetVector);
  r.set_al(vector);
  r.ds = handler.segment;
  r.es = DataSegment();
  r.set_dx(handler.offset);
  CallInterrupt(kDosVector, r);
}

// The program's path follows the environment strings (DOS 3 and later): after the empty
// string that ends them, a word count, then the path.
void ReadProgramPath() {
  const uint16_t env = FarPeek16(psp_segment, kPspEnvironment);
  program_path[0] = '\0';
  if (env == 0) return;
  uint32_t p = 0;
  while (p + 1 < kEnvironmentScanLimit && FarPeek16(env, static_cast<uint16_t>(p)) != 0) ++p;
  p += 2;
  if (p + 2 >= kEnvironmentScanLimit || FarPeek16(env, static_cast<uint16_t>(p)) == 0) return;
  p += 2;
  size_t n = 0;
  for (; n < kProgramPathCapacity && p + n < kEnvironmentScanLimit; ++n) {
    const char c = static_cast<char>(FarPeek8(env, static_cast<uint16_t>(p + n)));
    if (c == '\0') break;
    program_path[n] = c;
  }
  program_path[n] = '\0';
}

void WriteStandardError(const char* text, uint16_t length) {
  pit::Regs r;
  r.set_ah(kWriteHandle);
  r.set_bx(kStandardError);
  r.set_cx(length);
  r.ds = r.es = DataSegment();
  r.set_dx(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(text)));
  CallInterrupt(kDosVector, r);
}

}  // namespace

void Exit(int status) {
  for (int i = 0; i < kStackGuardWords; ++i) {
    if (StackGuard()[i] != kStackGuard) {
      WriteStandardError(kStackOverflowText, sizeof kStackOverflowText - 1);
      break;
    }
  }
  pit::Regs r;
  r.set_ah(kTerminate);
  r.set_al(static_cast<uint8_t>(status));
  CallInterrupt(kDosVector, r);
  for (;;) {
  }
}

}  // namespace dos

extern "C" void DosStart(uint32_t psp) {
  using namespace dos;
  psp_segment = static_cast<uint16_t>(psp);
  for (int i = 0; i < kStackGuardWords; ++i) StackGuard()[i] = kStackGuard;
  for (auto* init = __init_array_start; init != __init_array_end; ++init) (*init)();
  // Ctrl-C must not end a tool halfway through a flash write or with the keyboard
  // interface switched off; DOS restores both vectors from the PSP when the program ends.
  SetVector(kBreakVector, IgnoreBreakHandler());
  SetVector(kCriticalErrorVector, FailCriticalErrorHandler());

  char tail[kTailCapacity];
  const uint8_t length = FarPeek8(psp_segment, kPspTail);
  FarRead(psp_segment, kPspTail + 1, tail, length < kTailCapacity ? length : kTailCapacity);
  ReadProgramPath();
  SplitCommandTail(tail, length, program_path, arguments);
  Exit(DosProgramMain(arguments.argc, arguments.argv));
}
