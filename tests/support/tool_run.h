// Runs a tool entry in-process on a machine, with scripted keys, a virtual screen, captured
// standard output and a temporary current directory, as a test needs it.
#pragma once

#include <filesystem>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform.h"
#include "host/key_source.h"
#include "host/posix_files.h"
#include "host/screen_console.h"
#include "host/std_out.h"
#include "host/virtual_screen.h"
#include "pcsim/machine.h"

namespace pit_test {

// A directory removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // Whole file contents, or empty when missing.
  std::string Read(const std::string& name) const;
  static std::string ReadPath(const std::filesystem::path& path);
  void Write(const std::string& name, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

// What a run started now would load of an image of a machine directory: its file with its
// erased pages and the commits of the journal applied (while the machine may be open in this
// process); empty when the file is missing.
std::vector<uint8_t> StoredImage(const std::filesystem::path& machine, const std::string& image);

// Hostile files of a machine directory: `path` becomes a symbolic link to `target`, or a FIFO.
void ReplaceWithLink(const std::filesystem::path& path, const std::filesystem::path& target);
void ReplaceWithFifo(const std::filesystem::path& path);
// Runs `body`, which must not wait on the FIFO at `fifo`: true when it ends within a few
// seconds. When it does not, the FIFO is opened from both ends until `body` gets past it (so
// the test ends), and the answer is false.
bool EndsWithoutWaitingOn(const std::filesystem::path& fifo, const std::function<void()>& body);
// Rewrites the profile of a machine directory with `edit` applied.
void EditProfile(const std::filesystem::path& machine, const std::function<void(nlohmann::json&)>& edit);

// Key script helpers: Keys("ABC") + Ext(pit::key::kPgDn) + Enter().
std::string Ext(uint8_t scan);
inline std::string Enter() { return "\r"; }
inline std::string Esc() { return "\x1b"; }

// A queue of scripted keys that can keep the screen at marked points of the script: the
// screen as the tool shows it while it waits for the key after the mark.
class LookingKeys : public host::KeySource {
 public:
  explicit LookingKeys(const host::VirtualScreen& screen) : screen_(screen) {}
  void Push(std::string_view bytes) { keys_.Push(bytes); pushed_ += bytes.size(); }
  void Mark() { marks_.push_back(pushed_); }
  int Next() override;
  bool Ready() override { return true; }  // a queue never waits
  size_t remaining() const { return keys_.remaining(); }
  const std::vector<host::VirtualScreen>& looks() const { return looks_; }

 private:
  const host::VirtualScreen& screen_;
  host::QueueKeySource keys_;
  size_t pushed_ = 0, taken_ = 0;
  std::vector<size_t> marks_;  // key positions of the marks, in order
  size_t next_mark_ = 0;
  std::vector<host::VirtualScreen> looks_;
};

// The files of a directory, reads counted: a read past `budget` bytes in all fails (as a
// damaged disk would), so a reader that would go on to the end of a huge file stops at once.
class CountingFiles : public host::PosixFiles {
 public:
  CountingFiles(std::filesystem::path directory, uint64_t budget) : PosixFiles(std::move(directory)), budget_(budget) {}
  int32_t Read(int handle, void* buffer, uint32_t length) override;
  void set_budget(uint64_t budget) { budget_ = budget; }
  uint64_t bytes_read() const { return read_; }
  bool over_budget() const { return over_; }

 private:
  uint64_t budget_;
  uint64_t read_ = 0;
  bool over_ = false;
};

class ToolRun {
 public:
  // A run on a machine made from a preset, in memory (commits do not reach the disk).
  explicit ToolRun(const std::string& preset);
  // A run on a machine directory (commits persist).
  explicit ToolRun(std::unique_ptr<pcsim::Machine> machine);

  // Runs the entry with argv[0] = "tool" followed by `args`, as one run of the machine (its
  // start and end as a process has them). Returns the exit status as a process would see it
  // (low byte), or host::kExitInputEnded when the keys ran out and the tool kept waiting.
  // Output and screen accumulate over runs; keys are consumed.
  int Run(pit::ToolEntry entry, const std::vector<std::string>& args = {});
  // The same with the files of the current directory reached through `files`.
  int Run(pit::ToolEntry entry, const std::vector<std::string>& args, pit::Files& files);

  void Keys(std::string_view bytes) { keys_.Push(bytes); }
  // Keeps the screen as it is when the tool asks for the next key after those queued so far.
  void Look() { keys_.Mark(); }
  const host::VirtualScreen& look(size_t n) const { return keys_.looks().at(n); }
  size_t looks() const { return keys_.looks().size(); }
  pcsim::Machine& machine() { return *machine_; }
  host::VirtualScreen& screen() { return screen_; }
  host::ScreenConsole& console() { return console_; }
  const std::string& out() const { return out_.text(); }
  void ClearOut() { out_.clear(); }
  TempDir& dir() { return dir_; }
  pit::Platform& platform() { return platform_; }
  pcsim::ImageBytes& image(const std::string& name) { return machine_->storage().Image(name); }
  size_t keys_left() const { return keys_.remaining(); }

 private:
  std::unique_ptr<pcsim::Machine> machine_;
  TempDir dir_;
  host::VirtualScreen screen_;
  LookingKeys keys_{screen_};
  host::ScreenConsole console_;
  host::CapturedStdOut out_;
  host::PosixFiles files_;
  pit::Platform platform_;
};

}  // namespace pit_test
