// What one run of each tool's short commands costs as a production-line script sees it:
// process runs of every command of the table below on its machine directory, each right
// after a run of a minimal C++ program, with the cost per run, the ratio to the minimal
// program and the peak memory of a run, each against its target.
//
//   process_bench [RUNS [ROUNDS [DIR]]]
//
// RUNS process runs per figure (default 100), the median of ROUNDS rounds (default 5);
// machine directories and the working directory are made in DIR (default: the system's
// temporary directory). The exit status is 1 when a figure misses its target. Peak memory
// is the largest resident set of a run; a run can show no less than this program's own,
// which the last line gives.
//
// A second table holds one read command of each DOS tool as its shipped .EXE under the DOS
// runner (`pcsim run`), each beside the same command of the host build: the cost per run
// of both and their ratio (no target; fewer runs per figure, a tenth of RUNS).
//
// A new tool adds its commands as rows of kCommands.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The machine a command runs on.
enum class MachineUse {
  kShared,  // one machine for all runs of the command
  kFresh,   // a new machine before every run (not timed): for a commit that runs once
};

struct Command {
  const char* label;
  const char* program;
  std::vector<std::string> args;
  const char* preset;
  MachineUse machine;
  double time_target;  // at most this many times the minimal program
  // Runs of the same program on the machine before the timed ones (not timed), e.g. to
  // write the file the command reads.
  std::vector<std::vector<std::string>> prepare;
};

constexpr double kMemoryTargetMiB = 8;
constexpr double kTimeTarget = 2;
constexpr double kCommitTimeTarget = 3;  // it must write its flash regions

const std::vector<Command> kCommands = {
    {"nk /sn", NK_BIN, {"/sn"}, "nk-intel", MachineUse::kShared, kTimeTarget, {}},
    {"nk /SN value", NK_BIN, {"/SN", "CND0000001"}, "nk-intel", MachineUse::kShared, kTimeTarget, {}},
    {"nk /g /S (DMI board)", NK_BIN, {"/g", "/S"}, "nk-dmi-group6", MachineUse::kShared, kTimeTarget, {}},
    {"nk /s /S value (DMI board)", NK_BIN, {"/s", "/S", "CND0000001"}, "nk-dmi-group6", MachineUse::kShared,
     kTimeTarget, {}},
    {"PELM /SN", PELM_BIN, {"/SN"}, "pelm-int15", MachineUse::kShared, kTimeTarget, {}},
    {"PELM /SN value", PELM_BIN, {"/SN", "CNU0000001"}, "pelm-int15", MachineUse::kShared, kTimeTarget, {}},
    {"PELM /T:2 /I:3 /r", PELM_BIN, {"/T:2", "/I:3", "/r"}, "pelm-int15", MachineUse::kShared, kTimeTarget, {}},
    {"PELM auto.dat", PELM_BIN, {"auto.dat"}, "pelm-int15", MachineUse::kShared, kTimeTarget, {{"/f", "auto.dat"}}},
    {"lorq707 /sn", LORQ707_BIN, {"/sn"}, "lorq707-group-n", MachineUse::kShared, kTimeTarget, {}},
    {"lorq707 --wserialnum value", LORQ707_BIN, {"--wserialnum", "QT58203914"}, "lorq707-group-n",
     MachineUse::kShared, kTimeTarget, {}},
    {"Tavimo -d", TAVIMO_BIN, {"-d"}, "tavimo-mpm", MachineUse::kShared, kTimeTarget, {}},
    {"Tavimo -f1", TAVIMO_BIN, {"-f1"}, "tavimo-mpm", MachineUse::kShared, kTimeTarget, {}},
    {"Veltor7 -h", VELTOR7_BIN, {"-h"}, "veltor7", MachineUse::kShared, kTimeTarget, {}},
    {"Veltor7 commit, fresh machine", VELTOR7_BIN, {}, "veltor7", MachineUse::kFresh, kCommitTimeTarget, {}},
};

#ifdef DOS_BIN_DIR
// One read command on both builds of a tool: bin/<host> ARGS and pcsim run DIR bin/dos/<exe> ARGS.
struct RunnerCommand {
  const char* label;
  const char* host;
  const char* exe;
  std::vector<std::string> args;
  const char* preset;
};

const std::vector<RunnerCommand> kRunnerCommands = {
    {"nk /sn", NK_BIN, "NK.EXE", {"/sn"}, "nk-intel"},
    {"PELM /SN", PELM_BIN, "PELM.EXE", {"/SN"}, "pelm-int15"},
    {"lorq707 /sn", LORQ707_BIN, "LORQ707.EXE", {"/sn"}, "lorq707-group-n"},
    {"Tavimo -d", TAVIMO_BIN, "TAVIMO.EXE", {"-d"}, "tavimo-mpm"},
};
constexpr int kRunnerRunsDivisor = 10;
#endif

struct RunResult {
  double ms = 0;
  long peak_kib = 0;
};

// Runs the program once with standard input, output and error on /dev/null.
RunResult RunOnce(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : words) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  if (error != 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) {
    std::fprintf(stderr, "process_bench: %s did not run\n", program.c_str());
    std::exit(2);
  }
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  return {elapsed.count(), usage.ru_maxrss};
}

// Made by the pcsim command, so that this process stays small: a child's peak memory
// counts this process's as well until it starts its program.
void NewMachine(const fs::path& dir, const char* preset) {
  fs::remove_all(dir);
  RunOnce(PCSIM_BIN, {"new", preset, dir.string()});
  setenv("PCSIM_MACHINE", dir.c_str(), 1);
}

struct Figures {
  std::vector<double> ms_per_run;       // one per round
  std::vector<double> minimal_per_run;  // the minimal program's, in the same rounds
  long peak_kib = 0;
};

// One round of a command: `runs` runs, each right after a run of the minimal program, so
// that a change in the machine's load weighs on both alike.
void Round(const Command& command, int runs, const fs::path& machine, Figures& figures) {
  double total = 0, minimal = 0;
  if (command.machine == MachineUse::kShared) NewMachine(machine, command.preset);
  for (const auto& args : command.prepare) RunOnce(command.program, args);
  for (int i = 0; i < runs; ++i) {
    if (command.machine == MachineUse::kFresh) NewMachine(machine, command.preset);
    minimal += RunOnce(MINIMAL_BIN, {}).ms;
    const RunResult r = RunOnce(command.program, command.args);
    total += r.ms;
    figures.peak_kib = std::max(figures.peak_kib, r.peak_kib);
  }
  figures.ms_per_run.push_back(total / runs);
  figures.minimal_per_run.push_back(minimal / runs);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 100;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  if (runs <= 0 || rounds <= 0) {
    std::fprintf(stderr, "usage: process_bench [RUNS [ROUNDS [DIR]]]\n");
    return 2;
  }
  const fs::path parent = argc > 3 ? fs::path(argv[3]) : fs::temp_directory_path();
  const fs::path work = fs::absolute(parent / ("process-bench-" + std::to_string(getpid())));
  fs::create_directories(work);
  fs::current_path(work);  // the tools' files (auto.dat) live here
  const fs::path machine = work / "machine";

  // One warm-up run of each, so that the page cache holds the binaries.
  Figures warm_up;
  for (const Command& c : kCommands) Round(c, 1, machine, warm_up);

  std::vector<Figures> figures(kCommands.size());
  for (int round = 0; round < rounds; ++round)
    for (size_t i = 0; i < kCommands.size(); ++i) Round(kCommands[i], runs, machine, figures[i]);
  const long minimal_peak_kib = RunOnce(MINIMAL_BIN, {}).peak_kib;

#ifdef DOS_BIN_DIR
  // The .EXE under the runner beside the host build, run for run on one machine each.
  const int runner_runs = std::max(1, runs / kRunnerRunsDivisor);
  struct RunnerFigures {
    std::vector<double> host_ms, exe_ms;
    long peak_kib = 0;
  };
  std::vector<RunnerFigures> runner(kRunnerCommands.size());
  const fs::path exe_machine = work / "exe-machine";
  for (int round = 0; round < rounds; ++round)
    for (size_t i = 0; i < kRunnerCommands.size(); ++i) {
      const RunnerCommand& c = kRunnerCommands[i];
      fs::remove_all(exe_machine);
      RunOnce(PCSIM_BIN, {"new", c.preset, exe_machine.string()});
      NewMachine(machine, c.preset);
      std::vector<std::string> exe_args = {"run", exe_machine.string(), std::string(DOS_BIN_DIR) + "/" + c.exe};
      exe_args.insert(exe_args.end(), c.args.begin(), c.args.end());
      double host = 0, exe = 0;
      for (int r = 0; r < runner_runs; ++r) {
        host += RunOnce(c.host, c.args).ms;
        const RunResult e = RunOnce(PCSIM_BIN, exe_args);
        exe += e.ms;
        runner[i].peak_kib = std::max(runner[i].peak_kib, e.peak_kib);
      }
      runner[i].host_ms.push_back(host / runner_runs);
      runner[i].exe_ms.push_back(exe / runner_runs);
    }
#endif
  fs::current_path(parent);
  fs::remove_all(work);

  std::printf("%d runs per figure, median of %d rounds, machine directories in %s\n", runs, rounds,
              parent.c_str());
  std::printf("%-30s %10s %10s %15s %18s\n", "command", "ms per run", "minimal", "ratio (target)",
              "peak MiB (target)");
  bool all_met = true;
  for (size_t i = 0; i < kCommands.size(); ++i) {
    const Command& c = kCommands[i];
    std::vector<double> ratios;
    for (size_t r = 0; r < figures[i].ms_per_run.size(); ++r)
      ratios.push_back(figures[i].ms_per_run[r] / figures[i].minimal_per_run[r]);
    const double ratio = Median(ratios);
    const double mib = figures[i].peak_kib / 1024.0;
    const bool met = ratio <= c.time_target && mib <= kMemoryTargetMiB;
    all_met = all_met && met;
    std::printf("%-30s %10.3f %10.3f %8.2f (%g) %10.1f (%g)  %s\n", c.label, Median(figures[i].ms_per_run),
                Median(figures[i].minimal_per_run), ratio, c.time_target, mib, kMemoryTargetMiB,
                met ? "ok" : "MISSED");
  }
  std::printf("(a run shows at least this program's own peak memory, %.1f MiB: the minimal program's)\n",
              minimal_peak_kib / 1024.0);
#ifdef DOS_BIN_DIR
  std::printf("\nthe shipped .EXE under pcsim run, %d runs per figure, median of %d rounds\n", runner_runs, rounds);
  std::printf("%-30s %12s %12s %16s %10s\n", "command", "host ms/run", ".EXE ms/run", "ratio to host", "peak MiB");
  for (size_t i = 0; i < kRunnerCommands.size(); ++i) {
    std::vector<double> ratios;
    for (size_t r = 0; r < runner[i].exe_ms.size(); ++r) ratios.push_back(runner[i].exe_ms[r] / runner[i].host_ms[r]);
    std::printf("%-30s %12.3f %12.3f %16.1f %10.1f\n", kRunnerCommands[i].label, Median(runner[i].host_ms),
                Median(runner[i].exe_ms), Median(ratios), runner[i].peak_kib / 1024.0);
  }
#endif
  return all_met ? 0 : 1;
}
