// The 256-byte image: where every item sits in both forms (by packing and by unpacking),
// the special rules of the layout and the write preparation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/pcid.h"
#include "pelm/bios_path.h"
#include "pelm/image.h"
#include "tests/pelm/pelm_fixture.h"

namespace {

using pelm_test::Bench;
using pit::ProductItems;

// Checks how the items are packed into the 256-byte image and unpacked again, in the PCID and the
// DMI form, and how the image is prepared for a write. The table kFields drives both form tests:
// FillItems puts a different pattern into each row's field, a mapping function packs them, and the
// image and then the emptied items are compared with the patterns. Fields with rules of their own,
// such as the PCID text, the CT number and the SKU, have separate tests. ImageTest clears the
// image first, so a byte that nothing wrote reads FFh.
struct FieldCase {
  const char* name;
  uint32_t offset;
  uint32_t width;
  bool dmiForm;  // the DMI form writes and reads it too
  // Gives the first character of the field, for a single char member and an array alike; the width
  // alone says how many bytes belong to it.
  char* (*field)(ProductItems&);
};

// Every plain field of the image; the values put in are distinct per row.
const FieldCase kFields[] = {
    {"Serial Number", 0, 10, true, [](ProductItems& i) { return i.aOldSerialNumber; }},
    {"Notebook Model", 10, 32, true, [](ProductItems& i) { return i.aOldNotebookModel; }},
    {"GUID", 42, 16, true, [](ProductItems& i) { return i.aOldGUIDNumber; }},
    {"UUID", 58, 32, true, [](ProductItems& i) { return i.aOldUUIDNumber; }},
    {"Keyboard Type", 90, 1, true, [](ProductItems& i) { return &i.bOldKeyboardType; }},
    {"Channel ID high", 91, 1, true, [](ProductItems& i) { return &i.bOldChannelIDImage; }},
    {"Channel ID low", 92, 1, true, [](ProductItems& i) { return &i.bOldChannelIDImage2; }},
    {"OS SKU", 105, 1, true, [](ProductItems& i) { return &i.bOldOSSKU; }},
    {"Zoomdeck Mode", 106, 1, true, [](ProductItems& i) { return &i.bOldZoomdeckMode; }},
    {"Wall Paper high", 107, 1, true, [](ProductItems& i) { return &i.bOldWallPaper; }},
    {"Wall Paper low", 108, 1, true, [](ProductItems& i) { return &i.bOldWallPaper2; }},
    {"CTO code", 109, 3, true, [](ProductItems& i) { return i.aOldCTOCode; }},
    {"Burning SW", 112, 1, true, [](ProductItems& i) { return &i.bOldBurningSWVersion; }},
    {"WWAN UNDP", 113, 1, true, [](ProductItems& i) { return &i.bOldWWANUNDP; }},
    {"WWAN antenna", 114, 1, true, [](ProductItems& i) { return &i.bOldWWANConfig; }},
    {"GPS", 115, 1, true, [](ProductItems& i) { return &i.bOldGPSConfig; }},
    {"Lumaplex", 116, 1, true, [](ProductItems& i) { return &i.bOldLumaplexConfig; }},
    {"Platform Revision", 117, 3, true, [](ProductItems& i) { return i.aOldPlatformRevision; }},
    {"checksum copy", 120, 2, false, [](ProductItems& i) { return i.aOldChecksum; }},
    {"ODD", 160, 1, true, [](ProductItems& i) { return &i.bOldODDConfig; }},
    {"Win 7", 161, 1, false, [](ProductItems& i) { return &i.bOldWIN7Config; }},
    {"WLAN FCC ID", 162, 18, false, [](ProductItems& i) { return i.aOldWLANID; }},
    {"Bluetooth FCC ID", 180, 18, false, [](ProductItems& i) { return i.aOldBluetoothID; }},
    {"Warranty Start Date", 198, 8, false, [](ProductItems& i) { return i.aOldWarrantyStartDate; }},
    {"Image ID", 207, 1, false, [](ProductItems& i) { return &i.bOldImageIDConfig; }},
    {"e-Star Logo", 208, 1, false, [](ProductItems& i) { return &i.bOldEStar; }},
};

std::string Pattern(size_t row, uint32_t width) {
  std::string s;
  // Row 11, the CTO code, gets "LMN". The table has 26 rows, so every row starts with another
  // letter and two swapped one-byte fields are noticed; a 27th row would start with A again.
  for (uint32_t i = 0; i < width; ++i) s += static_cast<char>('A' + (row + i) % 26);
  return s;
}

void FillItems(ProductItems& items) {
  for (size_t r = 0; r < std::size(kFields); ++r) {
    const std::string p = Pattern(r, kFields[r].width);
    // Copied without a terminator, since the one-character fields have no room for one.
    std::memcpy(kFields[r].field(items), p.data(), p.size());
  }
}

std::string At(const std::vector<uint8_t>& image, uint32_t offset, uint32_t width) {
  // Built from a range, so zero and FFh bytes are kept and can be compared.
  return std::string(image.begin() + offset, image.begin() + offset + width);
}

class ImageTest : public ::testing::Test {
 protected:
  ImageTest() : bench("pelm-int15") { pelm::vClearSPIBuffer(bench.s); }
  Bench bench;
  ProductItems& items() { return bench.s.items; }
};

TEST_F(ImageTest, PcidFormPacksAndUnpacksEveryFieldAtItsOffset) {
  FillItems(items());
  pelm::vMappingPCIDWriteData(bench.s);
  const std::vector<uint8_t> image = bench.Image();
  for (size_t r = 0; r < std::size(kFields); ++r) {
    EXPECT_EQ(At(image, kFields[r].offset, kFields[r].width), Pattern(r, kFields[r].width))
        << kFields[r].name;
  }
  // The items are emptied so that a field the unpacking misses shows zeros, not the value packed
  // before. This wipes the platform class too, and it has to be set again to one other than 0,
  // because class 0 does not take the Image ID and e-Star from the reserved bytes.
  items() = ProductItems{};
  items().bCheckPlatform = 4;
  pelm::vMappingPCIDReadData(bench.s);
  for (size_t r = 0; r < std::size(kFields); ++r) {
    EXPECT_EQ(std::string(kFields[r].field(items()), kFields[r].width),
              Pattern(r, kFields[r].width))
        << kFields[r].name;
  }
}

TEST_F(ImageTest, DmiFormPacksAndUnpacksOnlyItsFields) {
  FillItems(items());
  pelm::vMappingDMIWriteData(bench.s);
  const std::vector<uint8_t> image = bench.Image();
  for (size_t r = 0; r < std::size(kFields); ++r) {
    const FieldCase& f = kFields[r];
    if (f.dmiForm) {
      EXPECT_EQ(At(image, f.offset, f.width), Pattern(r, f.width)) << f.name;
    } else {
      EXPECT_EQ(At(image, f.offset, f.width), std::string(f.width, '\xFF')) << f.name;
    }
  }
  // Everything from 161 on, and the bytes between the DMI string and ODD, stay untouched.
  for (uint32_t i = 161; i < 256; ++i) EXPECT_EQ(image[i], 0xFF) << i;
  // The DMI text takes 18 bytes from 128, up to and including 145, so the gap runs from 146 to
  // 159.
  for (uint32_t i = 146; i < 160; ++i) EXPECT_EQ(image[i], 0xFF) << i;

  items() = ProductItems{};
  pelm::vMappingDMIReadData(bench.s);
  for (size_t r = 0; r < std::size(kFields); ++r) {
    const FieldCase& f = kFields[r];
    const std::string got(f.field(items()), f.width);
    // The image holds FFh at the fields the DMI form lacks. Zeros in the items therefore show that
    // the read skipped them, and did not copy the FFh.
    const std::string expected = f.dmiForm ? Pattern(r, f.width) : std::string(f.width, '\0');
    EXPECT_EQ(got, expected) << f.name;
  }
}

TEST_F(ImageTest, PcidTextIsCopiedWholeInPcidFormAndAsEighteenCharactersInDmiForm) {
  // The filler is neither zero nor a character of the text, so copying a byte too many breaks the
  // comparison below.
  std::vector<uint8_t> image(256, 0xEE);
  const std::string pcid = "048A100001240C10001320000";
  std::memcpy(&image[128], pcid.data(), pcid.size());
  bench.SetImage(image);
  pelm::vMappingPCIDReadData(bench.s);
  EXPECT_STREQ(items().aOldDMIString, pcid.c_str());
  pelm::vMappingDMIReadData(bench.s);
  // The second read runs over the 25 characters of the first. It keeps 18 and zeroes the other 8
  // of the 26-byte buffer, so no tail of the longer text is left.
  EXPECT_EQ(std::string(items().aOldDMIString, 26), pcid.substr(0, 18) + std::string(8, '\0'));
}

TEST_F(ImageTest, CtNumberKeepsOnlyLettersAndDigits) {
  std::memcpy(items().aOldCTNumber, "AB 12-x\xFF\xFF\xFF", 10);
  pelm::vMappingPCIDWriteData(bench.s);
  const std::vector<uint8_t> image = bench.Image();
  // Other characters become zero in their place and the rest does not move up, so seven bytes are
  // stored for "AB 12-x" and twelve zeros follow. The literal is split because "\012" would be
  // read as one octal escape, and the length is given because of the zeros inside.
  EXPECT_EQ(At(image, 211, 19), std::string("AB\0" "12\0x", 7) + std::string(12, '\0'));
  // The field ends at 211 + 19 = 230, and the byte behind it must stay as cleared.
  EXPECT_EQ(image[230], 0xFF);
  // Read back, the stored zero byte cuts the number at the former space.
  pelm::vMappingPCIDReadData(bench.s);
  EXPECT_STREQ(items().aOldCTNumber, "AB");
}

TEST_F(ImageTest, ThirteenCharacterSkuSurvivesUnlessByte243IsEmpty) {
  std::strcpy(items().aOldSKUNumber, "ABCDEFGHIJKLM");
  pelm::vMappingPCIDWriteData(bench.s);
  std::vector<uint8_t> image = bench.Image();
  // The number is stored twice: its first twelve characters at 93 and all thirteen at 231.
  EXPECT_EQ(At(image, 93, 12), "ABCDEFGHIJKL");
  EXPECT_EQ(At(image, 231, 13), "ABCDEFGHIJKLM");
  pelm::vMappingPCIDReadData(bench.s);
  EXPECT_STREQ(items().aOldSKUNumber, "ABCDEFGHIJKLM");

  // Byte 243 is the thirteenth character of the second copy (231 + 12). Zero or FFh there counts
  // as no long number, and the read falls back to the twelve characters at 93.
  for (uint8_t last : {uint8_t{0x00}, uint8_t{0xFF}}) {
    image[243] = last;
    bench.SetImage(image);
    pelm::vMappingPCIDReadData(bench.s);
    EXPECT_STREQ(items().aOldSKUNumber, "ABCDEFGHIJKL") << int{last};
  }
}

TEST_F(ImageTest, ReservedBytesHoldImageIdAndEStarThenZeros) {
  items().bOldImageIDConfig = '3';
  items().bOldEStar = '1';
  pelm::vMappingPCIDWriteData(bench.s);
  // The filling is the character '0', not a zero byte, which is why the four bytes can be read
  // back as a string.
  EXPECT_EQ(At(bench.Image(), 207, 4), "3100");
  items() = ProductItems{};
  items().bCheckPlatform = 0;  // class 0 takes neither from the reserved bytes
  pelm::vMappingPCIDReadData(bench.s);
  EXPECT_STREQ(items().aOldReservedBytes, "3100");
  EXPECT_EQ(items().bOldImageIDConfig, '\0');
}

TEST_F(ImageTest, PcidFormWriteLeavesTheUnusedBytesAlone) {
  std::vector<uint8_t> image(256);
  // Each byte holds its own index, so an untouched one is recognised by its value.
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i);
  bench.SetImage(image);
  pelm::vMappingPCIDWriteData(bench.s);
  const std::vector<uint8_t> after = bench.Image();
  // These are the borders of the gaps between the fields. The PCID text, for example, takes 25
  // bytes from 128, which leaves 153 to 159 unused.
  for (uint32_t i : {122u, 127u, 153u, 159u, 206u, 230u, 244u, 255u}) EXPECT_EQ(after[i], i) << i;
}

struct VersionCase {
  uint8_t platformClass;
  const char* version;
};

TEST_F(ImageTest, WritePreparationSetsTheClassVersionAndAFreshChecksumEverywhere) {
  for (const VersionCase& c : {VersionCase{1, "03"}, VersionCase{2, "04"}, VersionCase{3, "03"},
                               VersionCase{4, "05"}}) {
    bench.SetImage(pcsim::PelmSampleBlock("210", "05", false));
    items().bCheckPlatform = c.platformClass;
    pelm::vMappingPCIDReadData(bench.s);
    // Characters 0 and 1 are the version, 2 and 3 the checksum. Both are spoilt on purpose, as is
    // the last character below, and the preparation has to replace all of them.
    std::memcpy(items().aOldDMIString, "09XX", 4);  // a typed version and checksum
    items().aOldDMIString[24] = '7';
    items().bOldKeyboardType = '1';
    pelm::vPrepareImageForWrite(bench.s, false);
    const std::vector<uint8_t> image = bench.Image();
    const std::string stored = At(image, 128, 25);
    EXPECT_EQ(stored.substr(0, 2), c.version);
    EXPECT_EQ(stored.substr(23), "00");
    // The checksum is only right if it was computed after the version, the last characters and the
    // changed keyboard type were in place.
    EXPECT_EQ(pit::CheckPcidString(stored.c_str()), pit::kPcidOk) << stored;
    // The checksum is kept in three places, the PCID text, bytes 120 and 121 and aOldChecksum, and
    // they have to agree after every preparation.
    EXPECT_EQ(At(image, 120, 2), stored.substr(2, 2));
    EXPECT_EQ(std::string(items().aOldChecksum, 2), stored.substr(2, 2));
  }
}

TEST_F(ImageTest, InteractiveEcPreparationKeepsTheTypedVersion) {
  std::strcpy(items().aOldDMIString, "09001000012400C0001320000");
  pelm::vPrepareImageForWrite(bench.s, true);
  // Passing true keeps the typed 09; with false, as in the test above, the version of the class
  // would take its place.
  EXPECT_EQ(At(bench.Image(), 128, 2), "09");
}

// An item changed after the read must reach the stored PCID text, not only its checksum.
TEST_F(ImageTest, StoredPcidFollowsAFeatureChangedSinceTheRead) {
  bench.SetImage(pcsim::PelmSampleBlock("210", "05", false));
  pelm::vMappingPCIDReadData(bench.s);
  items().bOldKeyboardType = '1';
  pelm::vPrepareImageForWrite(bench.s, false);
  const std::string stored = At(bench.Image(), 128, 25);
  // The keyboard type is stored twice: as character 7 of the PCID text, which is image byte 135,
  // and on its own at byte 90.
  EXPECT_EQ(stored[7], '1');
  EXPECT_EQ(bench.Image()[90], '1');
  EXPECT_EQ(pit::CheckPcidString(stored.c_str()), pit::kPcidOk);
}

TEST_F(ImageTest, ClassZeroWritesTheDmiStringWithOddTwice) {
  items().bCheckPlatform = 0;
  std::memcpy(items().aOldPlatformRevision, "10A", 3);
  items().bOldODDConfig = '6';
  pelm::vPrepareImageForWrite(bench.s, false);
  const std::vector<uint8_t> image = bench.Image();
  // The text starts with the version 02, followed directly by the three characters of the platform
  // revision.
  EXPECT_EQ(At(image, 128, 5), "0210A");
  // Byte 145 is the last of the 18 characters of the DMI text, 128 + 17, and 160 is the ODD field
  // itself.
  EXPECT_EQ(image[145], '6');
  EXPECT_EQ(image[160], '6');
  EXPECT_EQ(image[146], 0xFF);
  // This form writes no checksum copy, so the two bytes keep the FFh of the cleared image.
  EXPECT_EQ(At(image, 120, 2), "\xFF\xFF");
}

TEST(RemoveBlank, RemovesEverySpaceInPlace) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {Case{"1D12 34 RR", "1D1234RR"}, Case{"   ", ""}, Case{"ABC", "ABC"},
                        Case{" A B ", "AB"}}) {
    char text[20] = {};
    std::strcpy(text, c.in);
    pelm::remove_blank(text, sizeof text);
    EXPECT_STREQ(text, c.out) << c.in;
  }
  // The size has to stop the scan here, as no zero byte does. Removing the blank frees one byte
  // for the terminator, so the result can be compared as a string.
  char full[4] = {'A', ' ', 'B', 'C'};  // no terminator inside the buffer
  pelm::remove_blank(full, sizeof full);
  EXPECT_STREQ(full, "ABC");
}

}  // namespace
