// What one run of Tavimo costs as a production-line script sees it: N process runs of
// `Tavimo -d` (every item read and shown) and of `Tavimo -f1` (one item written and
// committed) on one machine directory of the default MPM board, beside N runs of a minimal
// C++ program, with the cost per run and the ratio to the minimal program.
//   tavimo_process_bench [N [DIR]]   (default 200 runs; the machine directory is made in
//                                     DIR, default the system's temporary directory)
#include "bench/process_timing.h"

int main(int argc, char** argv) {
  return bench::RunProcessBench(argc, argv, "tavimo_process_bench", "tavimo-mpm", TAVIMO_BIN,
                                {{"Tavimo -d", {"-d"}}, {"Tavimo -f1", {"-f1"}}});
}
