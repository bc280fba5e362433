/*
 * Edits one field of the product image through aEditBuffer, as text or as pairs of hex digits.
 * With bCmdLineMode set, the buffer already holds the value and is stored at once; otherwise a
 * shared key loop overtypes the buffer in place and only Enter leads to a store. The image is
 * changed first, then the area is written from it.
 */
#include "lorq707/ui/editors.h"

#include "common/hex.h"
#include "common/ui/keys.h"
#include "lorq707/bios_area.h"

namespace lorq707 {

namespace {

using pit::ui::Key;

constexpr char kBlank = ' ';
constexpr uint8_t kHexBase = 16;

uint8_t DigitOrZero(char c) { return c == kBlank ? 0 : HexCharValue(c); }

// One editor round loop over aEditBuffer[0, length): the keys shared by both editors.
// `accept` decides whether a typed character goes in. Returns true on Enter.
bool EditInPlace(Lorq707State& s, int length, int column, bool (*accept)(char)) {
  pit::Console& con = s.console();
  char* text = s.aEditBuffer;
  // The length is fixed: keys overtype or blank a position without shifting the others, and pos
  // stays within 0 to last.
  const int last = length - 1;
  int pos = 0;
  for (;;) {
    con.SetCursor(column, kEditorRow);
    con.StdWrite(text, static_cast<size_t>(length));
    con.SetCursor(column + pos, kEditorRow);
    const Key k = pit::ui::ReadKey(con);
    if (k.extended) {
      if (k.code == pit::key::kLeft) {
        if (pos > 0) --pos;
      } else if (k.code == pit::key::kRight) {
        if (pos < last) ++pos;
      } else if (k.code == pit::key::kDel) {
        text[pos] = kBlank;
        if (pos < last) ++pos;
      }
      continue;
    }
    switch (k.code) {
      case pit::key::kEsc:
        // The buffer keeps the edits made so far; the image stays unchanged because the callers
        // store only on true.
        return false;
      case pit::key::kEnter:
        return true;
      case pit::key::kBackspace:
        text[pos] = kBlank;
        if (pos > 0) --pos;
        break;
      case '.':
        // A dot blanks the position as Del does, so it cannot be entered as a character, even in a
        // text field.
        text[pos] = kBlank;
        if (pos < last) ++pos;
        break;
      default:
        if (!accept(k.Char())) break;
        text[pos] = k.Char();
        if (pos < last) ++pos;  // the last position takes every further key
        break;
    }
  }
}

bool AnyCharacter(char) { return true; }
bool HexDigitCharacter(char c) { return IsHexDigitValue(HexCharValue(c)); }

}  // namespace

uint8_t HexCharValue(char c) {
  if (const uint8_t v = pit::HexValueOr20(c); v != pit::kNotDigitValue) return v;
  if (c == static_cast<char>(pit::key::kEsc)) return kHexEsc;
  return kHexNoDigit;
}

void EditTextField(Lorq707State& s, const pit::Field& field, int column) {
  char* text = s.aEditBuffer;
  const int length = field.width;
  if (s.bCmdLineMode) {
    // The value ends at its first zero byte within the field; from there up to and
    // including position `length` everything becomes a space.
    int end = 0;
    while (end < length && text[end] != '\0') ++end;
    if (end < length)
      for (int i = end; i <= length; ++i) text[i] = kBlank;
    s.Product().CopyIn(field, text, field.width, kBlank);
    WriteProductArea(s);
    return;
  }
  // The loop shows what aEditBuffer already holds, so the caller must have filled it with the text
  // to edit.
  if (EditInPlace(s, length, column, AnyCharacter)) {
    s.Product().CopyIn(field, text, field.width, kBlank);
    WriteProductArea(s);
  }
}

void StoreHexDigits(Lorq707State& s, const pit::Field& field) {
  const char* text = s.aEditBuffer;
  for (int k = 0; k < field.width; ++k) {
    const uint8_t high = HexCharValue(text[2 * k]);
    // A blank low digit counts as 0: "4 " gives 4 * 16 + 0, which is 40h.
    const uint8_t low = DigitOrZero(text[2 * k + 1]);
    s.aProductImage[field.offset + k] = static_cast<uint8_t>(high * kHexBase + low);
  }
}

void EditHexField(Lorq707State& s, const pit::Field& field) {
  if (s.bCmdLineMode) {
    StoreHexDigits(s, field);
    WriteProductArea(s);
    return;
  }
  char* text = s.aEditBuffer;
  const int digits = 2 * field.width;
  // Editing starts from the stored bytes, 37h appearing as "37", so Enter without a change stores
  // the same values.
  for (int k = 0; k < field.width; ++k) pit::PutHexByte(text + 2 * k, s.aProductImage[field.offset + k]);
  if (!EditInPlace(s, digits, kEditorColumn, HexDigitCharacter)) return;
  // Del, Backspace and the dot can leave a blank in either half of a pair, and it counts as 0: "
  // 7" gives 07h.
  for (int k = 0; k < field.width; ++k)
    s.aProductImage[field.offset + k] = static_cast<uint8_t>(DigitOrZero(text[2 * k]) * kHexBase +
                                                             DigitOrZero(text[2 * k + 1]));
  WriteProductArea(s);
}

}  // namespace lorq707
