// MZ executables as DOS loads them: the header, the load module (the file's bytes after
// the header, as many as the header's page count covers) and the segment relocations,
// each checked against the file before anything is loaded.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dos_runner {

struct MzRelocation {
  uint16_t offset;
  uint16_t segment;  // relative to the load segment
};

struct MzExecutable {
  std::vector<uint8_t> load_module;
  std::vector<MzRelocation> relocations;
  uint16_t min_extra_paragraphs = 0;  // memory the program needs beyond its load module
  // Start registers, the segments relative to the load segment.
  uint16_t cs = 0, ip = 0, ss = 0, sp = 0;
};

// The executable of `file`, or nullopt with the reason in `error` ("not an MZ executable",
// "the header's page count reaches past the end of the file" ...).
std::optional<MzExecutable> ParseMz(std::span<const uint8_t> file, std::string& error);

}  // namespace dos_runner
