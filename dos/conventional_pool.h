// The conventional-memory buffers of a DOS run (Firmware::AllocateDos): blocks of the free
// part of the program's data segment, so that the tool reaches them by near pointer and
// the firmware by segment:offset. First fit, paragraph-aligned, zero-filled; a freed block
// merges with free neighbours.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

inline constexpr uint32_t kParagraph = 16;

class ConventionalPool {
 public:
  // `base` is paragraph-aligned; `size` bytes from it are the pool.
  void Init(uint8_t* base, uint32_t size);
  // A zero-filled block of at least `size` bytes, or nullptr when no free block is large
  // enough (also for size 0).
  uint8_t* Allocate(uint32_t size);
  // Gives a block of Allocate back; nullptr and pointers that are not such a block are
  // ignored.
  void Free(uint8_t* block);
  // The largest block Allocate can give now.
  uint32_t LargestFree() const;

 private:
  // Every block starts with one paragraph: its length in paragraphs (header included) and
  // whether it is taken; the blocks tile the pool.
  struct Header {
    uint32_t paragraphs;
    uint32_t taken;
    uint32_t reserved[2];
  };
  static_assert(sizeof(Header) == kParagraph);

  Header* At(uint32_t paragraph) const {
    return reinterpret_cast<Header*>(base_ + paragraph * kParagraph);
  }
  void Place(uint32_t paragraph, uint32_t paragraphs, bool taken) const;

  uint8_t* base_ = nullptr;
  uint32_t total_ = 0;  // paragraphs
};

}  // namespace dos
