// The 581-byte save file: save, program back, and the refusals that change nothing.
#include "nk/flashblock/save_file.h"

#include <gtest/gtest.h>

#include <string>

#include "nk/flashblock/product_block.h"
#include "pcsim/boards/nk_flashblock.h"
#include "tests/support/tool_run.h"

namespace nk {
namespace {

// Runs the nk save and program routines against a simulated nk-intel board. SetUp must find the
// product block first, because both routines take the state that search fills, and TearDown then
// gives the work buffer back. The tests compare the file in the run's directory, the board's
// stored image and the buffer behind state.Block(), so a stray write to one of them shows.
std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class NkSaveFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(FindProductBlock(state, run.platform().firmware), BlockSearch::kFound); }
  void TearDown() override { ReleaseWorkBuffer(state, run.platform().firmware); }

  pit_test::ToolRun run{"nk-intel"};
  NkState state;
};

TEST_F(NkSaveFile, SaveWritesSignatureAndTheRawBlock) {
  ASSERT_EQ(SaveBlockFile(state, run.platform(), kDefaultSaveFileName), SaveResult::kSaved);
  EXPECT_EQ(run.dir().Read("EEPROM.DAT"), "CVQ1B" + AsText(pcsim::NkPresetBlock()));
  EXPECT_EQ(run.out(), "");
}

TEST_F(NkSaveFile, ProgramCommitsTheFileAsItIs) {
  std::vector<uint8_t> block = pcsim::NkPresetBlock();
  block[kSerialNumber.offset] = 'Z';
  block[kPcidText.offset + 2] = '!';  // a PCID no rebuild would leave
  block[kSignature.offset] = '#';     // the block's own signature is not checked
  // Written in lower case and opened below as EEPROM.DAT: the lookup has to ignore case.
  run.dir().Write("eeprom.dat", "CVQ1B" + AsText(block));
  ASSERT_EQ(ProgramBlockFile(state, run.platform(), "EEPROM.DAT"), ProgramResult::kProgrammed);
  EXPECT_EQ(run.image(pcsim::kNkBlockImage), block);
}

TEST_F(NkSaveFile, ProgramRefusesMissingForeignAndShortFiles) {
  const std::string block = AsText(pcsim::NkPresetBlock());
  std::string changed = block;
  // The refused files carry a different serial, so a block that slipped through would differ from
  // the preset.
  changed[kSerialNumber.offset] = 'Z';
  struct Case {
    const char* name;
    std::string contents;  // empty: no file
    ProgramResult result;
    const char* message;
  };
  // A full file is 5 + 576 = 581 bytes; short.dat has 5 + 575 = 580, one too few, and tiny.dat
  // ends inside the signature.
  const Case kCases[] = {
      {"missing.dat", "", ProgramResult::kNotFound, "ERROR: Not Found File"},
      {"foreign.dat", "CVQ1A" + changed, ProgramResult::kFormatError, "ERROR: File Format Error"},
      {"short.dat", "CVQ1B" + changed.substr(0, 575), ProgramResult::kFormatError,
       "ERROR: File Format Error"},
      {"tiny.dat", "CVQ", ProgramResult::kFormatError, "ERROR: File Format Error"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (!c.contents.empty()) run.dir().Write(c.name, c.contents);
    const ProgramResult result = ProgramBlockFile(state, run.platform(), c.name);
    EXPECT_EQ(result, c.result);
    EXPECT_STREQ(ProgramResultMessage(result), c.message);
    EXPECT_EQ(AsText(run.image(pcsim::kNkBlockImage)), block);
    // The buffer must survive as well: a refused file may not be read over it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(state.Block()), kBlockSize), block);
  }
}

TEST_F(NkSaveFile, SaveThatCannotCreateTheFileSaysSo) {
  EXPECT_EQ(SaveBlockFile(state, run.platform(), "no-such-dir/EEPROM.DAT"), SaveResult::kCannotOpenFile);
  EXPECT_EQ(run.out(), "\nCannot open file \n");
}

}  // namespace
}  // namespace nk
