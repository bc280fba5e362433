// Board families and their presets. A family builds the devices and firmware of one kind
// of board onto a machine, declares its options and can describe what the machine stores;
// a preset is one ready-made machine of a family (profile values and initial images).
// docs/simulator.md tells how a new family is put together from the board toolkit.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "pcsim/board_options.h"
#include "pcsim/image_contents.h"
#include "pcsim/profile.h"

namespace pcsim {

class Machine;

struct MachineSetup {
  Profile profile;
  std::map<std::string, ImageContents> images;
};

struct Preset {
  std::string name;
  std::string description;  // one line
  std::function<MachineSetup()> make;
};

// `pcsim <command> DIR FILE`: writes something a third-party program reads (an SMBIOS
// dump for dmidecode, a flash image for ifdtool ...).
struct ExportCommand {
  std::string command;  // e.g. "export-smbios"
  std::string help;
  std::function<void(Machine&, const std::string& file)> write;
};

// `pcsim <command> PRESET FILE DIR`: a new machine of one of the family's presets, its setup
// changed by what FILE holds (an SMBIOS table from a dmidecode dump ...).
struct ImportCommand {
  std::string command;  // e.g. "import-smbios"
  std::string help;
  std::function<MachineSetup(MachineSetup, const std::string& file)> change;
};

// A stored image a board needs, and the sizes its part comes in: `min_bytes` to `max_bytes`
// in steps of `step_bytes` (one size when the two are equal).
struct BoardImage {
  std::string name;
  uint64_t min_bytes;
  uint64_t max_bytes = min_bytes;
  uint64_t step_bytes = 1;
  bool Fits(uint64_t size) const {
    return size >= min_bytes && size <= max_bytes && (size - min_bytes) % step_bytes == 0;
  }
};

struct BoardFamily {
  std::string board;  // the profile's "board" value
  std::string summary;
  // Every image the board's devices and firmware keep: a machine without one of them, or
  // with one of another size, is refused before anything is built.
  std::vector<BoardImage> images;
  // The family's options (besides MachineOptions()), declared once: a profile is checked
  // against them before the board is built, and `pcsim show` lists them.
  std::vector<BoardOption> options;
  std::function<void(Machine&)> build;
  // Decoded summary of what the machine stores, for `pcsim show`.
  std::function<void(Machine&, std::ostream&)> show;
  // The family's presets, made the first time they are asked for: a run on an existing
  // machine needs none of them.
  const std::vector<Preset>& (*presets)() = nullptr;
  std::vector<ExportCommand> exports;
  std::vector<ImportCommand> imports;
};

// Every family the simulator knows, in display order (pcsim/boards/boards.cpp). A family is
// made the first time it is asked for and kept: FindFamily makes only the one it finds, so a
// tool's run on an existing machine makes its own board's family and nothing else.
const std::vector<std::reference_wrapper<const BoardFamily>>& BoardFamilies();
const BoardFamily* FindFamily(const std::string& board);
// The preset and its family; nullptr when unknown. Makes the presets of every family.
const Preset* FindPreset(const std::string& name, const BoardFamily** family = nullptr);

}  // namespace pcsim
