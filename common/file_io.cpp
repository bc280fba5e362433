#include "common/file_io.h"

namespace pit {

bool ReadExact(Files& files, int handle, void* buffer, uint32_t length) {
  return files.Read(handle, buffer, length) == static_cast<int32_t>(length);
}

bool WriteExact(Files& files, int handle, const void* buffer, uint32_t length) {
  return files.Write(handle, buffer, length) == static_cast<int32_t>(length);
}

int ByteReader::Next() {
  if (ended_) return kEnd;
  if (position_ >= length_) {
    const uint32_t piece = left_ < sizeof buffer_ ? left_ : static_cast<uint32_t>(sizeof buffer_);
    length_ = piece > 0 ? files_.Read(handle_, buffer_, piece) : 0;
    position_ = 0;
    if (length_ <= 0) {
      ended_ = true;
      return kEnd;
    }
    left_ -= static_cast<uint32_t>(length_);
  }
  return buffer_[position_++];
}

int OpenForOverwrite(Files& files, const char* name) {
  if (files.Exists(name)) return files.Open(name, OpenMode::kWrite);
  return files.Create(name);
}

}  // namespace pit
