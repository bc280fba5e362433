// The journal of a machine directory, commit.journal: what the firmware committed since the
// images were last written, one record per commit, appended the moment it is committed.
// A machine is its image files with the journal applied in order. Once the journal has
// grown long, every image it changed is written whole (temporary file, rename) and the
// journal is removed; a run killed in between leaves both, and applying the journal again
// gives the same bytes. So a commit costs one small append, however large its image, and
// nothing committed is lost.
//
// A record, little-endian: magic "PCJ1", image name length (16 bits) and name, offset and
// length in the image (32 bits each), the bytes, then a 64-bit checksum of all that
// precedes it (FNV-1a over its 8-byte words). A record a killed run left half written is
// cut short or fails its checksum, and ends the journal: it was never committed.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pcsim {

inline constexpr const char* kJournalFileName = "commit.journal";

struct JournalRecord {
  std::string_view image;          // into the journal's own bytes, as is
  uint32_t offset = 0;
  std::span<const uint8_t> bytes;  // the same
};

std::vector<uint8_t> EncodeJournalRecord(const std::string& image, uint32_t offset,
                                         std::span<const uint8_t> bytes);

// Calls `each` for the whole records at the start of `journal` in order, up to the first one
// that is incomplete or fails its checksum. Returns the bytes they take: anything after them
// is a torn record.
size_t DecodeJournal(std::span<const uint8_t> journal, const std::function<void(const JournalRecord&)>& each);

// Applies the records of `image` to its bytes (what a run would load of it): false when a
// record lies outside them, which only a damaged journal holds.
bool ApplyJournal(std::span<const uint8_t> journal, std::string_view image, std::span<uint8_t> bytes);

}  // namespace pcsim
