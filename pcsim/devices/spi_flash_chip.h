// A NOR SPI flash chip over one stored image: erase sets a 4 KiB block to FFh, program
// only clears bits, and each erase and program is persisted at once. Writes need the
// write-enable latch; while any block-protect bit of the status register is set the whole
// chip is protected (the chip powers up that way unless the board says otherwise).
#pragma once

#include <cstdint>
#include <string>

#include "pcsim/storage.h"

namespace pcsim {

class SpiFlashChip {
 public:
  static constexpr uint8_t kStatusBusy = 0x01;
  static constexpr uint8_t kStatusWriteEnabled = 0x02;
  static constexpr uint8_t kStatusBlockProtect = 0x1C;
  static constexpr uint8_t kStatusWritable = 0xFC;  // bits a status write may change

  SpiFlashChip(Storage& storage, std::string image, uint8_t power_on_status);

  uint32_t size() const;
  uint8_t status() const { return status_; }
  const uint8_t* data() const;

  void WriteEnable() { status_ |= kStatusWriteEnabled; }
  void WriteDisable() { status_ &= static_cast<uint8_t>(~kStatusWriteEnabled); }
  // Enables the next status write only (EWSR).
  void EnableStatusWrite() { status_write_enabled_ = true; }

  // Each returns false when the chip ignores the command (no write enable, protected).
  bool WriteStatus(uint8_t value);
  bool EraseBlock(uint32_t address);  // the 4 KiB block holding `address`
  bool Program(uint32_t address, const uint8_t* source, uint32_t count);
  void Read(uint32_t address, uint8_t* dest, uint32_t count) const;

 private:
  bool TakeWriteEnable();

  Storage& storage_;
  std::string image_;
  uint8_t status_;
  bool status_write_enabled_ = false;
};

}  // namespace pcsim
