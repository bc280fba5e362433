// What one run of nk costs as a production-line script sees it: N process runs of
// `nk /sn` and of `nk /SN value` on one machine directory, beside N runs of a minimal C++
// program, with the cost per run and the ratio to the minimal program.
//   nk_process_bench [N [DIR]]   (default 200 runs; the machine directory is made in DIR,
//                                 default the system's temporary directory)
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
      std::fprintf(stderr, "nk_process_bench: %s did not run\n", program.c_str());
      std::exit(1);
    }
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / n;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 200;
  if (n <= 0) {
    std::fprintf(stderr, "usage: nk_process_bench [N [DIR]]\n");
    return 2;
  }
  const fs::path parent = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();
  const fs::path dir = parent / ("nk-bench-" + std::to_string(getpid()));
  fs::remove_all(dir);
  pcsim::CreateMachineDirectory(dir, "nk-intel");
  setenv("PCSIM_MACHINE", dir.c_str(), 1);

  // One warm-up run of each, so that the page cache holds the binaries and images.
  PerRunMs(1, MINIMAL_BIN, {});
  PerRunMs(1, NK_BIN, {"/sn"});

  const double minimal = PerRunMs(n, MINIMAL_BIN, {});
  const double readOut = PerRunMs(n, NK_BIN, {"/sn"});
  const double set = PerRunMs(n, NK_BIN, {"/SN", "CND0000001"});
  fs::remove_all(dir);

  std::printf("%d runs each, machine directory in %s\n", n, parent.c_str());
  std::printf("  minimal C++ program   %8.3f ms per run\n", minimal);
  std::printf("  nk /sn                %8.3f ms per run   ratio %.2f\n", readOut, readOut / minimal);
  std::printf("  nk /SN CND0000001     %8.3f ms per run   ratio %.2f\n", set, set / minimal);
  return 0;
}
