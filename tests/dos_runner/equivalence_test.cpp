// The shipped DOS executables against the host build. Every row runs its steps twice, on
// two fresh machines of its preset, each in a working directory of its own holding the
// row's files: once with the tool's host build, once as the .EXE under the DOS runner
// (`pcsim run`). Afterwards both must have left the same bytes: every image with the
// journal applied, the SMBIOS export where the board has one, every file of the working
// directory; and each step the same standard output (apart from DOS line ends) and exit
// status. A row that commits checks, beside, that a step of the host build changed the
// machine, so that it cannot pass by both builds writing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "pcsim/board.h"
#include "tests/e2e/process.h"
#include "tests/support/param_name.h"
#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using pit_test::ProcessResult;
using pit_test::RunProcess;

struct Tool {
  const char* host;  // bin/<host>
  const char* exe;   // bin/dos/<exe>
};
constexpr Tool kNk{"nk", "NK.EXE"};
constexpr Tool kPelm{"PELM", "PELM.EXE"};
constexpr Tool kLorq707{"lorq707", "LORQ707.EXE"};
constexpr Tool kTavimo{"Tavimo", "TAVIMO.EXE"};

struct Step {
  std::vector<std::string> args;
  std::string keys;  // standard input
};

enum class Effect { kReads, kCommits };

struct Case {
  std::string name;
  Tool tool;
  std::string preset;
  std::vector<Step> steps;
  Effect effect = Effect::kReads;
  std::map<std::string, std::string> files = {};  // in the working directory at the start
  nlohmann::json options = nlohmann::json::object();  // board options set on both machines
};

// gtest shows a row by this.
void PrintTo(const Case& c, std::ostream* out) { *out << c.preset << ": " << c.name; }

// One side of a row: a machine directory and a working directory.
struct Side {
  pit_test::TempDir root;
  fs::path machine = root.path() / "machine";
  fs::path work = root.path() / "work";
  std::vector<ProcessResult> results;
};

// The runner's standard output without the CR that the DOS run-time puts before every LF.
std::string WithoutDosLineEnds(const std::string& out) {
  std::string s;
  for (size_t i = 0; i < out.size(); ++i)
    if (!(out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n')) s += out[i];
  return s;
}

std::map<std::string, std::string> Files(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir))
    files[entry.path().filename().string()] = pit_test::TempDir::ReadPath(entry.path());
  return files;
}

nlohmann::json Profile(const fs::path& machine) { return nlohmann::json::parse(std::ifstream(machine / "profile.json")); }

std::vector<std::string> ImageNames(const fs::path& machine) {
  const nlohmann::json profile = Profile(machine);
  std::vector<std::string> names;
  for (const auto& [name, size] : profile["images"].items()) names.push_back(name);
  return names;
}

bool HasExport(const fs::path& machine, const std::string& command) {
  const pcsim::BoardFamily* family = pcsim::FindFamily(Profile(machine)["board"].get<std::string>());
  if (!family) return false;
  for (const pcsim::ExportCommand& e : family->exports)
    if (e.command == command) return true;
  return false;
}

std::string Export(const Side& side, const std::string& command) {
  const fs::path file = side.root.path() / (command + ".out");
  const ProcessResult r = RunProcess(PCSIM_BIN, {command, side.machine.string(), file.string()}, side.root.path());
  EXPECT_EQ(r.status, 0) << r.err;
  return pit_test::TempDir::ReadPath(file);
}

void Prepare(Side& side, const Case& c) {
  const ProcessResult made = RunProcess(PCSIM_BIN, {"new", c.preset, side.machine.string()}, side.root.path());
  ASSERT_EQ(made.status, 0) << made.err;
  pit_test::EditProfile(side.machine, [&](nlohmann::json& profile) { profile["firmware"].update(c.options); });
  fs::create_directory(side.work);
  for (const auto& [name, bytes] : c.files) std::ofstream(side.work / name, std::ios::binary) << bytes;
}

ProcessResult RunHost(const Side& side, const Case& c, const Step& step) {
  return RunProcess(std::string(HOST_BIN_DIR) + "/" + c.tool.host, step.args, side.work, step.keys,
                    {{"PCSIM_MACHINE", side.machine.string()}});
}

ProcessResult RunExe(const Side& side, const Case& c, const Step& step) {
  std::vector<std::string> args = {"run", side.machine.string(), std::string(DOS_BIN_DIR) + "/" + c.tool.exe};
  args.insert(args.end(), step.args.begin(), step.args.end());
  return RunProcess(PCSIM_BIN, args, side.work, step.keys);
}

class EquivalenceTest : public ::testing::TestWithParam<Case> {};

TEST_P(EquivalenceTest, TheExeLeavesWhatTheHostBuildLeaves) {
  const Case& c = GetParam();
  Side host, exe;
  Prepare(host, c);
  Prepare(exe, c);
  // What the host build's machine stores, to tell whether a step changed it.
  const auto stored = [&] {
    std::map<std::string, std::vector<uint8_t>> images;
    for (const std::string& image : ImageNames(host.machine)) images[image] = pit_test::StoredImage(host.machine, image);
    return images;
  };
  auto before = stored();
  ASSERT_FALSE(before.empty());
  bool changed = false;
  for (size_t i = 0; i < c.steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    const ProcessResult h = RunHost(host, c, c.steps[i]);
    const ProcessResult e = RunExe(exe, c, c.steps[i]);
    EXPECT_EQ(e.status, h.status) << "runner: " << e.err << "host: " << h.err;
    EXPECT_EQ(WithoutDosLineEnds(e.out), h.out);
    auto after = stored();
    changed = changed || after != before;
    before = std::move(after);
  }
  EXPECT_EQ(changed, c.effect == Effect::kCommits) << "the host build " << (changed ? "changed" : "left")
                                                    << " the machine's images";
  const std::vector<std::string> images = ImageNames(host.machine);
  ASSERT_EQ(ImageNames(exe.machine), images);
  for (const std::string& image : images)
    EXPECT_EQ(pit_test::StoredImage(exe.machine, image), before[image]) << "image " << image;
  if (HasExport(host.machine, "export-smbios")) {
    EXPECT_EQ(Export(exe, "export-smbios"), Export(host, "export-smbios"));
  }
  EXPECT_EQ(Files(exe.work), Files(host.work));
}

const std::string kEsc = "\x1b";

// nk: the flash-block engine (its soft SMI on B2h, and on B0h behind an AMD host bridge,
// written into the DOS layer's OUT instruction) and the DMI engine (PnP BIOS far calls).
const std::vector<Case> kNkCases = {
    {"read_serial", kNk, "nk-intel", {{{"/sn"}, ""}}},
    {"read_item", kNk, "nk-intel", {{{"/G", "/K"}, ""}}},
    {"write_serial", kNk, "nk-intel", {{{"/SN", "CND0000001"}, ""}, {{"/sn"}, ""}}, Effect::kCommits},
    {"write_serial_amd", kNk, "nk-amd", {{{"/SN", "CND0000002"}, ""}, {{"/sn"}, ""}}, Effect::kCommits},
    {"write_pcid", kNk, "nk-intel", {{{"/PCID", "0586110001240C10101320100"}, ""}}, Effect::kCommits},
    {"refused_ct", kNk, "nk-intel", {{{"/CT", "SHORT"}, ""}}},
    {"version", kNk, "nk-block-fed80000", {{{"/GetVenVer"}, ""}}},
    {"menu_serial", kNk, "nk-intel", {{{}, "0\rZZZZZZZZZZ\r" + kEsc}}, Effect::kCommits},
    {"menu_read_out", kNk, "nk-intel", {{{}, "R\rx" + kEsc}}},
    {"save_then_program", kNk, "nk-intel",
     {{{}, "S\r\r " + kEsc}, {{"/SN", "CHANGED001"}, ""}, {{}, "W\r\r " + kEsc}, {{"/sn"}, ""}},
     Effect::kCommits},
    {"dmi_read_serial", kNk, "nk-dmi-group6", {{{"/g", "/S"}, ""}}},
    {"dmi_read_pcid", kNk, "nk-dmi-group6", {{{"/PCID"}, ""}}},
    {"dmi_write_serial", kNk, "nk-dmi-group6", {{{"/s", "/S", "CND0000003"}, ""}, {{"/SN"}, ""}}, Effect::kCommits},
    {"dmi_write_serial_older_layout", kNk, "nk-dmi-group1", {{{"/SN", "CND0000004"}, ""}, {{"/sn"}, ""}},
     Effect::kCommits},
    {"dmi_menu_model", kNk, "nk-dmi-group6", {{{}, "1\rTessaro 6450b\r" + kEsc}}, Effect::kCommits},
    {"dmi_save_then_program", kNk, "nk-dmi-group6",
     {{{}, "S\r\r " + kEsc}, {{"/s", "/S", "CHANGED002"}, ""}, {{}, "W\r\r " + kEsc}, {{"/g", "/S"}, ""}},
     Effect::kCommits},
    {"dmi_unsupported_board", kNk, "nk-dmi-other-board", {{{"/g", "/S"}, ""}}},
};

// PELM: the INT 15h service and the embedded controller's flash path, the data files.
const std::string kAutoDat = "Platform Revision :210\r\n Serial Number :FILE000001\r\n Notebook Model :From a file\r\n";
const std::vector<Case> kPelmCases = {
    {"int15_read_serial", kPelm, "pelm-int15", {{{"/SN"}, ""}}},
    {"int15_write_serial", kPelm, "pelm-int15", {{{"/SN", "CNU0000001"}, ""}, {{"/SN"}, ""}}, Effect::kCommits},
    {"int15_read_item", kPelm, "pelm-int15", {{{"/T:2", "/I:3", "/r"}, ""}}},
    {"int15_auto_dat", kPelm, "pelm-int15", {{{"auto.dat"}, ""}}, Effect::kCommits, {{"auto.dat", kAutoDat}}},
    {"int15_report", kPelm, "pelm-int15", {{{"/f", "report.txt"}, ""}}},
    {"ec_read_serial", kPelm, "pelm-ec", {{{"/SN"}, ""}}},
    {"ec_write_serial", kPelm, "pelm-ec", {{{"/SN", "CNU0000002"}, ""}, {{"/SN"}, ""}}, Effect::kCommits},
    {"ec_auto_dat", kPelm, "pelm-ec", {{{"auto.dat"}, ""}}, Effect::kCommits, {{"auto.dat", kAutoDat}}},
    {"ec_compare", kPelm, "pelm-ec", {{{"/T:1", "/I:1", "/c", "5CB0123456"}, ""}}},
    // The PCI BIOS fails (carry set): the UUID cannot be made.
    {"uuid_without_pci_bios", kPelm, "pelm-int15", {{{"/UUID"}, ""}}, Effect::kReads, {}, {{"pci_bios", false}}},
    {"int15_menu_save_then_program", kPelm, "pelm-int15",
     {{{}, "s\r" + kEsc}, {{"/SN", "CNU0000004"}, ""}, {{}, "w\r" + kEsc}, {{"/SN"}, ""}},
     Effect::kCommits},
    {"ec_menu_serial", kPelm, "pelm-ec", {{{}, "0\b\b\b\b\b\b\b\b\b\bABCDEFGHIJ\rY" + kEsc + kEsc}}, Effect::kCommits},
    {"class0_menu_program", kPelm, "pelm-melvarro", {{{}, "w\r" + kEsc}}, Effect::kCommits,
     {{"EEPROM.dat", kAutoDat}}},
    {"unserved_board", kPelm, "pelm-unknown", {{{}, "X" + kEsc}}},
};

// lorq707 on two groups (N with PCID 05, A with the short PCID), and group M, whose CT
// number the start-up converts.
const std::vector<Case> kLorq707Cases = {
    {"group_n_read_serial", kLorq707, "lorq707-group-n", {{{"/sn"}, ""}}},
    {"group_n_write_serial", kLorq707, "lorq707-group-n", {{{"--wserialnum", "QT58203914"}, ""}, {{"/sn"}, ""}},
     Effect::kCommits},
    {"group_n_menu_serial", kLorq707, "lorq707-group-n", {{{}, "0ABCDEFGHIJKL\r" + kEsc}}, Effect::kCommits},
    {"group_n_save_then_program", kLorq707, "lorq707-group-n",
     {{{}, "S\r" + kEsc + kEsc}, {{"--wserialnum", "CHANGED003"}, ""}, {{}, "W\r" + kEsc + kEsc}, {{"/sn"}, ""}},
     Effect::kCommits},
    {"group_a_read_model", kLorq707, "lorq707-group-a", {{{"/model"}, ""}}},
    {"group_a_write_model", kLorq707, "lorq707-group-a", {{{"--wmodel", "Model", "A", "1"}, ""}}, Effect::kCommits},
    {"group_a_help", kLorq707, "lorq707-group-a", {{{"/?"}, ""}}},
    {"group_m_ct_conversion", kLorq707, "lorq707-group-m", {{{"/ct"}, ""}}, Effect::kCommits},
    {"no_group", kLorq707, "lorq707-no-group", {{{"/sn"}, ""}}},
    // Keys typed ahead into the BIOS keyboard buffer, which the start-up flushes.
    {"group_n_typed_ahead", kLorq707, "lorq707-group-n", {{{"/sn"}, ""}}, Effect::kReads, {}, {{"typed_ahead", "AB"}}},
};

// Tavimo on a table board, an MPM board and a P/N board.
const std::vector<Case> kTavimoCases = {
    {"table_show", kTavimo, "tavimo-sku", {{{"-d"}, ""}}},
    {"table_help", kTavimo, "tavimo-sku", {{{"-h"}, ""}}},
    {"table_failing_gets", kTavimo, "tavimo-sku", {{{"-d"}, ""}}, Effect::kReads, {},
     {{"failing_services", "serial-get,model-get,slp-get"}}},
    {"table_program", kTavimo, "tavimo-sku", {{{}, "P1kt204ua\n1cnu1234567\nYNY"}}, Effect::kCommits},
    {"table_save", kTavimo, "tavimo-sku", {{{"-s"}, ""}}},  // hidden files, renamed into place
    {"mpm_show", kTavimo, "tavimo-mpm", {{{"-d"}, ""}}},
    {"mpm_factory_mode", kTavimo, "tavimo-mpm", {{{"-f"}, ""}, {{"-fr"}, ""}}, Effect::kCommits},
    // Outside factory mode the BIOS refuses the ConfigID, Computrace and CT writes (carry set).
    {"mpm_refused_writes", kTavimo, "tavimo-mpm",
     {{{"-f"}, ""}, {{"-v"}, "1kt204ua\n1cnu7654321\nY0A1B2C3D\nYYYPB0F8KX1A401KP\n"}}, Effect::kCommits},
    {"mpm_save_program_restore", kTavimo, "tavimo-mpm",
     {{{"-v"}, "1kt204ua\n1cnu7654321\nY0A1B2C3D\nYYYPB0F8KX1A401KP\n"}, {{"-s"}, ""},
      {{"-v"}, "1kt204ua\n1cnu1111111\nY0A1B2C3D\nYYYPB0F8KX1A401KP\n"}, {{"-r"}, ""}, {{"-d"}, ""}},
     Effect::kCommits},
    {"pn_program", kTavimo, "tavimo-pn", {{{}, "Pabc#qxm\nabc#qxm\nwsn\nn  tag-1 more\n"}}, Effect::kCommits},
    {"unsupported_board", kTavimo, "tavimo-unsupported", {{{"-s"}, ""}}},
};

const auto kRowName = [](const ::testing::TestParamInfo<Case>& row) { return pit_test::ParamName(row.param.name); };

INSTANTIATE_TEST_SUITE_P(Nk, EquivalenceTest, ::testing::ValuesIn(kNkCases), kRowName);
INSTANTIATE_TEST_SUITE_P(Pelm, EquivalenceTest, ::testing::ValuesIn(kPelmCases), kRowName);
INSTANTIATE_TEST_SUITE_P(Lorq707, EquivalenceTest, ::testing::ValuesIn(kLorq707Cases), kRowName);
INSTANTIATE_TEST_SUITE_P(Tavimo, EquivalenceTest, ::testing::ValuesIn(kTavimoCases), kRowName);

}  // namespace
