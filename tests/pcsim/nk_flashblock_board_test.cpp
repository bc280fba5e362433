// The simulated flash-block board: its soft-SMI service, the A20 gate and `pcsim show`.
#include "pcsim/boards/nk_flashblock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "pcsim/inspect.h"
#include "pcsim/machine_dir.h"
#include "tests/support/tool_run.h"

namespace pcsim {
namespace {

// These tests drive the flash-block board from outside: soft SMIs carry requests to its service,
// port 92h opens the A20 gate, and results are read from stored images, physical memory or the
// text of ShowMachine. Request builds one call and WriteChangedBlock chains the two that make up a
// write. The service keeps its started state between calls, so 40h and 46h must come before any
// write that is to succeed.
constexpr uint32_t kBlockAddress = 0xFFF10000u;  // nk-intel
constexpr uint16_t kSmiPort = 0xB2;

// The function goes into AH and EFh into AL, so function 15h gives EAX = 15EFh. The register set
// is local and dropped, so callers judge a call by its effect on the flash.
void Request(Machine& m, uint8_t function, uint32_t ecx = 0, uint32_t esi = 0,
             uint32_t edi = 0, uint32_t ebx = 0x2448324Fu) {
  pit::Regs regs;
  regs.ebx = ebx;
  regs.eax = (uint32_t{function} << 8) | 0xEF;
  regs.ecx = ecx;
  regs.esi = esi;
  regs.edi = edi;
  m.SoftSmi(kSmiPort, regs);
}

// Puts a changed block into conventional memory and asks for it to be written.
void WriteChangedBlock(Machine& m, uint32_t ebx = 0x2448324Fu) {
  pit::DosBuffer buffer = m.AllocateDos(kNkBlockSize);
  std::vector<uint8_t> block = NkPresetBlock();
  block[16] = 'Z';
  std::memcpy(buffer.data, block.data(), block.size());
  // 15h carries length, source and target, and 16h follows with the same signature to commit. The
  // buffer is freed only after both.
  Request(m, 0x15, kNkBlockSize, buffer.Linear(), kBlockAddress, ebx);
  Request(m, 0x16, 0, 0, 0, ebx);
  m.FreeDos(buffer);
}

TEST(NkFlashBlockBoard, ServiceWritesOnlyOnceStartedAndPersistsAtTheCommit) {
  pit_test::TempDir dir;
  const auto path = dir.path() / "machine";
  CreateMachineDirectory(path, "nk-intel");
  auto m = OpenMachine(path);

  WriteChangedBlock(*m);  // before 40h/46h: refused
  EXPECT_EQ(m->storage().Image(kNkBlockImage)[16], 'C');
  Request(*m, 0x40);
  Request(*m, 0x46);
  WriteChangedBlock(*m, 0x12345678u);  // another signature: refused
  EXPECT_EQ(m->storage().Image(kNkBlockImage)[16], 'C');
  WriteChangedBlock(*m);
  uint8_t seen = 0;
  // Bit 20 of FFF10010h is set, so the read misses the block until the gate is open.
  m->Out8(0x92, 0x02);
  m->ReadPhysical(kBlockAddress + 16, &seen, 1);
  EXPECT_EQ(seen, 'Z');  // the window shows the new flash contents
  EXPECT_EQ(pit_test::StoredImage(path, kNkBlockImage)[16], 'Z');
}

TEST(NkFlashBlockBoard, WindowNeedsTheA20Gate) {
  auto m = MachineFromPreset("nk-intel");
  uint8_t byte = 0;
  m->ReadPhysical(kBlockAddress, &byte, 1);
  // With A20 masked, FFF10000h becomes FFE10000h, where nothing answers and the read gives FFh.
  EXPECT_EQ(byte, 0xFF);
  m->Out8(0x92, 0x02);
  m->ReadPhysical(kBlockAddress, &byte, 1);
  EXPECT_EQ(byte, '$');
}

// A run read at once gives what its bytes read one by one give: inside the block, across
// either of its edges, outside it, and across the 1 MiB boundary the gate masks.
// (A block at FFE00000h, address bit 20 clear, shows through a gate that is off to a run
// that crosses FFF00000h.)
TEST(NkFlashBlockBoard, ARunOfTheWindowReadsAsItsBytes) {
  for (const uint32_t block : {kBlockAddress, 0xFFE00000u}) {
    MachineSetup setup = PresetSetup("nk-intel");
    setup.profile.firmware["block_address"] = block;
    auto m = BuildMachine(std::move(setup), {});
    const uint32_t block_end = block + static_cast<uint32_t>(m->storage().Image(kNkBlockImage).size());
    for (const uint8_t gate : {0x00, 0x02}) {
      m->Out8(0x92, gate);
      for (const uint32_t at : {block - 3, block, block + 40, block_end - 2, block_end - 8, block_end + 4,
                                0xFFEFFFF8u, 0xFFFFFFF0u}) {
        uint8_t run[16], bytes[16];
        m->ReadPhysical(at, run, sizeof run);
        for (uint32_t k = 0; k < sizeof bytes; ++k) m->ReadPhysical(at + k, &bytes[k], 1);
        EXPECT_EQ(std::memcmp(run, bytes, sizeof run), 0) << std::hex << block << " " << at << " gate " << int{gate};
      }
    }
  }
}

TEST(NkFlashBlockBoard, ShowDecodesTheItems) {
  auto m = MachineFromPreset("nk-amd");
  std::ostringstream out;
  ShowMachine(*m, out);
  const std::string text = out.str();
  for (const char* line :
       {"product-information block at FFF10000h (host bridge 1022h, soft SMI on port B0h)",
        "  Serial Number                        \"CND9241XQ7\"\n",
        "  UUID                                 3A915C07E24418B6702DC9058F631EA4\n",
        "  Platform Revision                    01 00 00h\n",
        "  warranty area                        \"20100113\" \"\" \"\"\n",
        "  PCID text                            \"058F100101100C10100210000\"\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(NkFlashBlockBoard, BlockAddressOutsideTheWindowIsAClearError) {
  MachineSetup setup = FindPreset("nk-intel")->make();
  // The address is replaced before the build, so the error must come from BuildMachine and not
  // from a first access.
  setup.profile.firmware["block_address"] = 0x000F0000u;
  EXPECT_THROW(BuildMachine(std::move(setup), {}), MachineError);
}

}  // namespace
}  // namespace pcsim
