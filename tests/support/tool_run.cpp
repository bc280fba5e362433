/*
 * Runs a tool's entry function inside the test process and prepares the files, keys and stored
 * images around it. ToolRun joins a machine, a temporary directory, a screen and a key queue into
 * the platform that the entry receives, and Run encloses the call between the machine's start and
 * end of a run. Keys pass through LookingKeys, which copies the screen when the reader reaches a
 * marked position. The free helpers work on a machine directory itself: they read an image with
 * its journal applied, edit the profile or replace a path.
 */
#include "tests/support/tool_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "pcsim/commit_journal.h"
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
  const auto read = [&](const std::string& name) {
    std::ifstream in(machine / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  };
  std::vector<uint8_t> bytes = read(pcsim::Storage::FileName(image));
  pcsim::ApplyJournal(read(pcsim::kJournalFileName), image, bytes);
  return bytes;
}

void ReplaceWithLink(const fs::path& path, const fs::path& target) {
  fs::remove_all(path);
  fs::create_symlink(target, path);
}

void ReplaceWithFifo(const fs::path& path) {
  fs::remove_all(path);
  if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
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

int ToolRun::Run(pit::ToolEntry entry, const std::vector<std::string>& args) {
  std::vector<std::string> storage{"tool"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers are taken once `storage` is complete, since growing it later could move the
  // strings.
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  machine_->StartRun();
  // This value remains if the entry throws InputEnded, and EndRun still follows. A normal return
  // is cut to its low byte, so -1 becomes 255.
  int status = host::kExitInputEnded;
  try {
    status = entry(static_cast<int>(storage.size()), argv.data(), platform_) & 0xFF;
  } catch (const host::InputEnded&) {
  }
  machine_->EndRun();
  return status;
}

}  // namespace pit_test
