// What PELM's item screens share: the session's items and class, the value written into
// the label line, the body of the selection lists, and the save question of a feature.
#pragma once

#include <cstddef>

#include "common/catalogue.h"
#include "common/items.h"
#include "pelm/pelm_state.h"
#include "pelm/ui/item_screens.h"

namespace pelm {

inline constexpr char kSpace = 0x20;  // lowest character the text editors keep
inline constexpr char kNoNeedToUpgrade[] = "Do not need upgrade date.";
inline constexpr char kNoNeedFormat[] = " %s ";

inline pit::ProductItems& Items(MenuSession& m) { return m.s.items; }
inline uint8_t Class(MenuSession& m) { return m.s.items.bCheckPlatform; }

// A feature character as the label line shows it: blank for an empty or erased one.
inline char Shown(char c) { return (c >= kSpace && c <= 0x7E) ? c : kSpace; }

inline int LabelRow(const Rect& frame) { return frame.top + kLabelRowOffset; }
inline int InfoRow(const Rect& frame) { return frame.top + kInfoRowOffset; }

// Writes the value at the label's value column padded to `width`, then puts the cursor at
// `cursor` characters into the value.
void ShowValue(pit::Console& con, const Rect& frame, const char* label, const char* value,
               size_t length, size_t width, size_t cursor);

// The old and new characters of a feature item.
pit::FeatureFields Fields(MenuSession& m, pit::FeatureId id);

// The lead lines, heading, one page of labels and the notes of a feature item from the info
// row on; returns the row after them.
int DrawSelectionBody(MenuSession& m, const Rect& frame, const pit::FeatureItem& item, size_t page);

// Enter on a feature screen whose new value differs from the old: the save question, then
// "Y" stores and writes, "N" takes the old value back.
void SaveFeature(MenuSession& m, const pit::FeatureFields& f);

}  // namespace pelm
