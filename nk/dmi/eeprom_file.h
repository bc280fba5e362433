// The DMI engine's EEPROM.DAT: "Corvanex1B" and then the structures of type 0, 1, 2, 3 and
// 11 as 51h returns them, each closed by two zero bytes, in table order. Saving writes it
// from the firmware's table; programming reads five records back and writes their
// product-information fields into the board's structures. The progress bar and messages go
// to row 3 of the screen, failures from row 9 down.
#pragma once

#include <cstddef>
#include <cstdint>

#include "nk/dmi/dmi_state.h"

namespace nk::dmi {

inline constexpr char kEepromSignature[] = "Corvanex1B";
inline constexpr size_t kEepromSignatureLength = sizeof kEepromSignature - 1;
static_assert(kEepromSignatureLength == 10);

// Saves the table into `name`. A file that cannot be created or written whole prints
// "\nCannot open file \n" on standard output and ends the program with status 1
// (state.endProgram); false then.
bool SaveEepromFile(DmiState& state, const char* name);

// Programs the board from `name`: a missing file or a wrong signature shows its message and
// changes nothing; otherwise every field the file holds is written, a refused write shows
// its status text and token, and "Program EEPROM Success" ends it.
void ProgramEepromFile(DmiState& state, const char* name);

// A record of the file as the programming reads it: the bytes that were in the file, no
// more. A field or string the file does not hold in full counts as missing.
inline constexpr size_t kRecordFormattedCapacity = 256;
inline constexpr size_t kRecordStringCapacity = 256;
struct EepromRecord {
  uint8_t formatted[kRecordFormattedCapacity] = {};
  size_t formattedRead = 0;  // bytes of the formatted area read from the file
  char strings[kRecordStringCapacity] = {};
  size_t stringsRead = 0;    // bytes of the string set kept (up to the capacity)
  bool present = false;      // the file had at least the record's type byte

  uint8_t length() const { return formattedRead > 1 ? formatted[1] : 0; }
  // The field's bytes were in the file and inside the formatted area.
  bool Has(uint8_t offset, uint8_t width) const;
  // String n (from 1), complete in the file; nullptr when it is not.
  const char* String(uint8_t n, size_t& length) const;
};

}  // namespace nk::dmi
