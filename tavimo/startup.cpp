#include "tavimo/startup.h"

#include "common/text.h"
#include "tavimo/family_check.h"
#include "tavimo/items.h"

namespace tavimo {

namespace {

// UUIDs that factory images left on boards, each reset at the next power cycle; the list
// ends at its sentinel.
constexpr const char kNoMoreUuids[] = "NULL";
constexpr const char* kKnownUuids[] = {"B53EE286F89FDE11819D7BEF96034051", kNoMoreUuids};

}  // namespace

void PrintBanner(TavimoState& s) {
  pit::StdOut& out = s.platform.out;
  out.Printf("ZN CONFIDENTIAL\n");
  out.Printf("ZN System Board Configuration Utility - Version %s\n", kVersion);
  out.Printf("Copyright (C) ZN. All rights reserved.\n");
  out.Printf("\n");
}

void IdentifyBoard(TavimoState& s) {
  if (!s.bios.ReadBoardId(s.boardId)) s.boardId = kUnknownBoardId;
  s.board = FindBoard(s.boardId);
  if (!s.board) return;
  s.profile = s.board->flags;
  if (s.board->kind == BoardKind::kFamilyCheck) {
    s.olderBiosFamily = FindOlderBiosFamily(s.platform.firmware);
    if (!s.olderBiosFamily) s.profile |= kSkuItem;
  }
}

void CheckKnownUuid(TavimoState& s) {
  char uuid[kUuidTextLength + 1];
  if (!ReadUuid(s, uuid)) return;
  for (const char* const* known = kKnownUuids; !pit::SameText(*known, kNoMoreUuids); ++known) {
    if (!pit::SameText(*known, uuid)) continue;
    s.platform.out.Printf("The computer UUID %s\nwill be reset once the power is cycled\n", uuid);
    RequestUuidReset(s);
    return;
  }
}

}  // namespace tavimo
