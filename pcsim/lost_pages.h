// Pages of a mapped image file that another program cut off while a run had it open.
//
// A run maps its images copy-on-write; a program that ignores the machine's lock and
// truncates an image file (": > spi_flash.bin") takes the pages past the new end away, and
// touching one would end the process with SIGBUS. Instead, a handler puts a page of zeros
// there and marks the mapping: the run goes on to its end, and Storage refuses to store
// anything more once one of its images has lost a page (a clear machine error).
#pragma once

#include <cstddef>
#include <cstdint>

namespace pcsim {

// Watches `size` bytes mapped at `data` from now on (the handler is installed on first use).
// False when every watch is taken: the mapping is then unwatched, as before.
bool WatchMapping(const uint8_t* data, size_t size);
void UnwatchMapping(const uint8_t* data);
// A page of the mapping at `data` was cut off since it was watched.
bool MappingLostPages(const uint8_t* data);
// A page of any watched mapping was ever cut off in this process (a check per commit that
// takes no lock).
bool AnyMappingLostPages();

}  // namespace pcsim
