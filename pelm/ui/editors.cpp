#include "pelm/ui/editors.h"

#include "common/text.h"

namespace pelm {

namespace {

constexpr char kFirstGraphic = 0x21;

using pit::IsDigit;
using pit::IsUpper;
constexpr char Upper(char c) { return pit::ToUpper(c); }
constexpr bool OneOf(const char* set, char c) { return pit::Contains(set, c); }

// Platform Revision typing rules, position by position.
constexpr char kRevisionFirst[] = "123";
constexpr char kRevisionSecond[] = "01";
constexpr char kRevisionOnlyZeroAfter = '3';  // "3" takes only "0" as second character
constexpr char kRevisionThirdDefault = '0';
struct RevisionLetter {
  char first, second, third;  // "10" takes "A", "11" takes "B"
};
constexpr RevisionLetter kRevisionLetters[] = {{'1', '0', 'A'}, {'1', '1', 'B'}};

}  // namespace

bool RevisionCharacter(const char* value, size_t position, char& c) {
  c = Upper(c);
  switch (position) {
    case 0:
      return OneOf(kRevisionFirst, c);
    case 1:
      if (!OneOf(kRevisionSecond, c)) return false;
      return c == '0' || value[0] != kRevisionOnlyZeroAfter;
    case 2:
      if (c == kRevisionThirdDefault) return true;
      for (const RevisionLetter& l : kRevisionLetters) {
        if (value[0] == l.first && value[1] == l.second && c == l.third) return true;
      }
      return false;
    default:
      return false;
  }
}

bool RevisionComplete(const char* value, size_t length) {
  if (length != pit::kPlatformRevisionLength) return false;
  for (size_t i = 0; i < length; ++i) {
    char c = value[i];
    if (!RevisionCharacter(value, i, c) || c != value[i]) return false;
  }
  return true;
}

bool ChannelIdSecond(char, char& c) {
  c = (c >= 'a' && c <= 'f') ? Upper(c) : c;
  return IsDigit(c) || (c >= 'A' && c <= 'F');
}

bool WallPaperSecond(char first, char& c) {
  switch (first) {
    case '0':
      c = (c >= 'a' && c <= 'f') ? Upper(c) : c;
      return c == '0' || (c >= 'C' && c <= 'F');
    case '1':
    case '2':
    case '3':
      c = Upper(c);
      return IsDigit(c) || IsUpper(c);
    case '4':
      return IsDigit(c);
    default:
      return false;
  }
}

void StartCodeEditor(ChoiceEditor& ed, const CodeRules& rules, char hi, char lo) {
  static constexpr auto kAccepts = [](const char* value, size_t position, char& c,
                                      const void* context) {
    const CodeRules& r = *static_cast<const CodeRules*>(context);
    return position == 0 ? OneOf(r.firstCharacters, c) : r.second(value[0], c);
  };
  const pit::ui::ChoiceRules choice{{kAccepts, &rules}, kEmptyMark, true, false, true,
                                    pit::ui::ChoiceBackspace::kCloseGap};
  const auto printable = [](char c) { return c >= kFirstGraphic && c <= pit::kLastPrintable; };
  const char stored[kCodeWidth] = {hi, lo};
  const bool both = printable(hi) && printable(lo);
  pit::ui::StartChoiceEditor(ed, kCodeWidth, both ? stored : nullptr, choice);
}

void StartSelectionEditor(ChoiceEditor& ed, const pit::FeatureItem& item, char value) {
  const pit::ui::ChoiceRules choice{{pit::ui::CatalogueCharacter, &item}, kEmptyMark, false,
                                    true, false, pit::ui::ChoiceBackspace::kEraseBefore};
  pit::ui::StartChoiceEditor(ed, 1, &value, choice);
}

}  // namespace pelm
