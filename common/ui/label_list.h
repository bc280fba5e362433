// Label lists and paged choice lists: a list of selection labels laid out in columns, and
// the page a screen shows of a list of several pages with the keys that turn it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/catalogue.h"
#include "common/console.h"
#include "common/ui/keys.h"

namespace pit::ui {

// Labels from (column, row) down to `lastRow`, then on in a new column to the right: each
// column as wide as its longest label and one blank. Returns the rows the first column took.
int DrawLabelColumns(Console& console, int column, int row, int lastRow,
                     Table<SelectionLabel> labels);

// Two columns of fixed width written as standard-output lines: the first `leftRows` texts
// down the left column, the rest down the right, every text cut to `width`, the two
// separated by a blank. `lines` lines are written in all, blank ones after the texts, so a
// page with fewer texts overwrites a longer one. With `padToWidth` every line is padded to
// both widths; otherwise a line ends after its last text.
struct TwoColumns {
  uint8_t lines;
  uint8_t width;
  bool padToWidth;
};
void PrintTwoColumns(Console& console, const char* const* texts, size_t count, size_t leftRows,
                     const TwoColumns& layout);

// How a paged list turns its pages.
enum class PageKeys : uint8_t {
  kExtended,  // the extended PgDn and PgUp keys only
  kValues,    // the key values 51h and 49h, which the letters "Q" and "I" share
};
enum class PageEnds : uint8_t {
  kStop,         // no page before the first or after the last
  kWrapForward,  // PgDn on the last page shows the first again; PgUp stops at the first
};

enum class PageTurn : uint8_t {
  kNone,     // not a page key
  kTurned,   // the page changed (or came round to itself on a one-page list)
  kNoPage,   // a page key with no page to show in its direction
};

class PagedList {
 public:
  constexpr PagedList(size_t pages, PageKeys keys, PageEnds ends)
      : pages_(pages == 0 ? 1 : pages), keys_(keys), ends_(ends) {}
  size_t page() const { return page_; }
  size_t pages() const { return pages_; }
  PageTurn Turn(const Key& k);

 private:
  bool IsNext(const Key& k) const;
  bool IsPrevious(const Key& k) const;

  size_t pages_;
  PageKeys keys_;
  PageEnds ends_;
  size_t page_ = 0;
};

}  // namespace pit::ui
