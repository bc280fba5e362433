// The nk DMI boards: the PnP BIOS SMBIOS functions called as a real-mode caller would (the
// arguments of the C declaration, buffers in conventional memory), their statuses, the DMI
// pool they commit to, the table dmidecode reads, and tables imported from dmidecode dumps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pcsim/boards/nk_dmi.h"
#include "pcsim/firmware/pnp_dmi.h"
#include "pcsim/firmware/smbios.h"
#include "pcsim/little_endian.h"
#include "pcsim/machine.h"
#include "pcsim/machine_dir.h"
#include "pcsim/machine_error.h"
#include "tests/e2e/process.h"
#include "tests/support/param_name.h"
#include "tests/support/tool_run.h"

namespace pcsim {
namespace {

using namespace nk_dmi_firmware;
using Bytes = std::vector<uint8_t>;

// Debian's dmidecode (scripts/packages.txt).
constexpr char kDmidecode[] = "/usr/sbin/dmidecode";

// Standard output and standard error of a program run in `dir`.
std::string Output(const pit_test::TempDir& dir, const std::string& program, const std::vector<std::string>& args) {
  // Both streams are joined so that a test can look for a tool's error text and its normal output
  // in the same way.
  const pit_test::ProcessResult r = pit_test::RunProcess(program, args, dir.path());
  return r.out + r.err;
}

// Options are laid over the preset's firmware profile before the build, so an unacceptable value
// throws MachineError from here.
std::unique_ptr<Machine> Board(const std::string& preset, const nlohmann::json& options = nlohmann::json::object()) {
  MachineSetup setup = PresetSetup(preset);
  for (const auto& [name, value] : options.items()) setup.profile.firmware[name] = value;
  return BuildMachine(std::move(setup), {});
}

// A caller of the PnP entry with its buffers in conventional memory.
class Caller {
 public:
  // The buffers are taken from the machine's DOS arena and never freed here; they last as long as
  // the machine does, provided no new run is started on it.
  explicit Caller(Machine& m)
      : m_(m), number_(m.AllocateDos(2)), buffer_(m.AllocateDos(1024)), request_(m.AllocateDos(512)),
        work_(m.AllocateDos(256)) {}

  // The number is passed both ways: the structure wanted goes in, and what the firmware leaves in
  // the buffer comes out, which after a success is the next number or FFFFh after the last. It is
  // read back on failure too, so tests can see that it stayed unchanged.
  uint16_t Get(uint16_t& number, uint16_t selector = kDataSegment) {
    Put16(number_.data, number);
    // Arguments follow the C declaration, and each far pointer is two words with the offset before
    // the segment.
    const uint16_t args[] = {pnp_dmi::kGetStructure, number_.address.offset, number_.address.segment,
                             buffer_.address.offset, buffer_.address.segment, 0, selector};
    const uint16_t status = m_.FarCall({kEntrySegment, kEntryOffset}, args, 7);
    number = Get16(number_.data);
    return status;
  }
  // The firmware does not report a length, so the caller supplies it; n may be at most the 1024
  // bytes of the buffer.
  Bytes Fetched(size_t n) const { return Bytes(buffer_.data, buffer_.data + n); }

  // A set request to the structure of `handle` as the table has it now.
  uint16_t Set(uint16_t handle, uint8_t command, uint8_t offset, uint32_t value, const Bytes& data = {},
               uint16_t control = pnp_dmi::kControlPerform, uint32_t mask = 0) {
    const SmbiosStructure* s = nullptr;
    // Read afresh for each request, since an earlier set may have changed the structure. The
    // pointer s refers into this local table, so the table has to live until the request is filled
    // in.
    const std::vector<SmbiosStructure> table = NkDmiTable(m_);
    for (const SmbiosStructure& t : table)
      if (t.handle() == handle) s = &t;
    uint8_t* r = request_.data;
    // The request is laid out by hand: command at 0, field offset at 1, mask at 2, value at 6,
    // data length at 10, then type, formatted length and handle, with the data from 16 on. The
    // buffer of 512 bytes leaves room for 496 bytes of data.
    r[0] = command;
    r[1] = offset;
    // Bits set in the mask keep their old value and the new value is ORed in, so the default mask
    // of 0 replaces the field completely.
    Put32(r + 2, mask);
    Put32(r + 6, value);
    Put16(r + 10, static_cast<uint16_t>(data.size()));
    // A handle that is not in the table still produces a request, with type and length 0. That
    // lets the tests see the status of the firmware for it.
    r[12] = s ? s->type() : 0;
    r[13] = s ? static_cast<uint8_t>(s->formatted.size()) : 0;
    Put16(r + 14, handle);
    std::copy(data.begin(), data.end(), r + 16);
    const uint16_t args[] = {pnp_dmi::kSetStructure, request_.address.offset, request_.address.segment,
                             work_.address.offset,   work_.address.segment,   control, 0, kDataSegment};
    return m_.FarCall({kEntrySegment, kEntryOffset}, args, 8);
  }

 private:
  Machine& m_;
  pit::DosBuffer number_, buffer_, request_, work_;
};

Bytes Text(const std::string& s) {
  Bytes b(s.begin(), s.end());
  // The firmware expects the string with its closing zero, and the data length counts it. The
  // tests for a missing zero therefore build their bytes directly.
  b.push_back(0);
  return b;
}

// Gives the first structure of the type as a reference into the table passed in. With a temporary
// table it is valid only until the end of the full expression, so callers use it in place and do
// not keep it.
const SmbiosStructure& OfType(const std::vector<SmbiosStructure>& table, uint8_t type) {
  for (const SmbiosStructure& s : table)
    if (s.type() == type) return s;
  throw std::runtime_error("no such structure");
}

TEST(NkDmiBios, GetWalksTheTableByNumberUpToFFFFh) {
  auto m = Board("nk-dmi-group6");
  Caller pnp(*m);
  const std::vector<SmbiosStructure> table = NkDmiTable(*m);
  uint16_t number = 0;
  for (const SmbiosStructure& s : table) {
    // Saved for the failure messages, because Get overwrites number with the next one.
    const uint16_t asked = number;
    ASSERT_EQ(pnp.Get(number), pnp_dmi::kSuccess) << asked;
    // The expected length covers the formatted area and the strings, so a structure whose strings
    // were cut off would fail.
    EXPECT_EQ(pnp.Fetched(s.Bytes().size()), s.Bytes()) << asked;
  }
  EXPECT_EQ(number, pnp_dmi::kLastStructure);
  number = 9;
  EXPECT_EQ(pnp.Get(number), pnp_dmi::kInvalidHandle);
  // A failed call must not move the number on, or a caller walking the table would lose its place.
  EXPECT_EQ(number, 9);
  number = 0;
  EXPECT_EQ(pnp.Get(number, 0xF000), pnp_dmi::kBadParameter);  // not the header's data segment
  // One word is enough here: the function number decides the answer, and no further argument may
  // be needed before it is refused.
  const uint16_t unknown[] = {0x50};
  EXPECT_EQ(m->FarCall({kEntrySegment, kEntryOffset}, unknown, 1), pnp_dmi::kUnknownFunction);
}

// One request and its outcome, run against a new machine each time. The handle, command, offset,
// value and data go into the request as they are; the rest says what has to come back and which
// part of the structure to look at.
struct SetCase {
  const char* name;
  bool older;  // an older-layout firmware
  uint16_t handle;
  // In the cases here 0 sets a byte, 2 a double word, 5 a string and 6 a block.
  uint8_t command;
  // Counted from the start of the structure, header included. For OEM strings the current layout
  // takes 4 plus the string number, so 8 means string 4.
  uint8_t offset;
  uint32_t value;
  Bytes data;
  uint16_t status;
  // The structure afterwards: the byte at `checked` of its formatted area, or its string n.
  int checked;  // offset, or -n for string n; 0 when nothing changes
  uint32_t expected;
  std::string expectedString;
};

// Shown in the test list in place of the row's bytes.
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class NkDmiSet : public ::testing::TestWithParam<SetCase> {};

TEST_P(NkDmiSet, ChangesWhatTheRequestNamesOrAnswersItsStatus) {
  const SetCase& c = GetParam();
  auto m = Board(c.older ? "nk-dmi-group1" : "nk-dmi-group6");
  const std::vector<SmbiosStructure> before = NkDmiTable(*m);
  Caller pnp(*m);
  EXPECT_EQ(pnp.Set(c.handle, c.command, c.offset, c.value, c.data), c.status);
  const std::vector<SmbiosStructure> after = NkDmiTable(*m);
  if (c.checked == 0) {
    // A refused request must leave the whole table byte for byte as it was, not just the field
    // that it named.
    EXPECT_EQ(SmbiosTableOf(after).bytes, SmbiosTableOf(before).bytes);
    return;
  }
  // Indexing by handle works because the handles in the preset tables equal the positions, and no
  // request here adds or removes a structure.
  const SmbiosStructure& s = after[c.handle];
  // A numeric case can look at the far end of what was written. The double word 11223344h at
  // offset 14 is stored low byte first, so offset 17 holds 11h; a 16-byte block at offset 8 ends
  // at 23.
  if (c.checked > 0)
    EXPECT_EQ(s.formatted[static_cast<size_t>(c.checked)], c.expected);
  else
    EXPECT_EQ(s.String(static_cast<uint8_t>(-c.checked)), c.expectedString);
}

// Handles of the preset tables: 0 BIOS, 1 system, 2 base board, 3 chassis, 4 OEM strings.
INSTANTIATE_TEST_SUITE_P(
    Requests, NkDmiSet,
    ::testing::Values(
        SetCase{"chassis byte", false, 3, 0, 13, 0x2A, {}, 0, 13, 0x2A, ""},
        SetCase{"BIOS double word", false, 0, 2, 14, 0x11223344, {}, 0, 17, 0x11, ""},
        SetCase{"string grows", false, 1, 5, 7, 0, Text("CND006Q7X1-LONGER"), 0, -4, 0, "CND006Q7X1-LONGER"},
        SetCase{"string shrinks", false, 1, 5, 5, 0, Text("X"), 0, -2, 0, "X"},
        SetCase{"empty field gets a string", false, 3, 5, 8, 0, Text("ASSET-1"), 0, 8, 2, ""},
        SetCase{"UUID block", false, 1, 6, 8, 0, Bytes(16, 0xAB), 0, 23, 0xAB, ""},
        SetCase{"OEM string 4 by field offset 8", false, 4, 5, 8, 0, Text("KTW1 X"), 0, -4, 0, "KTW1 X"},
        SetCase{"OEM string 6 appended", false, 4, 5, 10, 0, Text("sixth"), 0, 4, 6, ""},
        SetCase{"handle bytes", false, 3, 0, 2, 0, {}, pnp_dmi::kBadParameter, 0, 0, ""},
        SetCase{"past the formatted area", false, 3, 2, 18, 0, {}, pnp_dmi::kBadParameter, 0, 0, ""},
        SetCase{"string number field as a byte", false, 1, 0, 7, 1, {}, pnp_dmi::kReadOnly, 0, 0, ""},
        SetCase{"OEM count on the current layout", false, 4, 0, 4, 4, {}, pnp_dmi::kReadOnly, 0, 0, ""},
        SetCase{"string number beyond the strings", false, 4, 5, 12, 0, Text("x"), pnp_dmi::kBadParameter, 0, 0, ""},
        SetCase{"empty string", false, 1, 5, 7, 0, Text(""), pnp_dmi::kBadParameter, 0, 0, ""},
        SetCase{"string without its zero", false, 1, 5, 7, 0, Bytes{'A', 'B'}, pnp_dmi::kBadParameter, 0, 0, ""},
        SetCase{"add structure", false, 3, 3, 0, 0, {}, pnp_dmi::kInvalidSubfunction, 0, 0, ""},
        SetCase{"no such handle", false, 9, 0, 13, 0, {}, pnp_dmi::kInvalidHandle, 0, 0, ""},
        SetCase{"older: OEM count", true, 4, 0, 4, 3, {}, 0, 4, 3, ""},
        SetCase{"older: the last OEM string", true, 4, 5, 4, 0, Text("000"), 0, -5, 0, "000"},
        SetCase{"older: field offset 8", true, 4, 5, 8, 0, Text("KTW1 X"), pnp_dmi::kBadParameter, 0, 0, ""},
        SetCase{"older: chassis byte", true, 3, 0, 13, 0x29, {}, pnp_dmi::kReadOnly, 0, 0, ""},
        SetCase{"older: chassis double word", true, 3, 2, 13, 0x01020329, {}, 0, 13, 0x29, ""}),
    pit_test::NameFrom<&SetCase::name>());

TEST(NkDmiBios, TheMaskKeepsBitsAndControl0OnlyValidates) {
  auto m = Board("nk-dmi-group6");
  Caller pnp(*m);
  const Bytes before = SmbiosTableOf(NkDmiTable(*m)).bytes;
  // With control 0 the request is checked and answered as a success but nothing is stored. Both
  // the table and the pool are compared, since a change could reach one without the other.
  EXPECT_EQ(pnp.Set(3, 0, 13, 0x2A, {}, 0), pnp_dmi::kSuccess);
  EXPECT_EQ(SmbiosTableOf(NkDmiTable(*m)).bytes, before);
  EXPECT_TRUE(PoolErased(m->storage().Image(kNkDmiPoolImage)));
  ASSERT_EQ(pnp.Set(3, 0, 13, 0x05, {}, 1, 0xF0), pnp_dmi::kSuccess);  // 0Ch AND F0h OR 05h
  EXPECT_EQ(OfType(NkDmiTable(*m), 3).formatted[13], 0x05);
}

TEST(NkDmiBios, ARefusingFirmwareAnswersItsStatusAndKeepsTheTable) {
  auto m = Board("nk-dmi-group6", {{"refuse_sets_status", 0x91}});
  Caller pnp(*m);
  // The request itself is one that a normal firmware accepts, so the status can only come from the
  // option.
  EXPECT_EQ(pnp.Set(1, 5, 7, 0, Text("NEWSERIAL1")), 0x91);
  // An erased pool means that no table was ever committed.
  EXPECT_TRUE(PoolErased(m->storage().Image(kNkDmiPoolImage)));
}

// An accepted set writes the whole table into the pool, the next machine serves it, and the
// table in memory is the one dmidecode reads.
TEST(NkDmiBios, AnAcceptedSetReachesThePoolTheNextRunAndDmidecode) {
  pit_test::TempDir dir;
  const std::string machine = dir.File("m");
  CreateMachineDirectory(machine, "nk-dmi-group6");
  {
    // The scope closes the first machine, so what the second one serves has to come from the
    // directory and not from memory.
    auto m = OpenMachine(machine);
    Caller pnp(*m);
    ASSERT_EQ(pnp.Set(1, 5, 7, 0, Text("SERIAL-FROM-52H")), pnp_dmi::kSuccess);
  }
  auto m = OpenMachine(machine);
  EXPECT_FALSE(PoolErased(m->storage().Image(kNkDmiPoolImage)));
  EXPECT_EQ(OfType(NkDmiTable(*m), 1).String(4), "SERIAL-FROM-52H");
  Caller pnp(*m);
  uint16_t number = 1;
  ASSERT_EQ(pnp.Get(number), 0);
  // The structure has grown with the new serial number, so its size is taken from the present
  // table.
  const Bytes fetched = pnp.Fetched(OfType(NkDmiTable(*m), 1).Bytes().size());
  EXPECT_EQ(fetched, OfType(NkDmiTable(*m), 1).Bytes());

  const std::string dump = dir.File("g6.dump");
  WriteSmbiosDump(*m, dump);
  const std::string out = Output(dir, kDmidecode, {"--from-dump", dump});
  // The tab before and the line break after tie the match to one whole field of the system
  // structure.
  EXPECT_NE(out.find("\tSerial Number: SERIAL-FROM-52H\n"), std::string::npos) << out;
  // A string in another structure is checked as well: the commit rewrites the whole table, and
  // moving the structures after the longer one must not damage them.
  EXPECT_NE(out.find("\tString 4: KTW1 0586110001240C10101320100\n"), std::string::npos) << out;
  // "nknown" lacks its first letter to match the word with either case.
  for (const char* complaint : {"Invalid", "Wrong", "nknown", "BAD INDEX"})
    EXPECT_EQ(out.find(complaint), std::string::npos) << complaint << "\n" << out;
}

// The journal takes the bytes of the pool a set changed, not the pool's 4 KiB each time.
TEST(NkDmiBios, ASetCommitsOnlyThePoolBytesItChanges) {
  pit_test::TempDir dir;
  const std::string machine = dir.File("m");
  const std::string journal = machine + "/commit.journal";
  CreateMachineDirectory(machine, "nk-dmi-group6");
  auto m = OpenMachine(machine);
  Caller pnp(*m);
  ASSERT_EQ(pnp.Set(1, 5, 7, 0, Text("SERIAL-0001")), pnp_dmi::kSuccess);  // the table into the erased pool
  const uintmax_t first = std::filesystem::file_size(journal);
  ASSERT_EQ(pnp.Set(1, 5, 7, 0, Text("SERIAL-0002")), pnp_dmi::kSuccess);
  const uintmax_t second = std::filesystem::file_size(journal);
  EXPECT_GT(second, first);
  EXPECT_LT(second - first, 128u);
  ASSERT_EQ(pnp.Set(1, 5, 7, 0, Text("SERIAL-0002")), pnp_dmi::kSuccess);
  EXPECT_EQ(std::filesystem::file_size(journal), second);  // nothing changed, nothing written
  m.reset();
  EXPECT_EQ(OfType(NkDmiTable(*OpenMachine(machine)), 1).String(4), "SERIAL-0002");
}

TEST(NkDmiBoard, APoolThatHoldsNoTableIsADamagedMachine) {
  MachineSetup setup = PresetSetup("nk-dmi-group6");
  Bytes& pool = setup.images[kNkDmiPoolImage].bytes();
  std::fill(pool.begin(), pool.begin() + 40, 0x01);  // type 1, length 1: shorter than a header
  EXPECT_THROW(BuildMachine(setup, {}), MachineError);
  setup.images[kNkDmiPoolImage] = Bytes(64, 0xFF);  // erased, but too small for the table
  EXPECT_THROW(BuildMachine(setup, {}), MachineError);
}

TEST(NkDmiBoard, ThePnpHeaderIsFoundByItsSignatureAndAddsUpToZero) {
  auto m = Board("nk-dmi-group6", {{"pnp_header_address", 0xF5550}});
  Bytes header(pnp_dmi::kHeaderLength);
  // Read through physical memory, the way a caller scanning the BIOS area would find it.
  m->ReadPhysical(0xF5550, header.data(), pnp_dmi::kHeaderLength);
  EXPECT_EQ(std::string(header.begin(), header.begin() + 4), "$PnP");
  uint8_t sum = 0;
  // The checksum byte is chosen so that all bytes of the header add up to 0 modulo 256; the cast
  // keeps the sum in one byte.
  for (const uint8_t b : header) sum = static_cast<uint8_t>(sum + b);
  EXPECT_EQ(sum, 0);
  EXPECT_EQ(Get16(&header[pnp_dmi::kHeaderEntrySegment]), kEntrySegment);
  EXPECT_EQ(Get16(&header[pnp_dmi::kHeaderEntryOffset]), kEntryOffset);
  EXPECT_EQ(Get16(&header[pnp_dmi::kHeaderDataSegment]), kDataSegment);
  // Callers look for the signature on 16-byte boundaries, so a header at an address ending in 1
  // would never be found.
  EXPECT_THROW(Board("nk-dmi-group6", {{"pnp_header_address", 0xF5551}}), MachineError);
  // This address is aligned, but the header has 21h bytes: from FFFE0h it would end one byte
  // beyond the ROM.
  EXPECT_THROW(Board("nk-dmi-group6", {{"pnp_header_address", 0xFFFE0}}), MachineError);
}

TEST(NkDmiBoard, ThePciHostBridgeNamesVendorAndBoard) {
  auto m = Board("nk-dmi-group3");
  // Register 2Ch of device 0 holds the subsystem vendor in its low half and the subsystem ID in
  // its high half, hence the two 16-bit reads.
  m->Out32(0xCF8, 0x8000002C);
  EXPECT_EQ(m->In16(0xCFC), kMakerVendor);
  EXPECT_EQ(m->In16(0xCFE), 0x5030);
}

// ---- import-smbios

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  // Written with an explicit length, since a table contains zero bytes throughout.
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A dmidecode dump of an SMBIOS 3 table: "_SM3_" at 0, the table at 20h.
Bytes Sm3Dump(const Bytes& table) {
  constexpr size_t kTableAt = 0x20;
  Bytes dump(kTableAt + table.size(), 0);
  std::copy_n("_SM3_", 5, dump.begin());
  dump[6] = 0x18;
  // The size at 0Ch and the address at 10h are little-endian. The address field is 64 bits wide;
  // its upper half stays zero from the initial fill.
  Put32(&dump[0x0C], static_cast<uint32_t>(table.size()));
  Put32(&dump[0x10], kTableAt);
  std::copy(table.begin(), table.end(), dump.begin() + kTableAt);
  return dump;
}

TEST(ImportSmbios, AMachineServesTheTableOfTheDump) {
  pit_test::TempDir dir;
  // A table from another notebook: group 6's with a serial of its own.
  auto other = Board("nk-dmi-group6", {{"serial_number", "5CB1234XYZ"}});
  const std::string sm2 = dir.File("sm2.bin"), sm3 = dir.File("sm3.bin");
  WriteSmbiosDump(*other, sm2);
  // The bytes as the source machine has them, used both to build the second dump and as the
  // expected result for the two forms.
  const Bytes table = SmbiosTableOf(NkDmiTable(*other)).bytes;
  WriteFile(sm3, Sm3Dump(table));
  for (const std::string& dump : {sm2, sm3}) {
    SCOPED_TRACE(dump);
    // The preset is group 9 while the dump comes from group 6, so a machine that ignored the dump
    // would show a different table.
    auto m = BuildMachine(NkDmiImportSmbios(PresetSetup("nk-dmi-group9"), dump), {});
    EXPECT_EQ(SmbiosTableOf(NkDmiTable(*m)).bytes, table);
    // The import replaces the table alone: the board ID still comes from the preset.
    EXPECT_EQ(m->profile().firmware["board_id"], 0x5090);
  }
}

TEST(ImportSmbios, AnOemStructureTooShortForItsCountTakesNoString) {
  pit_test::TempDir dir;
  std::vector<SmbiosStructure> table = NkDmiTable(*Board("nk-dmi-group6"));
  SmbiosStructure& oem = table[4];
  ASSERT_EQ(oem.type(), 11);
  oem.formatted.resize(4);  // the header alone: no count byte
  oem.formatted[1] = 4;
  const std::string dump = dir.File("short-oem.bin");
  WriteFile(dump, Sm3Dump(SmbiosTableOf(table).bytes));
  auto m = BuildMachine(NkDmiImportSmbios(PresetSetup("nk-dmi-group6"), dump), {});
  Caller pnp(*m);
  EXPECT_EQ(pnp.Set(4, 5, 8, 0, Text("KTW1 X")), pnp_dmi::kBadParameter);
  EXPECT_EQ(SmbiosTableOf(NkDmiTable(*m)).bytes, SmbiosTableOf(table).bytes);
}

TEST(ImportSmbios, RefusesWhatIsNoDumpOrNoNkDmiPreset) {
  pit_test::TempDir dir;
  const std::string junk = dir.File("junk.bin");
  // Long enough to hold an entry point, so it is the absent signature and not the length that
  // makes it no dump.
  WriteFile(junk, Bytes(100, 'x'));
  EXPECT_THROW(NkDmiImportSmbios(PresetSetup("nk-dmi-group6"), junk), MachineError);
  EXPECT_THROW(NkDmiImportSmbios(PresetSetup("nk-dmi-group6"), dir.File("missing.bin")), MachineError);
  const std::string cut = dir.File("cut.bin");
  WriteFile(cut, Sm3Dump(Bytes{1, 27, 0, 0}));  // a structure that runs past the table
  EXPECT_THROW(NkDmiImportSmbios(PresetSetup("nk-dmi-group6"), cut), MachineError);
  // A dump that imports well elsewhere, so in the last check the preset is the one thing left to
  // refuse.
  auto other = Board("nk-dmi-group6");
  const std::string good = dir.File("good.bin");
  WriteSmbiosDump(*other, good);
  EXPECT_THROW(NkDmiImportSmbios(PresetSetup("nk-intel"), good), MachineError);
}

TEST(ImportSmbios, PcsimImportSmbiosMakesTheMachineDirectory) {
  pit_test::TempDir dir;
  const std::string source = dir.File("source"), copy = dir.File("copy"), dump = dir.File("t.bin");
  // The first two steps use ASSERT because the later ones need their files; going on without them
  // would only add misleading failures.
  ASSERT_EQ(Output(dir, PCSIM_BIN, {"new", "nk-dmi-group2", source}), "created " + source + " from preset nk-dmi-group2\n");
  ASSERT_EQ(Output(dir, PCSIM_BIN, {"export-smbios", source, dump}), "wrote " + dump + "\n");
  EXPECT_EQ(Output(dir, PCSIM_BIN, {"import-smbios", "nk-dmi-group2", dump, copy}),
            "created " + copy + " from preset nk-dmi-group2 and " + dump + "\n");
  // The copy is shown by a separate process, so the table it reports must have been stored in the
  // directory by the import.
  const std::string shown = Output(dir, PCSIM_BIN, {"show", copy});
  EXPECT_NE(shown.find(" of 4096 bytes hold the table"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Platform Revision (chassis)     200"), std::string::npos) << shown;
  // The dump is the good one from above and the target is unused, so the refusal has to be about
  // the board of the preset.
  EXPECT_NE(Output(dir, PCSIM_BIN, {"import-smbios", "pelm-quorin", dump, dir.File("x")}).find("has nothing for import-smbios"),
            std::string::npos);
}

}  // namespace
}  // namespace pcsim
