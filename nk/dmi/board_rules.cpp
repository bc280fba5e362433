#include "nk/dmi/board_rules.h"

#include "common/pci_config.h"
#include "nk/dmi/board_table.h"
#include "nk/dmi/item_access.h"
#include "nk/dmi/messages.h"
#include "nk/dmi/pnp_bios.h"

namespace nk::dmi {

namespace {

// How a group's PCID version is chosen.
enum class VersionChoice : uint8_t { kVersion1, kVersion3, kByRevisionString, kVersion5 };

struct GroupRules {
  uint8_t group;
  ClassFlags flags;  // current, older, no-WWAN, hidden Advance Menu, seven ODD values, CT item
  VersionChoice version;
};

// The flags are filled by position, so reordering the fields of ClassFlags would shift their
// meaning here without a compile error.
constexpr GroupRules kGroupRules[] = {
    {1, {false, true, false, false, false, false}, VersionChoice::kVersion1},
    {2, {true, false, true, false, false, false}, VersionChoice::kVersion1},
    {3, {false, true, false, true, false, false}, VersionChoice::kVersion3},
    {4, {false, true, false, true, true, false}, VersionChoice::kByRevisionString},
    {5, {true, false, false, true, true, false}, VersionChoice::kByRevisionString},
    {6, {true, false, false, true, true, false}, VersionChoice::kByRevisionString},
    {7, {true, false, false, true, true, false}, VersionChoice::kByRevisionString},
    {8, {true, false, false, true, true, false}, VersionChoice::kByRevisionString},
    {9, {true, false, false, true, true, true}, VersionChoice::kVersion5},
    {10, {true, false, false, true, true, true}, VersionChoice::kVersion5},
};

const GroupRules* RulesOf(uint8_t group) {
  for (const GroupRules& r : kGroupRules)
    if (r.group == group) return &r;
  return nullptr;
}

// A row of the platform-revision rule: texts of `versionCharacter` with `revision` are
// accepted on boards of `group` and set `version`.
struct RevisionRule {
  // Need not equal the version that is set: '4' with revision 110 on group 6 gives version 5.
  char versionCharacter;
  uint8_t group;
  char revision[4];
  uint8_t version;
};

constexpr RevisionRule kRevisionRules[] = {
    {'1', 2, "200", 1}, {'1', 2, "210", 1},
    {'1', 1, "100", 1}, {'1', 1, "110", 1},
    {'3', 3, "100", 3}, {'3', 3, "110", 3},
    {'4', 5, "100", 4},
    {'4', 6, "100", 4}, {'4', 6, "110", 5}, {'4', 6, "120", 5},
    {'4', 4, "200", 4}, {'4', 4, "210", 5}, {'4', 4, "220", 5},
    {'4', 7, "200", 4}, {'4', 7, "210", 5}, {'4', 7, "220", 5},
    {'4', 8, "300", 4},
    {'5', 6, "110", 5}, {'5', 6, "120", 5},
    {'5', 7, "210", 5}, {'5', 7, "220", 5},
    {'5', 9, "110", 5},
    {'5', 10, "120", 5},
};
constexpr uint8_t kRevisionPositionVersion1 = 2;
constexpr uint8_t kRevisionPosition = 4;

// Only adds flags, so those set before the platform check survive it. A field added to ClassFlags
// must be added here too, or the group's value for it is lost.
void Merge(ClassFlags& into, const ClassFlags& from) {
  into.currentLayout = into.currentLayout || from.currentLayout;
  into.olderLayout = into.olderLayout || from.olderLayout;
  into.noWwan = into.noWwan || from.noWwan;
  into.hiddenAdvanceMenu = into.hiddenAdvanceMenu || from.hiddenAdvanceMenu;
  into.sevenOddValues = into.sevenOddValues || from.sevenOddValues;
  into.ctItem = into.ctItem || from.ctItem;
}

}  // namespace

uint8_t BoardGroup(uint16_t boardId) {
  for (const SupportedBoard& b : kSupportedBoards)
    if (b.boardId == boardId) return b.group;
  // Group numbers start at 1, which leaves 0 free to mean no match.
  return 0;
}

ClassFlags GroupFlags(uint8_t group) {
  const GroupRules* rules = RulesOf(group);
  return rules ? rules->flags : ClassFlags{};
}

void SupportedPlatformCheck(DmiState& state) {
  pit::Firmware& fw = state.platform.firmware;
  pit::SelectPciConfig(fw, pit::PciConfigAddress(0, 0, 0, kSubsystemRegister));
  const uint16_t vendor = pit::ReadSelectedPciConfig16(fw, kSubsystemRegister);
  const uint16_t boardId = pit::ReadSelectedPciConfig16(fw, kSubsystemIdRegister);
  const uint8_t group = BoardGroup(boardId);
  if (vendor != kMakerVendorId || group == 0) {
    Say(state, "%s", kNotSupportedMessage);
    state.endProgram = true;
    state.exitStatus = kExitNotSupported;
    return;
  }
  const uint8_t found = fw.In8(kPort81);
  if (found != kPort81Value) state.port81Restore = found;
  fw.Out8(kPort81, kPort81Value);
  state.boardGroup = group;
  Merge(state.flags, GroupFlags(group));
}

bool DiscoverPnp(DmiState& state) {
  const bool found = ScanForPnp(state);
  SupportedPlatformCheck(state);
  return found && !state.endProgram;
}

void RestorePort81(DmiState& state) { state.platform.firmware.Out8(kPort81, state.port81Restore); }

void ChoosePcidVersion(DmiState& state) {
  const GroupRules* rules = RulesOf(state.boardGroup);
  if (!rules) return;
  switch (rules->version) {
    case VersionChoice::kVersion1: state.bPcidVersion = 1; break;
    case VersionChoice::kVersion3: state.bPcidVersion = 3; break;
    case VersionChoice::kVersion5:
      state.bPcidVersion = 5;
      state.flags.ctItem = true;
      break;
    case VersionChoice::kByRevisionString: {
      const Text revision = GetOemString(state, kRevisionOemString);
      // The second character decides: '0' gives version 4, '1' or '2' gives version 5. With any
      // other character, or a shorter text, version and CT flag stay as they were.
      const char classDigit = revision.length >= 2 ? revision.chars[1] : '\0';
      if (classDigit == '0') {
        state.bPcidVersion = 4;
        state.flags.ctItem = false;
      } else if (classDigit == '1' || classDigit == '2') {
        state.bPcidVersion = 5;
        state.flags.ctItem = true;
      }
      break;
    }
  }
}

bool PlatformRevisionRule(DmiState& state, const char* text) {
  if (text[0] == '\0' || text[1] == '\0') return false;
  const char version = text[1];
  const uint8_t at = version == '1' ? kRevisionPositionVersion1 : kRevisionPosition;
  // Stops at the terminator, so the comparisons below stay inside the text. It must reach index 4
  // for version '1' and index 6 otherwise.
  for (uint8_t i = 2; i < at + 3; ++i)
    if (text[i] == '\0') return false;
  for (const RevisionRule& rule : kRevisionRules) {
    if (rule.versionCharacter != version || rule.group != state.boardGroup) continue;
    // On group 7, a text with '4' at index 1 and 210 at indexes 4 to 6 sets version 5; whatever
    // follows is ignored.
    if (text[at] == rule.revision[0] && text[at + 1] == rule.revision[1] && text[at + 2] == rule.revision[2]) {
      state.bPcidVersion = rule.version;
      return true;
    }
  }
  return false;
}

}  // namespace nk::dmi
