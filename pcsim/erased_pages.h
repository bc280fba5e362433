// The erased runs of a mapped image (pcsim/stored_pages.h), made as they are first touched.
//
// An 8 MiB flash is mostly erased, and a run reads a few kilobytes of it: its erased runs
// are mapped with no access at first, and the first touch of a page there makes it memory
// of its own that reads FFh (a SIGSEGV handler, which passes every other fault on to the
// handler before it). So a run pays a mapping per erased run and a fault per erased page it
// touches, whatever the size of the flash. The system itself cannot touch such a page: a
// read or write of one by a system call fails (EFAULT), so nothing hands image memory to
// the system but pages a run has changed, which it touched to change them. A debugger
// stops at these faults unless told "handle SIGSEGV nostop noprint".
#pragma once

#include <cstdint>
#include <span>

#include "pcsim/stored_pages.h"

namespace pcsim {

// Maps the runs of the image mapped at `image` (whole pages of it, in order) to be made on
// first touch. False when the host's pages are not kStoredPageBytes or every watch is taken:
// the caller then sets the bytes to FFh itself.
bool MapErasedOnTouch(uint8_t* image, std::span<const PageRun> runs);
// Before the image is unmapped.
void ForgetErased(const uint8_t* image);

}  // namespace pcsim
