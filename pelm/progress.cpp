#include "pelm/progress.h"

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

}  // namespace

void vShowProgress(PelmState& s, int row) {
  pit::Console& con = s.console();
  for (int i = 0; i < kProgressSteps; ++i) {
    con.SetCursor(kProgressFirstColumn + i, row);
    con.Printf("%c", kFullBlock);
    con.SetCursor(kProgressBarColumn, row);
    con.Printf("%c", (i % 2 == 0) ? '\\' : '/');
    con.SetCursor(kProgressPercentColumn, row);
    // The percentage is followed by " %"; a lone "%" would end the format undefined.
    con.Printf("%d %%", 2 * i);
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
