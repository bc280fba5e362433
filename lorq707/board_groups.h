// Board identification: the three signature bytes at FFFC0h against the board table, the
// start-up flags of the matched group, and the group rules that depend on the stored bytes.
#pragma once

#include <cstdint>

#include "lorq707/lorq707_state.h"

namespace lorq707 {

inline constexpr uint32_t kBoardSignatureAddress = 0xFFFC0;  // FFFCh:0000h
inline constexpr int kSignatureLength = 3;

// One entry of the board table: a full three-character signature, or (in group R) a
// two-character prefix compared with the first two bytes only.
struct BoardSignature {
  char text[kSignatureLength + 1];
  BoardGroup group;
  bool prefix;
};

// The table in match order: groups A to S, within group R the full signatures first.
struct BoardTable {
  const BoardSignature* entries;
  int count;
};
BoardTable Boards();

// The group of a signature; kNone when no entry matches.
BoardGroup GroupOfSignature(const uint8_t signature[kSignatureLength]);

// Reads the signature, sets the flags of its group from the table and the stored bytes of
// aProductImage, and records the group. Returns it (kNone: no group, no flag set).
BoardGroup IdentifyBoard(Lorq707State& s);

// The group letter, "A"-"S"; "-" for kNone.
char GroupLetter(BoardGroup g);

// True for groups M (stored revision "12..."), N and P ("11..."), Q ("10...").
bool NeedsCtConversion(const Lorq707State& s);

// Compacts the spaced CT number: 14 bytes read again from the area in group order, the five
// bytes after them made spaces, the area written.
void ConvertSpacedCtNumber(Lorq707State& s);

// Serial Number bytes, then the MAC address (or serial bytes 09h, 07h, 05h, 04h, 02h, 00h on
// bUuidFromSerial boards).
inline constexpr int kUuidLength = 16;
void DeriveUuid(const Lorq707State& s, uint8_t uuid[kUuidLength]);

}  // namespace lorq707
