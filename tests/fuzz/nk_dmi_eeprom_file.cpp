// The DMI engine's EEPROM.DAT: byte 0 picks the nk-dmi preset, the rest is the file in the
// current directory. The Basic Menu programs it (<W>, its name kept) and saves the board
// back (<S>); a second run shows the read-out.
//
// A file that does not begin with "Corvanex1B" changes nothing. Whatever a file holds,
// programming writes no string that is not in the file: every string item of the board is
// afterwards its old value or bytes of the file, and the asset tag is never programmed.
#include <string>

#include "nk/dmi/eeprom_file.h"
#include "nk/nk.h"
#include "nk/nk_texts.h"
#include "pcsim/boards/nk_dmi.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

struct StringItem {
  uint8_t type;
  uint8_t offset;
};
// The strings programming takes from the file (the Version string gets the rebuilt PCID).
constexpr StringItem kStrings[] = {{1, 5}, {1, 7}, {1, 25}, {2, 7}};
constexpr StringItem kAssetTag{3, 8};

std::string StringOf(const std::vector<pcsim::SmbiosStructure>& table, StringItem item) {
  for (const pcsim::SmbiosStructure& s : table)
    if (s.type() == item.type) return item.offset < s.formatted.size() ? s.String(s.formatted[item.offset]) : "";
  return "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  pit_test::ToolRun run(pit_fuzz::FreshMachine(pit_fuzz::PickPreset("nk-dmi", data[0])));
  const auto sizes = pit_fuzz::ImageSizes(run.machine());
  const std::vector<pcsim::SmbiosStructure> before = pcsim::NkDmiTable(run.machine());
  const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
  run.dir().Write(nk::kDefaultSaveFileName, file);

  run.Keys("W\r\r \x1b");
  pit_fuzz::RunTool(run, &NkMain, {});
  const std::vector<pcsim::SmbiosStructure> after = pcsim::NkDmiTable(run.machine());
  const bool signed_file = file.compare(0, nk::dmi::kEepromSignatureLength, nk::dmi::kEepromSignature) == 0;
  if (!signed_file && pcsim::SmbiosTableOf(after).bytes != pcsim::SmbiosTableOf(before).bytes)
    pit_fuzz::Fail("a file without the signature changed the table");
  for (const StringItem item : kStrings) {
    const std::string now = StringOf(after, item);
    if (now != StringOf(before, item) && file.find(now) == std::string::npos)
      pit_fuzz::Fail("a string was written that the file does not hold");
  }
  if (StringOf(after, kAssetTag) != StringOf(before, kAssetTag)) pit_fuzz::Fail("the asset tag was programmed");
  pit_fuzz::CheckMachineAfterRun(run.machine(), sizes);

  run.Keys("S\r\r R\r \x1b");
  pit_fuzz::RunTool(run, &NkMain, {});
  pit_fuzz::CheckMachineAfterRun(run.machine(), sizes);
  return 0;
}
