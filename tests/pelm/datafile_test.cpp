// The data files on the simulated PELM boards: EEPROM.dat saved and programmed back on
// both paths, auto.dat with a revision that changes the class, "AUTO" and "auto", the /f
// report, and files that are short, junk, huge or not files at all.
#include "pelm/bios_path.h"
#include "pelm/datafile.h"
#include "pelm/file_dialogs.h"
#include "pelm/flash_path.h"
#include "pelm/image.h"
#include "pelm/platform_id.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "pcsim/board.h"
#include "pcsim/boards/pelm_board.h"
#include "pcsim/machine_dir.h"
#include "tests/support/tool_run.h"

namespace {

// A PELM run after start-up: the platform identified and classified, the block read.
struct Pelm {
  explicit Pelm(const std::string& preset, const nlohmann::json& options = {})
      : run(Build(preset, options)),
        platform{run.platform().firmware, run.platform().console, run.platform().out, files},
        s(platform) {
    Restart();
  }
  static std::unique_ptr<pcsim::Machine> Build(const std::string& preset,
                                               const nlohmann::json& options) {
    pcsim::MachineSetup setup = pcsim::FindPreset(preset)->make();
    for (const auto& [name, value] : options.items()) setup.profile.firmware[name] = value;
    return pcsim::BuildMachine(std::move(setup), {});
  }
  // As a new run of the tool would begin: a fresh state, identification, class, read.
  void Restart() {
    s.~PelmState();
    new (&s) pelm::PelmState(platform);
    pelm::vIdentifyPlatform(s);
    pelm::vClearSPIBuffer(s);
    pelm::vCheckPlatformRevisionFun(s);
    pelm::vClearSPIBuffer(s);
    pelm::vReadBlock(s);
  }
  uint32_t BlockAddress() const {
    return (uint32_t{s.Addr2} << 16) | (uint32_t{s.Addr1} << 8) | s.Addr0;
  }
  uint8_t* Block() { return run.image(pcsim::kPelmFlashImage).data() + BlockAddress(); }
  std::string BlockText(uint32_t offset, uint32_t length) {
    return std::string(reinterpret_cast<char*>(Block()) + offset, length);
  }
  std::string File(const std::string& name) { return run.dir().Read(name); }

  pit_test::ToolRun run;
  pit_test::CountingFiles files{run.dir().path(), UINT64_MAX};  // the run's files, reads counted
  pit::Platform platform;
  pelm::PelmState s;
};

std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  EXPECT_EQ(at, text.size()) << "text after the last CR LF";
  return lines;
}

// A long-variant file with the given revision and PCID version, LF line ends.
std::string LongFile(const std::string& revision, const std::string& uuid = "AUTO") {
  return "Platform Revision :" + revision +
         "\n Serial Number :CNU9990001\n Notebook Model :Auto Model 77\n"
         " GUID Number :FEDCBA9876543210\n UUID Number :" + uuid +
         "\n Keyboard Type :1\n Channel ID Image Configuration :02\n SKU Number :AB123CD#ABA\n"
         " OS SKU :3\n Zoomdeck Mode :1\n Wall Paper :0A\n CTO Localization Code :ABA\n"
         " Data Burning SW Version :2\n WWAN Preferred Carrier for UNDP :1\n"
         " WWAN Internal Antenna Configuration :1\n GPS Capable Antenna Configuration :1\n"
         " Lumaplex Edition Configuration :2\n ODD Configuration :4\n Checksum :00\n"
         " PCID :0500" + revision + "1102310A21112100000\n Win 7 Configuration :1\n"
         " Image ID :2\n e-Star :1\n System Board CT Number :CT99887766554\n"
         " WLANID :WLAN-NEW-1\n BluetoothID :BT-NEW-2\n Warranty Start Date :20111224\n";
}

TEST(DataFiles, SavedFileProgramsTheSameItemsBackOnBothPaths) {
  struct Case {
    const char* preset;
    size_t lines;
  };
  const Case cases[] = {{"pelm-int15", 27}, {"pelm-ec", 27}, {"pelm-melvarro", 20},
                        {"pelm-k417", 20},  {"pelm-melvarro-110", 27}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    Pelm p(c.preset);
    const pit::ProductItems before = p.s.items;
    pelm::vSavetoFile(p.s);
    EXPECT_NE(p.run.screen().RowText(14).find(" Create file successfully !!! "),
              std::string::npos);
    const std::string saved = p.File("EEPROM.dat");
    const auto lines = CrLfLines(saved);  // CR LF on disk
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines[0], "Platform Revision :" + std::string(before.aOldPlatformRevision));
    EXPECT_EQ(lines[1], " Serial Number :5CB0123456");
    EXPECT_EQ(saved.find("\n\n"), std::string::npos);

    // Another notebook state: identity strings and features changed in the flash.
    std::memset(p.Block(), 'X', 10);
    std::memset(p.Block() + 58, 0xEE, 32);
    p.Block()[90] = '7';
    p.Block()[113] = '9';
    p.Restart();
    ASSERT_STREQ(p.s.items.aOldSerialNumber, "XXXXXXXXXX");
    ASSERT_TRUE(pelm::vReadFromFile(p.s));

    p.Restart();
    EXPECT_STREQ(p.s.items.aOldSerialNumber, "5CB0123456");
    EXPECT_EQ(p.s.items.bOldKeyboardType, before.bOldKeyboardType);
    EXPECT_EQ(0, std::memcmp(p.s.items.aOldUUIDNumber, before.aOldUUIDNumber, 32));
    EXPECT_EQ(p.s.items.bCheckPlatform, before.bCheckPlatform);
    pelm::vSavetoFile(p.s);
    EXPECT_EQ(p.File("EEPROM.dat"), saved);  // every item of the file came back

    // The saved file is a valid auto.dat for the same class.
    p.run.dir().Write("auto.dat", saved);
    std::memset(p.Block(), 'Y', 10);
    p.Restart();
    ASSERT_EQ(pelm::vAutoRun(p.s), pelm::kAutoRunOk);
    p.Restart();
    EXPECT_STREQ(p.s.items.aOldSerialNumber, "5CB0123456");
    pelm::vSavetoFile(p.s);
    EXPECT_EQ(p.File("EEPROM.dat"), saved);
  }
}

// A binary-form UUID is saved as its raw bytes; a 1Ah byte among them is data, not the end
// of the file, so the lines after it are still read (the notebook's own report is its
// auto.dat).
TEST(DataFiles, UuidByte1AhDoesNotEndTheFile) {
  Pelm p("pelm-int15");
  p.Block()[58 + 3] = 0x1A;
  p.Restart();
  pelm::vWriteReportFile(p.s, "auto.dat");
  const std::string before = p.BlockText(0, 256);
  ASSERT_EQ(pelm::vAutoRun(p.s), pelm::kAutoRunOk);
  EXPECT_EQ(p.BlockText(58, 10), before.substr(58, 10));  // up to the station address's 00h
  EXPECT_EQ(p.BlockText(93, 12), std::string("MR905KT#XQL\0", 12));
  EXPECT_EQ(p.BlockText(211, 14), "1D1234RR5612AB");
  EXPECT_EQ(p.BlockText(198, 8), "20100315");
}

TEST(DataFiles, ProgrammingFromEepromDatTakesUuidBytes10To15FromTheLan) {
  Pelm p("pelm-int15", {{"lan_mac", "A1B2C3D4E5F6"}});  // the file's bytes 10-15 differ
  p.run.dir().Write("eeprom.DAT", std::string("Platform Revision :210\r\n Serial Number :S\r\n"
                                              " Notebook Model :M\r\n GUID Number :G\r\n"
                                              " UUID Number :0123456789abcdefghij\r\n"));
  ASSERT_TRUE(pelm::vReadFromFile(p.s));
  const uint8_t expected[16] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
                                0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6};
  EXPECT_EQ(0, std::memcmp(p.Block() + 58, expected, 16));
  EXPECT_EQ(p.BlockText(74, 4), "ghij");
}

TEST(AutoDat, RevisionThatChangesTheClassReadsTheNewLayout) {
  struct Case {
    const char* preset;
    const char* revision;
    int classAfter;
    const char* pcidVersion;
    bool longLinesRead;
  };
  const Case cases[] = {
      {"pelm-sorel", "210", 4, "05", true},          // EC path, class 1 -> 4
      {"pelm-melvarro", "110", 3, "03", true},       // INT 15h, class 0 -> 3
      {"pelm-melvarro-110", "10A", 0, "02", false},  // EC path, class 3 -> 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    Pelm p(c.preset);
    p.run.dir().Write("AUTO.DAT", LongFile(c.revision, "uuid-as-text"));
    EXPECT_EQ(pelm::vAutoRun(p.s), pelm::kAutoRunOk);
    EXPECT_EQ(p.run.out(), "    OK !!!\n");
    EXPECT_EQ(p.s.items.bCheckPlatform, c.classAfter);
    EXPECT_EQ(p.BlockText(117, 3), c.revision);
    EXPECT_EQ(p.BlockText(128, 2), c.pcidVersion);
    EXPECT_EQ(p.BlockText(0, 10), "CNU9990001");
    EXPECT_EQ(p.BlockText(58, 13), std::string("uuid-as-text\0", 13));
    if (c.longLinesRead) {
      EXPECT_EQ(p.BlockText(162, 11), std::string("WLAN-NEW-1\0", 11));  // no line end
      EXPECT_EQ(p.BlockText(198, 8), "20111224");
    } else {
      // Cleared by the revision commit in the old class's packing, then not read.
      EXPECT_EQ(p.BlockText(162, 18), std::string(18, '\0'));
    }
  }
}

TEST(AutoDat, UuidAutoGeneratesAndLowerCaseIsText) {
  {
    Pelm p("pelm-int15");  // binary form: 20 bytes, 10-15 the station address
    p.run.dir().Write("auto.dat", LongFile("210", "AUTO"));
    ASSERT_EQ(pelm::vAutoRun(p.s), pelm::kAutoRunOk);
    const uint8_t mac[6] = {0x00, 0x16, 0xD3, 0xA4, 0xB5, 0xC6};
    EXPECT_EQ(0, std::memcmp(p.Block() + 58 + 10, mac, 6));
    EXPECT_NE(p.BlockText(58, 4), "AUTO");
    EXPECT_EQ(p.BlockText(58 + 20, 12), std::string(12, '\0'));
  }
  {
    Pelm p("pelm-melvarro-110");  // text form: 20 hex digits
    p.run.dir().Write("auto.dat", LongFile("110", "AUTO"));
    ASSERT_EQ(pelm::vAutoRun(p.s), pelm::kAutoRunOk);
    const std::string uuid = p.BlockText(58, 20);
    EXPECT_EQ(uuid.find_first_not_of("0123456789ABCDEF"), std::string::npos) << uuid;
    EXPECT_EQ(p.BlockText(78, 12), std::string(12, '\0'));
  }
  {
    Pelm p("pelm-int15");
    p.run.dir().Write("auto.dat", LongFile("210", "auto"));
    ASSERT_EQ(pelm::vAutoRun(p.s), pelm::kAutoRunOk);
    EXPECT_EQ(p.BlockText(58, 6), std::string("auto\0\0", 6));
  }
}

TEST(AutoDat, SkuAndModelCleanUpAndLongValues) {
  Pelm p("pelm-int15");
  std::string file = LongFile("210");
  auto replace = [&file](const std::string& from, const std::string& to) {
    file.replace(file.find(from), from.size(), to);
  };
  replace(":CNU9990001\n", ":CNU9990001XY\n");  // 12 characters: the first 10 count
  replace(":AB123CD#ABA\n", ":AB123CD#AB~!\n");  // positions 10 and 11 outside "0"-"z"
  p.run.dir().Write("auto.dat", file);
  ASSERT_EQ(pelm::vAutoRun(p.s), pelm::kAutoRunOk);
  EXPECT_EQ(p.BlockText(0, 10), "CNU9990001");
  EXPECT_EQ(p.BlockText(10, 14), std::string("Auto Model 77\0", 14));  // next line read right
  EXPECT_EQ(p.BlockText(93, 12), std::string("AB123CD#AB\0\0", 12));
}

TEST(AutoDat, FileWithFewerColonsKeepsTheValuesNotReached) {
  Pelm p("pelm-int15");
  const char keyboard = p.s.items.bOldKeyboardType;
  p.run.dir().Write("auto.dat", "Platform Revision :210\r\n Serial Number :SHORT");
  ASSERT_EQ(pelm::vAutoRun(p.s), pelm::kAutoRunOk);
  EXPECT_EQ(p.BlockText(0, 6), std::string("SHORT\0", 6));
  EXPECT_EQ(p.BlockText(10, 32), std::string(32, '\0'));  // cleared, not reached
  EXPECT_EQ(static_cast<char>(p.Block()[90]), keyboard);  // kept
}

TEST(AutoDat, MissingFileOrADirectoryFails) {
  for (bool directory : {false, true}) {
    Pelm p("pelm-ec");
    if (directory) std::filesystem::create_directory(p.run.dir().path() / "auto.dat");
    const std::vector<uint8_t> flash = p.run.image(pcsim::kPelmFlashImage);
    EXPECT_EQ(pelm::vAutoRun(p.s), pelm::kAutoRunNoFile);
    EXPECT_EQ(p.run.screen().RowText(14).substr(9, 22), "  Open file error !!! ");
    EXPECT_EQ(p.run.image(pcsim::kPelmFlashImage), flash);  // nothing written
    EXPECT_EQ(p.run.out(), "");
  }
}

// Files that are no data file at all end normally and fill no buffer past its end (the
// sanitizer build catches an overrun).
TEST(AutoDat, JunkEmptyAndHugeFilesNeverOverrun) {
  std::mt19937 random(3);
  std::string junk(4096, '\0');
  for (char& c : junk) c = static_cast<char>(random() % 4 == 0 ? ':' : random());
  std::string hugeModel = LongFile("210");
  hugeModel.replace(hugeModel.find(":Auto Model"), 1, std::string(":").append(10000, 'M'));
  const std::string files[] = {
      "", junk, "Platform Revision :" + std::string(10000, 'Z') + "\n" + LongFile("210"),
      hugeModel, std::string(10000, ':')};
  for (const std::string& content : files) {
    Pelm p("pelm-int15");
    p.run.dir().Write("auto.dat", content);
    EXPECT_EQ(pelm::vAutoRun(p.s), pelm::kAutoRunOk);
    const pit::ProductItems& it = p.s.items;
    EXPECT_LE(std::strlen(it.aOldSerialNumber), 10u);
    EXPECT_LE(std::strlen(it.aOldNotebookModel), 32u);
    EXPECT_LE(std::strlen(it.aOldDMIString), 25u);
    EXPECT_LE(std::strlen(it.aOldWLANID), 19u);
  }
}

// A data file holds 27 short lines: no reader goes further into a file than that could
// take, however large the file is (here 16 GiB, sparse, with too few ":" for the layout,
// so that a reader without a bound would search all of it).
TEST(DataFiles, AHugeFileIsReadNoFurtherThanItsLayoutHolds) {
  for (const char* name : {"EEPROM.dat", "auto.dat"}) {
    SCOPED_TRACE(name);
    Pelm p("pelm-int15");
    p.run.dir().Write(name, "Platform Revision :210\r\n Serial Number :SHORT\r\n");
    std::filesystem::resize_file(p.run.dir().path() / name, uint64_t{16} << 30);
    p.files.set_budget(1 << 20);
    if (std::string(name) == "auto.dat") EXPECT_EQ(pelm::vAutoRun(p.s), pelm::kAutoRunOk);
    else EXPECT_TRUE(pelm::vReadFromFile(p.s));
    EXPECT_FALSE(p.files.over_budget());
    EXPECT_LT(p.files.bytes_read(), 64u << 10);
    EXPECT_EQ(p.BlockText(0, 6), std::string("SHORT\0", 6));  // programmed as a short file is
  }
}

TEST(SaveAndReport, VariantsAndFailures) {
  {
    Pelm p("pelm-melvarro");  // class 0: the report has no CT Number line
    pelm::vWriteReportFile(p.s, "REPORT.TXT");
    EXPECT_EQ(p.run.out(), " Create file successfully !!! \n");
    const auto lines = CrLfLines(p.File("REPORT.TXT"));
    ASSERT_EQ(lines.size(), 19u);
    // Through the service the PCID is unpacked in PCID form on class 0 too: the 18
    // characters of the DMI string and the block's unused bytes behind them.
    EXPECT_TRUE(lines[18].starts_with(" PCID :0210A001240C100013")) << lines[18];
  }
  {
    Pelm p("pelm-int15");
    pelm::vWriteReportFile(p.s, "report.txt");
    const auto lines = CrLfLines(p.File("report.txt"));
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines[23], " System Board CT Number :1D1234RR5612AB");
    EXPECT_EQ(lines[26], " Warranty Start Date :20100315");
  }
  {
    Pelm p("pelm-int15");
    std::filesystem::create_directory(p.run.dir().path() / "DIR");
    pelm::vWriteReportFile(p.s, "dir");
    EXPECT_EQ(p.run.out(), " Create file error !!! \n");
    std::filesystem::create_directory(p.run.dir().path() / "EEPROM.DAT");
    pelm::vSavetoFile(p.s);
    EXPECT_NE(p.run.screen().RowText(14).find("Open file error !!!"), std::string::npos);
    const std::vector<uint8_t> flash = p.run.image(pcsim::kPelmFlashImage);
    EXPECT_TRUE(pelm::vReadFromFile(p.s));  // a directory is no EEPROM.dat: nothing written
    EXPECT_EQ(p.run.image(pcsim::kPelmFlashImage), flash);
  }
}

}  // namespace
