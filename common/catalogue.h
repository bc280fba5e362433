// The product-information item catalogue shared by nk, PELM and lorq707: every identity
// string and feature item with its name, storage form, lengths, accepted values, the lines
// its screens show and its selection labels. Data only and tool-neutral: what one tool adds
// (menu entries, screen labels, command-line numbers, buffers) stands in that tool's own
// table next to its screens. The texts are defined once, in catalogue.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/table.h"

namespace pit {

// How an item is kept.
enum class StorageForm : uint8_t {
  kText,              // printable ASCII 20h-7Eh, zero-padded, no terminator when full
  kHexText,           // "0"-"9", "A"-"F" (typed lower case is stored upper case)
  kUuid,              // 32-byte field: hex text or 16 raw bytes, by board
  kPcid,              // the PCID string (pcid.h)
  kOneCharacter,      // one ASCII digit or letter; the value is the character itself
  kTwoCharacterCode,  // two ASCII hex digits, high digit first
  kThreeCharacters,   // Platform Revision
  kVersion,           // PCID version, first two characters of the PCID
};

// ---------------------------------------------------------------------------------------
// Identity strings

enum class IdentityId : uint8_t {
  kSerialNumber,
  kNotebookModel,
  kGUIDNumber,
  kUUIDNumber,
  kSKUNumber,
  kCTOCode,
  kCTNumber,
  kPCID,
  kWLANID,
  kBluetoothID,
  kWarrantyStartDate,
  kMACAddress,
  kAssetTag,
};
inline constexpr size_t kIdentityItemCount = 13;

// Field lengths of the identity strings (characters, without terminator).
inline constexpr size_t kSerialNumberLength = 10;
inline constexpr size_t kNotebookModelLength = 32;
inline constexpr size_t kGUIDNumberLength = 16;
inline constexpr size_t kUUIDFieldLength = 32;
inline constexpr size_t kUUIDBinaryLength = 16;  // raw bytes of the binary form
inline constexpr size_t kSKUNumberLength = 13;   // editor maximum and the long stored copy
inline constexpr size_t kSKUNumberCommandLength = 12;  // command line and the short copy
inline constexpr size_t kCTOCodeLength = 3;
inline constexpr size_t kCTNumberLength = 14;
inline constexpr size_t kWLANIDLength = 18;
inline constexpr size_t kBluetoothIDLength = 18;
inline constexpr size_t kWarrantyStartDateLength = 8;
inline constexpr size_t kMACAddressLength = 12;
inline constexpr size_t kAssetTagLength = 20;

struct IdentityItem {
  IdentityId id;
  const char* name;
  StorageForm form;
  uint8_t minLength;        // equal to maxLength when the length is exact
  uint8_t maxLength;        // editor maximum
  uint8_t commandMaxLength; // command-line maximum (differs for the SKU Number)
  TextLines infoLines;      // the lines of the item screen below the label
};

// ---------------------------------------------------------------------------------------
// Feature items

enum class FeatureId : uint8_t {
  kPCIDVersion,
  kPlatformRevision,
  kKeyboardType,
  kChannelIDImage,
  kOSSKU,
  kZoomdeckMode,
  kWallPaper,
  kBurningSWVersion,
  kWWANUNDP,
  kWWANConfig,
  kGPSConfig,
  kLumaplexConfig,
  kODDConfig,
  kWIN7Config,
  kImageIDConfig,
  kEStar,
  kImageDebugMode,
};
inline constexpr size_t kFeatureItemCount = 17;

inline constexpr size_t kPlatformRevisionLength = 3;
inline constexpr size_t kPlatformRevisionBufferSize = 4;

struct SelectionLabel {
  const char* code;  // the value as typed: "0", "1F", "100"
  const char* text;  // the line shown on the selection screen
};

// One page of a selection list; pageEnd is the closing line (" <PgDn> Next page"), or
// nullptr for lists of one page.
struct LabelPage {
  Table<SelectionLabel> labels;
  const char* pageEnd;
};

// Accepted values of a two-character code, by value (high digit x 16 + low digit).
struct CodeRange {
  uint8_t low;
  uint8_t high;
};

struct FeatureItem {
  FeatureId id;
  const char* name;
  StorageForm form;
  const char* values;       // one-character items: the accepted characters, in order
  Table<CodeRange> codes;   // two-character codes: the accepted values
  TextLines leadLines;      // lines between the label and the heading
  const char* heading;      // " Selection:" and its variants; nullptr when none
  Table<LabelPage> pages;   // selection labels (ODD: the seven rows, see SelectionPages)
  TextLines notes;          // note/description lines after the labels
};

// The two label sets of the ODD Configuration: seven rows with the Etchlabel wording, or the
// six rows of the boards without value 6 (plain wording in row 0). The other items have one.
enum class OddLabels : uint8_t { kSevenRows, kSixRows };

// ---------------------------------------------------------------------------------------
// The tables

extern const Table<IdentityItem> kIdentityItems;  // in IdentityId order
extern const Table<FeatureItem> kFeatureItems;    // in FeatureId order

// Every Platform Revision value, in catalogue order ("210" included; the DMI string form
// of the PCID accepts the others only, pcid.h).
inline constexpr const char* kPlatformRevisionValues[] = {"100", "10A", "110", "11B",
                                                          "200", "210", "300"};
inline constexpr TextLines kPlatformRevisions = MakeTable(kPlatformRevisionValues);

// Example notebook model names of the Notebook Model screen.
extern const TextLines kNotebookModelExamples;

// Shared screen texts and the messages of the PCID and DMI string checks.
extern const char kStringLengthFormat[];      // " STRING LENGTH         : %d"
extern const char kPressAnyKeyToReturn[];     // follows every check message
extern const char kDataFormatError[];
extern const char kPcidInvalidMessage[];      // " The input PCID is invalid !!!"
extern const char kPcidPlatformError[];
extern const char kPcidKeyboardError[];
extern const char kPcidChannelIdError[];
extern const char kPcidOsSkuError[];
extern const char kPcidZoomdeckError[];
extern const char kPcidWallPaperError[];
extern const char kPcidBurningError[];
extern const char kPcidWwanUndpError[];
extern const char kPcidWwanAntennaError[];
extern const char kPcidGpsError[];
extern const char kPcidLumaplexError[];
extern const char kPcidOddError[];
extern const char kPcidWin7Error[];
extern const char kPcidChecksumError[];

// ---------------------------------------------------------------------------------------
// Lookups

const IdentityItem& Identity(IdentityId id);
const FeatureItem& Feature(FeatureId id);

// Whether a one-character item accepts c (compared as a character).
bool CharacterAccepted(const FeatureItem& item, char c);

// Whether a two-character code accepts hi, lo (by hex digit value, so "0G" counts as 16)
// within the catalogue's values. A PCID form may allow less (pcid.h).
bool CodeAccepted(const FeatureItem& item, char hi, char lo);

// Whether the three characters at `revision` are one of `revisions`.
bool RevisionIn(TextLines revisions, const char* revision);

// The selection pages of an item (ODD: the label set asked for).
Table<LabelPage> SelectionPages(const FeatureItem& item, OddLabels odd = OddLabels::kSevenRows);

// The Wall Paper design of `code` (" [0C] Morning Mist"), from the whole set of designs: the
// codes of the item's pages and those past them (4Ah-4Ch) that wider lists offer too; nullptr
// when the code names none.
const SelectionLabel* FindWallPaperDesign(const char* code);

// The selection label of `code`; nullptr when the code has none.
const SelectionLabel* FindSelectionLabel(const FeatureItem& item, const char* code,
                                         OddLabels odd = OddLabels::kSevenRows);

}  // namespace pit
