// The SPI flash part of a notebook, kept in one non-volatile area. Erasing a 4 KiB sector
// sets it to FFh; programming a page can only clear bits (the new byte is ANDed in), as on
// a NOR part. Every erase, page program and whole-block write is committed at once.
// Addresses wrap at the part's size.
#pragma once

#include <cstdint>

#include "pcsim/nv_area.h"

namespace pcsim {

inline constexpr uint32_t kSpiSectorBytes = 4096;
inline constexpr uint32_t kSpiPageBytes = 256;

class SpiFlash {
 public:
  explicit SpiFlash(NvArea area) : area_(std::move(area)) {}

  uint32_t size() const { return area_.size(); }
  uint8_t Read(uint32_t address) const { return area_.At(Wrap(address)); }
  void ReadBlock(uint32_t address, uint8_t* dest, uint32_t length) const;
  void EraseSector(uint32_t address);
  void ProgramPage(uint32_t address, const uint8_t* data, uint32_t length);
  // What a BIOS does for its own service: the bytes replaced as given (it erases and
  // reprograms the sector around them behind the scenes).
  void WriteBlock(uint32_t address, const uint8_t* data, uint32_t length);

  uint32_t erase_count() const { return erases_; }
  uint32_t program_count() const { return programs_; }

 private:
  uint32_t Wrap(uint32_t address) const { return address % size(); }
  NvArea area_;
  uint32_t erases_ = 0;
  uint32_t programs_ = 0;
};

}  // namespace pcsim
