// Tavimo's save files, read by a restore: byte 0 picks the preset of the Tavimo family; the
// rest, split at each 0 byte, holds the files sysid.sav, serial.sav, assettag.sav,
// model.sav, slp.sav, sku.sav, softstyl.sav, DareRova.sav, DigPanel.sav, Computra.sav,
// SysBrdCt.sav and ConfigID.sav in that order (the files after the last part are missing).
//
// Whatever the files hold, the restore leaves no temporary file. On a board Tavimo supports,
// a save of what the restore left and a restore of that save then succeed; a successful
// restore has deleted the files it read.
#include <array>
#include <filesystem>
#include <string>

#include "tavimo/tables/board_table.h"
#include "tavimo/tavimo.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 12> kFiles = {
    "sysid.sav",    "serial.sav",   "assettag.sav", "model.sav",    "slp.sav",      "sku.sav",
    "softstyl.sav", "DareRova.sav", "DigPanel.sav", "Computra.sav", "SysBrdCt.sav", "ConfigID.sav"};

void CheckNoTemporaryFiles(const pit_test::TempDir& dir) {
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.path().extension() == ".tmp") pit_fuzz::Fail("a temporary save file was left: " + entry.path().string());
}

void CheckRestoredFilesGone(const pit_test::TempDir& dir) {
  for (const char* name : {"sysid.sav", "serial.sav", "model.sav", "assettag.sav"})
    if (fs::exists(dir.path() / name)) pit_fuzz::Fail(std::string("a restore kept ") + name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string& preset = pit_fuzz::PickPreset("tavimo", data[0]);
  pit_test::ToolRun run(pit_fuzz::FreshMachine(preset));
  const auto sizes = pit_fuzz::ImageSizes(run.machine());
  std::string part;
  size_t file = 0;
  for (size_t i = 1; i <= size && file < kFiles.size(); ++i) {
    if (i == size || data[i] == 0) {
      run.dir().Write(kFiles[file++], part);
      part.clear();
    } else {
      part += static_cast<char>(data[i]);
    }
  }

  if (pit_fuzz::RunTool(run, &TavimoMain, {"-r"}) == 0) CheckRestoredFilesGone(run.dir());
  CheckNoTemporaryFiles(run.dir());
  pit_fuzz::CheckMachineAfterRun(run.machine(), sizes);

  const auto board = run.machine().profile().firmware["board_id"].get<uint16_t>();
  if (!tavimo::FindBoard(board)) return 0;
  run.Keys("Y");  // the overwrite question, when the restore left files
  if (pit_fuzz::RunTool(run, &TavimoMain, {"-s"}) != 0) pit_fuzz::Fail("the save after a restore failed");
  CheckNoTemporaryFiles(run.dir());
  if (pit_fuzz::RunTool(run, &TavimoMain, {"-r"}) != 0) pit_fuzz::Fail("a restore of a fresh save failed");
  CheckRestoredFilesGone(run.dir());
  pit_fuzz::CheckMachineAfterRun(run.machine(), sizes);
  return 0;
}
