// The state of one run of nk's DMI engine: the PnP entry, the conventional-memory buffers
// the PnP BIOS reads and writes, the structure numbers of the last walk, the board's class
// flags and PCID version, port 81h's saved value, the version override and the edit line.
// One object per run; every module of the engine works on it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/platform.h"
#include "nk/nk_texts.h"

namespace nk::dmi {

inline constexpr size_t kStructureBufferSize = 256;
inline constexpr size_t kWorkBufferSize = 256;       // the 52h work buffer
inline constexpr size_t kSetRequestHeaderSize = 16;  // the fields before the data
inline constexpr size_t kSetDataCapacity = 256;      // the longest data a request carries
inline constexpr size_t kEditLineSize = 4096;
inline constexpr uint8_t kStartPcidVersion = 1;

// The structures the engine uses, by the SMBIOS type they have.
enum class Structure : uint8_t { kBios, kSystem, kBaseBoard, kChassis, kOemStrings };
inline constexpr size_t kStructureKinds = 5;
inline constexpr uint8_t kStructureTypes[kStructureKinds] = {0, 1, 2, 3, 11};

// What the walk found of one structure: the number it was fetched with (also the handle of
// set requests), its type and the length of its formatted area.
struct StructureRecord {
  uint16_t number = 0;
  uint8_t type = 0;
  uint8_t length = 0;
  bool found = false;
};

// The board's class flags (all clear until the supported-platform check sets them).
struct ClassFlags {
  bool currentLayout = false;
  bool olderLayout = false;
  bool noWwan = false;
  bool hiddenAdvanceMenu = false;
  bool sevenOddValues = false;
  bool ctItem = false;
};

// Where messages go: standard output on the command line and at start-up, the screen in the
// menus.
enum class Output : uint8_t { kStdOut, kScreen };

struct DmiState {
  explicit DmiState(pit::Platform& p) : platform(p) {}
  DmiState(const DmiState&) = delete;
  DmiState& operator=(const DmiState&) = delete;

  pit::Platform& platform;

  // PnP installation structure: the far entry and the BIOS data selector.
  bool pnpFound = false;
  pit::RealPtr pnpEntry;
  uint16_t biosDataSelector = 0;
  uint16_t dmiSelector = 0;  // 0 for the whole run

  // Conventional memory the PnP BIOS reads and writes by address. The structure buffer is
  // taken last, so a firmware that returns a structure longer than 256 bytes writes past it
  // into memory no other buffer of the engine uses; the engine itself reads only its 256.
  pit::DosBuffer structureNumber;  // one word
  pit::DosBuffer setRequest;       // header and data
  pit::DosBuffer workBuffer;
  pit::DosBuffer structureBuffer;

  uint16_t lastStatus = 0;
  StructureRecord records[kStructureKinds];

  // The supported-platform check: the board's group (1-10) and class flags.
  uint8_t boardGroup = 0;
  ClassFlags flags;
  uint8_t bPcidVersion = kStartPcidVersion;

  // Port 81h: the value found there before the engine wrote 1Bh.
  uint8_t port81Restore = 0;

  // Set by the item options and /s: the UUID generator leaves the cursor alone.
  bool commandLineMode = false;
  Output output = Output::kStdOut;

  // /SetZNVer: the menu banners show aVersionOverride while set.
  bool bVersionOverride = false;
  char aVersionOverride[kVersionOverrideLength + 1]{};

  // The engine must end the program now with exitStatus (unsupported platform, a save file
  // that cannot be created, a successful /PCID).
  bool endProgram = false;
  int exitStatus = 0;

  char aEditLine[kEditLineSize]{};

  StructureRecord& Record(Structure s) { return records[static_cast<size_t>(s)]; }
  const StructureRecord& Record(Structure s) const { return records[static_cast<size_t>(s)]; }
  bool buffersReady() const {
    return structureNumber.valid() && setRequest.valid() && workBuffer.valid() && structureBuffer.valid();
  }
};

}  // namespace nk::dmi
