// A non-volatile area of a board: one named storage image of fixed size (a flash part or one
// of its regions, a BIOS product area, CMOS memory). Devices and firmware reach stored bytes
// only through this type: they read the area, change it in memory and commit what they
// changed, and a commit reaches the machine directory at once, whole (Storage appends it to
// the machine's journal), so a killed run leaves the area as it was before the commit or
// after it, never a mix. Being the one path from devices to Storage, this is the one place
// that adapts when Storage does.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pcsim/storage.h"

namespace pcsim {

class NvArea {
 public:
  // The stored image `name`, which must have `size` bytes: MachineError ("<name>.bin has N
  // bytes, not M") when it has another size, or when the machine has no such image.
  NvArea(Storage& storage, std::string name, uint32_t size);
  // The stored image `name` at the size it has (a flash part whose size the image gives).
  static NvArea OfStoredSize(Storage& storage, std::string name);

  const std::string& name() const { return name_; }
  uint32_t size() const { return size_; }

  std::span<const uint8_t> bytes() const;
  // One byte; FFh past the end (as erased flash reads).
  uint8_t At(uint32_t offset) const;

  // The bytes to change in memory; they reach the disk with the next Commit().
  std::span<uint8_t> edit();
  // Commits the `length` bytes at `offset` that were changed (or the whole area): the
  // smaller the range, the less a commit writes.
  void Commit(uint32_t offset, uint32_t length);
  void Commit() { Commit(0, size_); }
  // Replaces data.size() bytes at `offset` and commits the bytes that changed (nothing when
  // none did). False, and nothing changed, when they do not fit inside the area.
  bool Store(uint32_t offset, std::span<const uint8_t> data);

 private:
  NvArea(Storage& storage, std::string name);
  ImageBytes& image() const { return *image_; }

  Storage* storage_;
  std::string name_;
  // Found once: a stored image never moves (Storage keeps each in its own map node), and a
  // byte read through a device is one look-up less per byte.
  ImageBytes* image_;
  uint32_t size_ = 0;
};

}  // namespace pcsim
