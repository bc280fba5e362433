#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "common/text_file.h"
#include "host/posix_files.h"
#include "tests/support/tool_run.h"

namespace {

struct FilesFixture : ::testing::Test {
  pit_test::TempDir dir;
  // Initialized from dir.path(), so dir has to stay declared before it.
  host::PosixFiles files{dir.path()};
};

TEST_F(FilesFixture, NamesAreFoundWithoutRegardToCase) {
  dir.Write("EEPROM.dat", "x");
  for (const char* name : {"EEPROM.DAT", "eeprom.dat", "EEPROM.dat", "Eeprom.Dat"}) {
    EXPECT_TRUE(files.Exists(name)) << name;
    const int h = files.Open(name, pit::OpenMode::kRead);
    ASSERT_NE(h, pit::kNoFile) << name;
    files.Close(h);
  }
  // Creating under another case rewrites the existing file and keeps its name.
  const int h = files.Create("EEPROM.DAT");
  ASSERT_NE(h, pit::kNoFile);
  files.Write(h, "yz", 2);
  files.Close(h);
  EXPECT_EQ(dir.Read("EEPROM.dat"), "yz");
  // On a file system that ignores case both spellings exist as one file. Only two separate files
  // would mean that Create made a second one.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "EEPROM.DAT") &&
               !std::filesystem::equivalent(dir.path() / "EEPROM.DAT", dir.path() / "EEPROM.dat"));
  EXPECT_TRUE(files.Delete("eeprom.DAT"));
  EXPECT_FALSE(files.Exists("EEPROM.dat"));
}

TEST_F(FilesFixture, ANewFileGetsTheNameTheToolUses) {
  const int h = files.Create("auto.dat");
  ASSERT_NE(h, pit::kNoFile);
  files.Close(h);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "auto.dat"));
}

TEST_F(FilesFixture, ADirectoryIsNoFile) {
  std::filesystem::create_directory(dir.path() / "EEPROM.DAT");
  EXPECT_EQ(files.Open("eeprom.dat", pit::OpenMode::kRead), pit::kNoFile);
  EXPECT_EQ(files.Create("EEPROM.DAT"), pit::kNoFile);
  EXPECT_EQ(files.Open("missing.dat", pit::OpenMode::kRead), pit::kNoFile);
}

TEST_F(FilesFixture, TextWriterPutsCrLfOnDisk) {
  const int h = files.Create("t.txt");
  pit::TextWriter w(files, h);
  w.Printf("A:%d\n", 1);
  // Each \n becomes CR LF, and nothing is added after the last character: C ends the file without
  // a line end.
  w.Puts("B\nC");
  files.Close(h);
  EXPECT_EQ(dir.Read("t.txt"), "A:1\r\nB\r\nC");
}

// Lines end at CR LF or LF (a lone CR is no line end), Ctrl-Z ends the text, and a line
// longer than the buffer is cut, never overrun: the rest of it is skipped.
TEST_F(FilesFixture, TextReaderLines) {
  struct Case {
    const char* what;
    const char* written;  // the file's name on disk
    const char* opened;   // the name it is opened by
    std::string content;
    size_t capacity;
    std::vector<std::string> lines;
    bool endsThere;  // no further line after them
  };
  const Case cases[] = {
      {"CR LF or LF, Ctrl-Z ends", "t.txt", "T.TXT", std::string("one\r\ntwo\nthree\rx\r\n\x1a" "after"), 8,
       {"one", "two", "three\rx"}, true},
      {"long lines are cut, not overrun", "long.txt", "long.txt", std::string(10000, 'L') + "\nnext\n", 5,
       {"LLLL", "next"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write(c.written, c.content);
    const int h = files.Open(c.opened, pit::OpenMode::kRead);
    pit::TextReader r(files, h, 1 << 20);
    std::vector<char> line(c.capacity);
    for (const std::string& expected : c.lines) {
      ASSERT_TRUE(r.GetLine(line.data(), line.size()));
      EXPECT_STREQ(line.data(), expected.c_str());
    }
    if (c.endsThere) {
      EXPECT_FALSE(r.GetLine(line.data(), line.size()));
    }
    files.Close(h);
  }
}

TEST_F(FilesFixture, ReadersStopAtTheirLimit) {
  dir.Write("t.txt", "abcdef");
  const int h = files.Open("t.txt", pit::OpenMode::kRead);
  pit::ByteReader r(files, h, 3);
  std::string read;
  for (int c; (c = r.Next()) != pit::ByteReader::kEnd;) read += static_cast<char>(c);
  EXPECT_EQ(read, "abc");
  EXPECT_EQ(r.Next(), pit::ByteReader::kEnd);
  files.Close(h);
}

TEST_F(FilesFixture, HiddenAttributeFollowsTheFile) {
  dir.Write("serial.sav", "1");
  EXPECT_FALSE(files.IsHidden("SERIAL.SAV"));
  EXPECT_TRUE(files.SetHidden("serial.sav", true));
  EXPECT_TRUE(files.IsHidden("SERIAL.SAV"));
  EXPECT_TRUE(pit_test::TempDir().path() != dir.path());
  // A second object on the same directory sees the attribute, so it cannot be kept in the memory
  // of the first one. The later check after clearing it shows that the second object holds no
  // stale copy either.
  host::PosixFiles again(dir.path());
  EXPECT_TRUE(again.IsHidden("Serial.Sav"));
  EXPECT_TRUE(files.SetHidden("serial.sav", false));
  EXPECT_FALSE(again.IsHidden("serial.sav"));
  EXPECT_FALSE(files.SetHidden("none.sav", true));
}

TEST_F(FilesFixture, TextReaderReadsLabelledValues) {
  dir.Write("v.dat", "Serial :ABCDEFGHIJKL\r\n Model :M1\r\nlast");
  const int h = files.Open("v.dat", pit::OpenMode::kRead);
  pit::TextReader r(files, h, 1 << 20);
  char field[6];
  ASSERT_TRUE(r.SkipPast(':'));
  EXPECT_EQ(r.GetText(field, 10, 5, sizeof field), 5u);  // ten read, five kept
  EXPECT_STREQ(field, "ABCDE");
  ASSERT_TRUE(r.SkipPast(':'));  // past the rest of the long value and the next label
  EXPECT_EQ(r.GetText(field, 10, 5, sizeof field), 2u);  // the line ends first
  EXPECT_EQ(std::string(field, sizeof field), std::string("M1\0\0\0\0", 6));
  ASSERT_TRUE(r.GetLine(field, sizeof field));
  EXPECT_STREQ(field, "last");  // the line end after the value was read with it
  EXPECT_FALSE(r.SkipPast(':'));
  files.Close(h);
}

TEST_F(FilesFixture, RenameReplacesTheTargetAndTakesTheAttribute) {
  dir.Write("new.tmp", "new");
  dir.Write("EEPROM.DAT", "old");
  ASSERT_TRUE(files.SetHidden("new.tmp", true));
  EXPECT_TRUE(files.Rename("NEW.TMP", "eeprom.dat"));
  EXPECT_EQ(dir.Read("EEPROM.DAT"), "new");  // the existing name stays
  EXPECT_FALSE(files.Exists("new.tmp"));
  EXPECT_TRUE(files.IsHidden("EEPROM.DAT"));
  EXPECT_FALSE(files.IsHidden("new.tmp"));

  EXPECT_TRUE(files.Rename("EEPROM.DAT", "copy.sav"));
  EXPECT_EQ(dir.Read("copy.sav"), "new");
  EXPECT_TRUE(files.IsHidden("COPY.SAV"));
  EXPECT_FALSE(files.IsHidden("EEPROM.DAT"));

  EXPECT_FALSE(files.Rename("missing.tmp", "x.dat"));
  std::filesystem::create_directory(dir.path() / "sub");
  // A directory is refused as the target and, in the next line, as the source. The file must come
  // through both attempts unchanged.
  EXPECT_FALSE(files.Rename("copy.sav", "SUB"));
  EXPECT_FALSE(files.Rename("sub", "copy2.sav"));
  EXPECT_EQ(dir.Read("copy.sav"), "new");
}

TEST_F(FilesFixture, OverwriteKeepsWhatLiesPastTheBytesWritten) {
  dir.Write("EEPROM.DAT", std::string(300, 'o'));
  // Opening must not truncate: 256 of the 300 old bytes are replaced and the last 44 stay.
  int h = pit::OpenForOverwrite(files, "eeprom.dat");
  ASSERT_NE(h, pit::kNoFile);
  EXPECT_TRUE(pit::WriteExact(files, h, std::string(256, 'n').data(), 256));
  files.Close(h);
  EXPECT_EQ(dir.Read("EEPROM.DAT"), std::string(256, 'n') + std::string(44, 'o'));

  h = pit::OpenForOverwrite(files, "fresh.dat");  // a missing file is created
  ASSERT_NE(h, pit::kNoFile);
  EXPECT_TRUE(pit::WriteExact(files, h, "abc", 3));
  files.Close(h);
  EXPECT_EQ(dir.Read("fresh.dat"), "abc");

  char buffer[4];
  h = files.Open("fresh.dat", pit::OpenMode::kRead);
  EXPECT_FALSE(pit::ReadExact(files, h, buffer, 4));  // three bytes are no four
  files.Close(h);
  // Opened anew because the short read above has already used up the file's three bytes.
  h = files.Open("fresh.dat", pit::OpenMode::kRead);
  EXPECT_TRUE(pit::ReadExact(files, h, buffer, 3));
  files.Close(h);
}

TEST_F(FilesFixture, AFileReplacedWholeIsEitherAllNewOrAllOld) {
  const auto names = [&] {
    std::vector<std::string> all;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) all.push_back(entry.path().filename());
    return all;
  };
  dir.Write("model.sav", "old model");
  EXPECT_FALSE(pit::ReplaceWhole(files, "model.sav", [&](int h) {
    files.Write(h, "half", 4);
    return false;  // a write that failed half-way
  }));
  EXPECT_EQ(dir.Read("model.sav"), "old model");
  EXPECT_EQ(names(), std::vector<std::string>{"model.sav"});  // no temporary file left

  EXPECT_TRUE(pit::ReplaceWhole(files, "MODEL.SAV", [&](int h) { return pit::WriteExact(files, h, "new model", 9); }));
  EXPECT_EQ(dir.Read("model.sav"), "new model");
  EXPECT_EQ(names(), std::vector<std::string>{"model.sav"});
}

// What is not a regular file in the directory (a FIFO, a device, a link to either) is no
// data file and no hidden-attribute list: refused at once, never waited on.
TEST_F(FilesFixture, AFifoIsRefusedAtOnceWhereverAFileIsExpected) {
  namespace fs = std::filesystem;
  for (const char* name : {"EEPROM.DAT", host::kHiddenListName}) {
    SCOPED_TRACE(name);
    for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
    dir.Write("serial.sav", "1");
    pit_test::ReplaceWithFifo(dir.path() / name);
    const bool list = std::string(name) == host::kHiddenListName;
    EXPECT_TRUE(pit_test::EndsWithoutWaitingOn(dir.path() / name, [&] {
      EXPECT_EQ(files.Open(name, pit::OpenMode::kRead), pit::kNoFile);
      EXPECT_EQ(files.Open(name, pit::OpenMode::kWrite), pit::kNoFile);
      EXPECT_EQ(files.Create(name), pit::kNoFile);
      EXPECT_FALSE(files.IsHidden("serial.sav"));
      EXPECT_EQ(files.SetHidden("serial.sav", true), !list);
      // A rename must carry the attribute: with no list to read, it is refused.
      EXPECT_EQ(files.Rename("serial.sav", "serial.old"), !list);
    }));
    EXPECT_TRUE(fs::is_fifo(dir.path() / name));
  }
}

// The hidden-attribute list is the directory's own file: a link planted at its name is
// neither read nor written through.
TEST_F(FilesFixture, AHiddenListThatIsALinkIsNeitherReadNorWrittenThrough) {
  namespace fs = std::filesystem;
  pit_test::TempDir other;
  other.Write("victim", "SERIAL.SAV\n");
  dir.Write("serial.sav", "1");
  fs::create_symlink(other.path() / "victim", dir.path() / host::kHiddenListName);
  EXPECT_FALSE(files.IsHidden("serial.sav"));
  EXPECT_FALSE(files.SetHidden("serial.sav", true));
  EXPECT_FALSE(files.Rename("serial.sav", "model.sav"));
  EXPECT_EQ(other.Read("victim"), "SERIAL.SAV\n");
  EXPECT_TRUE(fs::is_symlink(dir.path() / host::kHiddenListName));
}

// A file that replaces another is first written under a name of its own, created new: a
// link or a file planted at any name a tool could use is never written through.
TEST_F(FilesFixture, TemporaryFilesAreNewFilesOfUniqueNames) {
  namespace fs = std::filesystem;
  pit_test::TempDir other;
  other.Write("victim", "keep");
  for (const char* planted : {"serial.tmp", "serial.$$$", "SERIAL.TMP"})
    fs::create_symlink(other.path() / "victim", dir.path() / planted);
  char first[pit::kTemporaryNameSize], second[pit::kTemporaryNameSize];
  const int a = files.CreateTemporary("serial.sav", first, sizeof first);
  const int b = files.CreateTemporary("serial.sav", second, sizeof second);
  ASSERT_NE(a, pit::kNoFile);
  ASSERT_NE(b, pit::kNoFile);
  EXPECT_STRNE(first, second);
  EXPECT_TRUE(pit::WriteExact(files, a, "new", 3));
  files.Close(a);
  files.Close(b);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path() / first)));
  EXPECT_TRUE(files.Rename(first, "serial.sav"));
  EXPECT_EQ(dir.Read("serial.sav"), "new");
  EXPECT_EQ(other.Read("victim"), "keep");
  char small[4];
  EXPECT_EQ(files.CreateTemporary("serial.sav", small, sizeof small), pit::kNoFile);  // no room for the name
}

TEST_F(FilesFixture, UnknownHandlesAreRefused) {
  char b[4];
  // 0 and 1 are open descriptors in an ordinary process, but this object never handed them out.
  // They must be refused, not passed on to the system, or a tool could read standard input or
  // write to standard output by mistake.
  EXPECT_EQ(files.Read(0, b, 4), -1);
  EXPECT_EQ(files.Write(1, b, 4), -1);
}

}  // namespace
