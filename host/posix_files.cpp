#include "host/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "pcsim/locked_directory.h"
#include "pcsim/machine_error.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// A list of the hidden files of one directory never needs more.
constexpr uint64_t kMaxHiddenListBytes = 64 << 10;

std::string Upper(std::string s) {
  // The lambda takes unsigned char because toupper is undefined for negative values, which bytes
  // above 7Fh would be where char is signed.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

bool IsRegularFile(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Opens `p` without waiting (a FIFO or a device never blocks the open) and keeps it only
// when it is a regular file. -1 otherwise.
int OpenRegularFile(const fs::path& p, int flags) {
  const int fd = ::open(p.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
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

int PosixFiles::Keep(int fd) {
  if (fd < 0) return pit::kNoFile;
  open_.insert(fd);
  return fd;
}

int PosixFiles::Open(const char* name, pit::OpenMode mode) {
  const fs::path path = Find(name);
  if (path.empty() || !IsRegularFile(path)) return pit::kNoFile;
  const int flags = mode == pit::OpenMode::kRead    ? O_RDONLY
                    : mode == pit::OpenMode::kWrite ? O_WRONLY
                                                    : O_RDWR;
  return Keep(OpenRegularFile(path, flags));
}

int PosixFiles::Create(const char* name) {
  if (!name || !*name) return pit::kNoFile;
  fs::path path = Find(name);
  if (path.empty()) path = directory_ / name;
  else if (!IsRegularFile(path)) return pit::kNoFile;
  return Keep(OpenRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC));
}

int PosixFiles::CreateNew(const char* name) {
  if (!name || !*name || std::strchr(name, '/')) return pit::kNoFile;
  return Keep(pcsim::CreateNewFile(directory_ / name));
}

int PosixFiles::CreateTemporary(const char* name, char* tempName, size_t size) {
  if (!name || !*name || std::strchr(name, '/')) return pit::kNoFile;
  const std::string temporary = pcsim::TemporaryName(name);
  if (temporary.size() >= size) return pit::kNoFile;
  const int fd = CreateNew(temporary.c_str());
  if (fd != pit::kNoFile) std::memcpy(tempName, temporary.c_str(), temporary.size() + 1);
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
  SetHidden(name, false);  // the file is gone, with or without its attribute
  return true;
}

bool PosixFiles::Rename(const char* from, const char* to) {
  const fs::path source = Find(from);
  if (source.empty() || !IsRegularFile(source) || !to || !*to) return false;
  fs::path target = Find(to);
  if (target.empty()) target = directory_ / to;
  else if (!IsRegularFile(target)) return false;
  // The attribute follows the file: the old name loses it, the new name has the file's. A
  // list that cannot be read cannot say which, so nothing is renamed.
  std::optional<std::set<std::string>> names = ReadHiddenList();
  if (!names) return false;
  const std::string source_key = Upper(source.filename().string());
  const std::string target_key = Upper(target.filename().string());
  const bool hidden = names->count(source_key) != 0;
  if (::rename(source.c_str(), target.c_str()) != 0) return false;
  names->erase(source_key);
  if (hidden) names->insert(target_key);
  else names->erase(target_key);
  WriteHiddenList(*names);
  return true;
}

bool PosixFiles::Exists(const char* name) { return !Find(name).empty(); }

std::optional<std::set<std::string>> PosixFiles::ReadHiddenList() const {
  std::set<std::string> names;
  const int fd = ::open((directory_ / kHiddenListName).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return names;
    return std::nullopt;
  }
  struct stat st {};
  const bool usable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= kMaxHiddenListBytes;
  std::string text;
  if (usable) {
    text.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    for (ssize_t n; done < text.size() && (n = ::read(fd, text.data() + done, text.size() - done)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      done += static_cast<size_t>(n);
    }
    text.resize(done);
  }
  ::close(fd);
  if (!usable) return std::nullopt;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) names.insert(text.substr(at, end - at));
    at = end + 1;
  }
  return names;
}

bool PosixFiles::WriteHiddenList(const std::set<std::string>& names) const {
  const fs::path path = directory_ / kHiddenListName;
  if (names.empty()) return ::unlink(path.c_str()) == 0 || errno == ENOENT;
  std::string text;
  for (const std::string& n : names) text += n + '\n';
  try {
    pcsim::WriteFileAtomically(path, text.data(), text.size());
    return true;
  } catch (const pcsim::MachineError&) {
    return false;
  }
}

bool PosixFiles::SetHidden(const char* name, bool hidden) {
  const fs::path path = Find(name);
  if (path.empty() && hidden) return false;
  std::optional<std::set<std::string>> names = ReadHiddenList();
  if (!names) return false;
  const std::string key = Upper(path.empty() ? std::string(name) : path.filename().string());
  if (hidden ? !names->insert(key).second : names->erase(key) == 0) return true;
  return WriteHiddenList(*names);
}

bool PosixFiles::IsHidden(const char* name) {
  const fs::path path = Find(name);
  if (path.empty()) return false;
  const std::optional<std::set<std::string>> names = ReadHiddenList();
  return names && names->count(Upper(path.filename().string())) != 0;
}

}  // namespace host
