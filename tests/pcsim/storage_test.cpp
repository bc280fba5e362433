// Storage of a machine directory: commits reach the journal at once, the journal is written
// into the images when it grows long, and a run killed at any point loses nothing that was
// committed and leaves no image broken.
#include "pcsim/storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "pcsim/commit_journal.h"
#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using pcsim::Storage;
using pcsim::StorageUse;
using State = std::map<std::string, std::vector<uint8_t>>;

const std::map<std::string, uint64_t> kImages = {{"a", 8 << 10}, {"b", 64 << 10}};

// A run's commits: 4 KiB blocks of the commit's number, turn about in the two images, so
// that the journal is written into the images twice on the way.
constexpr int kCommits = 40;
constexpr size_t kBlock = 4096;

struct Place {
  std::string image;
  size_t offset;
};

Place PlaceOf(int commit) {
  const std::string image = commit % 2 ? "b" : "a";
  return {image, (static_cast<size_t>(commit) * kBlock) % kImages.at(image)};
}

State After(int commits) {
  State state;
  for (const auto& [name, size] : kImages) state[name].assign(size, 0);
  for (int i = 0; i < commits; ++i) {
    const Place p = PlaceOf(i);
    std::fill_n(state[p.image].begin() + static_cast<long>(p.offset), kBlock, static_cast<uint8_t>(i + 1));
  }
  return state;
}

struct StorageFixture : ::testing::Test {
  pit_test::TempDir tmp;
  fs::path dir = tmp.path() / "m";

  void NewDirectory() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, size] : kImages)
      std::ofstream(dir / Storage::FileName(name), std::ios::binary) << std::string(size, '\0');
  }
  Storage Open(StorageUse use = StorageUse::kRun) {
    return Storage(pcsim::LockedDirectory::Take(dir, {}), kImages, use);
  }
  State Stored() {
    const Storage s = Open(StorageUse::kInspect);
    State state;
    for (const auto& [name, size] : kImages) state[name] = s.Image(name);
    return state;
  }
  std::vector<std::string> Temporaries() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
      if (pcsim::LockedDirectory::IsTemporary(e.path().filename().string())) names.push_back(e.path().filename());
    return names;
  }
};

void CommitBlock(Storage& s, int commit) {
  const Place p = PlaceOf(commit);
  std::fill_n(s.Image(p.image).begin() + p.offset, kBlock, static_cast<uint8_t>(commit + 1));
  s.Commit(p.image, p.offset, kBlock);
}

TEST_F(StorageFixture, CommitsReachTheJournalAtOnceAndTheImagesWhenItGrowsLong) {
  NewDirectory();
  Storage s = Open();
  CommitBlock(s, 0);
  EXPECT_EQ(pit_test::StoredImage(dir, "a"), After(1).at("a"));  // journal applied
  EXPECT_TRUE(fs::exists(dir / pcsim::kJournalFileName));
  for (int i = 1; i < 16; ++i) CommitBlock(s, i);  // 64 KiB of records
  EXPECT_FALSE(fs::exists(dir / pcsim::kJournalFileName));
  EXPECT_EQ(s.journal_bytes(), 0u);
  std::ifstream file(dir / "b.bin", std::ios::binary);
  EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {}), After(16).at("b"));
  EXPECT_TRUE(Temporaries().empty());
}

// Every step at which a run can be killed: the reopened machine holds the commits before
// the one in progress and perhaps that one, never part of one, and the next run goes on.
TEST_F(StorageFixture, ARunKilledAtAnyStepLosesNoCommitAndBreaksNoImage) {
  int step = 1;
  for (;; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    NewDirectory();
    int started = 0;
    bool killed = false;
    {
      Storage s = Open();
      s.KillAtStepForTest(step);
      try {
        for (int i = 0; i < kCommits; ++i) {
          started = i + 1;
          CommitBlock(s, i);
        }
      } catch (const pcsim::SimulatedKill&) {
        killed = true;
      }
    }
    if (!killed) break;  // the run got through: every step has been tried
    const State stored = Stored();
    EXPECT_TRUE(stored == After(started - 1) || stored == After(started));
    {
      Storage next = Open();
      EXPECT_TRUE(Temporaries().empty());
      next.Image("a")[0] = 0xEE;
      next.Commit("a", 0, 1);
    }
    EXPECT_EQ(Stored().at("a")[0], 0xEE);
  }
  EXPECT_GT(step, 2 * kCommits);  // appends, writes of the images, renames, removals
}

TEST(CommitJournal, DecodingStopsAtTheFirstRecordThatIsNotWhole) {
  const std::vector<uint8_t> data(100, 0x5A);
  const std::vector<uint8_t> one = pcsim::EncodeJournalRecord("flash", 7, data);
  std::vector<uint8_t> two = one;
  two.insert(two.end(), one.begin(), one.end());
  struct Case {
    const char* name;
    std::vector<uint8_t> journal;
    size_t records;
  };
  const std::vector<uint8_t> cut(two.begin(), two.end() - 1);
  std::vector<uint8_t> flipped = two;
  flipped[one.size() + 40] ^= 0x01;  // a data byte of the second record
  std::vector<uint8_t> no_magic = two;
  no_magic[one.size()] = 'X';
  const Case cases[] = {
      {"two whole records", two, 2},
      {"second cut short", cut, 1},
      {"second garbled", flipped, 1},
      {"second without its magic", no_magic, 1},
      {"empty", {}, 0},
  };
  for (const Case& c : cases) {
    size_t records = 0;
    const size_t whole = pcsim::DecodeJournal(c.journal, [&](const pcsim::JournalRecord& r) {
      ++records;
      EXPECT_EQ(r.image, "flash") << c.name;
      EXPECT_EQ(r.offset, 7u) << c.name;
      EXPECT_EQ(std::vector<uint8_t>(r.bytes.begin(), r.bytes.end()), data) << c.name;
    });
    EXPECT_EQ(records, c.records) << c.name;
    EXPECT_EQ(whole, c.records * one.size()) << c.name;
  }
}

}  // namespace
