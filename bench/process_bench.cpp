// What each run of the tools and of pcsim costs as a production-line script sees it: process
// runs of every command of the table below, each right after a run of the minimal C++
// program linked dynamically and one linked statically, with the cost per run, the ratio
// to both and the peak memory of a run, each against its target.
//
//   process_bench [RUNS [ROUNDS [DIR]]]
//
// RUNS process runs per figure (default 100), the median of ROUNDS rounds (default 5);
// machine directories and the working directory are made in DIR (default: the system's
// temporary directory). The exit status is 1 when a figure misses its target. Peak memory
// is the largest resident set of a run; a run can show no less than this program's own,
// which a line under the table gives.
//
// The rows: every tool's short commands on a machine that has run them before (the steady
// state), the first run of each tool on a new machine (the tool makes its default machine),
// a run of each committing command that folds the machine's journal into its images,
// `pcsim new` of each family's default preset and of every Veltor7 preset, and `pcsim
// export-flash`. The time targets are ratios to the minimal program as a C++ program is
// linked by default, dynamically; the ratio to it linked statically, as the tools and pcsim
// are, the floor under their runs, stands beside (docs/testing.md says why).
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

// The machine a command runs on. Everything made before a run is not timed.
enum class MachineUse {
  kShared,    // one machine for all runs of a round, made before its first (steady state)
  kFresh,     // a new machine before every run: for a commit that runs once
  kFirstRun,  // none: the tool makes its default machine in the working directory, which
              // is removed before every run
  kFolding,   // before every run, a copy of a machine on which this command folds the
              // journal (made once a round by running it until it does)
  kNone,      // no machine (pcsim new): the directory "{new}" is removed before every run
};

// The groups of rows, each with its time target: at most this many times the minimal
// program (linked dynamically), 0 for none.
struct Group {
  const char* heading;
  double time_target;
};
const Group kShort{"short commands, steady state", 1.3};
const Group kFirstRuns{"first runs on a new machine", 2};
const Group kFolds{"runs that fold the journal", 2};
const Group kNew{"pcsim new", 2};
// An export writes its whole file, a flash of 8 MiB: its time is the page cache's (the
// memory target holds).
const Group kExports{"exports (no time target: the file's 8 MiB are written)", 0};

constexpr double kMemoryTargetMiB = 8;

// Words of a command's arguments that stand for paths of the round.
constexpr const char* kMachineWord = "{machine}";  // the machine directory
constexpr const char* kNewWord = "{new}";          // a directory removed before every run
constexpr const char* kFileWord = "{file}";        // a file in the working directory
// A serial number the command writes: a new one at each run that makes a folding machine
// (firmware that commits only the bytes it changed adds nothing to the journal for the
// value it holds), and the folding run's for the timed runs.
constexpr const char* kSerialWord = "{serial}";

struct Command {
  const Group* group;
  const char* label;
  const char* program;
  std::vector<std::string> args;
  const char* preset;
  MachineUse machine;
  // Runs of the same program on the machine before the timed ones (not timed), e.g. to
  // write the file the command reads.
  std::vector<std::vector<std::string>> prepare = {};
};

const std::vector<Command> kCommands = {
    {&kShort, "nk /sn", NK_BIN, {"/sn"}, "nk-intel", MachineUse::kShared},
    {&kShort, "nk /SN value", NK_BIN, {"/SN", "CND0000001"}, "nk-intel", MachineUse::kShared},
    {&kShort, "nk /g /S (DMI board)", NK_BIN, {"/g", "/S"}, "nk-dmi-group6", MachineUse::kShared},
    {&kShort, "nk /s /S value (DMI board)", NK_BIN, {"/s", "/S", "CND0000001"}, "nk-dmi-group6",
     MachineUse::kShared},
    {&kShort, "PELM /SN", PELM_BIN, {"/SN"}, "pelm-int15", MachineUse::kShared},
    {&kShort, "PELM /SN value", PELM_BIN, {"/SN", "CNU0000001"}, "pelm-int15", MachineUse::kShared},
    {&kShort, "PELM /T:2 /I:3 /r", PELM_BIN, {"/T:2", "/I:3", "/r"}, "pelm-int15", MachineUse::kShared},
    {&kShort, "PELM auto.dat", PELM_BIN, {"auto.dat"}, "pelm-int15", MachineUse::kShared, {{"/f", "auto.dat"}}},
    {&kShort, "lorq707 /sn", LORQ707_BIN, {"/sn"}, "lorq707-group-n", MachineUse::kShared},
    {&kShort, "lorq707 --wserialnum value", LORQ707_BIN, {"--wserialnum", "QT58203914"}, "lorq707-group-n",
     MachineUse::kShared},
    {&kShort, "Tavimo -d", TAVIMO_BIN, {"-d"}, "tavimo-mpm", MachineUse::kShared},
    {&kShort, "Tavimo -f1", TAVIMO_BIN, {"-f1"}, "tavimo-mpm", MachineUse::kShared},
    {&kShort, "Veltor7 -h", VELTOR7_BIN, {"-h"}, "veltor7", MachineUse::kShared},
    {&kShort, "Veltor7 commit, fresh machine", VELTOR7_BIN, {}, "veltor7", MachineUse::kFresh},

    {&kFirstRuns, "nk /sn", NK_BIN, {"/sn"}, nullptr, MachineUse::kFirstRun},
    {&kFirstRuns, "PELM /SN", PELM_BIN, {"/SN"}, nullptr, MachineUse::kFirstRun},
    {&kFirstRuns, "lorq707 /sn", LORQ707_BIN, {"/sn"}, nullptr, MachineUse::kFirstRun},
    {&kFirstRuns, "Tavimo -d", TAVIMO_BIN, {"-d"}, nullptr, MachineUse::kFirstRun},
    {&kFirstRuns, "Veltor7 -h", VELTOR7_BIN, {"-h"}, nullptr, MachineUse::kFirstRun},
    {&kFirstRuns, "Veltor7 commit", VELTOR7_BIN, {}, nullptr, MachineUse::kFirstRun},

    {&kFolds, "PELM /SN value", PELM_BIN, {"/SN", kSerialWord}, "pelm-int15", MachineUse::kFolding},
    {&kFolds, "Tavimo -f1", TAVIMO_BIN, {"-f1"}, "tavimo-mpm", MachineUse::kFolding},
    {&kFolds, "lorq707 --wserialnum value", LORQ707_BIN, {"--wserialnum", kSerialWord}, "lorq707-group-n",
     MachineUse::kFolding},
    {&kFolds, "nk /SN value", NK_BIN, {"/SN", kSerialWord}, "nk-intel", MachineUse::kFolding},
    {&kFolds, "nk /s /S value (DMI board)", NK_BIN, {"/s", "/S", kSerialWord}, "nk-dmi-group6",
     MachineUse::kFolding},
    {&kFolds, "Veltor7 commit", VELTOR7_BIN, {}, "veltor7", MachineUse::kFolding},

    {&kNew, "bare-pc", PCSIM_BIN, {"new", "bare-pc", kNewWord}, nullptr, MachineUse::kNone},
    {&kNew, "nk-intel", PCSIM_BIN, {"new", "nk-intel", kNewWord}, nullptr, MachineUse::kNone},
    {&kNew, "nk-dmi-group6", PCSIM_BIN, {"new", "nk-dmi-group6", kNewWord}, nullptr, MachineUse::kNone},
    {&kNew, "pelm-int15", PCSIM_BIN, {"new", "pelm-int15", kNewWord}, nullptr, MachineUse::kNone},
    {&kNew, "lorq707-group-n", PCSIM_BIN, {"new", "lorq707-group-n", kNewWord}, nullptr, MachineUse::kNone},
    {&kNew, "tavimo-mpm", PCSIM_BIN, {"new", "tavimo-mpm", kNewWord}, nullptr, MachineUse::kNone},
    {&kNew, "veltor7", PCSIM_BIN, {"new", "veltor7", kNewWord}, nullptr, MachineUse::kNone},
    {&kNew, "veltor7-no-igd", PCSIM_BIN, {"new", "veltor7-no-igd", kNewWord}, nullptr, MachineUse::kNone},
    {&kNew, "veltor7-other-bridge", PCSIM_BIN, {"new", "veltor7-other-bridge", kNewWord}, nullptr,
     MachineUse::kNone},
    {&kNew, "veltor7-committed", PCSIM_BIN, {"new", "veltor7-committed", kNewWord}, nullptr, MachineUse::kNone},
    {&kNew, "veltor7-full-records", PCSIM_BIN, {"new", "veltor7-full-records", kNewWord}, nullptr,
     MachineUse::kNone},

    {&kExports, "pcsim export-flash (Veltor7)", PCSIM_BIN, {"export-flash", kMachineWord, kFileWord}, "veltor7",
     MachineUse::kShared},
};

// A machine on which the journal is folded by the next run takes at most this many runs.
constexpr int kMaxRunsToFold = 10000;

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
  int status = 0;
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
  return {elapsed.count(), usage.ru_maxrss, WEXITSTATUS(status)};
}

// Made by the pcsim command, so that this process stays small: a child's peak memory
// counts this process's as well until it starts its program.
void NewMachine(const fs::path& dir, const char* preset) {
  fs::remove_all(dir);
  if (RunOnce(PCSIM_BIN, {"new", preset, dir.string()}).status != 0) {
    std::fprintf(stderr, "process_bench: pcsim new %s failed\n", preset);
    std::exit(2);
  }
}

uint64_t JournalBytes(const fs::path& machine) {
  std::error_code ec;
  const uint64_t size = fs::file_size(machine / "commit.journal", ec);
  return ec ? 0 : size;
}

// By cp, which keeps sparse files sparse (and this process small: see NewMachine).
void CopyMachine(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  if (RunOnce("/bin/cp", {"-a", from.string(), to.string()}).status != 0) {
    std::fprintf(stderr, "process_bench: cannot copy %s\n", from.c_str());
    std::exit(2);
  }
}

std::string Serial(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "CND%07d", n % 10000000);
  return text;
}

std::vector<std::string> WithSerial(std::vector<std::string> args, const std::string& serial) {
  for (std::string& a : args)
    if (a == kSerialWord) a = serial;
  return args;
}

// Runs the command on a new machine until a run folds the journal (it shrinks); `before`
// is then the machine as it was before that run. Returns the serial that run wrote.
std::string MakeFoldingMachine(const Command& c, const fs::path& machine, const fs::path& before) {
  NewMachine(machine, c.preset);
  for (int i = 0; i < kMaxRunsToFold; ++i) {
    CopyMachine(machine, before);
    const uint64_t journal = JournalBytes(machine);
    const std::string serial = Serial(i + 2);  // never the serial of the other rows
    RunOnce(c.program, WithSerial(c.args, serial));
    if (JournalBytes(machine) < journal) return serial;
  }
  std::fprintf(stderr, "process_bench: %s never folds the journal\n", c.label);
  std::exit(2);
}

struct Paths {
  fs::path work;     // the working directory of every run
  fs::path machine;  // {machine}
  fs::path before;   // the machine a folding run starts from
  fs::path fresh;    // {new}
  fs::path file;     // {file}
  std::string serial = Serial(1);  // {serial}
};

std::vector<std::string> Arguments(const Command& c, const Paths& paths) {
  std::vector<std::string> args;
  for (const std::string& a : c.args)
    args.push_back(a == kMachineWord ? paths.machine.string()
                   : a == kNewWord   ? paths.fresh.string()
                   : a == kFileWord  ? paths.file.string()
                   : a == kSerialWord ? paths.serial
                                     : a);
  return args;
}

// The default machines the tools make in the working directory ("pcsim-<tool>").
void RemoveDefaultMachines(const fs::path& work) {
  for (const fs::directory_entry& e : fs::directory_iterator(work))
    if (e.path().filename().string().rfind("pcsim-", 0) == 0) fs::remove_all(e.path());
}

struct Figures {
  std::vector<double> ms_per_run;       // one per round
  std::vector<double> dynamic_per_run;  // the minimal programs', in the same rounds
  std::vector<double> static_per_run;
  long peak_kib = 0;
};

// One round of a command: `runs` runs, each right after a run of each minimal program, so
// that a change in the machine's load weighs on all alike.
void Round(const Command& c, int runs, Paths paths, Figures& figures) {
  double total = 0, dynamic = 0, statically = 0;
  if (c.machine == MachineUse::kFirstRun) unsetenv("PCSIM_MACHINE");
  else setenv("PCSIM_MACHINE", paths.machine.c_str(), 1);
  if (c.machine == MachineUse::kShared) NewMachine(paths.machine, c.preset);
  if (c.machine == MachineUse::kFolding) paths.serial = MakeFoldingMachine(c, paths.machine, paths.before);
  for (const auto& args : c.prepare) RunOnce(c.program, args);
  const std::vector<std::string> args = Arguments(c, paths);
  for (int i = 0; i < runs; ++i) {
    switch (c.machine) {
      case MachineUse::kShared: break;
      case MachineUse::kFresh: NewMachine(paths.machine, c.preset); break;
      case MachineUse::kFirstRun: RemoveDefaultMachines(paths.work); break;
      case MachineUse::kFolding: CopyMachine(paths.before, paths.machine); break;
      case MachineUse::kNone: fs::remove_all(paths.fresh); break;
    }
    dynamic += RunOnce(MINIMAL_BIN, {}).ms;
    statically += RunOnce(MINIMAL_STATIC_BIN, {}).ms;
    const RunResult r = RunOnce(c.program, args);
    total += r.ms;
    figures.peak_kib = std::max(figures.peak_kib, r.peak_kib);
  }
  figures.ms_per_run.push_back(total / runs);
  figures.dynamic_per_run.push_back(dynamic / runs);
  figures.static_per_run.push_back(statically / runs);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median over the rounds of a round's cost divided by the minimal program's.
double MedianRatio(const std::vector<double>& ms, const std::vector<double>& minimal) {
  std::vector<double> ratios;
  for (size_t r = 0; r < ms.size(); ++r) ratios.push_back(ms[r] / minimal[r]);
  return Median(ratios);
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
  Paths paths;
  paths.work = fs::absolute(parent / ("process-bench-" + std::to_string(getpid())));
  fs::create_directories(paths.work);
  fs::current_path(paths.work);  // the tools' files (auto.dat) and default machines live here
  paths.machine = paths.work / "machine";
  paths.before = paths.work / "machine-before";
  paths.fresh = paths.work / "new-machine";
  paths.file = paths.work / "exported.bin";

  // One warm-up run of each, so that the page cache holds the binaries.
  Figures warm_up;
  for (const Command& c : kCommands) Round(c, 1, paths, warm_up);

  std::vector<Figures> figures(kCommands.size());
  for (int round = 0; round < rounds; ++round)
    for (size_t i = 0; i < kCommands.size(); ++i) Round(kCommands[i], runs, paths, figures[i]);
  const long minimal_peak_kib = RunOnce(MINIMAL_STATIC_BIN, {}).peak_kib;

#ifdef DOS_BIN_DIR
  // The .EXE under the runner beside the host build, run for run on one machine each.
  const int runner_runs = std::max(1, runs / kRunnerRunsDivisor);
  struct RunnerFigures {
    std::vector<double> host_ms, exe_ms;
    long peak_kib = 0;
  };
  std::vector<RunnerFigures> runner(kRunnerCommands.size());
  const fs::path exe_machine = paths.work / "exe-machine";
  setenv("PCSIM_MACHINE", paths.machine.c_str(), 1);
  for (int round = 0; round < rounds; ++round)
    for (size_t i = 0; i < kRunnerCommands.size(); ++i) {
      const RunnerCommand& c = kRunnerCommands[i];
      NewMachine(exe_machine, c.preset);
      NewMachine(paths.machine, c.preset);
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
  fs::remove_all(paths.work);

  std::vector<double> all_dynamic, all_static;
  for (const Figures& f : figures) {
    all_dynamic.insert(all_dynamic.end(), f.dynamic_per_run.begin(), f.dynamic_per_run.end());
    all_static.insert(all_static.end(), f.static_per_run.begin(), f.static_per_run.end());
  }
  std::printf("%d runs per figure, median of %d rounds, machine directories in %s\n", runs, rounds,
              parent.c_str());
  std::printf("the minimal program: %.3f ms per run linked dynamically, %.3f ms linked statically (medians)\n",
              Median(all_dynamic), Median(all_static));
  std::printf("%-34s %8s %26s %14s\n", "", "ms", "ratio to the minimal program", "peak MiB");
  std::printf("%-34s %8s %17s %8s %14s\n", "command", "per run", "dynamic (target)", "static", "(target)");
  bool all_met = true;
  const Group* group = nullptr;
  for (size_t i = 0; i < kCommands.size(); ++i) {
    const Command& c = kCommands[i];
    const Figures& f = figures[i];
    if (c.group != group) {
      group = c.group;
      std::printf("%s\n", group->heading);
    }
    const double ratio = MedianRatio(f.ms_per_run, f.dynamic_per_run);
    const double mib = f.peak_kib / 1024.0;
    const bool met = (group->time_target == 0 || ratio <= group->time_target) && mib <= kMemoryTargetMiB;
    all_met = all_met && met;
    char target[16] = "   ";
    if (group->time_target > 0) std::snprintf(target, sizeof target, "%3.1f", group->time_target);
    std::printf("  %-32s %8.3f %10.2f (%s) %8.2f %8.1f (%g)  %s\n", c.label, Median(f.ms_per_run), ratio, target,
                MedianRatio(f.ms_per_run, f.static_per_run), mib, kMemoryTargetMiB, met ? "ok" : "MISSED");
  }
  std::printf("(a run shows at least this program's own peak memory, %.1f MiB: the static minimal program's)\n",
              minimal_peak_kib / 1024.0);
#ifdef DOS_BIN_DIR
  std::printf("\nthe shipped .EXE under pcsim run, %d runs per figure, median of %d rounds\n", runner_runs, rounds);
  std::printf("%-34s %12s %12s %16s %10s\n", "command", "host ms/run", ".EXE ms/run", "ratio to host", "peak MiB");
  for (size_t i = 0; i < kRunnerCommands.size(); ++i) {
    std::printf("  %-32s %12.3f %12.3f %16.1f %10.1f\n", kRunnerCommands[i].label, Median(runner[i].host_ms),
                Median(runner[i].exe_ms), MedianRatio(runner[i].exe_ms, runner[i].host_ms),
                runner[i].peak_kib / 1024.0);
  }
#endif
  return all_met ? 0 : 1;
}
