// Standard output and the files of the current directory through DOS (INT 21h handle
// functions). DOS itself finds names without regard to letter case.
#pragma once

#include "common/console.h"
#include "common/files.h"

namespace dos {

// DOS handle 1, so that "> FILE" catches it. As the DOS C run-times' standard output in
// text mode, every LF goes out as CR LF: on the screen a line feed returns to column 1,
// and a redirected file holds DOS line ends. Every other byte goes out unchanged.
class DosStdOut : public pit::StdOut {
 public:
  void Write(const char* bytes, size_t length) override;
};

class DosFiles : public pit::Files {
 public:
  int Open(const char* name, pit::OpenMode mode) override;
  int Create(const char* name) override;
  int CreateTemporary(const char* name, char* tempName, size_t size) override;
  int32_t Read(int handle, void* buffer, uint32_t length) override;
  int32_t Write(int handle, const void* buffer, uint32_t length) override;
  void Close(int handle) override;
  bool Delete(const char* name) override;
  bool Rename(const char* from, const char* to) override;
  bool Exists(const char* name) override;
  bool SetHidden(const char* name, bool hidden) override;
  bool IsHidden(const char* name) override;
};

}  // namespace dos
