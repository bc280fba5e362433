// The Platform Revision screen, from the Advance Menu and from the start-up check.
#include "pelm/ui/item_screens.h"

#include "common/text.h"
#include "pelm/flash_path.h"
#include "pelm/catalogue_texts.h"
#include "pelm/platform_id.h"
#include "pelm/platform_table.h"
#include "pelm/ui/item_screen_parts.h"

namespace pelm {

namespace {

using pit::FeatureId;
using pit::ProductItems;
using pit::CopyBytes;

constexpr char kNewRevisionFormat[] = " New platform revision : %s";
constexpr char kRevisionInvalid[] = " Revision ID is invalid !!!Please correct the ID.";
// Row of the start-up note on the Platform Revision screen, below the examples.
constexpr int kRevisionInvalidRow = 19;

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

}  // namespace

void vPlatformRevisionScreen(MenuSession& m, const TextEditor& ed) { DrawRevisionScreen(m, ed); }
void vPlatformRevisionCtrl(MenuSession& m) { RunRevisionScreen(m, false); }
bool vPlatformRevisionStartupCtrl(MenuSession& m) { return RunRevisionScreen(m, true); }

}  // namespace pelm
