// Machine directories: profile.json plus one <image>.bin per stored image (and, between
// runs, the clock; after a killed run, its journal).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pcsim/board.h"
#include "pcsim/locked_directory.h"
#include "pcsim/machine.h"

namespace pcsim {

// How a run opens its machine.
struct MachineOpening {
  StorageUse use = StorageUse::kRun;
  MachineWait wait;
  // Where a run's warnings go (a fold that failed after its commit): Storage::set_warning.
  std::function<void(const std::string&)> warning;
  // When set, a directory that is missing, empty, or holds only a creation a killed run
  // left unfinished becomes a machine of this preset first, and `created` is called.
  std::string create_preset;
  std::function<void()> created;
};

// Writes a new machine directory from a preset. Throws MachineError when the preset is
// unknown or the directory exists and is not empty.
void CreateMachineDirectory(const std::filesystem::path& directory, const std::string& preset);
// The same from a preset's setup that the caller has changed (pcsim import-smbios).
void CreateMachineDirectory(const std::filesystem::path& directory, MachineSetup setup);
// The setup of a preset, as a new machine of it gets it. MachineError for an unknown preset.
MachineSetup PresetSetup(const std::string& preset);

// Opens a machine directory, held by this run alone until the machine is destroyed, and
// builds its board. Throws MachineError with a clear reason when the directory, the
// profile or an image is missing or damaged, or another run keeps it past the wait.
std::unique_ptr<Machine> OpenMachine(const std::filesystem::path& directory, const MachineOpening& how = {});

// The bytes a run started now would load of `image` of a machine directory: its file with
// its erased runs and the machine's journal applied. It takes no lock and changes nothing,
// so that a check can read a machine while a run holds it; nullopt when the file is missing.
// MachineError when the profile is damaged.
std::optional<std::vector<uint8_t>> ReadStoredImage(const std::filesystem::path& directory, const std::string& image);

// A machine of a preset held in memory only (tests, benchmarks).
std::unique_ptr<Machine> MachineFromPreset(const std::string& preset);

// Builds a machine from a setup: in memory when `directory` is empty, else written into
// that new directory first and opened from it.
std::unique_ptr<Machine> BuildMachine(MachineSetup setup, const std::filesystem::path& directory);

}  // namespace pcsim
