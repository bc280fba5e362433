// The simulated lorq707 board on its own: the INT 15h services over the two areas, the
// commit of a write into the machine directory, the signature in the BIOS ROM, the BIOS
// keyboard buffer, the options that refuse bad values, and `pcsim show`.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "pcsim/boards/lorq707_board.h"
#include "pcsim/firmware/bios_keyboard.h"
#include "pcsim/inspect.h"
#include "pcsim/machine_dir.h"
#include "tests/support/tool_run.h"

namespace pcsim {
namespace {

namespace bios = lorq707_bios;

// Builds a machine in memory from a preset, with no directory behind it. The option is put into
// the firmware profile before the build, so a value the board refuses throws from this call. An
// empty option name leaves the preset as it is.
std::unique_ptr<Machine> Board(const std::string& preset, const std::string& option = "",
                               nlohmann::json value = nullptr) {
  MachineSetup setup = Lorq707MachineSetup(Lorq707Preset(preset));
  if (!option.empty()) setup.profile.firmware[option] = value;
  return BuildMachine(std::move(setup), {});
}

// The index goes in through DX and the byte comes back in BL. The carry check sits here, so each
// read in the tests also proves that the service reported success.
uint8_t ReadByte(Machine& m, uint16_t function, uint16_t index) {
  pit::Regs r;
  r.set_ax(function);
  r.set_dx(index);
  m.Interrupt(bios::kVector, r);
  EXPECT_FALSE(r.carry);
  return r.bl();
}

// 256 bytes placed in conventional memory and handed to 5F04h.
void Write(Machine& m, const std::vector<uint8_t>& image) {
  // The copy below is bounded by the image alone, so an image may not exceed these 256 bytes.
  pit::DosBuffer b = m.AllocateDos(256);
  std::copy(image.begin(), image.end(), b.data);
  pit::Regs r;
  r.set_ax(bios::kWriteProductArea);
  r.set_bx(b.address.segment);
  // The service takes the buffer as segment in BX and offset in EDI, and the index of the last
  // byte, not a count, in CX.
  r.edi = b.address.offset;
  r.set_cx(bios::kWriteLastIndex);
  m.Interrupt(bios::kVector, r);
}

TEST(Lorq707Board, ReadServicesGiveOneByteOfTheirAreaInBl) {
  auto m = Board("lorq707-group-q");
  const auto& product = m->storage().Image(kLorq707ProductArea);
  const auto& second = m->storage().Image(kLorq707SecondArea);
  // 0 and 0xFF are the two ends of a 256-byte area, so an off-by-one in the index shows here.
  for (uint16_t i : {0, 0x20, 0x89, 0xFF}) {
    EXPECT_EQ(ReadByte(*m, bios::kReadProductByte, i), product[i]);
    EXPECT_EQ(ReadByte(*m, bios::kReadSecondByte, i), second[i]);
  }
  EXPECT_EQ(ReadByte(*m, bios::kReadSecondByte, 0), 0x20) << "the Warranty Start Date of group Q";
  EXPECT_EQ(ReadByte(*m, bios::kReadProductByte, 0x100), 0xFF) << "an index past the area";
}

TEST(Lorq707Board, AWriteIsCommittedToTheMachineDirectoryAtOnce) {
  pit_test::TempDir dir;
  CreateMachineDirectory(dir.path() / "m", "lorq707-group-n");
  std::vector<uint8_t> image(256, 0x5A);
  {
    // The scope ends this machine before the directory is opened again: a second opening while it
    // lives would be refused.
    auto m = OpenMachine(dir.path() / "m");
    Write(*m, image);
    EXPECT_EQ(pit_test::StoredImage(dir.path() / "m", kLorq707ProductArea), image) << "before the run ends";
  }
  auto again = OpenMachine(dir.path() / "m");
  EXPECT_EQ(std::vector<uint8_t>(again->storage().Image(kLorq707ProductArea)), image);
}

TEST(Lorq707Board, AnIgnoringWriteServiceKeepsTheArea) {
  auto m = Board("lorq707-group-n", "write_ignored", true);
  // Held as a vector of its own, so the write cannot change both sides of the comparison.
  const std::vector<uint8_t> before = m->storage().Image(kLorq707ProductArea);
  Write(*m, std::vector<uint8_t>(256, 0));
  EXPECT_EQ(m->storage().Image(kLorq707ProductArea), before);
}

TEST(Lorq707Board, SignatureSitsAtFFFC0hPaddedWithZeros) {
  for (const auto& [preset, bytes] : std::vector<std::pair<std::string, std::string>>{
           {"lorq707-group-m", std::string("35D", 3)}, {"lorq707-group-r-prefix", std::string("38Z", 3)}}) {
    auto m = Board(preset);
    char at[3];
    m->ReadPhysical(bios::kSignatureAddress, at, 3);
    EXPECT_EQ(std::string(at, 3), bytes);
  }
  auto two = Board("lorq707-group-r", "board_signature", "38");
  char at[3];
  two->ReadPhysical(bios::kSignatureAddress, at, 3);
  EXPECT_EQ(std::string(at, 3), std::string("38\0", 3));
}

TEST(Lorq707Board, TypedAheadKeysWaitInTheBiosBufferUntilInt16hTakesThem) {
  auto m = Board("lorq707-group-n", "typed_ahead", "ab");
  EXPECT_EQ(PendingKeystrokes(*m), 2u);
  // The third read finds the buffer empty and must return with AX 0 instead of waiting for a key.
  // The first two also show AH as 0, with no scan code beside the character.
  for (uint16_t expected : {uint16_t{'a'}, uint16_t{'b'}, uint16_t{0}}) {
    pit::Regs r;
    r.set_ah(kReadKeystroke);
    m->Interrupt(kKeyboardVector, r);
    EXPECT_EQ(r.ax(), expected);
  }
  EXPECT_EQ(PendingKeystrokes(*m), 0u);
}

TEST(Lorq707Board, OptionsOutOfRangeAreRefusedWhenTheMachineIsBuilt) {
  EXPECT_THROW(Board("lorq707-group-n", "board_signature", ""), MachineError);
  EXPECT_THROW(Board("lorq707-group-n", "board_signature", "3601"), MachineError);
  // The BIOS ring has 16 slots and keeps one free to tell full from empty, so 15 keys are the most
  // it can hold.
  EXPECT_THROW(Board("lorq707-group-n", "typed_ahead", std::string(16, 'k')), MachineError);
  EXPECT_THROW(Board("lorq707-group-n", "timer2_stalled", 3), MachineError);
}

TEST(Lorq707Board, ShowDecodesBothAreas) {
  auto m = Board("lorq707-group-m");
  std::ostringstream out;
  ShowMachine(*m, out);
  const std::string text = out.str();
  // Each entry is searched for as a fragment, so column spacing counts. The last one spans a line
  // break to tie the date to the heading of the second area.
  for (const char* line : {"Board signature: \"35D\"", "Serial Number                     \"5CB0217QX4\"",
                           "as spaced form (70h-82h)        \"2 Y7X4 AA 3H T0 AK1\"",
                           "Platform Revision                 \"120\"", "MAC Address                       001F16A2B3C4",
                           "Second area (INT 15h 5F05h):\n  Warranty Start Date               00000000"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
}

}  // namespace
}  // namespace pcsim
