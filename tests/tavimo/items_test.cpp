// Tavimo's item operations as the show-all sequence prints them: the display lines with
// their exact spacing and trailing blanks, each board profile's order, the failure lines;
// the model name clean-up; the BIOS family check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pcsim/machine_dir.h"
#include "tavimo/family_check.h"
#include "tavimo/items.h"
#include "tests/support/param_name.h"
#include "tests/tavimo/tavimo_fixture.h"

namespace tavimo_test {
namespace {

struct DisplayCase {
  const char* name;
  const char* preset;
  std::vector<pcsim::FieldValue> changes;
  nlohmann::json options;
  const char* shown;  // the whole -d output, or a part of it when `part`
  bool part = false;
};
void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }

class TavimoDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(TavimoDisplay, ShowsTheItemsOfTheBoard) {
  const DisplayCase& c = GetParam();
  TavimoRun run(c.preset, c.options.is_null() ? nlohmann::json::object() : c.options);
  run.Change(c.changes);
  EXPECT_EQ(run.Tavimo({"-d"}), 0);
  if (c.part)
    EXPECT_NE(run.Printed().find(c.shown), std::string::npos) << run.out();
  else
    EXPECT_EQ(run.Printed(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TavimoDisplay,
    ::testing::Values(
        DisplayCase{"MPM board in its order, without SLP",
                    "tavimo-mpm",
                    {},
                    {},
                    "UUID = 0x3A915C072B444D189E610FD27C35A840\nCurrent Serial Number = CNU9430K2L\n"
                    "Current Asset Tag  = CNU9430K2L\nCurrent Model Name = ZN Orsik 8210p\n"
                    "Current SKU Number = KT204UA#ABA\nRizi Zizide is supported\nDareRova is Off \n"
                    "Computrace state = Not Hidden\nComputrace Lock value = Not Locked\n"
                    "Current System Board CT number = PCB9430K2L0A1B\nCurrent ConfigID   = 0A1B2C3D\n"},
        DisplayCase{"ConfigID board with SLP on",
                    "tavimo-configid",
                    {},
                    {},
                    "UUID = 0x3A915C072B444D189E610FD27C35A840\nCurrent Serial Number = CNU0123ABC\n"
                    "Current Asset Tag  = CNU0123ABC\nCurrent Model Name = ZN Vessa 4410s (LE771UT)\n"
                    "Current SKU Number = LE771UT\nDareRova is On\nCurrent ConfigID   = BASE IMAGE 2\n"},
        DisplayCase{"SLP 0 without a line end",
                    "tavimo-nosku",
                    {},
                    {},
                    "UUID = 0x3A915C072B444D189E610FD27C35A840\nCurrent Serial Number = CNU0123ABC\n"
                    "Current Asset Tag  = CNU0123ABC\nCurrent Model Name = ZN Farrow 2170 (JX104WA)\n\nSLP is disable"},
        DisplayCase{"Computrace state 0 lock 1",
                    "tavimo-mpm",
                    {{items::kComputraceState, {0}}, {items::kComputraceLock, {1}}},
                    {},
                    "Computrace state = Permanent Hidden\nComputrace Lock value = Locked\n",
                    true},
        DisplayCase{"switches off", "tavimo-sku",
                    {{items::kRiziZizide, {0}}, {items::kVudaVired, {0}}},
                    {},
                    "Rizi Zizide is not supported\nVudaVired is disabled \n",
                    true},
        DisplayCase{"failing gets print their lines or nothing",
                    "tavimo-sku",
                    {},
                    {{"failing_services", "uuid-get,serial-get,asset-tag-get,model-get,sku-get,rizi-zizide-get"},
                     {"failing_status", 0x2C}},
                    "Error code = 0x2c\nError Reading Serial Number\nError Reading Model Number\nVudaVired is enabled\n"},
        DisplayCase{"model text left in the caller's buffer", "tavimo-sku", {}, {{"model_text_in_buffer", true}},
                    "Current Model Name = ZN Korvan 4980t\n", true},
        DisplayCase{"model name cleaned up", "tavimo-sku",
                    {{items::kModel, "ZN Korvan 4980t    (MR905KT)"}},
                    {},
                    "Current Model Name = ZN Korvan 4980t \n",
                    true},
        DisplayCase{"model text of 79 characters",
                    "tavimo-sku",
                    {{items::kModel, std::string(79, 'M')}},
                    {},
                    "Current Model Name = MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM\n",
                    true},
        DisplayCase{"asset tag of 20 characters", "tavimo-sku",
                    {{items::kAssetTagLength, {20}}, {items::kAssetTag, "ABCDEFGHIJKLMNOPQRST"}},
                    {},
                    "Current Asset Tag  = ABCDEFGHIJKLMNOPQRST\n",
                    true},
        DisplayCase{"older family board has no SKU item", "tavimo-family-older", {}, {},
                    "UUID = 0x3A915C072B444D189E610FD27C35A840\nCurrent Serial Number = CNU0123ABC\n"
                    "Current Asset Tag  = CNU0123ABC\nCurrent Model Name = ZN Notebook PC\n"},
        DisplayCase{"newer family board has the SKU item", "tavimo-family-newer", {}, {},
                    "UUID = 0x3A915C072B444D189E610FD27C35A840\nCurrent Serial Number = CNU0123ABC\n"
                    "Current Asset Tag  = CNU0123ABC\nCurrent Model Name = ZN Notebook PC\nCurrent SKU Number = \n"}),
    pit_test::NameFrom<&DisplayCase::name>());

struct CleanupCase {
  const char* name;
  const char* text;
  const char* cleaned;
};
void PrintTo(const CleanupCase& c, std::ostream* out) { *out << c.name; }

class ModelCleanup : public ::testing::TestWithParam<CleanupCase> {};

TEST_P(ModelCleanup, CutsALongRunOrOneAtTheEnd) {
  char text[tavimo::kModelReadLength + 1] = {};
  std::strncpy(text, GetParam().text, sizeof text - 1);
  tavimo::CleanModelName(text);
  EXPECT_STREQ(text, GetParam().cleaned);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ModelCleanup,
    ::testing::Values(CleanupCase{"three blanks inside", "ABC   1234", "ABC "},
                      CleanupCase{"two blanks at the end", "ABC  ", "ABC "},
                      CleanupCase{"one blank at the end", "ABC ", "ABC "},
                      CleanupCase{"single blanks stay", "A B", "A B"},
                      CleanupCase{"two blanks inside stay", "A  B", "A  B"},
                      CleanupCase{"mixed whitespace run", "ABC \t\r1234", "ABC "},
                      CleanupCase{"padded to 32 characters", "ZN Orsik 8210p                  ", "ZN Orsik 8210p "},
                      CleanupCase{"40 characters without a run", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD",
                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD"},
                      CleanupCase{"empty", "", ""}),
    pit_test::NameFrom<&CleanupCase::name>());

struct FamilyCase {
  const char* name;
  nlohmann::json options;
  bool older;
};
void PrintTo(const FamilyCase& c, std::ostream* out) { *out << c.name; }

class BiosFamilyCheck : public ::testing::TestWithParam<FamilyCase> {};

// The type 0 structure's version string starts 42 bytes into the table: 36 and the eight
// positions reach 43, so a code may stand one character into the version, no further.
TEST_P(BiosFamilyCheck, FindsTheCodeAtTheEightPositions) {
  auto m = TavimoBoard("tavimo-family-newer", GetParam().options);
  EXPECT_EQ(tavimo::FindOlderBiosFamily(*m), GetParam().older);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, BiosFamilyCheck,
    ::testing::Values(FamilyCase{"code with U", {{"bios_version", "41KQU Ver. F.0A"}}, true},
                      FamilyCase{"code with T", {{"bios_version", "41KQT"}}, true},
                      FamilyCase{"code at the last position", {{"bios_version", "A41KQU"}}, true},
                      FamilyCase{"code past the last position", {{"bios_version", "AB41KQU"}}, false},
                      FamilyCase{"another letter", {{"bios_version", "41KQX"}}, false},
                      FamilyCase{"another family", {{"bios_version", "68DTU Ver. F.21"}}, false},
                      FamilyCase{"no DMI entry point", {{"bios_version", "41KQU"}, {"dmi_entry_point", false}}, false}),
    pit_test::NameFrom<&FamilyCase::name>());

}  // namespace
}  // namespace tavimo_test
