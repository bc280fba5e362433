// Timing tool processes as a production-line script starts them: one process per run,
// standard input, output and error on /dev/null, the cost per run in milliseconds, beside a
// minimal C++ program.
#pragma once

#include <string>
#include <vector>

namespace bench {

// Milliseconds per run over n runs of `program` with `args`; ends the benchmark with a
// message when a run does not start or does not exit.
double PerRunMs(int n, const std::string& program, const std::vector<std::string>& args);

// One command of a tool's benchmark: its label in the table and its arguments.
struct BenchCommand {
  std::string label;
  std::vector<std::string> args;
};

// The main() of a process benchmark, `name [N [DIR]]`: a machine directory of `preset` in
// DIR (default the system's temporary directory) for every run, one warm-up run of the
// minimal program and of the first command, then N runs of the minimal program and of each
// command, printed with the cost per run and the ratio to the minimal program.
int RunProcessBench(int argc, char** argv, const std::string& name, const std::string& preset,
                    const std::string& tool, const std::vector<BenchCommand>& commands);

}  // namespace bench
