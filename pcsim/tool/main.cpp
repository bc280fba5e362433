// pcsim: create, inspect and export simulated notebooks.
#include <CLI/CLI.hpp>
#include <chrono>
#include <iostream>
#include <set>

#include "host/dos_runner/run_command.h"
#include "pcsim/board.h"
#include "pcsim/inspect.h"
#include "pcsim/machine_dir.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUnexpected = 112;  // as the tools' host glue

int Fail(const std::string& message, int status = kExitFailure) {
  std::cerr << "pcsim: " << message << '\n';
  return status;
}

// A machine to look at: it waits for a run that holds it as a tool does (PCSIM_MACHINE_WAIT),
// and nothing is written to it.
std::unique_ptr<pcsim::Machine> OpenForInspection(const std::string& dir) {
  pcsim::MachineOpening how;
  how.use = pcsim::StorageUse::kInspect;
  how.wait.bound = pcsim::MachineWaitBound();
  how.wait.notice = [&] {
    std::cerr << "pcsim: machine " << dir << " is in use by another run; waiting up to "
              << pcsim::SpokenSpan(how.wait.bound) << '\n';
  };
  return pcsim::OpenMachine(dir, how);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pcsim;
  CLI::App app{"pcsim: the simulated notebooks the product-information tools run on.\n"
               "A tool uses the machine directory named by PCSIM_MACHINE, or its default\n"
               "machine in the current directory."};
  app.require_subcommand(1);

  auto* presets = app.add_subcommand("presets", "List every preset with a one-line description");

  std::string preset, dir, image, file;
  auto* create = app.add_subcommand("new", "Create a machine directory from a preset");
  create->add_option("PRESET", preset, "Preset name (see: pcsim presets)")->required();
  create->add_option("DIR", dir, "Directory to create")->required();

  auto* show = app.add_subcommand("show", "Show a machine's profile and its stored product information");
  show->add_option("DIR", dir, "Machine directory")->required();

  auto* dump = app.add_subcommand("dump", "Hex dump of one stored image");
  dump->add_option("DIR", dir, "Machine directory")->required();
  dump->add_option("IMAGE", image, "Image name, as `pcsim show` lists it")->required();

  std::string program;
  auto* run = app.add_subcommand("run", "Run a DOS executable on a machine: run DIR PROGRAM.EXE [ARGS...]");
  run->add_option("DIR", dir, "Machine directory")->required();
  run->add_option("PROGRAM", program, "The MZ executable (build/bin/dos/NK.EXE ...)")->required();
  run->prefix_command();  // what follows PROGRAM is the program's command line, untouched
  run->set_help_flag();   // so that "-h" reaches the program too

  // Export commands of the board families, each once.
  std::set<std::string> export_names;
  std::vector<std::pair<CLI::App*, std::string>> exports;
  for (const BoardFamily& family : BoardFamilies())
    for (const ExportCommand& e : family.exports) {
      if (!export_names.insert(e.command).second) continue;
      auto* sub = app.add_subcommand(e.command, e.help);
      sub->add_option("DIR", dir, "Machine directory")->required();
      sub->add_option("FILE", file, "File to write")->required();
      exports.emplace_back(sub, e.command);
    }

  // Import commands of the board families: a new machine of a preset, changed by a file.
  std::vector<std::pair<CLI::App*, std::string>> imports;
  for (const BoardFamily& family : BoardFamilies())
    for (const ImportCommand& i : family.imports) {
      if (!export_names.insert(i.command).second) continue;
      auto* sub = app.add_subcommand(i.command, i.help);
      sub->add_option("PRESET", preset, "Preset name (see: pcsim presets)")->required();
      sub->add_option("FILE", file, "File to read")->required();
      sub->add_option("DIR", dir, "Directory to create")->required();
      imports.emplace_back(sub, i.command);
    }

  CLI11_PARSE(app, argc, argv);

  if (*run) return dos_runner::RunDosCommand(dir, program, run->remaining());
  try {
    if (*presets) {
      for (const BoardFamily& family : BoardFamilies())
        for (const Preset& p : family.presets()) {
          std::string name = p.name;
          name.resize(std::max<size_t>(name.size(), 24), ' ');
          std::cout << name << ' ' << p.description << '\n';
        }
      return 0;
    }
    if (*create) {
      CreateMachineDirectory(dir, preset);
      std::cout << "created " << dir << " from preset " << preset << '\n';
      return 0;
    }
    for (const auto& [sub, command] : imports) {
      if (!*sub) continue;
      const BoardFamily* family = nullptr;
      if (!FindPreset(preset, &family)) return Fail("unknown preset \"" + preset + "\" (see: pcsim presets)");
      for (const ImportCommand& i : family->imports)
        if (i.command == command) {
          CreateMachineDirectory(dir, i.change(PresetSetup(preset), file));
          std::cout << "created " << dir << " from preset " << preset << " and " << file << '\n';
          return 0;
        }
      return Fail("preset " + preset + " (board " + family->board + ") has nothing for " + command);
    }
    auto machine = OpenForInspection(dir);
    // What was read of an image another program cut off meanwhile is not the machine.
    const auto intact = [&] {
      std::cout.flush();
      machine->storage().CheckIntact();
      return 0;
    };
    if (*show) {
      ShowMachine(*machine, std::cout);
      ShowOptions(FindFamily(machine->profile().board)->options, machine->profile(), std::cout);
      return intact();
    }
    if (*dump) {
      if (!machine->storage().Has(image)) return Fail("the machine has no image '" + EscapedText(image) + "'");
      HexDump(machine->storage().Image(image), std::cout);
      return intact();
    }
    for (const auto& [sub, command] : exports) {
      if (!*sub) continue;
      const BoardFamily* family = FindFamily(machine->profile().board);
      for (const ExportCommand& e : family->exports)
        if (e.command == command) {
          e.write(*machine, file);
          intact();
          std::cout << "wrote " << file << '\n';
          return 0;
        }
      return Fail("board " + machine->profile().board + " has nothing for " + command);
    }
  } catch (const MachineError& e) {
    return Fail(dir.empty() ? e.what() : dir + ": " + e.what());
  } catch (const std::exception& e) {
    return Fail("unexpected failure: " + std::string(e.what()), kExitUnexpected);
  } catch (...) {
    return Fail("unexpected failure", kExitUnexpected);
  }
  return 0;
}
