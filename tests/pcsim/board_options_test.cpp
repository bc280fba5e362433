// Board options: a profile is checked against its family's declarations before the board is
// built, `pcsim show` lists them, and docs/simulator.md's tables are the declarations' own.
#include "pcsim/board_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "pcsim/board.h"
#include "pcsim/machine_dir.h"
#include "tests/e2e/process.h"
#include "tests/support/param_name.h"
#include "tests/support/tool_run.h"

namespace pcsim {
namespace {

// Checks the option declarations from three sides: building a machine from a changed preset,
// running the real pcsim program, and reading the README. A ProfileCase row names a preset, the
// options to merge into it and the error to expect; OptionCheck turns the outcome of BuildMachine
// into one string and compares it. The listing test needs a machine directory made by "new" before
// "show" can read it. The README test renders the declarations to Markdown and compares them with
// the tables that ReadmeTables cuts out of the text.
struct ProfileCase {
  const char* name;
  const char* preset;
  const char* options;  // JSON object merged into the preset's "firmware"
  const char* error;    // part of the MachineError; empty: the machine is built
};

// The test list shows the row's name, not the bytes of the row.
void PrintTo(const ProfileCase& c, std::ostream* out) { *out << c.name; }

class OptionCheck : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(OptionCheck, ProfileIsCheckedBeforeTheBoardIsBuilt) {
  const ProfileCase& c = GetParam();
  MachineSetup setup = FindPreset(c.preset)->make();
  const nlohmann::json options = nlohmann::json::parse(c.options);
  // An option the preset already sets is replaced, and others are added, so a row states just what
  // it changes.
  for (const auto& [name, value] : options.items()) setup.profile.firmware[name] = value;
  std::string error;
  try {
    // Success leaves the error empty. Another exception type is not caught here and fails the
    // test, so a bad profile has to surface as a MachineError.
    BuildMachine(std::move(setup), {});
  } catch (const MachineError& e) {
    error = e.what();
  }
  // An empty expectation demands a clean build. Otherwise a part of the message is enough, which
  // lets rows leave out the "profile.json:" prefix.
  if (*c.error == '\0')
    EXPECT_EQ(error, "");
  else
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
}

// The rows come in pairs around a limit: 255 passes and 256 fails for flash_maker_code, 0 passes
// and -1 fails for ec_ram_7e. Type comes before range: 57344.5 is refused as a wrong type, not
// rounded, and block_address takes the number 4293984256 (FFF10000h) but not the text "FFF10000".
INSTANTIATE_TEST_SUITE_P(
    Profiles, OptionCheck,
    ::testing::Values(
        ProfileCase{"unknown option", "pelm-ec", R"({"no_such_option": 1})",
                    "profile.json: firmware.no_such_option is not an option of board \"pelm\""},
        ProfileCase{"option of another family", "pelm-ec", R"({"block_address": 4293984256})",
                    "firmware.block_address is not an option of board \"pelm\""},
        ProfileCase{"bare PC has only the machine's options", "bare-pc", R"({"int15_service": true})",
                    "firmware.int15_service is not an option of board \"pc\" (its options: extended_memory_bytes)"},
        ProfileCase{"flag given a number", "pelm-ec", R"({"int15_service": 1})",
                    "profile.json: firmware.int15_service has the wrong type"},
        ProfileCase{"number given a text", "nk-intel", R"({"block_address": "FFF10000"})",
                    "firmware.block_address has the wrong type"},
        ProfileCase{"number given a fraction", "pelm-ec", R"({"lan_io_base": 57344.5})",
                    "firmware.lan_io_base has the wrong type"},
        ProfileCase{"text given a flag", "pelm-ec", R"({"lan_mac": true})", "firmware.lan_mac has the wrong type"},
        ProfileCase{"negative number", "pelm-ec", R"({"ec_ram_7e": -1})",
                    "firmware.ec_ram_7e must be a number from 0 to FFh"},
        ProfileCase{"number above its range", "pelm-ec", R"({"flash_maker_code": 256})",
                    "firmware.flash_maker_code must be a number from 0 to FFh"},
        ProfileCase{"machine option on any board", "veltor7", R"({"extended_memory_bytes": 1048576})", ""},
        ProfileCase{"values at the ends of their ranges", "pelm-ec",
                    R"({"int15_service": true, "flash_maker_code": 255, "ec_ram_7e": 0, "lan_mac": "001122334455"})",
                    ""}),
    pit_test::NameFrom<&ProfileCase::name>());

TEST(OptionListing, PcsimShowListsTheOptionsWithThisMachinesValues) {
  pit_test::TempDir tmp;
  const std::string dir = tmp.File("m");
  // A fatal check, since "show" has nothing to read when the directory was not created.
  ASSERT_EQ(pit_test::RunProcess(PCSIM_BIN, {"new", "pelm-ec", dir}, tmp.path()).status, 0);
  const pit_test::ProcessResult shown = pit_test::RunProcess(PCSIM_BIN, {"show", dir}, tmp.path());
  ASSERT_EQ(shown.status, 0) << shown.err;
  const size_t listing = shown.out.find("\nboard options (the \"firmware\" object of profile.json):\n");
  ASSERT_NE(listing, std::string::npos) << shown.out;
  // A serial line that is missing gives npos, which is not below the listing's position, so this
  // also fails when the block is not shown.
  EXPECT_LT(shown.out.find("  Serial Number: \"5CB0123456\"\n"), listing);  // after the block
  // The search starts at the heading, so equal text in the block dump cannot satisfy it. The rows
  // cover a value the profile leaves out, a flag, a number shown in hex and a quoted text; the
  // last two stop before the meaning column.
  for (const char* line :
       {"  option                  this machine      default           meaning\n",
        "  extended_memory_bytes   (default)         3145728           size of the memory above 1 MiB in bytes\n",
        "  int15_service           false             true              false: a BIOS without the product-information service\n",
        "  lan_root_port           E2h               20h               ",
        "  baseboard_product       \"30A1-TMS\"        \"\"                "})
    EXPECT_NE(shown.out.find(line, listing), std::string::npos) << line;
}

std::string SimulatorDoc() {
  std::ifstream in(SIMULATOR_DOC_PATH);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// docs/simulator.md's tables sit between "<!-- board options: NAME -->" and
// "<!-- end of board options -->", NAME being a family's board or "every board".
std::map<std::string, std::string> DocTables() {
  const std::string readme = SimulatorDoc();
  const std::string open = "<!-- board options: ", close = "<!-- end of board options -->\n";
  std::map<std::string, std::string> tables;
  for (size_t at = readme.find(open); at != std::string::npos; at = readme.find(open, at + 1)) {
    const size_t name_end = readme.find(" -->\n", at);
    const size_t end = readme.find(close, name_end);
    if (name_end == std::string::npos || end == std::string::npos) break;
    const size_t body = name_end + 5;
    tables[readme.substr(at + open.size(), name_end - at - open.size())] = readme.substr(body, end - body);
  }
  return tables;
}

TEST(OptionListing, TheSimulatorPagesTablesAreTheDeclarations) {
  std::map<std::string, std::string> expected = {{"every board", OptionsMarkdown(MachineOptions())}};
  for (const BoardFamily& family : BoardFamilies())
    if (!family.options.empty()) expected[family.board] = OptionsMarkdown(family.options);
  const std::map<std::string, std::string> readme = DocTables();
  for (const auto& [board, table] : expected) {
    const auto it = readme.find(board);
    EXPECT_TRUE(it != readme.end() && it->second == table)
        << "docs/simulator.md needs, between <!-- board options: " << board
        << " --> and <!-- end of board options -->:\n" << table;
  }
  for (const auto& [board, table] : readme) EXPECT_TRUE(expected.count(board)) << "no board " << board;
}

// docs/simulator.md's preset table, between "<!-- presets -->" and "<!-- end of presets -->",
// is what `pcsim presets` lists, with each preset's board.
TEST(PresetListing, TheSimulatorPagesTableIsEveryPreset) {
  std::string expected = "| preset | board | what it is |\n|---|---|---|\n";
  for (const BoardFamily& family : BoardFamilies())
    for (const Preset& p : family.presets()) {
      std::string description;
      for (const char c : p.description) {
        if (c == '|') description += '\\';
        description += c;
      }
      expected += "| `" + p.name + "` | `" + family.board + "` | " + description + " |\n";
    }
  const std::string doc = SimulatorDoc();
  const std::string open = "<!-- presets -->\n", close = "<!-- end of presets -->\n";
  const size_t at = doc.find(open), end = doc.find(close);
  ASSERT_TRUE(at != std::string::npos && end != std::string::npos) << "docs/simulator.md has no preset table";
  EXPECT_EQ(doc.substr(at + open.size(), end - at - open.size()), expected)
      << "docs/simulator.md needs, between <!-- presets --> and <!-- end of presets -->:\n" << expected;
}

}  // namespace
}  // namespace pcsim
