// The embedded-controller path: port transcripts of a block read and a block write, the
// Mel Varro read without address bytes, /clean, the warranty page, the maker code, EC RAM,
// an EC that never answers, and the image carried across both paths.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pcsim/boards/pelm_board.h"
#include "pcsim/devices/pelm_ec.h"
#include "pelm/bios_path.h"
#include "pelm/ec_path.h"
#include "pelm/flash_path.h"
#include "pelm/image.h"
#include "tests/pelm/pelm_fixture.h"

namespace {

using pelm_test::Bench;
using Lines = std::vector<std::string>;

// The port transcript of the two controllers without the status polls (their count depends
// on timing, not on the protocol).
Lines Transcript(pcsim::Machine& m) {
  Lines out;
  for (const std::string& line : m.log().PortTranscript(0x60, 0x66))
    if (line.rfind("in 66", 0) != 0 && line.rfind("in 64", 0) != 0) out.push_back(line);
  return out;
}

std::string Out(uint8_t port, uint8_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "out %02x %02x", port, value);
  return text;
}

std::string In(uint8_t port, uint8_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "in %02x -> %02x", port, value);
  return text;
}

TEST(EcPath, BlockReadTranscript) {
  Bench bench("pelm-ec", {}, 2);
  const std::vector<uint8_t> block = bench.FlashBlock();
  pelm::vClearSPIBuffer(bench.s);
  pcsim::PelmKbc(bench.run.machine())->Offer(0x55);  // a keyboard byte the drain discards
  bench.run.machine().log().Enable();
  pelm::vReadFromSPIRom(bench.s);

  Lines expected = {Out(0x66, 0xDD), Out(0x62, 0x01), Out(0x62, 0x00), Out(0x62, 0x00)};
  for (uint32_t i = 0; i < 255; ++i) expected.push_back(In(0x62, block[i]));
  expected.push_back(In(0x62, block[255]));  // the 256th byte, discarded by the drain
  expected.push_back(In(0x60, 0x55));
  EXPECT_EQ(Transcript(bench.run.machine()), expected);
  EXPECT_EQ(pcsim::PelmEc(bench.run.machine())->overrun_count(), 0u);

  std::vector<uint8_t> image = bench.Image();
  EXPECT_EQ(image[255], 0xFF);
  image[255] = block[255];
  EXPECT_EQ(image, block);
  EXPECT_EQ(pcsim::PelmEc(bench.run.machine())->pending_output(), 0u);
  EXPECT_STREQ(bench.s.items.aOldSerialNumber, "5CB0123456");
  EXPECT_EQ(bench.s.items.bNewLumaplexConfig, '1');
}

TEST(EcPath, BlockWriteTranscript) {
  Bench bench("pelm-ec", {}, 2);
  pelm::vReadFromSPIRom(bench.s);
  std::strcpy(bench.s.items.aOldSerialNumber, "ABCDEFGHIJ");
  bench.run.machine().log().Enable();
  pelm::vHiWritetoSPIRom(bench.s);

  const std::vector<uint8_t> image = bench.Image();
  Lines expected = {Out(0x66, 0xDC), In(0x62, 0xFA)};
  for (uint8_t b : {0x01, 0x20, 0x01, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00})
    expected.push_back(Out(0x66, b));
  for (uint8_t b : image) expected.push_back(Out(0x66, b));
  expected.push_back(Out(0x66, 0xFE));
  EXPECT_EQ(Transcript(bench.run.machine()), expected);
  EXPECT_EQ(pcsim::PelmEc(bench.run.machine())->overrun_count(), 0u);  // every byte was taken

  EXPECT_EQ(bench.FlashBlock(), image);
  EXPECT_EQ(std::string(image.begin(), image.begin() + 10), "ABCDEFGHIJ");
  EXPECT_EQ(std::string(image.begin() + 128, image.begin() + 130), "04");  // class 2 version
}

TEST(EcPath, KeyboardControllerAndEcRamSequences) {
  Bench bench("pelm-ec", {{"ec_ram_7e", 0x17}}, 2);
  bench.run.machine().log().Enable();
  pelm::send64cmd(bench.run.machine(), 0xAD);
  EXPECT_FALSE(pcsim::PelmKbc(bench.run.machine())->keyboard_enabled());
  EXPECT_EQ(pelm::vReadECRam(bench.s, pelm::kEcRamPlatformByte), 0x17);
  pelm::send64cmd(bench.run.machine(), 0xAE);
  EXPECT_TRUE(pcsim::PelmKbc(bench.run.machine())->keyboard_enabled());
  EXPECT_EQ(Transcript(bench.run.machine()),
            (Lines{Out(0x64, 0xAD), Out(0x66, 0x80), Out(0x62, 0x7E), In(0x62, 0x17),
                   Out(0x64, 0xAE)}));
}

// The Mel Varro IDs and the "1" mode read without address bytes; the EC streams its own block.
TEST(EcPath, ReadWithoutAddressBytes) {
  struct Case {
    const char* name;
    bool melVarro;
    uint8_t oldK417;
  };
  for (const Case& c : {Case{"Mel Varro", true, 0}, Case{"1 mode", false, pelm::kOldK417Mode}}) {
    Bench bench(pelm_test::PelmMachineWithBlockAt(
                    0x0B0000, false, pcsim::PelmSampleBlock("10A", "02", true)),
                0);
    bench.s.bMelVarroPlatform = c.melVarro;
    bench.s.bCheckOldk417Platform = c.oldK417;
    bench.run.machine().log().Enable();
    pelm::vReadFromSPIRom(bench.s);
    const Lines t = Transcript(bench.run.machine());
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t[0], Out(0x66, 0xDD)) << c.name;
    for (const std::string& line : t) EXPECT_EQ(line.rfind("out 62", 0), std::string::npos) << c.name;
    EXPECT_STREQ(bench.s.items.aOldDMIString, "0210A001240C100013") << c.name;
    EXPECT_STREQ(bench.s.items.aOldSerialNumber, "5CB0123456") << c.name;
  }
}

TEST(EcPath, MelVarroWriteStillAddressesTheBlock) {
  Bench bench(pelm_test::PelmMachineWithBlockAt(0x0B0000, false, {}), 0);
  bench.s.bMelVarroPlatform = true;
  std::strcpy(bench.s.items.aOldSerialNumber, "MELVARRO01");
  pelm::vHiWritetoSPIRom(bench.s);
  EXPECT_EQ(bench.FlashBlock(0x0B0000), bench.Image());
  pelm::vClearSPIBuffer(bench.s);
  pelm::vReadFromSPIRom(bench.s);
  EXPECT_STREQ(bench.s.items.aOldSerialNumber, "MELVARRO01");
}

TEST(EcPath, CleanWritesTheClearedImageOfFFh) {
  Bench bench("pelm-ec", {}, 2);
  pelm::vClearSPIBuffer(bench.s);
  pelm::vCleanSPIRom(bench.s);
  EXPECT_EQ(bench.FlashBlock(), std::vector<uint8_t>(256, 0xFF));
  EXPECT_NE(bench.run.screen().RowText(1).find("100 %"), std::string::npos);
}

TEST(EcPath, InteractiveWriteDrawsItsFrameAndKeepsTheVersion) {
  Bench bench("pelm-ec", {}, 2);
  pelm::vReadFromSPIRom(bench.s);
  bench.s.items.aOldDMIString[0] = '0';
  bench.s.items.aOldDMIString[1] = '9';
  pelm::vWritetoSPIRom(bench.s);
  const std::vector<uint8_t> block = bench.FlashBlock();
  EXPECT_EQ(std::string(block.begin() + 128, block.begin() + 130), "09");
  EXPECT_EQ(bench.run.screen().At(10, 14).ch, 0xB3);
  EXPECT_EQ(bench.run.screen().At(71, 14).ch, 0xB3);
  EXPECT_EQ(bench.run.screen().At(12, 14).ch, 0xDB);
}

TEST(EcPath, WarrantyPageIsClearedAndTheBlockLeftAlone) {
  Bench bench("pelm-ec", {}, 3);
  const std::vector<uint8_t> block = bench.FlashBlock();
  pelm::vWritetoVGWarrantyStartDate(bench.s);
  EXPECT_EQ(bench.FlashBlock(pcsim::kPelmWarrantyPageAddress), std::vector<uint8_t>(256, 0x00));
  EXPECT_EQ(bench.FlashBlock(pcsim::kPelmWarrantyPageAddress + 256), std::vector<uint8_t>(256, 0xFF));
  EXPECT_EQ(bench.FlashBlock(), block);
}

TEST(EcPath, FlashMakerNames) {
  struct Case {
    int code;
    const char* name;
  };
  for (const Case& c : {Case{0xEF, "Winbond"}, Case{0x1F, "Atmel"}, Case{0xBF, "SST"},
                        Case{0xC2, "OTHER"}, Case{0x9D, ""}}) {
    Bench bench("pelm-ec", {{"flash_maker_code", c.code}}, 2);
    pelm::vReadSPIID(bench.s);
    EXPECT_STREQ(bench.s.FlashPartID, c.name) << c.code;
  }
  Bench service("pelm-int15");
  service.s.int15Support = 1;
  service.run.machine().log().Enable();
  pelm::vReadSPIID(service.s);
  EXPECT_TRUE(Transcript(service.run.machine()).empty());
  EXPECT_STREQ(service.s.FlashPartID, "");
}

// No fault of the EC hangs an operation: each ends within a bounded stretch of virtual time
// (the longest, a read from a mute EC, is 255 byte waits of about 4 ms).
TEST(EcPath, AnEcThatNeverAnswersEndsEveryOperation) {
  using Operation = void (*)(pelm::PelmState&);
  struct Named {
    const char* name;
    Operation run;
  };
  const Named operations[] = {
      {"read", pelm::vReadFromSPIRom},
      {"write", pelm::vWritetoSPIRom},
      {"quiet write", pelm::vHiWritetoSPIRom},
      {"clean", pelm::vCleanSPIRom},
      {"warranty", pelm::vWritetoVGWarrantyStartDate},
      {"SPI ID", pelm::vReadSPIID},
      {"EC RAM", [](pelm::PelmState& s) { pelm::vReadECRam(s, 0x7E); }},
  };
  constexpr uint32_t kBoundMs = 2'000;
  for (const char* fault : {"ec_never_clears_ibf", "ec_never_sets_obf"}) {
    Bench bench("pelm-ec", {{fault, true}}, 2);
    const std::vector<uint8_t> block = bench.FlashBlock();
    for (const Named& op : operations) {
      const uint32_t before = bench.run.machine().ClockMs();
      op.run(bench.s);
      EXPECT_LT(bench.run.machine().ClockMs() - before, kBoundMs) << fault << " " << op.name;
    }
    if (std::string(fault) == "ec_never_clears_ibf") {
      EXPECT_EQ(bench.FlashBlock(), block);  // no byte was ever taken
    }
  }
}

TEST(EcPath, ImageWrittenThroughOnePathIsReadThroughTheOther) {
  // EC write, service read.
  Bench a("pelm-int15", {}, 4);
  pelm::vReadFromSPIRomINT15(a.s);
  std::strcpy(a.s.items.aOldNotebookModel, "Through the EC");
  std::strcpy(a.s.items.aOldCTNumber, "8ZX12AB34CD567");
  pelm::vHiWritetoSPIRom(a.s);
  const std::vector<uint8_t> viaEc = a.Image();
  pelm::vClearSPIBuffer(a.s);
  pelm::vReadFromSPIRomINT15(a.s);
  EXPECT_EQ(a.Image(), viaEc);
  EXPECT_STREQ(a.s.items.aOldNotebookModel, "Through the EC");

  // Service write, EC read: bytes 0-254 come back; 255 keeps its cleared value.
  Bench b("pelm-int15", {}, 4);
  pelm::vReadFromSPIRomINT15(b.s);
  std::strcpy(b.s.items.aOldWLANID, "Through the BIOS");
  pelm::vWritetoSPIRomINT15(b.s);
  std::vector<uint8_t> viaBios = b.Image();
  pelm::vClearSPIBuffer(b.s);
  pelm::vReadFromSPIRom(b.s);
  viaBios[255] = 0xFF;
  EXPECT_EQ(b.Image(), viaBios);
  EXPECT_STREQ(b.s.items.aOldWLANID, "Through the BIOS");
}

TEST(EcPath, CtNumberCleanUpClosesTheGapsAndWritesTheBlock) {
  Bench bench("pelm-ec", {}, 2);
  pelm::vReadFromSPIRom(bench.s);
  std::strcpy(bench.s.items.aOldCTNumber, "1D12 34RR 56");
  pelm::vAutoUpdateCTNumber(bench.s);
  EXPECT_STREQ(bench.s.items.aOldCTNumber, "1D1234RR56");
  const std::vector<uint8_t> block = bench.FlashBlock();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[211])), "1D1234RR56");
}

}  // namespace
