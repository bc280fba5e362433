// pcsim: create, inspect and export simulated notebooks. Each subcommand is a row of
// Subcommands(): its name, help, operands, flags and the function that does it.
//
// Exit statuses: 0 done (diff: the machines are the same); 1 the command failed (an unknown
// preset or image, a file it cannot write; diff: the machines differ); 2 the command line is
// wrong (an unknown subcommand or option, a missing operand); 112 a machine directory is
// missing, damaged or kept by another run past the wait (as the tools' host glue), or
// something unexpected failed; run: the program's own status, or the runner's.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <filesystem>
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
constexpr int kExitDiffer = 1;    // diff, as diff(1) says it
constexpr int kExitUsage = 2;
constexpr int kExitMachine = 112;  // as the tools' host glue

// Returns the status so that main can print a message and leave in one statement.
int Fail(const std::string& message, int status = kExitFailure) {
  std::cerr << "pcsim: " << message << '\n';
  return status;
}

// A machine directory that cannot be used: missing, damaged, kept by another run.
struct MachineUnusable : MachineError {
  using MachineError::MachineError;
};

// What the command line gives a subcommand.
struct Arguments {
  std::string preset, dir, dir2, image, file, program;
  bool json = false;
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
constexpr Operand kFirstDir{"DIR1", &Arguments::dir, "Machine directory"};
constexpr Operand kSecondDir{"DIR2", &Arguments::dir2, "Machine directory to compare it with"};

struct Flag {
  const char* name;
  bool Arguments::*value;
  const char* help;
};
constexpr Flag kJson{"--json", &Arguments::json, "Print the machine as one JSON object"};

struct Subcommand {
  std::string name;
  std::string help;
  std::vector<Operand> operands;  // each required, in this order
  std::function<int(const Arguments&)> run;
  // Everything after the operands is the program's command line, "-h" included (run).
  bool passes_command_line = false;
  std::vector<Flag> flags = {};
};

// A machine it waits for when a run holds it, as a tool does (PCSIM_MACHINE_WAIT).
// kInspect: nothing is written to it; kRun: held for a change, as a run is.
std::unique_ptr<Machine> OpenExisting(const std::string& dir, StorageUse use) {
  MachineOpening how;
  how.use = use;
  how.wait.bound = MachineWaitBound();
  how.wait.notice = [&] {
    std::cerr << "pcsim: machine " << dir << " is in use by another run; waiting up to " << SpokenSpan(how.wait.bound)
              << '\n';
  };
  try {
    return OpenMachine(dir, how);
  } catch (const MachineError& e) {
    throw MachineUnusable(dir + ": " + e.what());
  }
}
std::unique_ptr<Machine> OpenForInspection(const std::string& dir) { return OpenExisting(dir, StorageUse::kInspect); }

// What was read of an image another program cut off meanwhile is not the machine.
void CheckIntact(Machine& machine) {
  std::cout.flush();
  try {
    machine.storage().CheckIntact();
  } catch (const MachineError& e) {
    throw MachineUnusable(machine.storage().directory().string() + ": " + e.what());
  }
}

// The image of that name; a failure that lists the machine's images when there is none.
const ImageBytes* FindImage(Machine& machine, const std::string& image) {
  if (machine.storage().Has(image)) return &machine.storage().Image(image);
  std::string names;
  for (const std::string& name : machine.storage().Names()) names += (names.empty() ? "" : ", ") + EscapedText(name);
  Fail("the machine has no image '" + EscapedText(image) + "'; its images: " + names);
  return nullptr;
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
  if (a.json) {
    ShowMachineJson(*machine, std::cout);
  } else {
    ShowMachine(*machine, std::cout);
    ShowOptions(FindFamily(machine->profile().board)->options, machine->profile(), std::cout);
  }
  CheckIntact(*machine);
  return 0;
}

int DumpImage(const Arguments& a) {
  auto machine = OpenForInspection(a.dir);
  const ImageBytes* image = FindImage(*machine, a.image);
  if (!image) return kExitFailure;
  HexDump(*image, std::cout);
  CheckIntact(*machine);
  return 0;
}

int CatImage(const Arguments& a) {
  auto machine = OpenForInspection(a.dir);
  const ImageBytes* image = FindImage(*machine, a.image);
  if (!image) return kExitFailure;
  std::cout.write(reinterpret_cast<const char*>(image->data()), static_cast<std::streamsize>(image->size()));
  CheckIntact(*machine);
  return std::cout ? 0 : Fail("cannot write the image to standard output");
}

int Compact(const Arguments& a) {
  auto machine = OpenExisting(a.dir, StorageUse::kRun);
  const uint64_t journal = machine->storage().journal_bytes();
  machine->storage().Flush();
  if (machine->storage().journal_bytes() != 0)
    return Fail(a.dir + ": the journal could not be folded into the images; it is kept");
  std::cout << (journal ? "folded " + std::to_string(journal) + " bytes of journal into the images of " + a.dir
                        : a.dir + " has no journal to fold")
            << '\n';
  return 0;
}

int Diff(const Arguments& a) {
  auto first = OpenForInspection(a.dir);
  // One directory named twice is one machine (and can be held once only).
  std::error_code ec;
  if (std::filesystem::equivalent(a.dir, a.dir2, ec)) {
    CheckIntact(*first);
    return 0;
  }
  auto second = OpenForInspection(a.dir2);
  const bool differ = DiffMachines(*first, *second, std::cout);
  CheckIntact(*first);
  CheckIntact(*second);
  return differ ? kExitDiffer : 0;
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
      {"show", "Show a machine's profile and its stored product information", {kMachineDir}, ShowMachineDir,
       false, {kJson}},
      {"dump", "Hex dump of one stored image, with the journal applied", {kMachineDir, kImage}, DumpImage},
      {"cat", "The raw bytes of one stored image, with the journal applied, on standard output",
       {kMachineDir, kImage}, CatImage},
      {"compact", "Fold the machine's journal into its images, as a run does", {kMachineDir}, Compact},
      {"diff", "The differences between two machines: items by name, other bytes as offset ranges",
       {kFirstDir, kSecondDir}, Diff},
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

// A machine that cannot be used gives 112, as in the tools; a command that fails otherwise
// (an unknown preset, a file it cannot write) 1; anything unexpected 112.
int Guarded(const Arguments& a, const std::function<int(const Arguments&)>& run) {
  try {
    return run(a);
  } catch (const MachineUnusable& e) {
    return Fail(e.what(), kExitMachine);
  } catch (const MachineError& e) {
    return Fail(a.dir.empty() ? e.what() : a.dir + ": " + e.what());
  } catch (const std::exception& e) {
    return Fail("unexpected failure: " + std::string(e.what()), kExitMachine);
  } catch (...) {
    return Fail("unexpected failure", kExitMachine);
  }
}

// A command line that is no command: the word it stumbled on, the subcommands, status 2.
int UsageError(const CLI::ParseError& e, const std::vector<Subcommand>& commands, int argc, char** argv) {
  std::string names;
  for (const Subcommand& c : commands) names += (names.empty() ? "" : ", ") + c.name;
  std::string message = e.what();
  std::string where = "pcsim";
  // CLI11 names extra words after ": " ("The following argument was not expected: --frob").
  const size_t listed = message.rfind(": ");
  if (dynamic_cast<const CLI::ExtrasError*>(&e) && listed != std::string::npos) {
    const std::string word = message.substr(listed + 2);
    message = (word.rfind('-', 0) == 0 ? "unknown option '" : "unexpected argument '") + EscapedText(word) + "'";
  }
  if (argc > 1) {
    const std::string first = argv[1];
    const bool known = std::any_of(commands.begin(), commands.end(), [&](const Subcommand& c) { return c.name == first; });
    if (known)
      where += " " + first;
    else
      message = (first.rfind('-', 0) == 0 ? "unknown option '" : "unknown subcommand '") + EscapedText(first) + "'";
  }
  std::cerr << where << ": " << message << "\nsubcommands: " << names << " (pcsim --help tells more)\n";
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"pcsim: the simulated notebooks the product-information tools run on.\n"
               "A tool uses the machine directory named by PCSIM_MACHINE, or its default\n"
               "machine in the current directory."};
  app.require_subcommand(1);
  app.set_version_flag("--version", "pcsim " PIT_VERSION);
  Arguments arguments;
  const std::vector<Subcommand> commands = Subcommands();
  std::vector<CLI::App*> parsers;
  for (const Subcommand& c : commands) {
    CLI::App* sub = app.add_subcommand(c.name, c.help);
    for (const Operand& o : c.operands) sub->add_option(o.name, arguments.*o.value, o.help)->required();
    for (const Flag& f : c.flags) sub->add_flag(f.name, arguments.*f.value, f.help);
    if (c.passes_command_line) {
      sub->prefix_command();
      sub->set_help_flag();
    }
    parsers.push_back(sub);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return UsageError(e, commands, argc, argv);
  }
  for (size_t i = 0; i < commands.size(); ++i) {
    if (!*parsers[i]) continue;
    if (!commands[i].passes_command_line) return Guarded(arguments, commands[i].run);
    arguments.program_arguments = parsers[i]->remaining();
    return commands[i].run(arguments);  // the runner reports its own failures, as a tool's glue does
  }
  return 0;
}
