// A NOR SPI flash chip kept in non-volatile areas, one per flash region (segments of the
// address range, in address order, each a multiple of 4 KiB): a write persists only the
// region it touches. Erase sets a 4 KiB block to FFh, program only clears bits, and each
// erase and program is persisted at once. Writes need the write-enable latch; while any
// block-protect bit of the status register is set the whole chip is protected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pcsim/nv_area.h"
#include "pcsim/storage.h"

namespace pcsim {

struct FlashSegment {
  std::string image;
  uint32_t base;
  uint32_t size;
};

class SpiFlashChip {
 public:
  static constexpr uint8_t kStatusBusy = 0x01;
  static constexpr uint8_t kStatusWriteEnabled = 0x02;
  static constexpr uint8_t kStatusBlockProtect = 0x1C;
  static constexpr uint8_t kStatusWritable = 0xFC;  // bits a status write may change

  // Throws MachineError when an image is missing, has the wrong size or the segments do
  // not follow each other from address 0.
  SpiFlashChip(Storage& storage, std::vector<FlashSegment> segments, uint8_t power_on_status);

  uint32_t size() const { return size_; }
  uint8_t status() const { return status_; }

  void WriteEnable() { status_ |= kStatusWriteEnabled; }
  void WriteDisable() { status_ &= static_cast<uint8_t>(~kStatusWriteEnabled); }
  // Enables the next status write only (EWSR).
  void EnableStatusWrite() { status_write_enabled_ = true; }

  // Each returns false when the chip ignores the command (no write enable, protected).
  bool WriteStatus(uint8_t value);
  bool EraseBlock(uint32_t address);  // the 4 KiB block holding `address`
  bool Program(uint32_t address, const uint8_t* source, uint32_t count);
  // Beyond the end reads FFh.
  void Read(uint32_t address, uint8_t* dest, uint32_t count) const;

 private:
  bool TakeWriteEnable();
  // The segment holding `address` (which must be below size()).
  size_t SegmentAt(uint32_t address) const;

  std::vector<FlashSegment> segments_;
  std::vector<NvArea> areas_;  // one per segment
  uint32_t size_ = 0;
  uint8_t status_;
  bool status_write_enabled_ = false;
};

// The whole contents, segments joined.
std::vector<uint8_t> JoinSegments(const Storage& storage, const std::vector<FlashSegment>& segments);

}  // namespace pcsim
