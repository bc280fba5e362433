// The board toolkit: non-volatile areas, BIOS functions and their status convention, bytes
// placed in the BIOS ROM, named-field images and the `pcsim show` formatters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "pcsim/bios.h"
#include "pcsim/field_image.h"
#include "pcsim/machine.h"
#include "pcsim/machine_dir.h"
#include "pcsim/machine_error.h"
#include "pcsim/nv_area.h"
#include "pcsim/show_format.h"
#include "tests/support/tool_run.h"

namespace pcsim {
namespace {

// Exercises the simulator's building blocks without running a vendor tool: storage areas,
// interrupt handlers, ROM placement, field images and text formatting. ErrorOf turns a thrown
// exception into its message and a normal return into an empty string, so a refusal can be
// compared like any other value. The tests work mostly at the edges, with one access that just
// fits and one that is a byte too far. Where a machine is needed it is either a bare one with
// empty storage or a preset with one image resized.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(NvArea, SizeIsCheckedAndAccessStaysInside) {
  Storage storage;
  storage.Add("area", std::vector<uint8_t>(16, 0x11));
  EXPECT_EQ(ErrorOf([&] { NvArea(storage, "area", 32); }), "area.bin has 16 bytes, not 32");
  EXPECT_NE(ErrorOf([&] { NvArea(storage, "none", 16); }), "");

  NvArea area(storage, "area", 16);
  const uint8_t two[] = {0xA1, 0xA2};
  EXPECT_TRUE(area.Store(14, two));
  EXPECT_FALSE(area.Store(15, two));  // one byte past the end: nothing changes
  EXPECT_EQ(area.At(15), 0xA2);
  EXPECT_EQ(area.At(16), 0xFF);
  EXPECT_EQ(storage.Image("area")[14], 0xA1);

}

TEST(NvArea, AStoreReachesTheMachineDirectoryAtOnce) {
  pit_test::TempDir dir;
  dir.Write("area.bin", std::string(8, '\0'));
  Storage storage(pcsim::LockedDirectory::Take(dir.path(), {}), std::map<std::string, uint64_t>{{"area", 8}},
                  pcsim::StorageUse::kRun);
  NvArea area(storage, "area", 8);
  area.edit()[0] = 0x55;  // in memory only
  EXPECT_EQ(pit_test::StoredImage(dir.path(), "area"), std::vector<uint8_t>(8, 0));
  const uint8_t byte = 0x66;
  area.Store(7, {&byte, 1});
  EXPECT_EQ(pit_test::StoredImage(dir.path(), "area"), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x66}));
}

// A store journals the bytes from the first to the last it changed, and nothing when it
// changed none.
TEST(NvArea, AStoreCommitsOnlyTheBytesItChanges) {
  pit_test::TempDir dir;
  dir.Write("area.bin", std::string(64, '\0'));
  Storage storage(pcsim::LockedDirectory::Take(dir.path(), {}), std::map<std::string, uint64_t>{{"area", 64}},
                  pcsim::StorageUse::kRun);
  NvArea area(storage, "area", 64);
  std::vector<uint8_t> data(64, 0);
  EXPECT_TRUE(area.Store(0, data));
  EXPECT_EQ(storage.journal_bytes(), 0u);
  data[10] = 1;
  data[12] = 2;
  EXPECT_TRUE(area.Store(0, data));
  const uint64_t one_record = storage.journal_bytes();
  EXPECT_GT(one_record, 0u);
  data[40] = 3;
  data[50] = 4;
  EXPECT_TRUE(area.Store(0, data));
  EXPECT_EQ(storage.journal_bytes() - one_record, one_record - 3 + 11);  // 3 bytes then 11
  EXPECT_EQ(pit_test::StoredImage(dir.path(), "area"), data);
}

// Every board declares the images it keeps and their sizes, so an image of a size the board
// cannot use, or none at all, is refused when the machine is built (a short CMOS image was
// read past its end, a flash image of no bytes divided by zero, a missing flash image was
// made up in memory and the commits to it were lost). Every preset has just those images.
TEST(NvArea, BoardsRefuseImagesOfTheWrongSize) {
  struct Case {
    const char* preset;
    const char* image;
    size_t size;
    const char* error;
  };
  for (const Case& c : {Case{"bare-pc", "cmos", 100, "cmos.bin has 100 bytes; the pc board's has 128"},
                        Case{"nk-intel", "nk-block", 512, "nk-block.bin has 512 bytes; the nk-flashblock board's has 576"},
                        Case{"pelm-ec", "spi_flash", 0, "spi_flash.bin has 0 bytes; the pelm board's has 1048576"},
                        Case{"pelm-ec", "spi_flash", 5000, "spi_flash.bin has 5000 bytes; the pelm board's has 1048576"},
                        Case{"veltor7", "flash_me", 4096, "flash_me.bin has 4096 bytes; the veltor7 board's has 1568768"}}) {
    MachineSetup setup = FindPreset(c.preset)->make();
    setup.images[c.image].bytes().resize(c.size);
    EXPECT_EQ(ErrorOf([&] { BuildMachine(std::move(setup), {}); }), c.error) << c.preset << " " << c.image;
  }
  for (const pcsim::BoardFamily& family : pcsim::BoardFamilies())
    for (const pcsim::Preset& preset : family.presets()) {
      const MachineSetup setup = preset.make();
      EXPECT_EQ(setup.images.size(), family.images.size()) << preset.name;
      for (const pcsim::BoardImage& image : family.images) {
        const auto it = setup.images.find(image.name);
        ASSERT_NE(it, setup.images.end()) << preset.name << " " << image.name;
        EXPECT_TRUE(image.Fits(it->second.size())) << preset.name << " " << image.name;
      }
    }
}

TEST(BiosInterrupt, HandlersReturnTheCarryAndAhConvention) {
  Machine m{Profile{}, Storage()};
  BiosInterrupt int15(m, 0x15);
  int15.Function(0x5F01, [](pit::Regs& r) {
    r.set_bl(0x42);
    return kBiosDone;
  });
  // Registered for AH alone, so it answers E800h and E8FFh alike. The E845h function has to come
  // after it, because the later registration wins where both match.
  int15.FunctionAh(0xE8, [](pit::Regs&) { return BiosFailure(0x03); });
  int15.Function(0xE845, [](pit::Regs& r) {  // later and more specific than AH=E8h
    r.set_bh(1);
    return kBiosDone;
  });

  struct Case {
    const char* name;
    uint16_t ax;
    bool carry;
    uint8_t ah;
    uint16_t bx;
  };
  for (const Case& c : {Case{"done clears the carry and AH", 0x5F01, false, 0x00, 0x0042},
                        Case{"failure sets the carry and the status", 0xE800, true, 0x03, 0},
                        Case{"AH alone selects, whatever AL", 0xE8FF, true, 0x03, 0},
                        Case{"the later whole-AX function wins", 0xE845, false, 0x00, 0x0100},
                        Case{"no function: unsupported", 0x5F02, true, kUnsupportedFunction, 0}}) {
    pit::Regs r;
    r.set_ax(c.ax);
    // The carry starts as the opposite of the expected result, so a handler path that leaves it
    // untouched fails.
    r.carry = !c.carry;
    m.Interrupt(0x15, r);
    EXPECT_EQ(r.carry, c.carry) << c.name;
    EXPECT_EQ(r.ah(), c.ah) << c.name;
    // The status goes into AH alone; AL must come back as the caller set it.
    EXPECT_EQ(r.al(), c.ax & 0xFF) << c.name;
    EXPECT_EQ(r.bx(), c.bx) << c.name;
  }
}

TEST(BiosRom, BytesArePlacedOnlyInsideTheRomSegment) {
  Machine m{Profile{}, Storage()};
  const uint8_t signature[] = {'L', 'Q', '7'};
  PlaceInBiosRom(m, 0xFFFC0, signature, "board signature");
  uint8_t seen[3] = {};
  m.ReadPhysical(0xFFFC0, seen, 3);
  EXPECT_EQ(std::string(seen, seen + 3), "LQ7");
  // Three bytes from FFFFDh end exactly at FFFFFh. Starting at FFFFEh would run to 100000h, and
  // starting at EFFFFh puts the first byte below the segment; both are refused.
  PlaceInBiosRom(m, 0xFFFFD, signature, "last bytes");  // ends at FFFFFh
  EXPECT_EQ(ErrorOf([&] { PlaceInBiosRom(m, 0xFFFFE, signature, "PnP header"); }),
            "PnP header outside F0000h-FFFFFh");
  EXPECT_EQ(ErrorOf([&] { PlaceInBiosRom(m, 0xEFFFF, signature, "PnP header"); }),
            "PnP header outside F0000h-FFFFFh");
  EXPECT_EQ(RealAddress(0xF000, 0x1234), 0xF1234u);
}

TEST(FieldImage, ValuesFillTheirFieldsAndMistakesShowAtOnce) {
  // Offset and size: the name covers bytes 2 to 7 and the code bytes 8 and 9, leaving 0, 1, 10 and
  // 11 to show that the fill stays.
  constexpr pit::Field kName{2, 6}, kCode{8, 2};
  FieldImage image(12, 0xFF);
  image.Set({{kName, "ABC"}, {kCode, {0x12, 0x34}}});
  EXPECT_EQ(image.bytes(), (std::vector<uint8_t>{0xFF, 0xFF, 'A', 'B', 'C', 0, 0, 0, 0x12, 0x34, 0xFF, 0xFF}));
  // The third value is the padding. The whole field is rewritten, so the C of the earlier "ABC"
  // does not remain.
  image.Set({kName, "XY", ' '});
  EXPECT_EQ(std::string(image.Field(kName).begin(), image.Field(kName).end()), "XY    ");
  EXPECT_THROW(image.Set({kCode, "ABC"}), std::logic_error);           // longer than its field
  EXPECT_THROW(image.Set({pit::Field{10, 4}, "A"}), std::logic_error);  // outside the image
  // The field needs bytes up to 9 and the image ends at 8: reading gives an empty span, where
  // writing outside an image throws.
  EXPECT_TRUE(FieldBytes(std::vector<uint8_t>(9), kCode).empty());      // a short stored image
}

TEST(ShowFormat, TextsAreQuotedInEitherStyle) {
  struct Case {
    const char* name;
    std::string bytes;
    TextStyle style;
    const char* shown;
  };
  // Explicit lengths keep the zeros inside the first two strings. Zero-padded text loses its
  // trailing zeros only, and escapes quotes and backslashes; the zero-terminated style lets a
  // quote through as it is.
  const Case cases[] = {
      {"C string ends at its first zero", std::string("AB\0CD", 5), kZeroTerminatedText, "\"AB\""},
      {"padded text keeps inner zeros", std::string("AB\0CD\0\0", 7), kZeroPaddedText, "\"AB\\x00CD\""},
      {"upper-case escapes", "\x01\x7F", kZeroTerminatedText, "\"\\x01\\x7F\""},
      {"lower-case escapes and quotes", "\"a\\\xff", kZeroPaddedText, "\"\\x22a\\x5c\\xff\""},
      {"quotes stand in a C string", "\"", kZeroTerminatedText, "\"\"\""},
  };
  for (const Case& c : cases) {
    const auto* p = reinterpret_cast<const uint8_t*>(c.bytes.data());
    EXPECT_EQ(QuotedText({p, c.bytes.size()}, c.style), c.shown) << c.name;
  }
}

TEST(ShowFormat, DumpLinesHexBytesAndLabelledLines) {
  // Eighteen bytes make one full line of 16 and a rest of two, whose 14 absent bytes are padded
  // with three blanks apiece to keep the text column aligned.
  std::vector<uint8_t> bytes(18);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0x3E + i);
  std::ostringstream dump;
  HexDump(bytes, dump);
  EXPECT_EQ(dump.str(),
            "00000000  3e 3f 40 41 42 43 44 45 46 47 48 49 4a 4b 4c 4d  |>?@ABCDEFGHIJKLM|\n"
            "00000010  4e 4f" + std::string(14 * 3, ' ') + "  |NO|\n");
  EXPECT_EQ(HexBytes(std::vector<uint8_t>{0x01, 0xAB}, " "), "01 AB");
  std::ostringstream lines;
  LabelledLine(lines, "Serial Number", "\"X\"");
  // The label is padded to 8 characters, so "UUID" gets four blanks; a longer label is not cut and
  // gets one blank.
  ColumnLine(lines, "UUID", "00", 8);
  ColumnLine(lines, "a much longer label", "01", 8);
  EXPECT_EQ(lines.str(), "  Serial Number: \"X\"\n  UUID    00\n  a much longer label 01\n");
}

}  // namespace
}  // namespace pcsim
