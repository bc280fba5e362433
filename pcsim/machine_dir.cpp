#include "pcsim/machine_dir.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <span>

#include "pcsim/board.h"
#include "pcsim/commit_journal.h"
#include "pcsim/show_format.h"

namespace pcsim {

namespace fs = std::filesystem;

namespace {

const BoardFamily& FamilyOrThrow(const std::string& board) {
  const BoardFamily* family = FindFamily(board);
  if (!family) throw MachineError("profile.json: unknown board \"" + EscapedText(board) + "\"");
  return *family;
}

MachineSetup SetupOf(const std::string& preset) {
  const Preset* p = FindPreset(preset);
  if (!p) throw MachineError("unknown preset \"" + preset + "\" (see: pcsim presets)");
  MachineSetup setup = p->make();
  // The requested name replaces whatever preset name make() set, while the description is filled
  // in only when make() left it empty.
  setup.profile.preset = preset;
  if (setup.profile.description.empty()) setup.profile.description = p->description;
  return setup;
}

std::string Bytes(const BoardImage& image) {
  if (image.min_bytes == image.max_bytes) return std::to_string(image.min_bytes);
  return std::to_string(image.min_bytes) + " to " + std::to_string(image.max_bytes) + " in whole " +
         std::to_string(image.step_bytes) + "-byte blocks";
}

// Each image the board needs is there, of a size its part has.
void CheckImages(const BoardFamily& family, const Storage& storage) {
  for (const BoardImage& image : family.images) {
    const std::string file = Storage::FileName(image.name);
    if (!storage.Has(image.name))
      throw MachineError("the " + family.board + " board needs image " + file + " (" + Bytes(image) +
                         " bytes); the profile lists none");
    const uint64_t size = storage.Image(image.name).size();
    if (!image.Fits(size))
      throw MachineError(file + " has " + std::to_string(size) + " bytes; the " + family.board + " board's has " +
                         Bytes(image));
  }
}

std::unique_ptr<Machine> Build(Profile profile, Storage storage) {
  const BoardFamily& family = FamilyOrThrow(profile.board);
  CheckOptions(family.options, profile);
  CheckImages(family, storage);
  auto machine = std::make_unique<Machine>(std::move(profile), std::move(storage));
  family.build(*machine);
  return machine;
}

void MakeDirectory(const fs::path& directory) {
  std::error_code ec;
  fs::create_directories(directory, ec);
  if (ec) throw MachineError("cannot create " + directory.string() + ": " + ec.message());
}

// What a page of a new image is on the disk.
enum class NewPage { kData, kZeros, kErased };

NewPage Kind(std::span<const uint8_t> page) {
  static const std::vector<uint8_t> erased(kStoredPageBytes, 0xFF), zeros(kStoredPageBytes, 0);
  if (page.size() != kStoredPageBytes) return NewPage::kData;  // the end of an image: as it is
  if (std::equal(page.begin(), page.end(), erased.begin())) return NewPage::kErased;
  if (std::equal(page.begin(), page.end(), zeros.begin())) return NewPage::kZeros;
  return NewPage::kData;
}

// Calls `each(offset, length, bytes)` for the runs of pages of one kind in order; `bytes`
// are the run's when it lies in one of the contents' runs, else empty (it is erased).
void ForEachNewRun(const ImageContents& contents,
                   const std::function<void(NewPage, uint64_t, uint64_t, std::span<const uint8_t>)>& each) {
  uint64_t at = 0;
  const auto gap = [&](uint64_t end) {  // pages outside every run: erased, the last one maybe in part
    if (end > at) each(NewPage::kErased, at, end - at, {});
    at = end;
  };
  contents.ForEachRun([&](uint64_t offset, std::span<const uint8_t> run) {
    gap(offset);
    for (uint64_t page = 0; page < run.size();) {
      const NewPage kind = Kind(run.subspan(page, std::min<uint64_t>(kStoredPageBytes, run.size() - page)));
      uint64_t end = page + kStoredPageBytes;
      while (end < run.size() && Kind(run.subspan(end, std::min<uint64_t>(kStoredPageBytes, run.size() - end))) == kind)
        end += kStoredPageBytes;
      end = std::min<uint64_t>(end, run.size());
      each(kind, offset + page, end - page, run.subspan(page, end - page));
      page = end;
    }
    at = offset + run.size();
  });
  gap(contents.size());
}

// The erased runs of a new image: kMinErasedPages or more whole pages that read FFh.
std::vector<PageRun> ErasedRunsOf(const ImageContents& contents) {
  std::vector<PageRun> runs;
  const uint64_t whole = contents.size() / kStoredPageBytes * kStoredPageBytes;
  ForEachNewRun(contents, [&](NewPage kind, uint64_t offset, uint64_t length, std::span<const uint8_t>) {
    if (kind != NewPage::kErased) return;
    const uint64_t end = std::min(offset + length, whole);
    if (!runs.empty() && runs.back().end() == offset) {  // a gap after erased pages of a run
      runs.back().length = std::max(runs.back().end(), end) - runs.back().offset;
    } else if (end > offset) {
      runs.push_back({offset, end - offset});
    }
  });
  std::erase_if(runs, [](const PageRun& r) { return r.length < kMinErasedPages * kStoredPageBytes; });
  return runs;
}

// The file of a new image: its bytes but its erased runs and its pages of zeros (holes).
void WriteNewImage(LockedDirectory& directory, const std::string& name, const ImageContents& contents,
                   const std::vector<PageRun>& erased) {
  directory.Replace(Storage::FileName(name), contents.size(), [&](FileWriter& file) {
    auto run = erased.begin();
    const auto write = [&](uint64_t offset, uint64_t length, std::span<const uint8_t> bytes) {
      if (bytes.empty()) file.Fill(offset, length, 0xFF);
      else file.Write(offset, bytes);
    };
    ForEachNewRun(contents, [&](NewPage kind, uint64_t offset, uint64_t length, std::span<const uint8_t> bytes) {
      if (kind == NewPage::kZeros) return;
      if (kind == NewPage::kData) return write(offset, length, bytes);
      // Erased pages: those outside the erased runs are written.
      for (uint64_t at = offset, end = offset + length; at < end;) {
        while (run != erased.end() && run->end() <= at) ++run;
        if (run != erased.end() && run->offset <= at) {
          at = std::min(end, run->end());
          continue;
        }
        const uint64_t stop = run == erased.end() ? end : std::min(end, run->offset);
        write(at, stop - at, bytes.empty() ? bytes : bytes.subspan(at - offset, stop - at));
        at = stop;
      }
    });
  });
}

// Writes the images, then the profile: a directory without a profile is no machine yet.
void Populate(LockedDirectory& directory, const MachineSetup& setup) {
  Profile profile = setup.profile;
  profile.erased.clear();
  for (const auto& [name, contents] : setup.images) {
    const std::vector<PageRun> runs = ErasedRunsOf(contents);
    WriteNewImage(directory, name, contents, runs);
    profile.images[name] = contents.size();
    if (!runs.empty()) profile.erased[name] = runs;
  }
  profile.Write(directory);
}

// No profile, and nothing but what creating `setup` writes: a creation a killed run did
// not finish (or an empty directory).
bool UnfinishedCreation(const LockedDirectory& directory, const MachineSetup& setup) {
  std::set<std::string> parts;
  for (const auto& [name, bytes] : setup.images) parts.insert(Storage::FileName(name));
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory.path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (!parts.count(name) && !LockedDirectory::IsTemporary(name)) return false;
  }
  // If the directory cannot be opened for listing, the loop runs zero times and ec is set.
  // Returning false then keeps an unreadable directory from passing for an empty one.
  return !ec;
}

void WriteMachine(const fs::path& directory, const MachineSetup& setup) {
  std::error_code ec;
  const auto used = [&] {
    return directory.string() + " already exists and is not an empty directory";
  };
  if (fs::exists(directory, ec) && !fs::is_directory(directory, ec)) throw MachineError(used());
  MakeDirectory(directory);
  LockedDirectory locked = LockedDirectory::Take(directory, {});
  // Emptiness is tested only once the lock is held, so another run that respects the lock cannot
  // fill the directory between this test and Populate.
  if (!locked.Empty()) throw MachineError(used());
  Populate(locked, setup);
}

}  // namespace

std::unique_ptr<Machine> BuildMachine(MachineSetup setup, const fs::path& directory) {
  if (!directory.empty()) {
    WriteMachine(directory, setup);
    return OpenMachine(directory);
  }
  Storage storage;
  for (auto& [name, contents] : setup.images) storage.Add(name, std::move(contents.bytes()));
  return Build(std::move(setup.profile), std::move(storage));
}

void CreateMachineDirectory(const fs::path& directory, const std::string& preset) {
  WriteMachine(directory, SetupOf(preset));
}

void CreateMachineDirectory(const fs::path& directory, MachineSetup setup) { WriteMachine(directory, setup); }

MachineSetup PresetSetup(const std::string& preset) { return SetupOf(preset); }

std::unique_ptr<Machine> OpenMachine(const fs::path& directory, const MachineOpening& how) {
  std::error_code ec;
  if (!how.create_preset.empty() && !fs::exists(directory, ec)) MakeDirectory(directory);
  LockedDirectory locked = LockedDirectory::Take(directory, how.wait);
  if (!how.create_preset.empty() && !locked.OpenRegular(Profile::kFileName)) {
    const MachineSetup setup = SetupOf(how.create_preset);
    if (UnfinishedCreation(locked, setup)) {
      Populate(locked, setup);
      if (how.created) how.created();
    }
  }
  Profile profile = Profile::Read(locked);
  FamilyOrThrow(profile.board);
  Storage storage(std::move(locked), profile, how.use);
  if (how.warning) storage.set_warning(how.warning);
  return Build(std::move(profile), std::move(storage));
}

std::optional<std::vector<uint8_t>> ReadStoredImage(const fs::path& directory, const std::string& image) {
  const auto read = [&](const std::string& name) {
    std::ifstream in(directory / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  };
  if (!fs::is_regular_file(directory / Storage::FileName(image))) return std::nullopt;
  std::vector<uint8_t> bytes = read(Storage::FileName(image));
  const std::vector<uint8_t> text = read(Profile::kFileName);
  const nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (!text.empty()) {
    if (json.is_discarded()) throw MachineError("profile.json: not valid JSON");
    const Profile profile = Profile::FromJson(json);
    if (const auto it = profile.erased.find(image); it != profile.erased.end())
      for (const PageRun& r : RunsInside(it->second, bytes.size()))
        std::fill_n(bytes.begin() + static_cast<long>(r.offset), r.length, uint8_t{0xFF});
  }
  ApplyJournal(read(kJournalFileName), image, bytes);
  return bytes;
}

std::unique_ptr<Machine> MachineFromPreset(const std::string& preset) {
  return BuildMachine(SetupOf(preset), {});
}

}  // namespace pcsim
