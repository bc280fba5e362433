// Timing tool processes as a production-line script starts them: one process per run,
// standard input, output and error on /dev/null, the cost per run in milliseconds.
#pragma once

#include <string>
#include <vector>

namespace bench {

// Milliseconds per run over n runs of `program` with `args`; ends the benchmark with a
// message when a run does not start or does not exit.
double PerRunMs(int n, const std::string& program, const std::vector<std::string>& args);

// N and the parent directory of the machine directory from a benchmark's command line
// ([N [DIR]]); ends with the usage line when N is not a positive number.
struct BenchArgs {
  int runs;
  std::string parent;
};
BenchArgs ParseBenchArgs(int argc, char** argv, const char* usage);

}  // namespace bench
