// The machine's one physical address space. Regions are mapped at fixed bases; every
// address a service or a tool names is resolved here. Unmapped bytes read FFh and
// writes to them are ignored.
//
// Tools read memory in runs of a few bytes at a time (a byte-by-byte scan of the BIOS ROM,
// a structure at a time, nk's probes of the flash window), so an access finds its region
// once per run of bytes, the region last used is tried first (without a call when the run
// lies inside it), and plain memory is copied directly instead of byte by byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pcsim/zero_pages.h"

namespace pcsim {

// The lengths a scan reads in one go (a byte, a word, a double word) are copied or filled
// without a call.
inline void CopyBytes(void* to, const void* from, uint32_t length) {
  switch (length) {
    case 1: std::memcpy(to, from, 1); break;
    case 2: std::memcpy(to, from, 2); break;
    case 4: std::memcpy(to, from, 4); break;
    default: std::memcpy(to, from, length); break;
  }
}
inline void FillBytes(void* to, uint8_t value, uint32_t length) {
  switch (length) {
    case 1: std::memset(to, value, 1); break;
    case 2: std::memset(to, value, 2); break;
    case 4: std::memset(to, value, 4); break;
    default: std::memset(to, value, length); break;
  }
}

class MemoryRegion {
 public:
  virtual ~MemoryRegion() = default;
  virtual uint8_t Read8(uint32_t offset) = 0;
  virtual void Write8(uint32_t offset, uint8_t value) = 0;
  // `length` bytes from `offset` (inside the region): Read8 byte by byte unless the device
  // answers a run at once.
  virtual void Read(uint32_t offset, uint8_t* out, uint32_t length) { ReadByBytes(offset, out, length); }
  // The region's bytes when it is plain memory, read and written directly; nullptr when
  // every access must go through Read8 and Write8 (devices, windows).
  virtual uint8_t* direct() { return nullptr; }

 protected:
  // Out of line: a device's fast path for runs stays a leaf function.
  [[gnu::noinline]] void ReadByBytes(uint32_t offset, uint8_t* out, uint32_t length) {
    for (uint32_t k = 0; k < length; ++k) out[k] = Read8(offset + k);
  }
};

// Plain memory: conventional RAM, BIOS ROM contents, extended memory. Zero-filled pages
// come from the system as they are first touched, so a large region costs nothing until
// used (a tool run starts fast). Never resized: tools hold pointers into it.
class RamRegion : public MemoryRegion {
 public:
  explicit RamRegion(uint32_t size) : bytes_(size), size_(size) {}
  uint8_t Read8(uint32_t offset) override { return bytes_.data()[offset]; }
  void Write8(uint32_t offset, uint8_t value) override { bytes_.data()[offset] = value; }
  uint8_t* direct() override { return bytes_.data(); }
  uint8_t* data() { return bytes_.data(); }
  uint32_t size() const { return size_; }

 private:
  ZeroPages bytes_;
  uint32_t size_;
};

class MemoryMap {
 public:
  // Regions may not overlap; returns false (and maps nothing) when one would.
  bool Map(uint32_t base, uint32_t size, MemoryRegion* region, std::string name);

  // Zero bytes are no access at all: `dest` or `src` may then be null (the data() of an
  // empty buffer, such as an SMBIOS table whose entry point gives it no length).
  void Read(uint32_t address, void* dest, uint32_t length) {
    if (length == 0) return;
    if (const uint64_t at = uint64_t{address} - hot_base_; at < hot_size_ && length <= hot_size_ - at) {
      if (hot_bytes_) {
        CopyBytes(dest, hot_bytes_ + at, length);
      } else {  // a device
        hot_region_->Read(static_cast<uint32_t>(at), static_cast<uint8_t*>(dest), length);
      }
      return;
    }
    if (address >= gap_base_ && address < gap_end_ && length <= gap_end_ - address) {
      FillBytes(dest, 0xFF, length);  // a scan through the open bus of the last gap
      return;
    }
    ReadRuns(address, static_cast<uint8_t*>(dest), length);
  }
  void Write(uint32_t address, const void* src, uint32_t length) {
    if (length == 0) return;
    if (uint8_t* p = HotBytes(address, length)) {
      CopyBytes(p, src, length);
      return;
    }
    WriteRuns(address, static_cast<const uint8_t*>(src), length);
  }
  uint8_t Read8(uint32_t address) {
    uint8_t value;
    Read(address, &value, 1);
    return value;
  }
  void Write8(uint32_t address, uint8_t value) { Write(address, &value, 1); }

  struct Mapping {
    uint64_t base;
    uint64_t size;
    MemoryRegion* region;
    std::string name;
  };
  const std::vector<Mapping>& mappings() const { return mappings_; }

 private:
  // The bytes of [address, address + length) when they lie in the plain memory last used.
  uint8_t* HotBytes(uint32_t address, uint32_t length) const {
    const uint64_t at = uint64_t{address} - hot_base_;  // huge below the base
    return hot_bytes_ && at < hot_size_ && length <= hot_size_ - at ? hot_bytes_ + at : nullptr;
  }
  // The mapping holding `address`, or null in a gap; `run_end` is where either ends.
  const Mapping* Find(uint32_t address, uint64_t& run_end);
  void ReadRuns(uint32_t address, uint8_t* out, uint32_t length);
  void WriteRuns(uint32_t address, const uint8_t* in, uint32_t length);

  std::vector<Mapping> mappings_;  // sorted by base
  const Mapping* last_ = nullptr;  // tools scan memory in runs: try it first
  uint64_t hot_base_ = 0, hot_size_ = 0;  // last_'s range, its region and its bytes when it
  MemoryRegion* hot_region_ = nullptr;    // is plain memory (null for a device)
  uint8_t* hot_bytes_ = nullptr;
  uint64_t gap_base_ = 0, gap_end_ = 0;  // the gap last read from
};

}  // namespace pcsim
