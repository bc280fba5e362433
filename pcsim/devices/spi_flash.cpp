#include "pcsim/devices/spi_flash.h"

#include <algorithm>

namespace pcsim {

void SpiFlash::ReadBlock(uint32_t address, uint8_t* dest, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i) dest[i] = Read(address + i);
}

void SpiFlash::EraseSector(uint32_t address) {
  const uint32_t base = Wrap(address) / kSpiSectorBytes * kSpiSectorBytes;
  auto& b = bytes();
  for (uint32_t i = 0; i < kSpiSectorBytes && base + i < b.size(); ++i) b[base + i] = 0xFF;
  ++erases_;
  storage_.Commit(image_, base, std::min<size_t>(kSpiSectorBytes, b.size() - base));
}

void SpiFlash::ProgramPage(uint32_t address, const uint8_t* data, uint32_t length) {
  // A page program wraps inside its 256-byte page.
  const uint32_t page = Wrap(address) / kSpiPageBytes * kSpiPageBytes;
  uint32_t offset = Wrap(address) % kSpiPageBytes;
  auto& b = bytes();
  for (uint32_t i = 0; i < length; ++i) {
    b[page + offset] &= data[i];
    offset = (offset + 1) % kSpiPageBytes;
  }
  ++programs_;
  storage_.Commit(image_, page, std::min<size_t>(kSpiPageBytes, b.size() - page));
}

void SpiFlash::WriteBlock(uint32_t address, const uint8_t* data, uint32_t length) {
  auto& b = bytes();
  for (uint32_t i = 0; i < length; ++i) b[Wrap(address + i)] = data[i];
  const uint32_t first = Wrap(address);
  if (length <= b.size() - first) storage_.Commit(image_, first, length);
  else storage_.Commit(image_);  // it went round the end
}

}  // namespace pcsim
