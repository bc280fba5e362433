// The machine directory loader: profile.json and the images together, as a directory on
// disk that anyone may have edited. The input is a list of pieces of files:
//   name  0  size (4 bytes)  fill (1 byte)  offset (4 bytes)  length (2 bytes)  data
// (numbers little-endian). The first piece of a name makes the file `size` bytes of `fill`
// (at most 16 MiB), so a few bytes of input make a whole flash image; every piece then puts
// its data at its offset and cuts or pads the file to its size. Names that are not plain
// file names are skipped. A piece named "@IMAGE" is instead a commit of `data` at `offset`
// of IMAGE, appended to the directory's journal (commit.journal) as a whole record with its
// checksum, so the records a loader applies, not only the ones it rejects, come from the
// input (size and fill are ignored); the journal's raw bytes are the file commit.journal.
//
// The directory is opened as the tools and pcsim open it. A refusal must be a
// pcsim::MachineError; a machine that opens is shown as `pcsim show` does, and nk, PELM,
// lorq707, Tavimo and Veltor7 each start on it once, each opening it afresh as a process would.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "lorq707/lorq707.h"
#include "nk/nk.h"
#include "pcsim/commit_journal.h"
#include "pcsim/inspect.h"
#include "pcsim/machine_dir.h"
#include "pcsim/machine_error.h"
#include "pelm/PELM.h"
#include "tavimo/tavimo.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kMaxFileSize = 16u << 20;
constexpr size_t kMaxNameLength = 64;
constexpr char kJournalRecordMark = '@';

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool Done() const { return at >= size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  uint32_t Le(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint32_t{Byte()} << (8 * i);
    return v;
  }
};

bool PlainName(const std::string& name) {
  return !name.empty() && name.size() <= kMaxNameLength && name != "." && name != ".." &&
         name.find('/') == std::string::npos;
}

void WriteFiles(const fs::path& dir, Reader& in) {
  std::map<std::string, std::string> files;
  while (!in.Done()) {
    std::string name;
    while (!in.Done() && in.data[in.at] != 0) name += static_cast<char>(in.Byte());
    in.Byte();
    const uint32_t size = std::min(in.Le(4), kMaxFileSize);
    const auto fill = static_cast<char>(in.Byte());
    const uint32_t offset = in.Le(4);
    const size_t length = std::min<size_t>(in.Le(2), in.size - std::min(in.at, in.size));
    const uint8_t* bytes = in.data + in.at;
    in.at += length;
    if (!PlainName(name)) continue;
    if (name.size() > 1 && name[0] == kJournalRecordMark) {
      const std::vector<uint8_t> record = pcsim::EncodeJournalRecord(name.substr(1), offset, {bytes, length});
      files[pcsim::kJournalFileName].append(record.begin(), record.end());
      continue;
    }
    std::string& contents = files[name];
    contents.resize(size, fill);
    if (offset < size)
      contents.replace(offset, std::min<size_t>(length, size - offset),
                       reinterpret_cast<const char*>(bytes), std::min<size_t>(length, size - offset));
  }
  for (const auto& [name, contents] : files)
    std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << contents;
}

// Opens the directory as a tool's process does: nullptr when it refuses with a MachineError.
std::unique_ptr<pcsim::Machine> Open(const fs::path& dir) {
  try {
    return pcsim::OpenMachine(dir);
  } catch (const pcsim::MachineError&) {
    return nullptr;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pit_test::TempDir dir;
  Reader in{data, size};
  WriteFiles(dir.path(), in);

  std::unique_ptr<pcsim::Machine> machine = Open(dir.path());
  if (!machine) return 0;
  try {  // pcsim's main() turns any std::exception into its message
    std::ostringstream shown;
    pcsim::ShowMachine(*machine, shown);
  } catch (const std::exception&) {
  }
  machine.reset();

  if (auto m = Open(dir.path())) {
    pit_test::ToolRun run(std::move(m));
    pit_fuzz::RunTool(run, &NkMain, {"/SN"});
  }
  if (auto m = Open(dir.path())) {
    pit_test::ToolRun run(std::move(m));
    pit_fuzz::RunTool(run, &PelmMain, {"/SN"});
  }
  if (auto m = Open(dir.path())) {
    pit_test::ToolRun run(std::move(m));
    pit_fuzz::RunTool(run, &Lorq707Main, {"/SN"});
  }
  if (auto m = Open(dir.path())) {
    pit_test::ToolRun run(std::move(m));
    pit_fuzz::RunTool(run, &TavimoMain, {"-d"});
  }
  if (auto m = Open(dir.path())) pit_fuzz::RunVeltor7(*m, {"-h"});
  return 0;
}
