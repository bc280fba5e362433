// A record of everything a tool asked of the machine: port accesses with their values,
// interrupts, soft SMIs and far calls with their registers. Tests read it to check
// register contracts and port transcripts. Off unless enabled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/firmware.h"

namespace pcsim {

struct CallRecord {
  enum class Kind { kIn, kOut, kInterrupt, kSmi, kFarCall, kInterruptsOff, kInterruptsOn, kWait };
  Kind kind;
  uint16_t number = 0;  // port, interrupt vector, SMI port; far-call segment
  uint16_t offset = 0;  // far-call offset
  int width = 0;        // port access width in bytes
  uint32_t value = 0;   // port value, wait milliseconds, far-call result
  pit::Regs before;     // interrupt and SMI registers on entry
  pit::Regs after;      // and on return
  std::vector<uint16_t> args;  // far-call arguments
};

class CallLog {
 public:
  bool enabled() const { return enabled_; }
  void Enable(bool on = true) { enabled_ = on; }
  void Clear() { records_.clear(); }
  void Add(CallRecord record) {
    if (enabled_) records_.push_back(std::move(record));
  }
  const std::vector<CallRecord>& records() const { return records_; }

  // Port accesses only, one line each ("out 66 dd", "in 62 -> 4a"), for transcripts.
  std::vector<std::string> PortTranscript(uint16_t first_port, uint16_t last_port) const;

 private:
  bool enabled_ = false;
  std::vector<CallRecord> records_;
};

std::string Describe(const CallRecord& record);

}  // namespace pcsim
