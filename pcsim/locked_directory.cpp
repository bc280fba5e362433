#include "pcsim/locked_directory.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "pcsim/machine_error.h"

namespace pcsim {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemporarySuffix = ".tmp";
constexpr std::chrono::milliseconds kFirstPoll{1};
constexpr std::chrono::milliseconds kLongestPoll{16};

std::string Reason() { return std::strerror(errno); }


// The machines this process holds: a second open would wait for itself.
std::mutex g_held_mutex;
// Keyed by device and inode, so two different paths to one directory count as the same machine.
std::set<std::pair<dev_t, ino_t>> g_held;

}  // namespace

// No two runs, and no two files of one run, share a name.
std::string TemporaryName(const std::string& name) {
  static std::atomic<unsigned> counter{0};
  return name + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + kTemporarySuffix;
}

std::string SpokenSpan(std::chrono::milliseconds span) {
  const long long ms = span.count();
  if (ms % 1000) return std::to_string(ms) + " ms";
  return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
}

std::chrono::milliseconds MachineWaitBound() {
  const char* text = std::getenv(kMachineWaitVariable);
  if (!text || !*text) return kDefaultMachineWait;
  int seconds = -1;
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, seconds);
  if (error != std::errc() || stop != end || seconds < 0 || seconds > kMaxMachineWaitSeconds)
    throw MachineError(std::string(kMachineWaitVariable) + " must be a number of seconds from 0 to " +
                       std::to_string(kMaxMachineWaitSeconds));
  return std::chrono::seconds(seconds);
}

// Takes the name apart from its end. "a.bin.812-0.tmp" has the stem "a.bin.812-0" and the tag
// "812-0", which passes; "a.tmp" has no dot left in its stem and fails. A file that merely ends in
// .tmp is therefore not taken for a leftover.
bool LockedDirectory::IsTemporary(const std::string& name) {
  const size_t suffix_length = std::strlen(kTemporarySuffix);
  if (name.size() <= suffix_length || name.compare(name.size() - suffix_length, suffix_length, kTemporarySuffix) != 0)
    return false;
  const std::string stem = name.substr(0, name.size() - suffix_length);
  const size_t dot = stem.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string tag = stem.substr(dot + 1);  // <pid>-<n>
  const size_t dash = tag.find('-');
  // Both numbers must be present: "-0", "812" and "812-" are refused here. A second dash fails in
  // the loop below, because only the first one is exempt from the digit test.
  if (dash == 0 || dash == std::string::npos || dash + 1 == tag.size()) return false;
  for (size_t i = 0; i < tag.size(); ++i)
    if (i != dash && (tag[i] < '0' || tag[i] > '9')) return false;
  return true;
}

namespace {

// Names are resolved relative to the directory's descriptor, so a slash or ".." could lead out of
// the locked directory.
void CheckPlainName(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
    throw MachineError("\"" + name + "\" is not a plain file name");
}

// O_EXCL makes the open fail when the name exists in any form, so the bytes always go into a new
// file.
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr mode_t kFileMode = 0644;

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  // Without this test a self-move would close the descriptor and then keep its number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

LockedDirectory::LockedDirectory(fs::path path, UniqueFd fd, dev_t device, ino_t inode)
    : path_(std::move(path)), fd_(std::move(fd)), device_(device), inode_(inode) {}

// A moved-from object has no descriptor and must leave the entry alone, since it now belongs to
// the object moved to.
LockedDirectory::~LockedDirectory() {
  if (!fd_) return;  // moved from
  std::lock_guard<std::mutex> guard(g_held_mutex);
  g_held.erase({device_, inode_});
}  // closing the descriptor releases the lock

LockedDirectory LockedDirectory::Take(const fs::path& path, const MachineWait& wait) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) {
    if (errno == ENOENT || errno == ENOTDIR) throw MachineError("no machine directory " + path.string());
    throw MachineError("cannot open " + path.string() + ": " + Reason());
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) throw MachineError("cannot open " + path.string() + ": " + Reason());
  {
    std::lock_guard<std::mutex> guard(g_held_mutex);
    if (g_held.count({st.st_dev, st.st_ino}))
      throw MachineError("this process has the machine open already");
  }
  const auto deadline = std::chrono::steady_clock::now() + wait.bound;
  auto poll = kFirstPoll;
  bool noticed = false;
  while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) throw MachineError("cannot lock " + path.string() + ": " + Reason());
    if (std::chrono::steady_clock::now() >= deadline)
      throw MachineError("another run is still using the machine after " + SpokenSpan(wait.bound));
    if (!noticed && wait.notice) wait.notice();
    noticed = true;
    std::this_thread::sleep_for(poll);
    poll = std::min(poll * 2, kLongestPoll);
  }
  std::lock_guard<std::mutex> guard(g_held_mutex);
  g_held.insert({st.st_dev, st.st_ino});
  return LockedDirectory(path, std::move(fd), st.st_dev, st.st_ino);
}

// AT_EACCESS asks for the effective user and group, the ones that count when a file is created.
bool LockedDirectory::Writable() const { return ::faccessat(fd_.get(), ".", W_OK, AT_EACCESS) == 0; }

bool LockedDirectory::Empty() const {
  std::error_code ec;
  // On an error is_empty returns false, so a directory that cannot be read counts as not empty.
  return fs::is_empty(path_, ec);
}

// With kill_at_ at 3, two calls pass and the third throws. After that killed_ keeps every later
// call throwing. The default of -1 is never counted down.
void LockedDirectory::Step() {
  if (killed_ || (kill_at_ > 0 && --kill_at_ == 0)) {
    killed_ = true;
    throw SimulatedKill{};
  }
}

std::optional<RegularFile> LockedDirectory::OpenRegular(const std::string& name) const {
  CheckPlainName(name);
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer, and O_NOFOLLOW turns a symbolic
  // link into ELOOP. The type and size then come from the open descriptor, so they describe the
  // very file that will be read, even if the name changes meanwhile.
  UniqueFd fd(::openat(fd_.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd) {
    if (errno == ENOENT) return std::nullopt;
    if (errno == ELOOP) throw MachineError(name + " is a symbolic link");
    throw MachineError("cannot open " + name + ": " + Reason());
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) throw MachineError("cannot read " + name + ": " + Reason());
  if (!S_ISREG(st.st_mode)) throw MachineError(name + " is not a regular file");
  return RegularFile{std::move(fd), static_cast<uint64_t>(st.st_size)};
}

std::optional<std::string> LockedDirectory::ReadSmall(const std::string& name, size_t max_bytes) const {
  std::optional<RegularFile> file = OpenRegular(name);
  if (!file) return std::nullopt;
  // Tested before the string is allocated, so a huge file costs no memory.
  if (file->size > max_bytes)
    throw MachineError(name + " has " + std::to_string(file->size) + " bytes, more than the " +
                       std::to_string(max_bytes) + " it may have");
  std::string text(file->size, '\0');
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::read(file->fd.get(), text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw MachineError("cannot read " + name + ": " + Reason());
    if (n == 0) break;  // shorter than it was a moment ago
    done += static_cast<size_t>(n);
  }
  text.resize(done);
  return text;
}

void LockedDirectory::WriteAll(int fd, std::span<const uint8_t> bytes, const std::string& name) {
  // With the hook armed, 5 bytes are written as 2 and 3; otherwise the first part is empty and the
  // second is everything.
  const size_t half = kill_at_ > 0 ? bytes.size() / 2 : 0;  // a simulated kill may land inside
  for (std::span<const uint8_t> part : {bytes.first(half), bytes.subspan(half)}) {
    // While the hook is armed an empty part counts too, so a write takes two steps whatever its
    // length.
    if (kill_at_ > 0 || !part.empty()) Step();
    while (!part.empty()) {
      const ssize_t n = ::write(fd, part.data(), part.size());
      if (n < 0 && errno == EINTR) continue;
      // A write that returns 0 sets no errno and would loop forever if retried, so it is treated
      // as a full disk.
      if (n <= 0) throw MachineError("cannot write " + name + ": " + (n < 0 ? Reason() : "no space"));
      part = part.subspan(static_cast<size_t>(n));
    }
  }
}

void LockedDirectory::Replace(const std::string& name, std::span<const uint8_t> bytes) {
  Replace(name, bytes.size(), [&](FileWriter& file) { file.Write(0, bytes); });
}

void LockedDirectory::Replace(const std::string& name, uint64_t size, const std::function<void(FileWriter&)>& fill) {
  CheckPlainName(name);
  const std::string temporary = TemporaryName(name);
  Step();
  UniqueFd fd(::openat(fd_.get(), temporary.c_str(), kCreateFlags, kFileMode));
  if (!fd) throw MachineError("cannot create " + temporary + ": " + Reason());
  try {
    FileWriter file(fd.get(), temporary, this);
    fill(file);
    file.Finish(size);
    // No fsync: the rename makes the replacement atomic against a killed run, which is what
    // the machine promises; surviving a host crash is not worth a disk flush per commit.
    if (::close(fd.release()) != 0) throw MachineError("cannot write " + temporary + ": " + Reason());
    Step();
    if (::renameat(fd_.get(), temporary.c_str(), fd_.get(), name.c_str()) != 0)
      throw MachineError("cannot replace " + name + ": " + Reason());
  } catch (const MachineError&) {
    ::unlinkat(fd_.get(), temporary.c_str(), 0);
    throw;
  }
}

UniqueFd LockedDirectory::OpenForAppend(const std::string& name) {
  CheckPlainName(name);
  // Counted as a step because the open may create the file.
  Step();
  UniqueFd fd(::openat(fd_.get(), name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                       kFileMode));
  if (!fd) {
    if (errno == ELOOP) throw MachineError(name + " is a symbolic link");
    throw MachineError("cannot open " + name + ": " + Reason());
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) throw MachineError(name + " is not a regular file");
  return fd;
}

void LockedDirectory::Append(const UniqueFd& fd, std::span<const uint8_t> bytes) {
  WriteAll(fd.get(), bytes, "the journal");
}

void LockedDirectory::Truncate(const UniqueFd& fd, uint64_t size) {
  Step();
  if (::ftruncate(fd.get(), static_cast<off_t>(size)) != 0)
    throw MachineError("cannot cut " + path_.string() + "'s journal: " + Reason());
}

// Answers an unsuitable file with an invalid descriptor instead of throwing, so the caller can
// choose another way. Opening changes nothing, so no step is counted.
UniqueFd LockedDirectory::OpenToOverwrite(const std::string& name, uint64_t size) {
  CheckPlainName(name);
  UniqueFd fd(::openat(fd_.get(), name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
      static_cast<uint64_t>(st.st_size) != size)
    return UniqueFd();
  return fd;
}

// One pwrite and one step: a short count is an error and is not continued, unlike in WriteAll.
void LockedDirectory::WriteAt(const UniqueFd& fd, uint64_t offset, std::span<const uint8_t> bytes) {
  Step();
  const ssize_t n = ::pwrite(fd.get(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
  if (n != static_cast<ssize_t>(bytes.size())) throw MachineError("cannot write in " + path_.string() + ": " + Reason());
}

void LockedDirectory::Remove(const std::string& name) {
  CheckPlainName(name);
  Step();
  // unlinkat removes the name itself, so a symbolic link goes and its target stays.
  if (::unlinkat(fd_.get(), name.c_str(), 0) != 0 && errno != ENOENT)
    throw MachineError("cannot remove " + name + ": " + Reason());
}

// The process number in the name is not looked at: while this run holds the lock, no other run
// that takes it can be between creating and renaming a temporary file. A directory that cannot be
// opened is passed over silently.
void LockedDirectory::RemoveLeftoverTemporaries() {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(path_, ec)) {
    const std::string name = entry.path().filename().string();
    if (!IsTemporary(name)) continue;
    Step();
    ::unlinkat(fd_.get(), name.c_str(), 0);  // a directory of that name stays
  }
}

int CreateNewFile(const fs::path& path) { return ::open(path.c_str(), kCreateFlags, kFileMode); }

void WriteFileAtomically(const fs::path& path, std::span<const uint8_t> bytes) {
  WriteFileAtomically(path, bytes.size(), [&](FileWriter& file) { file.Write(0, bytes); });
}

void WriteFileAtomically(const fs::path& path, uint64_t size, const std::function<void(FileWriter&)>& fill) {
  const fs::path temporary = path.parent_path() / TemporaryName(path.filename().string());
  UniqueFd fd(CreateNewFile(temporary));
  if (!fd) throw MachineError("cannot create " + temporary.string() + ": " + Reason());
  try {
    FileWriter file(fd.get(), temporary.string(), nullptr);
    fill(file);
    file.Finish(size);
  } catch (const MachineError&) {
    ::unlink(temporary.c_str());
    throw;
  }
  if (::close(fd.release()) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string reason = Reason();
    ::unlink(temporary.c_str());
    throw MachineError("cannot write " + path.string() + ": " + reason);
  }
}

// ---- FileWriter

namespace {

constexpr size_t kFillBufferBytes = 64 << 10;
constexpr int kFillPieces = 256;  // a pwritev of at most 16 MiB

// Whether copy_file_range cannot copy between these two files (another file system on an
// old kernel, a file system without it): the bytes then go through a buffer.
bool CopyUnsupported(int error) {
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EBADF;
}

}  // namespace

void FileWriter::Halves(uint64_t offset, uint64_t length, const std::function<void(uint64_t, uint64_t)>& part) {
  const bool stepped = directory_ && directory_->kill_at_ > 0;
  const uint64_t half = stepped ? length / 2 : 0;
  for (const auto& [at, n] : {std::pair{offset, half}, std::pair{offset + half, length - half}}) {
    if (directory_ && (stepped || n > 0)) directory_->Step();
    if (n > 0) part(at, n);
  }
  end_ = std::max(end_, offset + length);
}

void FileWriter::Write(uint64_t offset, std::span<const uint8_t> bytes) {
  Halves(offset, bytes.size(), [&](uint64_t at, uint64_t n) {
    const uint8_t* p = bytes.data() + (at - offset);
    while (n > 0) {
      const ssize_t done = ::pwrite(fd_, p, n, static_cast<off_t>(at));
      if (done < 0 && errno == EINTR) continue;
      if (done <= 0) throw MachineError("cannot write " + name_ + ": " + (done < 0 ? Reason() : "no space"));
      p += done;
      at += static_cast<uint64_t>(done);
      n -= static_cast<uint64_t>(done);
    }
  });
}

void FileWriter::Fill(uint64_t offset, uint64_t length, uint8_t value) {
  static uint8_t buffer[kFillBufferBytes];
  std::memset(buffer, value, sizeof buffer);
  Halves(offset, length, [&](uint64_t at, uint64_t n) {
    while (n > 0) {
      iovec pieces[kFillPieces];
      int count = 0;
      for (uint64_t left = n; left > 0 && count < kFillPieces; ++count) {
        pieces[count] = {buffer, static_cast<size_t>(std::min<uint64_t>(left, sizeof buffer))};
        left -= pieces[count].iov_len;
      }
      const ssize_t done = ::pwritev(fd_, pieces, count, static_cast<off_t>(at));
      if (done < 0 && errno == EINTR) continue;
      if (done <= 0) throw MachineError("cannot write " + name_ + ": " + (done < 0 ? Reason() : "no space"));
      at += static_cast<uint64_t>(done);
      n -= static_cast<uint64_t>(done);
    }
  });
}

void FileWriter::Copy(int from, uint64_t from_offset, uint64_t offset, uint64_t length) {
  Halves(offset, length, [&](uint64_t at, uint64_t n) { CopyData(from, from_offset + (at - offset), at, n); });
}

// The data of `from` only: its holes are skipped, and stay holes here.
void FileWriter::CopyData(int from, uint64_t from_offset, uint64_t offset, uint64_t length) {
  const uint64_t end = from_offset + length;
  uint64_t at = from_offset;
  while (at < end) {
    off_t data = ::lseek(from, static_cast<off_t>(at), SEEK_DATA);
    if (data < 0 && errno == ENXIO) return;  // only a hole is left
    if (data < 0) data = static_cast<off_t>(at);  // no holes known: all of it is data
    if (static_cast<uint64_t>(data) >= end) return;
    off_t hole = ::lseek(from, data, SEEK_HOLE);
    if (hole < 0) hole = static_cast<off_t>(end);
    const uint64_t stop = std::min<uint64_t>(static_cast<uint64_t>(hole), end);
    loff_t in = data, out = static_cast<loff_t>(offset + (static_cast<uint64_t>(data) - from_offset));
    while (static_cast<uint64_t>(in) < stop) {
      const ssize_t done = ::copy_file_range(from, &in, fd_, &out, static_cast<size_t>(stop - static_cast<uint64_t>(in)), 0);
      if (done > 0) continue;  // both offsets moved on
      if (done < 0 && errno == EINTR) continue;
      if (done < 0 && !CopyUnsupported(errno)) throw MachineError("cannot write " + name_ + ": " + Reason());
      // Through a buffer, from where the system stopped (0: the source ended early).
      std::vector<uint8_t> buffer(kFillBufferBytes);
      while (static_cast<uint64_t>(in) < stop) {
        const ssize_t got = ::pread(from, buffer.data(), std::min<uint64_t>(buffer.size(), stop - static_cast<uint64_t>(in)), in);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw MachineError("cannot write " + name_ + ": its source " + (got < 0 ? Reason() : "ended early"));
        for (ssize_t put = 0; put < got;) {
          const ssize_t n = ::pwrite(fd_, buffer.data() + put, static_cast<size_t>(got - put), out);
          if (n < 0 && errno == EINTR) continue;
          if (n <= 0) throw MachineError("cannot write " + name_ + ": " + (n < 0 ? Reason() : "no space"));
          put += n;
          out += n;
        }
        in += got;
      }
    }
    at = stop;
  }
}

// The file has `size` bytes, the end beyond the last write a hole.
void FileWriter::Finish(uint64_t size) {
  if (end_ < size && ::ftruncate(fd_, static_cast<off_t>(size)) != 0)
    throw MachineError("cannot write " + name_ + ": " + Reason());
}

}  // namespace pcsim
