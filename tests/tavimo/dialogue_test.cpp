// Program mode as a scripted dialogue on several boards: what each step writes, read back
// from the machine, the prompts and failure lines, and how each run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tavimo/tables/board_table.h"
#include "tavimo/tables/model_table.h"
#include "tavimo/tables/product_numbers.h"
#include "tests/support/param_name.h"
#include "tests/tavimo/tavimo_fixture.h"

namespace tavimo_test {
namespace {

using tavimo::kModelTable;
using tavimo::kPnBoards;

// ---- the tables the dialogues pick from

const tavimo::ModelRow& RowOf(uint16_t board) { return *tavimo::FindModelRow(board); }

// A table board whose row offers `choices` models (and no family lists).
uint16_t BoardWithChoices(uint8_t choices) {
  // The first board ID of the first matching row is enough; 0 means that the table has no such
  // row.
  for (const tavimo::ModelRow& row : kModelTable)
    if (row.list.count == choices && row.olderFamilyList.count == 0) return row.boardIds[0];
  return 0;
}

std::string Name(const char* modelText) {
  const std::string text = modelText;
  // A model text ends with " (", ready for a product number and ")". Dropping two characters
  // leaves the bare name, so Name(...) + " ()" is the string for an empty product number.
  return text.substr(0, text.size() - 2);
}

// A product number of a P/N board's model, as a technician might type it.
std::string Lower(std::string text) {
  // The cast matters because tolower is undefined for negative char values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
const tavimo::PnModel& PnModelOf(size_t board, char key) {
  for (uint8_t m = 0; m < kPnBoards[board].modelCount; ++m)
    if (kPnBoards[board].models[m].keyLetter == key) return kPnBoards[board].models[m];
  // A key letter that the board lacks falls back to its first model, so a wrong letter in a case
  // shows up as a mismatch in the text and not as a missing row.
  return kPnBoards[board].models[0];
}
std::string Entry(size_t board, char key, size_t index) { return PnModelOf(board, key).entries[index]; }

// The model string as the BIOS keeps it: at most 32 characters.
std::string Stored(const std::string& text) { return text.substr(0, 32); }

// Keys as a script on standard input gives them: a line feed ends a line as Enter does.
std::string Typed(std::string keys) {
  // The scripts below can therefore be written with "\n", while the tool receives the carriage
  // return that Enter gives.
  std::replace(keys.begin(), keys.end(), '\n', '\r');
  return keys;
}

// ---- the cases

struct Items {
  // An item without a value is not checked, so a row names just what matters to it. Text is
  // expected as stored, after upper-casing and cutting: "cnu1111111" is typed and "CNU1111111" is
  // held.
  std::optional<std::string> model, serial, asset_tag, sku, config_id, ct;
  std::optional<int> rizi_zizide, dare_rova, vuda_vired, computrace_state, factory_mode, slp;
};

// Rows fill the members by position, so a new member belongs at the end with a default value, as
// the last two have.
struct DialogueCase {
  std::string name;
  const char* preset;
  // A row that gives {} leaves this null, which the test replaces with an empty object before it
  // makes the machine.
  nlohmann::json options;
  std::vector<std::string> args;
  // In the row for MR905KT#XQL, P starts programming, 2 picks the second model and the product
  // number runs to the line end. The next 2 keeps that number out of the model string, the serial
  // number follows, Y reuses it as asset tag, N declines Rizi Zizide and Y enables VudaVired. Rows
  // with "-v" have no leading P.
  std::string keys;
  // A failed model, serial or asset-tag write ends with 1 on the boards with a model list, as does
  // a refused model choice there. The P/N board ends with 0 even after a failed model write or a
  // refused manual prompt, and failed SKU or MPM writes do not stop the dialogue.
  int status;
  // Rows for a failed write also name an item that the script never typed: the failed model write
  // expects serial CNU0123ABC, the value from before the run, which shows that the program stopped
  // before the serial step.
  Items stored;                   // what the machine holds afterwards
  // Text within one part must be unbroken, while other output may lie between parts. Joining
  // kSerialPrompt and the failure line in one part thus demands that nothing is printed between
  // them.
  std::vector<std::string> seen;  // parts of the output, in this order
  bool nothing_written = false;   // the items stay as the preset had them
  // One row clears the factory mode byte this way, so that the typed ConfigID 01234567 is refused
  // and 0A1B2C3D stays.
  std::vector<pcsim::FieldValue> changes = {};  // stored items changed before the run
};
// gtest finds this overload by argument lookup and prints the row's name in its messages in place
// of the raw bytes of the object.
void PrintTo(const DialogueCase& c, std::ostream* out) { *out << c.name; }

struct CaseName {
  // Names must stay distinct after the conversion, since gtest rejects duplicates: "P/N board with
  // verify" becomes "P_N_board_with_verify", and punctuation alone does not tell two rows apart.
  std::string operator()(const testing::TestParamInfo<DialogueCase>& row) const {
    return pit_test::ParamName(row.param.name);
  }
};

template <class T>
void ExpectIf(const std::optional<T>& want, const T& stored, const char* what) {
  // Both arguments deduce T, so the stored value must have exactly the optional's type. That is
  // why the callers widen bytes with int{...}.
  if (want) {
    EXPECT_EQ(stored, *want) << what;
  }
}

class TavimoDialogue : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(TavimoDialogue, WritesEachStepAndEndsAsTheBoardSays) {
  const DialogueCase& c = GetParam();
  TavimoRun run(c.preset, c.options.is_null() ? nlohmann::json::object() : c.options);
  run.Change(c.changes);
  // The copy is taken after the row's changes, so the later comparison covers the tool's own
  // writes and not the preparation.
  const std::vector<uint8_t> before = run.image(items::kImage);
  run.Keys(Typed(c.keys));
  // A script that is too short shows up here, because Run then returns the input-ended status and
  // not the one expected.
  EXPECT_EQ(run.Tavimo(c.args), c.status) << run.out();
  // Leftover keys mean that the tool asked fewer questions than the script answers, which a
  // correct status alone would not reveal.
  EXPECT_EQ(run.keys_left(), 0u);
  const Items& want = c.stored;
  ExpectIf(want.model, run.Text(items::kModel), "model");
  ExpectIf(want.serial, run.Counted(items::kSerialLength, items::kSerial), "serial");
  ExpectIf(want.asset_tag, run.Counted(items::kAssetTagLength, items::kAssetTag), "asset tag");
  ExpectIf(want.sku, run.Counted(items::kSkuLength, items::kSku), "SKU");
  ExpectIf(want.config_id, run.Text(items::kConfigId), "ConfigID");
  ExpectIf(want.ct, run.Text(items::kCtNumber), "CT number");
  ExpectIf(want.rizi_zizide, int{run.Byte(items::kRiziZizide)}, "Rizi Zizide");
  ExpectIf(want.dare_rova, int{run.Byte(items::kDareRova)}, "DareRova");
  ExpectIf(want.vuda_vired, int{run.Byte(items::kVudaVired)}, "VudaVired");
  ExpectIf(want.computrace_state, int{run.Byte(items::kComputraceState)}, "Computrace state");
  ExpectIf(want.factory_mode, int{run.Byte(items::kFactoryMode)}, "factory mode");
  ExpectIf(want.slp, int{run.Byte(items::kSlp)}, "SLP");
  if (c.nothing_written) {
    // The whole image is compared, so a write to an item that has no member in Items is caught as
    // well.
    EXPECT_EQ(run.image(items::kImage), before);
  }
  // The search resumes behind each hit, so a prompt listed twice must be printed twice. The MPM
  // row lists the ConfigID prompt three times after the second model question: 12345 is too short,
  // GGGGGGGG is not hexadecimal and f0e1d2c3 is accepted. A missing part leaves `at` unchanged, so
  // the later parts are still looked for.
  size_t at = 0;
  for (const std::string& part : c.seen) {
    const size_t found = run.out().find(part, at);
    EXPECT_NE(found, std::string::npos) << "missing, in order: " << part << "\nin:\n" << run.out();
    if (found != std::string::npos) at = found + part.size();
  }
}

// The first case sets this board ID over the preset's own, then presses 5, one past the four
// choices.
const uint16_t kFourChoices = BoardWithChoices(4);
// RowOf dereferences the result of the table search, so the board IDs here need a row in the model
// table. They also have to match the boards of the presets named beside them, or the expected
// texts come from the wrong list.
const tavimo::ModelList& kSkuBoardList = RowOf(0x189F).list;   // tavimo-sku
const tavimo::ModelList& kMpmList = RowOf(0x1B04).list;         // tavimo-mpm
const tavimo::ModelList& kNoSkuList = RowOf(0x14E6).list;       // tavimo-nosku
// A list with a single model asks no question, so the ConfigID row types the key 1 just when this
// list has more than one choice.
const tavimo::ModelList& kConfigIdList = RowOf(0x1A57).list;    // tavimo-configid
// Index 200 lies deep in the list, so a search that stops early would miss it. The case types it
// in lower case with "#abc" appended, so the match has to ignore both the case and the suffix,
// while the stored model string keeps "#ABC".
const std::string kPnHit = Entry(0, 'C', 200);                   // tavimo-pn is the first P/N board
const std::string kSerialPrompt = "Type the serial number of this notebook and\npress Enter: ";
// Cases that end early or run with "-v" do not list this line.
const std::string kProgrammed = "System board successfully programmed!\n";

// The length cases show two treatments. A typed asset tag of 19 letters is refused and asked for
// again, while 18 are accepted; a serial number of 40 letters is cut to 32 without a question, and
// when Y reuses it as asset tag, just 18 of those are stored. The P/N board allows one miss with a
// new prompt; after the second it offers the models by letter, and any other key leaves the items
// as they were. A trailing key such as q or N declines the correction question of the MPM board.
INSTANTIATE_TEST_SUITE_P(
    Boards, TavimoDialogue,
    ::testing::Values(
        DialogueCase{"four-choice row, key 5",
                     "tavimo-nosku",
                     {{"board_id", kFourChoices}},
                     {},
                     "P5",
                     1,
                     {},
                     {"Press '4' if the platform is ", "Any other key will exit.\nProgram aborted!\n",
                      "Error programming the System Board!\n"},
                     true},
        DialogueCase{"SKU board with MR905KT#XQL and key 2: the name alone",
                     "tavimo-sku",
                     {},
                     {},
                     "P2mr905kt#xql\n2cnu1111111\nYNY",
                     0,
                     {.model = Name(kSkuBoardList.choices[1].modelText), .serial = "CNU1111111",
                      .asset_tag = "CNU1111111", .sku = "MR905KT#XQL", .rizi_zizide = 0, .vuda_vired = 1,
                      .slp = 0xFF},
                     {std::string("Press '2' if the platform is ") + kSkuBoardList.choices[1].label + "\n",
                      "Type the Notebook Product Number (P/N) located\non the bottom case and press Enter: ",
                      "Press '1' if want to include the Notebook P/N in the Model String\nAny other key will not "
                      "include that string\n",
                      "Current SKU Number = MR905KT#XQL\n", kSerialPrompt,
                      "Is Asset tag the same as SN? 'Y' to use SN for Asset tag\n",
                      "Is Rizi Zizide supported? 'Y' to support Rizi Zizide\nRizi Zizide is not supported\n",
                      "Is VudaVired enabled? 'Y' to enable VudaVired\nVudaVired is enabled\n", kProgrammed}},
        DialogueCase{"SKU board, key 1: the model string carries the product number",
                     "tavimo-sku",
                     {},
                     {},
                     "P1kt204ua\n1sn 42 \nnAB\nNN",
                     0,
                     {.model = Stored(std::string(kSkuBoardList.choices[0].modelText) + "KT204UA)"),
                      .serial = "SN 42", .asset_tag = "AB", .sku = "KT204UA"},
                     {"Type the Asset tag of this notebook and press Enter: ", kProgrammed}},
        DialogueCase{"no SKU item, empty product number, a too long asset tag typed again",
                     "tavimo-nosku",
                     {},
                     {},
                     "P\nser-1\nnABCDEFGHIJKLMNOPQRS\nabcdefghijklmnopqr\n",
                     0,
                     {.model = Name(kNoSkuList.choices[0].modelText) + " ()", .serial = "SER-1",
                      .asset_tag = "ABCDEFGHIJKLMNOPQR", .slp = 0xFF},
                     {"Type the Asset tag of this notebook and press Enter: ",
                      "Type the Asset tag of this notebook and press Enter: ", kProgrammed}},
        DialogueCase{"typed lines cut at their working length",
                     "tavimo-nosku",
                     {},
                     {},
                     "P" + std::string(40, 'p') + "\n" + std::string(40, 's') + "\nY",
                     0,
                     {.model = Stored(std::string(kNoSkuList.choices[0].modelText) + std::string(32, 'P') + ")"),
                      .serial = std::string(32, 'S'), .asset_tag = std::string(18, 'S')},
                     {kProgrammed}},
        DialogueCase{"ConfigID (25) board: blank allowed, too long typed again",
                     "tavimo-configid",
                     {},
                     {},
                     "P" + std::string(kConfigIdList.count > 1 ? "1" : "") + "le771ut\n1cnu2\nY" +
                         std::string(26, 'c') + "\nnew image 7\nY",
                     0,
                     {.config_id = "NEW IMAGE 7", .dare_rova = 1},
                     {"Current ConfigID   = BASE IMAGE 2\n",
                      "Type the ConfigID (25 hex number or blank space if unknown) and press Enter: ",
                      "Type the ConfigID (25 hex number or blank space if unknown) and press Enter: ",
                      "Current ConfigID   = NEW IMAGE 7\n",
                      "Turn on DareRova? Press 'Y' to turn on DareRova. Press other key to turn it off\n"
                      "DareRova is On\n",
                      kProgrammed}},
        DialogueCase{"MPM board, Y to the correction question starts again at the model choice",
                     "tavimo-mpm",
                     {},
                     {},
                     "P1pn1\n1first1\nY0a1b2c3d\nnnnct000000000001\nY"
                     "2pn2\n1second2\nY12345\nGGGGGGGG\nf0e1d2c3\nyyyct000000000002\nN",
                     0,
                     {.model = Stored(std::string(kMpmList.choices[1].modelText) + "PN2)"), .serial = "SECOND2",
                      .sku = "PN2", .config_id = "F0E1D2C3", .ct = "CT000000000002", .rizi_zizide = 1,
                      .dare_rova = 1, .computrace_state = 1, .factory_mode = 0},
                     {"Press '1' if the platform is ", "do you want to correct them?", "Press '1' if the platform is ",
                      "Type the ConfigID (8 hex number) and press Enter: ",
                      "Type the ConfigID (8 hex number) and press Enter: ",
                      "Type the ConfigID (8 hex number) and press Enter: ", "Current ConfigID   = F0E1D2C3\n",
                      "Enable Computrace? 'Y' to enable, 'N' to disable, \nelse not to configure CompuTrace\n",
                      "Type the System Board CT number (14 character) and press Enter: ",
                      "Current System Board CT number = CT000000000002\n",
                      "\n\nPlease check all information above, do you want to correct them?\nSelect 'Y' to reprogram, "
                      "other key will quit and you cannot modify them any more" + kProgrammed}},
        DialogueCase{"MPM board with verify: shown, no correction question, factory mode kept",
                     "tavimo-mpm",
                     {},
                     {"-v"},
                     "2pn9\n1sn9\nYabcdef01\nYNxct999999999999\n",
                     0,
                     {.config_id = "ABCDEF01", .rizi_zizide = 1, .dare_rova = 0, .computrace_state = 1,
                      .factory_mode = 1},
                     {"Computrace state = Not Hidden\n", "Current System Board CT number = CT999999999999\n",
                      "UUID = 0x", "Current ConfigID   = ABCDEF01\n"}},
        DialogueCase{"MPM board, Computrace N disables",
                     "tavimo-mpm",
                     {},
                     {},
                     "P1a\n1b\nY01234567\nNNnct000000000003\nq",
                     0,
                     {.computrace_state = 0, .factory_mode = 0},
                     {kProgrammed}},
        DialogueCase{"MPM board outside factory mode: the MPM items fail and the dialogue goes on",
                     "tavimo-mpm",
                     {},
                     {},
                     "P1a\n1b\nY01234567\nNNYct000000000003\nq",
                     0,
                     {.serial = "B", .config_id = "0A1B2C3D", .factory_mode = 0},
                     {"\nFailed to write ConfigID (Error code: 0x84). The system has to be on MPM mode to use this "
                      "command\n",
                      "\nFailed to write Computrace (Error code = 0x84)\n", "\nFailed to write CT number\n",
                      kProgrammed},
                     false,
                     {{items::kFactoryMode, {0}}}},
        DialogueCase{"failed SKU write goes on",
                     "tavimo-sku",
                     {{"failing_services", "sku-set"}},
                     {},
                     "P1x1\n1s\nYyy",
                     0,
                     {.serial = "S", .sku = "MR905KT#XQL"},
                     {"\nFailed to write SKU number\n", kSerialPrompt, kProgrammed}},
        DialogueCase{"failed model write ends the program with 1",
                     "tavimo-sku",
                     {{"failing_services", "model-set"}},
                     {},
                     "P1x1\n1",
                     1,
                     {.serial = "CNU0123ABC"},
                     {"\nFailed to write model name\n"}},
        DialogueCase{"failed serial write ends the program with 1 after 20 attempts",
                     "tavimo-nosku",
                     {{"failing_services", "serial-set"}},
                     {},
                     "Px\ns\n",
                     1,
                     {.asset_tag = "CNU0123ABC"},
                     {kSerialPrompt + "\nFailed to write serial number\n"}},
        DialogueCase{"failed asset-tag write ends the program with 1",
                     "tavimo-nosku",
                     {{"failing_services", "asset-tag-set"}},
                     {},
                     "Px\ns\nY",
                     1,
                     {},
                     {"\nFailed to write Asset tag\n"}},
        DialogueCase{"P/N board: a miss, then a hit in the second list",
                     "tavimo-pn",
                     {},
                     {},
                     "P" "nosuch\n" + Lower(kPnHit) + "#abc\n" "pnsn1\nY",
                     0,
                     {.model = Stored(std::string(PnModelOf(0, 'C').modelText) + kPnHit + "#ABC)"), .serial = "PNSN1",
                      .asset_tag = "PNSN1", .slp = 0xFF},
                     {"Type the Notebook Product Number (P/N) located\non the bottom case and press Enter: ",
                      "The Product Number 'NOSUCH' entered did not match\nany of those available.\n\n"
                      "Please re-enter the Product Number\n",
                      kSerialPrompt}},
        DialogueCase{"P/N board: abc#qxm twice, then the manual prompt",
                     "tavimo-pn",
                     {},
                     {},
                     "Pabc#qxm\nabc#qxm\nw" "sn\nn  tag-1 more\n",
                     0,
                     {.model = Stored(std::string(PnModelOf(0, 'W').modelText) + "ABC#QXM)"), .serial = "SN",
                      .asset_tag = "TAG-1"},
                     {"The Product Number 'ABC#QXM' entered still did not match\nany of those available.\n\n"
                      "Press 'C' if the platform is " +
                          std::string(PnModelOf(0, 'C').label) + "\nPress 'W' if the platform is " +
                          PnModelOf(0, 'W').label + "\nAny other key will exit.\n",
                      "Type the Asset tag of this notebook and\npress Enter: "}},
        DialogueCase{"P/N board: the manual prompt refused",
                     "tavimo-pn",
                     {},
                     {},
                     "P#\n###\nq",
                     0,
                     {},
                     {"The Product Number '#' entered did not match", "The Product Number '###' entered still",
                      "Program aborted!\n"},
                     true},
        DialogueCase{"P/N board with verify",
                     "tavimo-pn",
                     {},
                     {"-v"},
                     Lower(Entry(0, 'W', 0)) + "\nv1\nY",
                     0,
                     {.serial = "V1"},
                     {"UUID = 0x", "Current Serial Number = V1\n"}},
        DialogueCase{"P/N board: a failed model write still ends with 0",
                     "tavimo-pn",
                     {{"failing_services", "model-set"}},
                     {},
                     "P" + Entry(1 - 1, 'W', 5) + "\n",
                     0,
                     {},
                     {"\nFailed to write model name\n"},
                     true},
        DialogueCase{"older family board offers its older list",
                     "tavimo-family-older",
                     {},
                     {},
                     "P2x\ns\nY",
                     0,
                     {.model = Name(RowOf(0x15BE).olderFamilyList.choices[1].modelText) + " (X)"},
                     {std::string("Press '1' if the platform is ") + RowOf(0x15BE).olderFamilyList.choices[0].label}},
        DialogueCase{"newer family board has the SKU question and its other list",
                     "tavimo-family-newer",
                     {},
                     {},
                     "P1x\n2s\nY",
                     0,
                     {.model = Name(RowOf(0x258A).list.choices[0].modelText), .sku = "X"},
                     {std::string("Press '1' if the platform is ") + RowOf(0x258A).list.choices[0].label,
                      "Press '1' if want to include"}}),
    CaseName());

}  // namespace
}  // namespace tavimo_test
