// The boards PELM serves: platform IDs (from the first four characters of the SMBIOS
// baseboard product name), names, flash address of the product-information block, LAN
// root port and revision group; the revision rules that turn a stored Platform Revision
// into a check result and a platform class; and the platform rows of the help screens.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/catalogue.h"
#include "common/console.h"

namespace pelm {

// Revision groups, named after the rows that use them; kCommon serves Zenda, Pirra, Morka,
// Telsi and Varno.
enum class RevisionGroup : uint8_t { kTamsk, kSorel, kQuorin, kCommon, kMelVarro, kNone };

// Flash address bytes of the block (Addr2 high, Addr1, Addr0 low).
struct FlashAddress {
  uint8_t addr2 = 0, addr1 = 0, addr0 = 0;
};
inline constexpr FlashAddress kFlashAddressMain{0x01, 0x00, 0x00};
inline constexpr FlashAddress kFlashAddressMelVarro{0x0B, 0x00, 0x00};
inline constexpr FlashAddress kFlashAddressNone{0x00, 0x00, 0x00};

// Rows without a LAN root port read the LAN controller's I/O base behind device/function
// 00h (the host bridge) instead; only the text-form UUID platforms (classes 0 and 3) have
// such rows, and the text form does not use the base.
inline constexpr uint8_t kNoLanRootPort = 0x00;

// Platform IDs. Four hex digits each; the IDs of a run are consecutive values.
//   Tamsk      30A1-30A3          Sorel   3111-3114         Quorin   3200
//   Zenda      3300               Pirra   3401-3403, 3411-3413, 3421-3426, 3431-3433
//   Morka      3501-3503, 3511-3513, 3521-3523
//   Telsi      3601-3603, 3610    Varno   3701-3703, 3711-3713, 3720
//   Mel Varro  3801, 3802 (3802 is also K417, found through EC RAM 7Eh = 17h)
inline constexpr uint16_t kTamskIds = 0x30A1;       // run of 3
inline constexpr uint16_t kSorelIds = 0x3111;       // run of 4
inline constexpr uint16_t kQuorinId = 0x3200;
inline constexpr uint16_t kZendaId = 0x3300;
inline constexpr uint16_t kPirraRun1 = 0x3401;      // 3 IDs
inline constexpr uint16_t kPirraRun2 = 0x3411;      // 3 IDs
inline constexpr uint16_t kPirraRun3 = 0x3421;      // 6 IDs
inline constexpr uint16_t kPirraRun4 = 0x3431;      // 3 IDs
inline constexpr uint16_t kMorkaRun1 = 0x3501;      // 3 IDs each
inline constexpr uint16_t kMorkaRun2 = 0x3511;
inline constexpr uint16_t kMorkaRun3 = 0x3521;
inline constexpr uint16_t kTelsiRun = 0x3601;       // 3 IDs
inline constexpr uint16_t kTelsiSingle = 0x3610;
inline constexpr uint16_t kVarnoRun1 = 0x3701;      // 3 IDs each
inline constexpr uint16_t kVarnoRun2 = 0x3711;
inline constexpr uint16_t kVarnoSingle = 0x3720;
inline constexpr uint16_t kMelVarroId1 = 0x3801;
inline constexpr uint16_t kMelVarroId2 = 0x3802;

// EC RAM identification of the K417 board (embedded-controller path only).
inline constexpr uint8_t kK417EcRamAddress = 0x7E;
inline constexpr uint8_t kK417EcRamValue = 0x17;

// wPlatformName: 10 bytes.
inline constexpr size_t kPlatformNameSize = 10;

struct PlatformRun {
  uint16_t first;
  uint8_t count;
};

struct PlatformRow {
  const char* name;
  pit::Table<PlatformRun> runs;
  FlashAddress flash;
  uint8_t lanRootPort;  // bus-0 device/function of the bridge in front of the LAN controller
  RevisionGroup group;
};

extern const pit::Table<PlatformRow> kPlatformTable;
extern const PlatformRow kK417Platform;     // the second Mel Varro ID, named "K417"
extern const PlatformRow kUnknownPlatform;  // "UNKNOWN", no address, no group

// The row that holds `id`; nullptr for an ID outside the table.
const PlatformRow* FindPlatform(uint16_t id);

// Whether the ID is one of the two Mel Varro IDs (their EC block read sends no address).
bool IsMelVarroId(uint16_t id);

// Revision rules: the stored revision ('?' matches any character), the check result and
// the platform class it gives.
inline constexpr char kAnyRevisionCharacter = '?';
inline constexpr int kRevisionNotAccepted = 0;

struct RevisionRule {
  RevisionGroup group;
  const char* revision;
  uint8_t result;
  uint8_t platformClass;
};

extern const pit::Table<RevisionRule> kRevisionRules;

// The rule of `group` that accepts the three characters at `revision`; nullptr when none
// does (result 0, the class is not changed).
const RevisionRule* FindRevisionRule(RevisionGroup group, const char* revision);

// The check result of the three characters at `revision` in `group` (0 not accepted).
int RevisionResult(RevisionGroup group, const char* revision);

// True for "100", "10A", "110", "11B", "210", "300" or "20" followed by any character
// (used by the Platform Revision screen).
bool CheckPlatformRevision(const char* revision);

// The platform rows of the help screens, in their order.
struct HelpRow {
  const char* name;          // as shown ("pirra" in rows 4 and 5)
  const char* revisionText;  // "1.0", "1.1", "2.0", "2.1"
  uint16_t ids[3];
  uint8_t idCount;
  const char* revision;      // "100"
  bool pauseAfter;           // a PAUSE follows this row (after the closing line for the last)
};

extern const pit::Table<HelpRow> kPlatformHelpRows;
extern const char kHelpTableSeparator[];  // "-----...\n", before every row and after the last
extern const char kHelpTableHeader[];     // " Platform Name\t|\tPlatform ID\t\t|\tRevision ID\n"

// Writes the help table to standard output: separator, header, then for each row a
// separator and the row, and a closing separator. `pause` runs where a row asks for one.
void vShowPlatformHelpTable(pit::StdOut& out, void (*pause)(void* context), void* context);

}  // namespace pelm
