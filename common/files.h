// DOS-style files in the current directory. Names are found without regard to letter
// case (EEPROM.DAT, eeprom.dat and EEPROM.dat are one file); a new file gets the name the
// tool uses. Binary files are exact; text files have CR LF line ends on disk.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pit {

inline constexpr int kNoFile = -1;
// Room for the name Files::CreateTemporary gives, with its zero.
inline constexpr size_t kTemporaryNameSize = 48;

enum class OpenMode { kRead, kWrite, kReadWrite };

class Files {
 public:
  virtual ~Files() = default;
  // An existing regular file; kNoFile when missing or not a file (a directory, say).
  virtual int Open(const char* name, OpenMode mode) = 0;
  // Create or truncate for writing; kNoFile on failure.
  virtual int Create(const char* name) = 0;
  // Creates a new, empty file for writing that is to replace `name`: under a name of its own
  // that nothing in the directory has (never an existing file, never through a link), which
  // goes into `tempName` (`size` bytes, its zero included). The caller renames it over
  // `name` once it is written, or deletes it. kNoFile when it cannot be created or its name
  // does not fit.
  virtual int CreateTemporary(const char* name, char* tempName, size_t size) = 0;
  // Bytes transferred, or -1 on error.
  virtual int32_t Read(int handle, void* buffer, uint32_t length) = 0;
  virtual int32_t Write(int handle, const void* buffer, uint32_t length) = 0;
  virtual void Close(int handle) = 0;
  virtual bool Delete(const char* name) = 0;
  // Gives the existing file `from` the name `to`, replacing a file of that name; the DOS
  // hidden attribute goes with the file. False when `from` is missing or not a file, or
  // `to` names something that is not a file.
  virtual bool Rename(const char* from, const char* to) = 0;
  virtual bool Exists(const char* name) = 0;
  // The DOS hidden attribute.
  virtual bool SetHidden(const char* name, bool hidden) = 0;
  virtual bool IsHidden(const char* name) = 0;
};

}  // namespace pit
