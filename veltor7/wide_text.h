// UEFI console text (UCS-2) made at compile time from plain ASCII literals, so that the
// texts are constant data in both builds (no global constructors, no wchar_t width issue).
#pragma once

#include "veltor7/efi_types.h"

namespace veltor7 {

template <UINTN N>
struct WideText {
  CHAR16 text[N];

  constexpr WideText(const char (&ascii)[N]) : text{} {
    for (UINTN i = 0; i < N; ++i) text[i] = static_cast<unsigned char>(ascii[i]);
  }
};

// Writes one text through the system table's console output.
template <UINTN N>
void ConsoleWrite(EFI_SYSTEM_TABLE* system_table, const WideText<N>& message) {
  system_table->ConOut->OutputString(system_table->ConOut, const_cast<CHAR16*>(message.text));
}

// Writes a text that came from outside (an argument), as it is.
inline void ConsoleWrite(EFI_SYSTEM_TABLE* system_table, const CHAR16* text) {
  system_table->ConOut->OutputString(system_table->ConOut, const_cast<CHAR16*>(text));
}

}  // namespace veltor7
