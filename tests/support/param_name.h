// Readable names for the rows of parameterized tests, in place of gtest's row numbers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pit_test {

// gtest accepts letters, digits and '_' in a name: every run of other characters becomes
// one '_', none is left at either end ("veltor7-no-igd" -> "veltor7_no_igd").
inline std::string ParamName(std::string_view text) {
  std::string name;
  bool gap = false;
  for (const char c : text) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!word) {
      gap = !name.empty();
      continue;
    }
    if (gap) name += '_';
    gap = false;
    name += c;
  }
  return name;
}

// Name generator naming each row after one of its text members:
//   INSTANTIATE_TEST_SUITE_P(Presets, Suite, Values(...), NameFrom<&Case::preset>());
template <auto Member>
struct NameFrom {
  template <class Param>
  std::string operator()(const testing::TestParamInfo<Param>& info) const {
    return ParamName(info.param.*Member);
  }
};

}  // namespace pit_test
