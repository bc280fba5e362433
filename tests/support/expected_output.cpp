#include "tests/support/expected_output.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace pit_test {

namespace {
std::string InSource(const std::string& path) { return std::string(PIT_SOURCE_DIR) + "/" + path; }
}  // namespace

std::string ExpectedOutput(const std::string& path) {
  std::ifstream in(InSource(path), std::ios::binary);
  if (!in) return "<no expected-output file " + path + ">";
  return {std::istreambuf_iterator<char>(in), {}};
}

bool MatchesExpectedOutput(const std::string& actual, const std::string& path) {
  const char* update = std::getenv("PIT_UPDATE_EXPECTED");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream out(InSource(path), std::ios::binary | std::ios::trunc);
    out << actual;
  }
  return actual == ExpectedOutput(path);
}

}  // namespace pit_test
