// The DOS-style file API over a POSIX directory. Names are matched without regard to
// letter case, as on DOS; a new file gets the name the tool uses. The DOS hidden attribute
// is kept in a small list file (kHiddenListName) in the directory, since POSIX has none.
#pragma once

#include <filesystem>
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
  int32_t Read(int handle, void* buffer, uint32_t length) override;
  int32_t Write(int handle, const void* buffer, uint32_t length) override;
  void Close(int handle) override;
  bool Delete(const char* name) override;
  bool Rename(const char* from, const char* to) override;
  bool Exists(const char* name) override;
  bool SetHidden(const char* name, bool hidden) override;
  bool IsHidden(const char* name) override;

  // The path of an existing entry whose name matches without regard to case (an exact
  // match first), or empty.
  std::filesystem::path Find(const char* name) const;

 private:
  std::set<std::string> ReadHiddenList() const;
  bool WriteHiddenList(const std::set<std::string>& names) const;

  std::filesystem::path directory_;
  std::set<int> open_;
};

}  // namespace host
