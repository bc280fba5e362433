#include "common/file_io.h"

namespace pit {

bool ReadExact(Files& files, int handle, void* buffer, uint32_t length) {
  return files.Read(handle, buffer, length) == static_cast<int32_t>(length);
}

bool WriteExact(Files& files, int handle, const void* buffer, uint32_t length) {
  return files.Write(handle, buffer, length) == static_cast<int32_t>(length);
}

int OpenForOverwrite(Files& files, const char* name) {
  if (files.Exists(name)) return files.Open(name, OpenMode::kWrite);
  return files.Create(name);
}

}  // namespace pit
