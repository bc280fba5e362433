// The firmware contracts, held between the two sides that each define them: every tool runs
// on its board, and the call log (or the stored image) is read against the simulator's own
// definition of the contract (command bytes, detection words, service numbers, image
// offsets). A wrong constant on either side breaks the agreement and fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "lorq707/lorq707.h"
#include "nk/dmi/board_table.h"
#include "nk/nk.h"
#include "pcsim/bios.h"
#include "pcsim/boards/lorq707_board.h"
#include "pcsim/boards/nk_dmi.h"
#include "pcsim/boards/nk_flashblock.h"
#include "pcsim/boards/pelm_board.h"
#include "pcsim/devices/lan_controller.h"
#include "pcsim/field_image.h"
#include "pcsim/firmware/block_move.h"
#include "pcsim/firmware/pci_bios.h"
#include "pcsim/firmware/pelm_bios.h"
#include "pcsim/firmware/pnp_dmi.h"
#include "pcsim/firmware/tavimo_bios.h"
#include "pcsim/machine_dir.h"
#include "pcsim/show_format.h"
#include "pelm/PELM.h"
#include "tavimo/items.h"
#include "tavimo/tavimo.h"
#include "tests/support/param_name.h"
#include "tests/support/tool_run.h"
#include "tests/veltor7/veltor7_fixture.h"

namespace pcsim {
namespace {

using Kind = CallRecord::Kind;

// Runs the vendor tools on simulated boards and reads the machine's call log afterwards. The usual
// course is to build a ToolRun from a preset, enable the log, run the tool's main function, pick
// out the records of interest, and compare registers, arguments or port bytes with the simulator's
// constants; what was written is then looked up in the stored image. The log must be enabled
// before the run whose calls are examined. Calls, Ports and TavimoCalls are the filters, and they
// keep the order of the log, on which the sequence checks rely.
std::vector<CallRecord> Calls(Machine& m, Kind kind, uint16_t number) {
  std::vector<CallRecord> found;
  for (const CallRecord& r : m.log().records())
    if (r.kind == kind && r.number == number) found.push_back(r);
  return found;
}

std::string Text(std::span<const uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

// ---- nk: the soft-SMI block service

struct NkCase {
  const char* preset;
  uint16_t port;
};

void PrintTo(const NkCase& c, std::ostream* out) { *out << c.preset; }

class NkSoftSmi : public ::testing::TestWithParam<NkCase> {};

TEST_P(NkSoftSmi, CommitUsesThePortCommandSignatureAndFunctionsOfTheService) {
  pit_test::ToolRun run(GetParam().preset);
  run.machine().log().Enable();
  ASSERT_EQ(run.Run(&NkMain, {"/SN", "CONTRACT01"}), 0);

  // Gathers AH of the SMIs in the order they were raised. The exact comparison below then fixes
  // both the sequence and the number: start, second start, write, commit, with nothing repeated.
  std::vector<uint8_t> functions;
  for (const CallRecord& r : run.machine().log().records()) {
    if (r.kind != Kind::kSmi) continue;
    EXPECT_EQ(r.number, GetParam().port);
    EXPECT_EQ(r.before.al(), nk_firmware::kSmiCommand);
    EXPECT_EQ(r.before.ebx, nk_firmware::kSmiSignature);
    functions.push_back(r.before.ah());
    // ECX is checked for the write alone, where it carries the block's length.
    if (r.before.ah() == nk_firmware::kWrite) {
      EXPECT_EQ(r.before.ecx, kNkBlockSize);
    }
  }
  EXPECT_EQ(functions, (std::vector<uint8_t>{nk_firmware::kStart, nk_firmware::kStartSecond,
                                             nk_firmware::kWrite, nk_firmware::kCommit}));
  // The calls could look right and still carry the wrong data, so the serial is read back from the
  // board's image.
  EXPECT_EQ(Text(FieldBytes(run.image(kNkBlockImage), nk_block::kSerialNumber)), "CONTRACT01");
}

// The two boards take the same command and signature but listen on different ports, so the tool
// must choose the port by board.
INSTANTIATE_TEST_SUITE_P(Boards, NkSoftSmi,
                         ::testing::Values(NkCase{"nk-intel", nk_firmware::kSmiPortOther},
                                           NkCase{"nk-amd", nk_firmware::kSmiPortAmd}),
                         pit_test::NameFrom<&NkCase::preset>());

// ---- nk: the PnP BIOS SMBIOS functions of the DMI boards

// A blank UUID makes the engine's start-up write one, so both functions are called.
TEST(NkPnpDmi, GetAndSetAreCalledAtTheHeadersEntryWithItsDataSegment) {
  MachineSetup setup = PresetSetup("nk-dmi-group6");
  // Thirty-two digits are the 16 bytes of the UUID, all zero.
  setup.profile.firmware["uuid"] = std::string(32, '0');
  pit_test::ToolRun run(BuildMachine(setup, {}));
  run.machine().log().Enable();
  ASSERT_EQ(run.Run(&NkMain), 0);

  EXPECT_EQ(nk::dmi::kMakerVendorId, nk_dmi_firmware::kMakerVendor);
  int gets = 0, sets = 0;
  for (const CallRecord& r : run.machine().log().records()) {
    if (r.kind != Kind::kFarCall) continue;
    EXPECT_EQ(r.number, nk_dmi_firmware::kEntrySegment);
    EXPECT_EQ(r.offset, nk_dmi_firmware::kEntryOffset);
    // Fatal, because the function number in the first argument is read next.
    ASSERT_FALSE(r.args.empty());
    EXPECT_EQ(r.value, pnp_dmi::kSuccess) << Describe(r);
    // Far pointers as offset, then segment, into conventional memory.
    const auto conventional = [&r](size_t at) { return RealAddress(r.args[at + 1], r.args[at]) < kConventionalSize; };
    // Both calls start with the function and two far pointers in arguments 1 to 4. They differ
    // after that: a get has 7 arguments and ends with selector and data segment, a set has 8
    // because the control word comes first.
    if (r.args[0] == pnp_dmi::kGetStructure) {
      ++gets;
      ASSERT_EQ(r.args.size(), 7u);
      EXPECT_TRUE(conventional(1) && conventional(3));
      EXPECT_EQ(r.args[5], 0);  // DMI selector
      EXPECT_EQ(r.args[6], nk_dmi_firmware::kDataSegment);
    } else {
      ++sets;
      // A function that is neither get nor set ends the test here, before its arguments are read
      // by the wrong layout.
      ASSERT_EQ(r.args[0], pnp_dmi::kSetStructure);
      ASSERT_EQ(r.args.size(), 8u);
      EXPECT_TRUE(conventional(1) && conventional(3));
      EXPECT_EQ(r.args[5], pnp_dmi::kControlPerform);
      EXPECT_EQ(r.args[6], 0);
      EXPECT_EQ(r.args[7], nk_dmi_firmware::kDataSegment);
    }
  }
  EXPECT_GT(gets, 0);
  // One write is enough to replace the blank UUID; a second would mean that start-up did not
  // accept the first.
  EXPECT_EQ(sets, 1);
  for (const SmbiosStructure& s : NkDmiTable(run.machine())) {
    if (s.type() != 1) continue;
    // In a type 1 structure the UUID stands at offset 8, counted from the header, and takes 16
    // bytes, hence 8 to 24.
    EXPECT_NE(std::vector<uint8_t>(s.formatted.begin() + 8, s.formatted.begin() + 24), std::vector<uint8_t>(16, 0));
  }
}

// ---- lorq707: the two areas on INT 15h

TEST(Lorq707Int15, ReadsAndTheWriteFollowTheServiceContractAndTheAreaLayout) {
  pit_test::ToolRun run("lorq707-group-n");
  run.machine().log().Enable();
  ASSERT_EQ(run.Run(&Lorq707Main, {"--wmacid", "0A0B0C0D0E0F"}), 0);
  EXPECT_EQ(Calls(run.machine(), Kind::kInterrupt, lorq707_bios::kVector).size(), 513u);
  std::vector<uint16_t> functions;
  for (const CallRecord& r : Calls(run.machine(), Kind::kInterrupt, lorq707_bios::kVector))
    if (functions.empty() || functions.back() != r.before.ax()) functions.push_back(r.before.ax());
  EXPECT_EQ(functions, (std::vector<uint16_t>{lorq707_bios::kReadProductByte, lorq707_bios::kReadSecondByte,
                                              lorq707_bios::kWriteProductArea}));
  // The write closes the sequence, so the last record is the one whose CX must hold the last
  // index.
  EXPECT_EQ(Calls(run.machine(), Kind::kInterrupt, lorq707_bios::kVector).back().before.cx(),
            lorq707_bios::kWriteLastIndex);
  // A reference to the board's image, not a snapshot: the checks after the next two runs see what
  // those runs wrote.
  const auto& area = run.image(kLorq707ProductArea);
  EXPECT_EQ(HexBytes(FieldBytes(area, lorq707_area::kMacAddress)), "0A0B0C0D0E0F");

  ASSERT_EQ(run.Run(&Lorq707Main, {"--wserialnum", "CONTRACT01"}), 0);
  EXPECT_EQ(Text(FieldBytes(area, lorq707_area::kSerialNumber)), "CONTRACT01");
  ASSERT_EQ(run.Run(&Lorq707Main, {"--wplatformrev", "10A"}), 0);
  EXPECT_EQ(Text(FieldBytes(area, lorq707_area::kPlatformRevision)), "10A");
  // Revision 10A is below 11, so the version stays at 04.
  EXPECT_EQ(Text(FieldBytes(area, lorq707_area::kPcidVersion)), "04") << "group N allows 05 from 11 on";
}

// ---- PELM: the INT 15h product-information service

TEST(PelmInt15, DetectionReadAndWritesFollowTheServiceContract) {
  pit_test::ToolRun run("pelm-int15");
  run.machine().log().Enable();
  ASSERT_EQ(run.Run(&PelmMain, {"/T:1", "/I:11", "/w", "20240102"}), 0);

  std::vector<uint16_t> functions;
  for (const CallRecord& r : Calls(run.machine(), Kind::kInterrupt, pelm_bios::kVector)) {
    // Other BIOS services share this vector. Only calls whose AH is that of the
    // product-information service are judged.
    if (r.before.ah() != pelm_bios::kDetect >> 8) continue;
    functions.push_back(r.before.ax());
    EXPECT_FALSE(r.after.carry) << std::hex << r.before.ax();
    // Detection is a handshake: fixed words in BX and CX go in, and the answer must have its own
    // words in DX, BX and CX.
    if (r.before.ax() == pelm_bios::kDetect) {
      EXPECT_EQ(r.before.bx(), pelm_bios::kQueryBx);
      EXPECT_EQ(r.before.cx(), pelm_bios::kQueryCx);
      EXPECT_EQ(r.after.dx(), pelm_bios::kAnswerDx);
      EXPECT_EQ(r.after.bx(), pelm_bios::kAnswerBx);
      EXPECT_EQ(r.after.cx(), pelm_bios::kAnswerCx);
    } else {
      // For the service's other functions CX is the transfer length: the date's size for the
      // warranty write, the whole block otherwise.
      EXPECT_EQ(r.before.cx(), r.before.ax() == pelm_bios::kWriteWarrantyDate ? pelm_bios::kWarrantyDateBytes
                                                                              : pelm_block::kSize);
    }
  }
  // Taking the front of an empty list would be undefined, so an absent service stops the test
  // here.
  ASSERT_FALSE(functions.empty());
  EXPECT_EQ(functions.front(), pelm_bios::kDetect);
  // These must occur, in whatever order; only detection has a fixed place, at the front.
  for (uint16_t f : {pelm_bios::kReadBlock, pelm_bios::kWriteWarrantyDate, pelm_bios::kWriteBlock})
    EXPECT_NE(std::find(functions.begin(), functions.end(), f), functions.end()) << std::hex << f;

  // The block's default address is used directly as an offset into the flash image.
  const std::vector<uint8_t>& flash = run.image(kPelmFlashImage);
  const std::vector<uint8_t> block(flash.begin() + kPelmDefaultBlockAddress,
                                   flash.begin() + kPelmDefaultBlockAddress + pelm_block::kSize);
  EXPECT_EQ(Text(FieldBytes(block, pelm_block::kWarrantyStartDate)), "20240102");
}

// ---- PELM: the embedded controller and the keyboard controller

struct PortLog {
  std::vector<uint8_t> commands;  // bytes written to the EC command port
  std::vector<uint8_t> data_out;  // bytes written to the EC data port
  std::vector<uint8_t> data_in;   // bytes read from the EC data port
  std::vector<uint8_t> kbc;       // bytes written to the keyboard controller's command port
};

// Splits the log into four byte streams. Order is kept within a stream but lost between them, so a
// check across two ports cannot be made from the result.
PortLog Ports(Machine& m) {
  PortLog log;
  for (const CallRecord& r : m.log().records()) {
    if (r.kind == Kind::kOut && r.number == kEcCommandPort) log.commands.push_back(static_cast<uint8_t>(r.value));
    if (r.kind == Kind::kOut && r.number == kEcDataPort) log.data_out.push_back(static_cast<uint8_t>(r.value));
    if (r.kind == Kind::kIn && r.number == kEcDataPort) log.data_in.push_back(static_cast<uint8_t>(r.value));
    if (r.kind == Kind::kOut && r.number == kKbcCommandPort) log.kbc.push_back(static_cast<uint8_t>(r.value));
  }
  return log;
}

// The low 24 bits, highest byte first: 0B0000h becomes 0Bh 00h 00h. Bits above 23 are dropped.
std::vector<uint8_t> AddressBytes(uint32_t address) {
  return {static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)};
}

TEST(PelmEc, BlockReadAndFlashTransactionUseTheControllersCommands) {
  pit_test::ToolRun run("pelm-ec");
  run.machine().log().Enable();
  ASSERT_EQ(run.Run(&PelmMain, {"/SN", "CONTRACT02"}), 0);
  const PortLog log = Ports(run.machine());
  const std::vector<uint8_t> address = AddressBytes(kPelmDefaultBlockAddress);

  ASSERT_FALSE(log.kbc.empty());
  // The keyboard is switched off before anything else goes to that port and back on at the end, so
  // a run that left it disabled would fail.
  EXPECT_EQ(log.kbc.front(), kKbcDisableKeyboard);
  EXPECT_EQ(log.kbc.back(), kKbcEnableKeyboard);
  EXPECT_NE(std::find(log.commands.begin(), log.commands.end(), kEcMakerCode), log.commands.end());
  EXPECT_NE(std::find(log.commands.begin(), log.commands.end(), kEcStreamBlock), log.commands.end());
  // A match that starts at the beginning means the address is the prefix of the data bytes. The
  // flash transaction below sends its addresses through the command port instead, so they do not
  // show up in this stream.
  EXPECT_TRUE(std::search(log.data_out.begin(), log.data_out.end(), address.begin(), address.end()) ==
              log.data_out.begin());  // the first data bytes: the block read's address

  // DCh; 01h 20h A2 A1 A0; 02h A2 A1 A0; 256 bytes; FEh.
  const auto open = std::find(log.commands.begin(), log.commands.end(), kEcOpenFlash);
  // The checks that follow count from the opening command, so nothing can be compared without it.
  ASSERT_NE(open, log.commands.end());
  std::vector<uint8_t> head = {kEcOpenFlash, kEcFlashErase, kEcSpiSectorErase};
  head.insert(head.end(), address.begin(), address.end());
  head.push_back(kEcFlashProgram);
  head.insert(head.end(), address.begin(), address.end());
  // Open, erase with its address, program with its address, data and close: 1 + 5 + 4 + 256 + 1 =
  // 267 bytes. The head takes the first 10, the data 10 to 265, and the close command stands at
  // 266.
  constexpr size_t kTransaction = 1 + 5 + 4 + pelm_block::kSize + 1;
  // Guards the reads below, which would run past the end of a shorter stream.
  ASSERT_GE(static_cast<size_t>(log.commands.end() - open), kTransaction);
  EXPECT_TRUE(std::equal(head.begin(), head.end(), open));
  EXPECT_EQ(*(open + kTransaction - 1), kEcCloseFlash);
  // At least one acknowledge has to come back on the data port.
  EXPECT_NE(std::find(log.data_in.begin(), log.data_in.end(), kEcFlashAcknowledge), log.data_in.end());

  const std::vector<uint8_t>& flash = run.image(kPelmFlashImage);
  const std::vector<uint8_t> stored(flash.begin() + kPelmDefaultBlockAddress,
                                    flash.begin() + kPelmDefaultBlockAddress + pelm_block::kSize);
  // What was sent after the head is what the flash now holds, byte for byte.
  EXPECT_TRUE(std::equal(stored.begin(), stored.end(), open + head.size()));
  EXPECT_EQ(Text(FieldBytes(stored, pelm_block::kSerialNumber)), "CONTRACT02");
}

TEST(PelmEc, EcRamByteIdentifiesTheK417Board) {
  pit_test::ToolRun run("pelm-k417");
  run.machine().log().Enable();
  ASSERT_EQ(run.Run(&PelmMain, {"/SN"}), 0);
  const PortLog log = Ports(run.machine());
  const auto ram = std::find(log.commands.begin(), log.commands.end(), kEcReadRam);
  ASSERT_NE(ram, log.commands.end());
  EXPECT_NE(std::find(log.data_out.begin(), log.data_out.end(), kEcRamPlatformByte), log.data_out.end());
  EXPECT_EQ(run.out(), "\n Serial Number : 5CB0123456\n");  // K417 reads its block at 0Bh 00h 00h
}

// ---- PELM: PCI BIOS and block move, the generic BIOS services the board offers

TEST(PelmGenericBios, PciBiosFindsTheLanControllerAndBlockMoveCopiesSmbios) {
  pit_test::ToolRun run("pelm-int15");
  run.machine().log().Enable();
  ASSERT_EQ(run.Run(&PelmMain, {"/UUID"}), 0);

  std::vector<uint32_t> answers;  // CL of byte reads, CX of word reads
  for (const CallRecord& r : Calls(run.machine(), Kind::kInterrupt, kPciBiosVector)) {
    // Only the two configuration reads are allowed, which is why the choice between CL and CX
    // below needs no third case.
    ASSERT_TRUE(r.before.ax() == kPciReadConfigByte || r.before.ax() == kPciReadConfigWord) << std::hex << r.before.ax();
    EXPECT_FALSE(r.after.carry);
    answers.push_back(r.before.ax() == kPciReadConfigByte ? r.after.cl() : r.after.cx());
  }
  // First the bus of the LAN controller, then its I/O base. Bit 0 is set in the second because a
  // PCI base register marks I/O space that way, so the tool has to mask it off before using the
  // port.
  EXPECT_EQ(answers, (std::vector<uint32_t>{kPelmLanBus, kPelmDefaultLanIoBase | 1u}));
  const std::vector<uint8_t>& flash = run.image(kPelmFlashImage);
  const auto uuid = std::span<const uint8_t>(flash).subspan(kPelmDefaultBlockAddress + pelm_block::kUuidBytes.offset, 16);
  const StationAddress station = *ParseStationAddress(kPelmDefaultMac);
  // The station address fills the last six of the UUID's 16 bytes, 10 to 15.
  EXPECT_TRUE(std::equal(station.begin(), station.end(), uuid.begin() + 10));

  size_t moves = 0;
  for (const CallRecord& r : Calls(run.machine(), Kind::kInterrupt, kBlockMoveVector))
    if (r.before.ah() == kBlockMoveAh) {
      EXPECT_FALSE(r.after.carry);
      ++moves;
    }
  // At least one copy must have been made, or the carry check in the loop would have tested
  // nothing.
  EXPECT_GT(moves, 0u);
}

// ---- Tavimo: the item services on INT 15h

// Every call the run made to the board's item services, by AX.
std::vector<CallRecord> TavimoCalls(Machine& m, uint16_t ax) {
  // Matches the whole of AX, so services that share AH but differ in AL stay apart.
  std::vector<CallRecord> found;
  for (const CallRecord& r : Calls(m, Kind::kInterrupt, tavimo_bios::kVector))
    if (r.before.ax() == ax) found.push_back(r);
  return found;
}

TEST(TavimoInt15, GetsFollowTheServiceContracts) {
  pit_test::ToolRun run("tavimo-mpm");
  run.machine().log().Enable();
  ASSERT_EQ(run.Run(&TavimoMain, {"-d"}), 0);
  Machine& m = run.machine();

  ASSERT_EQ(TavimoCalls(m, tavimo_bios::kBoardId).size(), 1u);
  EXPECT_EQ(TavimoCalls(m, tavimo_bios::kBoardId)[0].after.bx(), 0x1B04);
  const auto serial = TavimoCalls(m, tavimo_bios::kSerialGet);
  ASSERT_EQ(serial.size(), 1u);
  // The get passes zero in BX and the guard word in DI.
  EXPECT_EQ(serial[0].before.bx(), 0);
  EXPECT_EQ(serial[0].before.di(), tavimo_bios::kGuardWord);
  EXPECT_FALSE(serial[0].after.carry);
  const auto model = TavimoCalls(m, tavimo_bios::kModelGet);
  ASSERT_EQ(model.size(), 1u);
  // Both register pairs must point to the same buffer on entry. They are compared as physical
  // addresses, since different segment and offset pairs can name one place. On return ES:DI has
  // moved to the board's own text.
  EXPECT_EQ(RealAddress(model[0].before.ds, model[0].before.si()), RealAddress(model[0].before.es, model[0].before.di()));
  EXPECT_EQ(RealAddress(model[0].after.es, model[0].after.di()),
            RealAddress(tavimo_bios::kModelTextSegment, tavimo_bios::kModelTextOffset));

  std::vector<uint16_t> selectors;  // E845h gets, in the order of the show-all sequence
  for (const CallRecord& r : TavimoCalls(m, tavimo_bios::kSwitchItem)) {
    // Switch items are checked in BL alone, because BH carries the value; the text items below use
    // the whole of BX.
    EXPECT_EQ(r.before.bl(), tavimo_bios::kGet);
    selectors.push_back(r.before.cx());
  }
  // Equality of the lists also rules out a get that is repeated or added.
  EXPECT_EQ(selectors, (std::vector<uint16_t>{tavimo_bios::kUuid, tavimo_bios::kRiziZizide, tavimo_bios::kDareRova,
                                              tavimo_bios::kComputrace}));
  std::vector<uint16_t> texts;
  for (const CallRecord& r : TavimoCalls(m, tavimo_bios::kTextItem)) {
    EXPECT_EQ(r.before.bx(), tavimo_bios::kGet);
    texts.push_back(r.before.cx());
  }
  EXPECT_EQ(texts, (std::vector<uint16_t>{tavimo_bios::kCtNumber, tavimo_bios::kConfigId}));
  EXPECT_EQ(TavimoCalls(m, tavimo_bios::kSku).size(), 1u);
  EXPECT_EQ(TavimoCalls(m, tavimo_bios::kAssetTagGet).size(), 1u);
  EXPECT_NE(run.out().find("Computrace state = Not Hidden\n"), std::string::npos);  // BH = state 1
}

TEST(TavimoInt15, OnOffSetsCarryTheValueInBh) {
  pit_test::ToolRun run("tavimo-mpm");
  run.machine().log().Enable();
  ASSERT_EQ(run.Run(&TavimoMain, {"-f0"}), 0);
  ASSERT_EQ(run.Run(&TavimoMain, {"-x"}), 0);
  const auto sets = TavimoCalls(run.machine(), tavimo_bios::kSwitchItem);
  // Both runs share one log, so the sets stand in the order of the runs: factory mode first, then
  // the UUID.
  ASSERT_EQ(sets.size(), 2u);
  // BH is the 0 of "-f0" and BL the set code.
  EXPECT_EQ(sets[0].before.bx(), 0x0000 | tavimo_bios::kSet);
  EXPECT_EQ(sets[0].before.cx(), tavimo_bios::kFactoryMode);
  EXPECT_EQ(sets[1].before.bl(), tavimo_bios::kSet);
  EXPECT_EQ(sets[1].before.cx(), tavimo_bios::kUuid);
  EXPECT_EQ(FieldBytes(run.image(tavimo_items::kImage), tavimo_items::kFactoryMode)[0], 0);
  // The UUID set leaves a pending mark in the image.
  EXPECT_EQ(FieldBytes(run.image(tavimo_items::kImage), tavimo_items::kUuidResetPending)[0], 1);
}

// The serial set's images as the BIOS sees them, with the interrupt flag at each call.
struct SerialCall {
  // Holds a copy of the bytes taken during the call, as the tool's buffer may be reused for the
  // next image.
  std::vector<uint8_t> image;
  bool interrupts_on;
};

TEST(TavimoInt15, SerialSetSendsTheLongImageThenTheShortOneWithInterruptsOff) {
  pit_test::ToolRun run("tavimo-sku");
  Machine& m = run.machine();
  std::vector<SerialCall> calls;
  // In front of the board's own function: refuse the long image, take the short one.
  BiosInterrupt(m, tavimo_bios::kVector).Function(tavimo_bios::kSerialSet, [&](pit::Regs& r) {
    // The long size is read for both calls. In the second, the bytes beyond the short image are
    // not part of it, and the checks below stop at the image's own size.
    std::vector<uint8_t> image(tavimo_bios::kSerialLongImage);
    m.memory().Read(RealAddress(r.ds, r.si()), image.data(), static_cast<uint32_t>(image.size()));
    calls.push_back({image, m.interrupts_enabled()});
    EXPECT_EQ(r.bx(), 0);
    EXPECT_EQ(r.di(), tavimo_bios::kGuardWord);
    // Odd calls are refused with the long-image status and even ones succeed, so the first attempt
    // already goes through both forms.
    return calls.size() % 2 == 1 ? BiosFailure(tavimo_bios::kStatusLongImage) : kBiosDone;
  });
  m.log().Enable();
  tavimo::TavimoState state(run.platform());
  const uint64_t start = m.clock().nanoseconds();
  // Called directly and not through the tool's main function, so the log holds nothing but this
  // set.
  EXPECT_EQ(tavimo::SetSerialNumber(state, "5CG12345AB  "), 0);

  ASSERT_EQ(calls.size(), 2u);  // one attempt: the long image refused, the short one taken
  const std::vector<uint8_t> text = {'5', 'C', 'G', '1', '2', '3', '4', '5', 'A', 'B'};
  // Both images have the same layout: the length, the text, zeros, and the checksum in the last
  // byte. Only the total size differs.
  for (const auto& [call, size] : {std::pair{calls[0], tavimo_bios::kSerialLongImage},
                                   std::pair{calls[1], tavimo_bios::kSerialShortImage}}) {
    EXPECT_FALSE(call.interrupts_on);
    EXPECT_EQ(call.image[0], 10);  // trailing blanks removed
    EXPECT_TRUE(std::equal(text.begin(), text.end(), call.image.begin() + 1));
    // With ten characters the text ends at byte 10, so the zeros run from 11 to the byte before
    // the checksum.
    EXPECT_TRUE(std::all_of(call.image.begin() + 11, call.image.begin() + size - 1, [](uint8_t b) { return b == 0; }));
    uint8_t sum = 0;
    // Adds the bytes before the last one, modulo 256; the length byte is included.
    for (uint32_t i = 0; i + 1 < size; ++i) sum = static_cast<uint8_t>(sum + call.image[i]);
    EXPECT_EQ(call.image[size - 1], sum);
  }
  // cli, the call, sti around each of the two calls; 6 ms counted on port 61h before each.
  std::vector<Kind> around;
  for (const CallRecord& r : m.log().records())
    if (r.kind == Kind::kInterruptsOff || r.kind == Kind::kInterruptsOn || r.kind == Kind::kInterrupt)
      around.push_back(r.kind);
  // Interrupts must come back on between the two calls and not just at the end, so the pause
  // before the second is not spent with them off.
  EXPECT_EQ(around, (std::vector<Kind>{Kind::kInterruptsOff, Kind::kInterrupt, Kind::kInterruptsOn,
                                       Kind::kInterruptsOff, Kind::kInterrupt, Kind::kInterruptsOn}));
  EXPECT_TRUE(m.interrupts_enabled());
  // Two pauses of 6 ms are 12,000,000 ns. One percent is allowed for the rounding of the counted
  // pause, so at least 11,880,000 ns must have passed on the simulated clock.
  EXPECT_GE(m.clock().nanoseconds() - start, 2 * tavimo::kSerialSetPauseMs * 1'000'000ull * 99 / 100);
}

TEST(TavimoInt15, SerialSetOnTheBoardTakesTheShortImageWhenTheLongOneIsRefused) {
  MachineSetup setup = FindPreset("tavimo-sku")->make();
  // Here the board's own handler does the refusing, so the fallback is tested together with what
  // ends up stored.
  setup.profile.firmware["long_serial_refused"] = true;
  pit_test::ToolRun run(BuildMachine(std::move(setup), {}));
  tavimo::TavimoState state(run.platform());
  EXPECT_EQ(tavimo::SetSerialNumber(state, "SHORT1234567890XYZ"), 0);  // 18 characters: 16 in the short image
  const auto& image = run.image(tavimo_items::kImage);
  // The stored length is that of the shortened text. The field is cut to the same 16 characters
  // below, so the comparison does not depend on what follows them.
  EXPECT_EQ(FieldBytes(image, tavimo_items::kSerialLength)[0], 16);
  EXPECT_EQ(Text(FieldBytes(image, tavimo_items::kSerial).first(16)), "SHORT1234567890X");
}

// ---- Veltor7: the branding records and the descriptor, read back by the board's decoder

TEST(Veltor7Flash, RecordsAndMasterWordsStandWhereTheBoardReadsThem) {
  auto machine = MachineFromPreset("veltor7");
  ASSERT_EQ(veltor7_test::RunOn(*machine, {}).status, 0u);
  std::ostringstream shown;
  FindFamily(kVeltor7Board)->show(*machine, shown);
  for (const char* line : {"FLMSTR1 0a0b0000\n", "FLMSTR2 0c0d0000\n", "FLMSTR3 08080118\n", "commit flag 01\n",
                           "record at 401: id 000a, 4 bytes: 25 10 24 00\n", "record at 40d: id 6001, 1 bytes: 02\n",
                           "record at 416: id 6002, 1 bytes: 01\n"})
    EXPECT_NE(shown.str().find(line), std::string::npos) << line << shown.str();
}

}  // namespace
}  // namespace pcsim
