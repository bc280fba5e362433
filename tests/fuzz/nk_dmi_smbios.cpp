// The SMBIOS tables an nk-dmi board takes in:
//   byte 0       picks the nk-dmi preset; its bit 7 set: the rest is a dmidecode
//                --dump-bin file that pcsim import-smbios takes, clear: the rest is the
//                board's DMI pool image itself (padded with FFh, erased, to the pool's size)
//   the rest     the file or the pool
// A table the board or the import refuses is a machine error, nothing more. A machine that
// is built runs nk's start-up and a read-out, a setting and the menus' read-out and save on
// it, and pcsim show decodes what they left.
#include <fstream>
#include <string>

#include "nk/nk.h"
#include "pcsim/boards/nk_dmi.h"
#include "pcsim/machine_dir.h"
#include "pcsim/machine_error.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
constexpr uint8_t kDumpBit = 0x80;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string& preset = pit_fuzz::PickPreset("nk-dmi", data[0] & ~kDumpBit);
  pcsim::MachineSetup setup = pcsim::PresetSetup(preset);
  std::unique_ptr<pcsim::Machine> machine;
  try {
    if (data[0] & kDumpBit) {
      pit_test::TempDir dir;
      const std::string dump = dir.File("dump.bin");
      dir.Write("dump.bin", std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
      setup = pcsim::NkDmiImportSmbios(std::move(setup), dump);
    } else {
      std::vector<uint8_t>& pool = setup.images[pcsim::kNkDmiPoolImage].bytes();
      const size_t n = std::min(size - 1, pool.size());
      std::copy(data + 1, data + 1 + n, pool.begin());
    }
    machine = pcsim::BuildMachine(std::move(setup), {});
  } catch (const pcsim::MachineError&) {
    return 0;  // refused with a clear message
  }
  pit_test::ToolRun run(std::move(machine));
  const auto sizes = pit_fuzz::ImageSizes(run.machine());
  pit_fuzz::RunTool(run, &NkMain, {"/g", "/D"});
  pit_fuzz::RunTool(run, &NkMain, {"/s", "/S", "FUZZ000001"});
  pit_fuzz::CheckMachineAfterRun(run.machine(), sizes);
  run.Keys("R\r S\r\r \x1b");
  pit_fuzz::RunTool(run, &NkMain, {});
  pit_fuzz::CheckMachineAfterRun(run.machine(), sizes);
  return 0;
}
