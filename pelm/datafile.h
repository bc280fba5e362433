// PELM's data files: the whole product information as a DOS text file of one item per
// line ("label :value"), saved to EEPROM.dat, programmed back from EEPROM.dat or, on the
// production line, from auto.dat, and written as the /f report. The short variant (class
// 0) has lines 1-18, 20 and 24 (the report leaves out 24); the long variant (classes 1-4)
// has all 27 lines. A file saved on a platform is a valid auto.dat for a platform of the
// same class.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/text_file.h"
#include "pelm/pelm_state.h"

namespace pelm {

inline constexpr char kEepromFileName[] = "EEPROM.dat";
inline constexpr char kAutoFileName[] = "auto.dat";

// The lines of the layout, in file order (1-based line numbers in comments).
inline constexpr size_t kDataFileLines = 27;
inline constexpr size_t kLinePlatformRevision = 1;
inline constexpr size_t kLineUUID = 5;
inline constexpr size_t kLineLastShort = 18;   // lines 1-18 are read on every class
inline constexpr size_t kLineChecksum = 19;    // lines 19-27 only on classes 1-4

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

// Basic Menu <S>: EEPROM.dat from the old values, the result in the box at rows 12-16,
// then one second's wait.
void vSavetoFile(PelmState& s);

// Basic Menu <W>: programs the block from EEPROM.dat (on binary-UUID classes UUID bytes
// 10-15 come from the LAN controller). False only when the PCI BIOS failed finding the
// LAN controller: its message is printed and the program ends with kPciReadExitStatus.
bool vReadFromFile(PelmState& s);

// The command-line word auto.dat: programs every item from auto.dat, committing the
// Platform Revision first so that lines 19-27 are read in the layout of the new class.
// 0 success ("    OK !!!\n" printed), 1 no file (the caller prints "    Fail !!!\n"), or
// kAutoRunPciError when the PCI BIOS failed (message printed; exit with status 1).
inline constexpr int kAutoRunOk = 0;
inline constexpr int kAutoRunNoFile = 1;
inline constexpr int kAutoRunPciError = -1;
int vAutoRun(PelmState& s);

// The /f report into `name` (the block has been read): prints " Create file successfully
// !!! \n" or " Create file error !!! \n" on standard output.
void vWriteReportFile(PelmState& s, const char* name);

}  // namespace pelm
