// Texts both engines of nk print, and the result codes of their item options.
#pragma once

#include <cstddef>

namespace nk {

// The built-in version both engines show and /GetVenVer prints.
inline constexpr char kNkVersion[] = "1.3.6";
// Characters of /SetZNVer's text that the version override keeps.
inline constexpr size_t kVersionOverrideLength = 20;

// Printed when the conventional memory for an engine's buffers cannot be taken; status 1.
inline constexpr char kNotEnoughMemoryMessage[] = "Error: Not enough memory\n";

// The save file both engines call EEPROM.DAT (of different formats), and their file messages.
inline constexpr char kDefaultSaveFileName[] = "EEPROM.DAT";
// On standard output when a save file cannot be written; the program then ends with
// kExitCannotOpenFile.
inline constexpr char kCannotOpenFileMessage[] = "\nCannot open file \n";
inline constexpr int kExitCannotOpenFile = 1;
inline constexpr char kFileNotFoundMessage[] = "ERROR: Not Found File";
inline constexpr char kFileFormatErrorMessage[] = "ERROR: File Format Error";

inline constexpr char kVendorVersionFormat[] = "    Vendor Version is %s\n";
inline constexpr char kSetVersionSuccess[] = "\nSet ZN Version Success.\n";
inline constexpr char kModifySuccess[] = "Modify\t: SUCCESS";
inline constexpr char kInvalidParameterLine[] = "Error: Invalid Parameter\n";

// Result codes of the item options, 0-7 with a text each, 255 after a read-out (no text).
inline constexpr int kResultSuccess = 0;
inline constexpr int kResultPcidFails = 1;
inline constexpr int kResultPcidInvalid = 2;
inline constexpr int kResultSerialNumberFails = 3;
inline constexpr int kResultModelFails = 4;
inline constexpr int kResultSkuNumberFails = 5;
inline constexpr int kResultUuidFails = 6;
inline constexpr int kResultCtNumberFails = 7;
inline constexpr int kResultReadOut = 255;

// The text of a result code 0 to 7 (printed without a newline); nullptr for others.
const char* ResultText(int code);

}  // namespace nk
