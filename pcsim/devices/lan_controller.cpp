#include "pcsim/devices/lan_controller.h"

#include "pcsim/devices/pci_bus.h"
#include "pcsim/little_endian.h"
#include "pcsim/machine.h"

namespace pcsim {

namespace {
constexpr uint16_t kBridgeVendor = 0x8086, kBridgeDevice = 0x2940;
constexpr uint16_t kLanVendor = 0x10EC, kLanDevice = 0x8136;
constexpr uint8_t kClassCodeSub = 0x0A, kClassCodeBase = 0x0B, kHeaderType = 0x0E;
constexpr uint8_t kPrimaryBus = 0x18, kSecondaryBus = 0x19, kSubordinateBus = 0x1A;
constexpr uint8_t kBar0 = 0x10;
constexpr uint8_t kBridgeClass = 0x06, kPciToPciSubclass = 0x04, kBridgeHeader = 0x01;
constexpr uint8_t kNetworkClass = 0x02;
constexpr uint32_t kIoSpaceBar = 1u;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

uint32_t LanController::In(uint16_t port, int width) {
  uint32_t value = 0;
  for (int i = 0; i < width; ++i) {
    // The cast wraps a port below the base to a large offset, which then reads as zero: base - 1
    // becomes FFFFh.
    const uint32_t offset = static_cast<uint16_t>(port - base_) + static_cast<uint32_t>(i);
    const uint8_t byte = offset < station_.size() ? station_[offset] : 0;
    value |= uint32_t{byte} << (8 * i);
  }
  return value;
}

LanController::LanController(Machine& m, const Properties& p) : base_(p.io_base), station_(p.station) {
  auto& bridge = m.pci().AddFunction(0, p.root_port >> 3, p.root_port & 7, kBridgeVendor, kBridgeDevice);
  bridge[kClassCodeSub] = kPciToPciSubclass;
  bridge[kClassCodeBase] = kBridgeClass;
  bridge[kHeaderType] = kBridgeHeader;
  bridge[kPrimaryBus] = 0;
  bridge[kSecondaryBus] = p.bus;
  bridge[kSubordinateBus] = p.bus;
  auto& lan = m.pci().AddFunction(p.bus, 0, 0, kLanVendor, kLanDevice);
  lan[kClassCodeBase] = kNetworkClass;
  Put32(&lan[kBar0], uint32_t{p.io_base} | kIoSpaceBar);
  m.io().Claim(p.io_base, static_cast<uint16_t>(p.io_base + kLanIoRangeSize - 1), this, "LAN controller");
}

std::optional<StationAddress> ParseStationAddress(std::string_view text) {
  StationAddress station{};
  // The exact length is checked first, which keeps both digit reads below within the text.
  if (text.size() != 2 * station.size()) return std::nullopt;
  for (size_t i = 0; i < station.size(); ++i) {
    const int high = HexValue(text[2 * i]), low = HexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The first digit is the high half: "D3" gives 13 << 4 | 3 = D3h.
    station[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return station;
}

}  // namespace pcsim
