// The board table of this build: the board identifiers of the notebook family, grouped by
// the rules their BIOS follows. The identifiers are configuration data; the group sizes are
// fixed (50 full signatures and, in group R, 2 prefixes).
#include "lorq707/board_groups.h"

namespace lorq707 {

namespace {

using G = BoardGroup;

constexpr BoardSignature kBoardTable[] = {
    {"30A", G::kA, false}, {"30B", G::kA, false}, {"30C", G::kA, false}, {"30D", G::kA, false},
    {"30E", G::kA, false},
    {"31A", G::kB, false},
    {"31C", G::kC, false},
    {"31D", G::kD, false},
    {"32A", G::kE, false}, {"32B", G::kE, false},
    {"32E", G::kF, false}, {"32F", G::kF, false},
    {"33A", G::kG, false}, {"33B", G::kG, false},
    {"33C", G::kH, false},
    {"33D", G::kI, false},
    {"34A", G::kJ, false}, {"34B", G::kJ, false}, {"34C", G::kJ, false}, {"34D", G::kJ, false},
    {"34E", G::kJ, false},
    {"35A", G::kK, false}, {"35B", G::kK, false},
    {"35C", G::kL, false},
    {"35D", G::kM, false}, {"35E", G::kM, false}, {"35F", G::kM, false}, {"360", G::kM, false},
    {"361", G::kN, false}, {"362", G::kN, false}, {"363", G::kN, false}, {"364", G::kN, false},
    {"365", G::kN, false}, {"366", G::kN, false}, {"367", G::kN, false},
    {"368", G::kO, false}, {"369", G::kO, false},
    {"36A", G::kP, false},
    {"36B", G::kQ, false}, {"36C", G::kQ, false},
    {"370", G::kR, false}, {"371", G::kR, false}, {"372", G::kR, false}, {"373", G::kR, false},
    {"374", G::kR, false}, {"375", G::kR, false},
    {"38", G::kR, true}, {"39", G::kR, true},
    {"3A0", G::kS, false}, {"3A1", G::kS, false}, {"3A2", G::kS, false}, {"3A3", G::kS, false},
};

constexpr int kSignatureCount = sizeof kBoardTable / sizeof kBoardTable[0];

constexpr int CountOf(bool prefix) {
  int n = 0;
  for (const BoardSignature& b : kBoardTable) n += b.prefix == prefix ? 1 : 0;
  return n;
}
static_assert(CountOf(false) == 50 && CountOf(true) == 2);

// Groups in order A to S, and within group R every full signature before the prefixes, so
// the table can be matched front to back.
constexpr bool InMatchOrder() {
  for (int i = 1; i < kSignatureCount; ++i) {
    const BoardSignature& a = kBoardTable[i - 1];
    const BoardSignature& b = kBoardTable[i];
    if (b.group < a.group) return false;
    if (a.group == b.group && a.prefix && !b.prefix) return false;
  }
  return true;
}
static_assert(InMatchOrder());

}  // namespace

BoardTable Boards() { return {kBoardTable, kSignatureCount}; }

}  // namespace lorq707
