// The branding commit: records 000Ah (feature word), 6001h and 6002h appended to the record
// list of the management-engine region's first 4096 bytes, then the commit flag set.
#pragma once

#include "veltor7/spi_protocol.h"

namespace veltor7 {

// Layout of the commit area (addresses relative to the management-engine region).
inline constexpr UINT32 kCommitFlagOffset = 0x400;
inline constexpr UINT8 kCommitFlagErased = 0xFF;
inline constexpr UINT8 kCommitFlagCommitted = 0x01;
inline constexpr UINT32 kRecordListOffset = 0x401;
inline constexpr UINT8 kRecordListEnd = 0xFF;   // first byte of the position after the list
inline constexpr UINT32 kRecordHeaderSize = 8;  // marker, ID, data length
inline constexpr UINT8 kRecordMarker[4] = {0x01, 0xFF, 0xFF, 0xFF};
inline constexpr UINT32 kMaxRecordsSkipped = 32;

inline constexpr UINT16 kRecordFeatures = 0x000A;
inline constexpr UINT16 kRecord6001 = 0x6001;
inline constexpr UINT8 kRecord6001Data = 0x02;
inline constexpr UINT16 kRecord6002 = 0x6002;
inline constexpr UINT8 kRecord6002Data = 0x01;

// Feature word bits.
inline constexpr UINT32 kFeatureVpro = (1u << 0) | (1u << 2) | (1u << 21);
inline constexpr UINT32 kFeatureAt = 1u << 5;
inline constexpr UINT32 kFeatureGraphics = 1u << 12;
inline constexpr UINT32 kFeatureVproGraphics = 1u << 18;

// A record list with no end within kMaxRecordsSkipped records, or a record that would not
// fit in the 4096-byte area, is refused with this status: nothing is written. (Appending at
// the position where the walk stopped would overwrite a record, or run past the buffer.)
inline constexpr EFI_STATUS kRecordAreaFull = EFI_VOLUME_FULL;

UINT32 FeatureWord(BOOLEAN vpro, BOOLEAN at, BOOLEAN graphics);

// The list in `area` ends with the three records a commit of `feature_word` appends (a
// commit cut off between its records and its flag left them there).
BOOLEAN EndsWithBrandingRecords(const UINT8* area, UINT32 feature_word);

// Appends the three branding records to the list in `area` (kAreaSize bytes). FALSE when
// the list has no room; `area` is then partly changed and must not be written.
BOOLEAN AppendBrandingRecords(UINT8* area, UINT32 feature_word);

// The whole commit; its status is that of the commit-flag program, Not Ready when the
// area was committed before, kRecordAreaFull when the records do not fit, or the status
// of a failed allocation or read (nothing is written then). Records of this commit that
// already end the list (an earlier run cut off before its flag) are not appended again.
EFI_STATUS CommitBranding(EFI_BOOT_SERVICES* boot_services, SpiProtocol* spi, BOOLEAN vpro,
                          BOOLEAN at, BOOLEAN graphics);

}  // namespace veltor7
