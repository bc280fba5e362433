// The text screens of the identity strings and the PCID.
#include "pelm/ui/item_screens.h"

#include "common/pcid_pack.h"
#include "common/text.h"
#include "pelm/flash_path.h"
#include "pelm/catalogue_texts.h"
#include "pelm/platform_class.h"
#include "pelm/ui/item_screen_parts.h"

namespace pelm {

namespace {

using pit::IdentityId;
using pit::ProductItems;
using pit::CopyBytes;

constexpr char kFirstGraphic = 0x21;  // the SKU Number editor stops at a space too
constexpr void Fill(char* to, char value, size_t count) { pit::FillBytes(to, value, count); }

enum class EnterRule : uint8_t {
  kExactWidth,     // Serial Number, CTO code, PCID, DMI string
  kLoadedOrTyped,  // loaded with at least two characters, or a key typed since opening
};
inline constexpr size_t kLoadedMinimum = 2;

enum class SaveForm : uint8_t {
  kCopy,      // the full-width value as it is
  kZeroFill,  // the typed characters, zero bytes to the width
  kFfFill,    // the typed characters, FFh to the width
  kString,    // PCID or DMI string: checked, then unpacked into the items
};

struct TextScreen {
  IdentityId id;
  char* (*oldValue)(ProductItems&);
  char* (*newValue)(ProductItems&);
  uint8_t bufferSize;  // bytes of each of the two buffers
  uint8_t width;       // editor width (the PCID row: the longer of its two forms)
  char lowest;
  EnterRule rule;
  SaveForm save;
  const char* messageFormat;  // the message box before the save question
  const char* messagePrefix;  // its first argument; nullptr when it takes the value alone
  const pit::ui::TextRules* rules;
};

template <auto Member>
char* BufferOf(ProductItems& items) {
  return items.*Member;
}

template <size_t N>
constexpr size_t BufferSize(char (ProductItems::*)[N]) {
  return N;
}

// A text screen over the old and new buffers of one item. The width stays below the
// buffers' size, so every value the editor holds has room for its terminator and every copy
// into the old buffer is bounded by the buffer itself.
template <auto Old, auto New, size_t Width>
constexpr TextScreen MakeTextScreen(IdentityId id, char lowest, EnterRule rule, SaveForm save,
                                    const char* messageFormat, const char* messagePrefix,
                                    const pit::ui::TextRules* rules) {
  static_assert(BufferSize(Old) == BufferSize(New), "old and new buffers differ in size");
  static_assert(Width < BufferSize(Old), "the editor width leaves no room for the terminator");
  return {id,    BufferOf<Old>, BufferOf<New>, static_cast<uint8_t>(BufferSize(Old)),
          static_cast<uint8_t>(Width), lowest, rule, save, messageFormat, messagePrefix, rules};
}

constexpr TextScreen kSerialNumberText =
    MakeTextScreen<&ProductItems::aOldSerialNumber, &ProductItems::aNewSerialNumber,
                   pit::kSerialNumberLength>(IdentityId::kSerialNumber, kSpace,
                                             EnterRule::kExactWidth, SaveForm::kCopy, "%s%s",
                                             " New Serial Number : ", &kTextRules);
constexpr TextScreen kNotebookModelText =
    MakeTextScreen<&ProductItems::aOldNotebookModel, &ProductItems::aNewNotebookModel,
                   pit::kNotebookModelLength>(IdentityId::kNotebookModel, kSpace,
                                              EnterRule::kLoadedOrTyped, SaveForm::kZeroFill,
                                              "%s%s", " New notebook model : ", &kTextRules);
constexpr TextScreen kSKUNumberText =
    MakeTextScreen<&ProductItems::aOldSKUNumber, &ProductItems::aNewSKUNumber,
                   pit::kSKUNumberLength>(IdentityId::kSKUNumber, kFirstGraphic,
                                          EnterRule::kLoadedOrTyped, SaveForm::kZeroFill, "%s%s",
                                          " New SKU Number : ", &kTextRules);
constexpr TextScreen kCTOCodeText =
    MakeTextScreen<&ProductItems::aOldCTOCode, &ProductItems::aNewCTOCode, pit::kCTOCodeLength>(
        IdentityId::kCTOCode, kSpace, EnterRule::kExactWidth, SaveForm::kCopy, " %s%s",
        " New CTO code : ", &kTextRules);
constexpr TextScreen kCTNumberText =
    MakeTextScreen<&ProductItems::aOldCTNumber, &ProductItems::aNewCTNumber,
                   pit::kCTNumberLength>(IdentityId::kCTNumber, kSpace, EnterRule::kLoadedOrTyped,
                                         SaveForm::kFfFill, " New CT Number : %s", nullptr,
                                         &kTextRules);
constexpr TextScreen kPCIDText =
    MakeTextScreen<&ProductItems::aOldDMIString, &ProductItems::aNewDMIString, pit::kPcidLength>(
        IdentityId::kPCID, kSpace, EnterRule::kExactWidth, SaveForm::kString,
        " New PCID       : %s", nullptr, &kPcidTextRules);
static_assert(pit::kDmiStringLength <= pit::kPcidLength);

bool DmiForm(MenuSession& m) { return DmiFormClass(Class(m)); }

size_t TextWidth(MenuSession& m, const TextScreen& t) {
  if (t.save == SaveForm::kString && DmiForm(m)) return pit::kDmiStringLength;
  return t.width;
}

void DrawTextScreen(MenuSession& m, const TextScreen& t, const TextEditor& ed) {
  const pit::IdentityItem& item = pit::Identity(t.id);
  DrawItemScreenFrame(m.con, kItemFrame);
  m.con.SetCursor(kItemFrame.left + 1, LabelRow(kItemFrame));
  char shown[pit::kPCIDBufferSize + pit::kNotebookModelBufferSize]{};
  PrintableCopy(shown, ed.value, ed.length);
  m.con.Printf(TextsOf(item.id).screenLabel, shown);
  if (t.save == SaveForm::kString) {
    // The only information line names the length of the form in use.
    m.con.SetCursor(kItemFrame.left + 1, InfoRow(kItemFrame));
    m.con.Printf(pit::kStringLengthFormat, static_cast<int>(ed.width));
  } else {
    DrawLines(m.con, kItemFrame, InfoRow(kItemFrame), item.infoLines);
  }
  ShowValue(m.con, kItemFrame, TextsOf(item.id).screenLabel, ed.value, ed.length, ed.width, ed.cursor);
  m.con.SetCursorShape(pit::CursorShape::kUnderline);
}

bool EnterAccepted(const TextScreen& t, const TextEditor& ed) {
  if (t.rule == EnterRule::kExactWidth) return ed.length == ed.width;
  return ed.loaded >= kLoadedMinimum || ed.typed;
}

int CheckTypedString(MenuSession& m) {
  return DmiForm(m) ? pit::vCheckDMIStringItem(Items(m)) : pit::vCheckPCIDStringItem(Items(m));
}

const char* CheckMessage(MenuSession& m, int result) {
  return DmiForm(m) ? pit::DmiStringCheckMessage(result) : pit::PcidCheckMessage(result);
}

// "Y" on a text screen: the old value takes the new one and the block is written. False
// when a typed PCID fails its check (the message has been shown, nothing changed).
bool SaveText(MenuSession& m, const TextScreen& t, const TextEditor& ed) {
  ProductItems& items = Items(m);
  char* old = t.oldValue(items);
  const size_t buffer = t.bufferSize;
  // The editor never holds more than the row's width; the bound keeps it so for the copies.
  const size_t width = ed.width < t.width ? ed.width : t.width;
  const size_t length = ed.length < width ? ed.length : width;
  switch (t.save) {
    case SaveForm::kCopy:
      CopyBytes(old, ed.value, width);
      Fill(old + width, '\0', buffer - width);
      break;
    case SaveForm::kZeroFill:
      CopyBytes(old, ed.value, length);
      Fill(old + length, '\0', buffer - length);
      break;
    case SaveForm::kFfFill:
      CopyBytes(old, ed.value, length);
      Fill(old + length, kEmptyMark, width - length);
      // Nothing of an earlier, longer value survives behind the field.
      Fill(old + width, '\0', buffer - width);
      break;
    case SaveForm::kString: {
      const int result = CheckTypedString(m);
      if (result != pit::kPcidOk) {
        const char* message = CheckMessage(m, result);
        ShowMessageAndWait(m.con, "%s%s", message != nullptr ? message : pit::kPcidInvalidMessage,
                           pit::kPressAnyKeyToReturn);
        return false;
      }
      CopyBytes(old, ed.value, width);
      Fill(old + width, '\0', buffer - width);
      if (DmiForm(m)) {
        pit::vUpdateDMIStringItem(items);
      } else {
        pit::vUpdatePCIDItem(items);
      }
      pit::vCopyOldFeaturesToNew(items);
      break;
    }
  }
  vWriteBlock(m.s);
  return true;
}

// The PCID screen first checks the stored string. One that fails is replaced by the string
// rebuilt from a fresh read of the item values.
void CheckStoredString(MenuSession& m, TextEditor& ed,
                       void (*screen)(MenuSession&, const TextEditor&)) {
  ProductItems& items = Items(m);
  CopyBytes(items.aNewDMIString, items.aOldDMIString, pit::kPCIDBufferSize);
  if (CheckTypedString(m) == pit::kPcidOk) return;
  ShowMessageAndWait(m.con, "%s%s", pit::kPcidInvalidMessage, pit::kPressAnyKeyToReturn);
  Fill(items.aNewDMIString, '\0', pit::kPCIDBufferSize);
  vReadBlock(m.s);
  if (DmiForm(m)) {
    pit::SyncDMIStringData(items);
  } else {
    pit::SyncPCIDData(items);
    pit::vChecksumCtrl(items);
  }
  RestartTextEditor(ed, items.aOldDMIString, kSpace);
  screen(m, ed);
}

void RunTextScreen(MenuSession& m, const TextScreen& t,
                   void (*screen)(MenuSession&, const TextEditor&)) {
  ProductItems& items = Items(m);
  TextEditor ed;
  StartTextEditor(ed, t.newValue(items), t.oldValue(items), TextWidth(m, t), t.lowest, *t.rules);
  screen(m, ed);
  if (t.save == SaveForm::kString) CheckStoredString(m, ed, screen);
  const char* label = TextsOf(t.id).screenLabel;
  for (;;) {
    const EditResult r = TextEditorKey(ed, ReadScreenKey(m.con));
    if (r == EditResult::kEsc) return;
    if (r == EditResult::kContinue) {
      ShowValue(m.con, kItemFrame, label, ed.value, ed.length, ed.width, ed.cursor);
      continue;
    }
    if (!EnterAccepted(t, ed)) {
      ShowMessageAndWait(m.con, "%s", pit::kDataFormatError);
    } else {
      char typed[pit::kNotebookModelBufferSize]{};
      PrintableCopy(typed, ed.value, ed.length);
      if (t.messagePrefix != nullptr) {
        ShowMessageBox(m.con, t.messageFormat, t.messagePrefix, typed);
      } else {
        ShowMessageBox(m.con, t.messageFormat, typed);
      }
      if (AskSaveToEeprom(m.con) && SaveText(m, t, ed)) {
        RestartTextEditor(ed, t.oldValue(items), t.lowest);
      }
    }
    screen(m, ed);
  }
}

}  // namespace

void vSerialNumberScreen(MenuSession& m, const TextEditor& ed) {
  DrawTextScreen(m, kSerialNumberText, ed);
}
void vSerialNumberCtrl(MenuSession& m) { RunTextScreen(m, kSerialNumberText, vSerialNumberScreen); }
void vNotebookModelScreen(MenuSession& m, const TextEditor& ed) {
  DrawTextScreen(m, kNotebookModelText, ed);
}
void vNotebookModelCtrl(MenuSession& m) {
  RunTextScreen(m, kNotebookModelText, vNotebookModelScreen);
}
void vSKUNumberScreen(MenuSession& m, const TextEditor& ed) {
  DrawTextScreen(m, kSKUNumberText, ed);
}
void vSKUNumberCtrl(MenuSession& m) { RunTextScreen(m, kSKUNumberText, vSKUNumberScreen); }
void vCTOCodeScreen(MenuSession& m, const TextEditor& ed) { DrawTextScreen(m, kCTOCodeText, ed); }
void vCTOCodeCtrl(MenuSession& m) { RunTextScreen(m, kCTOCodeText, vCTOCodeScreen); }
void vCTNumberScreen(MenuSession& m, const TextEditor& ed) { DrawTextScreen(m, kCTNumberText, ed); }
void vCTNumberCtrl(MenuSession& m) { RunTextScreen(m, kCTNumberText, vCTNumberScreen); }
void vPCIDScreen(MenuSession& m, const TextEditor& ed) { DrawTextScreen(m, kPCIDText, ed); }
void vPCIDCtrl(MenuSession& m) { RunTextScreen(m, kPCIDText, vPCIDScreen); }

}  // namespace pelm
