// What one run of a tool costs as a production-line script sees it: N process runs of each
// row (a tool's read-out and its write, each tool on a machine directory of its own), beside
// N runs of a minimal C++ program, with the cost per run and the ratio to the minimal
// program.
//   process_bench [N [DIR]]   (default 200 runs; the machine directories are made in DIR,
//                              default the system's temporary directory)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pcsim/machine_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the program once with standard output and error on /dev/null; false on failure.
bool RunOnce(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> storage{program};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status);
}

// Milliseconds per run over n runs.
double PerRunMs(int n, const std::string& program, const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i)
    if (!RunOnce(program, args)) {
      std::fprintf(stderr, "process_bench: %s did not run\n", program.c_str());
      std::exit(1);
    }
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / n;
}

struct Row {
  const char* label;
  const char* program;
  const char* preset;
  std::vector<std::string> args;
};

const Row kRows[] = {
    {"nk /sn", NK_BIN, "nk-intel", {"/sn"}},
    {"nk /SN CND0000001", NK_BIN, "nk-intel", {"/SN", "CND0000001"}},
    {"lorq707 /sn", LORQ707_BIN, "lorq707-group-n", {"/sn"}},
    {"lorq707 --wserialnum QT58203914", LORQ707_BIN, "lorq707-group-n", {"--wserialnum", "QT58203914"}},
};

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 200;
  if (n <= 0) {
    std::fprintf(stderr, "usage: process_bench [N [DIR]]\n");
    return 2;
  }
  const fs::path parent = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();
  const std::string stem = "bench-" + std::to_string(getpid()) + "-";

  // One warm-up run, so that the page cache holds the binary.
  PerRunMs(1, MINIMAL_BIN, {});
  const double minimal = PerRunMs(n, MINIMAL_BIN, {});
  std::printf("%d runs each, machine directories in %s\n", n, parent.c_str());
  std::printf("  %-34s %8.3f ms per run\n", "minimal C++ program", minimal);
  for (const Row& row : kRows) {
    const fs::path dir = parent / (stem + row.preset);
    if (!fs::exists(dir)) pcsim::CreateMachineDirectory(dir, row.preset);
    setenv("PCSIM_MACHINE", dir.c_str(), 1);
    PerRunMs(1, row.program, row.args);
    const double cost = PerRunMs(n, row.program, row.args);
    std::printf("  %-34s %8.3f ms per run   ratio %.2f\n", row.label, cost, cost / minimal);
  }
  for (const Row& row : kRows) fs::remove_all(parent / (stem + row.preset));
  return 0;
}
