#include "lorq707/ui/pcid_editor.h"

#include "common/hex.h"
#include "common/ui/keys.h"
#include "common/ui/text_editor.h"
#include "lorq707/bios_area.h"
#include "lorq707/pcid_text.h"
#include "lorq707/ui/editors.h"

namespace lorq707 {

namespace {

using pit::ui::EditResult;

constexpr int kLast = static_cast<int>(kPcidFieldLength) - 1;
constexpr char kInvalid[] = "The Input PCID is invalid";

// Backspace and "." leave a space in the version and checksum positions, a zero byte after
// them; Del always a space. Typed letters are stored upper case.
constexpr size_t kLastSpacedPosition = 4;
char PcidErased(size_t position) { return position <= kLastSpacedPosition ? ' ' : '\0'; }
constexpr pit::ui::FixedField kPcidKeys{'.', ' ', PcidErased};
constexpr pit::ui::TextRules kPcidRules{0x01, 0xFF, pit::ui::UpperCase, ' ', false, false, nullptr, &kPcidKeys};

// The position after which typing "03" over a stored short form converts the text.
constexpr size_t kVersionLastPosition = pit::kPcidVersionPos + 1;

// Where the short form's characters after its version go in the long form: two positions
// on, behind the checksum; the positions after them become "0".
constexpr int kShortBodyFirst = pit::kPcidVersionPos + 2, kShortBodyLast = kShortPcidLength - 1;
constexpr int kLongShift = 2;
constexpr int kConversionZeroFirst = kShortPcidLength + kLongShift;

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

bool TypedLongVersion(const char* t) { return t[0] == '0' && t[1] == '3'; }

}  // namespace

void EditPcid(Lorq707State& s) {
  pit::Console& con = s.console();
  char* t = s.aEditBuffer;
  pit::ui::TextEditor ed;
  pit::ui::EditFieldInPlace(ed, t, kPcidFieldLength, kPcidRules);
  for (pit::ui::Key key;;) {
    switch (EditRound(s, ed, kPcidColumn, key)) {
      case EditResult::kEsc:
        return;
      case EditResult::kEnter:
        if (PcidTextValid(s)) {
          StorePcidText(s);
          return;
        }
        con.SetCursor(1, kPcidMessageRow);
        con.StdWrite(kInvalid, sizeof kInvalid - 1);
        ed.cursor = 0;
        break;
      case EditResult::kContinue:
        if (ed.typedAt == kVersionLastPosition && !s.bPcidUpgraded && StoredVersionIsShort(s) && TypedLongVersion(t))
          ConvertToLongForm(s);
        break;
    }
  }
}

}  // namespace lorq707
