// Storage of a machine directory: commits reach the journal at once, the journal is written
// into the images when it grows long, and a run killed at any point loses nothing that was
// committed and leaves no image broken.
#include "pcsim/storage.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>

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

// Files this process writes may have at most `bytes` (as on a full disk, writes past it fail).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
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
      next.Image("a")[0] = 0xEE;
      next.Commit("a", 0, 1);
      next.Flush();  // the next fold takes what the killed one left
      EXPECT_TRUE(Temporaries().empty());
    }
    EXPECT_EQ(Stored().at("a")[0], 0xEE);
  }
  EXPECT_GT(step, 2 * kCommits);  // appends, writes of the images, renames, removals
}

// A fold that the disk refuses after the commit's record is in the journal: the commit
// stands (it is durable), the journal stays to be folded later, and the run goes on.
TEST_F(StorageFixture, AFoldTheDiskRefusesKeepsTheCommitAndTheJournal) {
  const std::map<std::string, uint64_t> images = {{"a", 8 << 10}, {"big", 1 << 20}};
  fs::create_directories(dir);
  for (const auto& [name, size] : images)
    std::ofstream(dir / Storage::FileName(name), std::ios::binary) << std::string(size, '\0');
  const auto open = [&] { return Storage(pcsim::LockedDirectory::Take(dir, {}), images, StorageUse::kRun); };
  {
    // Files of at most 256 KiB: the journal's records fit, the 1 MiB image cannot be written.
    FileSizeLimit limit(256 << 10);
    Storage s = open();
    std::vector<std::string> warnings;
    s.set_warning([&](const std::string& w) { warnings.push_back(w); });
    for (int i = 0; i < 20; ++i) {
      std::fill_n(s.Image("big").begin() + i * kBlock, kBlock, static_cast<uint8_t>(i + 1));
      EXPECT_NO_THROW(s.Commit("big", i * kBlock, kBlock)) << i;  // the fold is tried at the 16th
    }
    s.Image("a")[0] = 0x77;
    EXPECT_NO_THROW(s.Commit("a", 0, 1));
    EXPECT_GT(s.journal_bytes(), uint64_t{20 * kBlock});
    ASSERT_EQ(warnings.size(), 1u);  // once a run
    EXPECT_NE(warnings[0].find("big.bin"), std::string::npos) << warnings[0];
    EXPECT_TRUE(Temporaries().empty());
  }
  EXPECT_TRUE(fs::exists(dir / pcsim::kJournalFileName));
  Storage next = open();
  EXPECT_EQ(next.Image("a")[0], 0x77);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(next.Image("big")[i * kBlock], i + 1) << i;
  next.Flush();  // with room again, the fold goes through
  EXPECT_FALSE(fs::exists(dir / pcsim::kJournalFileName));
  EXPECT_EQ(pit_test::TempDir::ReadPath(dir / "big.bin")[19 * kBlock], 20);
}

// A torn record at the journal's end (a killed run's last append) is no commit: a run that
// only reads leaves the journal as it is, so it also reads a machine it may not write; the
// first commit of a run cuts it off before it appends.
TEST_F(StorageFixture, AReadingRunLeavesATornJournalTailAlone) {
  NewDirectory();
  {
    Storage s = Open();
    CommitBlock(s, 0);
  }
  std::ofstream(dir / pcsim::kJournalFileName, std::ios::binary | std::ios::app) << "PCJ1torn";
  const std::string journal = pit_test::TempDir::ReadPath(dir / pcsim::kJournalFileName);
  { Storage reading = Open(); }
  EXPECT_EQ(pit_test::TempDir::ReadPath(dir / pcsim::kJournalFileName), journal);
  {
    Storage writing = Open();
    CommitBlock(writing, 1);
  }
  EXPECT_EQ(Stored(), After(2));
}

// Another program truncates an image while a run has it mapped (ignoring the machine's
// lock): the pages it lost read as zeros instead of ending the process with SIGBUS, and
// nothing more is committed or written from them.
TEST_F(StorageFixture, AnImageTruncatedUnderTheRunIsAMachineErrorNotASignal) {
  NewDirectory();
  Storage s = Open();
  fs::resize_file(dir / "b.bin", 0);
  EXPECT_EQ(s.Image("b")[40000], 0);
  s.Image("a")[0] = 1;
  try {
    s.Commit("a", 0, 1);
    ADD_FAILURE() << "the commit went through";
  } catch (const pcsim::MachineError& e) {
    EXPECT_NE(std::string(e.what()).find("b.bin changed"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(dir / pcsim::kJournalFileName));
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
