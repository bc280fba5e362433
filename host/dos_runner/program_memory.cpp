#include "host/dos_runner/program_memory.h"

#include <algorithm>
#include <cstring>

#include "host/dos_runner/bios_data_area.h"
#include "pcsim/devices/system_timer.h"
#include "pcsim/little_endian.h"

namespace dos_runner {

namespace {

constexpr uint8_t kIntOpcode = 0xCD;
constexpr uint8_t kIretOpcode = 0xCF;
constexpr uint8_t kRetfOpcode = 0xCB;
constexpr uint32_t kParagraph = 16;

constexpr uint16_t kColorCrtc = 0x3D4;

// PSP fields.
constexpr uint32_t kPspMemoryTop = 0x02;
constexpr uint32_t kPspParent = 0x16;
constexpr uint32_t kPspEnvironment = 0x2C;
constexpr uint32_t kPspDosCall = 0x50;
constexpr uint32_t kPspFcb1 = 0x5C;
constexpr uint32_t kPspFcb2 = 0x6C;
constexpr uint32_t kFcbNameLength = 11;
constexpr uint32_t kPspTail = 0x80;
constexpr uint32_t kPspSize = 0x100;

// The environment: COMSPEC, the empty string that ends the variables, a count of one
// and the program's path.
constexpr char kEnvironment[] = "COMSPEC=C:\\COMMAND.COM";
constexpr uint32_t kEnvironmentSize = (kPspSegment - kEnvironmentSegment) * kParagraph;

// A tick is 65536 clocks of the timer; the count goes back to 0 after 1800B0h ticks.
constexpr uint64_t kTicksPerDay = 0x1800B0;

uint64_t Ticks(uint64_t ns) { return pcsim::PitClocksIn(ns) / 65536; }

void InitVectorTable(std::span<uint8_t> memory) {
  for (int v = 0; v < 256; ++v) {
    const uint32_t stub = StubAddress(static_cast<uint8_t>(v));
    memory[stub] = kIntOpcode;
    memory[stub + 1] = static_cast<uint8_t>(v);
    memory[stub + 2] = kIretOpcode;
    pcsim::Put16(&memory[v * 4u], static_cast<uint16_t>(stub - (uint32_t{kStubSegment} << 4)));
    pcsim::Put16(&memory[v * 4u + 2], kStubSegment);
  }
}

void InitBiosDataArea(std::span<uint8_t> memory) {
  using namespace bda;
  uint8_t* m = memory.data();
  pcsim::Put16(m + kMemorySizeKib, static_cast<uint16_t>(memory.size() / 1024));
  m[kVideoMode] = kColorTextMode;
  pcsim::Put16(m + kScreenColumns, 80);
  pcsim::Put16(m + kPageSize, 0x1000);
  pcsim::Put16(m + kPageStart, 0);
  std::memset(m + kCursorPositions, 0, 16);  // every page's cursor at the top left
  pcsim::Put16(m + kCursorShape, kUnderlineCursor);
  m[kActivePage] = 0;
  pcsim::Put16(m + kCrtcPort, kColorCrtc);
  m[kScreenRowsLess1] = 24;
  pcsim::Put16(m + kCharacterHeight, 16);
  pcsim::Put16(m + kKeyboardBufferStart, pcsim::kKeyboardBufferStart);
  pcsim::Put16(m + kKeyboardBufferEnd, pcsim::kKeyboardBufferEnd);
  // A board that fills the keyboard buffer (keys typed ahead) has set head and tail.
  if (pcsim::Get16(m + kKeyboardHead) == 0 && pcsim::Get16(m + kKeyboardTail) == 0) {
    pcsim::Put16(m + kKeyboardHead, pcsim::kKeyboardBufferStart);
    pcsim::Put16(m + kKeyboardTail, pcsim::kKeyboardBufferStart);
  }
}

void InitEnvironment(std::span<uint8_t> memory, const std::string& program_path) {
  uint8_t* env = memory.data() + (uint32_t{kEnvironmentSegment} << 4);
  std::memset(env, 0, kEnvironmentSize);
  size_t at = sizeof kEnvironment;  // the variable with its zero
  env[at++] = 0;                    // the empty string that ends the variables
  pcsim::Put16(env + at, 1);
  at += 2;
  const size_t room = kEnvironmentSize - at - 1;
  std::memcpy(env + at, program_path.data(), std::min(program_path.size(), room));
  std::memcpy(env, kEnvironment, sizeof kEnvironment);
}

void InitPsp(std::span<uint8_t> memory, uint16_t memory_top, const std::string& tail) {
  uint8_t* psp = memory.data() + (uint32_t{kPspSegment} << 4);
  std::memset(psp, 0, kPspSize);
  psp[0] = kIntOpcode;
  psp[1] = 0x20;
  pcsim::Put16(psp + kPspMemoryTop, memory_top);
  pcsim::Put16(psp + kPspParent, kPspSegment);
  pcsim::Put16(psp + kPspEnvironment, kEnvironmentSegment);
  psp[kPspDosCall] = kIntOpcode;
  psp[kPspDosCall + 1] = 0x21;
  psp[kPspDosCall + 2] = kRetfOpcode;
  std::memset(psp + kPspFcb1 + 1, ' ', kFcbNameLength);
  std::memset(psp + kPspFcb2 + 1, ' ', kFcbNameLength);
  psp[kPspTail] = static_cast<uint8_t>(tail.size());
  std::memcpy(psp + kPspTail + 1, tail.data(), tail.size());
  psp[kPspTail + 1 + tail.size()] = '\r';
}

}  // namespace

std::optional<std::string> CommandTail(const std::vector<std::string>& args, std::string& error) {
  std::string tail;
  for (const std::string& arg : args) {
    if (arg.find_first_of("\"\r") != std::string::npos) {
      error = "an argument with a double quote or a CR cannot be passed in a DOS command tail";
      return std::nullopt;
    }
    const bool quoted = arg.empty() || arg.find_first_of(" \t") != std::string::npos;
    tail += ' ';
    tail += quoted ? '"' + arg + '"' : arg;
  }
  if (tail.size() > kMaxTailLength) {
    error = "the arguments make a command tail of " + std::to_string(tail.size()) + " characters; DOS passes at most " +
            std::to_string(kMaxTailLength);
    return std::nullopt;
  }
  return tail;
}

namespace {
// The paragraph past the memory `exe` gets.
uint32_t MemoryTop(const MzExecutable& exe) {
  const uint32_t module_paragraphs = static_cast<uint32_t>((exe.load_module.size() + kParagraph - 1) / kParagraph);
  return kLoadSegment + module_paragraphs + exe.min_extra_paragraphs;
}
}  // namespace

bool FitsConventionalMemory(const MzExecutable& exe, std::string& error) {
  const uint32_t top = MemoryTop(exe);
  if (top <= kMemoryTopSegment) return true;
  error = "the program needs " + std::to_string((top - kLoadSegment) * kParagraph / 1024) +
          " KiB of conventional memory; a program gets " +
          std::to_string((kMemoryTopSegment - kLoadSegment) * kParagraph / 1024);
  return false;
}

std::optional<StartRegisters> LoadProgram(std::span<uint8_t> memory, const MzExecutable& exe,
                                          const std::string& program_path, const std::string& tail,
                                          std::string& error) {
  if (!FitsConventionalMemory(exe, error)) return std::nullopt;
  if (memory.size() < (uint32_t{kMemoryTopSegment} << 4)) {
    error = "the machine has less than 640 KiB of conventional memory";
    return std::nullopt;
  }
  const uint32_t top = MemoryTop(exe);
  InitVectorTable(memory);
  InitBiosDataArea(memory);
  InitEnvironment(memory, program_path);
  InitPsp(memory, static_cast<uint16_t>(top), tail);
  const uint32_t load = uint32_t{kLoadSegment} << 4;
  std::memcpy(memory.data() + load, exe.load_module.data(), exe.load_module.size());
  for (const MzRelocation& r : exe.relocations) {
    uint8_t* at = memory.data() + load + uint32_t{r.segment} * kParagraph + r.offset;
    pcsim::Put16(at, static_cast<uint16_t>(pcsim::Get16(at) + kLoadSegment));
  }
  return StartRegisters{static_cast<uint16_t>(kLoadSegment + exe.cs), exe.ip,
                        static_cast<uint16_t>(kLoadSegment + exe.ss), exe.sp, kPspSegment, kPspSegment};
}

void SetTickCount(std::span<uint8_t> memory, uint64_t start_ns, uint64_t ns) {
  const uint64_t ticks = Ticks(ns);
  pcsim::Put32(memory.data() + bda::kTickCount, static_cast<uint32_t>(ticks % kTicksPerDay));
  memory[bda::kMidnightFlag] = ticks / kTicksPerDay != Ticks(start_ns) / kTicksPerDay ? 1 : 0;
}

}  // namespace dos_runner
