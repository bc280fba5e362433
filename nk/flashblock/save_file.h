// The engine's save file: "CVQ1B" followed by the 576 bytes of the work buffer, 581 bytes
// in all, binary. Saving writes it; programming reads one back and commits it as it is.
#pragma once

#include <cstddef>

#include "common/platform.h"
#include "nk/flashblock/nk_state.h"
#include "nk/nk_texts.h"

namespace nk {

inline constexpr char kSaveFileSignature[] = "CVQ1B";
inline constexpr size_t kSaveFileSignatureLength = 5;
inline constexpr size_t kSaveFileSize = kSaveFileSignatureLength + kBlockSize;
static_assert(kSaveFileSize == 581);

enum class SaveResult { kSaved, kCannotOpenFile };

// Creates (or replaces) `name` with the save file. On failure prints
// kCannotOpenFileMessage and returns kCannotOpenFile; the caller ends the program with
// kExitCannotOpenFile. Success prints nothing.
SaveResult SaveBlockFile(NkState& state, pit::Platform& platform, const char* name);

enum class ProgramResult { kProgrammed, kNotFound, kFormatError };

// Reads `name` into the work buffer and commits it. The data is taken as it is (no PCID
// rebuild, no signature check of the block). A missing file gives kNotFound, a file that
// does not begin with "CVQ1B" or is shorter than 581 bytes gives kFormatError; in both
// cases nothing changes. Prints nothing: the screen shows ProgramResultMessage.
ProgramResult ProgramBlockFile(NkState& state, pit::Platform& platform, const char* name);

// "ERROR: Not Found File", "ERROR: File Format Error", or nullptr for kProgrammed.
const char* ProgramResultMessage(ProgramResult result);

}  // namespace nk
