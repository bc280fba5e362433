// The pieces `pcsim show` and `pcsim dump` print with: hex dump lines, hex byte strings,
// stored texts decoded into quoted strings, labelled field lines, printf-style lines.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/layout.h"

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

// Where a shown item's bytes are stored, when they have a fixed place in one image: `pcsim
// diff` shows a change there by the item's name, not as bytes.
struct ItemPlace {
  std::string image;
  uint32_t offset = 0;
  uint32_t length = 0;
};

// The place of a field of an image (at `base` in it, for a block inside a larger image).
ItemPlace PlaceOf(std::string_view image, pit::Field field, uint32_t base = 0);
// The place of a text and the length byte before it.
ItemPlace PlaceOf(std::string_view image, pit::Field length, pit::Field text);

// One item of a board's decoded summary: its name and its value as `pcsim show` prints them.
struct ShownItem {
  std::string name;
  std::string value;
  std::optional<ItemPlace> place;
};

// A stream that keeps the items the line helpers below write to it, and no text: a board's
// summary written here is its list of items (`pcsim show --json`, `pcsim diff`).
class ItemCollector : public std::ostream {
 public:
  ItemCollector() : std::ostream(nullptr) {}
  void Add(std::string_view name, std::string_view value, const ItemPlace* place);
  const std::vector<ShownItem>& items() const { return items_; }

 private:
  std::vector<ShownItem> items_;
};

// The item lines of a summary; each is also an item of an ItemCollector it is written to.
// "  <label>: <value>\n"
void LabelledLine(std::ostream& out, std::string_view label, std::string_view value,
                  const ItemPlace* place = nullptr);
// "  <label>" padded with spaces to `column` characters (one space at least), then the value.
void ColumnLine(std::ostream& out, std::string_view label, std::string_view value, size_t column,
                const ItemPlace* place = nullptr);
// "<label><separator><value>\n", not indented (the summaries whose lines read so).
void ItemLine(std::ostream& out, std::string_view label, std::string_view separator, std::string_view value,
              const ItemPlace* place = nullptr);

// printf into a string.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);

}  // namespace pcsim
