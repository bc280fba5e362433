// Save and Restore: the save files as they reach the disk, a save restored on a second
// machine of the same board, refused on another board ID, the overwrite question, the
// restore's edge cases, and a save that cannot write its files leaving the earlier ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/posix_files.h"
#include "tavimo/tables/board_table.h"
#include "host/std_out.h"
#include "tests/support/param_name.h"
#include "tests/tavimo/tavimo_fixture.h"

namespace tavimo_test {
namespace {

namespace fs = std::filesystem;

constexpr const char kAborted[] = "Process aborted or an error occurred.\n";
constexpr const char kSaved[] = "Successfully saved model and serial number information.\n";

// The regular files of a directory with their bytes (the hidden-attribute list apart).
std::map<std::string, std::string> Files(const pit_test::TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (const std::string name = entry.path().filename().string(); name != host::kHiddenListName)
      files[name] = dir.Read(name);
  return files;
}

void CopyFiles(const pit_test::TempDir& from, const pit_test::TempDir& to) {
  for (const auto& entry : fs::directory_iterator(from.path()))
    fs::copy_file(entry.path(), to.path() / entry.path().filename(), fs::copy_options::overwrite_existing);
}

// The items a board keeps (those of its profile), for comparing two machines. Items the
// board does not have stay out as -1 or "-".
struct Stored {
  std::string model, serial, asset_tag, sku, config_id, ct;
  int slp, rizi_zizide, dare_rova, vuda_vired, computrace_state;
  bool operator==(const Stored&) const = default;
};
Stored StoredItems(TavimoRun& run, uint16_t board) {
  const uint8_t flags = tavimo::FindBoard(board)->flags;
  const auto has = [flags](uint8_t flag) { return (flags & flag) != 0; };
  const bool mpm = has(tavimo::kMpmBoard);
  const auto text = [](bool kept, std::string value) { return kept ? value : std::string("-"); };
  const auto byte = [&run](bool kept, pit::Field f) { return kept ? int{run.Byte(f)} : -1; };
  return {run.Text(items::kModel),
          run.Counted(items::kSerialLength, items::kSerial),
          run.Counted(items::kAssetTagLength, items::kAssetTag),
          text(has(tavimo::kSkuItem), run.Counted(items::kSkuLength, items::kSku)),
          text(has(tavimo::kConfigId25Item | tavimo::kMpmBoard), run.Text(items::kConfigId)),
          text(mpm, run.Text(items::kCtNumber)),
          byte(!mpm, items::kSlp),
          byte(has(tavimo::kRiziZizideItem), items::kRiziZizide),
          byte(has(tavimo::kDareRovaItem), items::kDareRova),
          byte(has(tavimo::kVudaViredItem), items::kVudaVired),
          byte(mpm, items::kComputraceState)};
}
void PrintTo(const Stored& s, std::ostream* out) {
  *out << '"' << s.model << "\" \"" << s.serial << "\" \"" << s.asset_tag << "\" \"" << s.sku << "\" \""
       << s.config_id << "\" \"" << s.ct << "\" slp " << s.slp << " rz " << s.rizi_zizide << " dr " << s.dare_rova
       << " vv " << s.vuda_vired << " computrace " << s.computrace_state;
}

// A second notebook of the same board holding other values (factory mode on, as a fresh
// system board comes).
const std::initializer_list<pcsim::FieldValue> kOtherValues = {
    {items::kModel, "REPLACEMENT BOARD"},      {items::kSerialLength, {4}},  {items::kSerial, "NONE"},
    {items::kAssetTagLength, {1}},             {items::kAssetTag, "-"},      {items::kSkuLength, {0}},
    {items::kSku, ""},                         {items::kConfigId, ""},       {items::kCtNumber, ""},
    {items::kSlp, {0}},                        {items::kRiziZizide, {0}},    {items::kDareRova, {1}},
    {items::kVudaVired, {0}},                  {items::kComputraceState, {0}}, {items::kFactoryMode, {1}}};

// A second notebook of the board holding other values, and in its directory the files of a
// save on a first notebook of the board with the preset's values.
std::unique_ptr<TavimoRun> SecondWithSaveOfFirst(const char* preset) {
  TavimoRun first(preset);
  EXPECT_EQ(first.Tavimo({"-s"}), 0);
  auto second = std::make_unique<TavimoRun>(preset, nlohmann::json::object(), kOtherValues);
  CopyFiles(first.dir(), second->dir());
  return second;
}

struct BoardCase {
  const char* preset;
  uint16_t board;
  std::vector<std::string> files;  // the save files the board uses
  int factory_mode_after;          // an MPM restore ends outside factory mode
};
void PrintTo(const BoardCase& c, std::ostream* out) { *out << c.preset; }

class TavimoSaveRestore : public ::testing::TestWithParam<BoardCase> {};

TEST_P(TavimoSaveRestore, SavedInformationComesBackOnASecondMachineOfTheBoard) {
  // A Computrace lock value of 1, so that the restore sets the saved Computrace state.
  TavimoRun first(GetParam().preset, {}, {{items::kComputraceLock, {1}}});
  ASSERT_EQ(first.Tavimo({"-s"}), 0) << first.out();
  EXPECT_EQ(first.Printed(), kSaved);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : Files(first.dir())) {
    names.push_back(name);
    EXPECT_TRUE(first.platform().files.IsHidden(name.c_str())) << name;
  }
  std::vector<std::string> expected = GetParam().files;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);

  TavimoRun second(GetParam().preset, {}, kOtherValues);
  CopyFiles(first.dir(), second.dir());
  ASSERT_EQ(second.Tavimo({"-r"}), 0) << second.out();
  EXPECT_EQ(StoredItems(second, GetParam().board), StoredItems(first, GetParam().board));
  EXPECT_EQ(second.Byte(items::kFactoryMode), GetParam().factory_mode_after);
  EXPECT_EQ(second.Printed().rfind("Successfully restored the following system information:\n\n", 0), 0u)
      << second.out();
  EXPECT_TRUE(Files(second.dir()).empty());

  second.ClearOut();
  EXPECT_EQ(second.Tavimo({"-r"}), 1);
  EXPECT_EQ(second.Printed(), std::string("Previously saved information could not be found\n") + kAborted);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, TavimoSaveRestore,
    ::testing::Values(
        BoardCase{"tavimo-mpm", 0x1B04,
                  {"sysid.sav", "serial.sav", "assettag.sav", "model.sav", "sku.sav", "softstyl.sav", "DareRova.sav",
                   "Computra.sav", "SysBrdCt.sav", "ConfigID.sav"},
                  0},
        BoardCase{"tavimo-sku", 0x189F,
                  {"sysid.sav", "serial.sav", "assettag.sav", "model.sav", "slp.sav", "sku.sav", "softstyl.sav",
                   "DigPanel.sav"},
                  1},
        BoardCase{"tavimo-configid", 0x1A57,
                  {"sysid.sav", "serial.sav", "assettag.sav", "model.sav", "slp.sav", "sku.sav", "DareRova.sav",
                   "ConfigID.sav"},
                  1},
        BoardCase{"tavimo-nosku", 0x14E6, {"sysid.sav", "serial.sav", "assettag.sav", "model.sav", "slp.sav"}, 1},
        BoardCase{"tavimo-pn", 0x144A, {"sysid.sav", "serial.sav", "assettag.sav", "model.sav", "slp.sav"}, 1}),
    pit_test::NameFrom<&BoardCase::preset>());

TEST(TavimoSaveFiles, HoldOneValueEachWithDosLineEnds) {
  TavimoRun run("tavimo-mpm", {}, {{items::kComputraceState, {1}}, {items::kComputraceLock, {1}}});
  ASSERT_EQ(run.Tavimo({"-s"}), 0);
  const std::map<std::string, std::string> expected = {
      {"sysid.sav", "1b04\r\n"},          {"serial.sav", "CNU9430K2L\r\n"}, {"assettag.sav", "CNU9430K2L\r\n"},
      {"model.sav", "ZN Orsik 8210p"},    {"sku.sav", "KT204UA#ABA"},       {"softstyl.sav", "1\r\n"},
      {"DareRova.sav", "0\r\n"},          {"Computra.sav", "11\r\n"},       {"SysBrdCt.sav", "PCB9430K2L0A1B"},
      {"ConfigID.sav", "0A1B2C3D"}};
  EXPECT_EQ(Files(run.dir()), expected);

  TavimoRun sku("tavimo-sku");
  ASSERT_EQ(sku.Tavimo({"-s"}), 0);
  EXPECT_EQ(sku.dir().Read("slp.sav"), "ff\r\n");
  EXPECT_EQ(sku.dir().Read("DigPanel.sav"), "1\r\n");
}

TEST(TavimoSaveFiles, AnotherBoardIdIsRefusedBeforeAnythingIsWritten) {
  const auto held = SecondWithSaveOfFirst("tavimo-sku");
  TavimoRun& other = *held;
  other.dir().Write("sysid.sav", "189e\r\n");
  const std::vector<uint8_t> before = other.image(items::kImage);
  EXPECT_EQ(other.Tavimo({"-r"}), 1);
  EXPECT_EQ(other.Printed(),
            std::string("There was an error restoring the previous model / serial number information.\nMake sure the "
                        "information saved matches the system you are restoring to!\n") +
                kAborted);
  EXPECT_EQ(other.image(items::kImage), before);
  EXPECT_EQ(Files(other.dir()).size(), 8u);  // nothing deleted
}

TEST(TavimoSaveFiles, OverwriteQuestionKeepsTheOldFilesUnlessAnsweredY) {
  TavimoRun run("tavimo-nosku");
  ASSERT_EQ(run.Tavimo({"-s"}), 0);
  const auto saved = Files(run.dir());
  run.Change({{items::kSerialLength, {3}}, {items::kSerial, "NEW"}});
  const std::string question =
      "Saved info already exists, continuing will overwrite the previous information\nDo you want to continue? 'Y' "
      "to overwrite or any other key to exit\n";

  run.ClearOut();
  run.Keys("n");
  EXPECT_EQ(run.Tavimo({"-s"}), 1);
  EXPECT_EQ(run.Printed(), question + kAborted);
  EXPECT_EQ(Files(run.dir()), saved);

  run.ClearOut();
  run.Keys("y");
  EXPECT_EQ(run.Tavimo({"-s"}), 0);
  EXPECT_EQ(run.Printed(), question + kSaved);
  EXPECT_EQ(run.dir().Read("serial.sav"), "NEW\r\n");
}

struct RestoreCase {
  const char* name;
  const char* preset;
  const char* file;      // written over the saved one; nullptr: deleted
  const char* content;
  int status;
  pit::Field field;      // the item to look at afterwards
  std::string stored;    // its text, or its byte as one character
};
void PrintTo(const RestoreCase& c, std::ostream* out) { *out << c.name; }

class TavimoRestoreFiles : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(TavimoRestoreFiles, ReadBackAsTheFilesSay) {
  const RestoreCase& c = GetParam();
  const auto held = SecondWithSaveOfFirst(c.preset);
  TavimoRun& second = *held;
  if (c.content)
    second.dir().Write(c.file, c.content);
  else
    fs::remove(second.dir().path() / c.file);
  EXPECT_EQ(second.Tavimo({"-r"}), c.status) << second.out();
  const std::string stored = c.field.width == 1                       ? std::string(1, static_cast<char>(second.Byte(c.field)))
                             : c.field.offset == items::kSerial.offset ? second.Counted(items::kSerialLength, items::kSerial)
                             : c.field.offset == items::kSku.offset    ? second.Counted(items::kSkuLength, items::kSku)
                                                                       : second.Text(c.field);
  EXPECT_EQ(stored, c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, TavimoRestoreFiles,
    ::testing::Values(
        RestoreCase{"serial of 12 characters gives its first 10", "tavimo-sku", "serial.sav", "ABCDEFGHIJKL\r\n", 0,
                    items::kSerial, "ABCDEFGHIJ"},
        RestoreCase{"empty model.sav gives an empty model name", "tavimo-sku", "model.sav", "", 0, items::kModel, ""},
        RestoreCase{"empty ConfigID.sav gives a ConfigID of one blank", "tavimo-configid", "ConfigID.sav", "", 0,
                    items::kConfigId, " "},
        RestoreCase{"Computra.sav 10 leaves Computrace as it was", "tavimo-mpm", "Computra.sav", "10\r\n", 0,
                    items::kComputraceState, std::string(1, '\0')},
        RestoreCase{"Computra.sav 11 sets the state", "tavimo-mpm", "Computra.sav", "11\r\n", 0,
                    items::kComputraceState, std::string(1, '\1')},
        RestoreCase{"SLP 0 switches SLP off", "tavimo-sku", "slp.sav", "0\r\n", 0, items::kSlp, std::string(1, '\0')},
        RestoreCase{"a switch is set as read", "tavimo-sku", "softstyl.sav", "7\r\n", 0, items::kRiziZizide,
                    std::string(1, '\7')},
        RestoreCase{"SKU of at most 11 characters", "tavimo-sku", "sku.sav", "ABCDEFGHIJKLMNOP", 0, items::kSku,
                    "ABCDEFGHIJK"},
        RestoreCase{"CT number: the first word", "tavimo-mpm", "SysBrdCt.sav", "  CT0011223344 rest", 0,
                    items::kCtNumber, "CT0011223344"},
        RestoreCase{"no sku.sav needed on a board without SKU", "tavimo-nosku", "sku.sav", nullptr, 0,
                    items::kSerial, "CNU0123ABC"},
        RestoreCase{"missing assettag.sav fails after the serial number", "tavimo-sku", "assettag.sav", nullptr, 1,
                    items::kSerial, "CNU0123ABC"},
        RestoreCase{"missing sku.sav is no saved set", "tavimo-sku", "sku.sav", nullptr, 1, items::kSerial, "NONE"}),
    pit_test::NameFrom<&RestoreCase::name>());

TEST(TavimoRestoreFiles, RestoredItemsAreShownAndTheFilesDeleted) {
  const auto held = SecondWithSaveOfFirst("tavimo-sku");
  TavimoRun& second = *held;
  second.dir().Write("other.txt", "kept");
  ASSERT_EQ(second.Tavimo({"-r"}), 0);
  EXPECT_EQ(second.Printed(),
            "Successfully restored the following system information:\n\nCurrent Model Name = ZN Korvan 4980t\n"
            "Current Serial Number = CNU0123ABC\nCurrent Asset Tag  = CNU0123ABC\nCurrent SKU Number = MR905KT#XQL\n"
            "Rizi Zizide is supported\nVudaVired is enabled\n");
  EXPECT_EQ(Files(second.dir()), (std::map<std::string, std::string>{{"other.txt", "kept"}}));
}

// A directory that takes no new file (write-protected), or one whose disk fills up after
// `room` bytes.
class RefusingFiles : public host::PosixFiles {
 public:
  RefusingFiles(fs::path dir, bool creates, int32_t room) : PosixFiles(std::move(dir)), creates_(creates), room_(room) {}
  int Create(const char* name) override { return creates_ ? PosixFiles::Create(name) : pit::kNoFile; }
  int CreateTemporary(const char* name, char* tempName, size_t size) override {
    return creates_ ? PosixFiles::CreateTemporary(name, tempName, size) : pit::kNoFile;
  }
  int32_t Write(int handle, const void* buffer, uint32_t length) override {
    if (static_cast<int32_t>(length) > room_) return -1;
    room_ -= static_cast<int32_t>(length);
    return PosixFiles::Write(handle, buffer, length);
  }

 private:
  bool creates_;
  int32_t room_;
};

struct RefusalCase {
  const char* name;
  bool creates;
  int32_t room;
};
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class TavimoSaveRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(TavimoSaveRefused, LeavesTheEarlierSaveAsItWas) {
  TavimoRun run("tavimo-mpm");
  ASSERT_EQ(run.Tavimo({"-s"}), 0);
  const auto earlier = Files(run.dir());
  run.Change({{items::kSerialLength, {3}}, {items::kSerial, "NEW"}});

  RefusingFiles files(run.dir().path(), GetParam().creates, GetParam().room);
  host::CapturedStdOut out;
  pit::Platform platform{run.machine(), run.console(), out, files};
  run.Keys("Y");
  char name[] = "Tavimo", option[] = "-s";
  char* argv[] = {name, option, nullptr};
  EXPECT_EQ(TavimoMain(2, argv, platform), 1);
  EXPECT_EQ(out.text().substr(out.text().size() - std::string(kAborted).size()), kAborted);
  EXPECT_EQ(Files(run.dir()), earlier);  // no temporary file left either

  TavimoRun restored("tavimo-mpm", {}, kOtherValues);
  CopyFiles(run.dir(), restored.dir());
  ASSERT_EQ(restored.Tavimo({"-r"}), 0);
  EXPECT_EQ(restored.Counted(items::kSerialLength, items::kSerial), "CNU9430K2L");
}

INSTANTIATE_TEST_SUITE_P(Directories, TavimoSaveRefused,
                         ::testing::Values(RefusalCase{"write-protected", false, 1 << 20},
                                           RefusalCase{"full after the first files", true, 12}),
                         pit_test::NameFrom<&RefusalCase::name>());

// Names in the directory that a save or restore must not follow: links planted at every
// name a save could write under, and at the hidden-attribute list.
TEST(TavimoSaveFiles, ASaveWritesThroughNoPlantedLink) {
  TavimoRun run("tavimo-mpm");
  pit_test::TempDir other;
  other.Write("victim", "keep");
  for (const char* stem : {"sysid", "serial", "assettag", "model", "slp", "sku", "softstyl", "DareRova", "DigPanel",
                           "Computra", "SysBrdCt", "ConfigID"})
    for (const char* ending : {".tmp", ".TMP", ".$$$"})
      fs::create_symlink(other.path() / "victim", run.dir().path() / (std::string(stem) + ending));
  fs::create_symlink(other.path() / "victim", run.dir().path() / host::kHiddenListName);
  // The attribute list cannot be kept, so the files cannot be given their names.
  EXPECT_EQ(run.Tavimo({"-s"}), 1);
  EXPECT_EQ(other.Read("victim"), "keep");
  fs::remove(run.dir().path() / host::kHiddenListName);
  EXPECT_EQ(run.Tavimo({"-s"}), 0);
  EXPECT_EQ(other.Read("victim"), "keep");
  EXPECT_EQ(run.dir().Read("serial.sav"), "CNU9430K2L\r\n");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(run.dir().path() / host::kHiddenListName)));
}

// A FIFO where the hidden-attribute list belongs: a save ends with the tool's error and a
// restore (which needs no attribute) goes through; neither waits on it.
TEST(TavimoSaveFiles, AFifoForTheHiddenListIsNeverWaitedOn) {
  const auto held = SecondWithSaveOfFirst("tavimo-sku");
  TavimoRun& run = *held;
  const fs::path fifo = run.dir().path() / host::kHiddenListName;
  pit_test::ReplaceWithFifo(fifo);
  int restored = -1, saved = -1;
  EXPECT_TRUE(pit_test::EndsWithoutWaitingOn(fifo, [&] { restored = run.Tavimo({"-r"}); }));
  EXPECT_EQ(restored, 0);
  EXPECT_EQ(run.Counted(items::kSerialLength, items::kSerial), "CNU0123ABC");
  EXPECT_TRUE(pit_test::EndsWithoutWaitingOn(fifo, [&] { saved = run.Tavimo({"-s"}); }));
  EXPECT_EQ(saved, 1);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// A save file holds one short value: a restore reads no more of a file than that, however
// large the file is (here a sparse serial.sav of 16 GiB whose first line never ends).
TEST(TavimoRestoreFiles, AHugeSaveFileIsReadOnlyAsFarAsItsValue) {
  const auto held = SecondWithSaveOfFirst("tavimo-sku");
  TavimoRun& run = *held;
  run.dir().Write("serial.sav", "CNU0123ABC");  // a first line without its end
  fs::resize_file(run.dir().path() / "serial.sav", uint64_t{16} << 30);
  pit_test::CountingFiles files(run.dir().path(), 1 << 20);
  EXPECT_EQ(run.Run(&TavimoMain, {"-r"}, files), 0);
  EXPECT_FALSE(files.over_budget());
  EXPECT_LT(files.bytes_read(), 64u << 10);
  EXPECT_EQ(run.Counted(items::kSerialLength, items::kSerial), "CNU0123ABC");
}

TEST(TavimoSaveFiles, FailedSerialReadSavesNothing) {
  TavimoRun run("tavimo-sku", {{"failing_services", "serial-get"}});
  EXPECT_EQ(run.Tavimo({"-s"}), 1);
  EXPECT_EQ(run.Printed(), std::string("Error Reading Serial Number\nFailed to read model or serial number "
                                       "information.\n") +
                               kAborted);
  EXPECT_TRUE(Files(run.dir()).empty());
}

TEST(TavimoSaveFiles, FailedGetWritesNoFileOfItsOwn) {
  TavimoRun run("tavimo-sku", {{"failing_services", "sku-get"}});
  EXPECT_EQ(run.Tavimo({"-s"}), 0);
  EXPECT_EQ(Files(run.dir()).count("sku.sav"), 0u);
  EXPECT_EQ(Files(run.dir()).count("serial.sav"), 1u);
}

}  // namespace
}  // namespace tavimo_test
