// How a machine directory keeps its images: pages of zeros are holes, long runs of erased
// pages are listed in the profile and never written, a fold writes the pages the commits
// changed and copies the rest, an export writes every byte; and through all of it an image
// is the bytes its preset made and its commits changed.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pcsim/board.h"
#include "pcsim/commit_journal.h"
#include "pcsim/boards/pelm_board.h"
#include "pcsim/boards/veltor7_board.h"
#include "pcsim/image_contents.h"
#include "pcsim/machine_dir.h"
#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using pcsim::ImageContents;
using pcsim::PageRun;
using pcsim::Storage;
using pcsim::StorageUse;

constexpr uint64_t kPage = pcsim::kStoredPageBytes;

// Bytes the disk holds for a file (its holes take none).
uint64_t DiskBytes(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_blocks) * 512 : 0;
}

pcsim::Profile ProfileOf(const fs::path& machine) {
  return pcsim::Profile::FromJson(nlohmann::json::parse(pit_test::TempDir::ReadPath(machine / "profile.json")));
}

Storage Open(const fs::path& machine, StorageUse use = StorageUse::kRun) {
  pcsim::LockedDirectory locked = pcsim::LockedDirectory::Take(machine, {});
  const pcsim::Profile profile = pcsim::Profile::Read(locked);
  return Storage(std::move(locked), profile, use);
}

// A machine directory of a preset, made afresh by each Make.
struct StoredPages : ::testing::Test {
  pit_test::TempDir tmp;
  const fs::path machine = tmp.path() / "m";
  void Make(const std::string& preset) {
    fs::remove_all(machine);
    pcsim::CreateMachineDirectory(machine, preset);
  }
};

TEST(ImageContents, EditsTakeWholePagesAndRunsThatMeetBecomeOne) {
  ImageContents image = ImageContents::Erased(16 * kPage);
  image.Edit(kPage + 10, 2)[1] = 0x01;
  image.Edit(3 * kPage, 1)[0] = 0x02;  // a page apart: a run of its own
  std::vector<PageRun> runs;
  const auto list = [&] {
    runs.clear();
    image.ForEachRun([&](uint64_t at, std::span<const uint8_t> b) { runs.push_back({at, b.size()}); });
    return runs;
  };
  EXPECT_EQ(list(), (std::vector<PageRun>{{kPage, kPage}, {3 * kPage, kPage}}));
  image.Edit(2 * kPage, 1)[0] = 0x03;  // between them: the three are one
  EXPECT_EQ(list(), (std::vector<PageRun>{{kPage, 3 * kPage}}));
  Bytes expected(16 * kPage, 0xFF);
  expected[kPage + 11] = 0x01;
  expected[2 * kPage] = 0x03;
  expected[3 * kPage] = 0x02;
  EXPECT_EQ(image.Dense(), expected);
  EXPECT_EQ(image.Slice(kPage + 11, 2 * kPage).Dense(),
            Bytes(expected.begin() + kPage + 11, expected.begin() + 3 * kPage + 11));
  EXPECT_THROW(image.Edit(16 * kPage, 1), std::out_of_range);
  image.bytes().resize(5);  // dense from here on: as any vector
  EXPECT_EQ(image.size(), 5u);
}

// Every preset's images, written into a directory and read back as a run loads them and as
// the kill check reads them, are the bytes the preset made; the erased runs and the pages of
// zeros take no disk.
TEST_F(StoredPages, EveryPresetIsLoadedAsItWasMade) {
  for (const pcsim::BoardFamily& family : pcsim::BoardFamilies())
    for (const pcsim::Preset& preset : family.presets()) {
      SCOPED_TRACE(preset.name);
      Make(preset.name);
      pcsim::MachineSetup made = preset.make();
      const pcsim::Profile profile = ProfileOf(machine);
      const Storage storage = Open(machine, StorageUse::kInspect);
      for (auto& [name, contents] : made.images) {
        const Bytes bytes = contents.Dense();
        EXPECT_EQ(storage.Image(name), bytes) << name;
        EXPECT_EQ(pcsim::ReadStoredImage(machine, name), bytes) << name;
        uint64_t erased = 0;
        if (profile.erased.count(name))
          for (const PageRun& r : profile.erased.at(name)) erased += r.length;
        // Erased pages in runs too short to list are written; a file system may take a
        // little more than the pages it holds.
        EXPECT_LE(DiskBytes(machine / Storage::FileName(name)), bytes.size() - erased + 8 * kPage) << name;
      }
    }
}

// A Veltor7 flash holds 76 KiB of its 8 MiB, and a run maps none of the rest into memory.
TEST_F(StoredPages, AVeltor7FlashTakesTheDiskOfWhatItHolds) {
  Make("veltor7");
  uint64_t disk = 0;
  for (const pcsim::FlashSegment& s : pcsim::Veltor7FlashSegments()) disk += DiskBytes(machine / Storage::FileName(s.image));
  EXPECT_LE(disk, 96u << 10);
  const pcsim::Profile profile = ProfileOf(machine);
  EXPECT_EQ(profile.erased.at(pcsim::kBiosImage), (std::vector<PageRun>{{0, 0x670000}}));
  EXPECT_EQ(profile.erased.at(pcsim::kMeImage), (std::vector<PageRun>{{0x2000, 0x17D000}}));
}

// A commit in an erased run, folded: the page is in the file, the run is split around it in
// the profile, the rest stays a hole, and the next run loads what was committed.
TEST_F(StoredPages, AFoldWritesTheChangedPagesAndAnErasedRunItReachesIsOneNoMore) {
  Make("pelm-int15");  // 1 MiB: block at 10000h, the rest erased
  pit_test::EditProfile(machine, [](nlohmann::json& p) { p["notes"] = "kept"; });  // not the loader's
  const fs::path file = machine / Storage::FileName(pcsim::kPelmFlashImage);
  Bytes expected = pcsim::ReadStoredImage(machine, pcsim::kPelmFlashImage).value();
  {
    Storage s = Open(machine);
    pcsim::ImageBytes& bytes = s.Image(pcsim::kPelmFlashImage);
    EXPECT_EQ(bytes[0x40000], 0xFF);  // erased, untouched so far
    bytes[0x40001] = 0x12;
    s.Commit(pcsim::kPelmFlashImage, 0x40001, 1);
    bytes[0x10000] = 0x34;  // the block's page, written already
    s.Commit(pcsim::kPelmFlashImage, 0x10000, 1);
    s.Flush();
  }
  expected[0x40001] = 0x12;
  expected[0x10000] = 0x34;
  EXPECT_FALSE(fs::exists(machine / pcsim::kJournalFileName));
  EXPECT_EQ(ProfileOf(machine).erased.at(pcsim::kPelmFlashImage),
            (std::vector<PageRun>{{0, 0x10000}, {0x11000, 0x2F000}, {0x41000, 0xBF000}}));
  EXPECT_EQ(nlohmann::json::parse(pit_test::TempDir::ReadPath(machine / "profile.json"))["notes"], "kept");
  EXPECT_LE(DiskBytes(file), 4 * kPage);
  EXPECT_EQ(Open(machine, StorageUse::kInspect).Image(pcsim::kPelmFlashImage), expected);
  EXPECT_EQ(pit_test::StoredImage(machine, pcsim::kPelmFlashImage), expected);
}

// A run killed at any step of a fold that takes pages out of an erased run: the machine
// loads with the commit in it (the journal outlives the images' and the profile's writes),
// and the next run folds it.
TEST_F(StoredPages, ARunKilledAtAnyStepOfSuchAFoldKeepsTheCommit) {
  int step = 1;
  for (;; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    Make("pelm-int15");
    Bytes expected = pcsim::ReadStoredImage(machine, pcsim::kPelmFlashImage).value();
    expected[0x80000] = 0x56;
    bool killed = false;
    {
      Storage s = Open(machine);
      s.Image(pcsim::kPelmFlashImage)[0x80000] = 0x56;
      s.Commit(pcsim::kPelmFlashImage, 0x80000, 1);
      s.KillAtStepForTest(step);
      try {
        s.Flush();
      } catch (const pcsim::SimulatedKill&) {
        killed = true;
      }
    }
    EXPECT_EQ(pcsim::ReadStoredImage(machine, pcsim::kPelmFlashImage), expected);
    if (!killed) break;  // the fold got through: every step has been tried
    Open(machine).Flush();
    EXPECT_FALSE(fs::exists(machine / pcsim::kJournalFileName));
    EXPECT_EQ(Open(machine, StorageUse::kInspect).Image(pcsim::kPelmFlashImage), expected);
  }
  EXPECT_GT(step, 8);  // the temporary file, its writes, the rename, the profile's, the journal
}

// Copies that fill the holes with zeros, or make holes of every page of zeros, leave the
// same machine: the profile, not the holes, says which pages are erased.
TEST_F(StoredPages, ACopyThatFillsOrMakesHolesIsTheSameMachine) {
  Make("veltor7-full-records");
  {
    Storage s = Open(machine);
    pcsim::ImageBytes& me = s.Image(pcsim::kMeImage);
    std::fill_n(me.begin() + 0x8000, kPage, uint8_t{0});  // a page of zeros in an erased run
    s.Commit(pcsim::kMeImage, 0x8000, kPage);
    s.Flush();
  }
  std::map<std::string, Bytes> images;
  for (const pcsim::FlashSegment& seg : pcsim::Veltor7FlashSegments())
    images[seg.image] = pcsim::ReadStoredImage(machine, seg.image).value();
  EXPECT_EQ(images[pcsim::kMeImage][0x8000], 0);
  EXPECT_EQ(images[pcsim::kMeImage][0x9000], 0xFF);

  const fs::path dense = tmp.path() / "dense", holes = tmp.path() / "holes";
  fs::create_directories(dense);
  for (const auto& entry : fs::directory_iterator(machine))
    std::ofstream(dense / entry.path().filename(), std::ios::binary) << pit_test::TempDir::ReadPath(entry.path());
  ASSERT_EQ(std::system(("cp -a --sparse=always " + machine.string() + " " + holes.string()).c_str()), 0);
  for (const fs::path& copy : {dense, holes}) {
    SCOPED_TRACE(copy.filename());
    const Storage s = Open(copy, StorageUse::kInspect);
    for (const auto& [name, bytes] : images) EXPECT_EQ(s.Image(name), bytes) << name;
  }
}

// An export writes each image's bytes: those no commit changed from its file, erased runs,
// and the pages a run changed and has not folded yet, from memory.
TEST_F(StoredPages, AnExportWritesTheBytesOfTheImages) {
  Make("veltor7");
  Storage s = Open(machine);
  pcsim::ImageBytes& bios = s.Image(pcsim::kBiosImage);
  bios[0x300000] = 0x00;  // erased run
  s.Commit(pcsim::kBiosImage, 0x300000, 1);
  s.Image(pcsim::kDescriptorImage)[0x10] = 0x5A;
  s.Commit(pcsim::kDescriptorImage, 0x10, 1);
  std::vector<std::string> names;
  Bytes joined;
  for (const pcsim::FlashSegment& seg : pcsim::Veltor7FlashSegments()) {
    names.push_back(seg.image);
    const Bytes image = s.Image(seg.image);
    joined.insert(joined.end(), image.begin(), image.end());
  }
  const fs::path file = tmp.path() / "flash.bin";
  pcsim::ExportImages(s, names, file);
  const std::string exported = pit_test::TempDir::ReadPath(file);
  EXPECT_TRUE(Bytes(exported.begin(), exported.end()) == joined);
  EXPECT_EQ(joined[pcsim::kBiosRegionBase + 0x300000], 0x00);
  EXPECT_EQ(joined[pcsim::kBiosRegionBase + 0x300001], 0xFF);
}

// The erased pages' fault handler passes every other fault on: a bad access still ends the
// process (by the signal, or by the sanitizer's report).
using StoredPagesDeathTest = StoredPages;

TEST_F(StoredPagesDeathTest, AnyOtherFaultIsStillFatal) {
  Make("veltor7");
  const Storage s = Open(machine, StorageUse::kInspect);
  EXPECT_EQ(s.Image(pcsim::kBiosImage)[0x100000], 0xFF);
  EXPECT_DEATH(
      {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
      },
      "");
}

}  // namespace
