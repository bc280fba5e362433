// The machine's one physical address space. Regions are mapped at fixed bases; every
// address a service or a tool names is resolved here. Unmapped bytes read FFh and
// writes to them are ignored.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace pcsim {

class MemoryRegion {
 public:
  virtual ~MemoryRegion() = default;
  virtual uint8_t Read8(uint32_t offset) = 0;
  virtual void Write8(uint32_t offset, uint8_t value) = 0;
};

// Plain memory: conventional RAM, BIOS ROM contents, extended memory. Zero-filled pages
// come from the system as they are first touched, so a large region costs nothing until
// used (a tool run starts fast). Never resized: tools hold pointers into it.
class RamRegion : public MemoryRegion {
 public:
  explicit RamRegion(uint32_t size)
      : bytes_(static_cast<uint8_t*>(std::calloc(size ? size : 1, 1))), size_(size) {
    if (!bytes_) throw std::bad_alloc();
  }
  uint8_t Read8(uint32_t offset) override { return bytes_.get()[offset]; }
  void Write8(uint32_t offset, uint8_t value) override { bytes_.get()[offset] = value; }
  uint8_t* data() { return bytes_.get(); }
  uint32_t size() const { return size_; }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t, Free> bytes_;
  uint32_t size_;
};

class MemoryMap {
 public:
  // Regions may not overlap; returns false (and maps nothing) when one would.
  bool Map(uint32_t base, uint32_t size, MemoryRegion* region, std::string name);
  void Read(uint32_t address, void* dest, uint32_t length);
  void Write(uint32_t address, const void* src, uint32_t length);
  uint8_t Read8(uint32_t address);
  void Write8(uint32_t address, uint8_t value);

  struct Mapping {
    uint64_t base;
    uint64_t size;
    MemoryRegion* region;
    std::string name;
  };
  const std::vector<Mapping>& mappings() const { return mappings_; }

 private:
  const Mapping* Find(uint32_t address) const;
  std::vector<Mapping> mappings_;  // sorted by base
  mutable const Mapping* last_ = nullptr;  // tools scan memory in runs: try it first
};

}  // namespace pcsim
