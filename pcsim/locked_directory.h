// A machine directory held by one run alone, and the only ways a run touches its files.
//
// A machine is one notebook: a run takes an exclusive lock on its directory for its whole
// read-modify-write, so two runs never interleave their changes. The files inside are
// outside input: none is reached through a symbolic link, each must be a regular file of a
// size that is checked before anything is read, nothing waits on a FIFO, and a file is
// replaced through a temporary file of its own name (created exclusively, never followed)
// that is then renamed over the old one, so a killed run leaves the old file or the new one.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace pcsim {

// How long a run waits for a machine that another run holds, unless told otherwise: enough
// for a queue of production-line scripts, short enough that a forgotten menu session is
// noticed.
inline constexpr std::chrono::milliseconds kDefaultMachineWait{30'000};

struct MachineWait {
  std::chrono::milliseconds bound = kDefaultMachineWait;
  std::function<void()> notice;  // called once when the run has to wait
};

// Seconds a run waits for a machine another run holds (default kDefaultMachineWait); 0: it
// does not wait. The tools and pcsim read it alike.
inline constexpr const char* kMachineWaitVariable = "PCSIM_MACHINE_WAIT";
inline constexpr int kMaxMachineWaitSeconds = 86400;
// The bound PCSIM_MACHINE_WAIT sets, else the default. MachineError when it is not a number
// of seconds from 0 to kMaxMachineWaitSeconds.
std::chrono::milliseconds MachineWaitBound();
// A wait as messages say it: "1 second", "30 seconds", "300 ms".
std::string SpokenSpan(std::chrono::milliseconds span);

// Thrown by a LockedDirectory whose test hook ends the run at a chosen step (below): the
// run stops as a killed process would, and the directory is left exactly as it is.
struct SimulatedKill {};

// An open file descriptor, closed with the object.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  ~UniqueFd();
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// A regular file opened for reading, with its size.
struct RegularFile {
  UniqueFd fd;
  uint64_t size = 0;
};

class LockedDirectory;

// Writes the bytes of a new file at the offsets given; what is never written reads as
// zeros (a hole: no disk, nothing copied). A write or a copy is two steps of a directory's
// kill hook (LockedDirectory::KillAtStepForTest), so that a kill can land inside it.
class FileWriter {
 public:
  FileWriter(int fd, std::string name, LockedDirectory* directory) : fd_(fd), name_(std::move(name)), directory_(directory) {}
  void Write(uint64_t offset, std::span<const uint8_t> bytes);
  // `length` bytes of `value`, from a buffer of a few pages.
  void Fill(uint64_t offset, uint64_t length, uint8_t value);
  // `length` bytes of the open file `from` at `from_offset`, by the system (no copy through
  // this process's memory); holes of `from` stay holes.
  void Copy(int from, uint64_t from_offset, uint64_t offset, uint64_t length);

 private:
  // `part(offset, length)` writes the bytes at [offset, offset + length), whole, for each
  // half of them in turn, each half one step.
  void Halves(uint64_t offset, uint64_t length, const std::function<void(uint64_t, uint64_t)>& part);
  void CopyData(int from, uint64_t from_offset, uint64_t offset, uint64_t length);
  void Finish(uint64_t size);  // the file's size, past the last write a hole
  friend class LockedDirectory;
  friend void WriteFileAtomically(const std::filesystem::path&, uint64_t, const std::function<void(FileWriter&)>&);
  int fd_;
  std::string name_;
  LockedDirectory* directory_;  // null: no kill hook (a file outside any machine directory)
  uint64_t end_ = 0;            // the end of what was written
};

class LockedDirectory {
 public:
  // Opens the directory and takes its lock. When another run holds it, calls wait.notice
  // once and waits up to wait.bound; then throws MachineError. Also throws MachineError when
  // the path is no directory or this process holds the machine already.
  static LockedDirectory Take(const std::filesystem::path& path, const MachineWait& wait);

  LockedDirectory(LockedDirectory&&) noexcept = default;
  LockedDirectory& operator=(LockedDirectory&&) noexcept = default;
  ~LockedDirectory();  // releases the lock

  const std::filesystem::path& path() const { return path_; }
  bool Empty() const;
  // This process may create and replace files in it.
  bool Writable() const;

  // A regular file of the directory opened for reading, or nullopt when there is none.
  // Throws MachineError when the name is a symbolic link, a FIFO, a device or anything else
  // but a regular file.
  std::optional<RegularFile> OpenRegular(const std::string& name) const;
  // The whole of a small regular file; nullopt when there is none; MachineError when it has
  // more than `max_bytes`.
  std::optional<std::string> ReadSmall(const std::string& name, size_t max_bytes) const;

  // Replaces or creates a file atomically: a fresh temporary file, then a rename over it.
  void Replace(const std::string& name, std::span<const uint8_t> bytes);
  // The same with a file of `size` bytes that `fill` writes through the writer: what it
  // leaves alone reads as zeros.
  void Replace(const std::string& name, uint64_t size, const std::function<void(FileWriter&)>& fill);
  // A regular file opened for appending (created when missing).
  UniqueFd OpenForAppend(const std::string& name);
  void Append(const UniqueFd& fd, std::span<const uint8_t> bytes);
  // Cuts a file opened for appending to its first `size` bytes.
  void Truncate(const UniqueFd& fd, uint64_t size);
  // A file to overwrite in place: opened for writing only when it is a regular file of
  // `size` bytes with no other link (so the write reaches no other file); else invalid.
  UniqueFd OpenToOverwrite(const std::string& name, uint64_t size);
  // Overwrites bytes in place, for writes of a few bytes, which a killed run cannot leave
  // half done.
  void WriteAt(const UniqueFd& fd, uint64_t offset, std::span<const uint8_t> bytes);
  void Remove(const std::string& name);  // nothing when missing
  // Removes the temporary files of runs that were killed before their rename.
  void RemoveLeftoverTemporaries();
  // A name that Replace gives its temporary files.
  static bool IsTemporary(const std::string& name);

  // Test hook: the step numbered `step` (1 = the next one; 0 = the run is killed now) is
  // not done, and it and every later one throw SimulatedKill. Every call that changes the
  // directory counts one step; a write counts two (its first half, then the rest), so a kill
  // can also land inside it.
  void KillAtStepForTest(int step) {
    kill_at_ = step;
    killed_ = step == 0;
  }
  bool killed() const { return killed_; }

 private:
  friend class FileWriter;  // its writes are steps of the hook
  LockedDirectory(std::filesystem::path path, UniqueFd fd, dev_t device, ino_t inode);
  void Step();  // one step of the test hook
  void WriteAll(int fd, std::span<const uint8_t> bytes, const std::string& name);

  std::filesystem::path path_;
  UniqueFd fd_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  int kill_at_ = -1;  // no simulated kill
  bool killed_ = false;
};

// The name of a temporary file that is to replace `name`: `<name>.<pid>-<n>.tmp`, never the
// same twice in one process, nor in two processes at once.
std::string TemporaryName(const std::string& name);
// Creates `path` as a new, empty file for writing: never an existing entry, never through a
// link. A descriptor, or -1 (errno set).
int CreateNewFile(const std::filesystem::path& path);

// Writes a file outside any machine directory (an export) the same way: a fresh temporary
// file beside it, then a rename over it.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);
void WriteFileAtomically(const std::filesystem::path& path, uint64_t size,
                         const std::function<void(FileWriter&)>& fill);
inline void WriteFileAtomically(const std::filesystem::path& path, const void* data, size_t size) {
  WriteFileAtomically(path, std::span<const uint8_t>(static_cast<const uint8_t*>(data), size));
}

}  // namespace pcsim
