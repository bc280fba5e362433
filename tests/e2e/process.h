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

}  // namespace pit_test
