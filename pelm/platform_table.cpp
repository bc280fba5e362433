#include "pelm/platform_table.h"



namespace pelm {

namespace {

constexpr PlatformRun kTamskRuns[] = {{kTamskIds, 3}};
constexpr PlatformRun kSorelRuns[] = {{kSorelIds, 4}};
constexpr PlatformRun kQuorinRuns[] = {{kQuorinId, 1}};
constexpr PlatformRun kZendaRuns[] = {{kZendaId, 1}};
constexpr PlatformRun kPirraRuns[] = {{kPirraRun1, 3}, {kPirraRun2, 3}, {kPirraRun3, 6},
                                      {kPirraRun4, 3}};
constexpr PlatformRun kMorkaRuns[] = {{kMorkaRun1, 3}, {kMorkaRun2, 3}, {kMorkaRun3, 3}};
constexpr PlatformRun kTelsiRuns[] = {{kTelsiRun, 3}, {kTelsiSingle, 1}};
constexpr PlatformRun kVarnoRuns[] = {{kVarnoRun1, 3}, {kVarnoRun2, 3}, {kVarnoSingle, 1}};
static_assert(kMelVarroId2 == kMelVarroId1 + 1, "the two Mel Varro IDs are one run");
constexpr PlatformRun kMelVarroRuns[] = {{kMelVarroId1, 2}};
constexpr PlatformRun kK417Runs[] = {{kMelVarroId2, 1}};

constexpr uint8_t kLanPortE2 = 0xE2;
constexpr uint8_t kLanPortE0 = 0xE0;
constexpr uint8_t kLanPort20 = 0x20;

const PlatformRow kPlatformRows[] = {
    {"Tamsk", pit::MakeTable(kTamskRuns), kFlashAddressMain, kLanPortE2, RevisionGroup::kTamsk},
    {"Sorel", pit::MakeTable(kSorelRuns), kFlashAddressMain, kLanPort20, RevisionGroup::kSorel},
    {"Quorin", pit::MakeTable(kQuorinRuns), kFlashAddressMain, kLanPortE0,
     RevisionGroup::kQuorin},
    {"Zenda", pit::MakeTable(kZendaRuns), kFlashAddressMain, kLanPort20, RevisionGroup::kCommon},
    {"Pirra", pit::MakeTable(kPirraRuns), kFlashAddressMain, kLanPort20, RevisionGroup::kCommon},
    {"Morka", pit::MakeTable(kMorkaRuns), kFlashAddressMain, kLanPort20, RevisionGroup::kCommon},
    {"Telsi", pit::MakeTable(kTelsiRuns), kFlashAddressNone, kLanPortE0, RevisionGroup::kCommon},
    {"Varno", pit::MakeTable(kVarnoRuns), kFlashAddressNone, kLanPortE0, RevisionGroup::kCommon},
    {"Mel Varro", pit::MakeTable(kMelVarroRuns), kFlashAddressMelVarro, kNoLanRootPort,
     RevisionGroup::kMelVarro},
};

constexpr RevisionRule kRules[] = {
    {RevisionGroup::kTamsk, "100", 1, 1},    {RevisionGroup::kTamsk, "110", 3, 2},
    {RevisionGroup::kSorel, "100", 1, 1},    {RevisionGroup::kSorel, "110", 3, 2},
    {RevisionGroup::kSorel, "200", 3, 2},    {RevisionGroup::kSorel, "210", 4, 4},
    {RevisionGroup::kQuorin, "100", 1, 2},   {RevisionGroup::kQuorin, "110", 4, 4},
    {RevisionGroup::kCommon, "100", 4, 4},   {RevisionGroup::kCommon, "10A", 4, 4},
    {RevisionGroup::kCommon, "110", 4, 4},   {RevisionGroup::kCommon, "11B", 4, 4},
    {RevisionGroup::kCommon, "210", 4, 4},   {RevisionGroup::kCommon, "300", 4, 4},
    {RevisionGroup::kCommon, "20?", 4, 4},   {RevisionGroup::kMelVarro, "100", 1, 0},
    {RevisionGroup::kMelVarro, "10A", 2, 0}, {RevisionGroup::kMelVarro, "110", 3, 3},
};

const HelpRow kHelpRows[] = {
    {"Varno", "1.0", {kVarnoRun1, kVarnoRun1 + 1, kVarnoRun1 + 2}, 3, "100", false},
    {"Telsi", "1.0", {kTelsiRun, kTelsiRun + 1, kTelsiRun + 2}, 3, "100", false},
    {"Morka", "1.0", {kMorkaRun1, kMorkaRun1 + 1, kMorkaRun1 + 2}, 3, "100", false},
    {"pirra", "1.0", {kPirraRun4, kPirraRun4 + 1, kPirraRun4 + 2}, 3, "100", false},
    {"pirra", "1.0", {kPirraRun1, kPirraRun1 + 1, kPirraRun1 + 2}, 3, "100", false},
    {"Zenda", "1.0", {kZendaId}, 1, "100", false},
    {"Quorin", "1.1", {kQuorinId}, 1, "110", false},
    {"Quorin", "1.0", {kQuorinId}, 1, "100", false},
    {"Sorel", "2.1", {kSorelIds, kSorelIds + 1}, 2, "210", false},
    {"Sorel", "2.0", {kSorelIds, kSorelIds + 1}, 2, "200", true},
    {"Sorel", "1.1", {kSorelIds + 2, kSorelIds + 3}, 2, "110", false},
    {"Sorel", "1.0", {kSorelIds + 2, kSorelIds + 3}, 2, "100", false},
    {"Tamsk", "1.1", {kTamskIds + 1, kTamskIds}, 2, "110", false},
    {"Tamsk", "1.0", {kTamskIds + 1, kTamskIds + 2}, 2, "100", false},
    {"Mel Varro", "1.1", {kMelVarroId1, kMelVarroId2}, 2, "110", false},
    {"Mel Varro", "1.0", {kMelVarroId1, kMelVarroId2}, 2, "100", true},
};

// Tabs after the IDs of a help row: one after three IDs, two after two, three after one.
constexpr const char* kTabsAfterIds[] = {"", "\t\t\t", "\t\t", "\t"};

bool RevisionMatches(const char* pattern, const char* revision) {
  for (size_t i = 0; i < pit::kPlatformRevisionLength; ++i)
    if (pattern[i] != kAnyRevisionCharacter && pattern[i] != revision[i]) return false;
  return true;
}

}  // namespace

const pit::Table<PlatformRow> kPlatformTable = pit::MakeTable(kPlatformRows);
const PlatformRow kK417Platform = {"K417", pit::MakeTable(kK417Runs), kFlashAddressMelVarro,
                                   kNoLanRootPort, RevisionGroup::kMelVarro};
const PlatformRow kUnknownPlatform = {"UNKNOWN", {}, kFlashAddressNone, kNoLanRootPort,
                                      RevisionGroup::kNone};
const pit::Table<RevisionRule> kRevisionRules = pit::MakeTable(kRules);
const pit::Table<HelpRow> kPlatformHelpRows = pit::MakeTable(kHelpRows);
const char kHelpTableSeparator[] =
    "------------------------------------------------------------------------\n";
const char kHelpTableHeader[] = " Platform Name\t|\tPlatform ID\t\t|\tRevision ID\n";

const PlatformRow* FindPlatform(uint16_t id) {
  for (const PlatformRow& row : kPlatformTable)
    for (const PlatformRun& run : row.runs)
      if (id >= run.first && id - run.first < run.count) return &row;
  return nullptr;
}

bool IsMelVarroId(uint16_t id) { return id == kMelVarroId1 || id == kMelVarroId2; }

const RevisionRule* FindRevisionRule(RevisionGroup group, const char* revision) {
  for (const RevisionRule& rule : kRevisionRules)
    if (rule.group == group && RevisionMatches(rule.revision, revision)) return &rule;
  return nullptr;
}

int RevisionResult(RevisionGroup group, const char* revision) {
  const RevisionRule* rule = FindRevisionRule(group, revision);
  return rule ? rule->result : kRevisionNotAccepted;
}

bool CheckPlatformRevision(const char* revision) {
  return FindRevisionRule(RevisionGroup::kCommon, revision) != nullptr;
}

void vShowPlatformHelpTable(pit::StdOut& out, void (*pause)(void* context), void* context) {
  out.Write(kHelpTableSeparator, sizeof kHelpTableSeparator - 1);
  out.Write(kHelpTableHeader, sizeof kHelpTableHeader - 1);
  for (const HelpRow& row : kPlatformHelpRows) {
    out.Write(kHelpTableSeparator, sizeof kHelpTableSeparator - 1);
    out.Printf(" %s %s\t|\t", row.name, row.revisionText);
    for (uint8_t i = 0; i < row.idCount; ++i) out.Printf(i ? "/%04Xh" : "%04Xh", row.ids[i]);
    out.Printf("%s|\t%s\n", kTabsAfterIds[row.idCount], row.revision);
    const bool last = &row == &kPlatformHelpRows[kPlatformHelpRows.size() - 1];
    if (last) out.Write(kHelpTableSeparator, sizeof kHelpTableSeparator - 1);
    if (row.pauseAfter && pause) pause(context);
  }
}

}  // namespace pelm
