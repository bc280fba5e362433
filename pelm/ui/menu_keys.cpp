#include "pelm/ui/menu_keys.h"

#include "common/catalogue.h"
#include "common/items.h"
#include "common/pcid_pack.h"
#include "common/text.h"
#include "common/ui/label_list.h"
#include "pelm/CMDFUNC.h"
#include "pelm/SR.h"
#include "pelm/flash_path.h"
#include "pelm/item_texts.h"
#include "pelm/pelm_state.h"
#include "pelm/platform_class.h"
#include "pelm/platform_id.h"

namespace pelm {

namespace {

using pit::FeatureId;
using pit::IdentityId;
using pit::ProductItems;

constexpr char kSpace = 0x20;         // lowest character the text editors keep
constexpr char kFirstGraphic = 0x21;  // the SKU Number editor stops at a space too
constexpr char kNoNeedToUpgrade[] = "Do not need upgrade date.";
constexpr char kNoNeedFormat[] = " %s ";
constexpr char kNewRevisionFormat[] = " New platform revision : %s";
constexpr char kRevisionInvalid[] = " Revision ID is invalid !!!Please correct the ID.";
constexpr char kGeneratingUuid[] = " Generating UUID :";
constexpr char kGeneratedUuidFormat[] = " Generating UUID : %s";
constexpr char kGenerateFirst[] = " Press [1] to generate UUID first. Any key to return";
constexpr char kGenerateKey = '1';
// Row of the start-up note on the Platform Revision screen, below the examples.
constexpr int kRevisionInvalidRow = 19;

pit::ProductItems& Items(MenuSession& m) { return m.s.items; }
uint8_t Class(MenuSession& m) { return m.s.items.bCheckPlatform; }

using pit::CopyBytes;
constexpr void Fill(char* to, char value, size_t count) { pit::FillBytes(to, value, count); }

// A feature character as the label line shows it: blank for an empty or erased one.
char Shown(char c) { return (c >= kSpace && c <= 0x7E) ? c : kSpace; }

int LabelRow(const Rect& frame) { return frame.top + kLabelRowOffset; }
int InfoRow(const Rect& frame) { return frame.top + kInfoRowOffset; }

// Writes the value at the label's value column padded to `width`, then puts the cursor at
// `cursor` characters into the value.
void ShowValue(pit::Console& con, const Rect& frame, const char* label, const char* value,
               size_t length, size_t width, size_t cursor) {
  const int column = ValueColumn(frame, label);
  con.SetCursor(column, LabelRow(frame));
  for (size_t i = 0; i < width; ++i) {
    const char c = i < length ? Shown(value[i]) : kSpace;
    con.Write(&c, 1);
  }
  con.SetCursor(column + static_cast<int>(cursor), LabelRow(frame));
}

// ---------------------------------------------------------------------------------------
// Text screens: identity strings and the PCID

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

// ---------------------------------------------------------------------------------------
// Selection screens: one-character feature items

pit::FeatureFields Fields(MenuSession& m, FeatureId id) {
  pit::FeatureFields f;
  pit::FeatureFieldsOf(Items(m), id, f);
  return f;
}

int DrawSelectionBody(MenuSession& m, const Rect& frame, const pit::FeatureItem& item,
                      size_t page) {
  int row = DrawLines(m.con, frame, InfoRow(frame), item.leadLines);
  if (item.heading != nullptr) {
    m.con.SetCursor(frame.left + 1, row++);
    m.con.Printf("%s", item.heading);
  }
  const pit::Table<pit::LabelPage> pages = pit::SelectionPages(item, ClassTraits(Class(m)).oddLabels);
  if (page < pages.size()) row = DrawLabelPage(m.con, frame, row, pages[page]);
  return DrawLines(m.con, frame, row + 1, item.notes);
}

void DrawSelectionScreen(MenuSession& m, FeatureId id) {
  const pit::FeatureItem& item = pit::Feature(id);
  const pit::FeatureFields f = Fields(m, id);
  DrawItemScreenFrame(m.con, kItemFrame);
  m.con.SetCursor(kItemFrame.left + 1, LabelRow(kItemFrame));
  m.con.Printf(TextsOf(item.id).screenLabel, Shown(*f.newValue[0]));
  DrawSelectionBody(m, kItemFrame, item, 0);
  m.con.SetCursor(ValueColumn(kItemFrame, TextsOf(item.id).screenLabel), LabelRow(kItemFrame));
  m.con.SetCursorShape(pit::CursorShape::kUnderline);
}

// Enter on a feature screen whose new value differs from the old: the save question, then
// "Y" stores and writes, "N" takes the old value back.
void SaveFeature(MenuSession& m, const pit::FeatureFields& f) {
  if (AskSaveToEeprom(m.con)) {
    for (uint8_t i = 0; i < f.width; ++i) *f.oldValue[i] = *f.newValue[i];
    vWriteBlock(m.s);
  } else {
    for (uint8_t i = 0; i < f.width; ++i) *f.newValue[i] = *f.oldValue[i];
  }
}

void RunSelectionScreen(MenuSession& m, FeatureId id, void (*screen)(MenuSession&)) {
  const pit::FeatureItem& item = pit::Feature(id);
  const pit::FeatureFields f = Fields(m, id);
  *f.newValue[0] = *f.oldValue[0];
  ChoiceEditor ed;
  StartSelectionEditor(ed, item, *f.newValue[0]);
  screen(m);
  for (;;) {
    const EditResult r = pit::ui::ChoiceEditorKey(ed, ReadScreenKey(m.con));
    if (r == EditResult::kEsc) {
      *f.newValue[0] = *f.oldValue[0];
      return;
    }
    if (r == EditResult::kEnter) {
      if (*f.newValue[0] == *f.oldValue[0]) {
        ShowMessageAndWait(m.con, kNoNeedFormat, kNoNeedToUpgrade);
      } else {
        SaveFeature(m, f);
      }
      StartSelectionEditor(ed, item, *f.newValue[0]);
      screen(m);
    } else if (ed.value[0] != *f.newValue[0]) {
      *f.newValue[0] = ed.value[0];
      ShowValue(m.con, kItemFrame, TextsOf(item.id).screenLabel, f.newValue[0], 1, 1, 0);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Two-character code screens: Channel ID and Wall Paper

const Rect& CodeFrame(FeatureId id) {
  return id == FeatureId::kChannelIDImage ? kChannelIdFrame : kItemFrame;
}

void DrawCodeScreen(MenuSession& m, FeatureId id, const ChoiceEditor& ed, size_t page) {
  const pit::FeatureItem& item = pit::Feature(id);
  const Rect& frame = CodeFrame(id);
  DrawItemScreenFrame(m.con, frame);
  m.con.SetCursor(frame.left + 1, LabelRow(frame));
  m.con.Printf(TextsOf(item.id).screenLabel, Shown(ed.value[0]), Shown(ed.value[1]));
  DrawSelectionBody(m, frame, item, page);
  ShowValue(m.con, frame, TextsOf(item.id).screenLabel, ed.value, ed.Filled(), kCodeWidth, ed.cursor);
  m.con.SetCursorShape(pit::CursorShape::kUnderline);
}

void RunCodeScreen(MenuSession& m, FeatureId id, const CodeRules& rules,
                   void (*screen)(MenuSession&, const ChoiceEditor&, size_t)) {
  const pit::FeatureItem& item = pit::Feature(id);
  const pit::FeatureFields f = Fields(m, id);
  // PgDn goes round from the last page to the first (the last Wall Paper page, too, offers
  // "<PgDn> Next page"); PgUp stops at the first. Every page key draws the screen again.
  pit::ui::PagedList pages(pit::SelectionPages(item, ClassTraits(Class(m)).oddLabels).size(),
                           pit::ui::PageKeys::kExtended, pit::ui::PageEnds::kWrapForward);
  const auto restore = [&f] {
    for (uint8_t i = 0; i < f.width; ++i) *f.newValue[i] = *f.oldValue[i];
  };
  restore();
  ChoiceEditor ed;
  StartCodeEditor(ed, rules, *f.oldValue[0], *f.oldValue[1]);
  screen(m, ed, pages.page());
  for (;;) {
    const Key k = ReadScreenKey(m.con);
    if (pages.Turn(k) != pit::ui::PageTurn::kNone) {
      screen(m, ed, pages.page());
      continue;
    }
    const EditResult r = pit::ui::ChoiceEditorKey(ed, k);
    if (r == EditResult::kEsc) {
      restore();
      return;
    }
    if (r == EditResult::kContinue) {
      ShowValue(m.con, CodeFrame(id), TextsOf(item.id).screenLabel, ed.value, ed.Filled(), kCodeWidth,
                ed.cursor);
      continue;
    }
    if (!ed.Complete()) {
      ShowMessageAndWait(m.con, "%s", pit::kDataFormatError);
    } else if (ed.value[0] == *f.oldValue[0] && ed.value[1] == *f.oldValue[1]) {
      ShowMessageAndWait(m.con, kNoNeedFormat, kNoNeedToUpgrade);
    } else {
      *f.newValue[0] = ed.value[0];
      *f.newValue[1] = ed.value[1];
      SaveFeature(m, f);
      StartCodeEditor(ed, rules, *f.oldValue[0], *f.oldValue[1]);
    }
    screen(m, ed, pages.page());
  }
}

// ---------------------------------------------------------------------------------------
// Platform Revision screen

void DrawRevisionScreen(MenuSession& m, const TextEditor& ed) {
  const pit::FeatureItem& item = pit::Feature(FeatureId::kPlatformRevision);
  DrawItemScreenFrame(m.con, kItemFrame);
  m.con.SetCursor(kItemFrame.left + 1, LabelRow(kItemFrame));
  char shown[pit::kPlatformRevisionBufferSize]{};
  PrintableCopy(shown, ed.value, ed.length);
  m.con.Printf(TextsOf(item.id).screenLabel, shown);
  DrawSelectionBody(m, kItemFrame, item, 0);
  if (m.s.revisionErrflag == kRevisionNotAccepted) {
    m.con.SetCursor(kItemFrame.left + 1, kRevisionInvalidRow);
    m.con.Printf("%s", kRevisionInvalid);
  }
  ShowValue(m.con, kItemFrame, TextsOf(item.id).screenLabel, ed.value, ed.length, ed.width, ed.cursor);
  m.con.SetCursorShape(pit::CursorShape::kUnderline);
}

// Runs the screen; true once a revision that the board accepts has been stored. With
// `startup`, Esc before that ends the program.
bool RunRevisionScreen(MenuSession& m, bool startup) {
  ProductItems& items = Items(m);
  TextEditor ed;
  StartTextEditor(ed, items.aNewPlatformRevision, items.aOldPlatformRevision,
                  pit::kPlatformRevisionLength, kSpace, kRevisionTextRules);
  bool accepted = false;
  vPlatformRevisionScreen(m, ed);
  for (;;) {
    const EditResult r = TextEditorKey(ed, ReadScreenKey(m.con));
    if (r == EditResult::kEsc) {
      if (startup && !accepted) {
        m.con.Clear();
        m.endProgram = true;
        m.exitStatus = 0;
      }
      return accepted;
    }
    if (r == EditResult::kContinue) {
      ShowValue(m.con, kItemFrame, TextsOf(FeatureId::kPlatformRevision).screenLabel, ed.value,
                ed.length, ed.width, ed.cursor);
      continue;
    }
    if (!RevisionComplete(ed.value, ed.length)) {
      ShowMessageAndWait(m.con, "%s", pit::kDataFormatError);
    } else {
      char typed[pit::kPlatformRevisionBufferSize]{};
      PrintableCopy(typed, ed.value, ed.length);
      ShowMessageBox(m.con, kNewRevisionFormat, typed);
      if (AskSaveToEeprom(m.con)) {
        CopyBytes(items.aOldPlatformRevision, typed, pit::kPlatformRevisionBufferSize);
        vWriteBlock(m.s);
        // The class follows the stored revision; the second write packs in its form. The
        // check's read unpacked the block under the class it had then (class 0 leaves out
        // Image ID, e-Star Logo and, through the EC, Win 7): under a new class the block is
        // read again, so the second write carries every stored item.
        const uint8_t readUnder = Class(m);
        vCheckPlatformRevisionFun(m.s);
        if (Class(m) != readUnder) vReadBlock(m.s);
        vQuietWriteBlock(m.s);
        if (m.s.revisionErrflag != kRevisionNotAccepted) accepted = true;
        RestartTextEditor(ed, items.aOldPlatformRevision, kSpace);
      }
    }
    vPlatformRevisionScreen(m, ed);
  }
}

// ---------------------------------------------------------------------------------------
// UUID screen

// The UUID as the screens show it: the text form as it stands, the binary form as the 32
// hex digits of its 16 bytes.
void UuidShown(MenuSession& m, const char* uuid, char* out) {
  if (ClassTraits(Class(m)).binaryUuid) {
    pit::displayTamskUUID(Items(m), uuid);
    PrintableCopy(out, Items(m).aTempUUIDNumber, pit::kUUIDFieldLength);
  } else {
    PrintableCopy(out, uuid, pit::kUUIDFieldLength);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The item routines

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

void vUUIDNumberScreen(MenuSession& m) {
  const pit::IdentityItem& item = pit::Identity(IdentityId::kUUIDNumber);
  DrawItemScreenFrame(m.con, kItemFrame);
  m.con.SetCursor(kItemFrame.left + 1, LabelRow(kItemFrame));
  char shown[pit::kUUIDNumberBufferSize]{};
  UuidShown(m, Items(m).aOldUUIDNumber, shown);
  m.con.Printf(TextsOf(item.id).screenLabel, shown);
  DrawLines(m.con, kItemFrame, InfoRow(kItemFrame), item.infoLines);
  m.con.SetCursor(ValueColumn(kItemFrame, TextsOf(item.id).screenLabel), LabelRow(kItemFrame));
  m.con.SetCursorShape(pit::CursorShape::kUnderline);
}

void vUUIDNumberCtrl(MenuSession& m) {
  ProductItems& items = Items(m);
  vUUIDNumberScreen(m);
  for (;;) {
    const Key k = ReadScreenKey(m.con);
    if (k.Is(pit::key::kEsc)) return;
    if (k.Is(kGenerateKey)) {
      ShowMessageBox(m.con, "%s", kGeneratingUuid);
      if (!vGenerateUUID(m.s, true)) {
        m.endProgram = true;
        m.exitStatus = kPciReadExitStatus;
        return;
      }
      char shown[pit::kUUIDNumberBufferSize]{};
      UuidShown(m, items.aNewUUIDNumber, shown);
      ShowMessageBox(m.con, kGeneratedUuidFormat, shown);
      if (AskSaveToEeprom(m.con)) {
        CopyBytes(items.aOldUUIDNumber, items.aNewUUIDNumber, pit::kUUIDNumberBufferSize);
        vWriteBlock(m.s);
      }
    } else if (k.Is(pit::key::kEnter)) {
      ShowMessageAndWait(m.con, "%s", kGenerateFirst);
    } else {
      continue;
    }
    vUUIDNumberScreen(m);
  }
}

void vKeyboardTypeScreen(MenuSession& m) { DrawSelectionScreen(m, FeatureId::kKeyboardType); }
void vKeyboardTypeCtrl(MenuSession& m) {
  RunSelectionScreen(m, FeatureId::kKeyboardType, vKeyboardTypeScreen);
}
void vOSSKUScreen(MenuSession& m) { DrawSelectionScreen(m, FeatureId::kOSSKU); }
void vOSSKUCtrl(MenuSession& m) { RunSelectionScreen(m, FeatureId::kOSSKU, vOSSKUScreen); }
void vZoomdeckModeScreen(MenuSession& m) { DrawSelectionScreen(m, FeatureId::kZoomdeckMode); }
void vZoomdeckModeCtrl(MenuSession& m) {
  RunSelectionScreen(m, FeatureId::kZoomdeckMode, vZoomdeckModeScreen);
}
void vBurningSWVersionScreen(MenuSession& m) {
  DrawSelectionScreen(m, FeatureId::kBurningSWVersion);
}
void vBurningSWVersionCtrl(MenuSession& m) {
  RunSelectionScreen(m, FeatureId::kBurningSWVersion, vBurningSWVersionScreen);
}
void vWWANUNDPScreen(MenuSession& m) { DrawSelectionScreen(m, FeatureId::kWWANUNDP); }
void vWWANUNDPCtrl(MenuSession& m) { RunSelectionScreen(m, FeatureId::kWWANUNDP, vWWANUNDPScreen); }
void vWWANConfigScreen(MenuSession& m) { DrawSelectionScreen(m, FeatureId::kWWANConfig); }
void vWWANConfigCtrl(MenuSession& m) {
  RunSelectionScreen(m, FeatureId::kWWANConfig, vWWANConfigScreen);
}
void vGPSConfigScreen(MenuSession& m) { DrawSelectionScreen(m, FeatureId::kGPSConfig); }
void vGPSConfigCtrl(MenuSession& m) {
  RunSelectionScreen(m, FeatureId::kGPSConfig, vGPSConfigScreen);
}
void vLumaplexConfigScreen(MenuSession& m) { DrawSelectionScreen(m, FeatureId::kLumaplexConfig); }
void vLumaplexConfigCtrl(MenuSession& m) {
  RunSelectionScreen(m, FeatureId::kLumaplexConfig, vLumaplexConfigScreen);
}
void vODDConfigScreen(MenuSession& m) { DrawSelectionScreen(m, FeatureId::kODDConfig); }
void vODDConfigCtrl(MenuSession& m) {
  RunSelectionScreen(m, FeatureId::kODDConfig, vODDConfigScreen);
}
void vWIN7ConfigScreen(MenuSession& m) { DrawSelectionScreen(m, FeatureId::kWIN7Config); }
void vWIN7ConfigCtrl(MenuSession& m) {
  RunSelectionScreen(m, FeatureId::kWIN7Config, vWIN7ConfigScreen);
}
void vImageIDConfigScreen(MenuSession& m) { DrawSelectionScreen(m, FeatureId::kImageIDConfig); }
void vImageIDConfigCtrl(MenuSession& m) {
  RunSelectionScreen(m, FeatureId::kImageIDConfig, vImageIDConfigScreen);
}
void vEStarScreen(MenuSession& m) { DrawSelectionScreen(m, FeatureId::kEStar); }
void vEStarCtrl(MenuSession& m) { RunSelectionScreen(m, FeatureId::kEStar, vEStarScreen); }

void vChannelIDImageScreen(MenuSession& m, const ChoiceEditor& ed, size_t page) {
  DrawCodeScreen(m, FeatureId::kChannelIDImage, ed, page);
}
void vChannelIDImageCtrl(MenuSession& m) {
  RunCodeScreen(m, FeatureId::kChannelIDImage, kChannelIdRules, vChannelIDImageScreen);
}
void vWallPaperScreen(MenuSession& m, const ChoiceEditor& ed, size_t page) {
  DrawCodeScreen(m, FeatureId::kWallPaper, ed, page);
}
void vWallPaperCtrl(MenuSession& m) {
  RunCodeScreen(m, FeatureId::kWallPaper, kWallPaperRules, vWallPaperScreen);
}

void vPlatformRevisionScreen(MenuSession& m, const TextEditor& ed) { DrawRevisionScreen(m, ed); }
void vPlatformRevisionCtrl(MenuSession& m) { RunRevisionScreen(m, false); }
bool vPlatformRevisionStartupCtrl(MenuSession& m) { return RunRevisionScreen(m, true); }

}  // namespace pelm
