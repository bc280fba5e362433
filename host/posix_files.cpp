/*
 * Turns each name into a path below one directory through Find, then works on it with plain POSIX
 * calls. Open and Create record the descriptor they return in open_; Read, Write and Close act
 * only on descriptors recorded there, so a handle must come from this object and is dead once
 * closed. Delete and Rename change the file first and the hidden list afterwards, so a failed
 * system call leaves the list as it was.
 */
#include "host/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>

namespace host {

namespace fs = std::filesystem;

namespace {
std::string Upper(std::string s) {
  // The lambda takes unsigned char because toupper is undefined for negative values, which bytes
  // above 7Fh would be where char is signed.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

bool IsRegularFile(const fs::path& p) {
  // stat follows symbolic links, so a link to a regular file passes, while directories and devices
  // do not.
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

PosixFiles::~PosixFiles() {
  for (int fd : open_) ::close(fd);
}

fs::path PosixFiles::Find(const char* name) const {
  if (!name || !*name) return {};
  const fs::path exact = directory_ / name;
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  const fs::path wanted(name);
  const fs::path parent = (directory_ / wanted).parent_path();
  const std::string leaf = Upper(wanted.filename().string());
  // Only the last path component is compared without case; a parent directory must be spelled
  // exactly. If it can't be opened, ec makes the iterator an end iterator and the result is empty.
  for (const auto& entry : fs::directory_iterator(parent, ec))
    if (Upper(entry.path().filename().string()) == leaf) return entry.path();
  return {};
}

int PosixFiles::Open(const char* name, pit::OpenMode mode) {
  const fs::path path = Find(name);
  if (path.empty() || !IsRegularFile(path)) return pit::kNoFile;
  const int flags = mode == pit::OpenMode::kRead    ? O_RDONLY
                    : mode == pit::OpenMode::kWrite ? O_WRONLY
                                                    : O_RDWR;
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return pit::kNoFile;
  open_.insert(fd);
  return fd;
}

int PosixFiles::Create(const char* name) {
  if (!name || !*name) return pit::kNoFile;
  // An existing match is truncated under its on-disk spelling: creating "DATA.TXT" beside
  // "data.txt" empties "data.txt" and adds no second file.
  fs::path path = Find(name);
  if (path.empty()) path = directory_ / name;
  else if (!IsRegularFile(path)) return pit::kNoFile;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return pit::kNoFile;
  open_.insert(fd);
  return fd;
}

int32_t PosixFiles::Read(int handle, void* buffer, uint32_t length) {
  if (!open_.count(handle)) return -1;
  for (;;) {
    const ssize_t n = ::read(handle, buffer, length);
    if (n < 0 && errno == EINTR) continue;
    return static_cast<int32_t>(n);
  }
}

int32_t PosixFiles::Write(int handle, const void* buffer, uint32_t length) {
  if (!open_.count(handle)) return -1;
  const auto* p = static_cast<const uint8_t*>(buffer);
  uint32_t done = 0;
  // A write may take only part of the bytes. If 60 of 100 go out and the next call fails, the
  // result is 60; -1 means nothing was written.
  while (done < length) {
    const ssize_t n = ::write(handle, p + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return done ? static_cast<int32_t>(done) : -1;
    done += static_cast<uint32_t>(n);
  }
  return static_cast<int32_t>(done);
}

void PosixFiles::Close(int handle) {
  // The erase decides whether to close, so a repeated Close can't hit a descriptor number that has
  // since been reused elsewhere.
  if (open_.erase(handle)) ::close(handle);
}

bool PosixFiles::Delete(const char* name) {
  const fs::path path = Find(name);
  if (path.empty() || !IsRegularFile(path)) return false;
  if (::unlink(path.c_str()) != 0) return false;
  SetHidden(name, false);
  return true;
}

bool PosixFiles::Rename(const char* from, const char* to) {
  const fs::path source = Find(from);
  if (source.empty() || !IsRegularFile(source) || !to || !*to) return false;
  fs::path target = Find(to);
  if (target.empty()) target = directory_ / to;
  else if (!IsRegularFile(target)) return false;
  // Read before the rename, because IsHidden looks the file up and the old name is gone
  // afterwards.
  const bool hidden = IsHidden(from);
  if (::rename(source.c_str(), target.c_str()) != 0) return false;
  // The attribute follows the file: the old name loses it, the new name has the file's.
  std::set<std::string> names = ReadHiddenList();
  // Erasing comes before inserting, so the entry survives when both names have the same uppercase
  // key.
  names.erase(Upper(source.filename().string()));
  if (hidden) names.insert(Upper(target.filename().string()));
  else names.erase(Upper(target.filename().string()));
  WriteHiddenList(names);
  return true;
}

bool PosixFiles::Exists(const char* name) { return !Find(name).empty(); }

std::set<std::string> PosixFiles::ReadHiddenList() const {
  std::set<std::string> names;
  std::ifstream in(directory_ / kHiddenListName);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) names.insert(line);
  return names;
}

bool PosixFiles::WriteHiddenList(const std::set<std::string>& names) const {
  const fs::path path = directory_ / kHiddenListName;
  if (names.empty()) {
    std::error_code ec;
    fs::remove(path, ec);
    return true;
  }
  std::ofstream out(path, std::ios::trunc);
  for (const std::string& n : names) out << n << '\n';
  return static_cast<bool>(out);
}

bool PosixFiles::SetHidden(const char* name, bool hidden) {
  const fs::path path = Find(name);
  if (path.empty() && hidden) return false;
  // With no file found, the given name itself is the key; this lets Delete clear the entry after
  // unlinking.
  const std::string key = Upper(path.empty() ? std::string(name) : path.filename().string());
  std::set<std::string> names = ReadHiddenList();
  // Already in the wanted state, so the list file is not rewritten.
  if (hidden ? !names.insert(key).second : names.erase(key) == 0) return true;
  return WriteHiddenList(names);
}

bool PosixFiles::IsHidden(const char* name) {
  const fs::path path = Find(name);
  if (path.empty()) return false;
  return ReadHiddenList().count(Upper(path.filename().string())) != 0;
}

}  // namespace host
