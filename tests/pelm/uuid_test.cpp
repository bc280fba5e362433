// UUID generation in both forms, with the LAN controller's station address.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "pelm/bios_path.h"
#include "tests/pelm/pelm_fixture.h"

namespace {

using pelm_test::Bench;

TEST(Uuid, TextFormIsTwentyHexDigitsThenZeros) {
  // Classes 0 and 3 produce the text form; the tests of the binary form use classes 1 and 2.
  for (uint8_t platformClass : {uint8_t{0}, uint8_t{3}}) {
    Bench bench("pelm-int15", {}, platformClass);
    ASSERT_TRUE(pelm::vGenerateUUID(bench.s, false));
    const char* uuid = bench.s.items.aNewUUIDNumber;
    for (size_t i = 0; i < 20; ++i) EXPECT_TRUE(std::isxdigit(uuid[i]) && !std::islower(uuid[i])) << i;
    // Index 32 is included, so the 32-character field is also terminated.
    for (size_t i = 20; i < 33; ++i) EXPECT_EQ(uuid[i], '\0') << i;
  }
}

TEST(Uuid, BinaryFormCarriesTheStationAddressInBytes10To15) {
  Bench bench("pelm-ec", {{"lan_mac", "0A1B2C3D4E5F"}, {"lan_io_base", 0xD000}}, 2);
  ASSERT_TRUE(pelm::vGenerateUUID(bench.s, false));
  EXPECT_EQ(bench.s.wLanIoBase, 0xD000);
  const auto* uuid = reinterpret_cast<const uint8_t*>(bench.s.items.aNewUUIDNumber);
  const uint8_t mac[] = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(uuid[10 + i], mac[i]) << i;
  // Bytes 16 to 19 are left unchecked; the zeros start at byte 20, as in the text form.
  for (size_t i = 20; i < 32; ++i) EXPECT_EQ(uuid[i], 0) << i;
  // The random bytes are not all the same value.
  int distinct = 0;
  for (size_t i = 1; i < 10; ++i) distinct += uuid[i] != uuid[0];
  EXPECT_GT(distinct, 0);
}

TEST(Uuid, MenuFormWaitsTenMillisecondsPerIndex) {
  Bench bench("pelm-int15");
  const uint32_t before = bench.run.machine().ClockMs();
  ASSERT_TRUE(pelm::vGenerateUUID(bench.s, true));
  // 20 indexes of 10 ms make 200 ms on the machine's own clock. It is a lower bound, so other
  // calls may add time.
  EXPECT_GE(bench.run.machine().ClockMs() - before, 200u);
}

TEST(Uuid, PciBiosFailureStopsTheGenerationWithItsMessage) {
  Bench bench("pelm-int15", {{"pci_bios", false}});
  // The marker must survive, which shows that a failed PCI read ends the generation before the
  // UUID field is touched.
  std::memcpy(bench.s.items.aNewUUIDNumber, "KEEP", 4);
  EXPECT_FALSE(pelm::vGenerateUUID(bench.s, false));
  EXPECT_EQ(bench.run.out(), "Read SMUBS PCI Configuration Register Error!!!");
  EXPECT_EQ(std::string(bench.s.items.aNewUUIDNumber, 4), "KEEP");
}

TEST(Uuid, DisplayFormShowsThirtyTwoHexDigits) {
  Bench bench("pelm-ec", {{"lan_mac", "0A1B2C3D4E5F"}}, 1);
  ASSERT_TRUE(pelm::vGenerateUUID(bench.s, false));
  pit::displayTamskUUID(bench.s.items, bench.s.items.aNewUUIDNumber);
  // Each byte becomes two digits, so the station address at byte 10 starts at character 20 and
  // takes 12 characters.
  EXPECT_EQ(std::string(bench.s.items.aTempUUIDNumber).substr(20, 12), "0A1B2C3D4E5F");
}

}  // namespace
