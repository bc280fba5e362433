// The SMBIOS tables PELM reads to identify the platform, as a machine would hold them:
//   byte 0       picks the preset (every platform class, both paths)
//   bytes 1-2    where the entry point lies in segment F000h (little-endian offset)
//   bytes 3-33   the 31 bytes of the entry point (anchors, table length at +22, table
//                address at +24: all as given)
//   the rest     the structure table, placed at the address the entry point names
// The preset's own entry point is wiped first, so the scan meets the input's (or none).
// PELM then runs /SN, which identifies the platform before it reads the block; the
// simulator's own SMBIOS reader (pcsim export-smbios) reads the same memory.
#include <algorithm>

#include "pcsim/firmware/smbios.h"
#include "pcsim/machine_error.h"
#include "pelm/PELM.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr size_t kHeader = 3;
constexpr uint32_t kTableAddressField = 24;

uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader + pcsim::kSmbiosEntryPointLength) return 0;
  pit_test::ToolRun run(pit_fuzz::FreshMachine(pit_fuzz::PickPreset("pelm", data[0])));
  const auto sizes = pit_fuzz::ImageSizes(run.machine());
  pcsim::MemoryMap& memory = run.machine().memory();
  try {
    const pcsim::SmbiosImage preset = pcsim::ReadSmbios(run.machine());
    const std::vector<uint8_t> zeros(pcsim::kSmbiosEntryPointLength, 0);
    memory.Write(preset.entry_address, zeros.data(), pcsim::kSmbiosEntryPointLength);
  } catch (const pcsim::MachineError&) {
    // a preset without SMBIOS
  }
  const uint32_t entry = pcsim::kBiosRomBase + (uint32_t{data[1]} | uint32_t{data[2]} << 8);
  const uint8_t* entry_point = data + kHeader;
  memory.Write(entry, entry_point, pcsim::kSmbiosEntryPointLength);
  const uint32_t table = Le32(entry_point + kTableAddressField);
  const size_t rest = size - kHeader - pcsim::kSmbiosEntryPointLength;
  // The table's bytes up to the end of the address space.
  const auto length = static_cast<uint32_t>(std::min<uint64_t>(rest, (uint64_t{1} << 32) - table));
  memory.Write(table, entry_point + pcsim::kSmbiosEntryPointLength, length);

  pit_fuzz::RunTool(run, &PelmMain, {"/SN"});
  pit_fuzz::CheckMachineAfterRun(run.machine(), sizes);
  try {
    pcsim::ReadSmbios(run.machine());
  } catch (const pcsim::MachineError&) {
    // no entry point found: the reader says so
  }
  return 0;
}
