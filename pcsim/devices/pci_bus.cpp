/*
 * Keeps the configuration bytes of PCI functions in a map and serves them directly or through the
 * ports. A dword written to the address port is held in address_, and later data-port accesses
 * decode it to pick function and register. Both routes end in ReadConfig and WriteConfig, so the
 * rules for absent functions and for the IDs hold either way.
 */
#include "pcsim/devices/pci_bus.h"

#include "pcsim/little_endian.h"
#include "pcsim/machine.h"

namespace pcsim {

namespace {
constexpr uint32_t kConfigEnable = 0x80000000u;  // bit 31 of the address dword
}  // namespace

PciBus::PciBus(Machine& machine) {
  machine.io().Claim(kPciConfigAddressPort, kPciConfigLastPort, this, "PCI configuration");
}

PciBus::ConfigSpace& PciBus::AddFunction(uint8_t bus, uint8_t device, uint8_t function,
                                         uint16_t vendor, uint16_t device_id) {
  // A map does not move its elements, so the returned reference survives later additions. Adding
  // the same function again clears and reuses its space.
  ConfigSpace& space = functions_[Key(bus, device & 31, function & 7)];
  space.fill(0);
  Put16(&space[0], vendor);
  Put16(&space[2], device_id);
  return space;
}

PciBus::ConfigSpace* PciBus::Find(uint8_t bus, uint8_t device, uint8_t function) {
  auto it = functions_.find(Key(bus, device & 31, function & 7));
  return it == functions_.end() ? nullptr : &it->second;
}

uint32_t PciBus::ReadConfig(uint8_t bus, uint8_t device, uint8_t function, uint8_t offset,
                            int width) {
  ConfigSpace* space = Find(bus, device, function);
  uint32_t value = 0;
  for (int i = 0; i < width; ++i) {
    // Decided byte by byte: a dword read at FEh gets two real bytes and FFh for the two past the
    // end.
    const uint8_t byte = space && offset + i < 256 ? (*space)[offset + i] : 0xFF;
    value |= uint32_t{byte} << (8 * i);
  }
  return value;
}

void PciBus::WriteConfig(uint8_t bus, uint8_t device, uint8_t function, uint8_t offset,
                         int width, uint32_t value) {
  ConfigSpace* space = Find(bus, device, function);
  if (!space || offset < 0x04) return;  // IDs are read-only
  for (int i = 0; i < width && offset + i < 256; ++i)
    (*space)[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t PciBus::In(uint16_t port, int width) {
  if (port < kPciConfigDataPort) {
    if (width == 4 && port == kPciConfigAddressPort) return address_;
    return (address_ >> (8 * (port - kPciConfigAddressPort))) & (width == 2 ? 0xFFFFu : 0xFFu);
  }
  const uint32_t none = width == 4 ? 0xFFFFFFFFu : width == 2 ? 0xFFFFu : 0xFFu;
  if (!(address_ & kConfigEnable)) return none;
  // For example, 8000FA04h selects bus 0, device 31, function 2, register 04h.
  const auto bus = static_cast<uint8_t>(address_ >> 16);
  const auto device = static_cast<uint8_t>((address_ >> 11) & 31);
  const auto function = static_cast<uint8_t>((address_ >> 8) & 7);
  // The port supplies the low two bits: register 08h read through CFEh gives offset 0Ah.
  const auto offset = static_cast<uint8_t>((address_ & 0xFC) + (port - kPciConfigDataPort));
  return ReadConfig(bus, device, function, offset, width);
}

void PciBus::Out(uint16_t port, int width, uint32_t value) {
  if (port == kPciConfigAddressPort && width == 4) {
    address_ = value;
    return;
  }
  // Narrower writes to the address port end here too and leave address_ unchanged.
  if (port < kPciConfigDataPort || !(address_ & kConfigEnable)) return;
  const auto bus = static_cast<uint8_t>(address_ >> 16);
  const auto device = static_cast<uint8_t>((address_ >> 11) & 31);
  const auto function = static_cast<uint8_t>((address_ >> 8) & 7);
  const auto offset = static_cast<uint8_t>((address_ & 0xFC) + (port - kPciConfigDataPort));
  WriteConfig(bus, device, function, offset, width, value);
}

}  // namespace pcsim
