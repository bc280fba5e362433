// What one run of nk costs as a production-line script sees it: N process runs of
// `nk /sn` and of `nk /SN value` on one machine directory, beside N runs of a minimal C++
// program, with the cost per run and the ratio to the minimal program.
//   nk_process_bench [N [DIR]]   (default 200 runs; the machine directory is made in DIR,
//                                 default the system's temporary directory)
#include "bench/process_timing.h"

int main(int argc, char** argv) {
  return bench::RunProcessBench(argc, argv, "nk_process_bench", "nk-intel", NK_BIN,
                                {{"nk /sn", {"/sn"}}, {"nk /SN CND0000001", {"/SN", "CND0000001"}}});
}
