#include "pcsim/storage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "pcsim/commit_journal.h"
#include "pcsim/erased_pages.h"
#include "pcsim/lost_pages.h"
#include "pcsim/machine_error.h"

namespace pcsim {

namespace fs = std::filesystem;

namespace {

// The journal is written into the images once it holds this much: every run reads the
// whole journal, so it stays short, and writing the images whole (a megabyte or more) is
// left to one run in a hundred or more short commands.
constexpr uint64_t kFoldJournalBytes = uint64_t{64} << 10;
// The most a journal can hold: what makes it fold, and one record of the largest image.
constexpr uint64_t kMaxJournalBytes = kFoldJournalBytes + kMaxImageBytes + 4096;
// The clock file: 20 decimal digits and a line end, overwritten in place.
constexpr int kClockDigits = 20;
// The largest uint64_t, 18446744073709551615, has exactly 20 digits, so no clock value changes the
// length of the file.
constexpr size_t kClockFileBytes = kClockDigits + 1;

}  // namespace

// ---- ImageBytes

ImageBytes::ImageBytes(std::vector<uint8_t> bytes) : size_(bytes.size()), owned_(std::move(bytes)) {
  // Taken from owned_, because the parameter has been moved from. size_ is declared before owned_,
  // so its initializer reads bytes.size() before that move.
  data_ = owned_.data();
}

ImageBytes ImageBytes::Map(int fd, size_t size, const std::string& name) {
  ImageBytes image;
  if (size == 0) return image;
  void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
  if (p == MAP_FAILED) throw MachineError("cannot map " + name + ": " + std::strerror(errno));
  image.data_ = static_cast<uint8_t*>(p);
  image.size_ = size;
  image.mapped_ = true;
  WatchMapping(image.data_, size);
  return image;
}

void ImageBytes::MapErased(std::span<const PageRun> runs) {
  if (mapped_ && MapErasedOnTouch(data_, runs)) return;
  for (const PageRun& r : runs) std::memset(data_ + r.offset, 0xFF, r.length);  // memory of its own
}

bool ImageBytes::lost() const { return mapped_ && MappingLostPages(data_); }

// The member defaults are in place before the assignment runs, so its Release() finds nothing to
// unmap.
ImageBytes::ImageBytes(ImageBytes&& other) noexcept { *this = std::move(other); }

ImageBytes& ImageBytes::operator=(ImageBytes&& other) noexcept {
  if (this == &other) return *this;
  Release();
  mapped_ = other.mapped_;
  size_ = other.size_;
  owned_ = std::move(other.owned_);
  // Moving the vector hands over its buffer, so the bytes keep their address in both cases and
  // pointers into them stay valid.
  data_ = mapped_ ? other.data_ : owned_.data();
  // Without this reset, the destructor of `other` would unmap pages that now belong to this
  // object.
  other.data_ = nullptr;
  other.size_ = 0;
  other.mapped_ = false;
  return *this;
}

ImageBytes::~ImageBytes() { Release(); }

void ImageBytes::Release() {
  if (mapped_) {
    ForgetErased(data_);
    UnwatchMapping(data_);
    ::munmap(data_, size_);
  }
  mapped_ = false;
  data_ = nullptr;
  size_ = 0;
  owned_.clear();
}

// Copies into the existing memory instead of exchanging it, so references held by devices stay
// good. On a mapped image this changes the private pages only; a Commit is still needed to keep
// it.
ImageBytes& ImageBytes::operator=(std::span<const uint8_t> bytes) {
  if (bytes.size() != size_)
    throw MachineError("an image of " + std::to_string(size_) + " bytes cannot take " +
                       std::to_string(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), data_);
  return *this;
}

bool operator==(const ImageBytes& a, const std::vector<uint8_t>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// ---- Storage

namespace {

Profile ProfileOf(const std::map<std::string, uint64_t>& images) {
  Profile profile;
  profile.images = images;
  return profile;
}

uint64_t PagesOf(uint64_t bytes) { return (bytes + kStoredPageBytes - 1) / kStoredPageBytes; }

}  // namespace

Storage::Storage(LockedDirectory directory, const std::map<std::string, uint64_t>& images, StorageUse use)
    : Storage(std::move(directory), ProfileOf(images), use) {}

Storage::Storage(LockedDirectory directory, const Profile& profile, StorageUse use)
    : directory_(std::make_unique<LockedDirectory>(std::move(directory))), use_(use) {
  // Every size first, then the mappings: nothing is read before all are known to fit.
  std::map<std::string, RegularFile> files;
  for (const auto& [name, size] : profile.images) {
    const std::string file = FileName(name);
    if (size > kMaxImageBytes)
      throw MachineError("image " + file + ": the profile says " + std::to_string(size) +
                         " bytes, more than any simulated part holds (" +
                         std::to_string(kMaxImageBytes) + ")");
    std::optional<RegularFile> opened = directory_->OpenRegular(file);
    if (!opened) throw MachineError("image " + file + " is missing");
    if (opened->size != size)
      throw MachineError("image " + file + " has " + std::to_string(opened->size) +
                         " bytes, the profile says " + std::to_string(size) +
                         (opened->size < size ? " (truncated)" : ""));
    files.emplace(name, std::move(*opened));
  }
  for (auto& [name, file] : files) {
    Entry& entry = images_[name];
    entry.bytes = ImageBytes::Map(file.fd.get(), static_cast<size_t>(file.size), FileName(name));
    if (const auto it = profile.erased.find(name); it != profile.erased.end()) {
      entry.erased = RunsInside(it->second, file.size);
      entry.bytes.MapErased(entry.erased);
    }
    entry.file = std::move(file.fd);
    entry.changed.assign(PagesOf(file.size), false);
  }
  ApplyJournal();
  ReadClock();
  CheckIntact();
}

const fs::path& Storage::directory() const {
  static const fs::path kInMemory;
  return directory_ ? directory_->path() : kInMemory;
}

void Storage::ApplyJournal() {
  std::optional<RegularFile> file = directory_->OpenRegular(kJournalFileName);
  if (!file) return;
  journal_exists_ = true;
  journal_bytes_ = file->size;
  if (file->size > kMaxJournalBytes)
    throw MachineError(std::string(kJournalFileName) + " is damaged: " + std::to_string(file->size) + " bytes");
  const ImageBytes journal = ImageBytes::Map(file->fd.get(), static_cast<size_t>(file->size), kJournalFileName);
  const size_t whole = DecodeJournal(journal, [&](const JournalRecord& r) {
    auto it = images_.find(std::string(r.image));
    if (it == images_.end()) return;  // an image the profile no longer lists
    ImageBytes& bytes = it->second.bytes;
    if (r.offset > bytes.size() || r.bytes.size() > bytes.size() - r.offset)
      throw MachineError(std::string(kJournalFileName) + " is damaged: a commit outside image " + it->first);
    std::copy(r.bytes.begin(), r.bytes.end(), bytes.begin() + r.offset);
    Changed(it->second, r.offset, r.bytes.size());
  });
  if (journal.lost()) throw MachineError(std::string(kJournalFileName) + " changed while this run read it");
  if (whole != journal.size()) torn_at_ = whole;
}

void Storage::ReadClock() {
  const std::optional<std::string> text = directory_->ReadSmall(kClockFileName, kClockFileBytes);
  if (!text) return;
  const std::string digits = !text->empty() && text->back() == '\n' ? text->substr(0, text->size() - 1) : *text;
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    throw MachineError(std::string(kClockFileName) + " is damaged: it must hold the clock in nanoseconds");
  if (value > kMaxClockNs)
    throw MachineError(std::string(kClockFileName) + " is damaged: " + digits + " ns is more than " +
                       std::to_string(kMaxClockNs) + " (a hundred years)");
  stored_clock_ = value;
}

void Storage::Add(const std::string& name, std::vector<uint8_t> bytes) {
  images_[name].bytes = ImageBytes(std::move(bytes));
}

Storage::Entry& Storage::EntryOf(const std::string& name) {
  auto it = images_.find(name);
  if (it == images_.end()) throw MachineError("the machine has no image '" + name + "'");
  return it->second;
}

ImageBytes& Storage::Image(const std::string& name) { return EntryOf(name).bytes; }

const ImageBytes& Storage::Image(const std::string& name) const {
  auto it = images_.find(name);
  if (it == images_.end()) throw MachineError("the machine has no image '" + name + "'");
  return it->second.bytes;
}

std::vector<std::string> Storage::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : images_) names.push_back(name);
  return names;
}

void Storage::Commit(const std::string& name, size_t offset, size_t length) {
  Entry& entry = EntryOf(name);
  if (offset > entry.bytes.size() || length > entry.bytes.size() - offset)
    throw MachineError("a commit outside image " + name);
  if (!directory_) return;
  if (use_ != StorageUse::kRun) throw MachineError("the machine is open for inspection only");
  CheckIntact();
  const std::vector<uint8_t> record = EncodeJournalRecord(
      name, static_cast<uint32_t>(offset), std::span<const uint8_t>(entry.bytes.data() + offset, length));
  if (!journal_) {
    journal_ = directory_->OpenForAppend(kJournalFileName);
    journal_exists_ = true;
    if (torn_at_) {  // new records must not follow a torn one
      directory_->Truncate(journal_, *torn_at_);
      journal_bytes_ = *torn_at_;
      torn_at_.reset();
    }
  }
  // Folds that keep failing (a directory that takes no new file) must not let the journal
  // grow past what a load accepts: the commit is refused instead.
  if (journal_bytes_ + record.size() > kMaxJournalBytes)
    throw MachineError(std::string(kJournalFileName) + " is full and could not be written into the images");
  directory_->Append(journal_, record);
  Changed(entry, offset, length);
  journal_bytes_ += record.size();
  if (journal_bytes_ >= kFoldJournalBytes && !fold_failed_) FoldAfterCommit();
}

void Storage::FoldAfterCommit() {
  try {
    Flush();
  } catch (const MachineError& e) {
    fold_failed_ = true;
    const std::string warning = std::string("the commit is kept in ") + kJournalFileName +
                                ", which could not be written into the images yet (" + e.what() + ")";
    if (warning_) warning_(warning);
    else std::fprintf(stderr, "pcsim: %s\n", warning.c_str());
  }
}

void Storage::CheckIntact() const {
  if (!AnyMappingLostPages()) return;
  for (const auto& [name, entry] : images_)
    if (entry.bytes.lost())
      throw MachineError(FileName(name) +
                         " changed while this run had it open (another program truncated or rewrote it); "
                         "nothing more is stored");
}

void Storage::Changed(Entry& entry, uint64_t offset, uint64_t length) {
  entry.pending = true;
  if (length == 0 || entry.changed.empty()) return;
  for (uint64_t page = offset / kStoredPageBytes; page <= (offset + length - 1) / kStoredPageBytes; ++page)
    entry.changed[page] = true;
}

void Storage::ForEachSource(const Entry& entry, const std::function<void(PageSource, uint64_t, uint64_t)>& each) {
  const uint64_t size = entry.bytes.size();
  if (!entry.file) {  // memory of its own
    if (size) each(PageSource::kMemory, 0, size);
    return;
  }
  auto erased = entry.erased.begin();
  const auto source_of = [&](uint64_t page) {
    if (entry.changed[page]) return PageSource::kMemory;
    const uint64_t at = page * kStoredPageBytes;
    while (erased != entry.erased.end() && erased->end() <= at) ++erased;
    return erased != entry.erased.end() && erased->offset <= at ? PageSource::kErased : PageSource::kFile;
  };
  uint64_t start = 0;
  PageSource run = PageSource::kFile;
  for (uint64_t page = 0; page < entry.changed.size(); ++page) {
    const PageSource source = source_of(page);
    if (page > 0 && source != run) {
      each(run, start, page * kStoredPageBytes - start);
      start = page * kStoredPageBytes;
    }
    run = source;
  }
  if (start < size) each(run, start, size - start);
}

bool Storage::DropChangedFromErased(Entry& entry) {
  std::vector<PageRun> kept;
  for (const PageRun& r : entry.erased) {
    uint64_t start = r.offset;
    for (uint64_t at = r.offset; at < r.end(); at += kStoredPageBytes) {
      if (!entry.changed[at / kStoredPageBytes]) continue;
      if (at > start) kept.push_back({start, at - start});
      start = at + kStoredPageBytes;
    }
    if (start < r.end()) kept.push_back({start, r.end() - start});
  }
  const bool dropped = kept != entry.erased;
  entry.erased = std::move(kept);
  return dropped;
}

void Storage::WriteErasedRuns() {
  const std::optional<std::string> text = directory_->ReadSmall(Profile::kFileName, Profile::kMaxBytes);
  nlohmann::json profile;
  if (text) profile = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!profile.is_object()) throw MachineError("profile.json changed while this run had it open");
  std::map<std::string, std::vector<PageRun>> erased;
  for (const auto& [name, entry] : images_)
    if (!entry.erased.empty()) erased[name] = entry.erased;
  if (erased.empty()) profile.erase("erased");
  else profile["erased"] = Profile::ErasedJson(erased);
  Profile::WriteJson(*directory_, profile);
}

void Storage::WriteImage(const std::string& name, FileWriter& file, uint64_t offset) const {
  auto it = images_.find(name);
  if (it == images_.end()) throw MachineError("the machine has no image '" + name + "'");
  const Entry& entry = it->second;
  ForEachSource(entry, [&](PageSource source, uint64_t at, uint64_t length) {
    switch (source) {
      case PageSource::kFile: file.Copy(entry.file.get(), at, offset + at, length); break;
      case PageSource::kErased: file.Fill(offset + at, length, 0xFF); break;
      case PageSource::kMemory: file.Write(offset + at, std::span(entry.bytes.data() + at, length)); break;
    }
  });
}

void Storage::Flush() {
  if (!writable()) return;
  CheckIntact();
  // A killed fold's temporary files go with the next fold (or compact): a run that only reads
  // or appends to the journal lists no directory.
  directory_->RemoveLeftoverTemporaries();
  bool erased_changed = false;
  for (auto& named : images_) {
    Entry& entry = named.second;  // a plain reference: the lambdas below capture it
    if (!entry.pending) continue;
    // Erased runs stay holes: they read FFh by the profile, whatever the file holds.
    directory_->Replace(FileName(named.first), entry.bytes.size(), [&](FileWriter& file) {
      ForEachSource(entry, [&](PageSource source, uint64_t at, uint64_t length) {
        if (source == PageSource::kFile) file.Copy(entry.file.get(), at, at, length);
        if (source == PageSource::kMemory) file.Write(at, std::span(entry.bytes.data() + at, length));
      });
    });
    entry.pending = false;
    erased_changed = DropChangedFromErased(entry) || erased_changed;
  }
  // After the images, before the journal goes: a run killed in between finds the pages
  // still listed as erased and the journal's commits on them, which is what they hold.
  if (erased_changed) WriteErasedRuns();
  if (!journal_exists_) return;
  journal_ = UniqueFd();
  directory_->Remove(kJournalFileName);
  journal_exists_ = false;
  journal_bytes_ = 0;
}

void Storage::SaveClock(uint64_t nanoseconds) {
  CheckIntact();
  if (!writable() || !directory_->Writable()) return;
  char text[kClockFileBytes + 1];
  std::snprintf(text, sizeof text, "%0*llu\n", kClockDigits, static_cast<unsigned long long>(nanoseconds));
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text), kClockFileBytes);
  if (UniqueFd fd = directory_->OpenToOverwrite(kClockFileName, kClockFileBytes))
    directory_->WriteAt(fd, 0, bytes);
  else
    directory_->Replace(kClockFileName, bytes);
  stored_clock_ = nanoseconds;
}

void Storage::KillAtStepForTest(int step) {
  if (directory_) directory_->KillAtStepForTest(step);
}

void ExportImages(const Storage& storage, const std::vector<std::string>& names, const fs::path& path) {
  storage.CheckIntact();
  uint64_t total = 0;
  for (const std::string& name : names) total += storage.Image(name).size();
  WriteFileAtomically(path, total, [&](FileWriter& file) {
    uint64_t at = 0;
    for (const std::string& name : names) {
      storage.WriteImage(name, file, at);
      at += storage.Image(name).size();
    }
  });
}

}  // namespace pcsim
