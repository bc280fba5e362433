/*
 * Each write wraps its address into the part, edits the area's bytes in place and then commits
 * what it touched. Sector erases and page programs are also counted; block writes are not.
 */
#include "pcsim/devices/spi_flash.h"

#include <algorithm>

namespace pcsim {

void SpiFlash::ReadBlock(uint32_t address, uint8_t* dest, uint32_t length) const {
  for (uint32_t i = 0; i < length; ++i) dest[i] = Read(address + i);
}

void SpiFlash::EraseSector(uint32_t address) {
  const uint32_t base = Wrap(address) / kSpiSectorBytes * kSpiSectorBytes;
  std::span<uint8_t> b = area_.edit();
  for (uint32_t i = 0; i < kSpiSectorBytes && base + i < b.size(); ++i) b[base + i] = 0xFF;
  ++erases_;
  area_.Commit(base, std::min<uint32_t>(kSpiSectorBytes, size() - base));
}

void SpiFlash::ProgramPage(uint32_t address, const uint8_t* data, uint32_t length) {
  // A page program wraps inside its 256-byte page.
  const uint32_t page = Wrap(address) / kSpiPageBytes * kSpiPageBytes;
  // Only this offset moves while the page base stays fixed: 4 bytes at 1FEh land at 1FEh, 1FFh,
  // 100h and 101h.
  uint32_t offset = Wrap(address) % kSpiPageBytes;
  std::span<uint8_t> b = area_.edit();
  for (uint32_t i = 0; i < length; ++i) {
    b[page + offset] &= data[i];
    offset = (offset + 1) % kSpiPageBytes;
  }
  ++programs_;
  area_.Commit(page, kSpiPageBytes);
}

void SpiFlash::WriteBlock(uint32_t address, const uint8_t* data, uint32_t length) {
  std::span<uint8_t> b = area_.edit();
  for (uint32_t i = 0; i < length; ++i) b[Wrap(address + i)] = data[i];
  const uint32_t first = Wrap(address);
  // Comparing with the room left avoids first + length, which could overflow. A wrapped write
  // touches both ends of the part, so the whole area is committed.
  if (length <= size() - first) area_.Commit(first, length);
  else area_.Commit();  // it went round the end
}

}  // namespace pcsim
