// The DMI engine's access layer on the simulated nk-dmi boards: discovery, the walk, the
// item map's reads and merged writes, OEM strings and the count protocol, the UUID and CT
// start-up work, and tables a firmware should not hold.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "nk/dmi/board_rules.h"
#include "nk/dmi/item_access.h"
#include "nk/dmi/pnp_bios.h"
#include "nk/dmi/startup.h"
#include "nk/dmi/structures.h"
#include "pcsim/boards/nk_dmi.h"
#include "pcsim/machine_dir.h"
#include "pcsim/firmware/pnp_dmi.h"
#include "tests/nk/dmi_bench.h"
#include "tests/support/param_name.h"

namespace {

using namespace nk::dmi;
using dmi_test::Bench;
using dmi_test::Board;
using pcsim::SmbiosStructure;

// A Text without characters may hold a null pointer, which std::string must not be given. Such a
// Text must have length 0, as the empty literal has nothing to copy.
std::string Str(Text t) { return std::string(t.chars ? t.chars : "", t.length); }

// Firmware options are read when the machine is built, so this belongs inside the setup callback
// given to Board.
void SetOption(pcsim::MachineSetup& s, const char* name, const nlohmann::json& value) {
  s.profile.firmware[name] = value;
}

// ---- discovery

struct DiscoveryCase {
  // The name becomes part of the test's name. With header false no header is placed, so the
  // address in that case has no effect on the result.
  const char* name;
  bool header;
  uint32_t address;
  bool found;
  const char* out;
};

// Shown in the test list in place of the row's bytes.
void PrintTo(const DiscoveryCase& c, std::ostream* os) { *os << c.name; }

class Discovery : public ::testing::TestWithParam<DiscoveryCase> {};

TEST_P(Discovery, FindsTheHeaderOnAnyParagraphOrSaysThereIsNone) {
  const DiscoveryCase& c = GetParam();
  Bench b(Board("nk-dmi-group6", [&](pcsim::MachineSetup& s) {
    SetOption(s, "pnp_header", c.header);
    SetOption(s, "pnp_header_address", c.address);
  }));
  // Discovery is tested alone, without the rest of the start-up. The buffers have to be taken
  // first.
  ASSERT_TRUE(TakeBuffers(b.state));
  EXPECT_EQ(DiscoverPnp(b.state), c.found);
  EXPECT_EQ(b.run.out(), c.out);
  // The entry point and data selector are taken from the header, so they are compared only where
  // one exists.
  if (c.found) {
    EXPECT_EQ(b.state.pnpEntry.segment, pcsim::nk_dmi_firmware::kEntrySegment);
    EXPECT_EQ(b.state.pnpEntry.offset, pcsim::nk_dmi_firmware::kEntryOffset);
    EXPECT_EQ(b.state.biosDataSelector, pcsim::nk_dmi_firmware::kDataSegment);
  }
}

// The addresses cover both ends of the scan. The PnP header is 21h bytes long: from FFFD0h it ends
// below 1 MB, but from FFFE0h it would run one byte past it.
INSTANTIATE_TEST_SUITE_P(
    Headers, Discovery,
    ::testing::Values(DiscoveryCase{"first paragraph F0000h", true, 0xF0000, true, ""},
                      DiscoveryCase{"default F0A20h", true, 0xF0A20, true, ""},
                      DiscoveryCase{"last paragraph FFFD0h", true, 0xFFFD0, true, ""},
                      DiscoveryCase{"none", false, 0xF0A20, false, "This BIOS does not support DMI function..."}),
    pit_test::NameFrom<&DiscoveryCase::name>());

// ---- the walk

// A table of the preset with structures put in after the chassis (before the OEM strings).
std::unique_ptr<pcsim::Machine> WithExtraStructures(const std::vector<uint8_t>& types) {
  return Board("nk-dmi-group6", [&](pcsim::MachineSetup& s) {
    // A machine is built from the unchanged setup only to obtain its table. The altered table is
    // then put into the setup for the machine that the test uses.
    std::vector<SmbiosStructure> table = pcsim::NkDmiTable(*pcsim::BuildMachine(s, {}));
    // The first four structures are the BIOS, system, board and chassis. The additions go behind
    // them and before the preset's OEM strings, so an added type 11 is met first.
    std::vector<SmbiosStructure> changed(table.begin(), table.begin() + 4);
    for (const uint8_t type : types) {
      const SmbiosStructure* like = nullptr;
      for (const SmbiosStructure& t : table)
        if (t.type() == type) like = &t;
      // An added structure is a copy of the preset's last one of that type. A type the preset
      // lacks becomes a bare four-byte header without strings.
      SmbiosStructure extra = like ? *like : SmbiosStructure{{type, 4, 0, 0}, {}};
      // The copy would otherwise be identical to the original, and a test could not tell which of
      // the two was recorded.
      if (type == 11) extra.strings[0] = "second OEM strings";
      changed.push_back(extra);
    }
    changed.insert(changed.end(), table.begin() + 4, table.end());
    // Inserting shifts the later structures, so the low handle byte is set again to match each
    // position. Tables of up to 256 structures keep distinct handles this way.
    for (size_t i = 0; i < changed.size(); ++i) changed[i].formatted[2] = static_cast<uint8_t>(i);
    dmi_test::PutTable(s, changed);
  });
}

TEST(Walk, RecordsTheFiveStructuresByTheNumberTheyWereFetchedWith) {
  Bench b("nk-dmi-group6");
  b.Start();
  // These are the formatted lengths alone, without the strings. The last is 5 because the OEM
  // strings structure has only its four-byte header and the count.
  const uint8_t lengths[] = {24, 27, 15, 21, 5};
  for (size_t k = 0; k < kStructureKinds; ++k) {
    EXPECT_TRUE(b.state.records[k].found);
    EXPECT_EQ(b.state.records[k].number, k);
    EXPECT_EQ(b.state.records[k].type, kStructureTypes[k]);
    EXPECT_EQ(b.state.records[k].length, lengths[k]);
  }
}

TEST(Walk, KeepsTheLastOfTypes0To3AndTheFirstOemStrings) {
  // The table now holds chassis at 3 and 4 and OEM strings at 5 and 6. Taking the last chassis
  // gives 4 and the first OEM strings gives 5.
  Bench b(WithExtraStructures({3, 11}));
  b.Start();
  EXPECT_EQ(b.state.Record(Structure::kChassis).number, 4);
  EXPECT_EQ(b.state.Record(Structure::kOemStrings).number, 5);
  EXPECT_EQ(Str(GetOemString(b.state, 1)), "second OEM strings");
}

TEST(Walk, StopsBeforeNumber30) {
  for (const int inactive : {25, 26}) {
    SCOPED_TRACE(inactive);
    Bench b(Board("nk-dmi-group6", [&](pcsim::MachineSetup& s) { SetOption(s, "inactive_structures", inactive); }));
    b.Start();
    // Start has already walked the table once. The counter is cleared so that only the walk below
    // is measured.
    b.firmware.gets = 0;
    WalkStructures(b.state);
    // The OEM strings stand at number 4 + inactive: 29 is fetched, 30 is not.
    EXPECT_EQ(b.state.Record(Structure::kOemStrings).found, inactive == 25);
    EXPECT_EQ(b.firmware.gets, 30);
  }
}

// The stub's next number is 5 after each fetch, so a limit on the number alone would never be
// reached. The walk must also limit how many fetches it makes.
TEST(Walk, AFirmwareWhoseNumbersDoNotAdvanceCannotHoldIt) {
  Bench b("nk-dmi-group6");
  ASSERT_TRUE(TakeBuffers(b.state));
  // Discovery fills in pnpEntry, which the replacement entry is registered under. Start is not
  // called, so no earlier fetches are in the count.
  ASSERT_TRUE(DiscoverPnp(b.state));
  // An entry that answers every get with the same next number.
  b.run.machine().RegisterFarEntry(b.state.pnpEntry, [&](std::span<const uint16_t>) {
    // The answer looks like a valid structure, type 1 with length 27, and the call reports
    // success. Only the repeated number is wrong.
    b.state.structureBuffer.data[0] = 1;
    b.state.structureBuffer.data[1] = 27;
    b.state.structureNumber.data[0] = 5;
    return uint16_t{0};
  });
  WalkStructures(b.state);
  EXPECT_EQ(b.firmware.gets, 30);
}

// ---- reads and merged writes

TEST(ItemReads, StringsByTheirFieldAndTheTextAfterTheMarks) {
  // GetString goes through a field of the structure that holds a string number, counted from 1,
  // while GetOemString is given the number itself. Number 0, a number beyond the last string and a
  // missing mark all give an empty text, not an error.
  Bench b("nk-dmi-group6");
  b.Start();
  EXPECT_EQ(Str(GetString(b.state, kSerialNumberItem)), "CND006Q7X1");
  EXPECT_EQ(Str(GetString(b.state, kNotebookModelItem)), "Pit Notebook 6520s");
  EXPECT_EQ(Str(GetString(b.state, kSkuNumberItem)), "FK519EA#ABA");
  EXPECT_EQ(Str(GetString(b.state, kCtNumberItem)), "PB0F8KX1A401KP");
  EXPECT_EQ(Str(GetString(b.state, kAssetTagItem)), "");  // string number 0
  EXPECT_EQ(Str(TextAfter(GetOemString(b.state, kPcidOemString), kPcidMark)), "0586110001240C10101320100");
  EXPECT_EQ(Str(TextAfter(GetOemString(b.state, kCtoOemString), kCtoMark)), "ABA");
  EXPECT_EQ(Str(TextAfter(GetOemString(b.state, 1), kCtoMark)), "");  // no "#"
  EXPECT_EQ(Str(GetOemString(b.state, 6)), "");                       // beyond the strings
}

// Each case names an item, the value to store and the request expected from it. Command and field
// offset describe the firmware call, which may cover more bytes than the item.
struct BitsCase {
  const char* name;
  BitsItem item;
  uint8_t value;
  BitsWrite how;
  uint8_t command;      // of the request
  uint8_t fieldOffset;  // of the request
};

// Shown in the test list in place of the row's bytes.
void PrintTo(const BitsCase& c, std::ostream* os) { *os << c.name; }

class ItemWrites : public ::testing::TestWithParam<BitsCase> {};

// Every write carries all bits of its field: only the item's bits change.
TEST_P(ItemWrites, MergeTheItemsBitsIntoTheFieldAsRead) {
  const BitsCase& c = GetParam();
  // The first letter of the name selects the board, and the comparison is case-sensitive. "ODD"
  // and "OS SKU" therefore run on the current layout. A new case must start with a small "o" only
  // if it belongs to the older one.
  const bool older = c.name[0] == 'o';
  Bench b(older ? "nk-dmi-group1" : "nk-dmi-group6");
  b.Start();
  const uint8_t type = kStructureTypes[static_cast<size_t>(c.item.structure)];
  // Taken before the write, so the expected bytes keep the neighbours' bits as the firmware held
  // them.
  std::vector<uint8_t> expected = b.Formatted(type);
  // The item's own bits are cleared and the shifted value put in. The second mask keeps a value
  // that is too wide from spilling into the bits next to it.
  expected[c.item.offset] = static_cast<uint8_t>((expected[c.item.offset] & ~c.item.Bits()) |
                                                 ((c.value << c.item.shift) & c.item.Bits()));
  ASSERT_EQ(WriteBits(b.state, c.item, c.value, c.how), 0);
  EXPECT_EQ(b.Formatted(type), expected);
  // The merge must take a single request. A second one would mean a moment in which the field
  // holds a half-changed value.
  ASSERT_EQ(b.firmware.sets.size(), 1u);
  const dmi_test::SetCall& set = b.firmware.sets[0];
  EXPECT_EQ(set.command, c.command);
  EXPECT_EQ(set.fieldOffset, c.fieldOffset);
  EXPECT_EQ(set.changeMask, 0u);
  EXPECT_EQ(set.control, 1);
  EXPECT_EQ(set.type, type);
  // The request addresses the structure by the number recorded during the walk, so a write depends
  // on Start having found it.
  EXPECT_EQ(set.handle, b.state.Record(c.item.structure).number);
  const uint32_t width = c.command == kDwordChanged ? 4 : 1;
  uint32_t value = 0;
  // The bytes are joined lowest first, as they lie in memory. For a dword this includes three
  // bytes that may belong to other items, and all must carry their present values.
  for (uint32_t i = 0; i < width; ++i) value |= uint32_t{expected[c.fieldOffset + i]} << (8 * i);
  EXPECT_EQ(set.changeValue, value);
}

// On the current layout a chassis item is written as the one byte that holds it. On the older
// layout the same items go out as the dword at 13, which covers offsets 13 to 16: GPS at 16 is
// then its top byte. BIOS items use the dword at 14 throughout.
INSTANTIATE_TEST_SUITE_P(
    Items, ItemWrites,
    ::testing::Values(
        BitsCase{"wallpaper", kWallpaperItem, 0x2A, BitsWrite::kChassisByLayout, kByteChanged, 13},
        BitsCase{"burning", kBurningItem, 2, BitsWrite::kChassisByLayout, kByteChanged, 14},
        BitsCase{"image debug", kImageDebugItem, 1, BitsWrite::kChassisByLayout, kByteChanged, 14},
        BitsCase{"OS SKU", kOsSkuItem, 1, BitsWrite::kChassisByLayout, kByteChanged, 15},
        BitsCase{"keyboard", kKeyboardTypeItem, 1, BitsWrite::kChassisByLayout, kByteChanged, 15},
        BitsCase{"UNDP", kUndpItem, 4, BitsWrite::kChassisByLayout, kByteChanged, 15},
        BitsCase{"antenna", kAntennaItem, 0, BitsWrite::kChassisByLayout, kByteChanged, 16},
        BitsCase{"GPS", kGpsItem, 1, BitsWrite::kChassisByLayout, kByteChanged, 16},
        BitsCase{"ODD", kOddItem, 6, BitsWrite::kBiosDword, kDwordChanged, 14},
        BitsCase{"Win 7", kWin7Item, 4, BitsWrite::kBiosDword, kDwordChanged, 14},
        BitsCase{"Image ID", kImageIdItem, 3, BitsWrite::kBiosDword, kDwordChanged, 14},
        BitsCase{"Zoomdeck", kZoomdeckItem, 5, BitsWrite::kBiosDword, kDwordChanged, 14},
        BitsCase{"Lumaplex", kLumaplexItem, 2, BitsWrite::kBiosDword, kDwordChanged, 14},
        BitsCase{"Channel ID", kChannelIdItem, 0x1B, BitsWrite::kBiosDword, kDwordChanged, 14},
        BitsCase{"older layout wallpaper", kWallpaperItem, 0x29, BitsWrite::kChassisByLayout, kDwordChanged, 13},
        BitsCase{"older layout keyboard", kKeyboardTypeItem, 1, BitsWrite::kChassisByLayout, kDwordChanged, 13},
        BitsCase{"older layout GPS", kGpsItem, 1, BitsWrite::kChassisByLayout, kDwordChanged, 13}),
    pit_test::NameFrom<&BitsCase::name>());

// ---- OEM strings

// One set call as a row expects it; a field left empty is not looked at.
struct ExpectedSet {
  std::optional<uint8_t> command;
  std::optional<uint8_t> fieldOffset;
  std::optional<uint32_t> changeValue;
  bool carriesTheString = false;
};

struct OemStringCase {
  const char* what;
  const char* preset;
  std::vector<ExpectedSet> sets;
  const char* revisionString;     // OEM string 5 afterwards; nullptr: not looked at
  std::optional<uint8_t> count;   // the OEM-strings count afterwards
};

// A current-layout board addresses string n at field offset 4 + n; an older-layout one goes
// through the count protocol (count 2, the string at the base offset, count 5 again).
TEST(OemStrings, WrittenByTheLayoutsProtocol) {
  const OemStringCase cases[] = {
      {"current layout: string n at field offset 4 + n", "nk-dmi-group6",
       {{kStringChanged, 6, std::nullopt, true}}, nullptr, std::nullopt},
      {"older layout: the count protocol", "nk-dmi-group1",
       {{kByteChanged, kOemStringCountOffset, 2u}, {kStringChanged, kOemStringFieldBase}, {std::nullopt, std::nullopt, 5u}},
       "100", 5},
  };
  for (const OemStringCase& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b(c.preset);
    b.Start();
    const uint8_t data[] = "LOC#XYZ";
    ASSERT_EQ(WriteOemString(b.state, kCtoOemString, data, sizeof data), 0);
    ASSERT_EQ(b.firmware.sets.size(), c.sets.size());
    for (size_t i = 0; i < c.sets.size(); ++i) {
      const ExpectedSet& e = c.sets[i];
      const dmi_test::SetCall& set = b.firmware.sets[i];
      SCOPED_TRACE(i);
      if (e.command) {
        EXPECT_EQ(set.command, *e.command);
      }
      if (e.fieldOffset) {
        EXPECT_EQ(set.fieldOffset, *e.fieldOffset);
      }
      if (e.changeValue) {
        EXPECT_EQ(set.changeValue, *e.changeValue);
      }
      if (e.carriesTheString) {
        EXPECT_EQ(set.data, std::vector<uint8_t>(data, data + sizeof data));
      }
    }
    EXPECT_EQ(b.OemString(2), "LOC#XYZ");
    if (c.revisionString) {
      EXPECT_EQ(b.OemString(5), c.revisionString);
    }
    if (c.count) {
      EXPECT_EQ(b.Formatted(11)[kOemStringCountOffset], *c.count);
    }
  }
}

TEST(OemStrings, AnOlderLayoutCountThatIsRefusedStopsTheProtocolBeforeTheStringWrite) {
  // A current-layout firmware on an older-layout board: the count byte is read-only there.
  Bench b(Board("nk-dmi-group1", [](pcsim::MachineSetup& s) { SetOption(s, "older_layout_firmware", false); }));
  b.Start();
  const uint8_t data[] = "LOC#XYZ";
  // The firmware's own refusal code is handed back to the caller. One request in the log means
  // that neither the string write nor the restoring of the count was tried.
  EXPECT_EQ(WriteOemString(b.state, kCtoOemString, data, sizeof data), pcsim::pnp_dmi::kReadOnly);
  EXPECT_EQ(b.firmware.sets.size(), 1u);
  EXPECT_EQ(b.OemString(2), "LOC#ABA");
}

// ---- start-up work

struct UuidCase {
  const char* uuid;
  bool replaced;
};

// Only the first two bytes decide. "1234" followed by zeros is kept, while "12" or "0034" followed
// by zeros is replaced, because one zero among the two is enough.
TEST(StartUpUuidFill, ReplacesAUuidWhoseFirstOrSecondByteIsZero) {
  for (const UuidCase c : {UuidCase{"00000000000000000000000000000000", true},
                           UuidCase{"12000000000000000000000000000000", true},
                           UuidCase{"00340000000000000000000000000000", true},
                           UuidCase{"12340000000000000000000000000000", false}}) {
    SCOPED_TRACE(c.uuid);
    Bench b(Board("nk-dmi-group6", [&](pcsim::MachineSetup& s) { SetOption(s, "uuid", c.uuid); }));
    b.Start();
    // Saved before the fill, since the bytes are generated and can only be shown to differ from
    // the old ones.
    const std::vector<uint8_t> before = b.Formatted(1);
    StartUpUuidFill(b.state);
    EXPECT_EQ(b.firmware.sets.size(), c.replaced ? 1u : 0u);
    if (!c.replaced) continue;
    const dmi_test::SetCall& set = b.firmware.sets[0];
    EXPECT_EQ(set.command, kBlockChanged);
    EXPECT_EQ(set.fieldOffset, kUuidOffset);
    // The same 16 bytes must be found in the structure at offsets 8 to 23, which shows that the
    // request was stored whole and in the same order.
    ASSERT_EQ(set.data.size(), size_t{kUuidBytes});
    const std::vector<uint8_t> after = b.Formatted(1);
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + 8, after.begin() + 24), set.data);
    EXPECT_NE(after, before);
  }
}

// The spaced form is 19 characters. Without its five spaces 14 remain, the length of the plain
// form, and the request holds 15 bytes with the terminator. The last text is one character short,
// so it is left as it is, spaces included.
TEST(StartUpCtTidyUp, TheSpacedFormLosesItsFiveSpaces) {
  for (const char* ct : {"C AAAA RR SS WW XXX", "PB0F8KX1A401KP", "C AAAA RR SS WW XX"}) {
    SCOPED_TRACE(ct);
    Bench b(Board("nk-dmi-group6", [&](pcsim::MachineSetup& s) { SetOption(s, "ct_number", ct); }));
    b.Start();
    StartUpCtTidyUp(b.state);
    const bool spaced = std::string(ct).size() == 19;
    // A number that needs no change must cause no write at all, not a write of the same text.
    ASSERT_EQ(b.firmware.sets.size(), spaced ? 1u : 0u);
    EXPECT_EQ(b.String(2, 7), spaced ? "CAAAARRSSWWXXX" : ct);
    if (spaced) {
      EXPECT_EQ(b.firmware.sets[0].data.size(), 15u);
    }
  }
}

// ---- tables a firmware should not hold

// A system structure whose strings run far past the 256-byte buffer, and whose serial
// number field names a string that is not there.
std::vector<SmbiosStructure> Malformed(pcsim::MachineSetup& s) {
  std::vector<SmbiosStructure> table = pcsim::NkDmiTable(*pcsim::BuildMachine(s, {}));
  SmbiosStructure& system = table[1];
  // The formatted part takes 27 bytes, so 229 bytes of the buffer remain for strings. The 300
  // characters overrun that, and neither the end of this string nor any later string is inside the
  // buffer.
  system.strings[0] = std::string(300, 'M');  // the manufacturer, string 1
  system.formatted[7] = 9;                    // the serial number: string 9 of 5
  return table;
}

TEST(MalformedTables, ReadsStayInsideTheBufferAndFindNoString) {
  Bench b(Board("nk-dmi-group6", [](pcsim::MachineSetup& s) { dmi_test::PutTable(s, Malformed(s)); }));
  b.Start();
  // A copy of the request buffer before the reads, compared at the end. Storing past the structure
  // buffer could change it.
  const std::vector<uint8_t> request(b.state.setRequest.data, b.state.setRequest.data + b.state.setRequest.size);
  EXPECT_EQ(Str(GetString(b.state, kSerialNumberItem)), "");
  // Every string after the long one lies past the buffer's end.
  EXPECT_EQ(Str(GetString(b.state, kNotebookModelItem)), "");
  // This call names no structure, so it works on the one that the GetString before it left in the
  // buffer. The order of these lines matters.
  EXPECT_EQ(Str(StructureString(b.state, 1)), "");  // runs to the buffer's end unterminated
  // No end of the strings can be found, so the length to save is held to the buffer's size.
  EXPECT_EQ(StructureSaveLength(b.state), kStructureBufferSize);
  // The engine's other buffers are untouched by the firmware's longer copy.
  EXPECT_EQ(std::vector<uint8_t>(b.state.setRequest.data, b.state.setRequest.data + b.state.setRequest.size),
            request);
}

// With all five strings empty the board has no OEM strings structure, so the walk records none.
// Reads give an empty text, and the write returns the invalid-handle code without calling the
// firmware, because there is no structure number to send.
TEST(MalformedTables, WithoutOemStringsNothingIsReadOrWrittenThere) {
  Bench b(Board("nk-dmi-group6", [](pcsim::MachineSetup& s) {
    for (int n = 1; n <= 5; ++n) SetOption(s, ("oem_string_" + std::to_string(n)).c_str(), "");
  }));
  b.Start();
  EXPECT_FALSE(b.state.Record(Structure::kOemStrings).found);
  EXPECT_EQ(Str(GetOemString(b.state, kPcidOemString)), "");
  const uint8_t data[] = "LOC#XYZ";
  EXPECT_EQ(WriteOemString(b.state, kCtoOemString, data, sizeof data), kDmiInvalidHandle);
  EXPECT_TRUE(b.firmware.sets.empty());
}

}  // namespace
