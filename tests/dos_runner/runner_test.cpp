// The DOS runner on small real-mode programs: what it provides (the exit status, flags
// through the vector table, the board's BIOS, standard output) and how it ends a program
// that uses what it does not provide or runs away.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/dos_runner/dos_runner.h"
#include "host/dos_runner/mz_executable.h"
#include "host/dos_runner/program_memory.h"
#include "host/key_source.h"
#include "host/posix_files.h"
#include "host/screen_console.h"
#include "host/std_out.h"
#include "host/virtual_screen.h"
#include "pcsim/machine.h"
#include "pcsim/machine_dir.h"
#include "pcsim/show_format.h"
#include "tests/support/param_name.h"
#include "tests/support/tool_run.h"

namespace {

using dos_runner::RunOutcome;

// A program of `code` at CS:0000, its stack in the paragraphs after it.
dos_runner::MzExecutable Program(std::vector<uint8_t> code) {
  dos_runner::MzExecutable exe;
  exe.load_module = std::move(code);
  exe.load_module.resize(0x100, 0x90);
  exe.ss = 0x10;
  exe.sp = 0x200;
  exe.min_extra_paragraphs = 0x20;
  return exe;
}

struct Bench {
  explicit Bench(const std::string& preset = "bare-pc") : machine(pcsim::MachineFromPreset(preset)) {
    machine->StartRun();
  }
  RunOutcome Go(std::vector<uint8_t> code, dos_runner::RunLimits limits = {}) {
    const dos_runner::ProgramConsole console{screen_console, out, files, -1, false};
    return dos_runner::RunProgram(*machine, Program(std::move(code)), "C:\\TEST.EXE", {}, console, limits);
  }
  std::unique_ptr<pcsim::Machine> machine;
  pit_test::TempDir dir;
  host::VirtualScreen screen;
  host::QueueKeySource keys;
  host::ScreenConsole screen_console{screen, keys};
  host::CapturedStdOut out;
  host::PosixFiles files{dir.path()};
};

TEST(DosRunnerTest, TheProgramsExitStatusEndsTheRun) {
  Bench run;
  const RunOutcome outcome = run.Go({0xB8, 0x2A, 0x4C, 0xCD, 0x21});  // mov ax,4C2Ah; int 21h
  EXPECT_EQ(outcome.end, RunOutcome::End::kExited);
  EXPECT_EQ(outcome.status, 42);
}

// A call through the vector table as the DOS layer makes it (PUSHF, CALL FAR [vector]): the
// stub's IRET brings back the carry the service set, and AX its status.
TEST(DosRunnerTest, ServicesCalledThroughTheVectorTableReturnTheirCarry) {
  Bench run;
  const std::vector<uint8_t> code = {
      0x31, 0xC0, 0x8E, 0xC0,              // xor ax,ax; mov es,ax
      0xB8, 0x99, 0x12,                    // mov ax,1299h (no function of the BIOS)
      0xF8,                                // clc
      0x9C,                                // pushf
      0x26, 0xFF, 0x1E, 0x54, 0x00,        // call far es:[0054h] (INT 15h)
      0x73, 0x05,                          // jnc ok
      0x88, 0xE0,                          // mov al,ah
      0xB4, 0x4C, 0xCD, 0x21,              // mov ah,4Ch; int 21h
      0xB8, 0x00, 0x4C, 0xCD, 0x21,        // ok: exit 0
  };
  const RunOutcome outcome = run.Go(code);
  EXPECT_EQ(outcome.end, RunOutcome::End::kExited) << outcome.message;
  EXPECT_EQ(outcome.status, pcsim::kUnsupportedFunction);
}

TEST(DosRunnerTest, StandardOutputIsDosHandleOne) {
  Bench run;
  const std::vector<uint8_t> code = {
      0x0E, 0x1F,                          // push cs; pop ds
      0xB4, 0x40, 0xBB, 0x01, 0x00,        // mov ah,40h; mov bx,1
      0xB9, 0x03, 0x00, 0xBA, 0x14, 0x00,  // mov cx,3; mov dx,text
      0xCD, 0x21,                          // int 21h
      0xB8, 0x00, 0x4C, 0xCD, 0x21,        // exit 0
      'o', 'k', '\n',                      // text (offset 14h)
  };
  EXPECT_EQ(run.Go(code).status, 0);
  EXPECT_EQ(run.out.text(), "ok\n");
}

// AH=5Ah in the current directory: a new file under a name DOS makes up, appended to the
// path; a name that is taken already (here by a link) is passed over, never written through.
TEST(DosRunnerTest, ATemporaryFileGetsANameNoEntryHas) {
  Bench run;
  pit_test::TempDir other;
  other.Write("victim", "keep");
  std::filesystem::create_symlink(other.path() / "victim", run.dir.path() / "00000000");
  std::vector<uint8_t> code = {
      0x0E, 0x1F,                          // push cs; pop ds
      0xB4, 0x5A, 0x31, 0xC9,              // mov ah,5Ah; xor cx,cx
      0xBA, 0x24, 0x00,                    // mov dx,path
      0xCD, 0x21,                          // int 21h
      0x72, 0x12,                          // jc fail
      0xB4, 0x40, 0xBB, 0x01, 0x00,        // mov ah,40h; mov bx,1
      0xB9, 0x0A, 0x00, 0xBA, 0x24, 0x00,  // mov cx,10; mov dx,path
      0xCD, 0x21,                          // int 21h
      0xB8, 0x00, 0x4C, 0xCD, 0x21,        // exit 0
      0xB8, 0x01, 0x4C, 0xCD, 0x21,        // fail: exit 1
      '.', '\\', 0,                        // path (offset 24h), then room for the name
  };
  code.resize(code.size() + 13, 0);
  EXPECT_EQ(run.Go(code).status, 0);
  EXPECT_EQ(run.out.text(), ".\\00000001");
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(run.dir.path() / "00000001")));
  EXPECT_EQ(other.Read("victim"), "keep");
}

struct Refusal {
  const char* name;
  std::vector<uint8_t> code;
  RunOutcome::End end;
  const char* says;  // a part of the message
  dos_runner::RunLimits limits = {};
  const char* where = nullptr;  // CS:IP of the message; the program's code segment when null
};

void PrintTo(const Refusal& r, std::ostream* out) { *out << r.name; }

class DosRunnerRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(DosRunnerRefusalTest, EndsTheRunNamingWhatAndWhere) {
  Bench run;
  const Refusal& r = GetParam();
  const RunOutcome outcome = run.Go(r.code, r.limits);
  EXPECT_EQ(outcome.end, r.end);
  EXPECT_EQ(outcome.status, r.end == RunOutcome::End::kRunaway ? dos_runner::kExitRunaway
                                                                : dos_runner::kExitNotProvided);
  EXPECT_NE(outcome.message.find(r.says), std::string::npos) << outcome.message;
  // Where: the program's code segment, right after the PSP, unless the row says otherwise.
  const std::string where = r.where ? r.where : pcsim::Format("%04X:", dos_runner::kLoadSegment);
  EXPECT_NE(outcome.message.find(where), std::string::npos) << outcome.message;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, DosRunnerRefusalTest,
    ::testing::Values(
        Refusal{"interrupt", {0xB4, 0x02, 0xCD, 0x13}, RunOutcome::End::kNotProvided, "INT 13h is not provided"},
        Refusal{"dos_function", {0xB4, 0x30, 0xCD, 0x21}, RunOutcome::End::kNotProvided, "INT 21h AH=30h is not provided"},
        Refusal{"video_function", {0xB4, 0x0F, 0xCD, 0x10}, RunOutcome::End::kNotProvided, "INT 10h AH=0Fh"},
        Refusal{"port", {0xE4, 0x99}, RunOutcome::End::kNotProvided, "port 0099h (IN, 8 bits)"},
        Refusal{"instruction", {0x0F, 0xFF}, RunOutcome::End::kNotProvided, "0F FF"},
        Refusal{"jump_into_the_rom", {0xEA, 0x34, 0x12, 0x00, 0xF0}, RunOutcome::End::kNotProvided, "code at F1234h",
                {}, "F000:1234"},
        Refusal{"halt", {0xF4}, RunOutcome::End::kNotProvided, "HLT"},
        Refusal{"temporary_file_elsewhere",
                {0x0E, 0x1F, 0xB4, 0x5A, 0x31, 0xC9, 0xBA, 0x0D, 0x00, 0xCD, 0x21, 0xEB, 0xFE, 'C', ':', '\\', 0},
                RunOutcome::End::kNotProvided, "INT 21h AH=5Ah in a directory other than the current one"},
        Refusal{"divide_error", {0x31, 0xC9, 0xF6, 0xF1}, RunOutcome::End::kNotProvided, "CPU exception 00h"},
        Refusal{"loop", {0xEB, 0xFE}, RunOutcome::End::kRunaway, "blocks of instructions", {.blocks = 100000}},
        Refusal{"polling", {0xE4, 0x61, 0xEB, 0xFC}, RunOutcome::End::kRunaway, "seconds of machine time",
                {.machine_ns = 10'000'000}}),
    pit_test::NameFrom<&Refusal::name>());

TEST(DosRunnerTest, TheCommandTailCarriesTheArgumentsAsDosSplitsThem) {
  std::string error;
  EXPECT_EQ(dos_runner::CommandTail({"/SN", "a b", ""}, error), " /SN \"a b\" \"\"");
  EXPECT_FALSE(dos_runner::CommandTail({"say \"x\""}, error));
  EXPECT_FALSE(dos_runner::CommandTail({std::string(126, 'x')}, error));  // 127 with its blank
  EXPECT_TRUE(dos_runner::CommandTail({std::string(125, 'x')}, error));
}

struct BrokenHeader {
  const char* name;
  size_t at;
  uint16_t value;
};

void PrintTo(const BrokenHeader& b, std::ostream* out) { *out << b.name; }

class MzHeaderTest : public ::testing::TestWithParam<BrokenHeader> {};

// A header naming bytes the file does not have is refused before anything is loaded.
TEST_P(MzHeaderTest, RefusesAHeaderThatDoesNotFitTheFile) {
  std::vector<uint8_t> file(0x200, 0);
  const auto put = [&](size_t at, uint16_t v) {
    file[at] = static_cast<uint8_t>(v);
    file[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  put(0x00, 0x5A4D);
  put(0x02, 0x0000);  // the last page is whole
  put(0x04, 1);       // one page
  put(0x08, 2);       // 32 bytes of header
  put(0x18, 0x1C);
  std::string error;
  ASSERT_TRUE(dos_runner::ParseMz(file, error)) << error;
  put(GetParam().at, GetParam().value);
  EXPECT_FALSE(dos_runner::ParseMz(file, error));
  EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(Fields, MzHeaderTest,
                         ::testing::Values(BrokenHeader{"signature", 0x00, 0x1234}, BrokenHeader{"pages", 0x04, 2},
                                           BrokenHeader{"last_page", 0x02, 512}, BrokenHeader{"header", 0x08, 0x40},
                                           BrokenHeader{"relocations", 0x06, 0x80}),
                         pit_test::NameFrom<&BrokenHeader::name>());

}  // namespace
