// The machine's one physical address space. Regions are mapped at fixed bases; every
// address a service or a tool names is resolved here. Unmapped bytes read FFh and
// writes to them are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pcsim {

class MemoryRegion {
 public:
  virtual ~MemoryRegion() = default;
  virtual uint8_t Read8(uint32_t offset) = 0;
  virtual void Write8(uint32_t offset, uint8_t value) = 0;
};

// Plain memory: conventional RAM, BIOS ROM contents, extended memory.
class RamRegion : public MemoryRegion {
 public:
  explicit RamRegion(uint32_t size) : bytes_(size, 0) {}
  uint8_t Read8(uint32_t offset) override { return bytes_[offset]; }
  void Write8(uint32_t offset, uint8_t value) override { bytes_[offset] = value; }
  uint8_t* data() { return bytes_.data(); }
  uint32_t size() const { return static_cast<uint32_t>(bytes_.size()); }

 private:
  std::vector<uint8_t> bytes_;  // never resized: tools hold pointers into it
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
};

}  // namespace pcsim
