#include "nk/flashblock/save_file.h"

#include "common/file_io.h"
#include "nk/flashblock/product_block.h"

namespace nk {

SaveResult SaveBlockFile(NkState& state, pit::Platform& platform, const char* name) {
  const int handle = platform.files.Create(name);
  bool written = handle != pit::kNoFile;
  if (written) {
    written = pit::WriteExact(platform.files, handle, kSaveFileSignature, kSaveFileSignatureLength) &&
              pit::WriteExact(platform.files, handle, state.Block(), kBlockSize);
    platform.files.Close(handle);
  }
  if (written) return SaveResult::kSaved;
  // A file that could not be written whole is as useless as one that could not be made.
  platform.out.Write(kCannotOpenFileMessage, sizeof kCannotOpenFileMessage - 1);
  return SaveResult::kCannotOpenFile;
}

ProgramResult ProgramBlockFile(NkState& state, pit::Platform& platform, const char* name) {
  const int handle = platform.files.Open(name, pit::OpenMode::kRead);
  if (handle == pit::kNoFile) return ProgramResult::kNotFound;
  char signature[kSaveFileSignatureLength] = {};
  uint8_t block[kBlockSize];
  bool valid = pit::ReadExact(platform.files, handle, signature, kSaveFileSignatureLength);
  for (size_t i = 0; valid && i < kSaveFileSignatureLength; ++i)
    valid = signature[i] == kSaveFileSignature[i];
  // A short file would mix its bytes with the old block: refused like a foreign one.
  if (valid) valid = pit::ReadExact(platform.files, handle, block, kBlockSize);
  platform.files.Close(handle);
  if (!valid) return ProgramResult::kFormatError;

  uint8_t* work = state.Block();
  for (uint16_t i = 0; i < kBlockSize; ++i) work[i] = block[i];
  CommitProductBlock(state, platform.firmware);
  return ProgramResult::kProgrammed;
}

const char* ProgramResultMessage(ProgramResult result) {
  switch (result) {
    case ProgramResult::kNotFound: return kFileNotFoundMessage;
    case ProgramResult::kFormatError: return kFileFormatErrorMessage;
    case ProgramResult::kProgrammed: break;
  }
  return nullptr;
}

}  // namespace nk
