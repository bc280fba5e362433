#include "pcsim/devices/system_timer.h"

#include "pcsim/machine.h"

namespace pcsim {

const FlagOption SystemTimer::kChannel2StalledOption{"timer2_stalled", false, "true: timer counter 2 never counts"};

SystemTimer::SystemTimer(Machine& machine)
    : clock_(machine.clock()), channel2_stalled_(OptionValue(machine.profile(), kChannel2StalledOption)) {
  machine.io().Claim(kTimerFirstPort, kTimerModePort, this, "timer");
  machine.io().Claim(kSystemControlPortB, kSystemControlPortB, this, "system control port B");
}

namespace {


constexpr uint8_t kSquareWaveMode = 3;

}  // namespace

uint64_t PitClocksIn(uint64_t ns) {
  constexpr uint64_t kNsPerSecond = 1'000'000'000u;
  return ns / kNsPerSecond * kPitHz + ns % kNsPerSecond * kPitHz / kNsPerSecond;
}

uint64_t SystemTimer::Ticks(const Channel& c) const { return PitClocksIn(clock_.nanoseconds() - c.start_ns); }

uint16_t SystemTimer::Counter(int channel) const {
  const Channel& c = channels_[static_cast<size_t>(channel)];
  const uint64_t period = c.reload == 0 ? 65536u : c.reload;
  uint64_t ticks = Ticks(c);
  if (channel == 2 && (!(port_b_ & kGate2Bit) || channel2_stalled_)) ticks = 0;
  // In mode 3 (square wave) the count goes down by two per clock and is reloaded at each half
  // period; in the other modes by one per clock.
  if (c.mode == kSquareWaveMode) {
    const uint64_t half = (period + 1) / 2;
    return static_cast<uint16_t>((period - 2 * (ticks % half)) % 65536u);
  }
  return static_cast<uint16_t>((period - ticks % period) % 65536u);
}

bool SystemTimer::Channel2Output() const {
  const Channel& c = channels_[2];
  const uint64_t period = c.reload == 0 ? 65536u : c.reload;
  const uint64_t ticks = PitClocksIn(clock_.nanoseconds() - gate2_on_ns_);
  if (c.mode == 0) return ticks >= period;               // interrupt on terminal count
  return (ticks % period) < (period + 1) / 2;            // square wave
}

uint8_t SystemTimer::ReadCounter(Channel& c, int index) {
  // Without a latch, each byte of a two-byte read comes from a fresh Counter call, so the halves
  // can belong to different moments; latching first keeps them together.
  const uint16_t value = c.latched ? c.latch : Counter(index);
  uint8_t byte;
  if (c.access == 1) {
    byte = static_cast<uint8_t>(value);
  } else if (c.access == 2) {
    byte = static_cast<uint8_t>(value >> 8);
  } else {
    byte = c.read_high ? static_cast<uint8_t>(value >> 8) : static_cast<uint8_t>(value);
    c.read_high = !c.read_high;
    if (c.read_high) return byte;  // the latch holds until both bytes are read
  }
  c.latched = false;
  return byte;
}

void SystemTimer::WriteCounter(Channel& c, uint8_t value) {
  // In two-byte access the low byte only waits here. The old count keeps running until the high
  // byte completes the new one: 34h then 12h load 1234h.
  if (c.access == 3 && !c.write_high) {
    c.pending_low = value;
    c.write_high = true;
    return;
  }
  if (c.access == 1) c.reload = value;
  else if (c.access == 2) c.reload = static_cast<uint16_t>(value << 8);
  else c.reload = static_cast<uint16_t>(c.pending_low | (value << 8));
  c.write_high = false;
  c.start_ns = clock_.nanoseconds();
}

uint32_t SystemTimer::In(uint16_t port, int) {
  if (port == kSystemControlPortB) return PortB();
  if (port < kTimerFirstPort || port >= kTimerModePort) return 0xFF;  // 43h is write-only
  const int index = port - kTimerFirstPort;
  return ReadCounter(channels_[static_cast<size_t>(index)], index);
}

void SystemTimer::Out(uint16_t port, int, uint32_t value) {
  const auto byte = static_cast<uint8_t>(value);
  switch (port) {
    case kTimerFirstPort: WriteCounter(channels_[0], byte); break;
    case kTimerFirstPort + 1: WriteCounter(channels_[1], byte); break;
    case kTimerFirstPort + 2: WriteCounter(channels_[2], byte); break;
    case kTimerModePort: {
      const int index = byte >> 6;
      if (index == 3) break;  // read-back command: not needed by the tools
      Channel& c = channels_[static_cast<size_t>(index)];
      const uint8_t access = (byte >> 4) & 3;
      if (access == 0) {  // counter latch
        if (!c.latched) {
          c.latch = Counter(index);
          c.latched = true;
          c.read_high = false;
        }
        break;
      }
      c.access = access;
      c.mode = (byte >> 1) & 7;
      c.read_high = c.write_high = c.latched = false;
      break;
    }
    case kSystemControlPortB: {
      const bool gate_was_on = port_b_ & kGate2Bit;
      port_b_ = byte & kPortBWritable;
      if (!gate_was_on && (port_b_ & kGate2Bit)) gate2_on_ns_ = clock_.nanoseconds();
      break;
    }
    default: break;
  }
}

}  // namespace pcsim
