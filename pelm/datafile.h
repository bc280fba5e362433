// The format of PELM's data files: the whole product information as a DOS text file of one
// item per line ("label :value"). The short variant (class 0) has lines 1-18, 20 and 24
// (the report leaves out 24); the long variant (classes 1-4) has all 27 lines. A file
// saved on a platform is a valid auto.dat for a platform of the same class. The operations
// that save, program and report through these files are pelm/file_dialogs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/text_file.h"
#include "common/items.h"

namespace pelm {

// The lines of the layout, in file order (1-based line numbers in comments).
inline constexpr size_t kDataFileLines = 27;
inline constexpr size_t kLinePlatformRevision = 1;
inline constexpr size_t kLineUUID = 5;
inline constexpr size_t kLineLastShort = 18;   // lines 1-18 are read on every class
inline constexpr size_t kLineChecksum = 19;    // lines 19-27 only on classes 1-4

// The most of a data file a reader takes: many times the longest file the writer makes
// (27 short lines), so that a reader never searches a huge file for its next ":".
inline constexpr uint32_t kMaxDataFileBytes = 8192;

// A binary-form UUID is saved as its raw bytes, so a 1Ah byte in a data file is a value's
// character: ending the file there would leave every later line unread.
inline constexpr pit::TextReader::CtrlZ kDataFileCtrlZ = pit::TextReader::kCtrlZIsData;

enum class DataFileVariant : uint8_t { kShort, kShortReport, kLong };

// The variant a platform class saves: short on class 0, long on classes 1-4.
DataFileVariant VariantOfClass(uint8_t platformClass, bool report);

// Writes the lines of `variant` from the old values through a DOS text writer (CR LF on
// disk). False when a write failed. The items are not changed.
bool WriteDataFile(pit::TextWriter& writer, pit::ProductItems& items,
                   DataFileVariant variant);

// Reads lines first..last (1-based) into the items as every reader does: skip up to and
// including the next ":", then a one-character item takes the next character, a
// two-character code the next two, a text item the characters up to the line end or its
// field width. Values not reached before the end of the file keep their values.
void ReadDataFileLines(pit::TextReader& reader, pit::ProductItems& items, size_t first,
                       size_t last);

}  // namespace pelm
