// The BIOS service path: detection, the register contract of every call, the image through
// the service, /clean, the warranty date and the progress display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcsim/boards/pelm_board.h"
#include "pelm/bios_path.h"
#include "pelm/image.h"
#include "pelm/int15_signature.h"
#include "tests/pelm/pelm_fixture.h"

namespace {

using pelm_test::Bench;

std::vector<pcsim::CallRecord> Interrupts(pcsim::Machine& m, uint8_t vector) {
  std::vector<pcsim::CallRecord> out;
  for (const auto& r : m.log().records())
    if (r.kind == pcsim::CallRecord::Kind::kInterrupt && r.number == vector) out.push_back(r);
  return out;
}

TEST(Int15, DetectionNeedsAllThreeAnswerWords) {
  Bench with("pelm-int15");
  pelm::vDetectINT15(with.s);
  EXPECT_EQ(with.s.int15Support, 1);

  Bench without("pelm-ec");
  without.s.int15Support = 1;
  pelm::vDetectINT15(without.s);
  EXPECT_EQ(without.s.int15Support, 0);

  // A BIOS that answers with one word different.
  for (int wrong = 0; wrong < 3; ++wrong) {
    Bench odd("pelm-ec");
    odd.run.machine().RegisterInterrupt(0x15, pelm::kInt15Detect, 0xFFFF, [wrong](pit::Regs& r) {
      r.set_dx(static_cast<uint16_t>(pelm::kInt15AnswerDX + (wrong == 0)));
      r.set_bx(static_cast<uint16_t>(pelm::kInt15AnswerBX + (wrong == 1)));
      r.set_cx(static_cast<uint16_t>(pelm::kInt15AnswerCX + (wrong == 2)));
    });
    pelm::vDetectINT15(odd.s);
    EXPECT_EQ(odd.s.int15Support, 0) << wrong;
  }
}

TEST(Int15, EveryCallFollowsTheRegisterContract) {
  Bench bench("pelm-int15");
  bench.s.int15Support = 1;
  bench.run.machine().log().Enable();
  pelm::vDetectINT15(bench.s);
  pelm::vReadFromSPIRomINT15(bench.s);
  pelm::vWritetoSPIRomINT15(bench.s);
  std::memcpy(bench.s.items.aNewWarrantyStartDate, "20120401", 8);
  pelm::vWritetoWarrantyStartDateINT15(bench.s);

  const auto calls = Interrupts(bench.run.machine(), 0x15);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].before.ax(), 0x6901);
  EXPECT_EQ(calls[0].before.bx(), pelm::kInt15QueryBX);
  EXPECT_EQ(calls[0].before.cx(), pelm::kInt15QueryCX);
  struct Expected {
    uint16_t ax, cx;
    pit::RealPtr buffer;
  };
  const Expected expected[] = {{0x6902, 0x0100, bench.s.SPIBuffer.address},
                               {0x6903, 0x0100, bench.s.SPIBuffer.address},
                               {0x6906, 0x0008, bench.s.warrantyBuffer.address}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    const pit::Regs& r = calls[i + 1].before;
    EXPECT_EQ(r.ax(), expected[i].ax);
    EXPECT_EQ(r.cx(), expected[i].cx);
    EXPECT_EQ(r.bx(), expected[i].buffer.segment);
    EXPECT_EQ(r.di(), expected[i].buffer.offset);
    EXPECT_EQ(r.dx(), 0);
  }
}

TEST(Int15, ReadUnpacksPcidFormOnEveryClassAndCopiesFeaturesToNew) {
  Bench bench("pelm-int15", {}, 0);
  pelm::vReadFromSPIRomINT15(bench.s);
  const auto& it = bench.s.items;
  EXPECT_STREQ(it.aOldSerialNumber, "5CB0123456");
  EXPECT_STREQ(it.aOldWLANID, "ZNX-WL2010");  // a PCID-form field, read on class 0 too
  EXPECT_EQ(std::string(it.aOldDMIString).size(), 25u);
  EXPECT_EQ(it.bNewZoomdeckMode, '4');
  EXPECT_EQ(it.bNewWallPaper2, 'C');
  EXPECT_EQ(it.bNewODDConfig, '3');
}

TEST(Int15, WrittenImageIsReadBackByteForByte) {
  Bench bench("pelm-int15");
  pelm::vReadFromSPIRomINT15(bench.s);
  std::strcpy(bench.s.items.aOldSerialNumber, "NEW0000001");
  bench.s.items.bOldGPSConfig = '1';
  pelm::vWritetoSPIRomINT15(bench.s);
  const std::vector<uint8_t> written = bench.Image();
  EXPECT_EQ(bench.FlashBlock(), written);

  pelm::vClearSPIBuffer(bench.s);
  pelm::vReadFromSPIRomINT15(bench.s);
  EXPECT_EQ(bench.Image(), written);
  EXPECT_STREQ(bench.s.items.aOldSerialNumber, "NEW0000001");
  EXPECT_EQ(bench.s.items.bNewGPSConfig, '1');
}

TEST(Int15, CleanWritesZeroBytes) {
  Bench bench("pelm-int15");
  pelm::vClearSPIBuffer(bench.s);
  pelm::vCleanSPIRomINT15(bench.s);
  EXPECT_EQ(bench.FlashBlock(), std::vector<uint8_t>(256, 0x00));
}

TEST(Int15, WarrantyDateReachesTheBiosAndTheOldDate) {
  Bench bench("pelm-int15");
  std::strcpy(bench.s.items.aOldWarrantyStartDate, "19991231");
  std::memcpy(bench.s.items.aNewWarrantyStartDate, "2012\0\0\0\0", 8);
  pelm::vWritetoWarrantyStartDateINT15(bench.s);
  EXPECT_STREQ(bench.s.items.aOldWarrantyStartDate, "2012");
  const std::vector<uint8_t> block = bench.FlashBlock();
  EXPECT_EQ(std::string(block.begin() + 198, block.begin() + 206), std::string("2012\0\0\0\0", 8));
}

TEST(Int15, ProgressDisplayFillsRowFourteenAndEatsTheKeys) {
  Bench bench("pelm-int15");
  bench.run.Keys("xy");
  const uint32_t before = bench.run.machine().ClockMs();
  pelm::vWritetoSPIRomINT15(bench.s);
  EXPECT_GE(bench.run.machine().ClockMs() - before, 50u * 2 + 100);
  const std::string row = bench.run.screen().RowText(14);
  EXPECT_EQ(row.substr(0, 11), std::string(11, ' '));
  EXPECT_NE(row.find("100 %"), std::string::npos) << row;
  EXPECT_EQ(bench.run.screen().At(12, 14).ch, 0xDB);
  EXPECT_EQ(bench.run.screen().At(61, 14).ch, 0xDB);
  EXPECT_EQ(bench.run.screen().At(63, 14).ch, '/');
  EXPECT_EQ(bench.run.keys_left(), 0u);  // "x" was not Enter, so "y" went too
  EXPECT_TRUE(bench.run.out().empty());   // screen only

  Bench enter("pelm-int15");
  enter.run.Keys("\rz");
  pelm::vWritetoSPIRomINT15(enter.s);
  EXPECT_EQ(enter.run.keys_left(), 1u);
}

}  // namespace
