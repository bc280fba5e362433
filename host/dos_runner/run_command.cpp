#include "host/dos_runner/run_command.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/dos_runner/dos_runner.h"
#include "host/dos_runner/program_memory.h"
#include "host/tool_main.h"

namespace dos_runner {

namespace {

constexpr const char* kCommandName = "pcsim run";
constexpr int kExitFailure = 1;
constexpr uintmax_t kMaxExecutableBytes = 1 << 20;  // more than conventional memory holds

void Say(const std::string& line) {
  const std::string text = std::string(kCommandName) + ": " + line + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
}

// What the program finds as its own path: drive C:, the file's name in upper case.
std::string DosPath(const std::filesystem::path& file) {
  std::string name = file.filename().string();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return "C:\\" + name;
}

}  // namespace

int RunDosCommand(const std::string& machine_dir, const std::string& program, const std::vector<std::string>& args) {
  std::signal(SIGPIPE, SIG_IGN);
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(program, ec);
  if (ec || size > kMaxExecutableBytes) {
    Say(program + ": " + (ec ? "cannot be read: " + ec.message() : "too large for conventional memory"));
    return kExitFailure;
  }
  std::ifstream in(program, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  const std::optional<MzExecutable> exe = ParseMz(bytes, error);
  if (!exe || !CommandTail(args, error) || !FitsConventionalMemory(*exe, error)) {
    Say(program + ": " + error);
    return kExitFailure;
  }
  const std::string path = DosPath(program);
  const host::ToolInfo tool{kCommandName, nullptr, nullptr, machine_dir.c_str()};
  std::string ended;
  const int status = host::RunOnToolMachine(tool, [&](pcsim::Machine& machine) {
    return host::RunOnProcessConsole(tool, [&](host::ProcessConsole& process) {
      const ProgramConsole console{process.console, process.out, process.files, STDERR_FILENO, process.terminal};
      const RunOutcome outcome = RunProgram(machine, *exe, path, args, console);
      if (outcome.end != RunOutcome::End::kExited) ended = outcome.message;
      return outcome.status;
    });
  });
  if (!ended.empty()) Say(std::filesystem::path(program).filename().string() + ": " + ended);
  return status;
}

}  // namespace dos_runner
