// Non-volatile storage of a machine: named raw images (flash, BIOS areas, SMBIOS ...), kept
// as binary files <name>.bin in the machine directory.
//
// An image of a directory is a copy-on-write mapping of its file: a run reads from the disk
// only the pages it touches, and its changes stay its own until it commits them. The
// image's erased runs (pcsim/stored_pages.h) read FFh, and are made as they are touched.
// What the firmware commits is appended to the directory's journal at that moment
// (pcsim/commit_journal.h), and an image is its file with the journal applied. Once the
// journal has grown long, every image it changed is written to a temporary file, which is
// then renamed over the image: the pages of the old file that no commit changed are copied
// by the system, the changed ones written from the run's memory (an erased run the commits
// reached is one no more: the profile is written again after the images). Then the journal
// is removed. A killed run leaves every image file whole and every commit in the journal.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pcsim/locked_directory.h"
#include "pcsim/profile.h"
#include "pcsim/stored_pages.h"

namespace pcsim {

// No simulated part holds more: a larger size in a profile is damage, not a flash part.
inline constexpr uint64_t kMaxImageBytes = uint64_t{64} << 20;
// The machine's virtual clock at the end of its last run, in nanoseconds (decimal text).
inline constexpr const char* kClockFileName = "clock";
// No machine runs longer than this (a hundred years): a larger clock is damage, and the runs
// after it cannot take the clock past the 64 bits it is kept in.
inline constexpr uint64_t kMaxClockNs = uint64_t{100} * 36525 * 864 * 1'000'000'000;  // 100 x 365.25 days

// The bytes of one stored image: a fixed size, either a copy-on-write mapping of its file or
// memory of its own. It never moves or changes size, so devices may keep references to it.
class ImageBytes {
 public:
  using value_type = uint8_t;
  using iterator = uint8_t*;
  using const_iterator = const uint8_t*;

  ImageBytes() = default;
  explicit ImageBytes(std::vector<uint8_t> bytes);
  // A private mapping of `size` bytes of the file; MachineError when it cannot be made.
  static ImageBytes Map(int fd, size_t size, const std::string& name);
  // The pages of `runs` (of a mapped image) read FFh, and take no memory until touched
  // (pcsim/erased_pages.h).
  void MapErased(std::span<const PageRun> runs);
  // Pages of the mapping were cut off by another program truncating the file (they read as
  // zeros since: pcsim/lost_pages.h).
  bool lost() const;
  ImageBytes(ImageBytes&& other) noexcept;
  ImageBytes& operator=(ImageBytes&& other) noexcept;
  ~ImageBytes();

  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint8_t& operator[](size_t i) { return data_[i]; }
  const uint8_t& operator[](size_t i) const { return data_[i]; }
  iterator begin() { return data_; }
  iterator end() { return data_ + size_; }
  const_iterator begin() const { return data_; }
  const_iterator end() const { return data_ + size_; }
  operator std::span<uint8_t>() { return {data_, size_}; }
  operator std::span<const uint8_t>() const { return {data_, size_}; }
  // A copy, for comparisons and tests.
  operator std::vector<uint8_t>() const { return {begin(), end()}; }

  // Replaces the contents with as many bytes; MachineError when the size differs.
  ImageBytes& operator=(std::span<const uint8_t> bytes);

  friend bool operator==(const ImageBytes& a, const std::vector<uint8_t>& b);

 private:
  void Release();
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
  std::vector<uint8_t> owned_;
};

// What a run may do with the directory it opens.
enum class StorageUse {
  kRun,      // a tool run: commits, and a journal a killed run left is applied and written
  kInspect,  // pcsim show, dump, export: reads only, the directory stays as it is
};

class Storage {
 public:
  // In-memory storage: commits change nothing on disk (tests, fresh presets).
  Storage() = default;
  // The images of a machine directory, names, sizes and erased runs as its profile lists
  // them. Every file is checked (a regular file of that size) before anything is read; a
  // journal a killed run left is applied. Throws MachineError with the reason.
  Storage(LockedDirectory directory, const Profile& profile, StorageUse use);
  // Images without erased runs (tests).
  Storage(LockedDirectory directory, const std::map<std::string, uint64_t>& images, StorageUse use);
  Storage(Storage&&) noexcept = default;
  Storage& operator=(Storage&&) noexcept = default;

  bool persistent() const { return directory_ != nullptr; }
  const std::filesystem::path& directory() const;

  // Declares an image held in memory with its contents (creation, presets).
  void Add(const std::string& name, std::vector<uint8_t> bytes);
  bool Has(const std::string& name) const { return images_.count(name) != 0; }
  // Throws MachineError when the image does not exist.
  ImageBytes& Image(const std::string& name);
  const ImageBytes& Image(const std::string& name) const;
  std::vector<std::string> Names() const;

  // Persists `length` bytes at `offset` of an image now (they reach the journal). Throws
  // MachineError when the disk refuses the record or the range lies outside the image. Once
  // the record is written the commit stands: when the journal is then folded into the
  // images and the disk refuses that, the journal stays as it is (the next run folds it)
  // and the warning says why, once a run.
  void Commit(const std::string& name, size_t offset, size_t length);
  // Persists the whole image now.
  void Commit(const std::string& name) { Commit(name, 0, Image(name).size()); }
  // Writes every image the journal changed into its file (temporary file, rename) and
  // removes the journal. Runs by itself when the journal has grown long.
  void Flush();
  // Writes the bytes of an image at `offset` of a new file: the pages no commit changed
  // copied from the image's file by the system, erased runs as FFh and the changed pages
  // from memory, so that an image of megabytes costs no memory.
  void WriteImage(const std::string& name, FileWriter& file, uint64_t offset) const;
  // Where a fold that failed after its commit says so (one line, no line end); by default
  // standard error.
  void set_warning(std::function<void(const std::string&)> warning) { warning_ = std::move(warning); }
  // MachineError when another program cut off pages of an image while this run had it
  // mapped: what the run read there is zeros, so nothing more is stored from it.
  void CheckIntact() const;
  // The journal's size in bytes (0: every image file is up to date).
  uint64_t journal_bytes() const { return journal_bytes_; }

  // The virtual clock at the end of the machine's last run; nullopt for a machine that has
  // not run yet (or storage in memory).
  std::optional<uint64_t> stored_clock() const { return stored_clock_; }
  // Keeps the clock for the next run. On a directory this run may not write (a machine
  // kept read-only), the clock stands still as everything else does; commits fail there.
  void SaveClock(uint64_t nanoseconds);

  static std::string FileName(const std::string& name) { return name + ".bin"; }

  // Test hook: the run is killed at a step of its changes to the directory, or now (0)
  // (LockedDirectory::KillAtStepForTest); afterwards nothing more reaches the disk.
  void KillAtStepForTest(int step);

 private:
  struct Entry {
    ImageBytes bytes;
    UniqueFd file;                // the image's file as this run found it
    std::vector<PageRun> erased;  // its erased runs, but for pages written since
    std::vector<bool> changed;    // pages committed since this run found it
    bool pending = false;         // committed since the image file was last written
  };
  // What a page of an image is when it is written out.
  enum class PageSource { kFile, kErased, kMemory };
  Entry& EntryOf(const std::string& name);
  void Changed(Entry& entry, uint64_t offset, uint64_t length);
  // Calls `each(source, offset, length)` for the runs of pages of one source in order.
  static void ForEachSource(const Entry& entry, const std::function<void(PageSource, uint64_t, uint64_t)>& each);
  // Takes the changed pages out of the entry's erased runs; true when there were any.
  static bool DropChangedFromErased(Entry& entry);
  void ApplyJournal();
  void FoldAfterCommit();
  void ReadClock();
  bool writable() const { return directory_ && use_ == StorageUse::kRun && !directory_->killed(); }

  // The profile's erased runs changed: they are written into it, its other fields as they are.
  void WriteErasedRuns();

  std::unique_ptr<LockedDirectory> directory_;  // null: in memory
  StorageUse use_ = StorageUse::kRun;
  std::map<std::string, Entry> images_;
  UniqueFd journal_;
  bool journal_exists_ = false;
  uint64_t journal_bytes_ = 0;
  // A torn record ends the journal: the first commit cuts it off before it appends.
  std::optional<uint64_t> torn_at_;
  bool fold_failed_ = false;  // this run does not try again
  std::function<void(const std::string&)> warning_;
  std::optional<uint64_t> stored_clock_;
};

// Writes the images one after another into a new file at `path` (a fresh temporary file
// beside it, then a rename): what `pcsim export-...` writes of a flash of several images.
void ExportImages(const Storage& storage, const std::vector<std::string>& names, const std::filesystem::path& path);

}  // namespace pcsim
