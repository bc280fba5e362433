// pcsim: create, inspect and export simulated notebooks. Each subcommand is a row of
// Subcommands(): its name, help, operands and the function that does it.
#include <CLI/CLI.hpp>
#include <chrono>
#include <functional>
#include <iostream>
#include <set>

#include "host/dos_runner/run_command.h"
#include "pcsim/board.h"
#include "pcsim/inspect.h"
#include "pcsim/machine_dir.h"

namespace {

using namespace pcsim;

constexpr int kExitFailure = 1;
constexpr int kExitUnexpected = 112;  // as the tools' host glue

int Fail(const std::string& message, int status = kExitFailure) {
  std::cerr << "pcsim: " << message << '\n';
  return status;
}

// What the command line gives a subcommand.
struct Arguments {
  std::string preset, dir, image, file, program;
  std::vector<std::string> program_arguments;  // run: what follows PROGRAM, untouched
};

struct Operand {
  const char* name;
  std::string Arguments::*value;
  const char* help;
};

constexpr Operand kPreset{"PRESET", &Arguments::preset, "Preset name (see: pcsim presets)"};
constexpr Operand kMachineDir{"DIR", &Arguments::dir, "Machine directory"};
constexpr Operand kNewDir{"DIR", &Arguments::dir, "Directory to create"};
constexpr Operand kImage{"IMAGE", &Arguments::image, "Image name, as `pcsim show` lists it"};
constexpr Operand kProgram{"PROGRAM", &Arguments::program, "The MZ executable (build/bin/dos/NK.EXE ...)"};
constexpr Operand kFileToWrite{"FILE", &Arguments::file, "File to write"};
constexpr Operand kFileToRead{"FILE", &Arguments::file, "File to read"};

struct Subcommand {
  std::string name;
  std::string help;
  std::vector<Operand> operands;  // each required, in this order
  std::function<int(const Arguments&)> run;
  // Everything after the operands is the program's command line, "-h" included (run).
  bool passes_command_line = false;
};

// A machine to look at: it waits for a run that holds it as a tool does (PCSIM_MACHINE_WAIT),
// and nothing is written to it.
std::unique_ptr<Machine> OpenForInspection(const std::string& dir) {
  MachineOpening how;
  how.use = StorageUse::kInspect;
  how.wait.bound = MachineWaitBound();
  how.wait.notice = [&] {
    std::cerr << "pcsim: machine " << dir << " is in use by another run; waiting up to " << SpokenSpan(how.wait.bound)
              << '\n';
  };
  return OpenMachine(dir, how);
}

// What was read of an image another program cut off meanwhile is not the machine.
void CheckIntact(Machine& machine) {
  std::cout.flush();
  machine.storage().CheckIntact();
}

int ListPresets(const Arguments&) {
  for (const BoardFamily& family : BoardFamilies())
    for (const Preset& p : family.presets()) {
      std::string name = p.name;
      name.resize(std::max<size_t>(name.size(), 24), ' ');
      std::cout << name << ' ' << p.description << '\n';
    }
  return 0;
}

int CreateMachine(const Arguments& a) {
  CreateMachineDirectory(a.dir, a.preset);
  std::cout << "created " << a.dir << " from preset " << a.preset << '\n';
  return 0;
}

int ShowMachineDir(const Arguments& a) {
  auto machine = OpenForInspection(a.dir);
  ShowMachine(*machine, std::cout);
  ShowOptions(FindFamily(machine->profile().board)->options, machine->profile(), std::cout);
  CheckIntact(*machine);
  return 0;
}

int DumpImage(const Arguments& a) {
  auto machine = OpenForInspection(a.dir);
  if (!machine->storage().Has(a.image)) return Fail("the machine has no image '" + EscapedText(a.image) + "'");
  HexDump(machine->storage().Image(a.image), std::cout);
  CheckIntact(*machine);
  return 0;
}

int RunProgram(const Arguments& a) { return dos_runner::RunDosCommand(a.dir, a.program, a.program_arguments); }

int Export(const Arguments& a, const std::string& command) {
  auto machine = OpenForInspection(a.dir);
  for (const ExportCommand& e : FindFamily(machine->profile().board)->exports)
    if (e.command == command) {
      e.write(*machine, a.file);
      CheckIntact(*machine);
      std::cout << "wrote " << a.file << '\n';
      return 0;
    }
  return Fail("board " + machine->profile().board + " has nothing for " + command);
}

int Import(const Arguments& a, const std::string& command) {
  const BoardFamily* family = nullptr;
  if (!FindPreset(a.preset, &family)) return Fail("unknown preset \"" + a.preset + "\" (see: pcsim presets)");
  for (const ImportCommand& i : family->imports)
    if (i.command == command) {
      CreateMachineDirectory(a.dir, i.change(PresetSetup(a.preset), a.file));
      std::cout << "created " << a.dir << " from preset " << a.preset << " and " << a.file << '\n';
      return 0;
    }
  return Fail("preset " + a.preset + " (board " + family->board + ") has nothing for " + command);
}

// The subcommands in the order --help lists them: the fixed ones, then the export and import
// commands of the board families, each once.
std::vector<Subcommand> Subcommands() {
  std::vector<Subcommand> commands = {
      {"presets", "List every preset with a one-line description", {}, ListPresets},
      {"new", "Create a machine directory from a preset", {kPreset, kNewDir}, CreateMachine},
      {"show", "Show a machine's profile and its stored product information", {kMachineDir}, ShowMachineDir},
      {"dump", "Hex dump of one stored image", {kMachineDir, kImage}, DumpImage},
      {"run", "Run a DOS executable on a machine: run DIR PROGRAM.EXE [ARGS...]", {kMachineDir, kProgram}, RunProgram,
       true},
  };
  std::set<std::string> names;
  for (const BoardFamily& family : BoardFamilies())
    for (const ExportCommand& e : family.exports)
      if (names.insert(e.command).second)
        commands.push_back({e.command, e.help, {kMachineDir, kFileToWrite},
                            [command = e.command](const Arguments& a) { return Export(a, command); }});
  for (const BoardFamily& family : BoardFamilies())
    for (const ImportCommand& i : family.imports)
      if (names.insert(i.command).second)
        commands.push_back({i.command, i.help, {kPreset, kFileToRead, kNewDir},
                            [command = i.command](const Arguments& a) { return Import(a, command); }});
  return commands;
}

// A machine error is the machine's fault (status 1); anything else is unexpected (112).
int Guarded(const Arguments& a, const std::function<int(const Arguments&)>& run) {
  try {
    return run(a);
  } catch (const MachineError& e) {
    return Fail(a.dir.empty() ? e.what() : a.dir + ": " + e.what());
  } catch (const std::exception& e) {
    return Fail("unexpected failure: " + std::string(e.what()), kExitUnexpected);
  } catch (...) {
    return Fail("unexpected failure", kExitUnexpected);
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"pcsim: the simulated notebooks the product-information tools run on.\n"
               "A tool uses the machine directory named by PCSIM_MACHINE, or its default\n"
               "machine in the current directory."};
  app.require_subcommand(1);
  Arguments arguments;
  const std::vector<Subcommand> commands = Subcommands();
  std::vector<CLI::App*> parsers;
  for (const Subcommand& c : commands) {
    CLI::App* sub = app.add_subcommand(c.name, c.help);
    for (const Operand& o : c.operands) sub->add_option(o.name, arguments.*o.value, o.help)->required();
    if (c.passes_command_line) {
      sub->prefix_command();
      sub->set_help_flag();
    }
    parsers.push_back(sub);
  }
  CLI11_PARSE(app, argc, argv);
  for (size_t i = 0; i < commands.size(); ++i) {
    if (!*parsers[i]) continue;
    if (!commands[i].passes_command_line) return Guarded(arguments, commands[i].run);
    arguments.program_arguments = parsers[i]->remaining();
    return commands[i].run(arguments);  // the runner reports its own failures, as a tool's glue does
  }
  return 0;
}
