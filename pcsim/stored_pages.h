// How a machine directory keeps the pages of its images: a page that reads all zeros is a
// hole of its file (no disk, nothing written), and a long run of pages that read FFh (the
// erased flash of a part of megabytes) is listed in the profile as erased, is a hole of the
// file as well, and reads FFh whatever the file holds there (pcsim/erased_pages.h). The image
// files keep every other byte as it is. A copy of the directory that fills its holes with
// zeros (or makes holes of pages of zeros) is the same machine.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pcsim {

// The unit of holes, erased runs and of what a fold writes: the flash's erase block, and
// the host's page.
inline constexpr uint64_t kStoredPageBytes = 4096;

// Whole pages of an image, in bytes.
struct PageRun {
  uint64_t offset = 0;
  uint64_t length = 0;
  uint64_t end() const { return offset + length; }
  friend bool operator==(const PageRun&, const PageRun&) = default;
};

// The runs, or the parts of them, that lie inside an image of `size` bytes.
inline std::vector<PageRun> RunsInside(const std::vector<PageRun>& runs, uint64_t size) {
  std::vector<PageRun> inside;
  const uint64_t whole = size / kStoredPageBytes * kStoredPageBytes;
  for (const PageRun& r : runs)
    if (r.offset < whole) inside.push_back({r.offset, std::min(r.end(), whole) - r.offset});
  return inside;
}

// Runs of fewer erased pages are written like any other page: each erased run costs every
// run of a tool a mapping, a written page only the disk it takes.
inline constexpr uint64_t kMinErasedPages = 16;

}  // namespace pcsim
