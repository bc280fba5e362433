// Helpers over the DOS file API: exact-size binary transfers, a file's bytes one at a time,
// a write over an existing file that keeps what lies past it, and the replacement of a file
// as a whole.
#pragma once

#include <cstdint>

#include "common/files.h"

namespace pit {

// True when exactly `length` bytes were transferred.
bool ReadExact(Files& files, int handle, void* buffer, uint32_t length);
bool WriteExact(Files& files, int handle, const void* buffer, uint32_t length);

// A file's bytes one at a time, through a small buffer: kEnd at the end of the file, on a
// read error, or after `limit` bytes, and from then on. The limit is what the file's format
// can hold: a reader never goes further into a file, however large it is.
class ByteReader {
 public:
  static constexpr int kEnd = -1;
  ByteReader(Files& files, int handle, uint32_t limit) : files_(files), handle_(handle), left_(limit) {}
  // The next byte (0-255), or kEnd.
  int Next();

 private:
  Files& files_;
  int handle_;
  uint32_t left_;  // bytes the limit still allows to be read from the file
  uint8_t buffer_[256] = {};
  int32_t length_ = 0;
  int32_t position_ = 0;
  bool ended_ = false;
};

// Opens `name` for writing without truncating it: the bytes written replace the file's first
// bytes and whatever lies after them stays. A missing file is created. kNoFile on failure.
int OpenForOverwrite(Files& files, const char* name);

// Writes `name` as a whole: the bytes go to a new temporary file first
// (Files::CreateTemporary), which then takes the name, so a failed write leaves the old file
// as it was (the temporary one is deleted). `write` gets the open handle and returns false
// on failure. For file sets the caller writes every file under its temporary name first and
// renames them once all have been written.
template <class Write>
bool ReplaceWhole(Files& files, const char* name, Write write) {
  char tempName[kTemporaryNameSize];
  const int handle = files.CreateTemporary(name, tempName, sizeof tempName);
  if (handle == kNoFile) return false;
  const bool written = write(handle);
  files.Close(handle);
  if (written && files.Rename(tempName, name)) return true;
  files.Delete(tempName);
  return false;
}

}  // namespace pit
