// The selection screens of the one-character feature items.
#include "pelm/ui/item_screens.h"

#include "pelm/catalogue_texts.h"
#include "pelm/ui/item_screen_parts.h"

namespace pelm {

namespace {

using pit::FeatureId;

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

}  // namespace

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

}  // namespace pelm
