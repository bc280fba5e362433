// The two-character code screens: Channel ID and Wall Paper, with their label pages.
#include "pelm/ui/item_screens.h"

#include "common/ui/label_list.h"
#include "pelm/catalogue_texts.h"
#include "pelm/platform_class.h"
#include "pelm/ui/item_screen_parts.h"

namespace pelm {

namespace {

using pit::FeatureId;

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

}  // namespace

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

}  // namespace pelm
