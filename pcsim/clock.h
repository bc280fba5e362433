// The machine's virtual clock. Waits advance it, port accesses cost a little of it and the
// timer ports read it; no run ever sleeps, and the same inputs give the same results.
#pragma once

#include <cstdint>

namespace pcsim {

class VirtualClock {
 public:
  uint64_t nanoseconds() const { return ns_; }
  uint32_t milliseconds() const { return static_cast<uint32_t>(ns_ / 1'000'000u); }
  void Advance(uint64_t ns) { ns_ += ns; }
  void AdvanceMs(uint32_t ms) { ns_ += uint64_t{ms} * 1'000'000u; }
  void Set(uint64_t ns) { ns_ = ns; }

 private:
  uint64_t ns_ = 0;
};

// What one ISA port access costs on the virtual clock.
inline constexpr uint64_t kPortAccessNs = 1'000;

}  // namespace pcsim
