/*
 * Carries control and data between the 32-bit compiled code and the real-mode world of BIOS, DOS
 * and firmware. The C++ functions at the end are thin wrappers around the assembly routines, which
 * load the CPU registers from a pit::Regs, transfer control and store the registers back. SS is
 * the anchor throughout: it equals the program's data segment, so Regs and saved values stay
 * reachable after DS and ES have changed. dos_far_call_sp is a single slot, so one far call must
 * return before another starts.
 */
#include "dos/real_mode.h"

#include <cstddef>

namespace dos {

// The assembly below addresses these fields by offset.
static_assert(offsetof(pit::Regs, eax) == 0 && offsetof(pit::Regs, ebx) == 4 &&
              offsetof(pit::Regs, ecx) == 8 && offsetof(pit::Regs, edx) == 12 &&
              offsetof(pit::Regs, esi) == 16 && offsetof(pit::Regs, edi) == 20 &&
              offsetof(pit::Regs, ds) == 24 && offsetof(pit::Regs, es) == 26 &&
              offsetof(pit::Regs, carry) == 28 && sizeof(pit::Regs) >= 30);

extern "C" {
// Reads the handler's address from the vector table at 0000:vector*4 (54h for vector 15h) and
// enters it by a far call with FLAGS pushed first, so the handler's IRET finds the frame of a real
// INT. FLAGS are pushed before CLI, so that IRET brings back the caller's interrupt flag. Returns
// the FLAGS the handler left, zero-extended. DS and ES are loaded from regs and stored back, but
// regs.carry is only read: the caller must derive it from the result.
uint32_t dos_call_interrupt(uint32_t vector, pit::Regs* regs);
// Copies the image below SP and executes RETF, which pops the first two words as the entry address
// and leaves the return address and arguments on the stack. On return DS is reloaded from SS
// before dos_far_call_sp can be read. SP comes from that variable, so it does not matter whether
// the entry removed its arguments. Returns AX zero-extended.
uint32_t dos_call_far_image(const uint16_t* image, uint32_t words);
// A port up to FFh is written into the OUT instruction itself, so the SMI handler sees every
// general register as regs gave it. A higher port needs DX, which then holds the port instead of
// the low word of regs.edx, and that value is stored back. DS, ES and regs.carry take no part.
void dos_soft_smi(pit::Regs* regs, uint32_t port);
// Interrupts stay off from before the mode switch until the copy ends: a handler could not run in
// protected mode with real-mode vectors, and one that reloaded FS would move its base. The
// previous GDTR is saved on the stack and put back, and POPFL restores the caller's interrupt
// flag.
void dos_flat_copy(const uint8_t* gdtr, uint32_t address, void* dest, uint32_t length);
// Labels in the assembly, declared as arrays so that the bare name is the address. Nothing is read
// through them.
extern char dos_far_call_return[];
extern char dos_ignore_break[];
extern char dos_fail_critical_error[];
// SP of the caller of dos_call_far_image while the firmware runs: the firmware may change
// every register but SS.
uint32_t dos_far_call_sp;
}

// Arguments of the routines sit above the return address (4 bytes: the compiled code
// calls with 32-bit CALL) and the registers each routine saves.
asm(R"(
        .text

# EAX-EDI from and to the pit::Regs at (%ebp), which is SS-relative.
        .macro  load_general_registers
        movl    0(%ebp), %eax
        movl    4(%ebp), %ebx
        movl    8(%ebp), %ecx
        movl    12(%ebp), %edx
        movl    16(%ebp), %esi
        movl    20(%ebp), %edi
        .endm
        .macro  store_general_registers
        movl    %eax, 0(%ebp)
        movl    %ebx, 4(%ebp)
        movl    %ecx, 8(%ebp)
        movl    %edx, 12(%ebp)
        movl    %esi, 16(%ebp)
        movl    %edi, 20(%ebp)
        .endm

# What the compiled caller keeps in registers, and the segment registers (24 bytes).
        .macro  save_registers
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        .endm
        .macro  restore_registers
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        .endm

# uint32_t dos_call_interrupt(uint32_t vector, pit::Regs* regs)
        .globl  dos_call_interrupt
dos_call_interrupt:
        save_registers                  # 24 bytes
        movzbl  28(%esp), %ebx          # vector
        shll    $2, %ebx
        xorw    %ax, %ax
        movw    %ax, %fs
        pushl   %fs:(%ebx)              # the handler's far address from the vector table
        movl    36(%esp), %ebp          # regs (SS-relative from here on, SS = old DS)
        load_general_registers
        movw    26(%ebp), %es
        movw    24(%ebp), %ds
        btw     $0, 28(%ebp)            # CF = regs.carry
        pushfw                          # the frame INT builds: FLAGS, CS, IP
        cli
        lcallw  *%ss:2(%esp)
        pushfw
        pushl   %eax                    # the handler may have changed EBP: regs again
        movl    42(%esp), %ebp
        popl    %eax
        store_general_registers
        movw    %ds, 24(%ebp)
        movw    %es, 26(%ebp)
        popw    %ax
        movzwl  %ax, %eax
        addl    $4, %esp
        restore_registers
        cld
        retl

# uint32_t dos_call_far_image(const uint16_t* image, uint32_t words)
        .globl  dos_call_far_image
dos_call_far_image:
        save_registers                  # 24 bytes
        movl    28(%esp), %esi          # image
        movl    32(%esp), %ecx          # words
        movl    %esp, dos_far_call_sp
        shll    $1, %ecx
        subl    %ecx, %esp
        movl    %esp, %edi
        cld
        rep movsb (%esi), %es:(%edi)
        lretw                           # into the entry, with the return address on top
        .globl  dos_far_call_return
dos_far_call_return:
        movw    %ss, %bx
        movw    %bx, %ds
        movl    dos_far_call_sp, %esp
        restore_registers
        movzwl  %ax, %eax
        cld
        retl

# void dos_soft_smi(pit::Regs* regs, uint32_t port)
        .globl  dos_soft_smi
dos_soft_smi:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    20(%esp), %ebp          # regs
        movl    24(%esp), %eax          # port
        movb    %al, %cs:dos_smi_port   # the immediate of the OUT below
        jmp     1f                      # a jump after the write: no stale prefetch
1:      load_general_registers
        cmpl    $0xFF, 24(%esp)
        ja      2f
        .byte   0xE6                    # OUT imm8, AL
dos_smi_port:
        .byte   0xB2
        jmp     3f
2:      movw    24(%esp), %dx
        outb    %al, %dx
3:      pushl   %eax
        movl    24(%esp), %ebp          # regs again
        popl    %eax
        store_general_registers
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        cld
        retl

# void dos_flat_copy(const uint8_t* gdtr, uint32_t address, void* dest, uint32_t length)
        .globl  dos_flat_copy
dos_flat_copy:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushw   %fs
        pushfl
        subl    $8, %esp
        cli
        sgdtl   (%esp)                  # the GDTR in use, put back at the end
        movl    34(%esp), %ebx          # gdtr
        lgdtl   (%ebx)
        movl    %cr0, %eax
        orb     $1, %al
        movl    %eax, %cr0              # protected mode, for two instructions
        jmp     1f
1:      movw    $8, %bx
        movw    %bx, %fs                # base 0, limit 4 GiB
        andb    $0xFE, %al
        movl    %eax, %cr0              # real mode; FS keeps its flat limit
        jmp     2f
2:      movl    38(%esp), %esi          # address
        movl    42(%esp), %edi          # dest
        movl    46(%esp), %ecx          # length
        cld
        rep movsb %fs:(%esi), %es:(%edi)
        lgdtl   (%esp)
        addl    $8, %esp
        popfl
        popw    %fs
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl

# Ctrl-C (INT 23h): IRET tells DOS to go on.
        .globl  dos_ignore_break
dos_ignore_break:
        iretw

# Critical error (INT 24h): AL = 3, fail the DOS call.
        .globl  dos_fail_critical_error
dos_fail_critical_error:
        movb    $3, %al
        iretw
)");

namespace {
// Turns a label's near address into the segment:offset form that real-mode code needs. The label
// must lie in the program's code segment, since only 16 bits of offset are kept.
pit::RealPtr CodeAddress(const char* label) {
  return pit::RealPtr{CodeSegment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(label))};
}
}  // namespace

// Reads through FS, so DS and ES keep addressing the program's own data; FS still holds `segment`
// afterwards. The real-mode limit applies even with 32-bit offsets: offset + length must not pass
// 10000h. Length 0 copies nothing.
void FarRead(uint16_t segment, uint16_t offset, void* dest, uint32_t length) {
  uint32_t from = offset;
  auto to = reinterpret_cast<uintptr_t>(dest);
  // The three registers are in-out operands because REP MOVSB advances both pointers and counts
  // ECX down to 0.
  asm volatile("movw %w3, %%fs\n\tcld\n\trep movsb %%fs:(%%esi), %%es:(%%edi)"
               : "+S"(from), "+D"(to), "+c"(length)
               : "r"(segment)
               : "memory");
}

// The destination of MOVSB is fixed to ES:EDI and cannot be overridden, so ES is borrowed for the
// copy and put back, as compiled string operations expect it to address the program's data.
void FarWrite(uint16_t segment, uint16_t offset, const void* source, uint32_t length) {
  auto from = reinterpret_cast<uintptr_t>(source);
  uint32_t to = offset;
  asm volatile("pushw %%es\n\tmovw %w3, %%es\n\tcld\n\trep movsb (%%esi), %%es:(%%edi)\n\tpopw %%es"
               : "+S"(from), "+D"(to), "+c"(length)
               : "r"(segment)
               : "memory");
}

// Updates regs in place except for carry. The caller takes that from bit 0 of the returned FLAGS,
// as DosFirmware::Interrupt does.
uint32_t CallInterrupt(uint8_t vector, pit::Regs& regs) {
  return dos_call_interrupt(vector, &regs);
}

// The image must start with the four address words BuildFarCallStack lays down. A count of 0, its
// sign of refusal, must not get here, because RETF would then pop the saved registers as an
// address.
uint16_t CallFarImage(const uint16_t* image, size_t words) {
  return static_cast<uint16_t>(dos_call_far_image(image, static_cast<uint32_t>(words)));
}

// Belongs in words 2 and 3 of the image, so that the entry's own RETF lands on the code that
// restores SP and the registers.
pit::RealPtr FarCallReturnAddress() { return CodeAddress(dos_far_call_return); }

void SoftSmiOut(uint16_t port, pit::Regs& regs) { dos_soft_smi(&regs, port); }

bool InVirtual86Mode() {
  uint16_t msw;
  // SMSW gives the low word of CR0, whose bit 0 is protection enable. A real-mode program sees it
  // set only when running in virtual-8086 mode. Unlike a MOV from CR0, SMSW is not privileged and
  // does not fault there.
  asm volatile("smsw %0" : "=r"(msw));
  return (msw & 1) != 0;
}

// Must not be called in virtual-8086 mode, where the switch through CR0 is not permitted;
// DosFirmware::ReadFlat takes the block move there. The table behind gdtr needs the flat data
// descriptor at selector 8, as BuildFlatGdt places it. Interrupts are off for the whole length, so
// callers keep it to one small piece.
void FlatCopy(const uint8_t (&gdtr)[6], uint32_t address, void* dest, uint32_t length) {
  dos_flat_copy(gdtr, address, dest, length);
}

pit::RealPtr IgnoreBreakHandler() { return CodeAddress(dos_ignore_break); }
// With this handler a disk error comes back to the program as a failed DOS call instead of a
// prompt to the user.
pit::RealPtr FailCriticalErrorHandler() { return CodeAddress(dos_fail_critical_error); }

}  // namespace dos
