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
#include <span>
#include <string>
#include <vector>

namespace pcsim {

inline constexpr const char* kJournalFileName = "commit.journal";

struct JournalRecord {
  std::string image;
  uint32_t offset = 0;
  std::span<const uint8_t> bytes;  // into the journal's own bytes
};

std::vector<uint8_t> EncodeJournalRecord(const std::string& image, uint32_t offset,
                                         std::span<const uint8_t> bytes);

struct DecodedJournal {
  std::vector<JournalRecord> records;
  size_t whole_bytes = 0;  // what they take; anything after it is a torn record
};

// The whole records at the start of `journal`, up to the first one that is incomplete or
// fails its checksum.
DecodedJournal DecodeJournal(std::span<const uint8_t> journal);

}  // namespace pcsim
