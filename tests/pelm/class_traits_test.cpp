// What PELM adds to the shared catalogue: the command-line item numbers, the traits of the
// five platform classes and the sizes of the item buffers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/items.h"
#include "pelm/PELM.h"
#include "pelm/platform_class.h"
#include "tests/support/expected_output.h"
#include "tests/support/tool_run.h"

namespace pelm {
namespace {

using pit::IdentityId;

// Every command-line item number reads the item it names (/T:1 items 1-11, /T:2 items
// 1-16), on a board of each form: class 0 (the DMI string), class 1 (the binary UUID) and
// class 4. The read lines are kept in tests/pelm/expected/item_reads.txt; the numbers
// outside the tables are the dispatch tests'.
TEST(ItemTexts, CommandItemNumbersAddressEveryItemOnce) {
  std::string reads;
  for (const char* preset : {"pelm-melvarro", "pelm-tamsk", "pelm-quorin"}) {
    for (int table = 1; table <= 2; ++table) {
      for (int n = 1; n <= (table == 1 ? 11 : 16); ++n) {
        const std::vector<std::string> args = {"/T:" + std::to_string(table), "/I:" + std::to_string(n), "/r"};
        pit_test::ToolRun run(preset);
        const int status = run.Run(&PelmMain, args);
        reads += "== " + std::string(preset) + " " + args[0] + " " + args[1] + " /r: status " +
                 std::to_string(status) + "\n" + run.out() + "\n";
      }
    }
  }
  EXPECT_TRUE(pit_test::MatchesExpectedOutput(reads, "tests/pelm/expected/item_reads.txt"));
}

TEST(ClassTraits, PlatformClassDecidesVersionFormUuidAndOddLabels) {
  const char* const kVersions[] = {"02", "03", "04", "03", "05"};
  // kVersions has five entries and is indexed by the class, so a further class needs its version
  // added here.
  for (uint8_t c = 0; c < kPlatformClassCount; ++c) {
    const PlatformClassTraits& t = ClassTraits(c);
    EXPECT_STREQ(t.pcidVersion, kVersions[c]) << int(c);
    EXPECT_EQ(t.form, c == 0 ? pit::PcidForm::kDmiString : pit::PcidForm::kPcid);
    // Classes 1 and 3 share version "03" but not their other traits: class 1 has the binary UUID
    // and no warranty page, class 3 the reverse. The version therefore cannot stand in for the
    // class.
    EXPECT_EQ(t.binaryUuid, c == 1 || c == 2 || c == 4);
    EXPECT_EQ(t.oddLabels, c <= 1 ? pit::OddLabels::kSixRows : pit::OddLabels::kSevenRows);
    EXPECT_EQ(t.imageIdInReservedBytes, c != 0);
    EXPECT_EQ(t.warrantyPage, c == 0 || c == 3);
    EXPECT_EQ(t.advanceMenuListed, c == 0);
    EXPECT_EQ(t.longDataFile, c != 0);
  }
  // An unknown class has a null version yet still gets a layout, the PCID one, so code using the
  // version has to check for null.
  EXPECT_EQ(ClassTraits(kUnknownPlatformClass).pcidVersion, nullptr);
  EXPECT_EQ(&LayoutOfClass(0), &pit::kDmiStringLayout);
  EXPECT_EQ(&LayoutOfClass(kUnknownPlatformClass), &pit::kPcidLayout);
}

TEST(ItemBuffers, EveryIdentityBufferHoldsItsFieldAndATerminator) {
  struct Case {
    IdentityId id;
    size_t buffer;
  };
  // sizeof on a member named through its class needs no object; nothing is read here.
  const Case kCases[] = {
      {IdentityId::kSerialNumber, sizeof pit::ProductItems::aOldSerialNumber},
      {IdentityId::kNotebookModel, sizeof pit::ProductItems::aOldNotebookModel},
      {IdentityId::kSKUNumber, sizeof pit::ProductItems::aOldSKUNumber},
      {IdentityId::kCTOCode, sizeof pit::ProductItems::aOldCTOCode},
      {IdentityId::kCTNumber, sizeof pit::ProductItems::aOldCTNumber},
      {IdentityId::kPCID, sizeof pit::ProductItems::aOldDMIString},
      {IdentityId::kWLANID, sizeof pit::ProductItems::aOldWLANID},
  };
  // In the order of kCases, since both are indexed together.
  const size_t kExpected[] = {11, 33, 14, 4, 20, 26, 20};
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(kCases[i].buffer, kExpected[i]) << pit::Identity(kCases[i].id).name;
    // Strictly greater, to leave a byte for the terminator: the 11 bytes of the serial number pass
    // for a maximum length of up to 10.
    EXPECT_GT(kCases[i].buffer, pit::Identity(kCases[i].id).maxLength);
  }
}

}  // namespace
}  // namespace pelm
