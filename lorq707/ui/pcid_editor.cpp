#include "lorq707/ui/pcid_editor.h"

#include "common/hex.h"
#include "common/text.h"
#include "common/ui/keys.h"
#include "lorq707/bios_area.h"
#include "lorq707/pcid_text.h"

namespace lorq707 {

namespace {

using pit::ui::Key;

constexpr int kLast = static_cast<int>(kPcidFieldLength) - 1;
// Backspace leaves a space in the version and checksum positions, a zero byte after them.
constexpr int kLastSpacedPosition = 4;
constexpr char kInvalid[] = "The Input PCID is invalid";

// Where the short form's characters after its version go in the long form: two positions
// on, behind the checksum; the positions after them become "0".
constexpr int kShortBodyFirst = pit::kPcidVersionPos + 2, kShortBodyLast = kShortPcidLength - 1;
constexpr int kLongShift = 2;
constexpr int kConversionZeroFirst = kShortPcidLength + kLongShift;

void Erase(char* text, int pos) { text[pos] = pos <= kLastSpacedPosition ? ' ' : '\0'; }

bool StoredVersionIsShort(const Lorq707State& s) {
  const uint8_t* v = s.aProductImage + area::kPcidVersion.offset;
  return v[0] == '0' && (v[1] == '1' || v[1] == '2');
}

// "03" typed over a stored "01"/"02": once per Basic Menu visit the text becomes a long
// form with a fresh checksum, which is written to the area at once (only byte 97h changed).
void ConvertToLongForm(Lorq707State& s) {
  char* t = s.aEditBuffer;
  if (!s.bAdvanceHidden)
    for (int i = kShortBodyLast; i >= kShortBodyFirst; --i) t[i + kLongShift] = t[i];
  for (int i = kConversionZeroFirst; i <= kLast; ++i) t[i] = '0';
  s.aProductImage[area::kPcidChecksum.offset] = PcidChecksum(s);
  WriteProductArea(s);
  pit::PutHexByte(t + pit::kPcidChecksumPos, s.aProductImage[area::kPcidChecksum.offset]);
  s.bPcidUpgraded = 1;
}

}  // namespace

void EditPcid(Lorq707State& s) {
  pit::Console& con = s.console();
  char* t = s.aEditBuffer;
  int pos = 0;
  for (;;) {
    con.SetCursor(kPcidColumn, kPcidRow);
    con.StdWrite(t, kPcidFieldLength);
    con.SetCursor(kPcidColumn + pos, kPcidRow);
    const Key k = pit::ui::ReadKey(con);
    if (k.extended) {
      if (k.code == pit::key::kLeft && pos > 0) --pos;
      else if (k.code == pit::key::kRight && pos < kLast) ++pos;
      else if (k.code == pit::key::kDel) {
        t[pos] = ' ';
        if (pos < kLast) ++pos;
      }
      continue;
    }
    switch (k.code) {
      case pit::key::kEsc:
        return;
      case pit::key::kBackspace:
        Erase(t, pos);
        if (pos > 0) --pos;
        break;
      case '.':
        Erase(t, pos);
        if (pos < kLast) ++pos;
        break;
      case pit::key::kEnter:
        if (PcidTextValid(s)) {
          StorePcidText(s);
          return;
        }
        con.SetCursor(1, kPcidMessageRow);
        con.StdWrite(kInvalid, sizeof kInvalid - 1);
        pos = 0;
        break;
      default: {
        const int at = pos;
        t[pos] = pit::ToUpper(k.Char());
        if (pos < kLast) ++pos;
        if (at == 1 && !s.bPcidUpgraded && StoredVersionIsShort(s) && t[0] == '0' && t[1] == '3')
          ConvertToLongForm(s);
        break;
      }
    }
  }
}

}  // namespace lorq707
