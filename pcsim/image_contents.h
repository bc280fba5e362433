// The contents of a stored image as a preset makes it: its size and the runs of bytes it
// holds, every byte outside them erased flash (FFh). A preset describes an 8 MiB flash by
// the few kilobytes it sets, and a new machine's files are written from the runs alone
// (pcsim/stored_pages.h), so making one touches no more memory than that. A vector is one
// run of all its bytes, which is what most images are.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

namespace pcsim {

class ImageContents {
 public:
  ImageContents() = default;
  ImageContents(std::vector<uint8_t> bytes);  // NOLINT(google-explicit-constructor): the usual image
  // `size` bytes of erased flash, none of them held.
  static ImageContents Erased(uint64_t size);

  uint64_t size() const { return dense_ ? bytes_.size() : size_; }

  // The bytes of [offset, offset + length) in one piece, to change. Bytes that lay outside
  // every run read FFh; whole pages come in at a time and runs that meet become one. The
  // span is good until the next call. Throws std::out_of_range past the end.
  std::span<uint8_t> Edit(uint64_t offset, uint64_t length);
  // [offset, offset + length) of this image as an image of its own.
  ImageContents Slice(uint64_t offset, uint64_t length) const;
  // Every byte in one vector, which may then be changed in any way, its size included
  // (in-memory machines, tests): the image is dense from then on.
  std::vector<uint8_t>& bytes();
  std::vector<uint8_t> Dense() const;

  // Calls `each(offset, bytes)` for the runs in order: whole pages each (but at the end),
  // none touching another.
  void ForEachRun(const std::function<void(uint64_t, std::span<const uint8_t>)>& each) const;

 private:
  bool dense_ = true;  // all bytes are bytes_; else the runs hold them
  std::vector<uint8_t> bytes_;
  uint64_t size_ = 0;
  std::map<uint64_t, std::vector<uint8_t>> runs_;
};

}  // namespace pcsim
