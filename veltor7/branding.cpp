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

// Moves to the end of the list. FALSE when the record limit is reached first or a record
// runs past the area.
BOOLEAN WalkToEnd(const UINT8* area, RecordWalk& walk) {
  while (area[walk.position] != kRecordListEnd) {
    if (walk.skipped == kMaxRecordsSkipped) return FALSE;
    if (walk.position + kRecordHeaderSize > kAreaSize) return FALSE;
    walk.position += kRecordHeaderSize + Read16(area + walk.position + 6);
    ++walk.skipped;
    if (walk.position >= kAreaSize) return FALSE;
  }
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

BOOLEAN AppendBrandingRecords(UINT8* area, UINT32 feature_word) {
  const UINT8 features[4] = {static_cast<UINT8>(feature_word), static_cast<UINT8>(feature_word >> 8),
                             static_cast<UINT8>(feature_word >> 16),
                             static_cast<UINT8>(feature_word >> 24)};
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
  if (!AppendBrandingRecords(area, FeatureWord(vpro, at, graphics))) {
    boot_services->FreePool(pool);
    return kRecordAreaFull;
  }
  BlockWrite(spi, kSpiRegionMe, 0, area);
  boot_services->FreePool(pool);
  return ProgramByte(spi, kSpiRegionMe, kCommitFlagOffset, kCommitFlagCommitted);
}

}  // namespace veltor7
