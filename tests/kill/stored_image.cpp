// stored_image DIR IMAGE
//
// Writes to standard output the bytes a run started now would load of IMAGE of the machine
// directory DIR: <IMAGE>.bin with its erased pages and the commits of the machine's journal
// applied. It takes no lock and changes nothing, so the kill check can read a machine while
// a run holds it. Exit status 1 when the image file is missing.
#include <cstdio>
#include <optional>
#include <vector>

#include "pcsim/machine_dir.h"
#include "pcsim/machine_error.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: stored_image DIR IMAGE\n");
    return 2;
  }
  try {
    const std::optional<std::vector<uint8_t>> bytes = pcsim::ReadStoredImage(argv[1], argv[2]);
    if (!bytes) return 1;
    return std::fwrite(bytes->data(), 1, bytes->size(), stdout) == bytes->size() ? 0 : 2;
  } catch (const pcsim::MachineError& e) {
    std::fprintf(stderr, "stored_image: %s\n", e.what());
    return 2;
  }
}
