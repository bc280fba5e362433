#include "pcsim/image_contents.h"

#include <algorithm>
#include <stdexcept>

#include "pcsim/stored_pages.h"

namespace pcsim {

namespace {
constexpr uint8_t kErased = 0xFF;
}  // namespace

ImageContents::ImageContents(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

ImageContents ImageContents::Erased(uint64_t size) {
  ImageContents image;
  image.dense_ = false;
  image.size_ = size;
  return image;
}

std::span<uint8_t> ImageContents::Edit(uint64_t offset, uint64_t length) {
  if (offset > size() || length > size() - offset) throw std::out_of_range("an edit outside the image");
  if (dense_) return std::span<uint8_t>(bytes_).subspan(offset, length);
  // The pages around the range, grown by every run they meet or touch.
  uint64_t first = offset / kStoredPageBytes * kStoredPageBytes;
  uint64_t end = std::min(size_, (offset + length + kStoredPageBytes - 1) / kStoredPageBytes * kStoredPageBytes);
  auto it = runs_.upper_bound(first);
  if (it != runs_.begin() && std::prev(it)->first + std::prev(it)->second.size() >= first) --it;
  auto last = it;
  while (last != runs_.end() && last->first <= end) ++last;
  if (it != last && std::next(it) == last && it->first <= first && it->first + it->second.size() >= end)
    return std::span<uint8_t>(it->second).subspan(offset - it->first, length);  // inside one run
  if (it != last) {
    first = std::min(first, it->first);
    end = std::max(end, std::prev(last)->first + std::prev(last)->second.size());
  }
  std::vector<uint8_t> run(end - first, kErased);
  for (auto r = it; r != last; ++r) std::copy(r->second.begin(), r->second.end(), run.begin() + (r->first - first));
  runs_.erase(it, last);
  std::vector<uint8_t>& placed = runs_.emplace(first, std::move(run)).first->second;
  return std::span<uint8_t>(placed).subspan(offset - first, length);
}

ImageContents ImageContents::Slice(uint64_t offset, uint64_t length) const {
  if (offset > size() || length > size() - offset) throw std::out_of_range("a slice outside the image");
  if (dense_) return ImageContents(std::vector<uint8_t>(bytes_.begin() + offset, bytes_.begin() + offset + length));
  ImageContents slice = Erased(length);
  for (const auto& [at, run] : runs_) {
    const uint64_t from = std::max(at, offset), to = std::min(at + run.size(), offset + length);
    if (from >= to) continue;
    const std::span<uint8_t> dest = slice.Edit(from - offset, to - from);
    std::copy(run.begin() + (from - at), run.begin() + (to - at), dest.begin());
  }
  return slice;
}

std::vector<uint8_t>& ImageContents::bytes() {
  if (!dense_) {
    bytes_ = Dense();
    runs_.clear();
    dense_ = true;
  }
  return bytes_;
}

std::vector<uint8_t> ImageContents::Dense() const {
  if (dense_) return bytes_;
  std::vector<uint8_t> all(size_, kErased);
  for (const auto& [at, run] : runs_) std::copy(run.begin(), run.end(), all.begin() + at);
  return all;
}

void ImageContents::ForEachRun(const std::function<void(uint64_t, std::span<const uint8_t>)>& each) const {
  if (dense_) {
    if (!bytes_.empty()) each(0, bytes_);
    return;
  }
  for (const auto& [at, run] : runs_) each(at, run);
}

}  // namespace pcsim
