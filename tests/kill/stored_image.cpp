// stored_image DIR IMAGE
//
// Writes to standard output the bytes a run started now would load of IMAGE of the machine
// directory DIR: <IMAGE>.bin with the commits of the machine's journal applied. It takes no
// lock and changes nothing, so the kill check can read a machine while a run holds it.
// Exit status 1 when the image file is missing.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "pcsim/commit_journal.h"
#include "pcsim/storage.h"

namespace {

std::vector<uint8_t> Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: stored_image DIR IMAGE\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const std::string image = argv[2];
  if (!std::filesystem::is_regular_file(dir / pcsim::Storage::FileName(image))) return 1;
  std::vector<uint8_t> bytes = Read(dir / pcsim::Storage::FileName(image));
  pcsim::ApplyJournal(Read(dir / pcsim::kJournalFileName), image, bytes);
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() ? 0 : 2;
}
