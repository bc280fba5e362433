// Runs an executable as a user would: arguments, environment, standard input bytes, a
// working directory; collects standard output, standard error and the exit status.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace pit_test {

struct ProcessResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& cwd, const std::string& input = {},
                         const std::map<std::string, std::string>& env = {});

// Starts the program without waiting for it, standard input empty, standard output
// discarded and standard error into `err_file` (discarded when empty), for tests that run
// processes side by side.
int StartProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& cwd, const std::map<std::string, std::string>& env = {},
                 const std::filesystem::path& err_file = {});
// The exit status of a started process (128 + signal when a signal ended it).
int WaitProcess(int pid);

}  // namespace pit_test
