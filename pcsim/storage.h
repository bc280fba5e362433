// Non-volatile storage of a machine: named raw images (flash, BIOS areas, SMBIOS ...),
// kept as binary files in the machine directory. What the firmware commits reaches the
// disk at that moment, atomically: the bytes go to a temporary file that is then renamed
// over the image, so a killed run leaves either the old image or the new one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace pcsim {

class Storage {
 public:
  // In-memory storage: commits change nothing on disk (tests, fresh presets).
  Storage() = default;
  // Storage in a machine directory.
  explicit Storage(std::filesystem::path directory) : directory_(std::move(directory)) {}

  bool persistent() const { return !directory_.empty(); }
  const std::filesystem::path& directory() const { return directory_; }

  // Declares an image with its contents (creation or load).
  void Add(const std::string& name, std::vector<uint8_t> bytes);
  bool Has(const std::string& name) const { return images_.count(name) != 0; }
  // Throws MachineError when the image does not exist.
  std::vector<uint8_t>& Image(const std::string& name);
  const std::vector<uint8_t>& Image(const std::string& name) const;
  std::vector<std::string> Names() const;

  // Persists one image now. Throws MachineError when the disk refuses.
  void Commit(const std::string& name);
  void CommitAll();

  // Loads an image file of the expected size; throws MachineError when it is missing or
  // has another size.
  void Load(const std::string& name, uint64_t expected_size);

  static std::string FileName(const std::string& name) { return name + ".bin"; }

  // Test hook: the next commit writes its temporary file and stops before the rename,
  // as a run killed at that moment would.
  void InterruptNextCommitForTest() { interrupt_next_commit_ = true; }

 private:
  std::filesystem::path directory_;
  std::map<std::string, std::vector<uint8_t>> images_;
  bool interrupt_next_commit_ = false;
};

// Writes a whole file atomically (temporary file, then rename over the old one).
void WriteFileAtomically(const std::filesystem::path& path, const void* data, size_t size);

}  // namespace pcsim
