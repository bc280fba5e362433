#include "veltor7/branding.h"

#include "veltor7/flash_area.h"

namespace veltor7 {

namespace {

// Where a walk over the record list stands: the position and the records skipped so far,
// which keep counting over the three appends.
struct RecordWalk {
  UINT32 position;
  UINT32 skipped;
};

UINT16 Read16(const UINT8* bytes) {
  return static_cast<UINT16>(bytes[0] | (bytes[1] << 8));
}

void Write16(UINT8* bytes, UINT16 value) {
  bytes[0] = static_cast<UINT8>(value);
  bytes[1] = static_cast<UINT8>(value >> 8);
}

// Moves past the record at the walk's position. FALSE when the record limit is reached or
// the record runs past the area.
BOOLEAN StepOver(const UINT8* area, RecordWalk& walk) {
  if (walk.skipped == kMaxRecordsSkipped) return FALSE;
  if (walk.position + kRecordHeaderSize > kAreaSize) return FALSE;
  walk.position += kRecordHeaderSize + Read16(area + walk.position + 6);
  ++walk.skipped;
  return walk.position < kAreaSize;
}

// Moves to the end of the list. FALSE when the record limit is reached first or a record
// runs past the area.
BOOLEAN WalkToEnd(const UINT8* area, RecordWalk& walk) {
  while (area[walk.position] != kRecordListEnd)
    if (!StepOver(area, walk)) return FALSE;
  return TRUE;
}

void FeatureBytes(UINT32 feature_word, UINT8 bytes[4]) {
  for (UINT32 i = 0; i < 4; ++i) bytes[i] = static_cast<UINT8>(feature_word >> (8 * i));
}

// The record at `record` (inside the area) is this one.
BOOLEAN RecordIs(const UINT8* record, UINT16 id, const UINT8* data, UINT16 length) {
  for (UINT32 i = 0; i < sizeof kRecordMarker; ++i)
    if (record[i] != kRecordMarker[i]) return FALSE;
  if (Read16(record + 4) != id || Read16(record + 6) != length) return FALSE;
  for (UINT16 i = 0; i < length; ++i)
    if (record[kRecordHeaderSize + i] != data[i]) return FALSE;
  return TRUE;
}

// Walks to the end and writes one record there; the walk stays on the new record.
BOOLEAN AppendRecord(UINT8* area, RecordWalk& walk, UINT16 id, const UINT8* data, UINT16 length) {
  if (!WalkToEnd(area, walk)) return FALSE;
  if (walk.position + kRecordHeaderSize + length > kAreaSize) return FALSE;
  UINT8* record = area + walk.position;
  for (UINT32 i = 0; i < sizeof kRecordMarker; ++i) record[i] = kRecordMarker[i];
  Write16(record + 4, id);
  Write16(record + 6, length);
  for (UINT16 i = 0; i < length; ++i) record[kRecordHeaderSize + i] = data[i];
  return TRUE;
}

}  // namespace

UINT32 FeatureWord(BOOLEAN vpro, BOOLEAN at, BOOLEAN graphics) {
  UINT32 word = 0;
  if (vpro) word |= kFeatureVpro;
  if (at) word |= kFeatureAt;
  if (graphics) word |= kFeatureGraphics;
  if (vpro && graphics) word |= kFeatureVproGraphics;
  return word;
}

BOOLEAN EndsWithBrandingRecords(const UINT8* area, UINT32 feature_word) {
  UINT32 last[3] = {0, 0, 0};  // the positions of the last three records
  UINT32 records = 0;
  RecordWalk walk{kRecordListOffset, 0};
  while (area[walk.position] != kRecordListEnd) {
    last[0] = last[1];
    last[1] = last[2];
    last[2] = walk.position;
    ++records;
    if (!StepOver(area, walk)) return FALSE;
  }
  UINT8 features[4];
  FeatureBytes(feature_word, features);
  return records >= 3 && RecordIs(area + last[0], kRecordFeatures, features, sizeof features) &&
         RecordIs(area + last[1], kRecord6001, &kRecord6001Data, 1) &&
         RecordIs(area + last[2], kRecord6002, &kRecord6002Data, 1);
}

BOOLEAN AppendBrandingRecords(UINT8* area, UINT32 feature_word) {
  UINT8 features[4];
  FeatureBytes(feature_word, features);
  RecordWalk walk{kRecordListOffset, 0};
  return AppendRecord(area, walk, kRecordFeatures, features, sizeof features) &&
         AppendRecord(area, walk, kRecord6001, &kRecord6001Data, 1) &&
         AppendRecord(area, walk, kRecord6002, &kRecord6002Data, 1);
}

EFI_STATUS CommitBranding(EFI_BOOT_SERVICES* boot_services, SpiProtocol* spi, BOOLEAN vpro,
                          BOOLEAN at, BOOLEAN graphics) {
  VOID* pool = nullptr;
  EFI_STATUS status = boot_services->AllocatePool(EfiBootServicesData, kAreaSize, &pool);
  if (EFI_ERROR(status)) return status;
  UINT8* area = static_cast<UINT8*>(pool);
  status = ReadArea(spi, kSpiRegionMe, area);
  if (EFI_ERROR(status)) {
    boot_services->FreePool(pool);
    return status;
  }
  if (area[kCommitFlagOffset] != kCommitFlagErased) {
    boot_services->FreePool(pool);
    return EFI_NOT_READY;
  }
  // A commit that was cut off after its records were written and before the flag left
  // them at the end of the list: only the flag is still to be set (the flash unprotected
  // first, as the block write would have left it).
  const UINT32 feature_word = FeatureWord(vpro, at, graphics);
  if (EndsWithBrandingRecords(area, feature_word)) {
    ClearStatusRegister(spi);
  } else {
    if (!AppendBrandingRecords(area, feature_word)) {
      boot_services->FreePool(pool);
      return kRecordAreaFull;
    }
    BlockWrite(spi, kSpiRegionMe, 0, area);
  }
  boot_services->FreePool(pool);
  return ProgramByte(spi, kSpiRegionMe, kCommitFlagOffset, kCommitFlagCommitted);
}

}  // namespace veltor7
