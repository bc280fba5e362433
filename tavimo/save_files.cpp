#include "tavimo/save_files.h"

#include "common/format.h"
#include "common/text_file.h"

namespace tavimo {

namespace {

struct SaveFileNames {
  const char* name;
  const char* tempName;  // where a save writes the file before it takes its name
};
constexpr SaveFileNames kNames[kSaveFileCount] = {
    {"sysid.sav", "sysid.tmp"},       {"serial.sav", "serial.tmp"},     {"assettag.sav", "assettag.tmp"},
    {"model.sav", "model.tmp"},       {"slp.sav", "slp.tmp"},           {"sku.sav", "sku.tmp"},
    {"softstyl.sav", "softstyl.tmp"}, {"DareRova.sav", "DareRova.tmp"}, {"DigPanel.sav", "DigPanel.tmp"},
    {"Computra.sav", "Computra.tmp"}, {"SysBrdCt.sav", "SysBrdCt.tmp"}, {"ConfigID.sav", "ConfigID.tmp"},
};

size_t IndexOf(SaveFile file) { return static_cast<size_t>(file); }

}  // namespace

const char* SaveFileName(SaveFile file) { return kNames[IndexOf(file)].name; }

bool SaveSet::Write(pit::Files& files, SaveFile file, const char* format, va_list args) {
  if (failed_) return false;
  const SaveFileNames& names = kNames[IndexOf(file)];
  const int handle = files.Create(names.tempName);
  if (handle == pit::kNoFile) {
    failed_ = true;
    return false;
  }
  pit::TextWriter writer(files, handle);
  char text[pit::kFormatBufferSize];
  writer.Write(text, pit::FormatV(text, sizeof text, format, args));
  files.Close(handle);
  written_[IndexOf(file)] = true;
  if (writer.failed()) {
    failed_ = true;
    return false;
  }
  // A file system without the attribute keeps the file visible; the save is still good.
  files.SetHidden(names.tempName, true);
  return true;
}

bool SaveSet::Commit(pit::Files& files) {
  if (failed_) return false;
  const size_t sysId = IndexOf(SaveFile::kSysId);
  if (written_[sysId]) files.Delete(kNames[sysId].name);
  for (size_t i = 0; i < kSaveFileCount; ++i) {
    const size_t file = (sysId + 1 + i) % kSaveFileCount;  // sysid.sav last
    if (!written_[file]) continue;
    if (!files.Rename(kNames[file].tempName, kNames[file].name)) {
      failed_ = true;
      Discard(files);
      return false;
    }
    written_[file] = false;
  }
  return true;
}

void SaveSet::Discard(pit::Files& files) {
  for (size_t i = 0; i < kSaveFileCount; ++i) {
    if (written_[i]) files.Delete(kNames[i].tempName);
    written_[i] = false;
  }
}

}  // namespace tavimo
