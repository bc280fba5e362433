// What one run of Tavimo costs as a production-line script sees it: N process runs of
// `Tavimo -d` (every item read and shown) and of `Tavimo -f1` (one item written and
// committed) on one machine directory of the default MPM board, beside N runs of a minimal
// C++ program, with the cost per run and the ratio to the minimal program.
//   tavimo_process_bench [N [DIR]]   (default 200 runs; the machine directory is made in
//                                     DIR, default the system's temporary directory)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/process_timing.h"
#include "pcsim/machine_dir.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using bench::PerRunMs;
  const bench::BenchArgs args = bench::ParseBenchArgs(argc, argv, "tavimo_process_bench [N [DIR]]");
  const int n = args.runs;
  const fs::path parent = args.parent;
  const fs::path dir = parent / ("tavimo-bench-" + std::to_string(getpid()));
  fs::remove_all(dir);
  pcsim::CreateMachineDirectory(dir, "tavimo-mpm");
  setenv("PCSIM_MACHINE", dir.c_str(), 1);

  PerRunMs(1, MINIMAL_BIN, {});  // warm-up: the page cache holds the binaries and images
  PerRunMs(1, TAVIMO_BIN, {"-d"});

  const double minimal = PerRunMs(n, MINIMAL_BIN, {});
  const double display = PerRunMs(n, TAVIMO_BIN, {"-d"});
  const double commit = PerRunMs(n, TAVIMO_BIN, {"-f1"});
  fs::remove_all(dir);

  std::printf("%d runs each, machine directory in %s\n", n, parent.c_str());
  std::printf("  minimal C++ program   %8.3f ms per run\n", minimal);
  std::printf("  Tavimo -d             %8.3f ms per run   ratio %.2f\n", display, display / minimal);
  std::printf("  Tavimo -f1            %8.3f ms per run   ratio %.2f\n", commit, commit / minimal);
  return 0;
}
