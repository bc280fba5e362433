// The SPI flash part of a notebook, kept in one storage image. Erasing a 4 KiB sector sets
// it to FFh; programming a page can only clear bits (the new byte is ANDed in), as on a NOR
// part. Every erase, page program and whole-block write is committed at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pcsim/storage.h"

namespace pcsim {

inline constexpr uint32_t kSpiSectorBytes = 4096;
inline constexpr uint32_t kSpiPageBytes = 256;

class SpiFlash {
 public:
  SpiFlash(Storage& storage, std::string image) : storage_(storage), image_(std::move(image)) {}

  uint32_t size() { return static_cast<uint32_t>(bytes().size()); }
  uint8_t Read(uint32_t address) { return bytes()[Wrap(address)]; }
  void ReadBlock(uint32_t address, uint8_t* dest, uint32_t length);
  void EraseSector(uint32_t address);
  void ProgramPage(uint32_t address, const uint8_t* data, uint32_t length);
  // What a BIOS does for its own service: the bytes replaced as given (it erases and
  // reprograms the sector around them behind the scenes).
  void WriteBlock(uint32_t address, const uint8_t* data, uint32_t length);

  uint32_t erase_count() const { return erases_; }
  uint32_t program_count() const { return programs_; }

 private:
  ImageBytes& bytes() { return storage_.Image(image_); }
  uint32_t Wrap(uint32_t address) { return address % size(); }
  Storage& storage_;
  std::string image_;
  uint32_t erases_ = 0;
  uint32_t programs_ = 0;
};

}  // namespace pcsim
