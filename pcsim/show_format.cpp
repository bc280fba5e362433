#include "pcsim/show_format.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace pcsim {

namespace {
constexpr size_t kHexDumpWidth = 16;
constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kLastPrintable = 0x7E;

bool Printable(uint8_t c) { return c >= kFirstPrintable && c <= kLastPrintable; }

void AppendByte(std::string& text, uint8_t c, bool escaped, bool upper_case_hex) {
  if (escaped) text += Format(upper_case_hex ? "\\x%02X" : "\\x%02x", c);
  else text += static_cast<char>(c);
}
}  // namespace

void HexDump(std::span<const uint8_t> bytes, std::ostream& out) {
  for (size_t line = 0; line < bytes.size(); line += kHexDumpWidth) {
    std::string text = Format("%08zx ", line);
    // The loop runs the full width even past the last byte, padding with three blanks per missing
    // byte so the text column stays aligned. For 18 bytes, the second line starts at 00000010 and
    // has 2 values and 14 blanks.
    for (size_t i = line; i < line + kHexDumpWidth; ++i)
      text += i < bytes.size() ? Format(" %02x", bytes[i]) : std::string("   ");
    text += "  |";
    for (size_t i = line; i < line + kHexDumpWidth && i < bytes.size(); ++i)
      text += Printable(bytes[i]) ? static_cast<char>(bytes[i]) : '.';
    out << text << "|\n";
  }
}

std::string HexBytes(std::span<const uint8_t> bytes, std::string_view separator) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) text += separator;
    text += Format("%02X", bytes[i]);
  }
  return text;
}

std::string QuotedText(std::span<const uint8_t> bytes, TextStyle style) {
  size_t end = bytes.size();
  if (style.end == TextStyle::End::kFirstZero) {
    for (size_t i = 0; i < bytes.size(); ++i)
      if (bytes[i] == 0) {
        end = i;
        break;
      }
  } else {
    while (end > 0 && bytes[end - 1] == 0) --end;
  }
  std::string text = "\"";
  for (size_t i = 0; i < end; ++i) {
    const uint8_t c = bytes[i];
    const bool escaped = !Printable(c) || (style.escape_quotes && (c == '"' || c == '\\'));
    AppendByte(text, c, escaped, style.upper_case_hex);
  }
  return text + "\"";
}

std::string EscapedText(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    AppendByte(shown, byte, !Printable(byte), false);
  }
  return shown;
}

ItemPlace PlaceOf(std::string_view image, pit::Field field, uint32_t base) {
  return {std::string(image), base + field.offset, field.width};
}

ItemPlace PlaceOf(std::string_view image, pit::Field length, pit::Field text) {
  const uint32_t start = std::min<uint32_t>(length.offset, text.offset);
  return {std::string(image), start, std::max(length.end(), text.end()) - start};
}

void ItemCollector::Add(std::string_view name, std::string_view value, const ItemPlace* place) {
  ShownItem item{std::string(name), std::string(value), std::nullopt};
  if (place) item.place = *place;
  items_.push_back(std::move(item));
}

namespace {
void Collect(std::ostream& out, std::string_view label, std::string_view value, const ItemPlace* place) {
  if (auto* collector = dynamic_cast<ItemCollector*>(&out)) collector->Add(label, value, place);
}
}  // namespace

void LabelledLine(std::ostream& out, std::string_view label, std::string_view value, const ItemPlace* place) {
  Collect(out, label, value, place);
  out << "  " << label << ": " << value << '\n';
}

void ColumnLine(std::ostream& out, std::string_view label, std::string_view value, size_t column,
                const ItemPlace* place) {
  Collect(out, label, value, place);
  std::string padded(label);
  padded.resize(std::max(padded.size() + 1, column), ' ');
  out << "  " << padded << value << '\n';
}

void ItemLine(std::ostream& out, std::string_view label, std::string_view separator, std::string_view value,
              const ItemPlace* place) {
  Collect(out, label, value, place);
  out << label << separator << value << '\n';
}

std::string Format(const char* format, ...) {
  char line[256];  // what a show line needs; longer texts take a second pass
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf uses up args, so a second pass needs its own copy, taken beforehand.
  va_copy(again, args);
  const int length = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::string text;
  // The length returned excludes the terminator, so 255 characters fit the buffer and 256 need the
  // second pass. A negative length, meaning a formatting error, matches neither branch and yields
  // an empty string.
  if (length >= 0 && static_cast<size_t>(length) < sizeof line) {
    text.assign(line, static_cast<size_t>(length));
  } else if (length > 0) {
    std::vector<char> longer(static_cast<size_t>(length) + 1);
    std::vsnprintf(longer.data(), longer.size(), format, again);
    text.assign(longer.data(), static_cast<size_t>(length));
  }
  va_end(again);
  return text;
}

}  // namespace pcsim
