#include "tests/support/tool_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "pcsim/machine_dir.h"

namespace pit_test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp writes the final name over the X characters, so it needs this writable string.
  std::string pattern = (fs::temp_directory_path() / "pit-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string TempDir::Read(const std::string& name) const { return ReadPath(path_ / name); }

std::string TempDir::ReadPath(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void TempDir::Write(const std::string& name, std::string_view bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int LookingKeys::Next() {
  // A mark made after two pushed keys matches when two have been taken, so the copy shows the
  // screen before the third key is read. The loop gives each of several marks at one position its
  // own copy, and next_mark_ prevents a second copy if Next is called again there.
  while (next_mark_ < marks_.size() && marks_[next_mark_] == taken_) {
    looks_.push_back(screen_);
    ++next_mark_;
  }
  const int k = keys_.Next();
  if (k != kEnd) ++taken_;
  return k;
}

std::vector<uint8_t> StoredImage(const fs::path& machine, const std::string& image) {
  return pcsim::ReadStoredImage(machine, image).value_or(std::vector<uint8_t>{});
}

void ReplaceWithLink(const fs::path& path, const fs::path& target) {
  fs::remove_all(path);
  fs::create_symlink(target, path);
}

void ReplaceWithFifo(const fs::path& path) {
  fs::remove_all(path);
  if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
}

bool EndsWithoutWaitingOn(const fs::path& fifo, const std::function<void()>& body) {
  std::future<void> done = std::async(std::launch::async, body);
  if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return true;
  // A reader waits for a writer and a writer for a reader: each gets the other end.
  while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (writer >= 0) ::close(writer);
    if (reader >= 0) ::close(reader);
  }
  return false;
}

int32_t CountingFiles::Read(int handle, void* buffer, uint32_t length) {
  if (read_ + length > budget_) {
    over_ = true;
    return -1;
  }
  const int32_t n = PosixFiles::Read(handle, buffer, length);
  if (n > 0) read_ += static_cast<uint64_t>(n);
  return n;
}

void EditProfile(const fs::path& machine, const std::function<void(nlohmann::json&)>& edit) {
  // The temporary input stream closes at the end of this statement, before the same file is opened
  // again and truncated.
  nlohmann::json profile = nlohmann::json::parse(std::ifstream(machine / "profile.json"));
  edit(profile);
  std::ofstream(machine / "profile.json", std::ios::trunc) << profile.dump();
}

std::string Ext(uint8_t scan) { return std::string(1, '\0') + static_cast<char>(scan); }

ToolRun::ToolRun(const std::string& preset) : ToolRun(pcsim::MachineFromPreset(preset)) {}

// Members are built in the order of the header, not of this list: screen_ must precede keys_ and
// console_, dir_ must precede files_, and platform_ comes last because it refers to the others.
ToolRun::ToolRun(std::unique_ptr<pcsim::Machine> machine)
    : machine_(std::move(machine)),
      console_(screen_, keys_),
      out_(&console_),
      files_(dir_.path()),
      platform_{*machine_, console_, out_, files_} {}

int ToolRun::Run(pit::ToolEntry entry, const std::vector<std::string>& args) { return Run(entry, args, files_); }

int ToolRun::Run(pit::ToolEntry entry, const std::vector<std::string>& args, pit::Files& files) {
  pit::Platform platform{*machine_, console_, out_, files};
  std::vector<std::string> storage{"tool"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  machine_->StartRun();
  int status = host::kExitInputEnded;
  try {
    status = entry(static_cast<int>(storage.size()), argv.data(), platform) & 0xFF;
  } catch (const host::InputEnded&) {
  }
  machine_->EndRun();
  return status;
}

}  // namespace pit_test
