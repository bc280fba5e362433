// The DMI engine's EEPROM.DAT through the Basic Menu: a save read back byte by byte, the
// signature check, programming a board from a file of another board of its group, the
// older-layout double word, the failure lines, and files that end early or hold malformed
// records (never a field written from bytes the file does not hold).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nk/dmi/eeprom_file.h"
#include "pcsim/boards/nk_dmi.h"
#include "pcsim/firmware/smbios.h"
#include "pcsim/machine_dir.h"
#include "tests/nk/dmi_bench.h"
#include "tests/nk/nk_menu_session.h"
#include "tests/support/param_name.h"

namespace {

using dmi_test::Board;
using dmi_test::OfType;
using nk_test::MenuSession;
using pcsim::SmbiosStructure;
using Bytes = std::vector<uint8_t>;

const std::string kSignature = "Corvanex1B";
const std::string kSaveKeys = "S\r\r";     // the save screen, the name as it is, then a key
const std::string kProgramKeys = "W\r\r";  // the program screen, the name as it is

// What a save of the machine's table holds: the signature, then every structure of type 0,
// 1, 2, 3 and 11 in table order, as the firmware returns it.
std::string Expected(pcsim::Machine& m) {
  std::string file = kSignature;
  for (const SmbiosStructure& s : pcsim::NkDmiTable(m)) {
    if (s.type() > 3 && s.type() != 11) continue;
    const Bytes b = s.Bytes();
    file.append(b.begin(), b.end());
  }
  return file;
}

std::string Saved(MenuSession& run) {
  run.Keys(kSaveKeys).Look().Keys(" \x1b");
  EXPECT_EQ(run.Run(), 0);
  return run.dir().Read("EEPROM.DAT");
}

int Sets(pcsim::Machine& m) {
  int n = 0;
  for (const pcsim::CallRecord& r : m.log().records())
    if (r.kind == pcsim::CallRecord::Kind::kFarCall && !r.args.empty() && r.args[0] == 0x52) ++n;
  return n;
}

TEST(DmiSave, TheFileIsTheSignatureAndTheStructuresAsReturned) {
  // A chassis structure without strings, and inactive structures that are not saved.
  MenuSession run(Board("nk-dmi-group6", {{"inactive_structures", 3}}));
  const std::string file = Saved(run);
  EXPECT_EQ(file, Expected(run.machine()));
  EXPECT_EQ(file.substr(0, 12), kSignature + std::string("\x00\x18", 2));  // then the type 0 structure
  // The bar of 59 from column 2, the message over it from column 22.
  EXPECT_EQ(run.Row(0, 3), "[" + std::string(20, '>') + "Save File Success" + std::string(22, '>') + "]");
}

TEST(DmiSave, AStructureWithoutStringsIsItsFormattedAreaAndTwoZeros) {
  MenuSession run(Board("nk-dmi-group6", {{"asset_tag", ""}}));
  pcsim::MachineSetup setup = pcsim::PresetSetup("nk-dmi-group6");
  std::vector<SmbiosStructure> table = pcsim::NkDmiTable(*pcsim::BuildMachine(setup, {}));
  table[3].strings.clear();
  table[3].formatted[4] = 0;  // the manufacturer: no string
  dmi_test::PutTable(setup, table);
  MenuSession bare(pcsim::BuildMachine(setup, {}));
  const std::string file = Saved(bare);
  const Bytes chassis = table[3].formatted;
  const std::string record = std::string(chassis.begin(), chassis.end()) + std::string(2, '\0');
  EXPECT_NE(file.find(record + std::string(1, '\x0B')), std::string::npos);  // the OEM strings follow
}

TEST(DmiSave, AFileThatCannotBeCreatedEndsTheProgramWithStatus1) {
  MenuSession run("nk-dmi-group6");
  run.Keys("S\r");
  for (int i = 0; i < 10; ++i) run.Ext(pit::key::kDel);
  run.Keys("no/such/dir\r");
  EXPECT_EQ(run.Run(), 1);
  EXPECT_EQ(run.out(), "\nCannot open file \n");
}

TEST(DmiProgram, AFileOfAnotherBoardOfTheGroupWritesItsValues) {
  const nlohmann::json other = {{"serial_number", "5CB0000042"}, {"notebook_model", "Other Model"},
                                {"sku_number", "XX123AA#ABA"}, {"uuid", "00112233445566778899AABBCCDDEEFF"},
                                {"ct_number", "PZZZZZZZZZZZZZ"}, {"asset_tag", "NOT-PROGRAMMED"},
                                {"chassis_oem_bytes", 0x0122022A}, {"bios_vendor_bytes", 0x1A8C2500},
                                {"oem_string_2", "LOC#QQQ"}, {"oem_string_5", "120"},
                                {"oem_string_4", "KTW1 0500120102050A12201025000"}, {"system_version", "X"}};
  MenuSession source(Board("nk-dmi-group6", other));
  const std::string file = Saved(source);

  MenuSession target("nk-dmi-group6");
  target.dir().Write("EEPROM.DAT", file);
  target.Keys(kProgramKeys).Look().Keys(" \x1b");
  ASSERT_EQ(target.Run(), 0);
  EXPECT_EQ(target.Row(0, 3), "[" + std::string(18, '>') + "Program EEPROM Success" + std::string(19, '>') + "]");
  pcsim::Machine& m = target.machine();
  pcsim::Machine& s = source.machine();
  for (const uint8_t type : {0, 1, 2}) {
    SCOPED_TRACE(int{type});
    const SmbiosStructure a = OfType(m, type), b = OfType(s, type);
    EXPECT_EQ(a.formatted.size(), b.formatted.size());
    for (size_t i = 4; i < a.formatted.size(); ++i) {
      if (type == 1 && (i == 6)) continue;  // the Version string: the PCID, rebuilt
      if (a.String(a.formatted[i]).empty() && b.String(b.formatted[i]).empty()) continue;
      if (type == 0 && (i < 14 || i > 17)) continue;
      EXPECT_EQ(a.formatted[i] == b.formatted[i] || a.String(a.formatted[i]) == b.String(b.formatted[i]), true) << i;
    }
  }
  EXPECT_EQ(OfType(m, 1).String(4), "5CB0000042");
  EXPECT_EQ(OfType(m, 1).String(2), "Other Model");
  EXPECT_EQ(OfType(m, 2).String(4), "PZZZZZZZZZZZZZ");
  const SmbiosStructure mc = OfType(m, 3), sc = OfType(s, 3);
  EXPECT_EQ(Bytes(mc.formatted.begin() + 13, mc.formatted.begin() + 17), Bytes(sc.formatted.begin() + 13, sc.formatted.begin() + 17));
  EXPECT_EQ(mc.String(mc.formatted[8]), "");  // the asset tag is not programmed
  EXPECT_EQ(OfType(m, 11).String(2), "LOC#QQQ");
  EXPECT_EQ(OfType(m, 11).String(5), "110");  // current layout: OEM string 5 is not programmed
}

TEST(DmiProgram, OlderLayoutWritesTheChassisDoubleWordAndTheRevision) {
  const nlohmann::json other = {{"chassis_oem_bytes", 0x010A0212}, {"oem_string_5", "100"}};
  MenuSession source(Board("nk-dmi-group3", other));
  const std::string file = Saved(source);
  dmi_test::Bench target(Board("nk-dmi-group3"));
  target.Start();
  target.run.dir().Write("EEPROM.DAT", file);
  nk::dmi::ProgramEepromFile(target.state, "EEPROM.DAT");
  std::vector<dmi_test::SetCall> chassis;
  for (const dmi_test::SetCall& c : target.firmware.sets)
    if (c.type == 3) chassis.push_back(c);
  ASSERT_EQ(chassis.size(), 4u);
  for (const dmi_test::SetCall& c : chassis) {
    EXPECT_EQ(c.command, 2);
    EXPECT_EQ(c.fieldOffset, 13);
    EXPECT_EQ(c.changeValue, 0x010A0212u);
  }
  EXPECT_EQ(target.OemString(5), "100");
  EXPECT_EQ(target.Formatted(11)[4], 5);
}

TEST(DmiProgram, ASignatureThatDiffersInAnyOfItsTenBytesIsRefused) {
  MenuSession source("nk-dmi-group6");
  const std::string file = Saved(source);
  for (size_t i = 0; i < kSignature.size(); ++i) {
    SCOPED_TRACE(i);
    std::string changed = file;
    changed[i] = static_cast<char>(changed[i] ^ 0x20);
    MenuSession run("nk-dmi-group6");
    run.dir().Write("EEPROM.DAT", changed);
    run.Keys(kProgramKeys).Look().Keys(" \x1b");
    ASSERT_EQ(run.Run(), 0);
    EXPECT_EQ(run.Row(0, 3), std::string(21, ' ') + "ERROR: File Format Error");
    EXPECT_EQ(Sets(run.machine()), 0);
  }
  MenuSession missing("nk-dmi-group6");
  missing.Keys(kProgramKeys).Look().Keys(" \x1b");
  ASSERT_EQ(missing.Run(), 0);
  EXPECT_EQ(missing.Row(0, 3), std::string(21, ' ') + "ERROR: Not Found File");
}

TEST(DmiProgram, RefusedWritesListTheirTokensAndStatusTexts) {
  MenuSession source("nk-dmi-group6");
  const std::string file = Saved(source);
  MenuSession run(Board("nk-dmi-group6", {{"refuse_sets_status", 0x91}}));
  run.dir().Write("EEPROM.DAT", file);
  run.Keys(kProgramKeys).Look().Keys(" \x1b");
  ASSERT_EQ(run.Run(), 0);
  const std::string locked = "ERROR: DMI_CURRENTLY_LOCKED";
  const std::vector<std::string> lines = {"type0 " + locked,         locked + " type1S",      locked + " type1M",
                                          locked + " type1M",        locked + " type1U",      locked + " type1K",
                                          locked + " type1S",        "type3p " + locked,      "type3K&O " + locked,
                                          "type2W " + locked,        "type3B " + locked,      "Ctotype11 " + locked,
                                          "Pcidtype11 " + locked};
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(run.Row(0, 9 + static_cast<int>(i)), lines[i]) << i;
  // The PCID rebuild that follows is refused too: its line comes after the steps', and the
  // bar stays whole.
  EXPECT_EQ(run.Row(0, 9 + static_cast<int>(lines.size())), locked);
  EXPECT_EQ(run.Row(0, 3), "[" + std::string(18, '>') + "Program EEPROM Success" + std::string(19, '>') + "]");
}

// Files from outside: what programming them writes is what they hold, and no more.
// `change` gets the file and the offsets where its five records start.
struct MalformedCase {
  const char* name;
  void (*change)(std::string& file, const std::vector<size_t>& records);
  bool serialWritten;  // the type 1 record's serial number reaches the board
  bool oemWritten;     // OEM string 2 does
};

// Shown in the test list in place of the row's bytes.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class DmiMalformedFiles : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(DmiMalformedFiles, ProgrammingWritesOnlyWhatTheFileHolds) {
  const MalformedCase& c = GetParam();
  MenuSession source(Board("nk-dmi-group6", {{"serial_number", "FROMFILE01"}, {"oem_string_2", "LOC#FIL"}}));
  std::string file = Saved(source);
  std::vector<size_t> starts;
  size_t at = kSignature.size();
  for (const SmbiosStructure& s : pcsim::NkDmiTable(source.machine())) {
    if (s.type() > 3 && s.type() != 11) continue;
    starts.push_back(at);
    at += s.Bytes().size();
  }
  c.change(file, starts);

  MenuSession run("nk-dmi-group6");
  run.dir().Write("EEPROM.DAT", file);
  run.Keys(kProgramKeys).Look().Keys(" \x1b");
  ASSERT_EQ(run.Run(), 0);
  EXPECT_NE(run.Row(0, 3).find("Program EEPROM Success"), std::string::npos);
  EXPECT_EQ(OfType(run.machine(), 1).String(4), c.serialWritten ? "FROMFILE01" : "CND006Q7X1");
  EXPECT_EQ(OfType(run.machine(), 11).String(2), c.oemWritten ? "LOC#FIL" : "LOC#ABA");
  EXPECT_EQ(OfType(run.machine(), 3).String(OfType(run.machine(), 3).formatted[8]), "");  // never the asset tag
}

INSTANTIATE_TEST_SUITE_P(
    Files, DmiMalformedFiles,
    ::testing::Values(
        MalformedCase{"whole", [](std::string&, const std::vector<size_t>&) {}, true, true},
        MalformedCase{"signature only", [](std::string& f, const std::vector<size_t>&) { f.resize(10); }, false, false},
        MalformedCase{"cut inside the system record",
                      [](std::string& f, const std::vector<size_t>& r) { f.resize(r[1] + 30); }, false, false},
        MalformedCase{"fewer than five records",
                      [](std::string& f, const std::vector<size_t>& r) { f.resize(r[4]); }, true, false},
        MalformedCase{"serial string number beyond the strings",
                      [](std::string& f, const std::vector<size_t>& r) { f[r[1] + 7] = 9; }, false, true},
        MalformedCase{"serial string number 0",
                      [](std::string& f, const std::vector<size_t>& r) { f[r[1] + 7] = 0; }, false, true},
        MalformedCase{"OEM strings without their closing zeros",
                      [](std::string& f, const std::vector<size_t>&) { f.back() = 'x'; }, true, true},
        // A system record of length 2: its formatted area ends at once, and the reader goes
        // on reading strings from the bytes that follow.
        MalformedCase{"system length below 4",
                      [](std::string& f, const std::vector<size_t>& r) { f[r[1] + 1] = 2; }, false, true}),
    pit_test::NameFrom<&MalformedCase::name>());

}  // namespace
