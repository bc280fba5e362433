#pragma once

#include <stdexcept>
#include <string>

namespace pcsim {

// A machine directory that cannot be used: missing, damaged profile, truncated image,
// unknown board or preset. The message says which and why.
class MachineError : public std::runtime_error {
 public:
  explicit MachineError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace pcsim
