#include "tests/support/expected_output.h"

#include <fstream>
#include <iterator>

namespace pit_test {

std::string ExpectedOutput(const std::string& path) {
  std::ifstream in(std::string(PIT_SOURCE_DIR) + "/" + path, std::ios::binary);
  if (!in) return "<no expected-output file " + path + ">";
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace pit_test
