/*
 * Starts a program n times in a row, waits for each run to end and divides the wall time by n; the
 * benchmark's table of costs and ratios is built from these figures. Children find their machine
 * through PCSIM_MACHINE in the environment they inherit, so the directory is made and the variable
 * set before the first run. The commands share that one directory and run in list order, so what
 * one leaves there the next one finds.
 */
#include "bench/process_timing.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "pcsim/machine_dir.h"

extern char** environ;

namespace bench {

namespace {

// Runs the program once with standard output and error on /dev/null; false on failure.
bool RunOnce(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> storage{program};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  // The list must end in a null pointer. Its entries point into storage, so storage must not grow
  // or go away before the spawn.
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
  // A nonzero exit status still counts as a run; death by a signal does not.
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status);
}

}  // namespace

double PerRunMs(int n, const std::string& program, const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i)
    if (!RunOnce(program, args)) {
      std::fprintf(stderr, "bench: %s did not run\n", program.c_str());
      std::exit(1);
    }
  // Spawning and waiting are inside the span: 200 runs in 300 ms give 1.5 ms per run.
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / n;
}

int RunProcessBench(int argc, char** argv, const std::string& name, const std::string& preset,
                    const std::string& tool, const std::vector<BenchCommand>& commands) {
  namespace fs = std::filesystem;
  const int n = argc > 1 ? std::atoi(argv[1]) : 200;
  // atoi gives 0 for text that is no number, so such an argument also ends here.
  if (n <= 0) {
    std::fprintf(stderr, "usage: %s [N [DIR]]\n", name.c_str());
    return 2;
  }
  const fs::path parent = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();
  const fs::path dir = parent / (name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  pcsim::CreateMachineDirectory(dir, preset);
  setenv("PCSIM_MACHINE", dir.c_str(), 1);

  // One warm-up run of each program, so that the page cache holds the binaries and images.
  PerRunMs(1, MINIMAL_BIN, {});
  // front() needs at least one command in the list.
  PerRunMs(1, tool, commands.front().args);

  const double minimal = PerRunMs(n, MINIMAL_BIN, {});
  std::vector<double> costs;
  for (const BenchCommand& c : commands) costs.push_back(PerRunMs(n, tool, c.args));
  fs::remove_all(dir);

  std::printf("%d runs each, machine directory in %s\n", n, parent.c_str());
  std::printf("  %-22s%8.3f ms per run\n", "minimal C++ program", minimal);
  for (size_t i = 0; i < commands.size(); ++i)
    std::printf("  %-22s%8.3f ms per run   ratio %.2f\n", commands[i].label.c_str(), costs[i], costs[i] / minimal);
  return 0;
}

}  // namespace bench
