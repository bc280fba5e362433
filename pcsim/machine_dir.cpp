#include "pcsim/machine_dir.h"

#include <set>

#include "pcsim/board.h"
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

// Writes the images, then the profile: a directory without a profile is no machine yet.
void Populate(LockedDirectory& directory, const MachineSetup& setup) {
  Profile profile = setup.profile;
  for (const auto& [name, bytes] : setup.images) {
    directory.Replace(Storage::FileName(name), bytes);
    profile.images[name] = bytes.size();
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
  for (auto& [name, bytes] : setup.images) storage.Add(name, std::move(bytes));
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
  Storage storage(std::move(locked), profile.images, how.use);
  if (how.warning) storage.set_warning(how.warning);
  return Build(std::move(profile), std::move(storage));
}

std::unique_ptr<Machine> MachineFromPreset(const std::string& preset) {
  return BuildMachine(SetupOf(preset), {});
}

}  // namespace pcsim
