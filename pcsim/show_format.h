// The pieces `pcsim show` and `pcsim dump` print with: hex dump lines, hex byte strings,
// stored texts decoded into quoted strings, labelled field lines, printf-style lines.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace pcsim {

// 16 bytes a line: offset, hex bytes, printable characters ("00000010  41 42 ... |AB..|").
void HexDump(std::span<const uint8_t> bytes, std::ostream& out);

// Two upper-case hex digits a byte, `separator` between bytes ("3A915C07", "01 00 00").
std::string HexBytes(std::span<const uint8_t> bytes, std::string_view separator = "");

// How a stored text field is shown as a quoted string. Printable ASCII stands as it is;
// every other byte as \xNN.
struct TextStyle {
  enum class End {
    kFirstZero,      // the text ends at its first zero byte (a C string in its field)
    kTrailingZeros,  // zero bytes at the end are padding; earlier ones are shown
  };
  End end;
  bool upper_case_hex;   // \x0A or \x0a
  bool escape_quotes;    // " and \ shown as \x22 and \x5c
};
inline constexpr TextStyle kZeroTerminatedText{TextStyle::End::kFirstZero, true, false};
inline constexpr TextStyle kZeroPaddedText{TextStyle::End::kTrailingZeros, false, true};

std::string QuotedText(std::span<const uint8_t> bytes, TextStyle style);

// A text from outside (a profile's description, an option's value) as it may reach a
// terminal: printable ASCII as it is, every other byte as \xNN, so that no control
// sequence in it takes effect.
std::string EscapedText(std::string_view text);

// "  <label>: <value>\n"
void LabelledLine(std::ostream& out, std::string_view label, std::string_view value);
// "  <label>" padded with spaces to `column` characters (one space at least), then the value.
void ColumnLine(std::ostream& out, std::string_view label, std::string_view value, size_t column);

// printf into a string.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);

}  // namespace pcsim
