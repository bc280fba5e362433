// The firmware helpers on a scripted port bus: PCI configuration addresses and reads, the
// controller handshake, the refresh-toggle and timer-2 waits, and the bounds of every wait.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/controller_port.h"
#include "common/pci_config.h"
#include "common/timer_waits.h"

namespace pit {
namespace {

// Port reads answer from a per-port script (its last value repeats, or a function of the
// read count); every access is logged as "in 64", "out 64 AE" ...
class ScriptedPorts : public Firmware {
 public:
  void Script(uint16_t port, std::deque<uint32_t> values) { scripts_[port] = std::move(values); }
  void Script(uint16_t port, std::function<uint32_t(uint32_t)> byRead) { functions_[port] = byRead; }
  const std::vector<std::string>& log() const { return log_; }
  size_t Reads(uint16_t port) const { return reads_.count(port) ? reads_.at(port) : 0; }

  uint8_t In8(uint16_t port) override { return static_cast<uint8_t>(In(port)); }
  uint16_t In16(uint16_t port) override { return static_cast<uint16_t>(In(port)); }
  uint32_t In32(uint16_t port) override { return In(port); }
  void Out8(uint16_t port, uint8_t value) override { Out(port, value); }
  void Out16(uint16_t port, uint16_t value) override { Out(port, value); }
  void Out32(uint16_t port, uint32_t value) override { Out(port, value); }
  void Interrupt(uint8_t, Regs&) override {}
  void SoftSmi(uint16_t, Regs&) override {}
  void DisableInterrupts() override {}
  void RestoreInterrupts() override {}
  void ReadPhysicalMemory(uint32_t, void*, uint32_t) override {}
  uint16_t FarCall(RealPtr, const uint16_t*, size_t) override { return 0; }
  void WaitMs(uint32_t ms) override { log_.push_back("wait " + std::to_string(ms)); }
  uint32_t ClockMs() override { return 0; }
  DosBuffer AllocateDos(uint32_t) override { return {}; }
  void FreeDos(DosBuffer&) override {}

 private:
  static std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", v);
    return text;
  }
  uint32_t In(uint16_t port) {
    log_.push_back("in " + Hex(port));
    const uint32_t n = static_cast<uint32_t>(reads_[port]++);
    if (functions_.count(port)) return functions_[port](n);
    std::deque<uint32_t>& q = scripts_[port];
    if (q.empty()) return 0;
    const uint32_t v = q.front();
    if (q.size() > 1) q.pop_front();
    return v;
  }
  void Out(uint16_t port, uint32_t value) { log_.push_back("out " + Hex(port) + " " + Hex(value)); }

  std::map<uint16_t, std::deque<uint32_t>> scripts_;
  std::map<uint16_t, std::function<uint32_t(uint32_t)>> functions_;
  std::map<uint16_t, size_t> reads_;
  std::vector<std::string> log_;
};

TEST(PciConfig, AddressesDwordsOfBusDeviceFunction) {
  static_assert(PciConfigAddress(0, 0, 0, 0) == 0x80000000u);
  static_assert(PciConfigAddress(0, 5, 0, 0x2C) == 0x8000282Cu);
  static_assert(PciConfigAddress(1, 31, 7, 0xFF) == 0x8001FFFCu);  // low two bits left out
  static_assert(PciConfigAddress(0, 0x3F, 0x0F, 0) == PciConfigAddress(0, 0x1F, 0x07, 0));
}

TEST(PciConfig, ReadsGoThroughCf8AndTheDataPortOfTheirWord) {
  ScriptedPorts fw;
  fw.Script(0xCFC, {0x01048086u});
  fw.Script(0xCFE, {0x30A1u});
  EXPECT_EQ(ReadPciConfig32(fw, PciConfigAddress(0, 0, 0, 0)), 0x01048086u);
  EXPECT_EQ(ReadPciConfig16(fw, 0, 5, 0, 0x2E), 0x30A1u);
  EXPECT_EQ(fw.log(), (std::vector<std::string>{"out CF8 80000000", "in CFC", "out CF8 8000282C",
                                                "in CFE"}));
}

TEST(ControllerPort, WaitsEndWhenTheStatusBitDoesAndAtTheirBound) {
  ScriptedPorts fw;
  fw.Script(0x64, {kStatusInputFull, kStatusInputFull, 0});
  EXPECT_TRUE(WaitInputEmpty(fw, kKeyboardController, 10));
  EXPECT_EQ(fw.Reads(0x64), 3u);

  ScriptedPorts stuck;
  stuck.Script(0x66, {kStatusInputFull});
  EXPECT_FALSE(WaitInputEmpty(stuck, {0x62, 0x66}, 50));
  EXPECT_EQ(stuck.Reads(0x66), 50u);
  EXPECT_FALSE(WaitOutputFull(stuck, {0x62, 0x66}, 7));
  EXPECT_EQ(stuck.Reads(0x66), 57u);
}

TEST(ControllerPort, DrainDiscardsWaitingBytesUpToItsBound) {
  ScriptedPorts fw;
  fw.Script(0x64, {kStatusOutputFull, kStatusOutputFull, 0});
  EXPECT_TRUE(DrainOutput(fw, kKeyboardController, 10, 5));
  EXPECT_EQ(fw.log(), (std::vector<std::string>{"in 64", "in 60", "wait 5", "in 64", "in 60",
                                                "wait 5", "in 64"}));

  ScriptedPorts flooding;
  flooding.Script(0x64, {kStatusOutputFull});
  EXPECT_FALSE(DrainOutput(flooding, kKeyboardController, 4));
  EXPECT_EQ(flooding.Reads(0x60), 4u);
}

TEST(ControllerPort, ACommandIsWrittenBetweenTwoWaitsEvenWhenTheControllerIsDead) {
  ScriptedPorts fw;
  fw.Script(0x64, {kStatusInputFull});
  EXPECT_FALSE(SendControllerCommand(fw, kKeyboardController, kKbcEnableKeyboard, 2));
  EXPECT_EQ(fw.log(),
            (std::vector<std::string>{"in 64", "in 64", "out 64 AE", "in 64", "in 64"}));
}

TEST(TimerWaits, RefreshTogglesAreCountedAsChangesOfBitFour) {
  ScriptedPorts fw;
  // Bit 4 changes every third read; other bits of port 61h do not count.
  fw.Script(kSystemControlPortB, [](uint32_t n) { return ((n / 3) % 2 ? 0x10u : 0u) | 0x23u; });
  EXPECT_TRUE(WaitRefreshToggles(fw, 4));
  EXPECT_EQ(fw.Reads(kSystemControlPortB), 13u);  // the first level, then 4 changes of 3 reads

  ScriptedPorts still;
  still.Script(kSystemControlPortB, {0x10});
  EXPECT_FALSE(WaitMsByRefresh(still, 1));
  EXPECT_EQ(still.Reads(kSystemControlPortB), 1 + kRefreshReadsPerToggle);
}

TEST(TimerWaits, Timer2IsProgrammedAsASquareWaveAndCountedDown) {
  ScriptedPorts fw;
  fw.Script(kSystemControlPortB, {0xF0, 0xF3});
  // Readings (low, high): 0400h, 0007h, 0003h, 0100h, 0000h.
  fw.Script(kTimer2Port, {0x00, 0x04, 0x07, 0x00, 0x03, 0x00, 0x00, 0x01, 0x00, 0x00});
  StartTimer2(fw, 0x04A9);
  EXPECT_TRUE(CountTimer2Lows(fw, 7, 3, 100));
  StopTimer2(fw);
  const std::vector<std::string>& log = fw.log();
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 5),
            (std::vector<std::string>{"in 61", "out 61 F1", "out 43 B6", "out 42 A9", "out 42 4"}));
  EXPECT_EQ(fw.Reads(kTimer2Port), 10u);  // five readings of two bytes
  EXPECT_EQ(log.back(), "out 61 F0");     // gate and speaker data cleared from F3h

  ScriptedPorts high;
  high.Script(kTimer2Port, {0xFF});
  EXPECT_FALSE(CountTimer2Lows(high, 7, 1, 20));
  EXPECT_EQ(high.Reads(kTimer2Port), 40u);
}

}  // namespace
}  // namespace pit
