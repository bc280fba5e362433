#include "pelm/progress.h"

#include <cstddef>

#include "common/console.h"

namespace pelm {

namespace {

constexpr int kProgressSteps = 50;
constexpr int kProgressFirstColumn = 12;
constexpr int kProgressBarColumn = 63;
constexpr int kProgressPercentColumn = 65;
constexpr uint32_t kProgressStepMs = 2;
constexpr uint32_t kProgressEndMs = 100;
constexpr char kFullBlock = '\xDB';

// "N %" for a step's percentage (0 to 98), as "%d %%" prints it: the bar draws 150 cells,
// written without a trip through the formatter each.
size_t PercentText(int percent, char (&text)[8]) {
  size_t n = 0;
  if (percent >= 10) text[n++] = static_cast<char>('0' + percent / 10);
  text[n++] = static_cast<char>('0' + percent % 10);
  text[n++] = ' ';
  text[n++] = '%';
  return n;
}

}  // namespace

void vShowProgress(PelmState& s, int row) {
  pit::Console& con = s.console();
  for (int i = 0; i < kProgressSteps; ++i) {
    con.SetCursor(kProgressFirstColumn + i, row);
    con.Write(&kFullBlock, 1);
    con.SetCursor(kProgressBarColumn, row);
    const char spinner = (i % 2 == 0) ? '\\' : '/';
    con.Write(&spinner, 1);
    con.SetCursor(kProgressPercentColumn, row);
    char percent[8];
    con.Write(percent, PercentText(2 * i, percent));
    s.firmware().WaitMs(kProgressStepMs);
  }
  con.SetCursor(kProgressPercentColumn, row);
  con.Printf("100 %%");
  s.firmware().WaitMs(kProgressEndMs);
}

void vProgressKeys(PelmState& s) {
  pit::Console& con = s.console();
  if (con.KeyAvailable()) {
    const uint8_t key = con.ReadKey();
    if (key != pit::key::kEnter && con.KeyAvailable()) con.ReadKey();
  }
  con.SetTextColor(pit::color::kWhite);
}

}  // namespace pelm
