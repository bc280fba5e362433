// What one run of nk costs as a production-line script sees it: N process runs of
// `nk /sn` and of `nk /SN value` on one machine directory, beside N runs of a minimal C++
// program, with the cost per run and the ratio to the minimal program.
//   nk_process_bench [N [DIR]]   (default 200 runs; the machine directory is made in DIR,
//                                 default the system's temporary directory)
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
  const bench::BenchArgs args = bench::ParseBenchArgs(argc, argv, "nk_process_bench [N [DIR]]");
  const int n = args.runs;
  const fs::path parent = args.parent;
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
