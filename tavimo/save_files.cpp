#include "tavimo/save_files.h"

#include "common/format.h"
#include "common/text_file.h"

namespace tavimo {

namespace {

constexpr const char* kNames[kSaveFileCount] = {
    "sysid.sav",    "serial.sav",   "assettag.sav", "model.sav",    "slp.sav",      "sku.sav",
    "softstyl.sav", "DareRova.sav", "DigPanel.sav", "Computra.sav", "SysBrdCt.sav", "ConfigID.sav",
};

size_t IndexOf(SaveFile file) { return static_cast<size_t>(file); }

}  // namespace

const char* SaveFileName(SaveFile file) { return kNames[IndexOf(file)]; }

bool SaveSet::Write(pit::Files& files, SaveFile file, const char* format, va_list args) {
  if (failed_) return false;
  const size_t index = IndexOf(file);
  if (written_[index]) files.Delete(tempNames_[index]);  // written twice: the last one counts
  written_[index] = false;
  char* tempName = tempNames_[index];
  const int handle = files.CreateTemporary(kNames[index], tempName, pit::kTemporaryNameSize);
  if (handle == pit::kNoFile) {
    failed_ = true;
    return false;
  }
  pit::TextWriter writer(files, handle);
  char text[pit::kFormatBufferSize];
  writer.Write(text, pit::FormatV(text, sizeof text, format, args));
  files.Close(handle);
  written_[index] = true;
  if (writer.failed()) {
    failed_ = true;
    return false;
  }
  // A file system without the attribute keeps the file visible; the save is still good.
  files.SetHidden(tempName, true);
  return true;
}

bool SaveSet::Commit(pit::Files& files) {
  if (failed_) return false;
  const size_t sysId = IndexOf(SaveFile::kSysId);
  if (written_[sysId]) files.Delete(kNames[sysId]);
  for (size_t i = 0; i < kSaveFileCount; ++i) {
    const size_t file = (sysId + 1 + i) % kSaveFileCount;  // sysid.sav last
    if (!written_[file]) continue;
    if (!files.Rename(tempNames_[file], kNames[file])) {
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
    if (written_[i]) files.Delete(tempNames_[i]);
    written_[i] = false;
  }
}

}  // namespace tavimo
