// The DOS-style file API over a POSIX directory. Names are matched without regard to
// letter case, as on DOS; a new file gets the name the tool uses. The DOS hidden attribute
// is kept in a small list file (kHiddenListName) in the directory, since POSIX has none.
//
// Only regular files are files: a FIFO, a device or a directory of a tool's name is no file,
// refused without waiting on it. A file the tool names is opened as named (through a link,
// when it is one: that is the user's choice); the files this API keeps for itself (the list,
// temporary files) are never reached through a link and never written in place.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "common/files.h"

namespace host {

inline constexpr const char* kHiddenListName = ".dos-hidden";

class PosixFiles : public pit::Files {
 public:
  explicit PosixFiles(std::filesystem::path directory) : directory_(std::move(directory)) {}
  ~PosixFiles() override;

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

  // Creates `name` as a new file (never an existing entry, never through a link), for the
  // DOS runner's temporary files; kNoFile when it cannot.
  int CreateNew(const char* name);

  // The path of an existing entry whose name matches without regard to case (an exact
  // match first), or empty.
  std::filesystem::path Find(const char* name) const;

 private:
  // The list; nullopt when it cannot be used (not a regular file of the directory, or more
  // than a list of names holds).
  std::optional<std::set<std::string>> ReadHiddenList() const;
  // Replaces the list (a new file renamed over it); false when that fails.
  bool WriteHiddenList(const std::set<std::string>& names) const;
  int Keep(int fd);  // an open descriptor, or kNoFile for -1

  std::filesystem::path directory_;
  std::set<int> open_;
};

}  // namespace host
