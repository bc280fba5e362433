// The 8254 programmable interval timer (ports 40h-43h) and system control port B (61h),
// driven by the virtual clock; every machine has one. Channel 0 counts down from 65536 at
// 1.193182 MHz as the BIOS programs it; channel 2 counts when its gate (61h bit 0) is on and
// shows its output in 61h bit 5; 61h bit 4 is the refresh toggle, changing every 15.085
// microseconds.
#pragma once

#include <array>
#include <cstdint>

#include "pcsim/board_options.h"
#include "pcsim/clock.h"
#include "pcsim/io_map.h"

namespace pcsim {

class Machine;

inline constexpr uint16_t kTimerFirstPort = 0x40;  // counters 0-2 at 40h-42h
inline constexpr uint16_t kTimerModePort = 0x43;
inline constexpr uint16_t kSystemControlPortB = 0x61;
inline constexpr uint64_t kPitHz = 1'193'182;

// The timer's input clocks in `ns` nanoseconds, without overflow however long the machine
// has run (the product of nanoseconds and the clock rate passes 64 bits after 4.3 hours).
uint64_t PitClocksIn(uint64_t ns);
inline constexpr uint64_t kRefreshToggleNs = 15'085;

class SystemTimer : public IoDevice {
 public:
  // A broken counter 2, for the families that list this option: it keeps the count it was
  // loaded with whatever the gate and the clock do, so a wait on its readings runs into its
  // bound.
  static const FlagOption kChannel2StalledOption;

  // Claims 40h-43h and 61h; runs on the machine's clock.
  explicit SystemTimer(Machine& machine);
  uint32_t In(uint16_t port, int width) override;
  void Out(uint16_t port, int width, uint32_t value) override;

  uint16_t Counter(int channel) const;  // current count, as the chip would latch it

 private:
  struct Channel {
    uint16_t reload = 0;       // 0 means 65536
    uint64_t start_ns = 0;     // when counting (re)started
    uint8_t access = 3;        // 1 low byte, 2 high byte, 3 low then high
    uint8_t mode = 3;
    bool read_high = false;    // flip-flop of a low/high access
    bool write_high = false;
    bool latched = false;
    uint16_t latch = 0;
    uint8_t pending_low = 0;
  };
  uint64_t Ticks(const Channel& c) const;
  // Port 61h as read. Refresh waits poll it thousands of times a run: it reads the clock once
  // and, with the gate off, looks at nothing else.
  uint8_t PortB() const {
    const bool refresh = (clock_.nanoseconds() / kRefreshToggleNs) & 1;
    const bool output = !(port_b_ & kGate2Bit) || Channel2Output();
    return static_cast<uint8_t>((port_b_ & kPortBWritable) | (refresh ? kRefreshBit : 0) | (output ? kOutput2Bit : 0));
  }
  bool Channel2Output() const;  // with the gate on
  uint8_t ReadCounter(Channel& c, int index);
  void WriteCounter(Channel& c, uint8_t value);

  static constexpr uint8_t kGate2Bit = 0x01, kPortBWritable = 0x0F, kRefreshBit = 0x10, kOutput2Bit = 0x20;

  VirtualClock& clock_;
  std::array<Channel, 3> channels_{};
  uint8_t port_b_ = 0;  // bits 0-3 as written
  uint64_t gate2_on_ns_ = 0;
  bool channel2_stalled_ = false;
};

}  // namespace pcsim
