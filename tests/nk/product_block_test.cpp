// Finding the block, the soft-SMI register contract of the commit, and the UUID's seeds.
#include "nk/flashblock/product_block.h"

#include <gtest/gtest.h>

#include <vector>

#include "nk/flashblock/uuid.h"
#include "nk/nk.h"
#include "pcsim/board.h"
#include "pcsim/boards/nk_flashblock.h"
#include "pcsim/machine_dir.h"
#include "tests/support/tool_run.h"

namespace nk {
namespace {

using pcsim::CallRecord;
using pit_test::ToolRun;

std::unique_ptr<pcsim::Machine> MachineWithBlockAt(uint32_t address) {
  pcsim::MachineSetup setup = pcsim::FindPreset("nk-intel")->make();
  setup.profile.firmware["block_address"] = address;
  return pcsim::BuildMachine(std::move(setup), {});
}

std::vector<CallRecord> Records(pcsim::Machine& m, CallRecord::Kind kind, uint16_t number) {
  std::vector<CallRecord> found;
  for (const CallRecord& r : m.log().records())
    if (r.kind == kind && r.number == number) found.push_back(r);
  return found;
}

TEST(FindProductBlock, ScansFromFED80000hUpToFFFFE000h) {
  struct Case {
    uint32_t address;
    bool found;
  };
  for (const Case c : {Case{0xFED80000u, true}, Case{0xFFFFE000u, true}, Case{0xFFFFF000u, false}}) {
    SCOPED_TRACE(c.address);
    ToolRun run(MachineWithBlockAt(c.address));
    NkState state;
    const BlockSearch result = FindProductBlock(state, run.platform().firmware);
    EXPECT_EQ(result, c.found ? BlockSearch::kFound : BlockSearch::kNotFound);
    if (c.found) {
      EXPECT_EQ(state.blockAddress, c.address);
      EXPECT_EQ(std::vector<uint8_t>(state.Block(), state.Block() + kBlockSize),
                run.image(pcsim::kNkBlockImage));
    }
    ReleaseWorkBuffer(state, run.platform().firmware);
  }
}

TEST(FindProductBlock, EnablesA20BeforeReadingTheWindow) {
  // The board masks address bit 20 while the gate is off: FFF10000h would read as FFE10000h.
  ToolRun run("nk-intel");
  run.machine().log().Enable();
  NkState state;
  ASSERT_EQ(FindProductBlock(state, run.platform().firmware), BlockSearch::kFound);
  const auto writes = Records(run.machine(), CallRecord::Kind::kOut, kA20GatePort);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].value & kA20EnableBit, kA20EnableBit);
}

// Without the block the DMI engine takes the arguments; a flash-block board is none of its
// boards, so it answers with its platform check.
TEST(FindProductBlock, NoBlockHandsOverToTheDmiEngineWithoutTouchingTheFlash) {
  ToolRun run("nk-signature-fffff000");
  run.machine().log().Enable();
  EXPECT_EQ(run.Run(&NkMain, {"/SN", "ABCDE12345"}), 1);
  EXPECT_EQ(run.out(), "This platform is not supported!!\n");
  EXPECT_TRUE(Records(run.machine(), CallRecord::Kind::kSmi, 0xB2).empty());
  EXPECT_EQ(run.image(pcsim::kNkBlockImage), pcsim::NkPresetBlock());
}

TEST(CommitProductBlock, SoftSmiRegistersAndPortFollowTheHostBridge) {
  struct Case {
    const char* preset;
    uint16_t port;
  };
  for (const Case c : {Case{"nk-intel", 0xB2}, Case{"nk-amd", 0xB0}}) {
    SCOPED_TRACE(c.preset);
    ToolRun run(c.preset);
    run.machine().log().Enable();
    ASSERT_EQ(run.Run(&NkMain, {"/SN", "ABCDE12345"}), 0);

    const auto& log = run.machine().log().records();
    std::vector<size_t> smis;
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i].kind == CallRecord::Kind::kSmi) smis.push_back(i);
    ASSERT_EQ(smis.size(), 4u);
    const uint8_t kFunctions[] = {0x40, 0x46, 0x15, 0x16};
    for (size_t n = 0; n < smis.size(); ++n) {
      const CallRecord& smi = log[smis[n]];
      EXPECT_EQ(smi.number, c.port);
      EXPECT_EQ(smi.before.ebx, 0x2448324Fu);
      EXPECT_EQ(smi.before.ah(), kFunctions[n]);
      EXPECT_EQ(smi.before.al(), 0xEF);
      // The host bridge's vendor is read before every request.
      ASSERT_GE(smis[n], 2u);
      const CallRecord& address = log[smis[n] - 2];
      const CallRecord& data = log[smis[n] - 1];
      EXPECT_EQ(address.kind, CallRecord::Kind::kOut);
      EXPECT_EQ(address.number, 0xCF8);
      EXPECT_EQ(address.value, 0x80000000u);
      EXPECT_EQ(data.kind, CallRecord::Kind::kIn);
      EXPECT_EQ(data.number, 0xCFC);
    }
    const pit::Regs& write = log[smis[2]].before;
    const pit::Regs& commit = log[smis[3]].before;
    EXPECT_EQ(write.ecx, 0x240u);
    EXPECT_EQ(write.edi, 0xFFF10000u);
    EXPECT_EQ(commit.ecx, 0u);
    EXPECT_EQ(commit.esi, write.esi);
    EXPECT_EQ(commit.edi, write.edi);
    // ESI is the linear address of the work buffer in conventional memory.
    const uint8_t* work = run.machine().ConventionalPointer(write.esi, kBlockSize);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(work, work + kBlockSize), run.image(pcsim::kNkBlockImage));
    EXPECT_EQ(run.image(pcsim::kNkBlockImage)[kSerialNumber.offset], 'A');
  }
}

TEST(GenerateUuid, EachRoundSeedsFromTheTimerPort) {
  ToolRun run("nk-intel");
  run.machine().log().Enable();
  uint8_t buffer[kWorkBufferSize] = {};
  NkState state;
  state.workBuffer.data = buffer;
  GenerateUuid(state, run.platform().firmware);
  const auto reads = Records(run.machine(), CallRecord::Kind::kIn, kTimerCounterPort);
  ASSERT_EQ(reads.size(), 8u);
  CrtRandom random;
  for (size_t round = 0; round < 8; ++round) {
    random.Seed(reads[round].value);
    EXPECT_EQ(buffer[kUuid.offset + 2 * round], random.Next() & 0xFF);
    EXPECT_EQ(buffer[kUuid.offset + 2 * round + 1], random.Next() & 0xFF);
  }
  // The timer moves on between generations, and with it the bytes.
  const std::vector<uint8_t> first(buffer + kUuid.offset, buffer + kUuid.offset + kUuid.width);
  GenerateUuid(state, run.platform().firmware);
  EXPECT_NE(std::vector<uint8_t>(buffer + kUuid.offset, buffer + kUuid.offset + kUuid.width), first);
}

TEST(CrtRandom, YieldsFifteenBitValues) {
  CrtRandom random;
  random.Seed(0xFFFFFFFFu);
  uint16_t highest = 0;
  for (int i = 0; i < 4096; ++i) highest = std::max(highest, random.Next());
  EXPECT_LE(highest, CrtRandom::kMax);
  EXPECT_GT(highest, 0x7000);  // the whole 15-bit range is used
}

}  // namespace
}  // namespace nk
