/*
 * Manages a memory range as blocks laid end to end, where a block's start plus the length in its
 * header gives the next header. Init makes one free block, Allocate splits and Free merges. They
 * and LargestFree rely on intact headers, so a write past a block's end breaks the walk.
 */
#include "dos/conventional_pool.h"

namespace dos {

void ConventionalPool::Place(uint32_t paragraph, uint32_t paragraphs, bool taken) const {
  Header* h = At(paragraph);
  h->paragraphs = paragraphs;
  h->taken = taken ? 1 : 0;
  h->reserved[0] = h->reserved[1] = 0;
}

void ConventionalPool::Init(uint8_t* base, uint32_t size) {
  base_ = base;
  total_ = size / kParagraph;
  if (total_ > 0) Place(0, total_, false);
}

uint8_t* ConventionalPool::Allocate(uint32_t size) {
  // Refusing sizes above the pool also keeps the rounding below from overflowing.
  if (size == 0 || size > total_ * kParagraph) return nullptr;
  // Rounded up, plus the header: 20 bytes need 2 + 1 = 3 paragraphs.
  const uint32_t need = (size + kParagraph - 1) / kParagraph + 1;
  for (uint32_t p = 0; p < total_; p += At(p)->paragraphs) {
    Header* h = At(p);
    if (h->taken || h->paragraphs < need) continue;
    // The remainder is placed first, while `h` still holds the old length.
    if (h->paragraphs > need) Place(p + need, h->paragraphs - need, false);
    Place(p, need, true);
    uint8_t* data = base_ + (p + 1) * kParagraph;
    for (uint32_t i = 0; i < (need - 1) * kParagraph; ++i) data[i] = 0;
    return data;
  }
  return nullptr;
}

void ConventionalPool::Free(uint8_t* block) {
  if (!block || block < base_ + kParagraph) return;
  const uint32_t offset = static_cast<uint32_t>(block - base_);
  if (offset % kParagraph != 0 || offset / kParagraph > total_) return;
  // Walked from the start: only a block boundary is taken for a header, and the free
  // neighbour in front is known when the block is reached.
  uint32_t previous_free = total_;
  for (uint32_t p = 0; p < total_; p += At(p)->paragraphs) {
    Header* h = At(p);
    if (p + 1 != offset / kParagraph) {
      // `total_` means no free neighbour, as no block starts there.
      previous_free = h->taken ? total_ : p;
      continue;
    }
    if (!h->taken) return;
    uint32_t start = p;
    uint32_t length = h->paragraphs;
    const uint32_t next = p + length;
    // One neighbour on each side is enough, because free blocks never adjoin between calls.
    if (next < total_ && !At(next)->taken) length += At(next)->paragraphs;
    if (previous_free != total_) {
      length += p - previous_free;
      start = previous_free;
    }
    Place(start, length, false);
    return;
  }
}

uint32_t ConventionalPool::LargestFree() const {
  uint32_t largest = 0;
  for (uint32_t p = 0; p < total_; p += At(p)->paragraphs)
    if (!At(p)->taken && At(p)->paragraphs > largest) largest = At(p)->paragraphs;
  // A free block of one paragraph has room only for its header, so it counts as 0.
  return largest > 1 ? (largest - 1) * kParagraph : 0;
}

}  // namespace dos
