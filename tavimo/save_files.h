// Tavimo's save files: one value per file, DOS text in the current directory, each with the
// hidden attribute. A save writes every file under a temporary name first (a new file of a
// name of its own, Files::CreateTemporary) and gives the files their names only once all of
// them have been written, so a save that fails half-way leaves the files of an earlier save
// as they were.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "common/files.h"

namespace tavimo {

enum class SaveFile : uint8_t {
  kSysId,
  kSerial,
  kAssetTag,
  kModel,
  kSlp,
  kSku,
  kRiziZizide,
  kDareRova,
  kVudaVired,
  kComputrace,
  kCtNumber,
  kConfigId,
};
inline constexpr size_t kSaveFileCount = 12;

// "serial.sav", "model.sav" ...
const char* SaveFileName(SaveFile file);

// The files of one save.
class SaveSet {
 public:
  // Writes the file under its temporary name. False (and the whole set failed) when it
  // cannot be created or written.
  bool Write(pit::Files& files, SaveFile file, const char* format, va_list args);
  // Gives every written file its name. The old sysid.sav goes first, so that a rename that
  // fails on the way leaves no set a restore would take. False when a rename fails.
  bool Commit(pit::Files& files);
  // Removes the temporary files; the files of an earlier save stay as they were.
  void Discard(pit::Files& files);
  bool failed() const { return failed_; }

 private:
  bool written_[kSaveFileCount] = {};
  char tempNames_[kSaveFileCount][pit::kTemporaryNameSize] = {};
  bool failed_ = false;
};

}  // namespace tavimo
