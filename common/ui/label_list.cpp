/*
 * Prints lists in columns and keeps the page number of paged ones. DrawLabelColumns fills each
 * column downwards at cursor positions, while PrintTwoColumns writes whole lines through
 * StdPrintf. PagedList changes only its page number and reports the outcome as a PageTurn; drawing
 * the page is left to the caller.
 */
#include "common/ui/label_list.h"

#include "common/text.h"

namespace pit::ui {

int DrawLabelColumns(Console& console, int column, int row, int lastRow,
                     Table<SelectionLabel> labels) {
  // Both ends count: rows 5 to 20 give 16 labels per column.
  const int rowsPerColumn = lastRow - row + 1;
  if (rowsPerColumn <= 0) return 0;
  size_t i = 0;
  while (i < labels.size()) {
    size_t widest = 0;
    for (int r = 0; r < rowsPerColumn && i < labels.size(); ++r, ++i) {
      const char* text = labels[i].text;
      console.SetCursor(column, row + r);
      console.Printf("%s", text);
      if (Length(text) > widest) widest = Length(text);
    }
    // The next column starts after one blank cell beyond the widest label of this one.
    column += static_cast<int>(widest) + 1;
  }
  return labels.size() < static_cast<size_t>(rowsPerColumn) ? static_cast<int>(labels.size())
                                                            : rowsPerColumn;
}

void PrintTwoColumns(Console& console, const char* const* texts, size_t count, size_t leftRows,
                     const TwoColumns& layout) {
  const int width = layout.width;
  for (size_t r = 0; r < layout.lines; ++r) {
    const char* left = r < leftRows && r < count ? texts[r] : "";
    const char* right = r + leftRows < count ? texts[r + leftRows] : "";
    if (layout.padToWidth) {
      console.StdPrintf("%-*.*s %-*.*s\n", width, width, left, width, width, right);
    } else if (*right != '\0') {
      console.StdPrintf("%-*.*s %.*s\n", width, width, left, width, right);
    } else {
      console.StdPrintf("%.*s\n", width, left);
    }
  }
}

bool PagedList::IsNext(const Key& k) const {
  // kValues ignores the extended flag, so a typed capital Q turns the page just as PgDn does.
  return keys_ == PageKeys::kValues ? k.code == kNextPageValue : k.IsExtended(key::kPgDn);
}

bool PagedList::IsPrevious(const Key& k) const {
  return keys_ == PageKeys::kValues ? k.code == kPreviousPageValue : k.IsExtended(key::kPgUp);
}

PageTurn PagedList::Turn(const Key& k) {
  if (IsNext(k)) {
    if (page_ + 1 < pages_) {
      ++page_;
      return PageTurn::kTurned;
    }
    // Only the forward direction wraps; with a single page this reports kTurned although the page
    // stays 0.
    if (ends_ == PageEnds::kWrapForward) {
      page_ = 0;
      return PageTurn::kTurned;
    }
    return PageTurn::kNoPage;
  }
  if (IsPrevious(k)) {
    if (page_ == 0) return PageTurn::kNoPage;
    --page_;
    return PageTurn::kTurned;
  }
  return PageTurn::kNone;
}

}  // namespace pit::ui
