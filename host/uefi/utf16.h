// UTF-8 <-> UTF-16 for the stand-in's console output and shell arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "veltor7/efi_types.h"

namespace veltor7::standin {

// Up to the terminating zero. Unpaired surrogates become U+FFFD.
std::string Utf8FromUtf16(const CHAR16* text);
// Zero-terminated. Malformed bytes become U+FFFD.
std::vector<CHAR16> Utf16FromUtf8(std::string_view text);

}  // namespace veltor7::standin
