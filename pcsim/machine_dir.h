// Machine directories: profile.json plus one <image>.bin per stored image.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "pcsim/board.h"
#include "pcsim/machine.h"

namespace pcsim {

// Writes a new machine directory from a preset. Throws MachineError when the preset is
// unknown or the directory exists and is not empty.
void CreateMachineDirectory(const std::filesystem::path& directory, const std::string& preset);
// The same from a preset's setup that the caller has changed (pcsim import-smbios).
void CreateMachineDirectory(const std::filesystem::path& directory, MachineSetup setup);
// The setup of a preset, as a new machine of it gets it. MachineError for an unknown preset.
MachineSetup PresetSetup(const std::string& preset);

// Opens a machine directory and builds its board. Throws MachineError with a clear
// reason when the directory, the profile or an image is missing or damaged.
std::unique_ptr<Machine> OpenMachine(const std::filesystem::path& directory);

// A machine of a preset held in memory only (tests, benchmarks).
std::unique_ptr<Machine> MachineFromPreset(const std::string& preset);

// Builds a machine from a setup, with storage in `directory` (empty: in memory).
std::unique_ptr<Machine> BuildMachine(MachineSetup setup, const std::filesystem::path& directory);

}  // namespace pcsim
