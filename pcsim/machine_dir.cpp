#include "pcsim/machine_dir.h"

#include "pcsim/board.h"

namespace pcsim {

namespace fs = std::filesystem;

namespace {
const BoardFamily& FamilyOrThrow(const std::string& board) {
  const BoardFamily* family = FindFamily(board);
  if (!family) throw MachineError("profile.json: unknown board \"" + board + "\"");
  return *family;
}

MachineSetup SetupOf(const std::string& preset) {
  const Preset* p = FindPreset(preset);
  if (!p) throw MachineError("unknown preset \"" + preset + "\" (see: pcsim presets)");
  MachineSetup setup = p->make();
  setup.profile.preset = preset;
  if (setup.profile.description.empty()) setup.profile.description = p->description;
  for (const auto& [name, bytes] : setup.images) setup.profile.images[name] = bytes.size();
  return setup;
}
}  // namespace

std::unique_ptr<Machine> BuildMachine(MachineSetup setup, const fs::path& directory) {
  const BoardFamily& family = FamilyOrThrow(setup.profile.board);
  CheckOptions(family.options, setup.profile);
  Storage storage = directory.empty() ? Storage() : Storage(directory);
  for (auto& [name, bytes] : setup.images) storage.Add(name, std::move(bytes));
  auto machine = std::make_unique<Machine>(std::move(setup.profile), std::move(storage));
  family.build(*machine);
  return machine;
}

MachineSetup PresetSetup(const std::string& preset) { return SetupOf(preset); }

void CreateMachineDirectory(const fs::path& directory, const std::string& preset) {
  CreateMachineDirectory(directory, SetupOf(preset));
}

void CreateMachineDirectory(const fs::path& directory, MachineSetup setup) {
  for (const auto& [name, bytes] : setup.images) setup.profile.images[name] = bytes.size();
  std::error_code ec;
  if (fs::exists(directory, ec) && !(fs::is_directory(directory, ec) && fs::is_empty(directory, ec)))
    throw MachineError(directory.string() + " already exists and is not an empty directory");
  fs::create_directories(directory, ec);
  if (ec) throw MachineError("cannot create " + directory.string() + ": " + ec.message());
  Storage storage(directory);
  for (auto& [name, bytes] : setup.images) storage.Add(name, bytes);
  storage.CommitAll();
  setup.profile.Write(directory);  // last: a directory without a profile is no machine
}

std::unique_ptr<Machine> OpenMachine(const fs::path& directory) {
  std::error_code ec;
  if (!fs::is_directory(directory, ec))
    throw MachineError("no machine directory " + directory.string());
  Profile profile = Profile::Read(directory);
  FamilyOrThrow(profile.board);
  MachineSetup setup;
  Storage loaded(directory);
  for (const auto& [name, size] : profile.images) loaded.Load(name, size);
  for (const std::string& name : loaded.Names()) setup.images[name] = loaded.Image(name);
  setup.profile = std::move(profile);
  return BuildMachine(std::move(setup), directory);
}

std::unique_ptr<Machine> MachineFromPreset(const std::string& preset) {
  return BuildMachine(SetupOf(preset), {});
}

}  // namespace pcsim
