// The state of one nk run on a flash-block board: the work buffer holding the block, the
// block address, the PCID version, the edit line shared by every input routine, and the
// version override of /SetZNVer. One object per run; the menus read and change it too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/firmware.h"
#include "common/layout.h"
#include "nk/flashblock/block_layout.h"
#include "nk/nk_texts.h"

namespace nk {

inline constexpr size_t kEditLineSize = 4096;
inline constexpr uint8_t kStartPcidVersion = 5;

struct NkState {
  // 4096 bytes of conventional memory (the soft-SMI service reads it by linear address);
  // bytes 0-575 hold the block. Taken by FindProductBlock, kept for the whole run.
  pit::DosBuffer workBuffer;
  // Physical address where the "$EPR" signature was found.
  uint32_t blockAddress = 0;
  // Version written into positions 0-1 of a rebuilt PCID.
  uint8_t bPcidVersion = kStartPcidVersion;
  // Typed text of every input routine; BuildPcid and CheckPcid use its first 25 characters.
  char aEditLine[kEditLineSize]{};
  // /SetZNVer: the banners show aVersionOverride in place of kNkVersion while set.
  bool bVersionOverride = false;
  char aVersionOverride[kVersionOverrideLength + 1]{};

  uint8_t* Block() { return workBuffer.data; }
  const uint8_t* Block() const { return workBuffer.data; }
  // The block as an image of its named fields; every field of block_layout.h fits it.
  pit::ImageView BlockView() const { return {workBuffer.data, kBlockSize}; }
  uint8_t* Field(pit::Field field) { return BlockView().At(field); }
  const uint8_t* Field(pit::Field field) const { return BlockView().At(field); }
  const char* VersionText() const { return bVersionOverride ? aVersionOverride : kNkVersion; }
};

}  // namespace nk
