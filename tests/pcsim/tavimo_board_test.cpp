// The simulated Tavimo board on its own: its INT 15h services called with raw registers
// (serial images and their checksums, the guard word, the UUID reset at the next power-on,
// failing services, the factory-mode lock, where the model text is left) and `pcsim show`.
#include "pcsim/boards/tavimo_board.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "pcsim/field_image.h"
#include "pcsim/firmware/tavimo_bios.h"
#include "pcsim/inspect.h"
#include "pcsim/machine_dir.h"
#include "tests/support/param_name.h"
#include "tests/support/tool_run.h"

namespace pcsim {
namespace {

namespace bios = tavimo_bios;
namespace items = tavimo_items;

// Builds Tavimo machines from named presets, drives their INT 15h services as a DOS program would,
// and checks the registers, the caller's buffer and the stored image. Board makes a machine from a
// preset with firmware options laid over it. Int15 performs one call on that machine, with Ax and
// SerialImage supplying registers and payload, and StoredSerial reads the result from storage,
// past the services. The UUID test goes through a machine directory instead, because it has to
// open the same machine several times. The last test compares the printed view with the preset's
// values.
std::unique_ptr<Machine> Board(const std::string& preset, const nlohmann::json& options = nlohmann::json::object()) {
  MachineSetup setup = FindPreset(preset)->make();
  for (const auto& [name, value] : options.items()) setup.profile.firmware[name] = value;
  return BuildMachine(std::move(setup), {});
}

// One INT 15h call with `bytes` in a DS:SI buffer of `size` bytes; the buffer comes back.
struct Call {
  pit::Regs regs;
  std::vector<uint8_t> buffer;
};
Call Int15(Machine& m, pit::Regs regs, std::vector<uint8_t> bytes = {}, uint32_t size = 0) {
  // A size of zero means the buffer is just as long as the payload; with no payload either, no
  // buffer is allocated and DS:SI stay as the caller set them. A size without a payload gives the
  // service room for its answer. A nonzero size must not be smaller than the payload, since the
  // copy below is bounded by the payload alone.
  if (size == 0) size = static_cast<uint32_t>(bytes.size());
  Call call;
  pit::DosBuffer buffer{};
  if (size != 0) {
    buffer = m.AllocateDos(size);
    std::copy(bytes.begin(), bytes.end(), buffer.data);
    regs.ds = buffer.address.segment;
    regs.set_si(buffer.address.offset);
  }
  // The answer comes back in regs, so regs is copied into the result only after the call.
  m.Interrupt(bios::kVector, regs);
  call.regs = regs;
  if (size != 0) {
    // The contents are copied out before the DOS memory is released, so the returned Call does not
    // depend on it.
    call.buffer.assign(buffer.data, buffer.data + size);
    m.FreeDos(buffer);
  }
  return call;
}

// For the switch and text items BX carries the operation and CX the item; DI is used for the guard
// word of the serial set. DS and SI are left to Int15, which fills them in when there is a buffer.
pit::Regs Ax(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t di = 0) {
  pit::Regs r;
  r.set_ax(ax);
  r.set_bx(bx);
  r.set_cx(cx);
  r.set_di(di);
  return r;
}

// A serial image: length, text padded with zeros, the low byte of the sum of all before it.
std::vector<uint8_t> SerialImage(const std::string& text, size_t size, int checksumError = 0) {
  std::vector<uint8_t> image(size, 0);
  // The text has to leave the last byte free for the checksum, so size must be at least the text
  // length plus 2.
  image[0] = static_cast<uint8_t>(text.size());
  std::memcpy(&image[1], text.data(), text.size());
  uint8_t sum = 0;
  for (size_t i = 0; i + 1 < size; ++i) sum = static_cast<uint8_t>(sum + image[i]);
  // For "5CG1234XYZ" the length byte and the characters add up to 670, so 158 (9Eh) is stored. The
  // padding is zero and adds nothing, so the 18-byte and the 34-byte image end in the same value;
  // a checksumError of 1 stores 159.
  image[size - 1] = static_cast<uint8_t>(sum + checksumError);
  return image;
}

std::string StoredSerial(Machine& m) {
  const auto& image = m.storage().Image(items::kImage);
  const auto text = FieldBytes(image, items::kSerial);
  // The stored length byte, not a terminator, decides where the text ends, so a wrong length fails
  // the comparison as well as wrong characters.
  return std::string(text.begin(), text.begin() + FieldBytes(image, items::kSerialLength)[0]);
}

struct SerialCase {
  const char* name;
  size_t image_size;
  int checksum_error;
  uint16_t guard;
  bool long_refused;
  uint8_t status;  // 0: taken
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name when a case fails,
// instead of the raw bytes of the struct.
void PrintTo(const SerialCase& c, std::ostream* out) { *out << c.name; }

class TavimoSerialSet : public ::testing::TestWithParam<SerialCase> {};

TEST_P(TavimoSerialSet, TakesACheckedImageWithTheGuardWord) {
  const SerialCase& c = GetParam();
  auto m = Board("tavimo-sku", {{"long_serial_refused", c.long_refused}});
  // The buffer has kSerialLongImage bytes in every row, so the allocation does not tell the board
  // whether it got the short or the long form.
  const Call call = Int15(*m, Ax(bios::kSerialSet, 0, 0, c.guard), SerialImage("5CG1234XYZ", c.image_size, c.checksum_error),
                          bios::kSerialLongImage);
  EXPECT_EQ(call.regs.carry, c.status != 0);
  EXPECT_EQ(call.regs.ah(), c.status);
  // A refusal must also leave storage alone: the preset's own number has to be there still,
  // whatever the status says.
  EXPECT_EQ(StoredSerial(*m), c.status == 0 ? "5CG1234XYZ" : "CNU0123ABC");
}

// Both forms are taken first, then each refusal is provoked by a single change to the accepted
// long image. The last row shows that the option refuses only the long form.
INSTANTIATE_TEST_SUITE_P(
    Images, TavimoSerialSet,
    ::testing::Values(SerialCase{"long image", 34, 0, bios::kGuardWord, false, 0},
                      SerialCase{"short image", 18, 0, bios::kGuardWord, false, 0},
                      SerialCase{"long image with a wrong checksum", 34, 1, bios::kGuardWord, false, bios::kStatusBadImage},
                      SerialCase{"without the guard word", 34, 0, 0x1234, false, bios::kStatusGuardWord},
                      SerialCase{"long image refused by option", 34, 0, bios::kGuardWord, true, bios::kStatusLongImage},
                      SerialCase{"short image while long ones are refused", 18, 0, bios::kGuardWord, true, 0}),
    pit_test::NameFrom<&SerialCase::name>());

TEST(TavimoBoard, UuidResetGivesANewUuidAtTheNextPowerOnOnly) {
  pit_test::TempDir dir;
  const auto path = dir.path() / "machine";
  CreateMachineDirectory(path, "tavimo-known-uuid");
  std::vector<uint8_t> before;
  {
    // The machine is destroyed at the end of each block, so what the next OpenMachine sees has
    // gone through the directory.
    auto m = OpenMachine(path);
    before = Int15(*m, Ax(bios::kSwitchItem, bios::kGet, bios::kUuid), {}, bios::kUuidBytes).buffer;
    EXPECT_FALSE(Int15(*m, Ax(bios::kSwitchItem, bios::kSet, bios::kUuid)).regs.carry);
    // The request alone must not change the running machine: a read right after it returns the
    // same bytes.
    EXPECT_EQ(Int15(*m, Ax(bios::kSwitchItem, bios::kGet, bios::kUuid), {}, bios::kUuidBytes).buffer, before);
  }
  {
    auto shown = OpenMachine(path);  // pcsim show does not power the board on
    std::ostringstream out;
    ShowMachine(*shown, out);
    // The view has to be taken before the next service call, since the request is spent by then.
    EXPECT_NE(out.str().find("  UUID reset              requested: a new UUID at the next power-on\n"),
              std::string::npos)
        << out.str();
  }
  std::vector<uint8_t> after;
  {
    auto m = OpenMachine(path);
    after = Int15(*m, Ax(bios::kSwitchItem, bios::kGet, bios::kUuid), {}, bios::kUuidBytes).buffer;
    EXPECT_NE(after, before);
  }
  // A third opening proves two things: the pending flag was cleared in storage, and the new UUID
  // was stored too, so it does not change again at a later power-on.
  auto again = OpenMachine(path);
  EXPECT_EQ(FieldBytes(again->storage().Image(items::kImage), items::kUuidResetPending)[0], 0);
  EXPECT_EQ(Int15(*again, Ax(bios::kSwitchItem, bios::kGet, bios::kUuid), {}, bios::kUuidBytes).buffer, after);
}

TEST(TavimoBoard, FailingServicesAnswerCarryWithTheChosenStatus) {
  // The option is one string of service names separated by commas, and a blank after the comma is
  // accepted.
  auto m = Board("tavimo-mpm", {{"failing_services", "board-id, slp-get"}, {"failing_status", 0x5A}});
  for (const pit::Regs& r : {Ax(bios::kBoardId), Ax(bios::kSwitchItem, bios::kGet, bios::kSlp)}) {
    const Call call = Int15(*m, r);
    EXPECT_TRUE(call.regs.carry);
    EXPECT_EQ(call.regs.ah(), 0x5A);
  }
  // Only the get of this item is on the list, so the set of the same item must go through: failure
  // is chosen per operation, not per item.
  const Call other = Int15(*m, Ax(bios::kSwitchItem, bios::kSet, bios::kSlp));
  EXPECT_FALSE(other.regs.carry);

  // A misspelt name must stop the machine from being built instead of being ignored. The setup is
  // made outside EXPECT_THROW so that only BuildMachine can supply the exception.
  MachineSetup setup = FindPreset("tavimo-mpm")->make();
  setup.profile.firmware["failing_services"] = "serial-sett";
  EXPECT_THROW(BuildMachine(std::move(setup), {}), MachineError);
}

TEST(TavimoBoard, FactoryModeLockGuardsTheMpmItems) {
  auto m = Board("tavimo-mpm");
  std::vector<uint8_t> config(bios::kConfigIdSetBytes, 0);
  std::memcpy(config.data(), "12345678", 8);
  // The preset starts with factory mode on, so this set is accepted and puts a known value in
  // place for the check at the end.
  EXPECT_FALSE(Int15(*m, Ax(bios::kTextItem, bios::kSet, bios::kConfigId), config).regs.carry);
  Int15(*m, Ax(bios::kSwitchItem, static_cast<uint16_t>(bios::kSet), bios::kFactoryMode));  // BH = 0: off
  // The lock is tried through both the text and the switch service. In 0x0101 the high byte, BH,
  // asks for the state 1, where the call above left BH at 0.
  for (const pit::Regs& r : {Ax(bios::kTextItem, bios::kSet, bios::kConfigId), Ax(bios::kTextItem, bios::kSet, bios::kCtNumber),
                             Ax(bios::kSwitchItem, 0x0101, bios::kComputrace)}) {
    const Call call = Int15(*m, r, config);
    EXPECT_TRUE(call.regs.carry);
    EXPECT_EQ(call.regs.ah(), bios::kStatusFactoryLocked);
  }
  const auto stored = FieldBytes(m->storage().Image(items::kImage), items::kConfigId);
  EXPECT_EQ(std::string(stored.begin(), stored.begin() + 8), "12345678");
}

TEST(TavimoBoard, ModelGetLeavesTheTextInTheBiosAreaOrInTheBuffer) {
  for (const bool in_buffer : {false, true}) {
    auto m = Board("tavimo-sku", {{"model_text_in_buffer", in_buffer}});
    pit::Regs r = Ax(bios::kModelGet);
    pit::DosBuffer buffer = m->AllocateDos(bios::kModelGetBytes);
    // DS:SI and ES:DI both point at the buffer on entry; on return ES:DI is read as the address of
    // the text.
    r.ds = r.es = buffer.address.segment;
    r.set_si(buffer.address.offset);
    r.set_di(buffer.address.offset);
    m->Interrupt(bios::kVector, r);
    ASSERT_FALSE(r.carry);
    // Linear addresses are compared (segment times 16 plus offset) because different segment and
    // offset pairs can name the same byte.
    const uint32_t where = pit::RealPtr{r.es, r.di()}.Linear();
    const pit::RealPtr bios_copy{bios::kModelTextSegment, bios::kModelTextOffset};
    EXPECT_EQ(where, in_buffer ? buffer.Linear() : bios_copy.Linear());
    char text[80] = {};
    // One byte less than the array is read, so the last zero ends the string whatever follows the
    // text in memory.
    m->ReadPhysical(where, text, sizeof text - 1);
    EXPECT_STREQ(text, "ZN Korvan 4980t");
    m->FreeDos(buffer);
  }
}

TEST(TavimoBoard, ShowDecodesEveryItem) {
  auto m = Board("tavimo-mpm");
  std::ostringstream out;
  ShowMachine(*m, out);
  // Each line is searched for separately, so their order is not fixed, while the newline in each
  // pattern pins the end of the value. A failure prints the missing line and then the whole
  // output.
  for (const char* line : {"Board ID (E800h): 1B04h\n", "  Model Name              \"ZN Orsik 8210p\"\n",
                           "  Serial Number           \"CNU9430K2L\"  (length 10)\n",
                           "  Asset Tag               \"CNU9430K2L\"  (length 10)\n",
                           "  SKU Number              \"KT204UA#ABA\"  (length 11)\n",
                           "  ConfigID                \"0A1B2C3D\"\n", "  System Board CT         \"PCB9430K2L0A1B\"\n",
                           "  UUID                    3A915C072B444D189E610FD27C35A840\n",
                           "  SLP                     FFh (on)\n", "  Rizi Zizide             01h (on)\n",
                           "  DareRova                00h (off)\n", "  VudaVired               00h (off)\n",
                           "  Computrace              state 01h, lock value 00h\n",
                           "  Factory mode            01h (on)\n"})
    EXPECT_NE(out.str().find(line), std::string::npos) << line << out.str();
}

}  // namespace
}  // namespace pcsim
